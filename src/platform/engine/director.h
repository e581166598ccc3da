// The engine's director: owns the scheduler and the clock and runs the frames. Between two frames
// it hands the queued host events to the client's entry; then it runs the scheduler. Tests drive it
// on a virtual clock with step/advance; the programs run the real-time loop at the frame interval.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/engine/scheduler.h"

namespace platform::engine {

class Director {
public:
    static Director& instance();

    Scheduler& scheduler() { return scheduler_; }

    double animationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds);

    // One frame of dt seconds: host events queued before it are delivered, then the scheduler runs.
    void step(double dt);
    // Runs frames of the frame interval until the given seconds have passed (the last one shorter).
    void advance(double seconds);
    // The real-time loop of the programs, until stop becomes true.
    void runLoop(const std::atomic<bool>& stop);

    std::uint64_t frameCount() const { return frames_; }
    // Seconds of frames run so far.
    double elapsed() const { return elapsed_; }

    // The local wall clock in seconds since the epoch. On the virtual clock it starts at the value
    // given to useVirtualClock and moves with the frames.
    double now() const;
    void useVirtualClock(double startSeconds);
    void useRealClock();
    bool virtualClock() const { return virtual_; }

    // Empties the scheduler, resets counters and returns to the default frame interval (tests).
    void reset();

private:
    Scheduler scheduler_;
    double animationInterval_ = 1.0 / 60.0;
    std::uint64_t frames_ = 0;
    double elapsed_ = 0;
    bool virtual_ = false;
    double virtualStart_ = 0;
    double virtualElapsed_ = 0;
};

}  // namespace platform::engine
