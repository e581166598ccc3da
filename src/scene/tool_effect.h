// Widget effects and positions of the screen toolkit: one timed effect on a node (`createEffect`),
// effects chained (`createTwoEffet`, `createGroupEffect`), the standard entrance and exit moves of
// sub-screens, flights along a cubic curve, the long-press recogniser of touch handlers, and the
// saving and restoring of a node's place. A widget that its parent lays out relatively is moved by
// its margins (writing its position would not last past the next layout pass); every other node
// by its position. The effects live as the engine's actions of their node: stopping the node's
// actions, or removing the node, ends them without their callbacks. No state of its own; a long
// press keeps its record in the caller's `LongPressInfo`.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"

namespace scene::tool {

using platform::engine::Action;
using platform::engine::ActionPtr;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// The kinds of createEffect.
namespace Effect {
inline constexpr int fadeIn = 1;
inline constexpr int fadeOut = 2;
inline constexpr int fadeTo = 3;
inline constexpr int move = 4;
inline constexpr int scale = 5;
inline constexpr int ripple = 6;
inline constexpr int liquid = 7;
inline constexpr int endLipuid = 8;
inline constexpr int ShatteredTiles3D = 9;
inline constexpr int SkewTo = 10;
inline constexpr int rotate = 11;
inline constexpr int delay = 12;
inline constexpr int blink = 13;
inline constexpr int shake = 14;
inline constexpr int bezier = 15;
}  // namespace Effect

// The finishing touches of createEnterEffect.
namespace EnterAddEffect {
inline constexpr int shake = 1;
inline constexpr int drop = 2;
}  // namespace EnterAddEffect

// The parameters of createEffect: seconds, pixels, degrees. There are no defaults: a kind that
// lacks a field it uses prints and runs nothing.
struct effectParam {
    std::optional<double> time;
    std::optional<double> opacity;  // fadeTo, 0 to 255
    std::optional<double> x, y;     // move, SkewTo
    bool abs = false;               // move of a relatively placed widget: x, y are offsets
    bool sabs = false;              // move of any other node: x, y are offsets
    std::optional<double> scale, scaleX, scaleY;
    std::optional<Vec2> size, pos;  // grid effects
    std::optional<double> radius, waves, amplitude, width;
    std::optional<double> rotate;   // rotate
    std::optional<int> f;           // blink: times
    std::optional<double> roate;    // shake: degrees either way
    std::optional<double> x1, y1, x2, y2, x3, y3;  // bezier
    bool easeIn = false, easeOut = false, eashInOut = false;  // at most one applies, in this order
    bool noStop = false;  // keep the node's running actions
};

// Called when an effect ends, with the node and the effect's action; the margin move of a
// relatively placed widget calls it with neither (null, null).
using EffectCallback = std::function<void(const NodePtr& node, Action* action)>;

// Runs one effect on node (which must have a parent) and answers its action; null when nothing
// runs, and for the margin move of a relatively placed widget. Unless preAction or noStop, the
// node's running actions stop first. A move rewrites param: the margin move turns target
// positions into offsets (unless abs), the move of any other node with sabs turns offsets into
// the absolute target. anim plays no part.
ActionPtr createEffect(int kind, effectParam& param, const NodePtr& node,
                       EffectCallback callBack = {}, bool preAction = false, bool anim = false);
ActionPtr createEffect(int kind, effectParam&& param, const NodePtr& node,
                       EffectCallback callBack = {}, bool preAction = false, bool anim = false);

// e with param, then e2 with param2 (each stopping the node's actions), then callBack.
void createTwoEffet(int e, effectParam param, int e2, effectParam param2, const NodePtr& obj,
                    std::function<void()> callBack = {});

struct GroupStep {
    int kind = 0;
    effectParam param;
};
// Where a group hands its stop: set while the group runs, cleared once it has finished.
struct GroupInfo {
    std::function<void()> stopGroupAction;
};
// The steps one after the other, then callBack (at once for an empty list). stopGroupAction of
// info stops the running step; the rest and callBack never run. A step that cannot run ends the
// group silently.
void createGroupEffect(const NodePtr& obj, std::vector<GroupStep> actionList,
                       std::function<void()> callBack = {}, bool preAction = false,
                       bool anim = false, std::shared_ptr<GroupInfo> info = nullptr);

// The offset of an entrance or exit, with the ease of its move.
struct EffectDiff {
    double x = 0;
    double y = 0;
    bool easeIn = false;
    bool easeOut = false;
};
// The node jumps by diff and moves back in about time seconds, with the finishing touch addEffect
// (an EnterAddEffect; any other value does nothing at all), then callback.
void createEnterEffect(const NodePtr& node, EffectDiff diff, double time,
                       std::function<void()> callback = {}, bool anim = false,
                       std::optional<int> addEffect = std::nullopt);
// True puts the node back where it was once it is out; a function (what some callers pass by
// mistake) makes the call do nothing.
using Recovery = std::variant<bool, std::function<void()>>;
// Moves node by diff in time seconds, keeping its other actions; then, with recovery true, puts it
// back; then callback.
void createExitEffect(const NodePtr& node, EffectDiff diff, double time, Recovery recovery = false,
                      std::function<void()> callback = {});

// ---- Long press ----------------------------------------------------------------------------------

struct longPressRecord {
    bool longPress = false;  // the long press has fired
    double clickTime = 0;    // C_CLOCK when the touch went down
    Vec2 startpos;
    std::optional<platform::engine::TimerHandle> Timer;
};
// The table a screen keeps per widget.
struct LongPressInfo {
    std::optional<longPressRecord> longPressInfo;
};
using LongPressFn = std::function<void(LongPressInfo& info, const std::string& event,
                                       const platform::engine::ui::Touch& touch)>;
// Called from a touch handler with its event: "pushDown" starts a 0.3 s timer that calls func and
// marks the record; a move of more than 30 px on either axis, or the touch's end, cancels it.
// Answers the record's `longPress`, or nothing (the original's 0) when there is no record.
// A handler takes "releaseUp" as a tap only when the answer is not true.
std::optional<bool> longPress(const std::string& event, const platform::engine::ui::Touch& touch,
                              const std::shared_ptr<LongPressInfo>& info, LongPressFn func);

// ---- Positions -----------------------------------------------------------------------------------

enum class PositionType { absolute, relative };
// A node's place: its position, and for a relatively placed widget also its margins and alignment.
struct PositionRecord {
    double x = 0;
    double y = 0;
    PositionType type = PositionType::absolute;
    double left = 0, right = 0, top = 0, bottom = 0;
    platform::engine::ui::Align align = platform::engine::ui::Align::none;
};
// A widget whose parent lays its children out relatively.
bool isRelativelyPlaced(const platform::engine::Node& node);
// Nothing (printed) for no node.
std::optional<PositionRecord> getPosition(const NodePtr& node);
// Puts node at pos moved by offset. A relative record on a relatively placed widget sets the
// alignment and the margins (x added to left and right, y taken from top and bottom: a positive y
// raises a top-aligned widget) and lays the parent out unless noParent.
void setPosition(const NodePtr& node, const PositionRecord& pos, Vec2 offset = {},
                 bool noParent = false);

// ---- Curves --------------------------------------------------------------------------------------

// Flies obj from start to xend in time seconds (0.4 when not given), then func; running actions
// go on. Both control points given: used as they are; only the first: an offset from start and
// from xend; none: 50 px above the higher end, over each end.
void bezier(const NodePtr& obj, Vec2 start, Vec2 xend, std::optional<double> time = std::nullopt,
            std::function<void()> func = {}, std::optional<Vec2> controlPoint = std::nullopt,
            std::optional<Vec2> controlPoint2 = std::nullopt);
void goldAnim(const NodePtr& obj, Vec2 start, Vec2 xend, std::optional<double> time = std::nullopt,
              std::function<void()> func = {}, std::optional<Vec2> controlPoint = std::nullopt,
              std::optional<Vec2> controlPoint2 = std::nullopt);
void bezier2(const NodePtr& obj, Vec2 start, Vec2 xend, std::optional<double> time,
             std::optional<Vec2> controlPoint, std::optional<Vec2> controlPoint2,
             std::function<void()> func = {});
double distance(Vec2 a, Vec2 b);

}  // namespace scene::tool
