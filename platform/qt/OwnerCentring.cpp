#include "platform/qt/OwnerCentring.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "platform/qt/WindowFrame.h"
#include "platform/qt/WindowSurface.h"

namespace platform {

namespace {

// Keeps a window where it was put (centred over its owner, or its frame at a point) while it comes
// up; one per window, the last aim given wins.
class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(QWidget& window) : QObject(&window), m_window(window) {
        m_window.installEventFilter(this);
    }

    static WindowPlacement& Of(QWidget& window) {
        for (QObject* child : window.children())
            if (auto* placement = dynamic_cast<WindowPlacement*>(child))
                return *placement;
        return *new WindowPlacement(window);
    }

    void Follow(QWidget& owner) {
        if (m_owner)
            m_owner->removeEventFilter(this);
        m_owner = &owner;
        m_owner->installEventFilter(this);
        m_following = true;
        Centre();
    }

    void Hold(const QPoint& point, bool bottomRight) {
        if (m_owner)
            m_owner->removeEventFilter(this);
        m_owner = nullptr;
        m_point = point;
        m_bottomRight = bottomRight;
        m_following = true;
        Centre();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_following)
            return false;
        const QEvent::Type type = event->type();
        if (m_owner && watched == m_owner.data()) {
            if (type == QEvent::Move || type == QEvent::Resize)
                Centre();
        } else if (watched == &m_window) {
            switch (type) {
                case QEvent::Show:
                case QEvent::Resize:
                    Centre();
                    break;
                case QEvent::Move:
                    if (m_centring)
                        break;
                    // The window manager has framed it (the move that comes with the frame): placed
                    // again, frame included.
                    if (m_window.isVisible() && m_window.frameGeometry().size() != m_placedSize)
                        Centre();
                    // Put elsewhere by the user, the window manager or the program: it stays there.
                    else if (m_window.pos() != m_placed)
                        m_following = false;
                    break;
                case QEvent::Hide:
                    m_following = false;
                    break;
                case QEvent::Paint:
                case QEvent::UpdateRequest:
                    break;
                default:
                    // The window manager's frame around it has become known (no event says so by
                    // itself): centred again, frame included.
                    if (m_window.isVisible() && m_window.frameGeometry().size() != m_placedSize)
                        Centre();
                    break;
            }
        }
        return false;
    }

private:
    void Centre() {
        m_centring = true;
        if (m_owner) {
            CenterOnOwner(&m_window, m_owner);
        } else if (m_bottomRight) {
            // The frame's size as the server holds it: Qt's copy lags behind the window manager's.
            const QSize outer = OuterRectangle(m_window).size();
            m_window.move(m_point - QPoint(outer.width() - 1, outer.height() - 1));
        } else {
            m_window.move(m_point);
        }
        m_centring = false;
        m_placed = m_window.pos();
        m_placedSize = m_window.frameGeometry().size();
    }

    QWidget& m_window;
    QPointer<QWidget> m_owner;  // null: the frame is held at m_point
    QPoint m_point;             // its top-left corner, or its bottom-right one
    bool m_bottomRight = false;
    QPoint m_placed;
    QSize m_placedSize;
    bool m_following = false;
    bool m_centring = false;
};

}  // namespace

void KeepCentredOverOwner(QWidget* window, QWidget* owner) {
    if (!window || !owner || window == owner)
        return;
    WindowPlacement::Of(*window).Follow(*owner);
}

void KeepFrameAt(QWidget* window, const QPoint& topLeft) {
    if (window)
        WindowPlacement::Of(*window).Hold(topLeft, false);
}

void KeepFrameCornerAt(QWidget* window, const QPoint& bottomRight) {
    if (window)
        WindowPlacement::Of(*window).Hold(bottomRight, true);
}

}  // namespace platform
