#include "platform/qt/OwnerCentring.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "platform/qt/WindowSurface.h"

namespace platform {

namespace {

class OwnerCentring : public QObject {
public:
    OwnerCentring(QWidget& window, QWidget& owner) : QObject(&window), window_(window) { Follow(owner); }

    void Follow(QWidget& owner) {
        if (owner_)
            owner_->removeEventFilter(this);
        owner_ = &owner;
        owner_->installEventFilter(this);
        window_.installEventFilter(this);
        following_ = true;
        Centre();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!following_ || !owner_)
            return false;
        const QEvent::Type type = event->type();
        if (watched == owner_.data()) {
            if (type == QEvent::Move || type == QEvent::Resize)
                Centre();
        } else if (watched == &window_) {
            switch (type) {
                case QEvent::Show:
                case QEvent::Resize:
                    Centre();
                    break;
                case QEvent::Move:
                    // Put elsewhere by the user, the window manager or the program: it stays there.
                    if (!centring_ && window_.pos() != placed_)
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
        CenterOnOwner(&window_, owner_);
        centring_ = false;
        placed_ = window_.pos();
        placedSize_ = window_.frameGeometry().size();
    }

    QWidget& window_;
    QPointer<QWidget> owner_;
    QPoint placed_;
    QSize placedSize_;
    bool following_ = false;
    bool centring_ = false;
};

}  // namespace

void KeepCentredOverOwner(QWidget* window, QWidget* owner) {
    if (!window || !owner || window == owner)
        return;
    for (QObject* child : window->children())
        if (auto* centring = dynamic_cast<OwnerCentring*>(child)) {
            centring->Follow(*owner);
            return;
        }
    new OwnerCentring(*window, *owner);
}

}  // namespace platform
