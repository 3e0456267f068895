/*
 * Builds a modal message box from one fixed template and one flags word. The constructor only
 * stores the text, caption and flags and binds the five slot buttons; OnInitDialog then splits the
 * flags into layout and icon, and fills nSlotResult. That array is the shared state: a zero entry
 * means the slot is unused, so OnShowWindow hides it and the button handlers ignore it. Answers
 * given by a button, Enter or cancel go through EndWith, which reads the check box before closing.
 */
#include "shell/ui/MessageBoxDlg.h"

#include <vector>

#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "shell/ui/ShellBitmaps.h"

using platform::ControlKind;

namespace {

// Slots 300 and 232 share one position, and so do 306 and 237, so a layout must not use both of a
// pair.
constexpr platform::ControlTemplate kControls[] = {
    {300, ControlKind::PushButton, "", 188, 4, 50, 14},
    {306, ControlKind::PushButton, "", 188, 24, 50, 14},
    {227, ControlKind::PushButton, "", 188, 44, 50, 14},
    {232, ControlKind::PushButton, "", 188, 4, 50, 14},
    {237, ControlKind::PushButton, "", 188, 24, 50, 14},
    {IDC_MSG_TEXT, ControlKind::Text, "", 40, 8, 135, 63},
    {IDC_MSG_DONTSHOW, ControlKind::CheckBox, "Desactivar el mensaje a partir de ahora", 36, 76, 140, 10,
     platform::kHidden},
    {IDC_MSG_PROGRAMICON, ControlKind::Icon, "#2", 8, 8, 0, 0},
    // The picture of the icon flags; it lies over the program's icon, which shows when there is none.
    {IDC_MSG_ICON, ControlKind::OwnerDrawButton, "", 8, 8, 21, 20, platform::kNoTabStop},
};

constexpr platform::DialogTemplate kTemplate{IDD_MESSAGEBOX, "Error", 242, 89, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// The result must not be zero, because zero in nSlotResult marks a slot as unused.
struct SlotUse {
    int slot;  // 1..5: controls 300, 306, 227, 232, 237
    const char* picture;
    int result;
};

// The slots each layout uses, with the pictures (name + U, D, F) and results.
const std::vector<SlotUse>& LayoutSlots(int layout) {
    static const std::vector<SlotUse> layouts[] = {
        {{1, "OK", platform::IDOK}},
        {{4, "OK", platform::IDOK}, {5, "CANCEL", platform::IDCANCEL}},
        {{3, "ABORT", IDABORT}, {1, "RETRY", IDRETRY}, {2, "IGNORE", IDIGNORE}},
        {{3, "YES", platform::IDYES}, {1, "NO", platform::IDNO}, {2, "CANCEL", platform::IDCANCEL}},
        {{4, "YES", platform::IDYES}, {5, "NO", platform::IDNO}},
        {{4, "RETRY", IDRETRY}, {5, "CANCEL", platform::IDCANCEL}},
    };
    // Static because a reference to it is returned. Layout numbers 6 to 15 end here and leave
    // every slot unused.
    static const std::vector<SlotUse> none;
    return layout >= 0 && layout < 6 ? layouts[layout] : none;
}

// The slot control that the default-button flags 0x100 and 0x200 give the focus to; 0 for none.
int DefaultSlotId(int layout, unsigned defaultFlags) {
    // The whole masked value is compared, so 0x300 counts as neither and yields 0.
    const bool second = defaultFlags == 0x100;
    const bool third = defaultFlags == 0x200;
    if (!second && !third)
        return 0;
    // With two buttons there is no third, so 0x200 goes back to the first, 232. In layouts 2 and 3
    // the second button is 300 and the third 306, since 227 comes first there.
    switch (layout) {
        case 0:
            return third ? 300 : 0;
        case 1:
        case 4:
        case 5:
            return second ? 237 : 232;
        case 2:
        case 3:
            return second ? 300 : 306;
        default:
            return 0;
    }
}

}  // namespace

const platform::DialogTemplate& MessageBoxTemplate() { return kTemplate; }

CMessageBoxDlg::CMessageBoxDlg(QWidget* parent, const std::string& text, const std::string& caption,
                               unsigned flags)
    : platform::TemplateDialog(kTemplate, parent), strText(text), strCaption(caption), nFlags(flags) {
    RegisterShellBitmaps();
    OnCommand(300, &CMessageBoxDlg::OnButton1);
    OnCommand(306, &CMessageBoxDlg::OnButton2);
    OnCommand(227, &CMessageBoxDlg::OnButton3);
    OnCommand(232, &CMessageBoxDlg::OnButton4);
    OnCommand(237, &CMessageBoxDlg::OnButton5);
}

CMessageBoxDlg::~CMessageBoxDlg() = default;

bool CMessageBoxDlg::OnInitDialog() {
    platform::TemplateDialog::OnInitDialog();
    // For example, flags 0x123 give layout 3 (Yes, No, Cancel) and icon 0x20, the question
    // picture; later 0x100 puts the focus on 300, which is No.
    SetupButtons(static_cast<int>(nFlags & 0x0F));
    SetupIcon(nFlags & 0xF0);
    SetWindowText(strCaption);
    SetDlgItemText(IDC_MSG_TEXT, strText);
    return true;
}

void CMessageBoxDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(IDC_MSG_DONTSHOW, bDoNotShowAgain);
}

// Expects nSlotResult to be all zero: it writes only the slots of the chosen layout and does not
// clear the others.
void CMessageBoxDlg::SetupButtons(int layout) {
    for (const SlotUse& use : LayoutSlots(layout)) {
        platform::CBitmapButton& button = btnSlot[use.slot - 1];
        const int id = kMessageSlotIds[use.slot - 1];
        Attach(id, button);
        const std::string name = use.picture;
        // The picture "YES" loads YESU, YESD and YESF.
        button.LoadBitmaps(name + "U", name + "D", name + "F");
        button.SizeToContent();
        nSlotResult[use.slot - 1] = use.result;
    }
    nLayout = layout;
}

void CMessageBoxDlg::SetupIcon(unsigned iconFlags) {
    btnIcon.AutoLoad(IDC_MSG_ICON, *this);
    // The icon is a button too; without this it could take the focus, which OnOK uses to choose
    // the answer.
    btnIcon.setFocusPolicy(Qt::NoFocus);
    const char* picture = iconFlags == 0x10   ? "STOPU"
                          : iconFlags == 0x20 ? "QUESTU"
                          : iconFlags == 0x40 ? "INFOMBU"
                                              : nullptr;
    if (picture && btnIcon.LoadBitmaps(picture))
        btnIcon.SizeToContent();
}

void CMessageBoxDlg::OnShowWindow(bool show) {
    platform::TemplateDialog::OnShowWindow(show);
    if (!show)
        return;
    // Over the program's window, where the student looks, not somewhere on a large screen.
    CenterOnOwner();
    for (int slot = 0; slot < 5; ++slot)
        if (nSlotResult[slot] == 0)
            ShowDlgItem(kMessageSlotIds[slot], false);
    // The first slot had the focus before the unused slots were hidden; when it was one of them, the
    // focus moves to the first slot that shows, so that Enter always answers with a button's result.
    QWidget* focus = focusWidget();
    // isHidden tells whether the slot itself was hidden, whereas isVisible would also be false
    // while the dialog is not yet on screen. In layout 1, 300, 306 and 227 are hidden, so 232 gets
    // the focus.
    if (!focus || focus->isHidden()) {
        for (int id : kMessageSlotIds) {
            QWidget* slot = GetDlgItem(id);
            if (slot && !slot->isHidden()) {
                slot->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // Comes last so that an explicit default button overrides the focus chosen above; a result of
    // 0 leaves that focus alone.
    SetDefaultButton(nFlags & 0xF00);
}

void CMessageBoxDlg::SetDefaultButton(unsigned defaultFlags) {
    if (const int id = DefaultSlotId(nLayout, defaultFlags))
        GotoDlgCtrl(id);
}

void CMessageBoxDlg::EndWith(int result) {
    UpdateData(true);
    EndDialog(result);
}

// Answers with the focused slot's result, not a fixed IDOK: with the focus on 300 in layout 3 it
// returns IDNO. When the focus is elsewhere, such as on the check box, the dialog stays open.
void CMessageBoxDlg::OnOK() {
    const int focus = GetDlgCtrlID(focusWidget());
    for (int slot = 0; slot < 5; ++slot)
        if (kMessageSlotIds[slot] == focus && nSlotResult[slot] != 0)
            return EndWith(nSlotResult[slot]);
}

// Goes through EndWith as well, so the check box state is kept even when the box is cancelled.
void CMessageBoxDlg::OnCancel() { EndWith(platform::IDCANCEL); }

void CMessageBoxDlg::OnButton1() {
    if (nSlotResult[0])
        EndWith(nSlotResult[0]);
}
void CMessageBoxDlg::OnButton2() {
    if (nSlotResult[1])
        EndWith(nSlotResult[1]);
}
void CMessageBoxDlg::OnButton3() {
    if (nSlotResult[2])
        EndWith(nSlotResult[2]);
}
void CMessageBoxDlg::OnButton4() {
    if (nSlotResult[3])
        EndWith(nSlotResult[3]);
}
// The meaning of a slot depends on the layout: 237 returns IDCANCEL in layouts 1 and 5, but IDNO
// in layout 4.
void CMessageBoxDlg::OnButton5() {
    if (nSlotResult[4])
        EndWith(nSlotResult[4]);
}
