#include "shell/FrameProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "core/TaggedString.h"
#include "shell/StartupHost.h"

namespace {
constexpr unsigned kReadingString = 421;  // "Leyendo..."
constexpr unsigned kIdleString = 57345;   // "Para ayuda, Pulse F1"
}  // namespace

CStatusBarProgress::CStatusBarProgress(QStatusBar* statusBar) : m_pStatusBar(statusBar) {
    if (!statusBar)
        return;
    m_pPane = new QWidget(statusBar);
    m_pLayout = new QHBoxLayout(m_pPane);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pText = new QLabel(m_pPane);
    m_pLayout->addWidget(m_pText, 1);
    statusBar->insertWidget(0, m_pPane, 1);
}

CStatusBarProgress::~CStatusBarProgress() = default;

bool CStatusBarProgress::BeginProgress() {
    m_bProgressActive = 1;
    m_positions.clear();
    if (!m_pPane)
        return true;
    // The text keeps its own width and the control takes the rest of the pane.
    m_pText->setText(QString::fromStdString(CTaggedString(kReadingString).Text()));
    m_pLayout->setStretchFactor(m_pText, 0);
    if (!m_pProgress) {
        m_pProgress = new QProgressBar(m_pPane);
        m_pProgress->setObjectName(QString::number(kProgressId));
        m_pProgress->setRange(0, 100);
        m_pProgress->setTextVisible(false);
        m_pLayout->addWidget(m_pProgress, 1);
    }
    m_pProgress->setValue(0);
    m_pProgress->show();
    m_pPane->repaint();
    return true;
}

void CStatusBarProgress::SetProgressPos(int position) {
    m_positions.push_back(position);
    // The core reports after every element: a bar repainted only when it moves keeps a large open
    // from spending its time on the status bar.
    if (!m_pProgress || m_pProgress->value() == position)
        return;
    m_pProgress->setValue(position);
    m_pProgress->repaint();
}

bool CStatusBarProgress::EndProgress() {
    m_bProgressActive = 0;
    delete m_pProgress.data();
    if (m_pPane) {
        m_pLayout->setStretchFactor(m_pText, 1);
        m_pText->setText(QString::fromStdString(CTaggedString(kIdleString).Text()));
        m_pPane->repaint();
    }
    return true;
}

void CStatusBarProgress::SetStatusText(const std::string& text) {
    if (m_bProgressActive || !m_pPane)
        return;
    m_pText->setText(QString::fromStdString(text));
    m_pText->repaint();
}

std::string CStatusBarProgress::StatusText() const {
    // The label goes with the pane when the status bar is destroyed first.
    return m_pPane ? m_pText->text().toStdString() : std::string();
}

bool CFrameProgress::Begin() {
    m_pFrame = nullptr;
    QWidget* mainWindow = StartupHost() ? StartupHost()->MainWindow() : nullptr;
    if (!mainWindow)
        return false;
    m_pFrame = dynamic_cast<CProgressFrame*>(mainWindow);
    if (!m_pFrame && mainWindow->parentWidget())
        m_pFrame = dynamic_cast<CProgressFrame*>(mainWindow->parentWidget());
    return m_pFrame ? m_pFrame->BeginProgress() : false;
}

void CFrameProgress::SetPos(int position) {
    if (m_pFrame)
        m_pFrame->SetProgressPos(position);
}

bool CFrameProgress::End() { return m_pFrame ? m_pFrame->EndProgress() : false; }
