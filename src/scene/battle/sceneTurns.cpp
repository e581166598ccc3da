// The turn flow, the round timers and the small effects of the battle screen; see sceneTurns.h.
#include "scene/battle/sceneTurns.h"
#include "platform/resets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "scene/battle/sceneAuto.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneGuide.h"
#include "scene/battle/scenePanels.h"
#include "scene/battle/swap.h"
#include "scene/battle/swapEffects.h"
#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/engine/random.h"
#include "platform/engine/widget.h"
#include "platform/host/host.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Armature;
using platform::engine::ArmaturePtr;
using platform::engine::MovementEventType;
using platform::engine::Node;
using platform::engine::Vec2;
using conf::UserAction;
using view::Answer;

// A handler returning goOn lets the command walk continue at once; stopAction halts it until
// something calls startPlay.
constexpr Answer goOn = Answer::goOn;
constexpr Answer stopAction = Answer::stopAction;

// About 25 refreshes a second for the countdown's number.
constexpr double kCountdownTick = 0.04;
constexpr double kDimTime = 0.5;
constexpr double kDimStep = 0.01;
// Must be changed together with the two values above: 0.5 / 0.01 = 50. With fewer steps the grey
// would jump at the end, with more it would stand still before the walk resumes.
constexpr int kDimSteps = 50;  // kDimTime / kDimStep
constexpr int kBright = 255;
constexpr int kDimmed = 100;
constexpr double kRoundSlide = 30;
constexpr double kRoundSlideTime = 0.2;
constexpr int kEffectZ = 100;
// The miss picture starts at a random height between these two offsets above the fighter's place,
// so repeated misses do not cover one another exactly.
constexpr double kMissRiseLow = 50;
constexpr double kMissRiseHigh = 110;
constexpr double kMissRise = 50;
constexpr double kMissRiseTime = 0.3;
// Counted from the start of the rise, not from its end, because both run side by side.
constexpr double kMissHold = 0.5;
constexpr double kMissFade = 0.5;
constexpr double kBannerIn = 0.2;
constexpr double kBannerHold = 1.2;
constexpr double kBannerOut = 0.05;
constexpr double kBannerSlide = 640;
constexpr const char* kTargetPicture = "Image/round8.png";
constexpr const char* kHealArmature = "effects_a118";
constexpr const char* kGuardArmature = "effects_a113";

// Gives null both for a path that the tree does not have and for a node with no widget bound to
// it, and logs the path in either case. Callers test the result, so a missing widget costs a log
// line and not the battle.
ui::WidgetPtr widgetAt(std::string_view path) {
    WidgetDesc* node = state().widget.at(path);
    if (!node || !node->obj) {
        sys::print("battle scene: no widget at " + std::string(path));
        return nullptr;
    }
    return node->obj;
}

void setShown(std::string_view path, bool shown) {
    if (auto widget = widgetAt(path)) widget->setVisible(shown);
}

// A move of the local player (or of specialTeam) through the battle rules' checks, the mode's
// sender and its operation; only an accepted move resumes the walk. A refused one is logged by
// the rules and changes nothing here.
bool submit(core::battleAction action, std::optional<int64_t> specialTeam) {
    State& s = state();
    if (!s.bf) return false;
    const std::shared_ptr<core::battleField> bf = s.bf;  // the walk may leave the battle
    const int64_t teamId = specialTeam.value_or(bf->selfTeamId);
    // The team is written into the move before the check, replacing whatever the caller had put
    // there. Without specialTeam the local player's team is used.
    action.teamId = teamId;
    if (!core::netValidator(*bf, teamId, action, false)) return false;
    // Comes last, since the resumed walk may already set up the next turn's state.
    startPlay();
    return true;
}

// Sets the kind only; list, position and flags keep their defaults until the caller fills them in.
core::battleAction moveOf(UserAction kind) {
    core::battleAction move;
    move.type = conf::code(kind);
    return move;
}

// Timers and callbacks take the generation with them when they are created. If a new battle screen
// has begun since, the numbers differ and the callback must not touch the new screen's state.
bool stale(std::uint64_t generation) { return generation != state().generation; }

// Zero stands for no timer. The handle is taken by reference and cleared, so cancelling twice does
// nothing the second time.
void cancelTimer(platform::engine::TimerHandle& handle) {
    if (handle) state().timers->cancel(handle);
    handle = 0;
}

// A turn's end by its timer: the older automatic link animation's pending step goes, and a drawn
// computer selection is cancelled as a whole (its tiles back, `cpuConnect` cleared), so the board
// is not left refusing touches.
void cancelAutomaticLink() {
    // The pending step goes first, so that it cannot go on with a selection that is being taken
    // back.
    cancelTimer(swap::state().cpuSelectHandler);
    swap::cancelCpuSelectEffect();
}

// The fighter of a battleRole id on the screen, or null.
std::shared_ptr<fighterView> fighterOf(const view::Id& roleId, int* slotOut = nullptr) {
    // Looks up in two steps, from role id to slot and from slot to view. slotOut is written only
    // on success, so a caller must check the returned view before it uses the slot.
    State& s = state();
    if (!roleId) return nullptr;
    const auto slot = s.playerToPostion.find(*roleId);
    if (slot == s.playerToPostion.end()) return nullptr;
    const auto found = s.Role.find(slot->second);
    if (found == s.Role.end()) return nullptr;
    if (slotOut) *slotOut = slot->second;
    return found->second;
}

// An effect armature played once at speed 0.5 and removed when it completes; nothing when the
// armature was not loaded for this battle (low-memory devices skip some).
ArmaturePtr playEffectOnce(const std::string& name, const NodePtr& parent, Vec2 pos,
                           double scaleX, double scaleY) {
    if (!parent || !platform::engine::armatureRegistry().isRegistered(name)) return nullptr;
    ArmaturePtr armature = Armature::create(name);
    if (!armature) return nullptr;
    armature->setPosition(pos);
    // A negative scaleX mirrors the effect; callers use this to turn it for the other side.
    armature->setScale(scaleX, scaleY);
    parent->addChild(armature, kEffectZ);
    armature->getAnimation().setSpeedScale(0.5);
    // Set before the animation starts. The callback gets the armature as its argument and captures
    // nothing, so the effect holds no reference to itself.
    armature->getAnimation().setMovementEventCallFunc(
        [](Armature& self, MovementEventType type, const std::string&) {
            if (type == MovementEventType::Complete) self.removeFromParent();
        });
    armature->getAnimation().playWithIndex(0, 0);
    return armature;
}

void setGrey(double grey) {
    if (auto bg = widgetAt("battle_scene/bg")) {
        // Rounded to the nearest whole value: the first step from 255 to 100 gives 251.9, which is
        // shown as 252.
        const int c = static_cast<int>(std::lround(grey));
        bg->setColor({c, c, c});
    }
}

// The background's grey from `from` to `to` in kDimTime by kDimStep steps (a battle delay on the
// root: it stands still while the battle's actions are paused), then the walk resumes.
void ramp(int from, int to) {
    const NodePtr& root = state().this_;
    // Without a root there is nothing to run the steps on, so the end value is set directly and
    // the walk is still resumed.
    if (!root) {
        setGrey(to);
        startPlay();
        return;
    }
    // On the heap because the steps run long after this function has returned, and all of them
    // count on the same number.
    auto step = std::make_shared<int>(0);
    const auto tick = act::callFunc([step, from, to] {
        ++*step;
        // At step 25 the part is 25 × 0.01 / 0.5 = 0.5, so a ramp from 255 to 100 stands at 177.5.
        // The limit of 1 keeps rounding in the division from passing the target.
        const double part = std::min(*step * kDimStep / kDimTime, 1.0);
        setGrey(from + (to - from) * part);
    });
    root->runAction(act::sequence(
        {act::repeat(act::sequence({act::delay(scaled(kDimStep)), tick}), kDimSteps),
         act::callFunc([to] {
             // Sets the exact end value whatever the last step came to, and only then lets the
             // walk go on.
             setGrey(to);
             startPlay();
         })}));
}

std::string wholeSecondsText(double seconds) {
    // 3.7 gives "3", and a negative rest gives "0".
    return std::to_string(static_cast<int64_t>(std::floor(std::max(seconds, 0.0))));
}

}  // namespace

TurnState& turns() {
    static TurnState t;
    // A new battle screen (or the re-initialised module) starts with a fresh turn state; its
    // timers went with the old screen's exit.
    if (t.generation != state().generation) {
        t = TurnState{};
        // The fresh state has lost its generation, so it is stamped again; otherwise the next call
        // could wipe the state once more.
        t.generation = state().generation;
    }
    return t;
}

// ---- The turn flow ------------------------------------------------------------------------------

bool systemAutoFuncCheck(int64_t teamId) {
    // False means that the local player has to act and the calling handler should wait. True means
    // there is no wait for the player, which also covers the case without a battle.
    const std::shared_ptr<core::battleField> bf = state().bf;
    if (!bf) return true;
    if (teamId == bf->selfTeamId && core::isSelfRound(*bf)) return false;
    // For a side that the player does not control, the battle's own function makes the move and
    // the walk is resumed here. Without such a function the answer is still true.
    if (bf->autoFunc) {
        bf->autoFunc(*bf);
        startPlay();
    }
    return true;
}

void onSwapEnd(const std::vector<conf::Cell>& list, std::optional<int64_t> specialTeam,
               std::optional<bool> noEffect) {
    // All waiting aids are cleared before the move is submitted. An accepted move resumes the
    // walk, which may set a new timer or hook, and clearing afterwards would remove those.
    forgetSwapNeedConnect();
    setShown("needConnect", false);
    stopSwapTimeCount();
    hidePointAndGuideTip();
    turns().waitSwapFunc = nullptr;
    clickEffectRemoveFunc();
    core::battleAction move = moveOf(UserAction::swap);
    // May be empty: the two timeouts use an empty list to end the turn without a link.
    move.list = list;
    move.noEffect = noEffect.value_or(false);
    submit(std::move(move), specialTeam);
}

// The tutorial's link goes through the same checks as any other: the rules' link operation
// runs behind them, so a path the board should not have given is refused there.
void onSwapEndGuide(const std::vector<conf::Cell>& list, bool super) {
    view::ViewCommand clear{view::cmd::clearSwapEffect{}, std::nullopt, 0};
    // Calls the handler directly with a command built on the spot, so the drawn link is gone
    // before the move is checked.
    if (state().bf) swap::clearSwapEffect(state().bf->play, clear);
    hidePointAndGuideTip();
    core::battleAction move = moveOf(UserAction::swap);
    move.list = list;
    // The `super` argument travels as the move's noEffect flag.
    move.noEffect = super;
    submit(std::move(move), std::nullopt);
}

void waitSwapFunc() {
    // Copied: the hook may replace itself.
    const std::function<void()> hook = turns().waitSwapFunc;
    // waitForSwap installs a hook that starts the delay again with its full length; with no hook
    // set the call does nothing.
    if (hook) hook();
}

void waitForSwapWithDelay(double second) {
    TurnState& t = turns();
    // A second call restarts the wait, so there is never more than one end-of-turn timer.
    cancelTimer(t.stopAction);
    const std::uint64_t generation = state().generation;
    t.stopAction = state().timers->once(
        [generation] {
            if (stale(generation)) return;
            // The timer has fired, so its handle is dropped before onSwapEnd reaches
            // stopSwapTimeCount, which would otherwise cancel a finished timer.
            turns().stopAction = 0;
            // The automatic link is taken back and the board's touch ended before the empty link
            // is submitted, so no half-drawn selection remains when the walk resumes.
            cancelAutomaticLink();
            swap::onEnd();
            onSwapEnd({});
        },
        second);
}

void stopSwapTimeCount() {
    cancelTimer(turns().stopAction);
    setSwapCntStatus();
}

// Has no effect; stopSwapTimeCount calls it all the same.
void setSwapCntStatus(int, double) {}

void onSuperActionSwap(double seconds, std::function<void(bool)> endCall) {
    const ui::WidgetPtr tip = widgetAt("swapTip");
    // Without the tip no countdown starts, and endCall is never called.
    if (!tip) return;
    tip->setVisible(true);
    if (auto caption = widgetAt("swapTip/info1")) {
        // Stopped as well as hidden, so that an earlier animation does not keep running unseen.
        caption->stopAllActions();
        caption->setVisible(false);
    }
    if (auto pulse = widgetAt("swapTip/info1/info1")) pulse->stopAllActions();
    setShown("swapTip/info2", true);
    setShown("swapTip/info3", false);
    const ui::WidgetPtr number = widgetAt("swapTip/info2/min");
    if (number) number->setText(wholeSecondsText(seconds));
    TurnState& t = turns();
    // The end is fixed on the clock and each tick measures the rest anew, so late ticks make the
    // number skip but do not lengthen the turn.
    const double deadline = platform::host::C_CLOCK() + seconds;
    t.superSwapEndTime = deadline;
    // Only one countdown ticks: a new one replaces the old, whose end never comes.
    tip->stopAllActions();
    auto ended = std::make_shared<bool>(false);
    auto done = std::make_shared<std::function<void(bool)>>(std::move(endCall));
    // Weak references, because the action belongs to the tip: a strong one would make the tip keep
    // itself alive.
    const std::weak_ptr<Node> weakTip = tip;
    const std::weak_ptr<Node> weakNumber = number;
    tip->runAction(act::repeatForever(act::sequence(
        {act::delay(kCountdownTick), act::callFunc([ended, done, weakTip, weakNumber, deadline] {
             // A tick that still arrives after the end does nothing, so endCall runs at most once.
             if (*ended) return;
             const double remaining = deadline - platform::host::C_CLOCK();
             if (const auto shown = weakNumber.lock()) {
                 const double whole = std::floor(std::max(remaining, 0.0));
                 shown->setText(wholeSecondsText(whole));
                 // The number shrinks during the first half of each second and then holds. With
                 // 2.9 s left it shows 2 at 1 + 1.5 × 0.9 = 2.35; at 2.5 s and below it stays at
                 // 1.75 until the next second begins.
                 shown->setScale(1 + 1.5 * std::max(remaining - whole, 0.5));
             }
             // With a length of 0 the end comes on the first tick, 0.04 s after the start, not
             // inside the call.
             if (remaining > 0) return;
             *ended = true;
             if (const auto on = weakTip.lock()) on->stopAllActions();
             const std::function<void(bool)> call = std::move(*done);
             if (call) call(true);
         })})));
}

void stopRoundTimeCount() {
    if (auto tip = widgetAt("swapTip")) {
        // Stopping the actions removes the countdown itself, so its end callback will not come for
        // this round.
        tip->stopAllActions();
        tip->setVisible(false);
    }
    turns().superSwapEndTime = 0;
    cancelTimer(swap::state().cpuSelectHandler);
    // A computer link still being drawn was chosen for the round that ends here; released later
    // it would reach the rules after the side's turn is over.
    swap::dropCpuSelectEffect();
    // Ends a touch in progress before the board is closed to new ones.
    swap::onEnd();
    swap::canTouch(false);
    setShown("superBtn/round", true);
}

bool endSelectSwap(conf::Cell pos) {
    const ui::WidgetPtr tip = widgetAt("swapTip");
    const bool shown = tip && tip->isVisible();
    // Hidden before the move is submitted, because an accepted move resumes the walk and a later
    // command may open the tip again.
    if (tip) tip->setVisible(false);
    core::battleAction move = moveOf(UserAction::selectSwap);
    move.pos = pos;
    // A refused target leaves the screen as it was: the tip comes back with the open choice.
    if (submit(std::move(move), std::nullopt)) return true;
    // Restores what was there before, so a tip that was already hidden stays hidden.
    if (tip) tip->setVisible(shown);
    return false;
}

// ---- Command handlers ---------------------------------------------------------------------------

Answer waitAllAction(view::PlayState& play, view::ViewCommand& command) {
    State& s = state();
    s.waitFlag = true;
    const auto* payload = view::payloadOf<view::cmd::waitAllAction>(command);
    // A command without a team counts as team 0.
    const int64_t teamId = payload && payload->teamId ? *payload->teamId : 0;
    // Not the local player's turn: the other side has been dealt with in the check, so the walk
    // does not stop here.
    if (systemAutoFuncCheck(teamId)) return goOn;
    // Drops the hook of an earlier timed wait, so that it cannot start a delay during this untimed
    // one.
    turns().waitSwapFunc = nullptr;
    if (s.bf && s.bf->actionTeam) {
        // Opens the board for the acting team by calling the touch handler directly, not through
        // the command walk.
        view::ViewCommand open{view::cmd::swapTouchStatus{s.bf->actionTeam->id, true},
                               std::nullopt, 0};
        swap::swapTouchStatus(play, open);
    }
    // With auto play on, the computer chooses for the player, after the board's status has been
    // set.
    if (s.autoFlag && s.bf) cpuAI(s.bf->selfTeamId);
    return stopAction;
}

Answer waitForSwap(view::PlayState&, view::ViewCommand& command) {
    State& s = state();
    s.waitFlag = true;
    const auto* payload = view::payloadOf<view::cmd::waitForSwap>(command);
    const int64_t teamId = payload && payload->teamId ? *payload->teamId : 0;
    // A missing time becomes -1 and sets no timer, so the turn then has no limit from this
    // handler.
    const double second = payload && payload->second ? *payload->second : -1;
    if (systemAutoFuncCheck(teamId)) return goOn;
    TurnState& t = turns();
    if (s.autoFlag) {
        const std::uint64_t generation = s.generation;
        // Only one automatic choice may be pending. It goes through a timer with no delay, so that
        // it is not made inside this handler, before stopAction has been returned.
        cancelTimer(t.autoChoice);
        t.autoChoice = s.timers->once(
            [generation] {
                if (stale(generation)) return;
                turns().autoChoice = 0;
                if (state().bf) cpuAI(state().bf->selfTeamId);
            },
            0);
    }
    if (second > 0) {
        // The hook keeps the same length as the first wait, so each restart gives the full time
        // again.
        t.waitSwapFunc = [second] { waitForSwapWithDelay(second); };
        waitForSwapWithDelay(second);
    }
    return stopAction;
}

Answer selectSwapPos(view::PlayState&, view::ViewCommand& command) {
    State& s = state();
    s.waitFlag = true;
    const auto* payload = view::payloadOf<view::cmd::selectSwapPos>(command);
    const int64_t teamId = payload && payload->teamId ? *payload->teamId : 0;
    if (systemAutoFuncCheck(teamId)) return goOn;
    setShown("swapTip", true);
    setShown("swapTip/info1", false);
    setShown("swapTip/info2", false);
    setShown("swapTip/info3", true);
    // The cast gives null if the widget is missing or of another kind; the tip is then shown
    // without a new picture.
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(widgetAt("swapTip/info3/img"))) {
        picture->loadTexture(kTargetPicture);
    }
    // Either the computer picks the target or the command goes to the board for the player to
    // pick; never both.
    if (s.autoFlag) {
        if (s.bf) cpuAI(s.bf->selfTeamId);
    } else {
        swap::onSelectSwap(command);
    }
    // The handler does not stop the walk itself. The player's choice comes back through
    // endSelectSwap.
    return goOn;
}

Answer endSelectSwapPos(view::PlayState&, view::ViewCommand&) {
    setShown("swapTip", false);
    return goOn;
}

Answer roundActionStart(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::roundActionStart>(command);
    if (!payload) return goOn;
    const int64_t teamId = payload->teamId.value_or(0);
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(widgetAt("swapTip/info2/self"))) {
        picture->setVisible(true);
        // Without a picture in the command the previous one stays.
        if (payload->img) picture->loadTexture(*payload->img);
    }
    setShown("swapTip/info2/oppo", false);
    const std::uint64_t generation = state().generation;
    // A missing time counts as 0, which ends the turn on the countdown's first tick.
    onSuperActionSwap(payload->second.value_or(0), [teamId, generation](bool running) {
        if (stale(generation)) return;
        if (running) stopSwapTimeCount();
        // The turn ends with the empty link below, not with a computer link still being drawn.
        swap::dropCpuSelectEffect();
        // Held locally, because the calls below may resume the walk and leave the battle.
        const std::shared_ptr<core::battleField> bf = state().bf;
        if (!bf) return;
        // The co-op and duel modes decide who ends the turn, so that both clients stay alike.
        if (bf->turnTimeout) {
            bf->turnTimeout(*bf, teamId);
            return;
        }
        // While the team still owes a target choice, that choice is submitted with no position
        // filled in; otherwise the turn ends with an empty link.
        if (core::isTeamCanOp(*bf, teamId, UserAction::selectSwap)) {
            submit(moveOf(UserAction::selectSwap), teamId);
        } else {
            onSwapEnd({}, teamId);
        }
    });
    return goOn;
}

Answer stopRoundTimeCount(view::PlayState&, view::ViewCommand&) {
    stopRoundTimeCount();
    return goOn;
}

Answer waitForOppoFinish(view::PlayState&, view::ViewCommand&) {
    // The walk stays halted until loadingFinish runs the callback.
    if (state().bf) core::loadingFinish(*state().bf, [] { startPlay(); });
    return stopAction;
}

Answer syncEvent(view::PlayState&, view::ViewCommand&) {
    // Nothing is waited for: the walk goes on directly after the call.
    if (state().bf) core::sync(*state().bf);
    return goOn;
}

Answer initOppo(view::PlayState&, view::ViewCommand&) {
    initOppoPlayer();
    return goOn;
}

Answer actionRoundChange(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::actionRoundChange>(command);
    if (!payload || !payload->round) return goOn;
    int slot = 0;
    const std::shared_ptr<fighterView> fighter = fighterOf(payload->roleId, &slot);
    if (!fighter || !fighter->round) return goOn;
    // Ends a slide still running from the previous change, so that two slides do not pull at the
    // same number.
    if (fighter->roundLabel) fighter->roundLabel->stopAllActions();
    fighter->round->stopAllActions();
    const int64_t round = *payload->round;
    RoundShown& shown = turns().rounds[slot];
    int64_t change = 0;
    // The first sight of a fighter, or another fighter in the same slot, starts a new record. The
    // number's present place becomes its home, and no slide is played because there is no earlier
    // value to compare.
    if (shown.view.lock() != fighter) {
        shown = RoundShown{fighter, round, fighter->round->position()};
    } else {
        change = round - shown.value;
        shown.value = round;
    }
    fighter->round->setVisible(true);
    if (fighter->roundLabel) fighter->roundLabel->setVisible(true);
    fighter->round->setText(std::to_string(round));
    const Vec2 home = shown.home;
    if (change == 0) {
        // Needed even without a change, since the stopped slide may have left the number away from
        // its home.
        fighter->round->setPosition(home);
        return goOn;
    }
    // A rising count comes in from 30 below, a falling one from 30 above: going from 3 to 2 gives
    // -1, so the number starts at home.y + 30 and slides down.
    const double from = change > 0 ? home.y - kRoundSlide : home.y + kRoundSlide;
    fighter->round->setPosition(home.x, from);
    fighter->round->runAction(act::moveTo(scaled(kRoundSlideTime), home));
    return goOn;
}

Answer playerSkillStartEffect(view::PlayState&, view::ViewCommand&) {
    AudioEngine::playEffect("effect_27");
    // Remembered so that playerSkillEnd brightens only a field that was dimmed here.
    turns().playerSkill = true;
    ramp(kBright, kDimmed);
    return stopAction;
}

// After this a following playerSkillEnd passes straight on, without brightening the field or
// stopping the walk.
void clearPlayerSkill() { turns().playerSkill = false; }

Answer playerSkillEnd(view::PlayState&, view::ViewCommand&) {
    TurnState& t = turns();
    // An end without a start must not run the ramp, which would first throw a bright field into
    // grey.
    if (!t.playerSkill) return goOn;
    t.playerSkill = false;
    ramp(kDimmed, kBright);
    return stopAction;
}

Answer setSwapCnt(view::PlayState&, view::ViewCommand&) { return goOn; }

// Only halts; some other call to startPlay has to resume the walk.
Answer wait(view::PlayState&, view::ViewCommand&) { return stopAction; }

Answer bloodEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::bloodEffect>(command);
    const bool second = payload && payload->teamId == 2;
    // The two places mirror each other around x = 320, each 175 away from it, and the negative
    // scale below turns the effect to match.
    const Vec2 place = second ? Vec2{145, 455} : Vec2{495, 455};
    playEffectOnce(kHealArmature, widgetAt("battle_scene"), place, second ? -2 : 2, 2);
    return goOn;
}

Answer damDesEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::damDesEffect>(command);
    int slot = 0;
    const std::shared_ptr<fighterView> fighter =
        payload ? fighterOf(payload->roleId, &slot) : nullptr;
    if (!fighter || !fighter->obj) return goOn;
    // Attached to the fighter at its own origin, so the effect moves with it.
    playEffectOnce(kGuardArmature, fighter->obj, {0, 0}, slot > 10 ? -1 : 1, 1);
    return goOn;
}

Answer dodge(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::dodge>(command);
    int slot = 0;
    const std::shared_ptr<fighterView> fighter =
        payload ? fighterOf(payload->roleId, &slot) : nullptr;
    const ui::WidgetPtr field = widgetAt("battle_scene");
    if (!fighter || !field) return goOn;
    namespace rnd = platform::engine::random;
    // The slot is valid here because the fighter was found.
    const Vec2 spot = state().spaceInfo[slot].pos;
    auto miss = ui::ImageView::create("dispel/miss.png", "miss");
    miss->setPosition(spot.x, spot.y + rnd::intIn(static_cast<int>(kMissRiseLow),
                                                  static_cast<int>(kMissRiseHigh)));
    // Placed on the field and not on the fighter, so the picture does not follow if the fighter
    // moves on.
    field->addChild(miss, kEffectZ);
    const std::weak_ptr<Node> weak = miss;
    // At normal speed the picture rises until 0.3 s, rests until 0.5 s, fades until 1.0 s and is
    // then removed. The walk does not wait for it.
    miss->runAction(act::spawn(
        {act::moveBy(scaled(kMissRiseTime), {0, kMissRise}),
         act::sequence({act::delay(scaled(kMissHold)), act::fadeOut(scaled(kMissFade)),
                        act::callFunc([weak] {
                            if (const auto node = weak.lock()) node->removeFromParent();
                        })})}));
    return goOn;
}

Answer pvpBattleAddEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::pvpBattleAddEffect>(command);
    if (!payload) return goOn;
    const bool own = payload->teamId == 1;
    const ui::WidgetPtr banner = widgetAt(own ? "selfAdd" : "oppoAdd");
    const NodePtr root = state().this_;
    if (!banner || !root) return goOn;
    const Json info = payload->info.value_or(Json::object());
    // Anything other than an object counts as an empty list, which hides all three pictures.
    const Json list = info.is_object() ? info.value("list", Json::array()) : Json::array();
    for (int i = 1; i <= 3; ++i) {
        const std::string path = std::string(own ? "selfAdd" : "oppoAdd") + "/bg/pos" +
                                 std::to_string(i);
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(widgetAt(path));
        if (!picture) continue;
        const std::size_t index = static_cast<std::size_t>(i - 1);
        const conf::SwapKind* kind = nullptr;
        // An entry that is missing or not a whole number leaves `kind` null. A list with one known
        // id fills pos1 and hides pos2 and pos3.
        if (list.is_array() && index < list.size() && list[index].is_number_integer())
            kind = conf::swapList(list[index].get<int>());
        picture->setVisible(kind != nullptr);
        if (kind) picture->loadTexture(std::string(kind->path));
    }
    const std::string prefix = own ? "selfAdd/bg/" : "oppoAdd/bg/";
    for (const char* field : {"top", "info"}) {
        if (auto label = widgetAt(prefix + field)) {
            const Json value = info.is_object() ? info.value(field, Json("")) : Json("");
            // Text is shown as it is, while another value is written out as JSON, so the number 12
            // becomes "12". A missing field clears the label.
            label->setText(value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    // From its margin off the screen's edge to the edge, held, and back.
    const double start = own ? kBannerSlide : -kBannerSlide;
    const double bottom = own ? 494 : 696;
    const auto size = banner->contentSize();
    const Vec2 anchor = banner->anchorPoint();
    banner->stopAllActions();
    // The margins refer to the banner's corner but the position to its anchor, so the anchor's
    // share of the size is added: with a height of 100 and an anchor of 0.5, a bottom of 494
    // becomes 544.
    banner->setPosition(root->pointFromCorner(start + anchor.x * size.width,
                                              bottom + anchor.y * size.height));
    banner->setVisible(true);
    const std::weak_ptr<Node> weak = banner;
    // The two moves are equal and opposite, so the banner ends where it began. The walk resumes
    // after 0.2 + 1.2 + 0.05 = 1.45 s at normal speed.
    banner->runAction(act::sequence(
        {act::moveBy(scaled(kBannerIn), {-start, 0}), act::delay(scaled(kBannerHold)),
         act::moveBy(scaled(kBannerOut), {start, 0}), act::callFunc([weak] {
             if (const auto node = weak.lock()) node->setVisible(false);
             startPlay();
         })}));
    return stopAction;
}

Answer monsterSkillAnimCmd(view::PlayState&, view::ViewCommand&) { return goOn; }

Answer loseEffect2(view::PlayState&, view::ViewCommand&) {
    // The panel is made visible before its drop effect begins; the walk resumes when that effect
    // calls back.
    swap::setPanelVisable(true);
    swap::dropEffect([] { startPlay(); });
    return stopAction;
}

namespace {
// Clears the fields only. Timers are not cancelled here, and the next call of turns() stamps the
// current generation again if it differs.
void resetTurns() { turns() = TurnState{}; }
}  // namespace

TAVO_RESET(resetTurns);

}  // namespace battle::scene
