#include "platform/qt/SplashWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "platform/qt/OwnerCentring.h"

namespace platform {
namespace {

bool g_enabled = false;
SplashWindow* g_current = nullptr;  // from construction until the window goes

bool IsSplashInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress: {
            const auto button = static_cast<const QMouseEvent&>(event).button();
            return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
        }
        default:
            return false;
    }
}

}  // namespace

void SplashWindow::Enable(bool enable) { g_enabled = enable; }
bool SplashWindow::CanShow() { return g_enabled && !g_current; }
SplashWindow* SplashWindow::Current() { return g_current; }

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_timer([this] { CloseSplash(); }) {
    // The frame keeps the activation and the keyboard: its keys reach the splash only through the
    // application's event filter, so that a menu shortcut cannot slip past while the splash is up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the window: no background brush
    setCursor(Qt::ArrowCursor);
    if (!g_current)
        g_current = this;
}

SplashWindow::~SplashWindow() {
    if (g_current == this)
        g_current = nullptr;
    qApp->removeEventFilter(this);
}

bool SplashWindow::Create(const QImage& picture, unsigned delayMs) {
    if (picture.isNull())
        return false;
    m_picture = picture;
    setFixedSize(picture.size());
    if (parentWidget()) {
        // Over the frame, wherever the window manager puts it once it is shown.
        platform::KeepCentredOverOwner(this, parentWidget()->window());
        KeepAboveOwner();
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        move(area.isValid() ? area.center() - rect().center() : QPoint(0, 0));
    }
    m_timer.Start(delayMs);
    qApp->installEventFilter(this);
    show();
    return true;
}

bool SplashWindow::PreTranslate(QEvent* event) {
    if (!g_current || !event || g_current->m_closed)
        return false;
    // A key press first asks the focus widget whether it overrides shortcuts; saying yes keeps a
    // menu shortcut from firing, so that the press reaches us as a key press and is swallowed.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (!IsSplashInput(*event))
        return false;
    g_current->CloseSplash();
    return true;
}

void SplashWindow::KeepAboveOwner() {
    // The application's events pass the splash's filter (Create): the owner's among them.
    m_owner = parentWidget()->window();
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_owner && !m_closed && isVisible() &&
        (watched == m_owner.data() || watched == m_owner->windowHandle())) {
        // A window manager stacks a window that it maps on top of the others: the frame comes up
        // after the splash and would hide it for the whole of its time. A box or dialog that the
        // program opened meanwhile (a question about the file given at start) stays above both.
        if (event->type() == QEvent::Show || event->type() == QEvent::Expose) {
            raise();
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
                modal->raise();
        }
    }
    return PreTranslate(event);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    PaintOver(painter);
}

void SplashWindow::closeEvent(QCloseEvent* event) {
    // Closed from outside (a window that must not open under the splash): the same way out.
    event->accept();
    CloseSplash();
}

void SplashWindow::DestroyWindow() {
    m_timer.Stop();
    qApp->removeEventFilter(this);
    if (g_current == this)
        g_current = nullptr;
    // A platform that activated the splash anyway gives the activation back to its owner.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const bool wasActive = isActiveWindow();
    hide();
    if (wasActive && owner && owner->isVisible())
        owner->activateWindow();
    deleteLater();
}

void SplashWindow::CloseSplash() {
    if (m_closed)
        return;
    m_closed = true;
    DestroyWindow();
    OnSplashClosed();
}

}  // namespace platform
