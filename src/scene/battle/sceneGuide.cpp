// The battle screen's guide tips, pointer, tapping hand and lesson commands; see sceneGuide.h.
#include "scene/battle/sceneGuide.h"

#include <string>
#include <utility>

#include "battle/conf.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneEnd.h"
#include "scene/battle/scenePanels.h"
#include "scene/battle/swap.h"
#include "common/system/core.h"
#include "scene/guide/openFunction.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::NodeWeak;
using platform::engine::Vec2;

constexpr double kTipLeft = 75;       // the tip box always sits at this left margin
constexpr double kParkedBottom = 1800;  // a parked tip or pointer stands this far up: off screen
constexpr double kBob = 20;           // the pointer bobs this far ...
constexpr double kBobSeconds = 0.7;   // ... in this long, and back
constexpr int kClickZ = 20;
constexpr double kErrorTipBottom = 560;

// A path that names no widget gives null, so callers that go on to use the result test it first.
ui::WidgetPtr widgetAt(std::string_view path) {
    WidgetDesc* node = state().widget.at(path);
    return node ? node->obj : nullptr;
}

// A missing key, a value that is not a number, or a record that is not an object gives the
// fallback: "roate": 270 reads as 270.0, the text "270" as 0.
double number(const Json& record, const char* key, double fallback = 0) {
    if (!record.is_object()) return fallback;
    const auto found = record.find(key);
    return found != record.end() && found->is_number() ? found->get<double>() : fallback;
}

// Only a JSON true counts; 1 or "true" reads as false.
bool flag(const Json& record, const char* key) {
    if (!record.is_object()) return false;
    const auto found = record.find(key);
    return found != record.end() && found->is_boolean() && found->get<bool>();
}

// The empty object for a missing key lets lookups be chained without tests: with no `parms`,
// showGuideTip still reads `pointPos`, then `offset`, and ends with 0 and 0. A value found is
// copied as it is, object or not, since number and flag check for themselves.
Json member(const Json& record, const char* key) {
    if (!record.is_object()) return Json::object();
    const auto found = record.find(key);
    return found != record.end() ? *found : Json::object();
}

// Puts the widget by the alignment and margins and places it there at once (the layout pass of
// the frame would only place it at the frame's end).
void placeBy(const ui::WidgetPtr& widget, const ui::LayoutParameter& parameter) {
    // The parameter is stored before the position is set, so a later layout pass works from the
    // same margins.
    widget->setLayoutParameter(parameter);
    if (parameter.align == ui::Align::none) return;
    if (const platform::engine::Node* parent = widget->parent())
        widget->setPosition(ui::parentAlignedPosition(*widget, parameter, parent->contentSize()));
}

// The tip box and the pointer take their places by their left and bottom margins; the right and
// top margins move by the same amounts, so a widget aligned otherwise moves alike.
void moveMarginsTo(const ui::WidgetPtr& widget, double left, double bottom) {
    ui::LayoutParameter parameter = widget->layoutParameter();
    // A widget without alignment has no margins to shift, so it gets new ones from the parent's
    // lower-left corner.
    if (parameter.align == ui::Align::none) {
        parameter.align = ui::Align::parentLeftBottom;
        parameter.margin = {left, 0, 0, bottom};
    } else {
        // Left and right change by opposite amounts, as do bottom and top, so each pair keeps its
        // sum. A parked tip with bottom 1800 and top -1700 sent to bottom 400 has dy = -1400 and
        // ends with top -300.
        const double dx = left - parameter.margin.left;
        const double dy = bottom - parameter.margin.bottom;
        parameter.margin.left += dx;
        parameter.margin.right -= dx;
        parameter.margin.bottom += dy;
        parameter.margin.top -= dy;
    }
    placeBy(widget, parameter);
}

// Off screen: bottom margin 1800, the left margin moved by its current value less 1800.
void park(const ui::WidgetPtr& widget) {
    if (!widget) return;
    ui::LayoutParameter parameter = widget->layoutParameter();
    if (parameter.align == ui::Align::none) {
        // Its place so far, as margins from the parent's lower-left corner.
        const Vec2 at = widget->position();
        parameter.align = ui::Align::parentLeftBottom;
        parameter.margin = {at.x, 0, 0, at.y};
    }
    // With left 75 and bottom 400, dx is -1725 and dy 1400: left becomes -1650, bottom 1800.
    // Parking again takes left on to -5100 while bottom stays. moveMarginsTo sets left and bottom
    // outright, so the next tip does not depend on how often this ran.
    const double dx = parameter.margin.left - kParkedBottom;
    const double dy = kParkedBottom - parameter.margin.bottom;
    parameter.margin.left += dx;
    parameter.margin.right -= dx;
    parameter.margin.bottom += dy;
    parameter.margin.top -= dy;
    placeBy(widget, parameter);
}

// The pointer takes the target's alignment and margins with the offset added (x to left and
// right, y to top and bottom). A target its layout does not align lends its place instead.
void placeAt(const ui::WidgetPtr& pointer, const ui::WidgetPtr& target, Vec2 offset) {
    if (!pointer || !target) return;
    ui::LayoutParameter parameter = target->layoutParameter();
    // Margins mean something only against the parent they were written for, so a target under
    // another parent is also placed by its bounds.
    if (parameter.align == ui::Align::none || target->parent() != pointer->parent()) {
        // The target's centre in the pointer's parent's points (the screen's trees are not scaled).
        const platform::engine::Rect bounds = target->worldBounds();
        // A target at (100, 200) of size 80 x 40 has its centre at (140, 220); with the pointer's
        // parent at (20, 0) that becomes (120, 220) in the parent's own points.
        Vec2 local{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
        if (const platform::engine::Node* parent = pointer->parent()) {
            const platform::engine::Rect origin = parent->worldBounds();
            local = {local.x - origin.x, local.y - origin.y};
        }
        // The pointer may still carry the margins of an earlier tip; they are replaced so that
        // they no longer describe its place.
        pointer->setLayoutParameter({});
        pointer->setPosition(local.x + offset.x, local.y + offset.y);
        return;
    }
    parameter.margin.left += offset.x;
    parameter.margin.right += offset.x;
    parameter.margin.top += offset.y;
    parameter.margin.bottom += offset.y;
    // The copied parameter may name a sibling the target is laid out against. The pointer is
    // placed against the parent alone, so the name is dropped.
    parameter.relativeTo.clear();
    placeBy(pointer, parameter);
}

// 0 up, 90 right, 180 down, any other left.
Vec2 bobDirection(double roate) {
    // The comparison is exact, so 270, 45 and 360 all go left. A tip without `roate` reads as 0
    // and bobs up.
    if (roate == 0) return {0, kBob};
    if (roate == 90) return {kBob, 0};
    if (roate == 180) return {0, -kBob};
    return {-kBob, 0};
}

// The motion is relative to where the pointer stands, so it must be placed before this call. The
// two moves cancel out, and each round of 1.4 seconds ends where it began.
void bob(const ui::WidgetPtr& pointer, double roate) {
    pointer->setVisible(true);
    // An endless bob from the previous tip would otherwise run on and add its moves to the new
    // one.
    pointer->stopAllActions();
    const Vec2 by = bobDirection(roate);
    pointer->runAction(act::repeatForever(act::sequence(
        {act::moveBy(kBobSeconds, by), act::moveBy(kBobSeconds, {-by.x, -by.y})})));
}

// The second tip of a guided link: shown after a released link shorter than the board's minimum.
Json errorTip(const std::string& text) {
    // The record has the same shape as a scripted tip, so showGuideTip can show it unchanged.
    // `closePlay` false keeps the cover away and the play running, and `roate` 270 makes the
    // pointer bob to the left.
    return Json{{"tips", text},
                {"closePlay", false},
                {"noClick", true},
                {"pos", Json{{"bottom", kErrorTipBottom}}},
                {"pointType", conf::guidePointType::none},
                {"parms", Json{{"pointPos", Json{{"roate", 270},
                                                 {"cell", Json{{"row", 3}, {"col", 4}}},
                                                 {"offset", Json{{"x", 120}, {"y", -20}}}}}}}};
}

// What a `player` tip points at: the fighter's part chosen by type (0 the body, 1 the HP bar,
// 2 the SP button, 3 the countdown number).
NodePtr fighterPart(const fighterView& view, int type) {
    switch (type) {
    case 1: return view.hpBar;
    case 2: return view.powerBg;
    case 3: return view.round;
    default: return view.obj;
    }
}

// Goes from role id to slot to drawn fighter. An id that is not an integer (such as the empty
// object member gives for a missing key), an id without a slot, or a slot without a fighter gives
// null.
std::shared_ptr<fighterView> fighterOf(const Json& roleId) {
    if (!roleId.is_number_integer()) return nullptr;
    State& s = state();
    const auto slot = s.playerToPostion.find(roleId.get<int64_t>());
    if (slot == s.playerToPostion.end()) return nullptr;
    const auto view = s.Role.find(slot->second);
    return view == s.Role.end() ? nullptr : view->second;
}

// The `player` kind: answers whether a pointer is shown.
bool pointAtFighter(const ui::WidgetPtr& pointer, const Json& pointPos, Vec2 offset,
                    double roate) {
    const std::shared_ptr<fighterView> view = fighterOf(member(pointPos, "roleId"));
    const ui::WidgetPtr field = widgetAt("battle_scene");
    if (!view || !field) {
        // The engine's script names only fighters of the battle; nothing to point at.
        sys::print("battle scene: a guide tip names a fighter that is not on the screen");
        return true;
    }
    // The fighter's place is in the battlefield's points, the pointer's margins are not: a fighter
    // at (200, 300) on a field at (0, 150) gives the spot (200, 450).
    const Vec2 spot{view->spaceInfo.pos.x + field->position().x,
                    view->spaceInfo.pos.y + field->position().y};
    if (pointer) {
        const auto size = pointer->contentSize();
        ui::LayoutParameter parameter;
        parameter.align = ui::Align::parentLeftBottom;
        // Margins measure to the pointer's lower-left corner, so half its size is taken off to
        // centre it. For the spot (200, 450), offset (0, 100) and a pointer of 60 x 80, left is
        // 170 and bottom 510.
        parameter.margin = {spot.x + offset.x - size.width / 2, 0, 0,
                            spot.y + offset.y - size.height / 2};
        placeBy(pointer, parameter);
        pointer->setRotation(roate);
    }
    const int type = static_cast<int>(number(pointPos, "type"));
    flicker(fighterPart(*view, type));
    // Only the body and the SP button can ask for a tap. The HP bar and the countdown flicker and
    // keep the pointer, even with `click` set.
    if (flag(pointPos, "click") && (type == 0 || type == 2)) {
        // The lesson asks for a tap on the fighter: its touch area and SP button take it even
        // where no turn of the player opened them (the lesson's hint ends the list without one).
        if (view->spTouch) view->spTouch(true);
        if (view->powerBg) view->powerBg->setVisible(true);
        if (type == 0) {
            // The effect is a child of the field, so the fighter's place is used without adding
            // the field's position. Answering false leaves the pointer hidden, as the tapping
            // effect takes its part.
            clickEffect(field, view->spaceInfo.pos);
            return false;
        }
        if (type == 2 && view->powerBg) {
            clickEffect(view->powerBg, {0, 0});
            return false;
        }
    }
    return true;
}

// The state as it stands, without the generation check. stopClick and resetGuide need this form;
// other code goes through guideState.
GuideState& rawGuide() {
    static GuideState g;
    return g;
}

}  // namespace

// The first access after the scene's generation changes wipes the state, so no flag, waiting call
// or link count of an earlier battle reaches the next one.
GuideState& guideState() {
    GuideState& g = rawGuide();
    if (g.generation != state().generation) {
        g = GuideState{};
        g.generation = state().generation;
    }
    return g;
}

// Shows the tip, points at its target and answers whether the command walk pauses. endCall runs
// within this call, once the tip is up; closeCall is kept until the player's press reaches
// onGuideTip.
view::Answer showGuideTip(const Json& info, std::function<void()> closeCall,
                          std::function<void()> endCall) {
    GuideState& g = guideState();
    g.oldActionGuide = info;
    // A call still waiting from the previous tip is overwritten here and does not run.
    g.closeCall = std::move(closeCall);
    ++g.tipsShown;
    const Json pos = member(info, "pos");
    const Json parms = member(info, "parms");
    const Json pointPos = member(parms, "pointPos");
    const Json offsetRecord = member(pointPos, "offset");
    const Vec2 offset{number(offsetRecord, "x"), number(offsetRecord, "y")};
    const double roate = number(pointPos, "roate");

    const ui::WidgetPtr tip = widgetAt("guideTip");
    if (tip) {
        if (auto text = std::dynamic_pointer_cast<ui::Label>(widgetAt("guideTip/tips"))) {
            const auto found = info.find("tips");
            // A tip without text clears the label, or the words of the previous tip would stay.
            text->setText(found != info.end() && found->is_string() ? found->get<std::string>()
                                                                    : "");
        }
        tip->setVisible(true);
        moveMarginsTo(tip, kTipLeft, number(pos, "bottom"));
    }
    // Must come before the switch, which starts the flicker of the new target.
    stopFilcker();
    const ui::WidgetPtr pointer = widgetAt("point");
    // Hidden first, as some kinds show a hand instead; bob makes it visible again when showPointer
    // is still true.
    if (pointer) pointer->setVisible(false);

    bool showPointer = true;
    const int kind = static_cast<int>(number(info, "pointType"));
    namespace type = conf::guidePointType;
    auto place = [&](const char* path, bool spotlight) {
        const ui::WidgetPtr target = widgetAt(path);
        placeAt(pointer, target, offset);
        if (pointer) pointer->setRotation(roate);
        if (spotlight && target) flicker(target);
    };
    switch (kind) {
    case type::swap: {
        showPointer = false;
        if (!flag(info, "noClick")) {
            if (const auto point = swap::getGuidePointPos(parms)) {
                // The hand slides 200 to the right of the guide point: from (120, 300) to (320,
                // 300).
                clickAndMoveEffect(widgetAt("swapPanel"), {point->x, point->y},
                                   {point->x + 200, point->y});
            }
        }
        const double need = number(info, "swapNeedConnect");
        // Zero, a negative number or a missing key leaves an earlier count standing; it goes with
        // forgetSwapNeedConnect or a new generation. A fraction is cut, 3.7 to 3.
        if (need > 0) g.swapNeedConnect = static_cast<int64_t>(need);
        const auto error = info.find("errorTips");
        if (error != info.end() && error->is_string()) {
            const std::string text = error->get<std::string>();
            // The function is held by the board's state and may be called after this screen has
            // gone. It therefore carries copies of the text and the generation, and does nothing
            // once the generation differs or the scene is closed.
            const std::uint64_t generation = state().generation;
            swap::state().guideFunc = [text, generation] {
                if (generation == state().generation && state().this_) showGuideTip(errorTip(text));
            };
        }
        break;
    }
    case type::player: showPointer = pointAtFighter(pointer, pointPos, offset, roate); break;
    case type::nature: place("nature", true); break;
    case type::auto_: place("auto_btn", true); break;
    case type::swapCnt: place("swapCnt", true); break;
    case type::playerSkill:
        place("player", false);
        if (flag(pointPos, "click")) clickEffect(widgetAt("player/slave/Image_25"), {10, 40});
        break;
    case type::skillPanel: place("skill/skill1", false); break;
    default: break;  // shown where it stands, bobbing along this tip's rotation
    }

    if (tip) {
        // A tip that replaces another in the middle of its pop would have two scale motions at
        // once. The old one is stopped and the size starts again from 0.1, reaching 1.1 and then 1
        // within 0.2 seconds.
        tip->stopAllActions();
        tip->setScale(0.1);
        tip->runAction(act::sequence({act::scaleTo(0.1, 1.1), act::scaleTo(0.1, 1)}));
    }
    if (showPointer && pointer) bob(pointer, roate);
    if (endCall) endCall();
    // Makes hidePointAndGuideTip start the play when it takes this tip away. A tip without
    // `specialPlay` does not clear the mark.
    if (flag(info, "specialPlay")) g.newGuideClosePlay2 = true;
    // The cover takes the touches while the walk is paused. onGuideTip finds newGuideClosePlay
    // set, removes the cover and calls startPlay.
    if (flag(info, "closePlay")) {
        if (const ui::WidgetPtr cover = widgetAt("guide_bg")) {
            cover->setVisible(true);
            cover->setTouchEnabled(true);
        }
        g.newGuideClosePlay = true;
        return view::Answer::stopAction;
    }
    g.newGuideClosePlay = false;
    return view::Answer::goOn;
}

// A command without a record is shown as an empty one: no text, bottom margin 0, pointer kind 0.
view::Answer guideTips(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::guideTips>(command);
    return showGuideTip(c && c->info ? *c->info : Json::object());
}

void hidePointAndGuideTip() {
    clickEffectRemoveFunc();
    park(widgetAt("guideTip"));
    for (const char* path : {"point", "clickImage"}) {
        const ui::WidgetPtr widget = widgetAt(path);
        if (!widget) continue;
        park(widget);
        // The bob or a fade may be cut off halfway, so opacity is put back to full for the next
        // tip.
        widget->stopAllActions();
        widget->setOpacity(255);
    }
    GuideState& g = guideState();
    if (g.newGuideClosePlay2) {
        // Cleared before startPlay: if the walk goes straight on to a tip that sets the mark
        // again, that new mark must survive.
        g.newGuideClosePlay2 = false;
        startPlay();
    }
}

view::Answer hidePointAndGuideTip(view::PlayState&, view::ViewCommand&) {
    hidePointAndGuideTip();
    return view::Answer::goOn;
}

void onGuideTip(const TouchArgs& args) {
    if (args.event != "releaseUp" || !state().this_) return;
    park(widgetAt("guideTip"));
    if (const ui::WidgetPtr cover = widgetAt("guide_bg")) {
        cover->setTouchEnabled(false);
        cover->setVisible(false);
    }
    GuideState& g = guideState();
    if (g.newGuideClosePlay) {
        g.newGuideClosePlay = false;
        // Cleared before hidePointAndGuideTip, which would otherwise call startPlay itself and
        // start the play twice for one press.
        g.newGuideClosePlay2 = false;
        stopFilcker();
        hidePointAndGuideTip();
        startPlay();
    }
    // Taken out before the call: a second press, or the call showing a tip, finds none.
    if (std::function<void()> call = std::move(guideState().closeCall)) {
        // A moved-from std::function may still hold something, so it is emptied explicitly.
        guideState().closeCall = nullptr;
        call();
    }
}

view::Answer swapCntManual(view::PlayState&, view::ViewCommand&) {
    addClick(widgetAt("swapCnt"), 40, 65);
    return view::Answer::stopAction;
}

view::Answer spMaxManual(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::spMaxManual>(command);
    PanelState& p = panelState();
    // Both fields are reset first, so nothing of an earlier lesson remains. The slot stays 0 when
    // the command has no role id or the id has no slot.
    p.spMaxManualFlag = 0;
    if (c && c->roleId) {
        const auto slot = state().playerToPostion.find(*c->roleId);
        if (slot != state().playerToPostion.end()) p.spMaxManualFlag = slot->second;
    }
    p.spMaxTips.reset();
    if (c && c->tips && c->tips->is_array() && c->tips->size() == 3) {
        std::array<std::string, 3> texts;
        for (std::size_t i = 0; i < 3; ++i) {
            const Json& text = (*c->tips)[i];
            // An entry that is not text becomes an empty one, which keeps the other texts at their
            // own index.
            texts[i] = text.is_string() ? text.get<std::string>() : "";
        }
        p.spMaxTips = texts;
    } else if (c && c->tips) {
        sys::print("battle scene: the skill lesson's tips are not three texts; no tips");
    }
    return view::Answer::goOn;
}

view::Answer pointAnimStart(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::pointAnim>(command);
    const std::uint64_t generation = state().generation;
    // The animation may end after the screen has changed; the captured generation keeps it from
    // starting the play of another battle.
    pointAnim(c && c->animId ? *c->animId : 0, [generation] {
        if (generation == state().generation) startPlay();
    });
    return view::Answer::stopAction;
}

view::Answer leaveSceneWithEvent(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::leaveScene>(command);
    const int64_t id = c && c->id ? *c->id : 0;
    if (id == 1) {
        leaveThisSceneAndGotoCreate();
        return view::Answer::stopAction;
    }
    // No other leave exists; stopping here would hold the battle for good.
    sys::print("battle scene: leaveScene with id " + std::to_string(id) + " does nothing");
    return view::Answer::goOn;
}

view::Answer checkAndStopLottery(view::PlayState&, view::ViewCommand&) {
    // The battle screen has no lottery machine: a stop here would never be ended.
    sys::print("battle scene: checkAndStopLottery: no lottery machine on this screen; play goes "
               "on");
    return view::Answer::goOn;
}

void guideStartTouch(const TouchArgs&) {}

void addClick(const NodePtr& obj, double fx, double fy) {
    // Done even when obj is null, so there is at most one tapping hand at a time and addClick on
    // nothing just removes it.
    stopClick();
    if (!obj) return;
    auto make = [&](const char* picture, Vec2 at) -> NodePtr {
        auto sprite = platform::engine::Sprite::create(picture);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint(0.5, 0.5);
        sprite->setPosition(at);
        // All four pictures start invisible; the hand's sequence below reveals them in turn.
        sprite->setOpacity(0);
        return sprite;
    };
    // For swapCntManual's (40, 65) the hand starts at (60, -5) and presses at (60, 35).
    const Vec2 handUp{fx + 20, fy - 70};
    const Vec2 handDown{fx + 20, fy - 30};
    const NodePtr ring = make("Image/quan01.png", {fx, fy});
    const NodePtr ring2 = make("Image/quan02.png", {fx, fy});
    const NodePtr hand = make("Image/shouzhi01.png", handUp);
    const NodePtr pressed = make("Image/shouzhi02.png", handDown);
    // Tested before anything is attached, so either all four pictures appear or none.
    if (!ring || !ring2 || !hand || !pressed) return;
    for (const NodePtr& node : {ring, ring2, pressed, hand}) obj->addChild(node, kClickZ);
    if (auto* record = guide::openFunction::guideOf(*obj)) record->hasHandEffect = true;

    // The hand's endless action would keep the other pictures alive if it held them strongly. With
    // weak references a picture that is gone is skipped.
    const NodeWeak wr = ring, wr2 = ring2, wp = pressed;
    auto with = [](const NodeWeak& weak, auto&& fn) {
        if (const NodePtr held = weak.lock()) fn(held);
    };
    // One round lasts 1.3 seconds. From 0 the hand fades in and moves down; at 0.5 the pressed
    // hand replaces it and the first ring fades in; at 0.8 the first ring gives way to the second;
    // at 1.3 the second ring and the pressed hand vanish.
    hand->runAction(act::repeatForever(act::sequence({
        act::callFunc([handDown](const NodePtr& me, platform::engine::Action&) {
            // This runs as an action of its own, which the sequence does not wait for. The delay
            // of 0.5 that follows matches the move's length.
            me->runAction(act::spawn({act::fadeIn(0.3), act::moveTo(0.5, handDown)}));
        }),
        act::delay(0.5),
        act::callFunc([=](const NodePtr& me, platform::engine::Action&) {
            me->setOpacity(0);
            with(wp, [](const NodePtr& n) { n->setOpacity(255); });
            // The hand returns to its start while invisible, ready for the next round.
            me->setPosition(handUp);
            with(wr, [](const NodePtr& n) { n->runAction(act::fadeIn(0.3)); });
        }),
        act::delay(0.3),
        act::callFunc([=] {
            with(wr, [](const NodePtr& n) { n->runAction(act::fadeOut(0.5)); });
            with(wr2, [](const NodePtr& n) { n->runAction(act::fadeIn(0.5)); });
        }),
        act::delay(0.5),
        act::callFunc([=] {
            with(wr2, [](const NodePtr& n) { n->setOpacity(0); });
            with(wp, [](const NodePtr& n) { n->setOpacity(0); });
        }),
    })));
    GuideState& g = guideState();
    g.click = {ring, ring2, pressed, hand};
    g.clickOn = obj;
    g.clickAt = {fx, fy};
    g.clickShown = true;
}

void stopClick() {
    // The screen's exit calls this after its generation moved on: the hand is the old screen's.
    GuideState& g = rawGuide();
    if (!g.clickShown) return;
    g.clickShown = false;
    for (const NodeWeak& weak : g.click) {
        if (const NodePtr held = weak.lock()) {
            // The hand's action repeats without end, so it is stopped before the node is taken
            // off.
            held->stopAllActions();
            held->removeFromParent();
        }
    }
    // The carrier is held weakly and may be gone already; if it is not, the mark addClick set on
    // its record is taken back.
    if (const NodePtr carrier = g.clickOn.lock()) {
        if (auto* record = guide::openFunction::guideOf(*carrier)) record->hasHandEffect = false;
    }
    g.click = {};
    g.clickOn.reset();
}

void forgetSwapNeedConnect() { guideState().swapNeedConnect.reset(); }

bool guideTipShown() {
    const ui::WidgetPtr tip = widgetAt("guideTip");
    if (!tip || !tip->isVisible()) return false;
    const ui::LayoutParameter& parameter = tip->layoutParameter();
    // park leaves the tip visible and only moves it, so visibility alone is not enough: bottom 560
    // counts as shown, 1800 does not.
    return !(parameter.align != ui::Align::none && parameter.margin.bottom >= kParkedBottom);
}

namespace {
// Only the record is dropped. Hand pictures still on a node are not removed here; that is
// stopClick's work.
void resetGuide() { rawGuide() = GuideState{}; }
}  // namespace

TAVO_RESET(resetGuide);

}  // namespace battle::scene
