/*
 * Sends tick counts, waits and one-shot timers to one installed clock, which is the steady system
 * clock until SetClock names another. ManualClock installs itself there and keeps its own time:
 * StartTimer queues entries against that time, Sleep only moves it, and Advance moves it and then
 * fires what has come due.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock : public Clock {
public:
    unsigned TickCount() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // The cast keeps the low bits of the millisecond count, so with a 32-bit unsigned the
        // ticks wrap after about 49.7 days.
        return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void Sleep(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_system;
Clock* g_clock = &g_system;
Clock* InstalledClock() { return g_clock; }

}  // namespace

void SetClock(Clock* clock) { g_clock = clock ? clock : &g_system; }
unsigned TickCount() { return g_clock->TickCount(); }
void Sleep(unsigned ms) { g_clock->Sleep(ms); }

void WaitSince(unsigned start, unsigned ms) {
    // Unsigned differences stay right across the tick count's wrap-around.
    while (TickCount() - start < ms) Sleep(std::min(10u, ms - (TickCount() - start)));
}

std::shared_ptr<ClockTimerEntry> StartClockTimer(unsigned ms, std::function<void()> fire) {
    return g_clock->StartTimer(ms, std::move(fire));
}

ManualClock::ManualClock() : previous_(InstalledClock()) { SetClock(this); }
// Nested manual clocks must end in reverse order, since each puts back the clock it found.
ManualClock::~ManualClock() { SetClock(previous_ == &g_system ? nullptr : previous_); }

std::shared_ptr<ClockTimerEntry> ManualClock::StartTimer(unsigned ms, std::function<void()> fire) {
    auto entry = std::make_shared<ClockTimerEntry>();
    entry->due = now_ + ms;
    entry->fire = std::move(fire);
    timers_.push_back(entry);
    return entry;
}

void ManualClock::Advance(unsigned ms) {
    // The whole step is taken before anything fires, so a callback sees the final time: a 0 ms
    // timer it starts fires in this same call, a 10 ms one waits for a later Advance.
    now_ += ms;
    // A fired timer may start or stop others: pick the earliest due one afresh each time.
    for (;;) {
        std::erase_if(timers_, [](const auto& entry) { return !entry->active; });
        auto next = timers_.end();
        // The signed differences keep the order across a wrap: due 5 at now 0xFFFFFFFE gives -7,
        // not yet due. On equal ticks the strict comparison keeps the timer taken first.
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (static_cast<int>(now_ - (*it)->due) >= 0 &&
                (next == timers_.end() || static_cast<int>((*it)->due - (*next)->due) < 0))
                next = it;
        if (next == timers_.end())
            return;
        // The entry is held here and leaves the list before it fires, because the callback may add
        // timers and invalidate the iterator.
        const std::shared_ptr<ClockTimerEntry> entry = *next;
        timers_.erase(next);
        entry->active = false;
        std::function<void()> fire = std::move(entry->fire);
        if (fire)
            fire();
    }
}

int ManualClock::PendingTimers() const {
    return static_cast<int>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& e) { return e->active; }));
}

}  // namespace platform
