#include "shell/ui/FrameProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>
#include <cstdlib>

#include "core/TaggedString.h"
#include "platform/Clock.h"
#include "shell/model/StartupHost.h"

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
    // The pane is as tall from the start as it is with the progress control in it: the status bar
    // keeps its height when a problem is read, and the views above it are not laid out again.
    m_pPane->setMinimumHeight(QProgressBar().sizeHint().height());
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
    m_paintedPosition = 0;
    m_paintedTick = platform::TickCount();
    return true;
}

void CStatusBarProgress::SetProgressPos(int position) {
    m_positions.push_back(position);
    // The core reports after every element, and a bar that paints itself at every percent spends a
    // large open's time on the status bar: it is painted at once only when the student can see it
    // move, and no more often than the eye follows.
    if (!m_pProgress || m_pProgress->value() == position)
        return;
    const int range = std::max(1, m_pProgress->maximum() - m_pProgress->minimum());
    const int width = m_pProgress->contentsRect().width();
    auto pixel = [&](int value) {
        return static_cast<long long>(value - m_pProgress->minimum()) * width / range;
    };
    const unsigned now = platform::TickCount();
    const bool moves = pixel(position) != pixel(m_paintedPosition);
    const bool due =
        now - m_paintedTick >= kRepaintMs || std::abs(position - m_paintedPosition) >= kRepaintStep;
    // The bar would paint itself inside setValue: it is painted here once, or not at all, and the
    // value held back shows at the next paint.
    m_pProgress->setUpdatesEnabled(false);
    m_pProgress->setValue(position);
    m_pProgress->setUpdatesEnabled(true);
    if (moves && due) {
        m_pProgress->repaint();
        m_paintedPosition = position;
        m_paintedTick = now;
    }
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
