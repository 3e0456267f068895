#pragma once
// ClockTimer: a one-shot timer of a window (the splash's delay) that runs on the installed clock
// (platform/Clock.h). On the system clock it is a Qt timer of the event loop; under a test's
// ManualClock it fires when the test moves the clock past it, so no test waits in real time.
// Stopping, restarting or destroying the timer means its callback never runs for the old start.
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/Clock.h"

namespace platform {

class ClockTimer {
public:
    explicit ClockTimer(std::function<void()> fire);
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void Start(unsigned ms);
    void Stop();
    bool IsActive() const;

private:
    void Fire();

    std::function<void()> fire_;
    std::shared_ptr<ClockTimerEntry> entry_;  // the timer held by a test clock
    QTimer timer_;                            // the timer of the event loop otherwise
};

}  // namespace platform
