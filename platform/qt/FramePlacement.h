#pragma once
// FramePlacement: puts a main window's outer rectangle (title bar and borders included, the rectangle
// the programs store) on the screen. Qt sizes a window by its client area, and on X11 it learns the
// window manager's frame only once the window is up; the rectangle asked for is therefore met again
// then. So a rectangle stored at a close comes back unchanged at the next start, with a window manager
// or without one. A rectangle that does not fit the free area of its screen (a smaller screen, a
// projector, a larger scale) is moved onto it, then shrunk to it, so the window always comes up whole
// on the screen, and is stored so at the next close.
#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

namespace platform {

class FramePlacement : public QObject {
    Q_OBJECT
public:
    // Watches frame's events; frame outlives the placement (make it a member of the frame). The
    // placement is the frame's child "FramePlacement", and its property "settled" turns true when the
    // window is up where it stays (the placement asked for, if any, has been met), for whoever watches
    // the window from outside the program's code.
    explicit FramePlacement(QWidget& frame);

    // The outer rectangle becomes outer (screen coordinates), fitted to its screen's free area.
    void Place(const QRect& outer);
    // The window keeps its client size (shrunk to what the screen's free area holds) and is centred,
    // frame included, on that area.
    void CentreOnScreen();
    // outer moved, then shrunk, to lie wholly inside area.
    static QRect FitInto(const QRect& outer, const QRect& area);
    // wanted, or less where the free area of frame's screen would not hold it with a window manager's
    // usual frame around it: a first start that needs no shrinking once the frame is known.
    static QSize DefaultClientSize(const QWidget& frame, const QSize& wanted);
    // The outer rectangle of the window's normal state (also while it is minimised or maximised);
    // also for whoever watches the window from outside the program's code.
    Q_INVOKABLE QRect OuterRect() const;
    // The frame around the client area; null without a window manager's frame or while it is unknown.
    QMargins Margins() const;
    // Called once, when the window is first settled.
    void OnSettled(std::function<void()> callback) { m_onSettled = std::move(callback); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Aim { None, Rect, Centre };
    void Apply();
    void Settle();

    QWidget& m_frame;
    Aim m_aim = Aim::None;
    QRect m_target;
    bool m_settled = false;
    bool m_watchingWindow = false;
    std::function<void()> m_onSettled;
};

}  // namespace platform
