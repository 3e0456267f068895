#pragma once
// The clock of the programs: the tick count and every wait of a user interface (the first-run
// window's stage minima, the wait cursor kept for a second by the automatic completion). Waits go
// through one installable clock so that a test can run the program without waiting in real time:
// ManualClock answers a wait by moving its own time on.
namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some fixed start; wraps around as the original tick count did.
    virtual unsigned TickCount() = 0;
    // Blocks for about ms milliseconds (without taking input).
    virtual void Sleep(unsigned ms) = 0;
};

// Installs the clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);
unsigned TickCount();
void Sleep(unsigned ms);
// Waits until at least ms milliseconds have passed since the tick start.
void WaitSince(unsigned start, unsigned ms);

// Test double: time stands still until a wait moves it on; installs itself for its lifetime.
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
    void Advance(unsigned ms) { now_ += ms; }
    // Milliseconds waited through Sleep since construction.
    unsigned Slept() const { return slept_; }

private:
    unsigned now_ = 1000;
    unsigned slept_ = 0;
    Clock* previous_;
};

}  // namespace platform
