#include "shell/ui/TransientProgressDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QThread>
#include <atomic>
#include <memory>

#include "platform/qt/HelpContexts.h"
#include "solver/Vindor.h"

using platform::ControlKind;

namespace {

constexpr platform::ControlTemplate kControls[] = {
    {IDC_TRANSIENT_ICON, ControlKind::Icon, "", 10, 10, 21, 20},
    {platform::kIdStatic, ControlKind::Text, "Proceso de cálculo en curso...", 40, 12, 150, 10},
    {IDC_TRANSIENT_PROGRESS, ControlKind::ProgressBar, "", 10, 36, 180, 12},
};

constexpr platform::DialogTemplate kTemplate{IDD_TRANSIENT_PROGRESS, "TK-Quorl Cálculo transitorio", 200, 58,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// The shown instance; a QPointer, so a window destroyed by its parent is never reached.
QPointer<CTransientProgressDlg> g_shown;
// Written by the solver's thread, read by the interface's.
std::atomic<int> g_stepCount = 0;
// An update of the bar is waiting in the interface's event queue: the solver posts no other.
std::atomic<bool> g_updatePosted = false;
std::function<void(int)> g_stepObserver;

void ShowStepCount() {
    if (QProgressBar* bar = CTransientProgressDlg::GetActiveProgress())
        bar->setValue(g_stepCount);
}

bool OnInterfaceThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

}  // namespace

CTransientProgressDlg::CTransientProgressDlg(QWidget* parent) : platform::TemplateDialog(kTemplate, parent) {}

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
    if (g_shown)
        return g_shown->isVisible();
    if (parent && parent != parentWidget())
        setParent(parent, windowFlags());
    if (!Create())
        return false;
    CenterOnOwner(parent);
    setWindowModality(Qt::ApplicationModal);
    show();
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
    const int count = ++g_stepCount;
    if (OnInterfaceThread())
        ShowStepCount();
    else if (!g_updatePosted.exchange(true))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                g_updatePosted = false;
                ShowStepCount();
            },
            Qt::QueuedConnection);
    if (g_stepObserver)
        g_stepObserver(count);
}

int TransientStepCount() { return g_stepCount; }

void ResetTransientStepCount() { g_stepCount = 0; }

bool RunTransientSolver() {
    const vindor::ProgressHook previousHook = vindor::SolverProgressStep;
    vindor::SolverProgressStep = &SolverProgressStep;
    // The solver's state is its own (static) and nothing else runs it meanwhile; it reads and
    // writes only the files of its name file.
    bool finished = false;
    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create([&finished] { finished = vindor::VindorMain(); }));
    // Queued, so that a run that ends before the loop starts still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec();
    worker->wait();
    vindor::SolverProgressStep = previousHook;
    return finished;
}

void SetTransientStepObserver(std::function<void(int)> observer) { g_stepObserver = std::move(observer); }
