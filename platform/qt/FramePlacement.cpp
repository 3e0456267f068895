#include "platform/qt/FramePlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/qt/WindowFrame.h"

namespace platform {

FramePlacement::FramePlacement(QWidget& frame) : QObject(&frame), frame_(frame) {
    setObjectName(QStringLiteral("FramePlacement"));
    frame_.installEventFilter(this);
}

void FramePlacement::Place(const QRect& outer) {
    aim_ = Aim::Rect;
    target_ = outer;
    Apply();
}

void FramePlacement::CentreOnScreen() {
    aim_ = Aim::Centre;
    Apply();
}

QMargins FramePlacement::Margins() const { return FrameMargins(frame_); }

QRect FramePlacement::OuterRect() const {
    if (frame_.isMinimized() || frame_.isMaximized())
        return frame_.normalGeometry().marginsAdded(Margins());
    return frame_.geometry().marginsAdded(Margins());
}

void FramePlacement::Apply() {
    const QMargins margins = Margins();
    QRect outer = target_;
    if (aim_ == Aim::Centre) {
        const QScreen* screen = frame_.screen() ? frame_.screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        outer = QRect(QPoint(), frame_.size().grownBy(margins));
        outer.moveCenter(area.center());
        // A window larger than the screen keeps its title bar on it.
        outer.moveTopLeft(QPoint(std::max(outer.left(), area.left()), std::max(outer.top(), area.top())));
    } else if (aim_ == Aim::None) {
        return;
    }
    // Qt sizes the client area but moves the frame: the frame's own parts come off the size.
    const QSize client(std::max(outer.width() - margins.left() - margins.right(), 1),
                       std::max(outer.height() - margins.top() - margins.bottom(), 1));
    if (!frame_.testAttribute(Qt::WA_WState_Created)) {
        // Not on the screen yet: the window manager is asked to put the frame's corner there.
        frame_.resize(client);
        frame_.move(outer.topLeft());
    } else {
        // Up: placed by its client area, inside the frame as the server knows it, since Qt's own
        // copy of the frame, by which it moves a window, may be stale (WindowFrame.h).
        frame_.setGeometry(QRect(outer.topLeft() + QPoint(margins.left(), margins.top()), client));
    }
}

void FramePlacement::Settle() {
    settled_ = true;
    setProperty("settled", true);
    // The frame is known now: the rectangle is met once more with it.
    if (!Margins().isNull())
        Apply();
    if (onSettled_)
        onSettled_();
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    if (settled_)
        return false;
    if (watched == &frame_ && event->type() == QEvent::Show && !watchingWindow_ && frame_.windowHandle()) {
        // Only the window itself hears that the server shows it.
        frame_.windowHandle()->installEventFilter(this);
        watchingWindow_ = true;
        return false;
    }
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            // A window manager's frame is known from the first configuration it sends.
            if (frame_.isVisible() && !Margins().isNull())
                Settle();
            break;
        case QEvent::Expose:
            // Shown without a frame around it: nothing more will come to meet.
            if (watched == frame_.windowHandle() && frame_.windowHandle()->isExposed())
                Settle();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace platform
