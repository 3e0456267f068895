#include "platform/qt/OwnerCentring.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "platform/qt/WindowSurface.h"

namespace platform {

namespace {

// Keeps a window where it was put (centred over its owner, or its frame at a point) while it comes
// up; one per window, the last aim given wins.
class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
    }

    static WindowPlacement& Of(QWidget& window) {
        for (QObject* child : window.children())
            if (auto* placement = dynamic_cast<WindowPlacement*>(child))
                return *placement;
        return *new WindowPlacement(window);
    }

    void Follow(QWidget& owner) {
        if (owner_)
            owner_->removeEventFilter(this);
        owner_ = &owner;
        owner_->installEventFilter(this);
        following_ = true;
        Centre();
    }

    void Hold(const QPoint& topLeft) {
        if (owner_)
            owner_->removeEventFilter(this);
        owner_ = nullptr;
        topLeft_ = topLeft;
        following_ = true;
        Centre();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!following_)
            return false;
        const QEvent::Type type = event->type();
        if (owner_ && watched == owner_.data()) {
            if (type == QEvent::Move || type == QEvent::Resize)
                Centre();
        } else if (watched == &window_) {
            switch (type) {
                case QEvent::Show:
                case QEvent::Resize:
                    Centre();
                    break;
                case QEvent::Move:
                    if (centring_)
                        break;
                    // The window manager has framed it (the move that comes with the frame): placed
                    // again, frame included.
                    if (window_.isVisible() && window_.frameGeometry().size() != placedSize_)
                        Centre();
                    // Put elsewhere by the user, the window manager or the program: it stays there.
                    else if (window_.pos() != placed_)
                        following_ = false;
                    break;
                case QEvent::Hide:
                    following_ = false;
                    break;
                case QEvent::Paint:
                case QEvent::UpdateRequest:
                    break;
                default:
                    // The window manager's frame around it has become known (no event says so by
                    // itself): centred again, frame included.
                    if (window_.isVisible() && window_.frameGeometry().size() != placedSize_)
                        Centre();
                    break;
            }
        }
        return false;
    }

private:
    void Centre() {
        centring_ = true;
        if (owner_)
            CenterOnOwner(&window_, owner_);
        else
            window_.move(topLeft_);
        centring_ = false;
        placed_ = window_.pos();
        placedSize_ = window_.frameGeometry().size();
    }

    QWidget& window_;
    QPointer<QWidget> owner_;  // null: the frame is held at topLeft_
    QPoint topLeft_;
    QPoint placed_;
    QSize placedSize_;
    bool following_ = false;
    bool centring_ = false;
};

}  // namespace

void KeepCentredOverOwner(QWidget* window, QWidget* owner) {
    if (!window || !owner || window == owner)
        return;
    WindowPlacement::Of(*window).Follow(*owner);
}

void KeepFrameAt(QWidget* window, const QPoint& topLeft) {
    if (window)
        WindowPlacement::Of(*window).Hold(topLeft);
}

}  // namespace platform
