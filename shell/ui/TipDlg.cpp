/*
 * Runs each check before building the dialog, so a suppressed tip costs no window, and writes the
 * check box's answer back through the same settings reference once the modal loop has ended.
 */
#include "shell/ui/TipDlg.h"

#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"

CTipDlg::CTipDlg(QWidget* parent, const std::string& text, const std::string& caption, unsigned flags)
    : CMessageBoxDlg(parent, text, caption, flags) {}

CTipDlg::~CTipDlg() = default;

void CTipDlg::OnShowWindow(bool show) {
    CMessageBoxDlg::OnShowWindow(show);
    if (show)
        ShowDlgItem(IDC_MSG_DONTSHOW, true);
}

int CTipDlg::ShowTip(int id, const std::string& text, const std::string& caption, unsigned flags) {
    // Tip 2003 gives k = 3, its index in MessagesArray.
    const int k = id - kFirstTipId;
    if (k < 0 || k >= kTipCount) {
        TraceMessage("CTipDlg::ShowTip: tip id outside 2000..2019");
        return platform::IDOK;
    }
    // The application's settings as they stand now, saved or not; without an application no tip.
    CStartupHost* host = StartupHost();
    if (!host)
        return platform::IDOK;
    CProgramConfig& config = host->Config();
    if (config.Resolucio == 1 || config.Messages == 0)
        return platform::IDOK;
    const size_t slot = static_cast<size_t>(k);
    if (config.Messages != 2 && config.MessagesArray[slot] == 0)
        return platform::IDOK;

    CTipDlg tip(nullptr, text, caption, flags);
    const int result = tip.DoModal();
    // With Messages 2 the entry is cleared too, but that only shows once Messages is 1.
    if (tip.DoNotShowAgain())
        config.MessagesArray[slot] = 0;
    return result;
}
