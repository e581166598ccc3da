/*
 * Implements timed node actions and the manager that steps them. Running an action calls its
 * start, which takes the node and its start values, and puts it in the node's list; each frame's
 * update then calls advance, which turns seconds into a progress from 0 to 1 for the action's own
 * update. Composites hand progress on to their parts, or seconds when a part has no end. Start
 * must therefore come before any step. Callbacks may stop or start actions in the middle of a
 * step, so composites check for cancellation and the manager delays removing list entries.
 */
#include "platform/engine/action.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/console.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/scheduler.h"

namespace platform::engine {
namespace {

// NaN must not get through: every comparison with it is false, so the action would not reach its
// end.
double clampSeconds(double seconds) { return std::isnan(seconds) || seconds < 0 ? 0 : seconds; }

double lerp(double from, double to, double progress) {
    // Returns the target itself at the end, since from + (to - from) can miss it by a rounding
    // error.
    return progress >= 1 ? to : from + (to - from) * progress;
}

Vec2 lerp(Vec2 from, Vec2 to, double progress) {
    return {lerp(from.x, to.x, progress), lerp(from.y, to.y, progress)};
}

// A step that lasts its time and changes nothing.
class Interval : public Action {
public:
    // Inherits the empty update, so only the clock in Action::advance is at work.
    Interval(std::string name, double seconds) : Action(std::move(name), clampSeconds(seconds)) {}
};

// Lasts no time, so its first step already counts as its end and makes the call. `called_` limits
// that to one call per start; a repeat starts it again and so gets a new call.
class CallFunc : public Action {
public:
    explicit CallFunc(CallFunction fn) : Action("callFunc", 0), fn_(std::move(fn)) {}
    void start(Node& target) override {
        Action::start(target);
        called_ = false;
    }
    void update(double) override {
        if (called_ || !target_) return;
        called_ = true;
        if (!fn_) return;
        // A strong reference keeps the node alive while the callback runs, even if the callback
        // drops the others.
        const NodePtr node = target_->weak_from_this().lock();
        callGuarded([&] { fn_(node, *this); });
    }

private:
    CallFunction fn_;
    bool called_ = false;
};

// One property of the node (held as one or two numbers) read at the start and set on each step.
struct Property {
    // Properties with a single number use x and leave y at 0, so that one tween class serves them
    // all.
    Vec2 (*get)(const Node&);
    void (*set)(Node&, Vec2);
};

const Property kPosition{[](const Node& n) { return n.position(); },
                         [](Node& n, Vec2 v) { n.setPosition(v); }};
const Property kScale{[](const Node& n) { return Vec2{n.scaleX(), n.scaleY()}; },
                      [](Node& n, Vec2 v) { n.setScale(v.x, v.y); }};
const Property kSkew{[](const Node& n) { return Vec2{n.skewX(), n.skewY()}; },
                     [](Node& n, Vec2 v) { n.setSkew(v.x, v.y); }};
// Straight from the start angle to the target, without taking the shorter way round.
const Property kRotation{[](const Node& n) { return Vec2{n.rotation(), 0}; },
                         [](Node& n, Vec2 v) { n.setRotation(v.x); }};
const Property kOpacity{[](const Node& n) { return Vec2{n.opacity(), 0}; },
                        [](Node& n, Vec2 v) { n.setOpacity(v.x); }};

// From the property's value at the start to the target (or by an offset), in a straight line.
class TweenTo : public Action {
public:
    // `to` is the target value, or the offset when `relative` is set.
    TweenTo(std::string name, double seconds, Property property, Vec2 to, bool relative = false)
        : Action(std::move(name), clampSeconds(seconds)), property_(property), to_(to),
          relative_(relative) {}
    void start(Node& target) override {
        Action::start(target);
        // Read at the start, not when built, so a step in a sequence begins where the one before
        // it left the node. A move by 5 from 10 ends at 15, and its second round at 20.
        from_ = property_.get(target);
        end_ = relative_ ? Vec2{from_.x + to_.x, from_.y + to_.y} : to_;
    }
    void update(double progress) override {
        // Computed from the start value each time, so rounding does not add up over frames. A
        // change made to the same property from elsewhere during the run is overwritten.
        property_.set(*target_, lerp(from_, end_, progress));
    }

private:
    Property property_;
    Vec2 to_;
    bool relative_;
    Vec2 from_;
    Vec2 end_;
};

// Each of the `times` cycles hides the node for its first half and shows it for its second.
class Blink : public Action {
public:
    Blink(double seconds, int times) : Action("blink", clampSeconds(seconds)), times_(times) {}
    void start(Node& target) override {
        Action::start(target);
        original_ = target.isVisible();
    }
    void update(double progress) override {
        // With no cycles the action takes its time and leaves the node alone.
        if (times_ <= 0) return;
        // Needed apart from the rest: at progress 1 the fraction below would be 0, which counts as
        // a hidden half.
        if (progress >= 1) {
            target_->setVisible(original_);
            return;
        }
        // With 3 cycles, progress 0.4 gives 1.2, whose fraction 0.2 lies in the first half;
        // progress 0.5 gives 1.5, in the second. The first half shows the opposite of the original
        // visibility, so a node that began hidden appears there.
        const double cycles = progress * times_;
        const bool firstHalf = cycles - std::floor(cycles) < 0.5;
        target_->setVisible(firstHalf ? !original_ : original_);
    }
    // Stopped half-way, the node must not stay hidden.
    void stop() override {
        if (target_) target_->setVisible(original_);
    }

private:
    int times_;
    bool original_ = true;
};

// Moves the node along a cubic curve that begins at its position when started; the curve is pulled
// towards the control points, not led onto them.
class BezierTo : public Action {
public:
    BezierTo(double seconds, Vec2 control1, Vec2 control2, Vec2 end)
        : Action("bezierTo", clampSeconds(seconds)), control1_(control1), control2_(control2),
          end_(end) {}
    void start(Node& target) override {
        Action::start(target);
        from_ = target.position();
    }
    void update(double t) override {
        if (t >= 1) {
            target_->setPosition(end_);
            return;
        }
        const double u = 1 - t;
        // The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        target_->setPosition(a * from_.x + b * control1_.x + c * control2_.x + d * end_.x,
                             a * from_.y + b * control1_.y + c * control2_.y + d * end_.y);
    }

private:
    Vec2 control1_, control2_, end_;
    Vec2 from_;
};

// One endless step makes the sum infinite, which is how a sequence learns that it must be driven
// by time.
double sumOfDurations(const std::vector<ActionPtr>& steps) {
    double total = 0;
    for (const ActionPtr& step : steps) total += step->duration();
    return total;
}

double longestDuration(const std::vector<ActionPtr>& parts) {
    double longest = 0;
    for (const ActionPtr& part : parts) longest = std::max(longest, part->duration());
    return longest;
}

// The composites dereference every part, and builders such as repeat return null when refused, so
// nulls are taken out here. If nothing is left, the composite has a duration of 0.
std::vector<ActionPtr> withoutMissing(std::vector<ActionPtr> list, const char* what) {
    const auto missing = std::count(list.begin(), list.end(), nullptr);
    if (missing > 0) {
        writeLine(std::string(what) + ": " + std::to_string(missing) + " missing step(s) left out");
        std::erase(list, nullptr);
    }
    return list;
}

// The steps one after the other. A finite sequence is driven by progress (so that easing can shape
// it); one that holds a step that never ends is driven by time.
class Sequence : public Action {
public:
    // The base is initialised first, so the durations are summed before the list is moved away.
    // `ends_` holds running totals: steps of 1, 0.5 and 2 seconds give 1, 1.5 and 3.5.
    explicit Sequence(std::vector<ActionPtr> steps)
        : Action("sequence", sumOfDurations(steps)), steps_(std::move(steps)) {
        double end = 0;
        for (const ActionPtr& step : steps_) {
            adopt(*step);
            end += step->duration();
            ends_.push_back(end);
        }
    }
    // Starts no step yet; each is started when its turn comes, so that it reads the values left by
    // the one before.
    void start(Node& target) override {
        Action::start(target);
        current_ = 0;
        currentStarted_ = false;
    }
    // One call may finish several steps. With ends at 1, 1.5 and 3.5, a first call at time 1.6
    // starts and completes two steps, then puts the third at 0.1 / 2 = 0.05. `current_` only moves
    // forward, so a progress that falls back does not reopen a finished step.
    void update(double progress) override {
        const double time = progress * duration();
        while (current_ < steps_.size()) {
            Action& step = *steps_[current_];
            if (!currentStarted_) {
                step.start(*target_);
                currentStarted_ = true;
            }
            const double begin = current_ == 0 ? 0 : ends_[current_ - 1];
            // Progress 1 completes every remaining step whatever the rounding of the times.
            if (progress >= 1 || time + kTimeTolerance >= ends_[current_]) {
                step.update(1);
                // A callback in the step may have stopped this sequence or one of its owners; the
                // later steps must then not run.
                if (cancelled()) return;
                ++current_;
                currentStarted_ = false;
                continue;
            }
            step.update(step.duration() > 0 ? (time - begin) / step.duration() : 1);
            return;
        }
    }
    double advance(double seconds) override {
        // A finite sequence goes through the base clock, which calls update. Only an endless one
        // hands out seconds below, because a fraction of an infinite time means nothing.
        if (isFinite()) return Action::advance(seconds);
        while (current_ < steps_.size()) {
            Action& step = *steps_[current_];
            if (!currentStarted_) {
                step.start(*target_);
                currentStarted_ = true;
            }
            // What a finished step did not use goes to the next one, so no time is lost between
            // them.
            seconds = step.advance(seconds);
            if (cancelled() || !step.isDone()) return 0;
            ++current_;
            currentStarted_ = false;
        }
        done_ = true;
        return seconds;
    }

private:
    std::vector<ActionPtr> steps_;
    std::vector<double> ends_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public Action {
public:
    // `finished_` takes its size from the member `parts_`, as the parameter has been moved from by
    // then; `parts_` must stay declared before it.
    explicit Spawn(std::vector<ActionPtr> parts)
        : Action("spawn", longestDuration(parts)), parts_(std::move(parts)),
          finished_(parts_.size(), false) {
        for (const ActionPtr& part : parts_) adopt(*part);
    }
    void start(Node& target) override {
        Action::start(target);
        // All parts read their start values now, before any of them has changed the node.
        for (const ActionPtr& part : parts_) part->start(target);
        std::fill(finished_.begin(), finished_.end(), false);
    }
    void update(double progress) override {
        const double time = progress * duration();
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (finished_[i]) continue;
            Action& part = *parts_[i];
            // A part that is over gets its end once and is then skipped. With parts of 1 and 4
            // seconds, time 2 ends the first and puts the second at 0.5. A part without duration
            // is caught here too, which keeps the division below from dividing by zero.
            if (progress >= 1 || time + kTimeTolerance >= part.duration()) {
                part.update(1);
                finished_[i] = true;
            } else {
                part.update(time / part.duration());
            }
            if (cancelled()) return;
        }
    }
    double advance(double seconds) override {
        if (isFinite()) return Action::advance(seconds);
        // Each unfinished part gets the same seconds and keeps its own clock. Nothing is left
        // over, since at least one part has no end.
        for (const ActionPtr& part : parts_) {
            if (part->isDone()) continue;
            part->advance(seconds);
            if (cancelled()) return 0;
        }
        return 0;
    }

private:
    std::vector<ActionPtr> parts_;
    std::vector<bool> finished_;
};

class Repeat : public Action {
public:
    // A negative count becomes 0. The duration is that of all rounds: 3 rounds of 0.5 seconds last
    // 1.5.
    Repeat(ActionPtr inner, int times)
        : Action("repeat", inner->duration() * std::max(times, 0)), inner_(std::move(inner)),
          times_(std::max(times, 0)) {
        adopt(*inner_);
    }
    void start(Node& target) override {
        Action::start(target);
        completed_ = 0;
        inner_->start(target);
    }
    // Completes each round that the time has passed, then places the current one. With rounds of
    // 0.5 seconds, time 1.2 completes two and puts the third at 1.2 / 0.5 - 2 = 0.4. Rounds that
    // take no time all run in a single call.
    void update(double progress) override {
        const double each = inner_->duration();
        const double time = progress * duration();
        while (completed_ < times_ &&
               (progress >= 1 || each <= 0 || time + kTimeTolerance >= (completed_ + 1) * each)) {
            inner_->update(1);
            if (cancelled()) return;
            // Started anew for each further round, so relative moves go on from where they are;
            // after the last round the inner action stays at its end.
            if (++completed_ < times_) inner_->start(*target_);
        }
        // The clamp absorbs rounding and the tolerance, which can push the fraction slightly out
        // of range.
        if (completed_ < times_) inner_->update(std::clamp(time / each - completed_, 0.0, 1.0));
    }

private:
    ActionPtr inner_;
    int times_;
    int completed_ = 0;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner)
        : Action("repeatForever", kForever), inner_(std::move(inner)) {
        adopt(*inner_);
    }
    void start(Node& target) override {
        Action::start(target);
        inner_->start(target);
    }
    // Carries the left-over time into the next round: with an inner action of 1 second at 0.9, a
    // step of 0.3 ends the round and begins the next at 0.2.
    double advance(double seconds) override {
        for (;;) {
            seconds = inner_->advance(seconds);
            // Checked before the restart, so a callback that stops the loop is not followed by a
            // new round.
            if (cancelled() || !inner_->isDone()) return 0;
            inner_->start(*target_);
            // A round that takes no time runs once a frame, not forever within one.
            if (inner_->duration() <= 0 || seconds <= 0) return 0;
        }
    }

private:
    ActionPtr inner_;
};

enum class EaseKind { In, Out, InOut, BounceOut };

// Keeps the inner action's duration and only reshapes the progress it sees. The inner action must
// be finite, which ease() checks before building one.
class Ease : public Action {
public:
    Ease(const char* name, ActionPtr inner, EaseKind kind, double rate)
        : Action(name, inner->duration()), inner_(std::move(inner)), kind_(kind), rate_(rate) {
        adopt(*inner_);
    }
    void start(Node& target) override {
        Action::start(target);
        inner_->start(target);
    }
    void update(double progress) override {
        // A fractional power of a progress a rounding below 0 would be no number.
        inner_->update(progress >= 1 ? 1 : progress <= 0 ? 0 : curve(progress));
    }

private:
    // With rate 2, a t of 0.5 gives 0.25 for In and about 0.71 for Out. InOut joins two halves at
    // 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The bounce ignores the rate.
    double curve(double t) const {
        switch (kind_) {
            case EaseKind::In: return std::pow(t, rate_);
            case EaseKind::Out: return std::pow(t, 1 / rate_);
            case EaseKind::InOut:
                t *= 2;
                return t < 1 ? 0.5 * std::pow(t, rate_) : 1 - 0.5 * std::pow(2 - t, rate_);
            case EaseKind::BounceOut: return bounce(t);
        }
        return t;
    }

    // Four parabolas of one curvature: the first rises from 0 to 1 at 4/11, each of the others
    // dips and touches 1 again, to 3/4, 15/16 and 63/64.
    static double bounce(double t) {
        // The square of 11/4, so that k * t * t is exactly 1 at t = 4/11.
        constexpr double k = 121.0 / 16.0;
        if (t < 4.0 / 11.0) return k * t * t;
        if (t < 8.0 / 11.0) return k * (t - 6.0 / 11.0) * (t - 6.0 / 11.0) + 3.0 / 4.0;
        if (t < 10.0 / 11.0) return k * (t - 9.0 / 11.0) * (t - 9.0 / 11.0) + 15.0 / 16.0;
        return k * (t - 21.0 / 22.0) * (t - 21.0 / 22.0) + 63.0 / 64.0;
    }

    ActionPtr inner_;
    EaseKind kind_;
    double rate_;
};

// Fades from whatever opacity the node has when started, so a fade in does not first set it to 0.
ActionPtr fade(double seconds, double opacity, const char* name) {
    return std::make_shared<TweenTo>(name, seconds, kOpacity,
                                     Vec2{std::clamp(opacity, 0.0, 255.0), 0});
}

ActionPtr ease(const char* name, ActionPtr inner, EaseKind kind, double rate) {
    // The null is passed on; a sequence or spawn that receives it leaves it out.
    if (!inner) {
        writeLine(std::string(name) + ": no action to ease");
        return nullptr;
    }
    if (!inner->isFinite()) {
        writeLine(std::string(name) + ": an action that never ends is not eased");
        return inner;
    }
    // Written as a negation so that NaN is refused as well. A rate of 0 would divide by zero in
    // the Out curve.
    if (!(rate > 0)) {
        writeLine(std::string(name) + ": rate " + std::to_string(rate) + " refused, 1 used");
        rate = 1;
    }
    return std::make_shared<Ease>(name, std::move(inner), kind, rate);
}

}  // namespace

// ---- Action --------------------------------------------------------------------------------------

Action::Action(std::string name, double duration) : name_(std::move(name)), duration_(duration) {}

// Resets only the state of one pass. Overrides call it first, since their updates rely on
// `target_`; the running and cancelled flags belong to the manager.
void Action::start(Node& target) {
    target_ = &target;
    elapsed_ = 0;
    done_ = false;
}

void Action::update(double) {}

// Adds to the clock and returns the unused part: with a duration of 1, 0.9 elapsed and a step of
// 0.3, the action ends and 0.2 comes back. An action already done returns all of it.
double Action::advance(double seconds) {
    if (done_) return seconds;
    elapsed_ += seconds;
    if (elapsed_ + kTimeTolerance >= duration_) {
        // The tolerance can end the action just before its duration, which would make the
        // difference negative.
        const double left = std::max(0.0, elapsed_ - duration_);
        // Runs before `done_` is set, so a callback called from here still sees the action as not
        // done.
        update(1);
        done_ = true;
        return left;
    }
    update(elapsed_ / duration_);
    return 0;
}

// Stopping marks only the outermost action, so a part looks up through its owners: a callback
// inside a sequence inside a repeat sees the stop of the repeat.
bool Action::cancelled() const {
    for (const Action* action = this; action; action = action->owner_) {
        if (action->cancelled_) return true;
    }
    return false;
}

// ---- Building actions ----------------------------------------------------------------------------

namespace action {

ActionPtr delay(double seconds) { return std::make_shared<Interval>("delay", seconds); }

ActionPtr callFunc(CallFunction fn) { return std::make_shared<CallFunc>(std::move(fn)); }

ActionPtr callFunc(std::function<void()> fn) {
    return callFunc(CallFunction([fn = std::move(fn)](const NodePtr&, Action&) {
        // The wrapper itself is not empty, so CallFunc's own check cannot notice an empty
        // function; this one does.
        if (fn) fn();
    }));
}

ActionPtr moveTo(double seconds, Vec2 target) {
    return std::make_shared<TweenTo>("moveTo", seconds, kPosition, target);
}

ActionPtr moveBy(double seconds, Vec2 offset) {
    // The final `true` makes the target an offset from the position at the start.
    return std::make_shared<TweenTo>("moveBy", seconds, kPosition, offset, true);
}

ActionPtr scaleTo(double seconds, double scale) { return scaleTo(seconds, scale, scale); }

ActionPtr scaleTo(double seconds, double scaleX, double scaleY) {
    return std::make_shared<TweenTo>("scaleTo", seconds, kScale, Vec2{scaleX, scaleY});
}

ActionPtr rotateTo(double seconds, double degrees) {
    return std::make_shared<TweenTo>("rotateTo", seconds, kRotation, Vec2{degrees, 0});
}

ActionPtr skewTo(double seconds, double xDegrees, double yDegrees) {
    return std::make_shared<TweenTo>("skewTo", seconds, kSkew, Vec2{xDegrees, yDegrees});
}

ActionPtr fadeIn(double seconds) { return fade(seconds, 255, "fadeIn"); }

ActionPtr fadeOut(double seconds) { return fade(seconds, 0, "fadeOut"); }

ActionPtr fadeTo(double seconds, double opacity) { return fade(seconds, opacity, "fadeTo"); }

ActionPtr blink(double seconds, int times) { return std::make_shared<Blink>(seconds, times); }

ActionPtr bezierTo(double seconds, Vec2 control1, Vec2 control2, Vec2 end) {
    return std::make_shared<BezierTo>(seconds, control1, control2, end);
}

ActionPtr gridEffect(std::string name, double seconds) {
    return std::make_shared<Interval>(std::move(name), seconds);
}

ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_shared<Sequence>(withoutMissing(std::move(steps), "sequence"));
}

ActionPtr spawn(std::vector<ActionPtr> parts) {
    return std::make_shared<Spawn>(withoutMissing(std::move(parts), "spawn"));
}

ActionPtr repeat(ActionPtr inner, int times) {
    if (!inner) {
        writeLine("repeat: no action to repeat");
        return nullptr;
    }
    // An endless action would not reach a second round, so it is returned as it is.
    if (!inner->isFinite()) {
        writeLine("repeat: an action that never ends is not repeated");
        return inner;
    }
    return std::make_shared<Repeat>(std::move(inner), times);
}

ActionPtr repeatForever(ActionPtr inner) {
    if (!inner) {
        writeLine("repeatForever: no action to repeat");
        return nullptr;
    }
    return std::make_shared<RepeatForever>(std::move(inner));
}

ActionPtr easeIn(ActionPtr inner, double rate) {
    return ease("easeIn", std::move(inner), EaseKind::In, rate);
}

ActionPtr easeOut(ActionPtr inner, double rate) {
    return ease("easeOut", std::move(inner), EaseKind::Out, rate);
}

ActionPtr easeInOut(ActionPtr inner, double rate) {
    return ease("easeInOut", std::move(inner), EaseKind::InOut, rate);
}

ActionPtr bounceOut(ActionPtr inner) {
    // The rate is not used by the bounce; 1 merely passes the check in ease().
    return ease("bounceOut", std::move(inner), EaseKind::BounceOut, 1);
}

}  // namespace action

// ---- Action manager ------------------------------------------------------------------------------

ActionPtr ActionManager::runAction(const NodePtr& node, ActionPtr action) {
    if (!node || !action) {
        writeLine(std::string("runAction refused: no ") + (node ? "action" : "node"));
        return nullptr;
    }
    // Also while its own step runs: a callback that stops and restarts it would corrupt that step.
    if (action->running_ || action->owner_ || action->stepping_) {
        writeLine("runAction refused: the " + action->name() + " action is already running");
        return nullptr;
    }
    action->cancelled_ = false;
    action->running_ = true;
    // A new run number makes older list entries of the same action stale, so one stopped and run
    // again during an update is not stepped through its old entry.
    ++action->run_;
    action->start(*node);
    // Started in frame 5, the entry has 6 as its first frame, and the update of frame 5 skips it.
    node->actions_.push_back({action, frame_ + 1, action->run_});
    // The flag keeps a node in `targets_` at most once; a second place there would step its
    // actions twice per frame.
    if (!node->inActionTargets_) {
        node->inActionTargets_ = true;
        targets_.push_back(node);
    }
    return action;
}

void ActionManager::stopAction(const ActionPtr& action) {
    // Parts of a composite cannot be stopped on their own, and an action that has ended is
    // ignored, so its stop() does not run late.
    if (!action || !action->running_ || action->owner_) return;
    Node* node = action->target_;
    action->running_ = false;
    action->cancelled_ = true;
    action->stop();
    // Inside an update the entry stays until the node's sweep: the update is walking the list.
    if (!updating_ && node) sweep(*node);
}

void ActionManager::stopAllActions(Node& node) {
    for (std::size_t i = 0; i < node.actions_.size(); ++i) {
        const ActionPtr action = node.actions_[i].action;
        // A stale entry may belong to an action that has since been run on another node; the run
        // number keeps that run from being stopped here.
        if (!action->running_ || node.actions_[i].run != action->run_) continue;
        action->running_ = false;
        action->cancelled_ = true;
        action->stop();
    }
    if (!updating_) sweep(node);
}

// Counts live entries only, because ended ones can stay in the list until the node is swept.
std::size_t ActionManager::runningActionCount(const Node& node) const {
    return static_cast<std::size_t>(
        std::count_if(node.actions_.begin(), node.actions_.end(), [](const Node::RunningAction& e) {
            return e.action->running_ && e.run == e.action->run_;
        }));
}

// The update loop reads this flag before each action, so a pause made by a callback also holds
// back the node's remaining actions in that frame.
void ActionManager::pauseActions(Node& node) { node.actionsPaused_ = true; }

void ActionManager::resumeActions(Node& node) { node.actionsPaused_ = false; }

// Removes ended, stopped and stale entries. It shifts the list, so it must not run while update is
// walking that node.
void ActionManager::sweep(Node& node) {
    std::erase_if(node.actions_, [](const Node::RunningAction& entry) {
        return !entry.action->running_ || entry.run != entry.action->run_;
    });
}

void ActionManager::update(double seconds) {
    if (updating_) return;  // a nested update would step actions twice
    updating_ = true;
    // Fixed before the walk: nodes added by callbacks come after it, and their actions are not due
    // in this frame anyway.
    const std::size_t count = targets_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Held for the whole step: a callback may drop the last other reference to the node.
        const NodePtr node = targets_[i].lock();
        if (!node) continue;
        // Index, not iterator: a callback may start actions on this node and grow the list.
        for (std::size_t j = 0; j < node->actions_.size() && !node->actionsPaused_; ++j) {
            // A copy, since a callback may grow the list and move its elements; it also keeps the
            // action alive through its step.
            const Node::RunningAction entry = node->actions_[j];
            if (entry.firstUpdate > frame_ || entry.run != entry.action->run_ ||
                !entry.action->running_)
                continue;
            // While this is set, runAction refuses the action, so its state cannot be reset in the
            // middle of its step.
            entry.action->stepping_ = true;
            entry.action->advance(seconds);
            entry.action->stepping_ = false;
            if (entry.action->isDone() && entry.run == entry.action->run_)
                entry.action->running_ = false;
        }
        sweep(*node);
        if (node->actions_.empty()) {
            // Clearing the flag lets a later runAction register the node again. The slot is only
            // emptied here, because erasing it would shift the indexes of the walk; the expired
            // slots are removed after the loop.
            node->inActionTargets_ = false;
            targets_[i].reset();
        }
    }
    std::erase_if(targets_, [](const NodeWeak& target) { return target.expired(); });
    updating_ = false;
}

// Calls no stop() and marks nothing cancelled, so nodes stay as their actions left them. During an
// update it only clears the running flags, which makes the walk skip those entries, and leaves
// both lists for update to tidy.
void ActionManager::clear() {
    for (const NodeWeak& target : targets_) {
        const NodePtr node = target.lock();
        if (!node) continue;
        for (Node::RunningAction& entry : node->actions_) {
            if (entry.run == entry.action->run_) entry.action->running_ = false;
        }
        if (updating_) continue;
        node->actions_.clear();
        node->inActionTargets_ = false;
    }
    if (!updating_) targets_.clear();
}

}  // namespace platform::engine
