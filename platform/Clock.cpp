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

ManualClock::ManualClock() : previous_(InstalledClock()) { SetClock(this); }
ManualClock::~ManualClock() { SetClock(previous_ == &g_system ? nullptr : previous_); }

}  // namespace platform
