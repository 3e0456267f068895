#include "platform/qt/FramePlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/qt/WindowFrame.h"

namespace platform {

FramePlacement::FramePlacement(QWidget& frame) : QObject(&frame), m_frame(frame) {
    setObjectName(QStringLiteral("FramePlacement"));
    m_frame.installEventFilter(this);
}

void FramePlacement::Place(const QRect& outer) {
    m_aim = Aim::Rect;
    m_target = outer;
    Apply();
}

void FramePlacement::CentreOnScreen() {
    m_aim = Aim::Centre;
    Apply();
}

QMargins FramePlacement::Margins() const { return FrameMargins(m_frame); }

QRect FramePlacement::OuterRect() const {
    if (m_frame.isMinimized() || m_frame.isMaximized())
        return m_frame.normalGeometry().marginsAdded(Margins());
    return m_frame.geometry().marginsAdded(Margins());
}

QRect FramePlacement::FitInto(const QRect& outer, const QRect& area) {
    if (area.isEmpty())
        return outer;
    const QSize size = outer.size().boundedTo(area.size());
    const int left = std::clamp(outer.left(), area.left(), area.right() - size.width() + 1);
    const int top = std::clamp(outer.top(), area.top(), area.bottom() - size.height() + 1);
    return QRect(QPoint(left, top), size);
}

QSize FramePlacement::DefaultClientSize(const QWidget& frame, const QSize& wanted) {
    const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    // Borders and a title bar, as the usual window managers draw them.
    const QSize frameAllowance(16, 48);
    return wanted.boundedTo(screen->availableGeometry().size() - frameAllowance).expandedTo(QSize(1, 1));
}

void FramePlacement::Apply() {
    const QMargins margins = Margins();
    QRect outer = m_target;
    const QScreen* screen = m_frame.screen() ? m_frame.screen() : QGuiApplication::primaryScreen();
    if (m_aim == Aim::Centre) {
        const QRect area = screen ? screen->availableGeometry() : QRect();
        outer = QRect(QPoint(), m_frame.size().grownBy(margins));
        outer.moveCenter(area.center());
        outer = FitInto(outer, area);
    } else if (m_aim == Aim::Rect) {
        // The screen the rectangle stood on when it was kept, where that screen is still there.
        if (const QScreen* at = QGuiApplication::screenAt(m_target.center()))
            screen = at;
        outer = FitInto(outer, screen ? screen->availableGeometry() : QRect());
    } else {
        return;
    }
    // Qt sizes the client area but moves the frame: the frame's own parts come off the size.
    const QSize client(std::max(outer.width() - margins.left() - margins.right(), 1),
                       std::max(outer.height() - margins.top() - margins.bottom(), 1));
    if (!m_frame.testAttribute(Qt::WA_WState_Created)) {
        // Not on the screen yet: the window manager is asked to put the frame's corner there.
        m_frame.resize(client);
        m_frame.move(outer.topLeft());
    } else {
        // Up: placed by its client area, inside the frame as the server knows it, since Qt's own
        // copy of the frame, by which it moves a window, may be stale (WindowFrame.h).
        m_frame.setGeometry(QRect(outer.topLeft() + QPoint(margins.left(), margins.top()), client));
    }
}

void FramePlacement::Settle() {
    m_settled = true;
    setProperty("settled", true);
    // The frame is known now: the rectangle is met once more with it.
    if (!Margins().isNull())
        Apply();
    if (m_onSettled)
        m_onSettled();
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    if (m_settled)
        return false;
    if (watched == &m_frame && event->type() == QEvent::Show && !m_watchingWindow && m_frame.windowHandle()) {
        // Only the window itself hears that the server shows it.
        m_frame.windowHandle()->installEventFilter(this);
        m_watchingWindow = true;
        return false;
    }
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            // A window manager's frame is known from the first configuration it sends.
            if (m_frame.isVisible() && !Margins().isNull())
                Settle();
            break;
        case QEvent::Expose:
            // Shown without a frame around it: nothing more will come to meet.
            if (watched == m_frame.windowHandle() && m_frame.windowHandle()->isExposed())
                Settle();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace platform
