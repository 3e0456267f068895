#include "platform/qt/HelpContexts.h"

#include <algorithm>

#include "platform/qt/TemplateDialog.h"

namespace platform {

namespace {

// Filled by static objects of other sources before main: made on first use, so that the order in
// which the sources' objects are made does not matter.
std::vector<HelpContextEntry>& Registry() {
    static std::vector<HelpContextEntry> entries;
    return entries;
}

}  // namespace

const char* HelpProgramKey(HelpProgram program) {
    switch (program) {
        case HelpProgram::Quorl:
            return "quorl";
        case HelpProgram::PreQuorl:
            return "prequorl";
        case HelpProgram::PostQuorl:
            return "postquorl";
    }
    return "quorl";
}

HelpContext::HelpContext(HelpProgram program, const DialogTemplate& dialog) {
    const bool hasHelp = std::any_of(dialog.controls.begin(), dialog.controls.end(),
                                     [](const ControlTemplate& control) { return control.id == kIdHelp; });
    if (hasHelp)
        Registry().push_back({program, WindowHelpContext(static_cast<unsigned>(dialog.id)),
                              dialog.caption ? dialog.caption : ""});
}

HelpContext::HelpContext(HelpProgram program, const DialogTemplate& page, SheetPage) {
    Registry().push_back(
        {program, WindowHelpContext(static_cast<unsigned>(page.id)), page.caption ? page.caption : ""});
}

HelpContext::HelpContext(HelpProgram program, unsigned context, const char* what) {
    Registry().push_back({program, context, what ? what : ""});
}

const std::vector<HelpContextEntry>& RegisteredHelpContexts() { return Registry(); }

}  // namespace platform
