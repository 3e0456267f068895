#pragma once
// CMessageBoxDlg: the program's own message box (dialog 107). Up to five picture buttons, chosen
// by the button bits of the message-box flags, sit in the slots of the template and return the
// original codes; the icon bits choose the picture shown in control 109; the default-button bits
// put the focus on a slot. The dialog is centred on the screen whenever it is shown.
//
// Flags: buttons in bits 0-3 (the layouts below), icon in bits 4-7 (0x10 stop, 0x20 question,
// 0x40 information; 0x30 and 0 show the program's icon), default button in bits 8-11 (0x100 second,
// 0x200 third).
//
//   layout 0 OK                    slot 300 OK
//   layout 1 OK, Cancel            232 OK, 237 Cancel
//   layout 2 Abort, Retry, Ignore  227 Abort, 300 Retry, 306 Ignore
//   layout 3 Yes, No, Cancel       227 Yes, 300 No, 306 Cancel
//   layout 4 Yes, No               232 Yes, 237 No
//   layout 5 Retry, Cancel         232 Retry, 237 Cancel
#include <array>
#include <string>

#include "platform/qt/OwnerDrawButton.h"
#include "platform/qt/TemplateDialog.h"

// Results beyond those of platform/MessageBox.h.
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;

// Button layouts and flags beyond those of platform/MessageBox.h.
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_RETRYCANCEL = 0x0005;
inline constexpr unsigned MB_DEFBUTTON3 = 0x0200;

// Control ids of template 107.
inline constexpr int IDD_MESSAGEBOX = 107;
inline constexpr int IDC_MSG_ICON = 109;
inline constexpr int IDC_MSG_TEXT = 545;
inline constexpr int IDC_MSG_DONTSHOW = 590;
inline constexpr int IDC_MSG_PROGRAMICON = 624;
inline constexpr std::array<int, 5> kMessageSlotIds = {300, 306, 227, 232, 237};

const platform::DialogTemplate& MessageBoxTemplate();

class CMessageBoxDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    CMessageBoxDlg(QWidget* parent, const std::string& text, const std::string& caption, unsigned flags);
    ~CMessageBoxDlg() override;

    int Layout() const { return nLayout; }
    // The state of check box 590 when the dialog closed.
    int DoNotShowAgain() const { return bDoNotShowAgain; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(bool show) override;

    void SetupButtons(int layout);
    void SetupIcon(unsigned iconFlags);
    void SetDefaultButton(unsigned defaultFlags);
    void OnButton1();
    void OnButton2();
    void OnButton3();
    void OnButton4();
    void OnButton5();

private:
    // Stores the check box, then ends the dialog with result.
    void EndWith(int result);

    std::string strText;
    std::string strCaption;
    unsigned nFlags;
    int nLayout = 0;
    std::array<int, 5> nSlotResult{};
    platform::CBitmapButton btnIcon;
    std::array<platform::CBitmapButton, 5> btnSlot;
    int bDoNotShowAgain = 0;
};
