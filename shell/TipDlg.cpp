#include "shell/TipDlg.h"

#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

namespace {

// The settings as the program loads them: Resolucio is exercise mode only when it is 1; Messages
// keeps 0 and 2 and reads every other value as 1; a switch missing from the settings is on.
bool ExerciseMode() { return platform::Settings().GetInt("Resolucio", 0) == 1; }

int TipMode() {
    const int stored = platform::Settings().GetInt("Messages", 1);
    return stored == 0 || stored == 2 ? stored : 1;
}

std::string SwitchName(int k) { return "MessagesArray\\" + std::to_string(k); }

}  // namespace

CTipDlg::CTipDlg(QWidget* parent, const std::string& text, const std::string& caption, unsigned flags)
    : CMessageBoxDlg(parent, text, caption, flags) {}

CTipDlg::~CTipDlg() = default;

void CTipDlg::OnShowWindow(bool show) {
    CMessageBoxDlg::OnShowWindow(show);
    if (show)
        ShowDlgItem(IDC_MSG_DONTSHOW, true);
}

int CTipDlg::ShowTip(int id, const std::string& text, const std::string& caption, unsigned flags) {
    const int k = id - kFirstTipId;
    if (k < 0 || k >= kTipCount) {
        TraceMessage("CTipDlg::ShowTip: tip id outside 2000..2019");
        return platform::IDOK;
    }
    if (ExerciseMode())
        return platform::IDOK;
    const int mode = TipMode();
    if (mode == 0)
        return platform::IDOK;
    if (mode == 1 && platform::Settings().GetInt(SwitchName(k), 1) == 0)
        return platform::IDOK;

    CTipDlg tip(nullptr, text, caption, flags);
    const int result = tip.DoModal();
    if (tip.DoNotShowAgain())
        platform::Settings().SetInt(SwitchName(k), 0);
    return result;
}
