// The engine's director: owns the scheduler, the action manager, the running scene and the clocks,
// and runs the frames. A frame hands the queued host events to the client's entry, then runs the
// timers, the node actions, the armatures' animations and the scene fade, the last four with the
// frame's seconds times the scheduler's time scale. Tests drive it on a virtual clock with
// step/advance; the programs run the real-time loop at the frame interval.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/engine/action.h"
#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"

namespace platform::engine {

class Director {
public:
    static Director& instance();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }

    double animationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds);

    // One frame of dt seconds: host events queued before it are delivered, then the timers, the
    // actions, the armatures and the fade run.
    void step(double dt);
    // Runs frames of the frame interval until the given seconds have passed (the last one shorter).
    void advance(double seconds);
    // The real-time loop of the programs, until stop becomes true.
    void runLoop(const std::atomic<bool>& stop);
    // The program's stop: the actions of the scenes on stage stop without callbacks (a running
    // action's function may hold its own node, which would then outlive the program), the timers
    // are emptied and the scenes dropped, without events: no screen code runs at the stop.
    void end();

    std::uint64_t frameCount() const { return frames_; }
    // Seconds of frames run so far.
    double elapsed() const { return elapsed_; }

    // The local wall clock in seconds since the epoch. On the virtual clock it starts at the value
    // given to useVirtualClock and moves with the frames. Never scaled.
    double now() const;
    // A monotonic clock in seconds for durations: the steady clock, or on the virtual clock the
    // seconds of frames run. Never scaled.
    double clock() const;
    void useVirtualClock(double startSeconds);
    void useRealClock();
    bool virtualClock() const { return virtual_; }

    // ---- Scenes ----
    // Replaces the running scene at once: the old scene gets "exitTransitionStart", the new one
    // runs and gets "enter". When the fade's seconds have passed, the old scene gets "exit" and its
    // actions stop, then the new one gets "enterTransitionFinish". The first scene fades in the
    // same way; a replace during a fade first ends that fade. Refused (printed) for no scene, the
    // running scene, or a node that has a parent.
    static constexpr double kDefaultFade = 0.5;
    void replaceScene(NodePtr scene, double fade = kDefaultFade);
    const NodePtr& runningScene() const { return runningScene_; }
    // True while a fade runs (the scene it fades out is still on stage).
    bool inTransition() const { return transition_; }
    const NodePtr& outgoingScene() const { return outgoingScene_; }

    // The design size of the screen in points (pictures are drawn on it).
    Size designSize() const { return designSize_; }
    void setDesignSize(Size size);

    // Empties the scheduler and the actions, drops the scenes without events, resets counters and
    // returns to the default frame interval and design size; empties the texture, frame and
    // armature registries and reseeds the random source (tests).
    void reset();

private:
    void endTransition();

    Scheduler scheduler_;
    ActionManager actions_;
    NodePtr runningScene_;
    NodePtr outgoingScene_;
    bool transition_ = false;
    double transitionLeft_ = 0;
    bool transitionCounting_ = false;  // a fade started inside a frame counts from the next one
    bool stepping_ = false;
    Size designSize_{640, 960};
    double virtualMonotonic_ = 0;
    double animationInterval_ = 1.0 / 60.0;
    std::uint64_t frames_ = 0;
    double elapsed_ = 0;
    bool virtual_ = false;
    double virtualStart_ = 0;
    double virtualElapsed_ = 0;
};

}  // namespace platform::engine
