/*
 * Runs the frame: step delivers host events, then updates timers, actions, armatures, the scene
 * transition and layouts in a fixed order. advance feeds it a span of time cut into frames, and
 * runLoop feeds it measured real time. During a transition both the incoming and the outgoing
 * scene are held, and endTransition lets the old one go. Scene handlers may call replaceScene
 * again, so state is set before they run and checked afterwards.
 */
#include "platform/engine/director.h"

#include <chrono>
#include <thread>

#include "platform/engine/armature.h"
#include "platform/engine/console.h"
#include "platform/engine/random.h"
#include "platform/engine/texture.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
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
    // Negative and NaN steps become 0; the frame still runs, only without time passing.
    if (!(dt > 0)) dt = 0;
    // Tells replaceScene whether it is called from inside a frame.
    stepping_ = true;
    // Actions started from here on, host events included, take their first step next frame.
    actions_.startFrame();
    host::deliverPendingEvents();
    // Raised before the updates, so a movement started by one of them carries this frame's number
    // and Animation::update leaves it until the next.
    ++frames_;
    elapsed_ += dt;
    if (virtual_) {
        virtualElapsed_ += dt;
        virtualMonotonic_ += dt;
    }
    // Fixed before the timers run: a timer that changes the time scale affects actions, armatures
    // and the transition only from the next frame. At a scale of 0.5, a step of 0.02 s gives them
    // 0.01 s.
    const double scaled = dt * scheduler_.timeScale();
    scheduler_.update(dt);
    actions_.update(scaled);
    updateArmatures(scaled);
    if (transition_) {
        // A transition begun inside a frame does not spend that frame's time; the first pass only
        // sets the flag. Even with a fade of 0 it then ends one frame later.
        if (!transitionCounting_) {
            transitionCounting_ = true;
        } else {
            transitionLeft_ -= scaled;
            if (transitionLeft_ <= kTimeTolerance) endTransition();
        }
    }
    // Layouts changed during the frame are placed before it is drawn.
    ui::layoutDirtyWidgets();
    stepping_ = false;
}

void Director::replaceScene(NodePtr scene, double fade) {
    if (!scene) {
        writeLine("replaceScene refused: no scene");
        return;
    }
    if (scene == runningScene_) {
        writeLine("replaceScene refused: the scene is already running");
        return;
    }
    if (scene->parent()) {
        writeLine("replaceScene refused: the scene has a parent");
        return;
    }
    // Finishes the earlier transition first, so its outgoing scene gets its exit and cleanup
    // before outgoingScene_ is overwritten.
    if (transition_) endTransition();
    NodePtr old = std::move(runningScene_);
    runningScene_ = scene;
    outgoingScene_ = old;
    transition_ = true;
    transitionLeft_ = fade > 0 ? fade : 0;
    transitionCounting_ = !stepping_;
    if (old) old->sendToTree("exitTransitionStart");
    // The handlers just called may have replaced the scene again, in which case this one must not
    // be entered.
    if (runningScene_ == scene && !scene->isRunning()) scene->sendEnter();
}

void Director::endTransition() {
    // Cleared before any handler runs, so a replaceScene from one starts a fresh transition
    // instead of ending this one twice.
    transition_ = false;
    // The local pointer keeps the old scene alive through its exit and cleanup while the member is
    // free for a new transition.
    const NodePtr old = std::move(outgoingScene_);
    outgoingScene_.reset();
    const NodePtr incoming = runningScene_;
    if (old) {
        if (old->isRunning()) old->sendExit();
        old->cleanupTree();
    }
    // A handler of the old scene's exit may have replaced the scene again.
    if (incoming && incoming == runningScene_ && !transition_ && incoming->isRunning())
        incoming->sendTransitionFinish();
}

void Director::setDesignSize(Size size) {
    if (size.width > 0 && size.height > 0) designSize_ = size;
}

void Director::advance(double seconds) {
    // A small tolerance keeps 1.0 s from becoming 60 frames plus a sliver.
    while (seconds > kTimeTolerance) {
        // With an interval of 1/60 s, 0.04 s becomes two full steps and one of about 0.0067 s. The
        // interval is read anew each time, so a change made during a step applies to the next.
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
        // A late frame gives one longer step rather than several catching up. The stop flag is
        // read once per frame, so a stop takes effect after the step under way.
        step(std::chrono::duration<double>(current - last).count());
        last = current;
    }
}

void Director::end() {
    // The braced list copies the pointers, so both scenes stay alive during the cleanup even if a
    // member changes.
    for (const NodePtr& scene : {outgoingScene_, runningScene_}) {
        if (scene) scene->cleanupTree();
    }
    scheduler_.clear();
    actions_.clear();
    outgoingScene_.reset();
    runningScene_.reset();
    transition_ = false;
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
    // Only the wall time restarts. virtualMonotonic_ is kept, so clock() does not jump back when
    // the virtual clock is set again.
    virtualElapsed_ = 0;
}

// Meant for differences, as the steady clock has no fixed starting point; values from before and
// after a switch of clocks cannot be compared.
double Director::clock() const {
    if (virtual_) return virtualMonotonic_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Director::useRealClock() { virtual_ = false; }

// Leaves the choice of clock and the virtual times as they are.
void Director::reset() {
    scheduler_.clear();
    actions_.clear();
    runningScene_.reset();
    outgoingScene_.reset();
    transition_ = false;
    transitionLeft_ = 0;
    designSize_ = Size{640, 960};
    animationInterval_ = 1.0 / 60.0;
    frames_ = 0;
    elapsed_ = 0;
    ui::clearDirtyLayouts();
    ui::resetTouches();
    forgetArmatures();
    armatureRegistry().reset();
    textureCache().reset();
    spriteFrameCache().reset();
    random::reset();
}

TimerGroup::TimerGroup() : TimerGroup(Director::instance().scheduler()) {}

}  // namespace platform::engine
