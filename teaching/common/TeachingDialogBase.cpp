/*
 * Gives the teaching dialogs their common handling of OK, Cancel, Auto, help, the Enter key and
 * activation. Clicks and Enter lead to the same virtual methods, so a derived dialog changes a
 * step by overriding OnOkButton or OnAuto. IsComplete is asked again at each activation, because
 * work done in a dialog opened on top may have completed this one. The mode is fixed at
 * construction, whereas TeachingExampleMode asks the session at each call.
 */
#include "teaching/common/TeachingDialogBase.h"

#include <QKeyEvent>
#include <algorithm>

#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "shell/model/SessionMode.h"
#include "teaching/common/ElemVectorDlg.h"

bool TeachingExampleMode() { return SessionExampleMode(); }

TeachingDialogBase::TeachingDialogBase(const platform::DialogTemplate& dialogTemplate,
                                       const TeachingCommands& commands, QWidget* parent)
    : PaintedDialog(dialogTemplate, parent), m_commands(commands), m_nMode(SessionResolucio()) {
    // A button with id platform::IDOK reaches OnOK by itself; another OK id needs its own entry.
    if (m_commands.okId != platform::IDOK)
        OnCommand(m_commands.okId, &TeachingDialogBase::OnOkButton);
    // A pointer to a virtual method still dispatches virtually, so registering the base method
    // here runs the derived dialog's OnAuto.
    OnCommand(teaching::kIdAuto, &TeachingDialogBase::OnAuto);
}

TeachingDialogBase::~TeachingDialogBase() = default;

void TeachingDialogBase::SetupCommandButton(CImageButton& button, int id, int bitmapId) {
    button.nBitmapId = bitmapId;
    button.nAlign = CImageButton::kAlignLeft;
    button.bShowWindowText = 1;
    // Attaching is skipped when the control is already this button, so a repeated call just renews
    // its look.
    if (GetDlgItem(id) != &button)
        Attach(id, button);
    button.LoadBitmaps();
}

// A null caption keeps the present text. The pictures are reloaded after the id changes, since
// setting the id alone loads nothing.
void TeachingDialogBase::SetButtonLook(CImageButton& button, int bitmapId, const std::string* caption) {
    button.nBitmapId = bitmapId;
    if (caption)
        button.setText(QString::fromStdString(*caption));
    button.LoadBitmaps();
    button.update();
}

void TeachingDialogBase::Refuse() { platform::MessageBeep(0); }

void TeachingDialogBase::OnOkButton() { EndDialog(m_commands.okId); }
void TeachingDialogBase::OnAuto() {}

// Forwards to OnOkButton so that a dialog overrides one method whichever OK id it uses.
void TeachingDialogBase::OnOK() { OnOkButton(); }

void TeachingDialogBase::ActOnFocus() {
    const int id = GetDlgCtrlID(focusWidget());
    if (id == m_commands.okId)
        OnOkButton();
    else if (id == platform::IDCANCEL)
        OnCancel();
    else if (id == teaching::kIdAuto)
        OnAuto();
    else if (id == teaching::kIdHelp)
        RequestHelp(m_commands.helpContext ? m_commands.helpContext
                                           : teaching::HelpCommandContext(TemplateId()));
}

void TeachingDialogBase::OnCancel() {
    // The question is asked before anything is closed, and any answer other than Yes leaves the
    // dialog as it was.
    if (ExampleMode() && m_commands.cancelQuestion != 0) {
        const int answer = platform::ShowMessageBox(platform::LoadString(m_commands.cancelQuestion),
                                                    platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer != platform::IDYES)
            return;
    }
    EndDialog(platform::IDCANCEL);
}

void TeachingDialogBase::OnActivate(bool active) {
    const int ok = m_commands.okId;
    if (!active) {
        for (int id : {ok, platform::IDCANCEL, teaching::kIdHelp, teaching::kIdAuto})
            EnableDlgItem(id, false);
        return;
    }
    EnableDlgItem(platform::IDCANCEL, true);
    EnableDlgItem(teaching::kIdHelp, true);
    if (ExampleMode())
        EnableDlgItem(ok, true);
    // Complete: nothing is left for "Auto", which stays off.
    if (IsComplete()) {
        EnableDlgItem(ok, true);
    } else {
        // With work left, Auto comes back in both modes, but OK is turned off in exercise mode
        // only; example mode enabled it above.
        EnableDlgItem(teaching::kIdAuto, true);
        if (!ExampleMode())
            EnableDlgItem(ok, false);
    }
}

void TeachingDialogBase::OnShowWindow(bool show) {
    // The modeless companions (the node-information windows) are child windows of their dialog, and
    // Qt hides no window with its parent: when the dialog ends they go with it, before whatever the
    // document shows next (a question, the next phase's flow dialog).
    if (!show)
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isVisible())
                child->hide();
    CenterOnOwner();
}

void TeachingDialogBase::keyPressEvent(QKeyEvent* event) {
    // Enter on the numeric keypad carries the keypad modifier, which is masked out so that both
    // Enter keys count. With Ctrl, Shift or Alt held, the key goes to the base class.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        ActOnFocus();
        event->accept();
        return;
    }
    PaintedDialog::keyPressEvent(event);
}

void TeachingDialogBase::VisitAll(std::vector<int>& visited, const std::function<void()>& completenessTest,
                                  int& walked) {
    // The entries are marked before the test runs, because the test judges completeness from them.
    std::fill(visited.begin(), visited.end(), 1);
    completenessTest();
    Invalidate();
    walked = 1;
}

void TeachingDialogBase::ShowTotalVector(const std::function<CVector()>& total) {
    // Checked before total is called, so a hidden dialog does not even compute the vector.
    if (!isVisible())
        return;
    CElemVectorDlg viewer(total());
    viewer.DoModal();
}
