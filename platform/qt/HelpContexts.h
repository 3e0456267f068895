#pragma once
// The help contexts a program can ask for besides those of its menus, tool buttons and windows: the
// "Ayuda" button of each dialog template (0x20000 plus the template id) and each fixed context (a
// teaching dialog's Enter on "Ayuda", the theory command). Each is registered beside the code that
// asks for it, by a static object of the dialog's source:
//
//     const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};
//     const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, 131216, "Intro en Ayuda"};
//
// so that the help's tests find every context from the code itself and check that each opens a topic.
// A template without an "Ayuda" button registers nothing.
#include <string>
#include <vector>

#include "platform/qt/DialogTemplate.h"

namespace platform {

enum class HelpProgram { Quorl, PreQuorl, PostQuorl };

// The program's part of a context's keyword id in the help file: "quorl", "prequorl", "postquorl".
const char* HelpProgramKey(HelpProgram program);

// The help context of a command (a menu entry or tool button, in context-help mode or F1 on a
// highlighted entry) and of a window or dialog template.
constexpr unsigned CommandHelpContext(unsigned commandId) { return 0x10000u + commandId; }
constexpr unsigned WindowHelpContext(unsigned resourceId) { return 0x20000u + resourceId; }

// The property that carries a window's help context (an unsigned int), for context help and F1: a
// dialog's is its template's, a main window's its resource's; a window without one has its parent's.
inline constexpr const char* kHelpContextProperty = "helpContext";

struct HelpContextEntry {
    HelpProgram program;
    unsigned context;
    std::string what;  // the dialog's caption, or what asks for a fixed context
};

// A page of a property sheet: the sheet's "Ayuda" asks for the page's template.
struct SheetPage {};
inline constexpr SheetPage kSheetPage{};

class HelpContext {
public:
    // A dialog's "Ayuda" button: registered when the template has one.
    HelpContext(HelpProgram program, const DialogTemplate& dialog);
    HelpContext(HelpProgram program, const DialogTemplate& page, SheetPage);
    HelpContext(HelpProgram program, unsigned context, const char* what);
};

// Every context registered by the sources linked into this executable.
const std::vector<HelpContextEntry>& RegisteredHelpContexts();

}  // namespace platform
