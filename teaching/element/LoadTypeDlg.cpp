/*
 * Runs the modal choice of which load of an element to work on next and hands the answer back as
 * the dialog's end code. The constructor binds the commands, OnInitDialog dresses the picture
 * buttons and sets "Ensamb." and "Auto" from the work list, and OnShowWindow enables the kind
 * buttons that are still pending. A kind button ends the dialog with its own id, while OnAssemble
 * first advances the work list and turns the kind it lands on into one of the same ids. A plain
 * Enter goes through ActOnFocus, so it follows the focused control.
 */
#include "teaching/element/LoadTypeDlg.h"

#include <QKeyEvent>

#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/SessionMode.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/TeachingVariants.h"

namespace {

using platform::ControlKind;

constexpr unsigned kOkText = 256;  // "Ok"

constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text,
     "Para calcular el vector de temperaturas nodales equivalentes escoja una de las siguientes opciones", 15,
     11, 146, 27},
    // The three kinds are as wide as the longest caption needs with a margin at each end (150 units
    // hold it edge to edge), the rule above them with them.
    {platform::kIdStatic, ControlKind::BlackRect, "", 14, 43, 167, 1},
    {CLoadTypeDlg::kIdPointFlux, ControlKind::PushButton, "Flujos puntuales nodales", 15, 60, 166, 14},
    {CLoadTypeDlg::kIdSource, ControlKind::PushButton, "Generación interna de calor", 15, 81, 166, 14},
    {CLoadTypeDlg::kIdSides, ControlKind::PushButton, "Temperatura y flujo repartidos sobre un lado", 15, 103,
     166, 14},
    {CLoadTypeDlg::kIdAssemble, ControlKind::OwnerDrawButton, "Ensamb.", 189, 9, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 189, 25, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 189, 41, 50, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 189, 57, 50, 14},
};

constexpr platform::DialogTemplate kTemplate{CLoadTypeDlg::kTemplateId, "Temperaturas nodales equivalentes",
                                             248, 126, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};
const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, CLoadTypeDlg::kHelpContext,
                                       "Intro con el foco en Ayuda"};

// The kind each load button stands for.
constexpr std::pair<int, int> kKindButtons[] = {
    {1, CLoadTypeDlg::kIdPointFlux}, {2, CLoadTypeDlg::kIdSource}, {4, CLoadTypeDlg::kIdSides}};

// Kinds count from 1, so the loop includes KindCount itself. A null list counts as nothing
// pending, which in exercise mode leaves "Ensamb." enabled and "Auto" disabled.
bool AnyPending(const CLoadWorkList* list) {
    if (!list)
        return false;
    for (int k = 1; k <= list->KindCount(); ++k)
        if (list->IsKindPending(k))
            return true;
    return false;
}

void SetupButton(platform::TemplateDialog& dialog, CImageButton& button, int id, int bitmapId) {
    button.nBitmapId = bitmapId;
    button.nAlign = CImageButton::kAlignLeft;
    button.bShowWindowText = 1;
    dialog.Attach(id, button);
    button.LoadBitmaps();
}

}  // namespace

CLoadTypeDlg::CLoadTypeDlg(CLoadWorkList* workList, QWidget* parent)
    : TemplateDialog(kTemplate, parent), pWorkList(workList), bExample(SessionExampleMode() ? 1 : 0) {
    // The init-capture id = id gives each lambda its own copy of the button id; C++17 does not
    // allow a structured binding to be captured by its plain name.
    for (const auto& [kind, id] : kKindButtons) OnCommand(id, [this, id = id] { EndDialog(id); });
    OnCommand(kIdAssemble, &CLoadTypeDlg::OnAssemble);
    OnCommand(teaching::kIdAuto, &CLoadTypeDlg::OnAuto);
}

CLoadTypeDlg::~CLoadTypeDlg() = default;

bool CLoadTypeDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    SetupButton(*this, btnAssemble, kIdAssemble, teaching::kBmpAssemble);
    SetupButton(*this, btnCancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupButton(*this, btnHelp, teaching::kIdHelp, teaching::kBmpHelp);
    SetupButton(*this, btnAuto, teaching::kIdAuto, teaching::kBmpAuto);
    const bool pending = AnyPending(pWorkList);
    if (bExample) {
        if (pending) {
            // SetupButton has already loaded the assemble picture, so the changed bitmap id needs
            // a second LoadBitmaps call. In example mode this button walks through the pending
            // loads, hence the step picture and the "Ok" caption.
            btnAssemble.nBitmapId = teaching::kBmpNextStep;
            btnAssemble.setText(QString::fromStdString(platform::LoadString(kOkText)));
            btnAssemble.LoadBitmaps();
        }
    } else {
        // In exercise mode the two buttons are opposites: assembling has to wait until no kind is
        // pending, and "Auto" has a use only while one is. OnAuto swaps the two states.
        EnableDlgItem(kIdAssemble, !pending);
        EnableDlgItem(teaching::kIdAuto, pending);
    }
    return true;
}

// A null work list disables all three kind buttons, since nothing can then be pending.
void CLoadTypeDlg::EnableLoadButtons() {
    for (const auto& [kind, id] : kKindButtons)
        EnableDlgItem(id, pWorkList && pWorkList->IsKindPending(kind));
}

void CLoadTypeDlg::OnShowWindow(bool) {
    CenterOnOwner();
    EnableLoadButtons();
}

void CLoadTypeDlg::OnAssemble() {
    // NextPending moves the work list on, so it is called just once per press and CurrentKind is
    // read only after it. With no list, or nothing left to move to, the end code asks for the
    // assembly.
    if (!pWorkList || !pWorkList->NextPending()) {
        EndDialog(kIdAssemble);
        return;
    }
    switch (pWorkList->CurrentKind()) {
        case 1:
            EndDialog(kIdPointFlux);
            return;
        case 2:
            EndDialog(kIdSource);
            return;
        case 4:
            EndDialog(kIdSides);
            return;
        default:
            EndDialog(kIdAssemble);
    }
}

// Kind 3 is cleared along with the others although it has no button here. The buttons are then set
// by hand to the state of an empty work list, because EnableLoadButtons runs only when the dialog
// is shown.
void CLoadTypeDlg::OnAuto() {
    if (pWorkList)
        for (int k = 1; k <= 4; ++k) pWorkList->SetKind(k, 0);
    EnableDlgItem(kIdAssemble, true);
    EnableDlgItem(teaching::kIdAuto, false);
    for (const auto& [kind, id] : kKindButtons) EnableDlgItem(id, false);
}

void CLoadTypeDlg::ActOnFocus() {
    const int id = GetDlgCtrlID(focusWidget());
    switch (id) {
        case kIdPointFlux:
        case kIdSource:
        case kIdSides:
        case kIdAssemble:
            SendCommand(id);
            return;
        case platform::IDCANCEL:
            OnCancel();
            return;
        case teaching::kIdHelp:
            RequestHelp(kHelpContext);
            return;
        default:
            return;
    }
}

// The Enter key arrives here when no push button has the focus; ActOnFocus decides.
void CLoadTypeDlg::OnOK() { ActOnFocus(); }

// The Enter key of the numeric pad carries KeypadModifier, so that bit is masked out before the
// test for a plain key. The event is accepted even where ActOnFocus does nothing, which keeps the
// base class from acting on Enter, for instance with the focus on "Auto".
void CLoadTypeDlg::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        ActOnFocus();
        event->accept();
        return;
    }
    TemplateDialog::keyPressEvent(event);
}

std::unique_ptr<CTeachingDialog> CreateLoadTypeDlg(ElementVariant variant, const TeachingDialogArgs& args) {
    return TeachingVariants<CLoadTypeDlg>::Make(variant, args.workList, args.parent);
}
