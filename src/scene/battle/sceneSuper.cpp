// The battle screen's super chain and super attack; see sceneSuper.h.
#include "scene/battle/sceneSuper.h"
#include "platform/resets.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle.h"
#include "scene/battle/sceneFighters.h"
#include "scene/battle/sceneTurns.h"
#include "scene/battle/swap.h"
#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widget.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Armature;
using platform::engine::ArmaturePtr;
using platform::engine::MovementEventType;
using platform::engine::Node;
using platform::engine::ProgressTimer;
using platform::engine::Vec2;
using view::Answer;

// A handler that answers stopAction must leave a timer or action behind that ends in startPlay(),
// because the walk through the commands waits for that call.
constexpr Answer goOn = Answer::goOn;
constexpr Answer stopAction = Answer::stopAction;

// The gauge: engine value 0 to 150, 50 a segment; the ring shows a full gauge as 64 %.
constexpr double kSegment = 50;
constexpr double kGaugeFull = 150;
constexpr double kRingOfFull = 64;
constexpr int kGlowZ = 206;
constexpr Vec2 kGlowAt{40, 65};
constexpr const char* kGlow = "ui_shanguang";

constexpr double kBannerBelowTop = 150;
constexpr double kBannerSlide = 0.1;
constexpr double kBannerLeft = -640;
constexpr double kBannerRight = 1280;
// The three x values form one lane: the text enters from the left edge value, the backing from the
// right one, they meet at the centre, and both leave to the right.
constexpr double kBannerCentre = 320;
// The text must stay above its backing, and the flash lies under both, so the three z values keep
// this order.
constexpr int kBannerTextZ = 100;
constexpr int kBannerBackZ = 99;
constexpr int kFlashZ = 98;
constexpr const char* kFlash = "function_6";
constexpr int kGrey = 100;
constexpr int kWhite = 255;

constexpr Vec2 kTallyAt{280, 500};
constexpr double kTallyScale = 1.2;
constexpr double kTallyNumberScale = 0.7;
constexpr double kTallyNumberPulse = 0.9;
constexpr double kTallyNumberRaise = 5;
constexpr double kTallyStep = 0.2;
constexpr double kTallyMaxRise = 20;
constexpr double kResultSlide = 0.2;
constexpr double kResultHold = 1;
constexpr double kResultResume = 0.1;
constexpr int kTallyZ = 100;

constexpr double kStepAside = 500;
constexpr double kStepAsideTime = 1;
constexpr int kSummonZ = 100;
constexpr Vec2 kSummonBodyAt{100, -100};
constexpr double kSummonStartAbove = 400;
constexpr double kSummonBob = 0.5;
constexpr double kSummonWait = 0.5;
constexpr double kSummonDescent = 1;
constexpr double kSummonLand = 0.1;
constexpr double kSummonHold = 1.5;
constexpr double kFieldDesignHeight = 1136;
constexpr double kShakeStep = 0.05;
constexpr double kLeaveWait = 3;
constexpr double kLeaveFly = 1;
constexpr double kLeaveScale = 1.5;
constexpr double kFieldBack = 0.5;
constexpr double kCurveDrop = 200;
constexpr double kWalkBack = 1;
constexpr double kLeaveResume = 2.1;
constexpr const char* kSummonArmature = "summon_anim_001";

double screenHeight() { return globals::state().Screen.height; }

// Looks a widget up by its layout path. A missing entry or one without a node is printed and gives
// null, so callers test the result and carry on without that piece.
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

void setFieldTone(int tone) {
    if (auto bg = widgetAt("battle_scene/bg")) bg->setColor({tone, tone, tone});
}

// Takes the pointer by reference so that the caller's own copy is cleared as well; an empty
// pointer is left alone, which lets handlers call it without asking first.
void detach(NodePtr& node) {
    if (!node) return;
    // Stopping the actions first also cancels their closing callbacks: a backing banner detached
    // before it reaches the centre no longer brings up the flash.
    node->stopAllActions();
    node->removeFromParent();
    node = nullptr;
}

std::shared_ptr<ProgressTimer> addRing(const ui::WidgetPtr& parent, const std::string& picture,
                                       int z, bool reverse, double rotation, Vec2 scale,
                                       Vec2 at) {
    // The ring starts empty, and null comes back when the parent is absent or the ring cannot be
    // made, so users of the stored pointer test it. A scale of -1 mirrors the picture on that
    // axis.
    if (!parent) return nullptr;
    auto ring = ProgressTimer::create(platform::engine::Sprite::create(picture));
    if (!ring) return nullptr;
    ring->setType(platform::engine::ProgressType::radial);
    ring->setReverseDirection(reverse);
    ring->setRotation(rotation);
    ring->setScale(scale.x, scale.y);
    ring->setPosition(at);
    ring->setPercentage(0);
    parent->addChild(ring, z);
    return ring;
}

// The drawn fighter of a battleRole id and its slot, or null.
std::shared_ptr<fighterView> fighterOf(int64_t roleId, int& slotOut) {
    // Two lookups: role id to slot, then slot to the drawn view. A view without a sprite counts as
    // not drawn, so callers may use view->sprite untested.
    State& s = state();
    const auto slot = s.playerToPostion.find(roleId);
    if (slot == s.playerToPostion.end()) return nullptr;
    const auto found = s.Role.find(slot->second);
    if (found == s.Role.end() || !found->second || !found->second->sprite) return nullptr;
    // Written only on success; after a null result the caller's slot keeps the value it had.
    slotOut = slot->second;
    return found->second;
}

// The role ids of a command's `hideList`; an entry that is not a whole number is skipped.
std::vector<int64_t> idsOf(const view::Value& list) {
    std::vector<int64_t> ids;
    // A missing list or one that is not an array gives no ids, so the loops of the callers simply
    // do not run.
    if (!list || !list->is_array()) return ids;
    for (const Json& entry : *list) {
        if (entry.is_number_integer()) ids.push_back(entry.get<int64_t>());
    }
    return ids;
}

// The home spot of a slot; a slot that is not in spaceInfo gives the origin.
Vec2 spotOf(int slot) {
    const auto found = state().spaceInfo.find(slot);
    return found == state().spaceInfo.end() ? Vec2{} : found->second.pos;
}

// ---- The result tally ---------------------------------------------------------------------------

struct Level {
    // Besides naming the picture, the number picks the sound of the result: level 0 plays
    // system_41 and level 3 plays system_44.
    int level;
    const char* picture;
};

// The bounds are tested from the top down, so the order matters: 5 links give level 0, 6 to 8
// level 1, 9 and 10 level 2, and 11 or more level 3.
Level levelOf(int64_t cnt) {
    if (cnt > 10) return {3, "dispel/lian4.png"};
    if (cnt >= 9) return {2, "dispel/lian3.png"};
    if (cnt >= 6) return {1, "dispel/lian2.png"};
    return {0, "dispel/lian1.png"};
}

// The link counter rises with each link, then the level's picture passes and the walk resumes.
void runTally(int64_t cnt) {
    // Everything is scheduled up front on the battle's timers, with delays worked out from cnt.
    // The count must be at least 1, since the rise per link divides by it; afterSuperSwap handles
    // zero and less before it comes here.
    State& s = state();
    if (!s.this_) return;
    const double y = superActionY();
    const Level level = levelOf(cnt);
    NodePtr counter;
    NodePtr number;
    if (auto hit = widgetAt("swapPanel/hit")) {
        // The tally works on a clone, so the text, scale and place of the swap panel's own counter
        // stay as they are.
        counter = hit->clone();
        counter->setTexture("dispel/combos.png");
        counter->setVisible(true);
        counter->setScale(kTallyScale);
        counter->setPosition(kTallyAt);
        s.this_->addChild(counter, kTallyZ);
        number = counter->childByName("label");
        if (number) {
            number->setText("0");
            number->setScale(kTallyNumberScale);
            number->setPosition(number->position().x,
                                number->position().y + kTallyNumberRaise);
        }
    }
    // The climb per link is shared out so that the counter does not pass the result's height, but
    // is at most 20. On a screen 1136 high y is 986: 10 links would allow 48.6 and get 20, 30
    // links get 16.2 each.
    const double rise = std::min((y - kTallyAt.y) / static_cast<double>(cnt), kTallyMaxRise);
    // The timers hold the nodes weakly: if the counter is removed early, or was never made, the
    // remaining ticks still play their sounds and touch no node.
    const std::weak_ptr<Node> weakCounter = counter;
    const std::weak_ptr<Node> weakNumber = number;
    for (int64_t i = 1; i <= cnt; ++i) {
        // Link i fires (i - 1) * 0.2 s after the start, so the first one shows at once. The index
        // is captured by value because each tick writes its own number.
        s.timers->once(
            [weakCounter, weakNumber, i, rise] {
                if (auto shown = weakNumber.lock()) {
                    shown->setText(std::to_string(i));
                    shown->stopAllActions();
                    shown->runAction(act::sequence(
                        {act::scaleTo(kTallyStep / 2, kTallyNumberPulse),
                         act::scaleTo(kTallyStep / 2, kTallyNumberScale)}));
                }
                if (auto badge = weakCounter.lock()) {
                    badge->setPosition(kTallyAt.x, kTallyAt.y + rise * static_cast<double>(i));
                }
                // The ten sounds go round: link 1 plays system_31, link 10 system_40, and link 11
                // starts again at system_31.
                AudioEngine::playEffect("system_" + std::to_string((i - 1) % 10 + 31));
            },
            static_cast<double>(i - 1) * kTallyStep);
    }
    const double shown = static_cast<double>(cnt) * kTallyStep;
    // The picture is made only when the first timer fires, yet the second timer has to find it.
    // Both share this holder: the first fills it, and the second finds it empty if no picture was
    // made.
    auto result = std::make_shared<std::weak_ptr<Node>>();
    s.timers->once(
        [weakCounter, result, level, y] {
            if (auto badge = weakCounter.lock()) badge->removeFromParent();
            const NodePtr& root = state().this_;
            auto picture = platform::engine::Sprite::create(level.picture);
            if (!root || !picture) return;
            picture->setPosition(kBannerLeft, y);
            root->addChild(picture, kTallyZ);
            AudioEngine::playEffect("system_" + std::to_string(41 + level.level));
            picture->runAction(act::moveTo(kResultSlide, {kBannerCentre, y}));
            *result = picture;
        },
        shown);
    // The picture needs 0.2 s to reach the centre and stays there for 1 s before it slides out and
    // removes itself.
    s.timers->once(
        [result, y] {
            if (auto picture = result->lock()) {
                picture->runAction(act::sequence(
                    {act::moveTo(kResultSlide, {kBannerRight, y}),
                     act::callFunc([](const NodePtr& node, platform::engine::Action&) {
                         node->removeFromParent();
                     })}));
            }
        },
        shown + kResultSlide + kResultHold);
    // A timer of its own, so play resumes even when no counter or picture could be made. For 5
    // links that is 1 + 0.2 + 1 + 0.1 = 2.3 s, halfway through the picture's slide out.
    s.timers->once([] { startPlay(); }, shown + kResultSlide + kResultHold + kResultResume);
}

// ---- The summon attack --------------------------------------------------------------------------

// The figure lands: the field rises to the figure, the sound and the animation play once (then
// hold on their first frame) and the walk resumes 1.5 s later.
void landSummon(const std::weak_ptr<Node>& weakImage, Vec2 rest) {
    const auto image = weakImage.lock();
    const ui::WidgetPtr field = widgetAt("battle_scene");
    if (!image || !field) return;
    // Half of what the screen lacks against the design height: 960 gives a lift of 88, 1136 gives
    // none. endSuperAttack computes the same amount to lower the field, so the two formulas must
    // stay alike.
    const double lift = (kFieldDesignHeight - screenHeight()) / 2;
    field->runAction(act::moveBy(scaled(kSummonLand), {0, lift}));
    // The descent ended 100 below the rest point, so this short move springs the figure back up to
    // it before sound and animation start.
    image->runAction(act::sequence(
        {act::moveTo(scaled(kSummonLand), rest), act::callFunc([] {
             AudioEngine::playEffect("effect_24");
             // Empty when the summon armature is not registered; the landing then has its sound
             // only.
             if (const ArmaturePtr& anim = superState().superAnim) {
                 anim->getAnimation().setMovementEventCallFunc(
                     [](Armature& self, MovementEventType type, const std::string&) {
                         if (type == MovementEventType::Complete) {
                             self.getAnimation().gotoAndPause(0);
                         }
                     });
                 anim->getAnimation().playWithIndex(0, 0);
             }
             // The wait counts from the landing and not from the end of the animation, so play
             // goes on even without an animation.
             performWithDelayBattle([] { startPlay(); }, kSummonHold);
         })}));
}

// The staged role walks back to its spot and shows its HP bar on arrival.
void walkBack(const std::shared_ptr<fighterView>& view, int slot) {
    playAnim2(view, "wait");
    // The sprite holds this action, and the view holds the sprite; a strong pointer in the
    // callback would keep the view alive for as long as the action exists.
    const std::weak_ptr<fighterView> weak = view;
    view->sprite->runAction(act::sequence(
        {act::moveTo(scaled(kWalkBack), spotOf(slot)), act::callFunc([weak] {
             if (auto fighter = weak.lock(); fighter && fighter->hpBarBg) {
                 // Undoes the hiding in preSuperAttack, and only on arrival, so the bar is not
                 // seen during the walk.
                 fighter->hpBarBg->setVisible(true);
             }
         })}));
}

}  // namespace

// The one record of the rings, glow, banners and summon figure that the handlers hand on to each
// other between commands.
SuperState& superState() {
    static SuperState s;
    return s;
}

// The common height of banners and result picture, 150 below the top edge: 986 on a screen 1136
// high.
double superActionY() { return screenHeight() - kBannerBelowTop; }

// ---- Set-up -------------------------------------------------------------------------------------

void initSwapStatus() {
    SuperState& u = superState();
    const ui::WidgetPtr bg = widgetAt("swapCnt/bg");
    u.swapLoading = addRing(bg, "dispel/chaojijindu.png", 1, true, 35, {-1, -1}, {-7, 0});
    u.swapLoading2 = addRing(bg, "dispel/chaojijindu2.png", 2, false, -30, {-1, 1}, {-4, 0});
    if (auto number = widgetAt("swapCnt/cnt")) {
        number->setText("0");
        number->setVisible(false);
    }
    setShown("swapCnt/full", false);
    setShown("swapCnt/tap", false);
    // A glow left from before goes away, and its pointer with it, so changeSuperChainCount can add
    // a new one to this gauge.
    detach(u.swapLoadingRunning);
    // The goddess link-point bar starts empty, all its points to go.
    if (auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(widgetAt("swapPanel/swapLoading/bar")))
        bar->setPercent(0);
    if (auto left = widgetAt("swapPanel/swapNum/num")) left->setText("15");
}

// Only forgets the pointers and the flip flag. Unlike detach it takes no node off its parent and
// stops no action.
void clearSuperEffect() { superState() = SuperState{}; }

// ---- Command handlers ---------------------------------------------------------------------------

Answer changeSuperChainCount(view::PlayState&, view::ViewCommand& command) {
    State& s = state();
    SuperState& u = superState();
    const auto* payload = view::payloadOf<view::cmd::updateSuperChainCount>(command);
    // The gauge belongs to the player's own team; counts of the other team, or without a battle,
    // change nothing.
    if (!payload || !s.bf || payload->teamId != s.bf->selfTeamId) return goOn;
    // While the super chain is closed the count is taken as 0, which empties the ring, hides both
    // hints and removes the glow through the same path as a real zero.
    const double count = s.bf->superChainOpen ? payload->count.value_or(0) : 0;
    if (u.swapLoading) {
        // A count of 75 is half the gauge and draws 75 / 150 * 64 = 32 percent of the ring.
        u.swapLoading->setPercentage(count / kGaugeFull * kRingOfFull);
        u.swapLoading->setVisible(true);
    }
    // The picture changes at whole segments: 49 still shows the first one, 50 the second, and 100
    // and above the third.
    const char* level = count < kSegment       ? "dispel/xingdongdian02.png"
                        : count < 2 * kSegment ? "dispel/xingdongdian03.png"
                                               : "dispel/xingdongdian04.png";
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(widgetAt("swapCnt/top/Image_55")))
        picture->loadTexture(level);
    // The two hints exclude each other: tap from 50 to just under 150, full from 150 on, neither
    // below 50.
    setShown("swapCnt/tap", count >= kSegment && count < kGaugeFull);
    setShown("swapCnt/full", count >= kGaugeFull);
    if (count < kSegment) {
        detach(u.swapLoadingRunning);
        return goOn;
    }
    // Already glowing (and still on this gauge): nothing to add.
    if (u.swapLoadingRunning && u.swapLoadingRunning->parent()) return goOn;
    const ui::WidgetPtr gauge = widgetAt("swapCnt");
    // Without the registered armature the gauge works as usual, only without its glow.
    if (!gauge || !platform::engine::armatureRegistry().isRegistered(kGlow)) return goOn;
    ArmaturePtr glow = Armature::create(kGlow);
    if (!glow) return goOn;
    glow->setScale(0.5);
    glow->setPosition(kGlowAt);
    gauge->addChild(glow, kGlowZ);
    glow->getAnimation().playWithIndex(0, 1);
    // Kept so that the next update finds the glow and does not stack a second one on top.
    u.swapLoadingRunning = glow;
    return goOn;
}

Answer startSuperAction(view::PlayState&, view::ViewCommand& command) {
    State& s = state();
    SuperState& u = superState();
    // The swap's own start comes before the test for a screen root, so it happens even where no
    // banner can be shown.
    swap::startSuperAction(command);
    // The field stays grey through the super swap until endSuperSwap sets it back to white.
    setFieldTone(kGrey);
    setShown("swapTip/info1/count", false);
    setShown("swapTip/info3", false);
    if (!s.this_) return goOn;
    // A start while the last banners still stand replaces them rather than leaving them behind.
    detach(u.superActionImage1);
    detach(u.superActionImage2);
    const double y = superActionY();
    auto text = platform::engine::Sprite::create("dispel/chaijitext.png");
    auto back = platform::engine::Sprite::create("dispel/chaojiBG.png");
    // The banners come as a pair: if one picture fails to load, neither is added.
    if (!text || !back) return goOn;
    text->setPosition(kBannerLeft, y);
    back->setPosition(kBannerRight, y);
    s.this_->addChild(text, kBannerTextZ);
    s.this_->addChild(back, kBannerBackZ);
    u.superActionImage1 = text;
    u.superActionImage2 = back;
    text->runAction(act::moveTo(scaled(kBannerSlide), {kBannerCentre, y}));
    // The flash hangs on the end of the backing's slide, so it appears when the banners meet. The
    // callback reads the root anew, as the screen may have changed by then.
    back->runAction(act::sequence(
        {act::moveTo(scaled(kBannerSlide), {kBannerCentre, y}), act::callFunc([y] {
             const NodePtr& root = state().this_;
             // Low-memory devices do not load the flash; the banners come without it.
             if (!root || !platform::engine::armatureRegistry().isRegistered(kFlash)) return;
             ArmaturePtr flash = Armature::create(kFlash);
             if (!flash) return;
             flash->setPosition(kBannerCentre, y);
             root->addChild(flash, kFlashZ);
             flash->getAnimation().setSpeedScale(1);
             // The flash is not kept in the state; it takes itself off the root once its animation
             // completes.
             flash->getAnimation().setMovementEventCallFunc(
                 [](Armature& self, MovementEventType type, const std::string&) {
                     if (type == MovementEventType::Complete) self.removeFromParent();
                 });
             flash->getAnimation().playWithIndex(0, 0);
         })}));
    // Play does not wait for the banners; they slide while the next commands run.
    return goOn;
}

Answer superTimeCounter(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::superTimeCounter>(command);
    setShown("swapTip/info2/self", false);
    setShown("swapTip/info2/oppo", false);
    setShown("swapTip/info1/count", false);
    // Stored before the countdown starts, because the callback reads the team from here when it
    // fires. A missing payload or team counts as 0.
    turns().superTeamId = payload ? payload->teamId.value_or(0) : 0;
    // The countdown can outlive its screen. The generation taken now is compared when it ends, so
    // an old countdown cannot end the swap of a newer screen.
    const std::uint64_t generation = state().generation;
    onSuperActionSwap(payload ? payload->second.value_or(0) : 0, [generation](bool) {
        if (state().generation != generation) return;
        // Both clocks are stopped before the swap is ended with an empty argument for the team
        // stored above.
        stopSwapTimeCount();
        stopRoundTimeCount();
        onSwapEnd({}, turns().superTeamId);
    });
    return goOn;
}

Answer afterSuperSwap(view::PlayState&, view::ViewCommand& command) {
    SuperState& u = superState();
    const auto* payload = view::payloadOf<view::cmd::afterSuperSwap>(command);
    const int64_t cnt = payload ? payload->cnt.value_or(0) : 0;
    // Without links there is nothing to count: banners and caption go at once and play continues.
    // This also keeps zero away from the division in runTally.
    if (cnt <= 0) {
        detach(u.superActionImage1);
        detach(u.superActionImage2);
        if (auto caption = widgetAt("swapTip/info1/info1")) caption->stopAllActions();
        setShown("swapTip/info1", false);
        return goOn;
    }
    if (!state().this_) return goOn;  // no screen: nothing to count on
    if (!u.superActionImage1 && !u.superActionImage2) {
        runTally(cnt);
        return stopAction;
    }
    // The banners leave first; the tally starts when they are gone.
    const double y = superActionY();
    for (NodePtr* banner : {&u.superActionImage1, &u.superActionImage2}) {
        // The state gives up the banner before the exit starts. It then belongs to the tree alone
        // and removes itself, and a new startSuperAction cannot cut its exit short.
        const NodePtr node = std::exchange(*banner, nullptr);
        if (!node) continue;
        // Ends an entry slide that is still running, which would pull against the exit, and with
        // it a flash not yet started.
        node->stopAllActions();
        node->runAction(act::sequence(
            {act::moveTo(scaled(kBannerSlide), {kBannerRight, y}),
             act::callFunc([](const NodePtr& gone, platform::engine::Action&) {
                 gone->removeFromParent();
             })}));
    }
    performWithDelayBattle([cnt] { runTally(cnt); }, kBannerSlide);
    return stopAction;
}

Answer endSuperSwap(view::PlayState&, view::ViewCommand&) {
    setFieldTone(kWhite);
    return goOn;
}

Answer preSuperAttack(view::PlayState&, view::ViewCommand& command) {
    State& s = state();
    SuperState& u = superState();
    const auto* payload = view::payloadOf<view::cmd::preSuperAttack>(command);
    const ui::WidgetPtr field = widgetAt("battle_scene");
    // Answering goOn matters here: no figure would land, so nothing would resume the play.
    if (!s.this_ || !field) return goOn;  // nothing to stage on
    // Each drawn fighter of the list hides its HP bar and runs off sideways; ids that are not
    // drawn are skipped. endSuperAttack brings back the ids of its own list.
    for (int64_t id : idsOf(payload ? payload->hideList : view::Value{})) {
        int slot = 0;
        const auto view = fighterOf(id, slot);
        if (!view) continue;
        if (view->hpBarBg) view->hpBarBg->setVisible(false);
        // Slots above 10 are the opposing side. The flag stays in the state, as the figure's
        // place, its facing and its later exit in endSuperAttack depend on it; with several
        // fighters the last drawn one decides.
        u.flip = slot > 10;
        const Vec2 spot = spotOf(slot);
        // Own fighters move 500 to the right, opposing ones 500 to the left: a spot at x 200 in
        // slot 2 leads to 700, one at 440 in slot 12 to -60.
        view->sprite->runAction(act::moveTo(
            scaled(kStepAsideTime), {spot.x + (u.flip ? -kStepAside : kStepAside), spot.y}));
        playAnim2(view, "run");
    }
    // A figure still standing from an earlier summon is removed before the new one takes its place
    // in the state.
    detach(u.image);
    u.superAnim = nullptr;
    const double width = field->contentSize().width;
    const double height = field->contentSize().height;
    // The figure rests off the middle, on a side chosen by the flag: in a field 640 wide at x 240
    // when flipped and at 400 otherwise.
    const Vec2 rest{width * (u.flip ? 6 : 10) / 16, height / 2 - 50};
    // Two nested nodes keep the moves apart: the outer one carries place, mirroring and descent,
    // the inner one bobs. On a single node the endless bobbing and the descent would both set the
    // position.
    NodePtr image = Node::create();
    NodePtr body = Node::create();
    image->addChild(body);
    // Without the armature the figure is an empty node that goes through the same steps, so
    // landSummon is still reached and play resumes.
    if (platform::engine::armatureRegistry().isRegistered(kSummonArmature)) {
        if (ArmaturePtr anim = Armature::create(kSummonArmature)) {
            anim->setPosition(kSummonBodyAt);
            body->addChild(anim);
            u.superAnim = anim;
        }
    }
    image->setScale(u.flip ? -1 : 1, 1);
    image->setPosition(rest.x, rest.y + kSummonStartAbove);
    field->addChild(image, kSummonZ);
    u.image = image;
    body->runAction(act::repeatForever(act::sequence(
        {act::moveTo(scaled(kSummonBob), {0, 90}), act::moveTo(scaled(kSummonBob), {0, 70})})));
    const std::weak_ptr<Node> weakImage = image;
    // The figure hangs 400 above its rest point for 0.5 s, sinks in 1 s to 100 below it, and hands
    // over to landSummon, which later restarts the play.
    performWithDelayBattle(
        [weakImage, rest] {
            const auto descending = weakImage.lock();
            if (!descending) return;
            descending->runAction(act::sequence(
                {act::moveTo(scaled(kSummonDescent), {rest.x, rest.y - 100}),
                 act::callFunc([weakImage, rest] { landSummon(weakImage, rest); })}));
        },
        kSummonWait);
    return stopAction;
}

Answer endSuperAttack(view::PlayState&, view::ViewCommand& command) {
    State& s = state();
    const auto* payload = view::payloadOf<view::cmd::endSuperAttack>(command);
    if (!s.this_) return goOn;
    // The shake moves to absolute offsets, not by steps, so its last target of 0, 0 puts the root
    // back exactly at the origin. Nine steps of 0.05 make 0.45 s.
    std::vector<platform::engine::ActionPtr> shake;
    for (const Vec2 to : {Vec2{0, 20}, Vec2{0, -20}, Vec2{20, 20}, Vec2{-20, 20}, Vec2{0, 10},
                          Vec2{0, -10}, Vec2{10, 10}, Vec2{-10, 10}, Vec2{0, 0}}) {
        shake.push_back(act::moveTo(scaled(kShakeStep), to));
    }
    s.this_->runAction(act::sequence(std::move(shake)));
    // The ids are copied out because the callbacks that need them run seconds after this handler
    // has returned.
    const std::vector<int64_t> ids = idsOf(payload ? payload->hideList : view::Value{});
    performWithDelayBattle(
        [ids] {
            SuperState& u = superState();
            const ui::WidgetPtr field = widgetAt("battle_scene");
            // Only a staged summon has a figure to send off and a raised field to lower.
            const NodePtr image = u.image;
            if (!image) return;
            if (field) {
                // The counterpart of the lift in landSummon, by the same formula; the move is
                // relative, so field and figure go through one raise and one lowering.
                const double drop = (kFieldDesignHeight - screenHeight()) / 2;
                field->runAction(act::moveBy(scaled(kFieldBack), {0, -drop}));
            }
            const double width = field ? field->contentSize().width : 0;
            const double height = field ? field->contentSize().height : 0;
            const Vec2 start = image->position();
            // The exit lies 200 outside the field: past the right edge for a flipped figure, past
            // the left one otherwise.
            const Vec2 end{u.flip ? width + 200 : -200, height - 50};
            // The x scale keeps the sign set in preSuperAttack; with the other sign the figure
            // would turn round while it grows. Growth and flight are separate actions and run at
            // the same time.
            image->runAction(act::scaleTo(scaled(kLeaveFly), u.flip ? -kLeaveScale : kLeaveScale,
                                          kLeaveScale));
            image->runAction(act::sequence(
                {act::easeInOut(act::bezierTo(scaled(kLeaveFly), {start.x, start.y - kCurveDrop},
                                              {end.x, end.y - kCurveDrop}, end),
                                1),
                 act::callFunc([ids] {
                     SuperState& st = superState();
                     detach(st.image);
                     st.superAnim = nullptr;
                     // The fighters are looked up again at this moment, so one that is no longer
                     // drawn is skipped. They walk back only after the figure has gone.
                     for (int64_t id : ids) {
                         int slot = 0;
                         if (const auto view = fighterOf(id, slot)) walkBack(view, slot);
                     }
                 })}));
        },
        kLeaveWait);
    // Scheduled outside the callback above, so play resumes even when there was no figure. The 2.1
    // s after the wait cover 1 s of flight, 1 s of walking back and 0.1 s to spare.
    performWithDelayBattle([] { startPlay(); }, kLeaveWait + kLeaveResume);
    return stopAction;
}

Answer setSpBtnStatus(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::setSpBtnStatus>(command);
    // A missing payload or flag counts as off.
    const bool flag = payload && payload->flag.value_or(false);
    for (const auto& [slot, view] : state().Role) {
        // Dead fighters and those without an SP panel are passed over, so switching on does not
        // bring a dead fighter's panel back.
        if (!view || view->isDead || !view->powerBg) continue;
        // roleinfo takes precedence and info stands in when it is empty; with neither, the fighter
        // is skipped, as are those of teams other than 1.
        const core::battleRole* role = view->roleinfo ? view->roleinfo.get() : view->info.get();
        if (!role || role->teamId != 1) continue;
        // Off: the touches only; the panels stay as they are shown.
        if (flag) view->powerBg->setVisible(true);
        if (view->spTouch) view->spTouch(flag);
    }
    return goOn;
}

Answer updateSuperRoundCnt(view::PlayState&, view::ViewCommand&) { return goOn; }

// ---- Super round --------------------------------------------------------------------------------

void updateRoundPercent(double percent, int64_t id) {
    // The percent is a fraction that is stretched to the visible arc of each ring: 0.5 draws 37.5
    // on the first and 35 on the second. Any id other than 1 means the second ring, and a ring not
    // yet made is skipped.
    State& s = state();
    if (id == 1) {
        if (s.superLoading) s.superLoading->setPercentage(75 * percent);
    } else if (s.superLoading2) {
        s.superLoading2->setPercentage(70 * percent);
    }
}

bool checkAndStartSuperSwap() {
    State& s = state();
    // The engine decides whether the player's team may enter the super action. On false neither
    // the sound nor the play has been started; on true both have.
    if (!s.bf || !::battle::battle::enterSuperAction(*s.bf, s.bf->selfTeamId)) return false;
    AudioEngine::playEffect("system_29");
    startPlay();
    return true;
}

void resetSuper() { superState() = SuperState{}; }

TAVO_RESET(resetSuper);

}  // namespace battle::scene
