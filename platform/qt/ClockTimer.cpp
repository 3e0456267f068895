#include "platform/qt/ClockTimer.h"

namespace platform {

ClockTimer::ClockTimer(std::function<void()> fire) : fire_(std::move(fire)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Fire(); });
}

ClockTimer::~ClockTimer() { Stop(); }

void ClockTimer::Start(unsigned ms) {
    Stop();
    entry_ = StartClockTimer(ms, [this] { Fire(); });
    if (!entry_)
        timer_.start(static_cast<int>(ms));
}

void ClockTimer::Stop() {
    timer_.stop();
    if (entry_) {
        entry_->active = false;
        entry_->fire = nullptr;
        entry_.reset();
    }
}

bool ClockTimer::IsActive() const { return timer_.isActive() || (entry_ && entry_->active); }

void ClockTimer::Fire() {
    // The callback may destroy the owner of this timer: nothing of ours is touched after it.
    entry_.reset();
    const std::function<void()> fire = fire_;
    if (fire)
        fire();
}

}  // namespace platform
