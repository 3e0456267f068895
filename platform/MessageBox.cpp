/*
 * Passes each message box to the installed service, or answers it with its default button when
 * there is none. ScriptedMessageBox takes the service's place while it lives, records what it is
 * asked and replies from its queue, falling back on the same DefaultAnswer.
 */
#include "platform/MessageBox.h"

namespace platform {
namespace {
MessageBoxService* g_service = nullptr;
// Built on first use, so the title can be set even while other static objects are being
// constructed.
std::string& Title() {
    static std::string title;
    return title;
}
}  // namespace

// A default button the box lacks falls back to the first: MB_YESNO with MB_DEFBUTTON3 gives IDYES,
// with MB_DEFBUTTON2 IDNO.
int DefaultAnswer(unsigned style) {
    const bool second = (style & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return second ? IDCANCEL : IDOK;
        case MB_YESNO:
            return second ? IDNO : IDYES;
        case MB_YESNOCANCEL:
            if ((style & MB_DEFMASK) == MB_DEFBUTTON3)
                return IDCANCEL;
            return second ? IDNO : IDYES;
        default:
            return IDOK;
    }
}

void SetMessageBoxService(MessageBoxService* service) { g_service = service; }
MessageBoxService* CurrentMessageBoxService() { return g_service; }

void SetApplicationTitle(const std::string& title) { Title() = title; }
const std::string& ApplicationTitle() { return Title(); }

int ShowMessageBox(const std::string& text, unsigned style, const std::string& caption) {
    const std::string& shown = caption.empty() ? Title() : caption;
    if (!g_service)
        return DefaultAnswer(style);
    return g_service->Show(text, shown, style);
}

ScriptedMessageBox::ScriptedMessageBox() : previous_(g_service) { g_service = this; }
ScriptedMessageBox::~ScriptedMessageBox() { g_service = previous_; }

std::vector<std::string> ScriptedMessageBox::texts() const {
    std::vector<std::string> out;
    for (const auto& a : asked_) out.push_back(a.text);
    return out;
}

int ScriptedMessageBox::Show(const std::string& text, const std::string& caption, unsigned style) {
    // Recorded before the queue is looked at, so boxes answered by default are listed too.
    asked_.push_back({text, caption, style});
    if (answers_.empty())
        return DefaultAnswer(style);
    // The queued code is returned unchecked against the buttons in style.
    int code = answers_.front();
    answers_.pop_front();
    return code;
}

}  // namespace platform
