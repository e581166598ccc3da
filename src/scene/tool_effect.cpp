// scene/tool: timed effects on nodes, the entrance and exit moves, curves, the long press and the
// saving and restoring of places.
#include "scene/tool_effect.h"

#include <cmath>
#include <utility>

#include "common/system/core.h"
#include "platform/host/host.h"

namespace scene::tool {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodeWeak;

// The margin move steps this often.
constexpr double kMarginStep = 0.03;
// A press held this long counts as long, unless the finger first strays further than the slop
// below on either axis.
constexpr double kLongPressSeconds = 0.3;
constexpr double kLongPressSlop = 30;
constexpr double kDefaultBezierSeconds = 0.4;

// Null both for a node without a parent and for a parent that is no layout.
ui::Layout* parentLayout(const Node& node) { return dynamic_cast<ui::Layout*>(node.parent()); }

void layOutParent(const Node& node) {
    if (ui::Layout* layout = parentLayout(node)) layout->doLayout();
}

// Changes a copy of the parameter and writes it back. The new margins move nothing by themselves;
// the caller lays the parent out afterwards.
void addToMargins(ui::Widget& widget, double x, double y) {
    ui::LayoutParameter parameter = widget.layoutParameter();
    parameter.margin.left += x;
    parameter.margin.right += x;
    parameter.margin.top += y;
    parameter.margin.bottom += y;
    widget.setLayoutParameter(parameter);
}

// The name of the first field the kind uses that param lacks, "" when it has them all, or nothing
// for an unknown kind.
std::optional<std::string> missingField(int kind, const effectParam& p) {
    // runEffect calls this before buildAction, which then reads the optional fields without
    // testing them. A field newly used there has to be listed here too.
    struct Field {
        const char* name;
        bool present;
    };
    std::vector<Field> fields;
    const Field time{"time", p.time.has_value()};
    switch (kind) {
        case Effect::fadeIn:
        case Effect::fadeOut:
        case Effect::delay: fields = {time}; break;
        case Effect::fadeTo: fields = {time, {"opacity", p.opacity.has_value()}}; break;
        case Effect::move:
        case Effect::SkewTo: fields = {time, {"x", p.x.has_value()}, {"y", p.y.has_value()}}; break;
        case Effect::scale:
            // A given scaleX selects scaling per axis and makes scaleY required; otherwise the
            // single scale is needed.
            if (p.scaleX) {
                fields = {time, {"scaleY", p.scaleY.has_value()}};
            } else {
                fields = {time, {"scale", p.scale.has_value()}};
            }
            break;
        case Effect::ripple:
            fields = {time, {"size", p.size.has_value()}, {"pos", p.pos.has_value()},
                      {"radius", p.radius.has_value()}, {"waves", p.waves.has_value()},
                      {"amplitude", p.amplitude.has_value()}};
            break;
        case Effect::liquid:
            fields = {time, {"size", p.size.has_value()}, {"waves", p.waves.has_value()},
                      {"amplitude", p.amplitude.has_value()}};
            break;
        // The one kind that needs no time, as its action is built with a fixed duration of 0.
        case Effect::endLipuid: fields = {{"size", p.size.has_value()}}; break;
        case Effect::ShatteredTiles3D:
            fields = {time, {"size", p.size.has_value()}, {"width", p.width.has_value()}};
            break;
        case Effect::rotate: fields = {time, {"rotate", p.rotate.has_value()}}; break;
        case Effect::blink: fields = {time, {"f", p.f.has_value()}}; break;
        case Effect::shake: fields = {time, {"roate", p.roate.has_value()}}; break;
        case Effect::bezier:
            fields = {time,
                      {"x1", p.x1.has_value()},
                      {"y1", p.y1.has_value()},
                      {"x2", p.x2.has_value()},
                      {"y2", p.y2.has_value()},
                      {"x3", p.x3.has_value()},
                      {"y3", p.y3.has_value()}};
            break;
        default: return std::nullopt;
    }
    // The first gap in list order is reported, so a missing time is named before the others.
    for (const Field& field : fields) {
        if (!field.present) return std::string(field.name);
    }
    return std::string();
}

// The engine action of every kind but the margin move; rewrites a sabs move's record.
ActionPtr buildAction(int kind, effectParam& p, const Node& node) {
    const double t = p.time.value_or(0);
    switch (kind) {
        case Effect::fadeIn: return action::fadeIn(t);
        case Effect::fadeOut: return action::fadeOut(t);
        case Effect::fadeTo: return action::fadeTo(t, *p.opacity);
        case Effect::move:
            // x and y are distances from the node's present place and are replaced by the target:
            // a node at x 100 with x 10 leaves 110 in the record. To run the same record again,
            // set x and y anew.
            if (p.sabs) {
                p.x = node.position().x + *p.x;
                p.y = node.position().y + *p.y;
            }
            return action::moveTo(t, {*p.x, *p.y});
        case Effect::scale:
            return p.scaleX ? action::scaleTo(t, *p.scaleX, *p.scaleY)
                            : action::scaleTo(t, *p.scale);
        case Effect::ripple: return action::gridEffect("ripple3D", t);
        case Effect::liquid: return action::gridEffect("liquid", t);
        case Effect::endLipuid: return action::gridEffect("liquid", 0);  // 0 waves: flat again
        case Effect::ShatteredTiles3D: return action::gridEffect("shatteredTiles3D", t);
        case Effect::SkewTo: return action::skewTo(t, *p.x, *p.y);
        case Effect::rotate: return action::rotateTo(t, *p.rotate);
        case Effect::delay: return action::delay(t);
        case Effect::blink: return action::blink(t, *p.f);
        case Effect::shake: {
            // The rotation is read once so the last leg returns to it: from 30 with roate 10 it
            // turns to 40, 20 and 30. Each leg takes t, so the whole lasts three times the given
            // time.
            const double r = node.rotation();
            return action::sequence({action::rotateTo(t, r + *p.roate),
                                     action::rotateTo(t, r - *p.roate), action::rotateTo(t, r)});
        }
        case Effect::bezier:
            return action::bezierTo(t, {*p.x1, *p.y1}, {*p.x2, *p.y2}, {*p.x3, *p.y3});
        default: return nullptr;
    }
}

// One easing at most is applied; when several flags are set, easeIn wins over easeOut, and that
// over eashInOut.
ActionPtr eased(ActionPtr inner, const effectParam& p) {
    if (p.easeIn) return action::easeIn(std::move(inner), 1);
    if (p.easeOut) return action::easeOut(std::move(inner), 1);
    if (p.eashInOut) return action::easeInOut(std::move(inner), 1);
    return inner;
}

// The margin move of a relatively placed widget: a chain of short delays on the widget, each
// laying the parent out at the share of the time gone by on the host clock.
struct MarginMove {
    // Weak because the node's own delay action holds this record through its callback, and a
    // strong pointer would close a cycle.
    NodeWeak node;
    // The margins at the beginning, from which each step is computed.
    ui::Margin start;
    double offsetX = 0;
    double offsetY = 0;
    double time = 0;
    double startTime = 0;
    EffectCallback callBack;
};

// Works from the starting margins and not the current ones, so rounding and uneven steps do not
// add up. A left margin of 20 with offset 40 is 40 at share 0.5. The node must be a widget, which
// isRelativelyPlaced has established.
void applyMargins(Node& node, const MarginMove& move, double share) {
    ui::Widget* widget = ui::asWidget(&node);
    ui::LayoutParameter parameter = widget->layoutParameter();
    parameter.margin.left = move.start.left + move.offsetX * share;
    parameter.margin.right = move.start.right + move.offsetX * share;
    parameter.margin.top = move.start.top + move.offsetY * share;
    parameter.margin.bottom = move.start.bottom + move.offsetY * share;
    widget->setLayoutParameter(parameter);
    layOutParent(node);
}

// One step of the chain. It ends without the callback when the node is gone, has lost its parent,
// or has its actions stopped, since the next step hangs on a delay run by the node.
void marginStep(const std::shared_ptr<MarginMove>& move) {
    const NodePtr node = move->node.lock();
    if (!node) return;
    const double elapsed = platform::host::C_CLOCK() - move->startTime;
    if (elapsed > move->time) {
        // The last step uses share 1 exactly, however late it comes, so the margins end on target.
        // The callback gets null for node and action, as no single engine action stands for the
        // move.
        applyMargins(*node, *move, 1);
        if (move->callBack) move->callBack(nullptr, nullptr);
        return;
    }
    // With time 0 the first pass can find elapsed at 0 too; share 0 avoids the division, and a
    // later step finishes the move.
    applyMargins(*node, *move, move->time > 0 ? elapsed / move->time : 0);
    effectParam wait;
    wait.time = kMarginStep;
    // The wait must not stop the node's other actions, or a margin move would end whatever runs
    // beside it.
    wait.noStop = true;
    createEffect(Effect::delay, wait, node,
                 [move](const NodePtr&, Action*) { marginStep(move); });
}

void startMarginMove(const NodePtr& node, effectParam& param, EffectCallback callBack) {
    // Turns a target position into a distance: a node at x 100 with target 160 gets offset 60.
    // With abs set, x and y are already distances. The caller's record is overwritten.
    if (!param.abs) {
        param.x = *param.x - node->position().x;
        param.y = *param.y - node->position().y;
    }
    auto move = std::make_shared<MarginMove>();
    move->node = node;
    move->start = ui::asWidget(node)->layoutParameter().margin;
    move->offsetX = *param.x;
    move->offsetY = *param.y;
    move->time = *param.time;
    move->startTime = platform::host::C_CLOCK();
    move->callBack = std::move(callBack);
    marginStep(move);
}

// Whether the effect runs, and its action (null for the margin move).
bool runEffect(int kind, effectParam& param, const NodePtr& node, EffectCallback callBack,
               bool preAction, ActionPtr& started) {
    // The checks come before stopAllActions, so a refused effect leaves the node's running actions
    // as they were. A node that is null or has no parent is refused without a printed line.
    started = nullptr;
    if (!node || !node->parent()) return false;
    const std::optional<std::string> missing = missingField(kind, param);
    if (!missing) {
        core::print("createEffect: unknown effect kind", kind);
        return false;
    }
    if (!missing->empty()) {
        core::print("createEffect: the effect kind", kind, "needs", *missing);
        return false;
    }
    if (!preAction && !param.noStop) node->stopAllActions();
    // A widget placed by alignment and margins gets its margins moved, not its position. It starts
    // no action of its own to return, so started stays null although the effect runs, and easing
    // is not applied.
    if (kind == Effect::move && isRelativelyPlaced(*node)) {
        startMarginMove(node, param, std::move(callBack));
        return true;
    }
    ActionPtr effect = eased(buildAction(kind, param, *node), param);
    ActionPtr run = effect;
    if (callBack) {
        Action* const raw = effect.get();  // owned by the sequence, alive while it calls back
        // The callback is a second step after the effect. The started action is then the sequence,
        // while the callback is handed the effect inside it.
        run = action::sequence(
            {effect, action::callFunc([raw, callBack = std::move(callBack)](const NodePtr& target,
                                                                           Action&) {
                 callBack(target, raw);
             })});
    }
    started = node->runAction(run);
    return started != nullptr;
}

// ---- Groups --------------------------------------------------------------------------------------

struct GroupRun {
    // Weak, so a running group does not keep its node alive; groupStep ends quietly when it is
    // gone.
    NodeWeak obj;
    std::vector<GroupStep> steps;
    std::function<void()> callBack;
    bool preAction = false;
    std::shared_ptr<GroupInfo> info;
    bool stopped = false;
    // The action of the step in progress, for stopGroupAction to stop; empty during a margin move.
    std::weak_ptr<Action> current;
};

void groupStep(const std::shared_ptr<GroupRun>& run, std::size_t index) {
    // Needed when the stop came during a step whose action could not be stopped, such as a margin
    // move: that step still calls back.
    if (run->stopped) return;
    const NodePtr obj = run->obj.lock();
    if (!obj) return;
    if (index == run->steps.size()) {
        // Cleared before the callback runs, because the callback may start another group on the
        // same info, and its new stop function must survive.
        run->info->stopGroupAction = nullptr;
        if (run->callBack) run->callBack();
        return;
    }
    GroupStep& step = run->steps[index];
    ActionPtr started;
    // Each step starts the next from its own callback, and that callback keeps the run alive.
    // Rewritten x and y values land in the run's own copy of the steps.
    const bool runs = runEffect(
        step.kind, step.param, obj,
        [run, index](const NodePtr&, Action*) { groupStep(run, index + 1); }, run->preAction,
        started);
    // A refused step ends the whole group: later steps do not run and callBack is not called.
    if (!runs) {
        run->info->stopGroupAction = nullptr;
        return;
    }
    run->current = started;
}

// ---- Entrance ------------------------------------------------------------------------------------

struct ShakePair {
    double rotate;
    double rise;
    double time;
};
// The rises 4, -4, 2 and -2 add up to 0 and the last rotation is 0, so the shake ends level at the
// height where it began. It takes 0.125 seconds in all.
constexpr ShakePair kShakePairs[] = {{5, 4, 0.05}, {0, -4, 0.025}, {-5, 2, 0.025}, {0, -2, 0.025}};

void shakeStep(const NodeWeak& weak, std::size_t index, const std::function<void()>& callback) {
    const NodePtr node = weak.lock();
    if (!node) return;
    if (index == std::size(kShakePairs)) {
        if (callback) callback();
        return;
    }
    const ShakePair& pair = kShakePairs[index];
    effectParam turn;
    turn.time = pair.time;
    turn.rotate = pair.rotate;
    // This must come first: it stops the node's other actions, while the move below sets noStop so
    // that both run together.
    createEffect(Effect::rotate, turn, node);
    effectParam rise;
    rise.time = pair.time;
    rise.x = 0;
    rise.y = pair.rise;
    rise.sabs = true;
    rise.noStop = true;
    // The move's callback drives the chain; the turn of equal length has none.
    createEffect(Effect::move, rise, node, [weak, index, callback](const NodePtr&, Action*) {
        shakeStep(weak, index + 1, callback);
    });
}

// A curve that ends where it starts. The second control point pulls it 20 to the right when the
// entrance moved along x and 20 down when it moved along y, so a zero diff gives no visible hop.
void dropHop(const NodeWeak& weak, EffectDiff diff, const std::function<void()>& callback) {
    const NodePtr node = weak.lock();
    if (!node) return;
    const Vec2 q = node->position();
    effectParam hop;
    hop.time = 0.1;
    hop.x1 = q.x;
    hop.y1 = q.y;
    hop.x2 = q.x + (diff.x != 0 ? 20 : 0);
    hop.y2 = q.y + (diff.y != 0 ? -20 : 0);
    hop.x3 = q.x;
    hop.y3 = q.y;
    createEffect(Effect::bezier, hop, node, [weak, q, callback](const NodePtr&, Action*) {
        if (callback) callback();
        if (const NodePtr held = weak.lock()) setPosition(held, PositionRecord{q.x, q.y});
    });
}

Vec2 bezierControl(Vec2 start, Vec2 xend, const std::optional<Vec2>& controlPoint,
                   const std::optional<Vec2>& controlPoint2, bool first) {
    // With both points given they are taken as they are, in the same coordinates as start and
    // xend.
    if (controlPoint && controlPoint2) return first ? *controlPoint : *controlPoint2;
    if (controlPoint) {
        // A single point is an offset, applied to start for the first control point and to xend
        // for the second: (0, 80) lifts both ends of the curve by 80.
        const Vec2 base = first ? start : xend;
        return {base.x + controlPoint->x, base.y + controlPoint->y};
    }
    // Both control points sit 50 above the higher end. Heights 100 and 300 give 350 in either
    // direction, so the path arches over.
    const double h = start.y + std::max(0.0, xend.y - start.y) + 50;
    return {first ? start.x : xend.x, h};
}

}  // namespace

// A null result does not prove failure: a margin move also returns null although it runs. A
// refused effect never calls back.
ActionPtr createEffect(int kind, effectParam& param, const NodePtr& node, EffectCallback callBack,
                       bool preAction, bool anim) {
    (void)anim;
    ActionPtr started;
    runEffect(kind, param, node, std::move(callBack), preAction, started);
    return started;
}

ActionPtr createEffect(int kind, effectParam&& param, const NodePtr& node, EffectCallback callBack,
                       bool preAction, bool anim) {
    // param has a name and is therefore an lvalue here, so this picks the overload above and does
    // not call itself. The rewritten record is lost to the caller.
    return createEffect(kind, param, node, std::move(callBack), preAction, anim);
}

// The second effect starts from the first one's callback, so if the first is refused or stopped,
// neither the second nor callBack runs.
void createTwoEffet(int e, effectParam param, int e2, effectParam param2, const NodePtr& obj,
                    std::function<void()> callBack) {
    const NodeWeak weak = obj;
    createEffect(e, param, obj,
                 [weak, e2, param2, callBack = std::move(callBack)](const NodePtr&, Action*) {
                     const NodePtr held = weak.lock();
                     if (!held) return;
                     // The captured record is const inside the lambda, and createEffect needs one
                     // it may rewrite.
                     effectParam second = param2;
                     EffectCallback done;
                     if (callBack) done = [callBack](const NodePtr&, Action*) { callBack(); };
                     createEffect(e2, second, held, std::move(done));
                 });
}

void createGroupEffect(const NodePtr& obj, std::vector<GroupStep> actionList,
                       std::function<void()> callBack, bool preAction, bool anim,
                       std::shared_ptr<GroupInfo> info) {
    (void)anim;
    // Nothing to run counts as finished: the callback comes at once and info is not touched.
    if (actionList.empty()) {
        if (callBack) callBack();
        return;
    }
    auto run = std::make_shared<GroupRun>();
    run->obj = obj;
    run->steps = std::move(actionList);
    run->callBack = std::move(callBack);
    run->preAction = preAction;
    run->info = info ? std::move(info) : std::make_shared<GroupInfo>();
    // The run owns info, and info holds the stop function; a strong pointer in it would keep both
    // alive for good. Once the run is gone, stopping does nothing.
    const std::weak_ptr<GroupRun> weakRun = run;
    run->info->stopGroupAction = [weakRun] {
        const std::shared_ptr<GroupRun> held = weakRun.lock();
        if (!held) return;
        // The flag is set before the action is stopped, so no further step can begin. A stopped
        // group does not call callBack.
        held->stopped = true;
        const ActionPtr current = held->current.lock();
        const NodePtr node = held->obj.lock();
        if (current && node) node->stopAction(current);
    };
    groupStep(run, 0);
}

void createEnterEffect(const NodePtr& node, EffectDiff diff, double time,
                       std::function<void()> callback, bool anim, std::optional<int> addEffect) {
    (void)anim;
    // An unknown extra effect is turned away before the node is displaced, and callback is not
    // called.
    if (addEffect && *addEffect != EnterAddEffect::shake && *addEffect != EnterAddEffect::drop)
        return;
    if (!node) return;
    // The resting place has to be read before the shift, as it is the target of the move back.
    const Vec2 p = node->position();
    if (isRelativelyPlaced(*node)) {
        // Margins and position are shifted by the same diff. The margin move derives its distance
        // from the position, so it gets exactly the reverse: with diff.x -640 a left margin of 20
        // becomes -620 and is moved by 640 back to 20.
        addToMargins(*ui::asWidget(node), diff.x, diff.y);
        layOutParent(*node);
    }
    node->setPosition(p.x + diff.x, p.y + diff.y);

    const bool drop = addEffect == EnterAddEffect::drop;
    effectParam back;
    // Leaves room for the hop, which lasts 0.1: a time of 0.5 gives a move of 0.4 and then the
    // hop. Without the drop 0.02 is taken off.
    back.time = time - (drop ? 0.1 : 0.02);
    back.x = p.x;
    back.y = p.y;
    back.easeIn = diff.easeIn;
    back.easeOut = diff.easeOut;
    back.noStop = true;
    const NodeWeak weak = node;
    EffectCallback then;
    if (!addEffect) {
        if (callback) then = [callback](const NodePtr&, Action*) { callback(); };
    } else if (drop) {
        then = [weak, diff, callback](const NodePtr&, Action*) {
            // The hop stops all actions on the node, so it is put off with a zero delay and starts
            // outside the callback of the move that is just ending.
            core::performWithDelay([weak, diff, callback] { dropHop(weak, diff, callback); }, 0);
        };
    } else {
        then = [weak, callback](const NodePtr&, Action*) { shakeStep(weak, 0, callback); };
    }
    createEffect(Effect::move, back, node, std::move(then));
}

void createExitEffect(const NodePtr& node, EffectDiff diff, double time, Recovery recovery,
                      std::function<void()> callback) {
    if (std::holds_alternative<std::function<void()>>(recovery)) return;
    // The place is recorded before the move, margins included for a relatively placed widget, so
    // it can be restored whole. A null node ends here after getPosition has printed it.
    const std::optional<PositionRecord> p = getPosition(node);
    if (!p) return;
    const bool putBack = std::get<bool>(recovery);
    effectParam out;
    out.time = time;
    out.x = p->x + diff.x;
    out.y = p->y + diff.y;
    out.easeIn = diff.easeIn;
    out.easeOut = diff.easeOut;
    out.noStop = true;
    EffectCallback then;
    if (putBack || callback) {
        const NodeWeak weak = node;
        then = [weak, place = *p, putBack, callback](const NodePtr&, Action*) {
            if (putBack) {
                // The node is back in place before the callback runs, so the callback may read or
                // change its position.
                if (const NodePtr held = weak.lock()) setPosition(held, place);
            }
            if (callback) callback();
        };
    }
    createEffect(Effect::move, out, node, std::move(then));
}

// Call it for each touch event of the widget. The answer tells whether the present press has
// become long: released after 0.5 seconds it is true, after 0.1 false. Without info, or for a move
// or release with no press recorded, it is empty.
std::optional<bool> longPress(const std::string& event, const ui::Touch& touch,
                              const std::shared_ptr<LongPressInfo>& info, LongPressFn func) {
    if (!info) return std::nullopt;
    auto cancelTimer = [&info] {
        if (info->longPressInfo && info->longPressInfo->Timer) {
            core::unSchedule(*info->longPressInfo->Timer);
            info->longPressInfo->Timer.reset();
        }
    };
    if (event == "pushDown") {
        cancelTimer();  // a press that never saw its release
        // A new record starts each press as not long, from the present touch point.
        info->longPressInfo = longPressRecord{false, platform::host::C_CLOCK(), touch.location, {}};
        const std::weak_ptr<LongPressInfo> weak = info;
        // The timer holds info weakly, so an owner dropped during the press is not kept alive and
        // the callback does nothing.
        info->longPressInfo->Timer = core::performWithDelay(
            [weak, func = std::move(func), touch] {
                const std::shared_ptr<LongPressInfo> held = weak.lock();
                if (!held || !held->longPressInfo) return;
                // The timer has fired, so its handle is forgotten; otherwise a later move or
                // release would unschedule it again.
                held->longPressInfo->Timer.reset();
                if (func) func(*held, "pushDown", touch);
                // Set after func, which therefore still sees false. The record is tested again
                // because func may have cleared it.
                if (held->longPressInfo) held->longPressInfo->longPress = true;
            },
            kLongPressSeconds);
    } else if (event == "move") {
        if (!info->longPressInfo) return std::nullopt;
        const Vec2 start = info->longPressInfo->startpos;
        // Each axis is compared alone: from x 100, 130 keeps the timer and 131 cancels it. A
        // cancelled timer does not come back when the finger returns, and a press already long
        // stays long.
        if (std::abs(touch.location.x - start.x) > kLongPressSlop ||
            std::abs(touch.location.y - start.y) > kLongPressSlop)
            cancelTimer();
    } else {
        if (!info->longPressInfo) return std::nullopt;
        // Reached by events other than "pushDown" and "move". The record is kept, so its result
        // can still be returned.
        cancelTimer();
    }
    return info->longPressInfo->longPress;
}

// Chooses between moving margins and moving the position throughout this code. A true answer also
// means the node is a widget, and callers use asWidget after it without a null test.
bool isRelativelyPlaced(const Node& node) {
    if (node.isPlainNode()) return false;
    const ui::Layout* layout = parentLayout(node);
    if (!layout || layout->layoutType() != ui::LayoutType::relative) return false;
    // A widget without an alignment stays where it stands in a relative layout: only its
    // position moves it, its margins do nothing.
    const auto* widget = dynamic_cast<const ui::Widget*>(&node);
    if (!widget) return false;
    const ui::LayoutParameter& parameter = widget->layoutParameter();
    return parameter.align != ui::Align::none || !parameter.relativeTo.empty();
}

std::optional<PositionRecord> getPosition(const NodePtr& node) {
    if (!node) {
        core::print("getPosition: no node");
        return std::nullopt;
    }
    PositionRecord record;
    // The position is stored for relatively placed widgets as well; setPosition falls back on it
    // when the node is no longer placed that way.
    record.x = node->position().x;
    record.y = node->position().y;
    if (isRelativelyPlaced(*node)) {
        const ui::LayoutParameter& parameter = ui::asWidget(node)->layoutParameter();
        record.type = PositionType::relative;
        record.left = parameter.margin.left;
        record.right = parameter.margin.right;
        record.top = parameter.margin.top;
        record.bottom = parameter.margin.bottom;
        record.align = parameter.align;
    }
    return record;
}

void setPosition(const NodePtr& node, const PositionRecord& pos, Vec2 offset, bool noParent) {
    if (!node) return;
    // Both must hold: the record carries margins, and the node is still placed by them. In other
    // cases the recorded position is used.
    if (pos.type == PositionType::relative && isRelativelyPlaced(*node)) {
        ui::Widget* widget = ui::asWidget(node);
        // Starting from the present parameter keeps what the record does not carry, such as
        // relativeTo.
        ui::LayoutParameter parameter = widget->layoutParameter();
        parameter.align = pos.align;
        parameter.margin.left = pos.left + offset.x;
        parameter.margin.right = pos.right + offset.x;
        parameter.margin.top = pos.top - offset.y;
        parameter.margin.bottom = pos.bottom - offset.y;
        widget->setLayoutParameter(parameter);
        // With noParent the caller has to lay the parent out, for example once after restoring
        // several children.
        if (!noParent) layOutParent(*node);
        return;
    }
    node->setPosition(pos.x + offset.x, pos.y + offset.y);
}

void bezier(const NodePtr& obj, Vec2 start, Vec2 xend, std::optional<double> time,
            std::function<void()> func, std::optional<Vec2> controlPoint,
            std::optional<Vec2> controlPoint2) {
    if (!obj) return;
    const Vec2 first = bezierControl(start, xend, controlPoint, controlPoint2, true);
    const Vec2 second = bezierControl(start, xend, controlPoint, controlPoint2, false);
    // The object jumps to start at once, and the curve then runs to xend. Actions already running
    // on it are not stopped.
    obj->setPosition(start);
    std::vector<ActionPtr> steps{
        action::easeInOut(action::bezierTo(time.value_or(kDefaultBezierSeconds), first, second,
                                           xend),
                          1)};
    // Part of the same sequence, so func runs after the curve and is not called if the sequence is
    // stopped first.
    if (func) steps.push_back(action::callFunc(std::move(func)));
    obj->runAction(action::sequence(std::move(steps)));
}

void goldAnim(const NodePtr& obj, Vec2 start, Vec2 xend, std::optional<double> time,
              std::function<void()> func, std::optional<Vec2> controlPoint,
              std::optional<Vec2> controlPoint2) {
    bezier(obj, start, xend, time, std::move(func), controlPoint, controlPoint2);
}

void bezier2(const NodePtr& obj, Vec2 start, Vec2 xend, std::optional<double> time,
             std::optional<Vec2> controlPoint, std::optional<Vec2> controlPoint2,
             std::function<void()> func) {
    // Differs from bezier only in taking func last.
    bezier(obj, start, xend, time, std::move(func), controlPoint, controlPoint2);
}

double distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace scene::tool
