// The goddesses' shows, the link-point bar and the star-quest tips; see sceneHost.h.
#include "scene/battle/sceneHost.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

#include "battle/conf.h"
#include "battle/core.h"
#include "scene/battle/monster.h"
#include "scene/battle/scene.h"
#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/battleCount.h"
#include "common/template/data/wish.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "platform/engine/armature.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widget.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/tool_remote.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace engine = platform::engine;
namespace kit = ::scene::kit;
namespace rnd = platform::engine::random;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using platform::engine::Vec2;
using view::Answer;

constexpr double kTipWidth = 275;    // a wider tip text is scaled down to it
constexpr double kTipTop = 70;       // the tip's distance below the screen's top
// It serves twice: the tip is placed with its right edge this far outside the parent's right edge
// and then moves left by the same amount, so it comes to rest flush with that edge.
constexpr double kTipSlide = 300;    // it starts that far outside the right edge
constexpr double kTipIn = 0.5;
constexpr double kTipHold = 1;
constexpr double kTipOut = 0.5;
// The three panel times add up to 1.15 s for one item; glow() waits for the same sum, so a change
// here also changes how long the fighters stay lit.
constexpr double kPanelIn = 0.25;   // a wish item's panel fades in,
constexpr double kPanelHold = 0.75; // stays,
constexpr double kPanelOut = 0.15;  // and fades out
constexpr double kPanelStart = 50;  // its opacity when it appears
constexpr const char* kWishGlow = "effects_a997";
constexpr int kWishGlowZ = 100;

// The descent show.
constexpr double kStreakEvery = 0.5;   // a handful of streaks rises this often
constexpr double kBackdropLoop = 0.75; // the backdrop scrolls from y 800 to 2400 in this time
constexpr int kTitleZ = 9999;          // the title's pictures, and their flashes above them
// With all five pictures loaded they appear at 0, 0.3, 0.6, 0.9 and 1.2 s. The last flash runs
// from 1.44 to 1.54 s, the title starts to leave at 1.64 s and is gone at about 2.09 s, when
// hostSkill2 takes over.
constexpr double kTitleStep = 0.3;     // one title picture after another
constexpr double kTitleIn = 0.25;
constexpr double kTitleFlashAt = 0.24; // after the picture appeared
constexpr double kTitleFlash = 0.1;
constexpr double kTitleGap = 0.1;      // after the last flash, before the title leaves
constexpr double kTitleNarrow = 0.25;
constexpr double kTitleOff = 0.2;
constexpr double kStageTwoAt = 0.2;    // the portraits start after this
constexpr double kFlight = 0.9;
constexpr double kGrow = 0.5;          // the portrait grows from 0.5 to 1.3 during the flight
constexpr double kBob = 0.4;           // up 20 px, then down, each this long
// One bob up and down takes 0.8 s, so 2.5 s ends in the middle of a bob; flyPortrait's flyOff
// therefore puts the portrait back at its resting height before it leaves.
constexpr double kStay = 2.5;          // bobbing, before it flies off
constexpr double kNarrow = 0.1;
constexpr double kLeave = 0.3;
constexpr double kFeatherAt = 0.8;     // the feather picture opens after this
constexpr double kBackdropOut = 0.5;
constexpr double kBannerAfter = 0.5;   // after the show is parked
constexpr double kOffScreen = 2000;    // the show's left margin while idle
constexpr double kOffTop = 1500;       // what leaves flies up to this height
constexpr double kPortraitStart = 1300;

// The goddess-skill banner and the skill-name banner.
constexpr double kPulse = 1;
constexpr double kSlide = 500;         // the skill name starts this far left of its place
constexpr double kSlideAfter = 0.1;
constexpr double kSlideIn = 0.2;
constexpr double kNameHold = 0.5;
constexpr double kNameOut = 0.4;
constexpr double kBuffRounds = 3;      // the goddess skill's buffs last this many rounds

// The one record shared by the tip queue, the wish show and the descent's portrait counter.
// Callbacks that run frames later read it directly, so its values must be set before the actions
// that use them are started.
HostState host;
// The skill-name banner's placement in the layout, taken the first time it is shown.
std::optional<ui::LayoutParameter> namePos;

// The widget of the screen's tree, or null without a screen (a missing one is printed).
ui::WidgetPtr widgetAt(std::string_view path) {
    // The check on this_ comes first because state().widget is meant for a running screen. Callers
    // treat null as "leave this part out", which is why nearly each use sits in an if.
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// The local side: the record the battle's `selfTeamId` names.
role::team* localTeam(core::battleField& bf) {
    // Any id other than 2 selects team1.
    return bf.selfTeamId == 2 ? &bf.team2 : &bf.team1;
}

// A whole number from a command field: an integer, or a number without a fraction.
std::optional<int64_t> wholeNumber(const view::Value& value) {
    // An absent value gives nullopt, as does one that is not a number. 3 and 3.0 both give 3,
    // while 3.5 gives nullopt.
    if (!value) return std::nullopt;
    if (value->is_number_integer()) return value->get<int64_t>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // isfinite is needed beside the floor test, since infinity equals its own floor and would
        // otherwise reach the cast, which has no defined result for it.
        if (std::isfinite(number) && std::floor(number) == number)
            return static_cast<int64_t>(number);
    }
    return std::nullopt;
}

// A whole number from a record's field: an integer, or a number without a fraction.
std::optional<int64_t> wholeField(const Json& record, const char* field) {
    // A missing field and a field of the wrong kind look the same to the caller: nullopt. Both
    // callers check first that the record is an object.
    const auto found = record.find(field);
    if (found == record.end()) return std::nullopt;
    return wholeNumber(view::Value(*found));
}

// Lights a fighter's body for the length of one item.
void glow(const fighterView& view) {
    // The registration is tested before create, so a fighter without a body on screen, or a
    // missing effect, just goes without the light while the item's panel still plays.
    if (!view.obj || !platform::engine::armatureRegistry().isRegistered(kWishGlow)) return;
    auto armature = platform::engine::Armature::create(kWishGlow);
    if (!armature) return;
    armature->setBlendFunc(platform::engine::kAdditiveBlend);
    armature->setScale(1.6);
    armature->setPosition({0, 0});
    armature->getAnimation().setSpeedScale(0.5);
    armature->getAnimation().playWithIndex(0, 1);
    view.obj->addChild(armature, kWishGlowZ);
    // The callback holds the armature weakly because the action runs on that same armature: a
    // strong pointer in it could keep the two alive through each other.
    const std::weak_ptr<platform::engine::Armature> weak = armature;
    // The wait is 0.25 + 0.75 + 0.15 = 1.15 s, one item's whole length. It runs on the armature
    // and not on the panel, so skipping the show does not cut it off.
    armature->runAction(act::sequence({act::delay(kPanelIn + kPanelHold + kPanelOut),
                                       act::callFunc([weak] {
                                           if (const auto node = weak.lock())
                                               node->removeFromParent();
                                       })}));
}

// The screen's size: the sprays and flights are placed on it.
double screenWidth() { return globals::state().Screen.width; }
double screenHeight() { return globals::state().Screen.height; }

// Gives the widget the layout parameter and puts it there at once (the frame's layout pass would
// only place it at the frame's end).
void placeBy(const ui::WidgetPtr& widget, ui::LayoutParameter parameter) {
    // Without a parent the parameter is stored but the position stays as it is, as there is no
    // area to align to.
    if (!widget) return;
    widget->setLayoutParameter(parameter);
    if (const engine::Node* parent = widget->parent())
        widget->setPosition(ui::parentAlignedPosition(*widget, parameter, parent->contentSize()));
}

// A random whole number of hundredths of a second in [lo, hi] hundredths.
double hundredths(int lo, int hi) { return rnd::intIn(lo, hi) / 100.0; }

// An action that removes its node.
engine::ActionPtr removeSelf() {
    // The node comes from the action's own argument, so nothing is captured. It belongs at the end
    // of a sequence, after the moves and fades that need the node.
    return act::callFunc([](const NodePtr& node, engine::Action&) { node->removeFromParent(); });
}

// An additive picture on parent, or null when it cannot be loaded (the texture cache prints why).
NodePtr additivePicture(const NodePtr& parent, const std::string& path, int z = 0) {
    if (!parent) return nullptr;
    auto sprite = engine::Sprite::create(path);
    if (!sprite) return nullptr;
    sprite->setBlendFunc(engine::kAdditiveBlend);
    parent->addChild(sprite, z);
    return sprite;
}

// One burst of pictures from the screen's centre: each flies to the centre plus a random offset
// in [xLo, xHi] x [yLo, yHi], turned to its direction of travel, then fades while it drifts
// upward and turns back, and removes itself.
void spray(const NodePtr& layer, int count, const std::function<std::string()>& picture,
           Vec2 scale, int xLo, int xHi, int yLo, int yHi) {
    // The three callers' layers may be absent, and then nothing is thrown. A picture that fails to
    // load costs one piece and the loop goes on.
    if (!layer) return;
    const Vec2 centre{screenWidth() / 2, screenHeight() / 2};
    for (int i = 0; i < count; ++i) {
        const NodePtr piece = additivePicture(layer, picture());
        if (!piece) continue;
        piece->setScale(scale.x, scale.y);
        piece->setPosition(centre);
        // The ranges are inclusive limits of an offset from the centre and not screen positions:
        // with a centre of (320, 480) and an offset of (-100, 200) the piece flies to (220, 680).
        const double dx = rnd::intIn(xLo, xHi);
        const double dy = rnd::intIn(yLo, yHi);
        const Vec2 target{centre.x + dx, centre.y + dy};
        // Degrees from straight up, clockwise: the way it flies.
        const double heading = std::atan2(dx, dy) * 180 / std::numbers::pi;
        // atan2 gets dx before dy, which puts zero at straight up. An offset of (100, 0) gives 90
        // degrees, an offset of (0, 100) gives 0, and the random part then spreads the first case
        // over 70 to 110.
        const double turned = heading + rnd::intIn(-20, 20);
        piece->setRotation(turned);
        const double out = hundredths(25, 35);
        const double turnedAgain = turned + rnd::intIn(-20, 20);
        const double fade = hundredths(75, 150);
        // rotateTo aims at an absolute angle, so this value near zero is what turns the piece
        // upright again, whatever its heading was.
        const double settle = rnd::intIn(-20, 20);
        // The sideways drift goes either way by up to 20, but the vertical part starts at 0, so a
        // piece does not sink while it fades.
        const Vec2 drift{target.x + rnd::intIn(-20, 20), target.y + rnd::intIn(0, 300)};
        // The steps run one after another, with the fade, the last turn and the drift together. A
        // piece lives between 0.25 + 0.1 + 0.75 = 1.1 s and 0.35 + 0.1 + 1.5 = 1.95 s before it
        // removes itself.
        piece->runAction(act::sequence(
            {act::moveTo(out, target), act::rotateTo(0.1, turnedAgain),
             act::spawn({act::fadeOut(fade), act::rotateTo(fade / 2, settle),
                         act::moveTo(fade, drift)}),
             removeSelf()}));
    }
}

// A handful of streaks rising from below the screen, fading as they go.
void addStreaks(const NodePtr& layer) {
    // The caller repeats this each half second while a streak lives 0.75 to 1.5 s, so handfuls
    // overlap and the rise looks continuous. Each streak must remove itself, or the layer would
    // grow for as long as the show runs.
    const int count = rnd::intIn(5, 20);
    for (int i = 0; i < count; ++i) {
        const NodePtr streak =
            additivePicture(layer, "dispel/txg0" + std::to_string(rnd::intIn(1, 3)) + ".png");
        if (!streak) continue;
        streak->setPosition(rnd::intIn(0, 640), rnd::intIn(-30, 200));
        const double time = hundredths(75, 150);
        const double rise = rnd::intIn(960, 1888);
        // The rise and the fade share one duration, so a streak is fully transparent when it
        // reaches its end and its removal is not seen.
        streak->runAction(act::sequence(
            {act::spawn({act::moveBy(time, {0, rise}), act::fadeOut(time)}), removeSelf()}));
    }
}

// Both portraits hidden at their own size and opacity, the feathers gone.
void resetPortraits() {
    // Runs at the start of the show and again before the second stage, so a show that was cut
    // short leaves nothing behind. The actions are stopped before the values are set: a scaling
    // still running would overwrite them on the next frame.
    for (const char* path : {"hostEffect/char1", "hostEffect/char2"}) {
        if (const ui::WidgetPtr portrait = widgetAt(path)) {
            portrait->stopAllActions();
            portrait->setVisible(false);
            portrait->setScale(1);
            portrait->setOpacity(255);
        }
    }
    if (const ui::WidgetPtr feathers = widgetAt("hostEffect/feath")) {
        feathers->stopAllActions();
        // The pieces of an earlier burst are children of this layer and run their own actions, so
        // stopping the layer's actions alone would leave them flying.
        feathers->removeAllChildren();
    }
    if (const ui::WidgetPtr picture = widgetAt("hostEffect/feath_img")) {
        picture->stopAllActions();
        picture->setVisible(false);
    }
}

// The show's layout on screen, or parked off it (left margin 2000).
void placeShow(const ui::WidgetPtr& show, bool onScreen) {
    // Going through the layout parameter, and not a bare position, keeps a later layout pass from
    // moving the show back.
    placeBy(show, {ui::Align::parentLeftBottom, {onScreen ? 0 : kOffScreen, 0, 0, 0}, ""});
}

// The title: five pictures in two rows, one after another, each with a flash; then all five
// narrow and fly off, and the last one gone starts the second stage.
void showTitle(const ui::WidgetPtr& show, const view::cmd::hostSkill& action) {
    const double width = screenWidth();
    const double height = screenHeight();
    std::vector<NodePtr> pictures;
    for (int i = 1; i <= 5; ++i) {
        const bool upper = i <= 3;
        const int column = upper ? i : i - 3;
        const double m = upper ? 2 : 1;
        // m is a double, so m / 2 keeps its half. The upper row, with m = 2, puts columns 1, 2 and
        // 3 at -180, 0 and +180 from the centre; the lower row, with m = 1, puts columns 1 and 2
        // at -90 and +90.
        const Vec2 place{width / 2 - (m / 2 - column + 1) * 180,
                         upper ? height * 3 / 4 : height / 2};
        auto picture = engine::Sprite::create("tvUI/jljnText0" + std::to_string(i) + ".png");
        // The place is worked out from i and the timing from the index in pictures, so a picture
        // that cannot be loaded leaves a gap in the row but no pause in the sequence.
        if (!picture) continue;
        picture->setPosition(place);
        picture->setVisible(false);
        show->addChild(picture, kTitleZ);
        pictures.push_back(picture);
    }
    const std::weak_ptr<engine::Node> weakShow = show;
    // The callbacks below outlive this call, so they get weak pointers; the nodes stay owned by
    // the show they were added to.
    std::vector<std::weak_ptr<engine::Node>> weakPictures(pictures.begin(), pictures.end());
    auto leave = [weakPictures, action] {
        // The counter is shared through a pointer because each picture's callback gets its own
        // copy of the lambda. With a plain number each copy would count down alone and none would
        // know that it was the last.
        const auto left = std::make_shared<std::size_t>(weakPictures.size());
        for (const auto& weak : weakPictures) {
            const NodePtr picture = weak.lock();
            if (!picture) return;  // the screen has gone
            picture->runAction(act::sequence(
                {act::scaleTo(kTitleNarrow, 0.1, 1.2), act::moveTo(kTitleOff, {410, kOffTop}),
                 act::callFunc([left, action](const NodePtr& node, engine::Action&) {
                     node->removeFromParent();
                     if (--*left == 0) hostSkill2(action);
                 })}));
        }
    };
    // The command player was told to stop when the show began, so this path must still lead to
    // hostSkill2, whose end resumes play.
    if (pictures.empty()) {
        // Without the title's pictures the portraits still come.
        show->runAction(
            act::sequence({act::delay(0), act::callFunc([action] { hostSkill2(action); })}));
        return;
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const NodePtr& picture = pictures[i];
        const bool last = i + 1 == pictures.size();
        const std::weak_ptr<engine::Node> weakPicture = picture;
        picture->runAction(act::sequence(
            {act::delay(kTitleStep * static_cast<double>(i)),
             act::callFunc([](const NodePtr& node, engine::Action&) {
                 // The picture stays hidden until its turn, then drops in from scale 7 and near
                 // transparency to scale 1.2 and full opacity within 0.25 s.
                 node->setVisible(true);
                 node->setScale(7);
                 node->setOpacity(25);
             }),
             act::spawn({act::scaleTo(kTitleIn, 1.2), act::fadeTo(kTitleIn, 255)})}));
        // The flash is timed on the show and not on the picture, so it runs beside the picture's
        // own sequence. Stopping the show's actions, as hostSkill does on a new start, therefore
        // cancels the flashes still waiting.
        show->runAction(act::sequence(
            {act::delay(kTitleStep * static_cast<double>(i) + kTitleFlashAt),
             act::callFunc([weakShow, weakPicture, last, leave] {
                 const NodePtr owner = weakShow.lock();
                 const NodePtr original = weakPicture.lock();
                 if (!owner || !original) return;
                 // The flash is a copy, so it can grow and fade while the original finishes
                 // landing. It is taken 0.01 s before the landing ends, so its scale and opacity
                 // are set outright and not inherited half-way.
                 const NodePtr flash = engine::ui::cloneNode(*original);
                 if (!flash) return;
                 flash->setVisible(true);
                 flash->setScale(1.2);
                 flash->setOpacity(255);
                 owner->addChild(flash, kTitleZ + 1);
                 flash->runAction(act::sequence(
                     {act::spawn({act::scaleTo(kTitleFlash, 2.04), act::fadeTo(kTitleFlash, 50)}),
                      act::callFunc([weakShow, last, leave](const NodePtr& node, engine::Action&) {
                          node->removeFromParent();
                          const NodePtr stillThere = weakShow.lock();
                          // Each flash removes itself, but just the last one goes on to send the
                          // title away; earlier ones end here.
                          if (!last || !stillThere) return;
                          stillThere->runAction(
                              act::sequence({act::delay(kTitleGap), act::callFunc(leave)}));
                      })}));
             })}));
    }
}

// The end of the show: streaks stopped, backdrop faded, show parked; then the banner and the walk.
void endDescent() {
    const ui::WidgetPtr show = widgetAt("hostEffect");
    if (!show) return;
    // This ends the repeating action that adds new streaks. Those already rising have their own
    // actions and finish by themselves.
    if (const ui::WidgetPtr streaks = widgetAt("hostEffect/ray")) streaks->stopAllActions();
    if (const ui::WidgetPtr backdrop = widgetAt("hostEffect/bg")) {
        backdrop->stopAllActions();
        // The backdrop stays transparent after this; hostSkill sets its opacity back to 255 when
        // the next show starts.
        backdrop->runAction(act::fadeOut(kBackdropOut));
    }
    const std::weak_ptr<ui::Widget> weakShow = show;
    // The show is parked when the 0.5 s fade is over, and play resumes another 0.5 s later, 1 s
    // after the last portrait has left. This startPlay is the counterpart of the stopAction that
    // hostSkill answered.
    show->runAction(act::sequence(
        {act::delay(kBackdropOut), act::callFunc([weakShow] {
             if (const auto parked = weakShow.lock()) {
                 placeShow(parked, false);
                 parked->setVisible(false);
             }
         }),
         act::delay(kBannerAfter), act::callFunc([] {
             showHostRunningPanel();
             startPlay();
         })}));
}

// One portrait's flight in, its bobbing and its flight off; the last one off ends the show.
void flyPortrait(const ui::WidgetPtr& portrait, int index, int shown) {
    const double width = screenWidth();
    const double height = screenHeight();
    Vec2 start{width / 2, kPortraitStart};
    Vec2 end{320, height / 2};
    // Two portraits cross: the first starts at the right edge and ends at x 210, the second starts
    // at the left edge and ends at 430. A single one comes down from the middle to x 320.
    if (shown == 2) {
        start = index == 1 ? Vec2{width, kPortraitStart} : Vec2{0, kPortraitStart};
        end = {index == 1 ? 210.0 : 430.0, height / 2};
    }
    Vec2 control1{end.x - 500, height * 3 / 4};
    Vec2 control2{end.x + 500, height * 3 / 4};
    // The swap mirrors the curve. The first of two portraits, ending at 210, swings toward 710 and
    // then -290; the second, ending at 430, swings toward -70 and then 930.
    if (index == 1) std::swap(control1, control2);
    portrait->setAnchorPoint(0.5, 0.5);
    portrait->setVisible(true);
    portrait->setPosition(start);
    portrait->setScale(0.5);
    // Scaling runs as an action of its own beside the flight, so the portrait has its full size
    // after 0.5 s of the 0.9 s on the way.
    portrait->runAction(act::scaleTo(kGrow, 1.3));
    const double x = end.x;
    auto flyOff = [x, height](const NodePtr& node, engine::Action&) {
        // The order matters: the endless bobbing is stopped first, then the height is corrected,
        // then the exit starts. After 2.5 s the bob is 0.1 s into its fourth round, about 5 px
        // above the resting place.
        node->stopAllActions();
        node->setPosition(x, height / 2);
        node->runAction(act::sequence(
            {act::scaleTo(kNarrow, 0.01, 1.3), act::moveTo(kLeave, {x, kOffTop}),
             act::callFunc([](const NodePtr& gone, engine::Action&) {
                 gone->setVisible(false);
                 // hostSkill2 sets the counter to the number of portraits before any of them
                 // starts, so the last one to leave brings it to 0 and ends the show once.
                 if (--host.portraitsFlying <= 0) endDescent();
             })}));
    };
    // On arrival: the sound and the star spray, then it bobs until it flies off.
    auto arrive = [flyOff](const NodePtr& node, engine::Action&) {
        AudioEngine::playEffect("system_59");
        starEffect();
        // The bobbing repeats without end, so nothing placed after it in a sequence would be
        // reached. The stay is timed by a second action, whose flyOff then stops both.
        node->runAction(act::repeatForever(
            act::sequence({act::moveBy(kBob, {0, 20}), act::moveBy(kBob, {0, -20})})));
        node->runAction(act::sequence({act::delay(kStay), act::callFunc(flyOff)}));
    };
    portrait->runAction(act::sequence(
        {act::bezierTo(kFlight, control1, control2, end), act::callFunc(arrive)}));
}

// The feather picture opens in the middle and throws the feathers; a later start replaces an
// earlier one, so it runs once per show.
void burstFeathers() {
    const ui::WidgetPtr picture = widgetAt("hostEffect/feath_img");
    if (!picture) return;
    const double height = screenHeight();
    // setOff calls this once for each portrait in the same frame; dropping the earlier start
    // leaves one burst.
    picture->stopAllActions();
    // The burst is timed to the landing: the picture opens at 0.8 s and the feathers fly at 0.8 +
    // 0.1 = 0.9 s, just as the portraits' flight of 0.9 s ends.
    picture->runAction(act::sequence(
        {act::delay(kFeatherAt), act::callFunc([height](const NodePtr& node, engine::Action&) {
             node->setVisible(true);
             node->setOpacity(255);
             node->setPosition(320, height / 2);
             node->setScale(0.1, 1);
         }),
         act::spawn({act::sequence({act::delay(0.1), act::callFunc([] { feathEffect(); })}),
                     act::scaleTo(0.4, 2, 2), act::moveTo(0.4, {320, height / 2 + 50})}),
         act::delay(0.5), act::fadeOut(0.3)}));
}

void showWishItem();

// After the last item: the show hidden and the walk resumed on the next frame.
void endWishShow() {
    const ui::WidgetPtr show = widgetAt("hostSkillShow");
    hideHoseSkillShow();
    host.wishItems.clear();
    if (!show) return;
    // Play resumes a frame later because an empty list leads here while startHostSkillShow is
    // still running. Calling startPlay at once would come before its stopAction answer, and the
    // player would then stop with nobody left to resume it.
    show->runAction(act::sequence({act::delay(0), act::callFunc([] { startPlay(); })}));
}

void showWishItem() {
    // Each call shows one item and the panel's last action calls it again, so the end of the list
    // is noticed here, also when the list was empty from the start.
    if (host.wishNext >= host.wishItems.size()) {
        endWishShow();
        return;
    }
    // The item is copied and the index moved on first, so nothing below depends on the list
    // staying as it is.
    const WishItem item = host.wishItems[host.wishNext++];
    for (const char* path : {"hostSkillShow/slave1", "hostSkillShow/slave2"}) {
        if (const ui::WidgetPtr panel = widgetAt(path)) panel->setVisible(false);
    }
    const std::string path = "hostSkillShow/slave" + std::to_string(item.slave);
    const ui::WidgetPtr panel = widgetAt(path);
    // Without its panel there is no action to call the next item, so the whole show ends here and
    // play goes on.
    if (!panel) {
        endWishShow();
        return;
    }
    panel->setVisible(true);
    panel->setOpacity(kPanelStart);
    if (const ui::WidgetPtr name = widgetAt(path + "/name")) name->setText(item.name);
    if (const ui::WidgetPtr desc = widgetAt(path + "/desc")) desc->setText(item.desc);
    AudioEngine::playEffect("effect_01");
    for (const int slot : item.slots) {
        // The slots were noted when the list was built; a fighter who is no longer there is passed
        // over.
        const auto found = state().Role.find(slot);
        if (found != state().Role.end() && found->second) glow(*found->second);
    }
    // This chain drives the show. Stopping the panel's actions, as hideHoseSkillShow does, is
    // therefore enough to keep the next item from coming.
    panel->runAction(act::sequence({act::fadeIn(kPanelIn), act::delay(kPanelHold),
                                    act::fadeOut(kPanelOut),
                                    act::callFunc([] { showWishItem(); })}));
}

}  // namespace

HostState& hostState() { return host; }

// ---- Star-quest tips ----------------------------------------------------------------------------

Answer onFinishStarQuest(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::onFinishStarQuest>(command);
    const std::optional<int64_t> counter = payload ? wholeNumber(payload->type) : std::nullopt;
    // All the values are needed for the text. The limit must also be finite, since it is rounded
    // to a whole number below and infinity has none.
    if (!counter || !payload->limit || !std::isfinite(*payload->limit) || !payload->now ||
        !payload->max) {
        sys::print("star quest tip: the command lacks its counter, limit or star numbers");
        return Answer::goOn;
    }
    // The limit is rounded to the nearest whole number, halves away from zero: 2.5 is passed on as
    // 3.
    const auto text = common::template_::data::battleCount::tipText(
        *payload->now, *payload->max, *counter, std::llround(*payload->limit));
    if (!text) {
        sys::print("star quest tip: no battleCount row for counter", *counter);
        return Answer::goOn;
    }
    showQuestTips(*text);
    return Answer::goOn;
}

void showQuestTips(const std::string& text) {
    // The text is queued first in either case. While a tip is on screen the running chain picks it
    // up later; otherwise startQuestTips takes it from the front at once.
    host.questList.push_back(text);
    if (!host.questHandler) startQuestTips();
}

void startQuestTips() {
    const ui::WidgetPtr tip = widgetAt("questTip");
    // Cleared before the early returns, so that an empty queue or a missing tip leaves the flag
    // down and the next showQuestTips can start the chain again.
    host.questHandler = false;
    if (!tip) {
        host.questList.clear();
        return;
    }
    tip->stopAllActions();
    if (host.questList.empty()) {
        tip->setVisible(false);
        return;
    }
    // The text is moved out before pop_front destroys its place in the queue.
    const std::string text = std::move(host.questList.front());
    host.questList.pop_front();
    if (const ui::WidgetPtr label = widgetAt("questTip/label")) {
        label->setText(text);
        const double width = label->contentSize().width;
        // A label 550 wide gets scale 0.5, one 200 wide gets 1. The 1 must be set too, because the
        // same label is used again after a long text.
        label->setScale(width > kTipWidth ? kTipWidth / width : 1);
    }
    // Its top kTipTop below the screen's top, its right edge kTipSlide outside the right edge.
    if (const platform::engine::Node* parent = tip->parent()) {
        const auto box = parent->contentSize();
        const auto size = tip->contentSize();
        const Vec2 anchor = tip->anchorPoint();
        // The anchor terms turn a wish for the tip's edges into a position of its anchor. In a
        // parent 640 wide, a tip 200 wide with anchor x 0.5 is put at 640 + 300 - 100 = 840, so
        // its right edge is at 940 and slides in to 640.
        tip->setPosition(parent->pointFromCorner(
            box.width + kTipSlide - (1 - anchor.x) * size.width,
            box.height - kTipTop - (1 - anchor.y) * size.height));
    }
    tip->setOpacity(255);
    tip->setVisible(true);
    // A tip takes 0.5 + 1 + 0.5 = 2 s, then the function calls itself for the next one; with
    // nothing queued that call hides the tip and leaves the flag down.
    tip->runAction(act::sequence({act::moveBy(kTipIn, {-kTipSlide, 0}), act::delay(kTipHold),
                                  act::fadeOut(kTipOut), act::callFunc([] { startQuestTips(); })}));
    host.questHandler = true;
}

void stopQuestHandler() {
    if (!host.questHandler) return;
    // Texts still waiting stay queued and come with the next showQuestTips; the one on screen has
    // already left the queue and is not shown again.
    host.questHandler = false;
    if (const ui::WidgetPtr tip = widgetAt("questTip")) tip->stopAllActions();
}

// The whole record starts over: besides the tip queue and its flag, this also drops the wish list
// and the portrait counter. The skill-name banner's stored place lies outside the record and
// stays.
void clearStarQuests() { host = HostState{}; }

// ---- Link points toward the goddess skill ------------------------------------------------------

void updateSwapCntPercent(int count) {
    core::battleField* bf = state().bf.get();
    if (!bf || !state().this_) return;
    role::team* own = localTeam(*bf);
    // Links of the other side leave the local side's bar as it is.
    if (bf->actionTeam != own) return;
    int points = std::clamp(count, 0, conf::hostSkillNeed);
    // The skill must be open both for the battle and for the own side. Otherwise the bar shows
    // empty and the number shows the full need, whatever count was passed.
    if (!bf->hostSkillOpen || !own->hostSkillOpen) points = 0;
    if (auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(widgetAt("swapPanel/swapLoading/bar")))
        bar->setPercent(100.0 * points / conf::hostSkillNeed);
    // The clamp above keeps this between 0 and the need. Were the need 10, a count of 4 would fill
    // the bar to 40 percent and show 6, and a count of 12 would show 0.
    if (const ui::WidgetPtr left = widgetAt("swapPanel/swapNum/num"))
        left->setText(std::to_string(conf::hostSkillNeed - points));
}

// ---- The wish-skill show ------------------------------------------------------------------------

std::vector<WishItem> wishSkillList() {
    namespace gd = common::template_::gamedata;
    namespace wish = common::template_::data::wish;
    std::vector<WishItem> items;
    core::battleField* bf = state().bf.get();
    if (!bf) return items;
    const role::team* own = localTeam(*bf);
    int number = 0;
    for (const role::goddess& goddess : own->slaveList) {
        // The number is also the panel's number in showWishItem, slave1 or slave2. A goddess with
        // nothing equipped still uses up her number, so the second one keeps the second panel.
        if (++number > 2) break;
        // value() needs an object, hence the test; any other entry counts as having nothing
        // equipped.
        const Json equipped = goddess.entry.is_object()
                                  ? goddess.entry.value("equipList", Json::array())
                                  : Json::array();
        for (const Json* entry : logic::countLv::slotsInOrder(equipped)) {
            if (!entry || !entry->is_object()) continue;  // an empty slot
            const auto tid = wholeField(*entry, "tid");
            const auto lv = wholeField(*entry, "lv");
            // This and the checks that follow leave out just the one wish, with a printed reason,
            // so a bad record does not cost the player the rest of the show.
            if (!tid || !lv) {
                sys::print("wish show: an equipped wish without a whole tid and lv is left out");
                continue;
            }
            const auto* row = gd::row("wish", *tid);
            if (!row) {
                sys::print("wish show: no wish row", *tid);
                continue;
            }
            // The wish row and the level together lead to the passive. The panel's title is taken
            // from the wish and its description from that passive.
            const auto passiveId = wish::passiveAt(*row, *lv);
            if (!passiveId) {
                sys::print("wish show: wish", *tid, "has no passive at level", *lv);
                continue;
            }
            const auto* passive = gd::row("passive", *passiveId);
            if (!passive) {
                sys::print("wish show: no passive row", *passiveId);
                continue;
            }
            WishItem item{number, row->text("name") + " LV." + std::to_string(*lv),
                          passive->text("description"), {}};
            const int64_t nature = passive->integer("effectNature");
            for (const auto& [slot, view] : state().Role) {
                if (slot < 1 || slot > 4 || !view || !view->roleinfo) continue;
                // Nature 0 lights each fighter in slots 1 to 4; another value lights those whose
                // faction equals it. An item that matches nobody is still listed and shown without
                // a glow.
                if (nature == 0 || view->roleinfo->factions == nature) item.slots.push_back(slot);
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

Answer startHostSkillShow(view::PlayState&, view::ViewCommand&) {
    for (const char* path : {"hostSkillShow", "hostSkillShow/skip"}) {
        if (const ui::WidgetPtr widget = widgetAt(path)) {
            widget->setTouchEnabled(true);
            widget->setVisible(true);
        }
    }
    // The list is built afresh for each show and the index put back to 0, because the previous
    // show may have been skipped half-way.
    host.wishItems = wishSkillList();
    host.wishNext = 0;
    showWishItem();
    // The player stays stopped until endWishShow or skipWishShow calls startPlay.
    return Answer::stopAction;
}

void skipWishShow() {
    if (!state().this_) return;
    hideHoseSkillShow();
    host.wishItems.clear();
    // When the last item has just ended, endWishShow's delayed startPlay is still waiting on this
    // node. Stopping it keeps play from being started twice.
    if (const ui::WidgetPtr show = widgetAt("hostSkillShow")) show->stopAllActions();
    startPlay();
}

void onSkipSkillShow(const TouchArgs& args) {
    // Other touch events, such as the first press, do nothing, so the show is skipped when the
    // finger is lifted.
    if (args.event == "releaseUp") skipWishShow();
}

void hideHoseSkillShow() {
    for (const char* path : {"hostSkillShow", "hostSkillShow/skip"}) {
        if (const ui::WidgetPtr widget = widgetAt(path)) {
            widget->setTouchEnabled(false);
            widget->setVisible(false);
        }
    }
    for (const char* path : {"hostSkillShow/slave1", "hostSkillShow/slave2"}) {
        // The items' chain runs on the panels, so it is cut here. The actions of hostSkillShow
        // itself are left alone: endWishShow puts its resume there right after this call, and
        // skipWishShow stops them itself.
        if (const ui::WidgetPtr panel = widgetAt(path)) panel->stopAllActions();
    }
}

// ---- The descent show ---------------------------------------------------------------------------

Answer hostSkill(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::hostSkill>(command);
    const ui::WidgetPtr show = widgetAt("hostEffect");
    if (!payload || !show) {
        sys::print("goddess descent: no show to play; the battle goes on");
        // Answering stopAction here would hold the battle for good, as no show would be running to
        // call startPlay at its end.
        return Answer::goOn;
    }
    show->stopAllActions();
    show->setVisible(true);
    placeShow(show, true);
    AudioEngine::playEffect("system_60");
    if (const ui::WidgetPtr backdrop = widgetAt("hostEffect/bg")) {
        backdrop->stopAllActions();
        backdrop->setOpacity(255);
        const double x = backdrop->position().x;
        // Each round starts by snapping back to y 800, which makes the scroll repeat. x is read
        // once at the start, so the backdrop keeps its column.
        backdrop->runAction(act::repeatForever(act::sequence(
            {act::callFunc(
                 [x](const NodePtr& node, engine::Action&) { node->setPosition(x, 800); }),
             act::moveTo(kBackdropLoop, {x, 2400})})));
    }
    if (const ui::WidgetPtr streaks = widgetAt("hostEffect/ray")) {
        streaks->stopAllActions();
        streaks->removeAllChildren();
        // The wait comes first, so the first streaks appear half a second into the show.
        streaks->runAction(act::repeatForever(act::sequence(
            {act::delay(kStreakEvery),
             act::callFunc([](const NodePtr& node, engine::Action&) { addStreaks(node); })})));
    }
    resetPortraits();
    showTitle(show, *payload);
    return Answer::stopAction;
}

void hostSkill2(const view::cmd::hostSkill& action) {
    const ui::WidgetPtr show = widgetAt("hostEffect");
    core::battleField* bf = state().bf.get();
    if (!show || !bf) return;
    // Without a teamId, or with one that does not match, the show takes team1's goddesses.
    const bool second = action.teamId && *action.teamId == bf->team2.id;
    const role::team& side = second ? bf->team2 : bf->team1;
    resetPortraits();
    show->stopAllActions();
    std::vector<ui::WidgetPtr> portraits;
    for (const role::goddess& goddess : side.slaveList) {
        if (portraits.size() == 2) break;
        const std::string path = "hostEffect/char" + std::to_string(portraits.size() + 1);
        const ui::WidgetPtr portrait = widgetAt(path);
        if (!portrait) break;
        const Json& entry = goddess.entry;
        const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string();
        // Set even without a name, since the widgets are used again and would otherwise keep the
        // name from an earlier show.
        if (const ui::WidgetPtr name = widgetAt(path + "/name"))
            name->setText(named ? entry["name"].get<std::string>() : std::string());
        const auto charId = entry.is_object() ? wholeField(entry, "charId") : std::nullopt;
        auto photo = std::dynamic_pointer_cast<ui::ImageView>(
            widgetAt(path + "/char_icon_layout/member_icon"));
        if (photo && charId) {
            ::scene::tool::loadRemotePhoto(state().eventHash, photo, *charId);
        } else if (!charId) {
            sys::print("goddess descent: a goddess without a whole charId shows no photo");
        }
        // A portrait counts even when its photo or name is missing, so the flights and the counter
        // match the number of goddesses shown.
        portraits.push_back(portrait);
    }
    host.portraitsFlying = static_cast<int>(portraits.size());
    std::vector<std::weak_ptr<ui::Widget>> weak(portraits.begin(), portraits.end());
    auto setOff = [weak] {
        // A side without goddesses goes straight to the end, which parks the show and resumes
        // play.
        if (weak.empty()) {
            endDescent();
            return;
        }
        // The number shown is passed to each flight because it decides between the single path
        // down the middle and the crossing pair.
        const int shown = static_cast<int>(weak.size());
        for (int k = 0; k < shown; ++k) {
            const auto portrait = weak[static_cast<std::size_t>(k)].lock();
            if (!portrait) return;
            burstFeathers();
            flyPortrait(portrait, k + 1, shown);
        }
    };
    show->runAction(act::sequence({act::delay(kStageTwoAt), act::callFunc(setOff)}));
}

void starEffect() {
    const ui::WidgetPtr layer = widgetAt("hostEffect/ray");
    // The stars share the streaks' layer. Each arriving portrait throws its own 40, so two
    // portraits give 80.
    spray(layer, 40, [] { return std::string("dispel/flash01.png"); }, {0.5, 0.5}, -400, 400,
          -400, 400);
}

void feathEffect() {
    const ui::WidgetPtr layer = widgetAt("hostEffect/feath");
    if (!layer) return;
    layer->stopAllActions();
    layer->removeAllChildren();
    // The number of feathers is drawn once for the burst, while the picture function is called for
    // each piece and so mixes the three pictures.
    spray(layer, rnd::intIn(50, 100),
          [] { return "dispel/txm0" + std::to_string(rnd::intIn(1, 3)) + ".png"; }, {2, 1}, -320,
          320, -500, 320);
}

// ---- The goddess-skill banner -------------------------------------------------------------------

void showHostRunningPanel(double height, bool noUpdate) {
    const ui::WidgetPtr root = state().this_ ? state().widget.obj : nullptr;
    if (!root) return;
    // The height is an offset from the screen's middle: 0 is the resting place, and on a screen
    // 960 high a height of 100 puts the root at y 580.
    root->setPosition(0, screenHeight() / 2 + height);
    // The top bar keeps its place on screen: its margins from the root's top grow as it rises.
    const std::pair<const char*, double> topBar[] = {
        {"info2", height + 3}, {"mian_btn", height + 3}, {"pvp_info", height}};
    for (const auto& [path, top] : topBar) {
        const ui::WidgetPtr widget = widgetAt(path);
        if (!widget) continue;
        // The whole parameter is copied and just its top margin changed, so the alignment and the
        // other margins stay as the layout gave them.
        ui::LayoutParameter parameter = widget->layoutParameter();
        parameter.margin.top = top;
        widget->setLayoutParameter(parameter);
    }
    // The new margins take effect at once here, so the top bar does not lag behind the moved root.
    if (auto layout = std::dynamic_pointer_cast<ui::Layout>(root)) layout->doLayout();
    if (const ui::WidgetPtr top = widgetAt("hostRunning/top")) {
        top->setBlendFunc(engine::kAdditiveBlend);
        // The pulse repeats without end, so an earlier one is stopped before a new one starts;
        // with height 0 it is simply ended.
        top->stopAllActions();
        if (height != 0) {
            top->setOpacity(0);
            top->runAction(act::repeatForever(
                act::sequence({act::fadeIn(kPulse), act::fadeOut(kPulse)})));
        }
    }
    // updateHostRoundStaus calls back into this function when no rounds are left. It passes
    // noUpdate as true, which keeps the two from calling each other without end.
    if (!noUpdate) updateHostRoundStaus();
}

void updateHostRoundStaus() {
    core::battleField* bf = state().bf.get();
    if (!bf || !state().this_) return;
    const role::team* own = localTeam(*bf);
    if (const ui::WidgetPtr name = widgetAt("hostRunning/name")) name->setText(own->hostBuffName);
    // A skill opened in round 5 gives 5 - 5 + 3 = 3 in that round, 1 in round 7 and 0 in round 8.
    // Without the open flag the result is 0 whatever the rounds are.
    const int64_t left = own->hostSkillOpenFlag
                             ? own->hostSkillStartRound - bf->play.roundNum + kBuffRounds
                             : 0;
    // No rounds left means the root goes back to its resting place; the round's number is not
    // rewritten.
    if (left <= 0) {
        showHostRunningPanel(0, true);
        return;
    }
    if (const ui::WidgetPtr round = widgetAt("hostRunning/round")) {
        round->stopAllActions();
        round->runAction(act::sequence(
            {act::scaleTo(0.3, 0.7), act::scaleTo(0.1, 1.2), act::scaleTo(0.05, 1)}));
        round->setText(std::to_string(left));
    }
}

// ---- The skill-name banner ----------------------------------------------------------------------

Answer skillNameEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::skillNameEffect>(command);
    const ui::WidgetPtr banner = widgetAt("skill_tips");
    if (!payload || !banner) return Answer::goOn;
    std::shared_ptr<fighterView> caster;
    // A missing id and an id that is not on the field end the same way: no caster, and the banner
    // is still shown with the skill's name.
    const auto slot = payload->roleId ? state().playerToPostion.find(*payload->roleId)
                                      : state().playerToPostion.end();
    if (slot != state().playerToPostion.end()) {
        const auto found = state().Role.find(slot->second);
        if (found != state().Role.end()) caster = found->second;
    }
    if (!caster) sys::print("skill name: no fighter on the field for the caster's id");
    // Taken just once because the code below replaces the banner's parameter with the shifted one.
    // Read again during a slide that was cut short, it would make the shifted place the new home.
    if (!namePos) namePos = banner->layoutParameter();
    switchAnim(true);
    if (caster) monster::perSkillAnim(caster);
    ui::LayoutParameter away = *namePos;
    // Left and right margins are both moved, so the sum of the two is lowered as well; the stored
    // home place itself is not touched, as this is a copy.
    away.margin.left -= kSlide;
    away.margin.right -= kSlide;
    // Play resumes before the banner has faded, so the next skill can arrive while the last
    // banner's fade is running. Left alone, that fade would hide the new name.
    banner->stopAllActions();
    placeBy(banner, away);
    if (const ui::WidgetPtr label = widgetAt("skill_tips/label"))
        label->setText(payload->name.value_or(""));
    banner->setVisible(true);
    banner->setOpacity(255);
    const ui::LayoutParameter home = *namePos;
    // The target is worked out from the home parameter, not from the shifted one the banner
    // carries at this moment.
    const Vec2 homePlace =
        banner->parent() ? ui::parentAlignedPosition(*banner, home, banner->parent()->contentSize())
                         : banner->position();
    // The slide changes just the position, so the home parameter is given back when it ends;
    // otherwise the next layout pass would throw the banner out again. Play resumes at 0.1 + 0.2 +
    // 0.5 = 0.8 s, and the fade of 0.4 s runs on beside it.
    banner->runAction(act::sequence(
        {act::delay(kSlideAfter),
         act::moveTo(kSlideIn, homePlace),
         act::callFunc([home](const NodePtr& node, engine::Action&) {
             if (auto widget = std::dynamic_pointer_cast<ui::Widget>(node))
                 widget->setLayoutParameter(home);
         }),
         act::delay(kNameHold), act::callFunc([] {
             switchAnim(false);
             startPlay();
         }),
         act::fadeOut(kNameOut),
         act::callFunc([](const NodePtr& node, engine::Action&) { node->setVisible(false); })}));
    return Answer::stopAction;
}

namespace {
void resetHost() {
    host = HostState{};
    // The stored place belongs to one loaded layout, so the next banner after a reset reads it
    // afresh.
    namePos.reset();
}
}  // namespace

TAVO_RESET(resetHost);

}  // namespace battle::scene
