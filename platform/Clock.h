#pragma once
// The clock of the programs: the tick count and every wait of a user interface (the first-run
// window's stage minima, the wait cursor kept for a second by the automatic completion). Waits go
// through one installable clock so that a test can run the program without waiting in real time:
// ManualClock answers a wait by moving its own time on, and fires the one-shot timers taken on it
// (the splash's delay, see platform/qt/ClockTimer.h) when the test moves its time past them.
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A one-shot timer held by a clock: its due tick and what it runs. The timer's owner clears active
// to stop it; the clock clears it before firing. Shared, so that either side may go first.
struct ClockTimerEntry {
    unsigned due = 0;
    std::function<void()> fire;
    bool active = true;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some fixed start; wraps around as the original tick count did.
    virtual unsigned TickCount() = 0;
    // Blocks for about ms milliseconds (without taking input).
    virtual void Sleep(unsigned ms) = 0;
    // Takes a one-shot timer that fires on this clock's own time; nullptr (the system clock) leaves
    // the timer to the event loop's real time.
    virtual std::shared_ptr<ClockTimerEntry> StartTimer(unsigned ms, std::function<void()> fire) {
        (void)ms;
        (void)fire;
        return nullptr;
    }
};

// Installs the clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);
unsigned TickCount();
void Sleep(unsigned ms);
// Waits until at least ms milliseconds have passed since the tick start.
void WaitSince(unsigned start, unsigned ms);
// A one-shot timer on the installed clock (nullptr: the caller runs it on the event loop).
std::shared_ptr<ClockTimerEntry> StartClockTimer(unsigned ms, std::function<void()> fire);

// Test double: time stands still until a wait or Advance moves it on; installs itself for its
// lifetime. Its timers fire in Advance, in due order, as an event loop would run them once the time
// has come; a Sleep moves the time without firing them (a blocking wait takes no events).
class ManualClock : public Clock {
public:
    ManualClock();
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    unsigned TickCount() override { return now_; }
    void Sleep(unsigned ms) override {
        now_ += ms;
        slept_ += ms;
    }
    // Moves the time on and fires every timer that is due by then.
    void Advance(unsigned ms);
    std::shared_ptr<ClockTimerEntry> StartTimer(unsigned ms, std::function<void()> fire) override;
    // Timers taken and neither fired nor stopped.
    int PendingTimers() const;
    // Milliseconds waited through Sleep since construction.
    unsigned Slept() const { return slept_; }

private:
    unsigned now_ = 1000;
    unsigned slept_ = 0;
    Clock* previous_;
    std::vector<std::shared_ptr<ClockTimerEntry>> timers_;
};

}  // namespace platform
