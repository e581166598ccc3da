// The engine's timed node actions: delays, callbacks, moves, scales, rotations, skews, fades,
// blinks, cubic curves, grid effects (timing only: nothing is drawn), sequences, spawns, repeats,
// power easing and a bounce at the end. An action is built by the functions of `action`, run on one node by the
// Director's action manager (Node::runAction), and stepped once a frame with the frame's scaled
// seconds. A finite action ends exactly on its target, and the time left over in the frame in
// which a step of a sequence or repeat ends passes to the next step.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"

namespace platform::engine {

inline constexpr double kForever = std::numeric_limits<double>::infinity();

class Action {
public:
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // "moveTo", "sequence", … (shown in tree dumps).
    const std::string& name() const { return name_; }
    // Seconds; kForever for an action that never ends.
    double duration() const { return duration_; }
    bool isFinite() const { return duration_ != kForever; }
    bool isDone() const { return done_; }
    // True from runAction until it ends or is stopped.
    bool isRunning() const { return running_; }
    Node* target() const { return target_; }

    // Engine use: the action manager and composite actions drive actions through these.
    // Takes the node and its start values; runs no callback.
    virtual void start(Node& target);
    // Puts a finite action at the given fraction of its time (1: the end).
    virtual void update(double progress);
    // Moves the action on by seconds; once it has ended, returns the seconds left over.
    virtual double advance(double seconds);
    // The action is stopped before its end: puts back what it changed only for the run (blink).
    virtual void stop() {}
    // True once the action, or the one it is part of, has been stopped.
    bool cancelled() const;

protected:
    Action(std::string name, double duration);
    // Marks a part of a composite: its stop is seen through cancelled().
    void adopt(Action& part) { part.owner_ = this; }

    Node* target_ = nullptr;
    double elapsed_ = 0;
    bool done_ = false;

private:
    friend class ActionManager;
    friend class Node;

    std::string name_;
    double duration_;
    Action* owner_ = nullptr;
    bool cancelled_ = false;
    bool running_ = false;
    bool stepping_ = false;  // inside its own step (callbacks run there)
    std::uint64_t run_ = 0;
};

using CallFunction = std::function<void(const NodePtr& node, Action& action)>;

namespace action {

ActionPtr delay(double seconds);
// Calls fn with the node and this action when reached.
ActionPtr callFunc(CallFunction fn);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr moveTo(double seconds, Vec2 target);
ActionPtr moveBy(double seconds, Vec2 offset);
ActionPtr scaleTo(double seconds, double scale);
ActionPtr scaleTo(double seconds, double scaleX, double scaleY);
ActionPtr rotateTo(double seconds, double degrees);
ActionPtr skewTo(double seconds, double xDegrees, double yDegrees);
ActionPtr fadeIn(double seconds);
ActionPtr fadeOut(double seconds);
ActionPtr fadeTo(double seconds, double opacity);
// Hides and shows the node `times` times (hidden first); ends with the visibility it began with.
ActionPtr blink(double seconds, int times);
// A cubic curve from where the node stands, through the two control points, to the end.
ActionPtr bezierTo(double seconds, Vec2 control1, Vec2 control2, Vec2 end);
// A grid effect ("ripple3D", "liquid", "shatteredTiles3D", …): it takes its time, nothing more.
ActionPtr gridEffect(std::string name, double seconds);

ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parts);
ActionPtr repeat(ActionPtr inner, int times);
ActionPtr repeatForever(ActionPtr inner);

// Power easing of a finite action; rate 1 keeps it linear. An action that never ends is returned
// unchanged (printed).
ActionPtr easeIn(ActionPtr inner, double rate);
ActionPtr easeOut(ActionPtr inner, double rate);
ActionPtr easeInOut(ActionPtr inner, double rate);
// A finite action that reaches its end at 4/11 of its time and bounces back three times, each
// bounce smaller (the usual drop into place); it ends on the target. An action that never ends
// is returned unchanged (printed).
ActionPtr bounceOut(ActionPtr inner);

}  // namespace action

// The action manager: owned by the Director, stepped once a frame after the timers. Actions run on
// any node, on stage or off it. An action started during a frame takes its first step in the next
// frame, so no callback ever runs inside runAction. Stopping an action runs none of its callbacks.
class ActionManager {
public:
    // The action, or null (printed) for a missing node or action, or one already running.
    ActionPtr runAction(const NodePtr& node, ActionPtr action);
    void stopAction(const ActionPtr& action);
    void stopAllActions(Node& node);
    std::size_t runningActionCount(const Node& node) const;
    void pauseActions(Node& node);
    void resumeActions(Node& node);
    // Nodes that hold actions (for figures).
    std::size_t targetCount() const { return targets_.size(); }

    // A frame begins: actions started from now on take their first step in the next update.
    void startFrame() { ++frame_; }
    // Steps every action started before the current frame began.
    void update(double seconds);
    // Drops every action without stopping it (tests).
    void clear();

private:
    void sweep(Node& node);

    std::vector<NodeWeak> targets_;  // in the order the nodes got their first action
    std::uint64_t frame_ = 0;
    bool updating_ = false;
};

}  // namespace platform::engine
