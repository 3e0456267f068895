#pragma once
// CTipDlg: a teaching tip, the message dialog with its check box "Desactivar el mensaje a partir de
// ahora" shown. CTipDlg::ShowTip decides from the application's settings (CProgramConfig, reached
// through the startup host, so a change not yet saved counts) whether tip 2000 + k is shown at all:
// never in exercise mode (Resolucio 1) or with the tips off (Messages 0); with Messages 1 only while
// the tip's own switch (entry k of MessagesArray) is on; with Messages 2 always. Ticking the check
// box and closing the tip switches it off for good (in the settings, which the program saves).
#include <string>

#include "shell/ui/MessageBoxDlg.h"

inline constexpr int kFirstTipId = 2000;
inline constexpr int kTipCount = 20;

class CTipDlg : public CMessageBoxDlg {
    Q_OBJECT
public:
    CTipDlg(QWidget* parent, const std::string& text, const std::string& caption, unsigned flags);
    ~CTipDlg() override;

    // Shows tip id (2000 .. 2019) modally unless the settings suppress it; returns the dialog's
    // result, or IDOK when nothing was shown (also for an id outside the range, which has no switch).
    static int ShowTip(int id, const std::string& text, const std::string& caption, unsigned flags);

protected:
    void OnShowWindow(bool show) override;
};
