#include "platform/engine/director.h"

#include <chrono>
#include <thread>

#include "platform/host/host.h"

namespace platform::engine {

Director& Director::instance() {
    static Director director;
    return director;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

void Director::step(double dt) {
    if (dt < 0) dt = 0;
    host::deliverPendingEvents();
    ++frames_;
    elapsed_ += dt;
    if (virtual_) virtualElapsed_ += dt;
    scheduler_.update(dt);
}

void Director::advance(double seconds) {
    // A small tolerance keeps 1.0 s from becoming 60 frames plus a sliver.
    while (seconds > 1e-9) {
        const double dt = seconds < animationInterval_ ? seconds : animationInterval_;
        step(dt);
        seconds -= dt;
    }
}

void Director::runLoop(const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!stop.load()) {
        const auto frameEnd =
            last + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double>(animationInterval_));
        std::this_thread::sleep_until(frameEnd);
        const auto current = Clock::now();
        step(std::chrono::duration<double>(current - last).count());
        last = current;
    }
}

double Director::now() const {
    // Start plus a sum kept from zero: adding small steps to a large epoch value would lose them.
    if (virtual_) return virtualStart_ + virtualElapsed_;
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Director::useVirtualClock(double startSeconds) {
    virtual_ = true;
    virtualStart_ = startSeconds;
    virtualElapsed_ = 0;
}

void Director::useRealClock() { virtual_ = false; }

void Director::reset() {
    scheduler_.clear();
    animationInterval_ = 1.0 / 60.0;
    frames_ = 0;
    elapsed_ = 0;
}

}  // namespace platform::engine
