/*
 * Shows a small window with a progress bar while a calculation runs. Show creates, places and
 * paints it, sets the wait cursor and records it as the shown window; SolverProgressStep then
 * moves that window's bar, and DestroyWindow restores the cursor and hides it. The step count is
 * separate from the window: it grows even when none is shown and starts again only through
 * ResetTransientStepCount.
 */
#include "shell/TransientProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>

using platform::ControlKind;

namespace {

constexpr platform::ControlTemplate kControls[] = {
    {IDC_TRANSIENT_ICON, ControlKind::Icon, "", 10, 10, 21, 20},
    {platform::kIdStatic, ControlKind::Text, "Proceso de cálculo en curso...", 40, 12, 150, 10},
    {IDC_TRANSIENT_PROGRESS, ControlKind::ProgressBar, "", 10, 36, 180, 12},
};

constexpr platform::DialogTemplate kTemplate{IDD_TRANSIENT_PROGRESS, "TK-Quorl Cálculo transitorio", 200, 58,
                                             kControls};

// The shown instance; a QPointer, so a window destroyed by its parent is never reached.
QPointer<CTransientProgressDlg> g_shown;
int g_stepCount = 0;

}  // namespace

CTransientProgressDlg::CTransientProgressDlg(QWidget* parent) : platform::TemplateDialog(kTemplate, parent) {}

// Qt stacks override cursors, so each set needs exactly one restore; the flag prevents a second
// one after DestroyWindow.
CTransientProgressDlg::~CTransientProgressDlg() {
    if (m_bWaitCursor)
        QApplication::restoreOverrideCursor();
}

bool CTransientProgressDlg::OnInitDialog() {
    platform::TemplateDialog::OnInitDialog();
    if (auto* icon = DlgItem<QLabel>(IDC_TRANSIENT_ICON)) {
        const QIcon information = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        icon->setPixmap(information.pixmap(32, 32));
        icon->resize(32, 32);
    }
    return true;
}

bool CTransientProgressDlg::Show(QWidget* parent) {
    // With a window already recorded, nothing new is created, even if this is another object.
    if (g_shown)
        return g_shown->isVisible();
    // Passing the flags keeps this a window of its own; setParent with the parent alone would turn
    // it into an embedded child.
    if (parent && parent != parentWidget())
        setParent(parent, windowFlags());
    if (!Create())
        return false;
    if (parent)
        CenterOnOwner(parent);
    else
        CenterOnScreen();
    show();
    // show() only queues the painting, which a busy thread would not get to.
    repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bWaitCursor = true;
    g_shown = this;
    return true;
}

QProgressBar* CTransientProgressDlg::GetActiveProgress() {
    if (!g_shown || !g_shown->isVisible())
        return nullptr;
    return g_shown->DlgItem<QProgressBar>(IDC_TRANSIENT_PROGRESS);
}

void CTransientProgressDlg::DestroyWindow() {
    if (m_bWaitCursor) {
        QApplication::restoreOverrideCursor();
        m_bWaitCursor = false;
    }
    if (g_shown == this)
        g_shown = nullptr;
    hide();
}

void SolverProgressStep(const std::int16_t* /*step*/) {
    ++g_stepCount;
    if (QProgressBar* bar = CTransientProgressDlg::GetActiveProgress()) {
        bar->setValue(g_stepCount);
        // The run holds the user-interface thread: only a direct repaint shows the step.
        bar->repaint();
    }
}

int TransientStepCount() { return g_stepCount; }

void ResetTransientStepCount() { g_stepCount = 0; }
