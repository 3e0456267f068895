#pragma once
// SplashWindow: the picture a program shows over its main frame while the frame comes up. It closes
// when its delay runs out (a ClockTimer, so tests move a ManualClock instead of waiting), at the
// first key press or mouse-button press anywhere in the program (that press is swallowed), or when
// another window closes it from outside (close()). Every way out runs the same CloseSplash: the
// window goes, then the program's OnSplashClosed hook runs (Quorl starts the user's work there).
//
// One splash at most exists per run. A program derives its own class (Quorl's CSplashWnd, PreQuorl's
// and PostQuorl's), gives it its picture and delay in Create, draws its version line over the picture
// in PaintOver, and answers OnSplashClosed. The class-wide switch, lookup and event filter are here:
// Enable once at start-up, CanShow before creating one, Current for windows that must not open under
// it, PreTranslate for every input event (the splash filters the application's events itself while
// it exists, so the application need not forward them). A splash with an owner stands above the
// owner for its whole time, also when a window manager maps the owner after it. See
// docs/startup-windows.md.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/qt/ClockTimer.h"

namespace platform {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static void Enable(bool enable);
    // True when the switch is on and no splash exists now.
    static bool CanShow();
    // The splash that exists now, or nullptr.
    static SplashWindow* Current();
    // True (and the splash closed) when a splash exists and the event is a key or mouse-button
    // press; shortcut queries are taken too, so a menu shortcut cannot fire under the splash.
    static bool PreTranslate(QEvent* event);

    // The window goes (the object is deleted once control is back in the event loop), then
    // OnSplashClosed runs. Does nothing the second time.
    void CloseSplash();

    const QImage& Picture() const { return m_picture; }

protected:
    explicit SplashWindow(QWidget* parent);
    ~SplashWindow() override;

    // Takes the picture (the window takes its size), centres the window on its owner (or the screen),
    // starts the delay, filters the program's input and shows the window. False, and nothing shown,
    // when the picture is missing; the caller then deletes the object.
    bool Create(const QImage& picture, unsigned delayMs);

    // What the program draws over the picture (its version line).
    virtual void PaintOver(QPainter& painter) { (void)painter; }
    // After the window went, whichever way it closed.
    virtual void OnSplashClosed() {}

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DestroyWindow();
    // Raised over the owner each time a window manager may have put the owner on top of it (its
    // show, and its map, which the first expose follows), for the whole time the splash is up;
    // not over a modal box or dialog of the program.
    void KeepAboveOwner();

    QImage m_picture;
    QPointer<QWidget> m_owner;
    ClockTimer m_timer;
    bool m_closed = false;
};

}  // namespace platform
