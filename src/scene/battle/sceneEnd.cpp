// The end of a battle, the boss warning, the letters and the story dialogue; see sceneEnd.h.
#include "scene/battle/sceneEnd.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "scene/battle/scene.h"
#include "scene/battle/scenePanels.h"
#include "scene/battle/sceneTrees.h"
#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/consume.h"
#include "common/template/data/plot.h"
#include "common/template/gamedata.h"
#include "scene/guide/core.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/buyDiamond.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace engine = platform::engine;
namespace gd = common::template_::gamedata;
namespace kit = ::scene::kit;
namespace plot = common::template_::data::plot;
namespace sys = common::system::core;
namespace tool = ::scene::tool;
namespace ui = platform::engine::ui;
using engine::Vec2;
using view::Answer;

// Lengths of time below are nominal seconds. Those used directly in actions here go through
// scaled() at the point of use, so a new action should do the same to keep step with the others.
constexpr double kDesignWidth = 640;
// The banner pieces are layered by these values: letters and banners at 10000, the letters' trails
// below them at 9999 down to 9995, the incoming ghosts above at 10001 and the sparkles on top at
// 10005.
constexpr int kBannerZ = 10000;
constexpr int kGhostZ = 10001;
constexpr int kSparkleZ = 10005;
constexpr int kStoryZ = 30;
constexpr double kPanelPop = 0.2;
constexpr double kPanelDelay = 1;
constexpr double kLoseSlide = 0.5;
constexpr double kLoseHold = 2;
constexpr double kFightersOff = 0.7;
constexpr double kStripeLoop = 5;
constexpr const char* kLosePicture = "tvUI/youlose.png";
constexpr const char* kStoreOffer = "钻石不足，复活失败，是否前往充值？";
constexpr const char* kQuitTip = "选择确定的话您将失去以上报酬物品";
constexpr engine::Color3 kBright{255, 255, 255};
constexpr engine::Color3 kGrey{128, 128, 128};

// Where the banners settle: two thirds of the extra height above the 960 design.
double bannerY() { return 700 + (globals::state().Screen.height - 960) * 2 / 3; }

// Callers in this file test the result for null and skip the part or take a shorter path, so a
// layout that lacks a widget does not stop the battle flow. New callers need the same test.
ui::WidgetPtr at(WidgetDesc& tree, std::string_view path) { return kit::need(tree, path); }

void show(WidgetDesc& tree, std::string_view path, bool shown) {
    if (const ui::WidgetPtr widget = at(tree, path)) widget->setVisible(shown);
}

// A whole amount as a whole number ("12", not "12.0").
std::string amount(double value) {
    // A value such as 12.5 differs from its floor and falls through to printText, which keeps the
    // fraction.
    if (std::floor(value) == value) return std::to_string(static_cast<int64_t>(value));
    return sys::detail::printText(Json(value));
}

// A sprite on the screen root; null without a screen.
engine::SpritePtr sprite(const std::string& file, Vec2 place, int z) {
    const NodePtr& root = state().this_;
    if (!root) return nullptr;
    engine::SpritePtr node = engine::Sprite::create(file);
    // Null also comes back when the picture yields no sprite. Effects that carry a continuation on
    // their sprite must then call it themselves, or the battle would wait for an action that never
    // runs.
    if (!node) return nullptr;
    node->setPosition(place);
    root->addChild(node, z);
    return node;
}

// The node owns its running actions, so a shared pointer captured in the callback would make the
// node keep itself alive. The weak pointer avoids that cycle and makes the step do nothing if the
// node has already gone.
engine::ActionPtr removeSelf(const NodePtr& node) {
    std::weak_ptr<engine::Node> weak = node;
    return act::callFunc([weak] {
        if (const auto n = weak.lock()) n->removeFromParent();
    });
}

// A continuation that runs at most once, however often it is called.
std::function<void()> once(std::function<void()> fn) {
    auto held = std::make_shared<std::function<void()>>(std::move(fn));
    return [held] {
        // An empty function is accepted too: the test then fails on the first call and nothing
        // happens.
        if (!*held) return;
        // The function is moved out and the shared slot emptied before the run, so a call made
        // from inside it finds nothing left to do. Copies of the returned function share the slot,
        // so together they still run it once.
        auto run = std::move(*held);
        *held = nullptr;
        run();
    };
}

// ---- The lose panel -----------------------------------------------------------------------------

ui::WidgetPtr panel() { return at(state().widget2, "lose_plane"); }

// The panel's layer on the screen root (it swallows touches while it is shown).
NodePtr panelLayer() {
    // The layer is simply the parent of lose_plane. It is a separate node, so hiding the panel
    // alone would leave the layer in place; showing and hiding must treat both.
    const ui::WidgetPtr plane = panel();
    if (!plane || !plane->parent()) return nullptr;
    return plane->parent()->shared_from_this();
}

// Buttons are switched off as soon as the panel starts to close and on again only when it has
// fully opened, so a second tap during the animation cannot start another choice.
void enableButtons(bool on) {
    for (const char* path : {"lose_plane/reborn", "lose_plane/quit"}) {
        if (const ui::WidgetPtr button = at(state().widget2, path)) {
            button->setTouchEnabled(on);
            button->setEnabled(on);
        }
    }
}

void showLayer(bool shown) {
    if (const NodePtr layer = panelLayer()) {
        layer->setVisible(shown);
        layer->setTouchEnabled(shown);
    }
}

// The revival price of the panel: coupons when they are offered and held, else diamonds.
void showPrice() {
    const auto* row = gd::row("consume", common::template_::data::consume::revive);
    if (!row) {
        sys::print("lose panel: the price table has no revival row");
        // Without the price row the panel still opens, with its price and holdings left as they
        // were.
        return;
    }
    const auto& info = logic::userdata::data().UserInfo;
    const int64_t couponPrice = row->integer("coupons");
    // A coupon price of -1 means that coupons are not accepted. With a price of 2, a player
    // holding 3 coupons sees the coupon icons, the price 2 and the holding 3, while one holding 1
    // sees the diamond price and their diamonds.
    const bool coupons = couponPrice != -1 && info.coupons() >= couponPrice;
    WidgetDesc& tree = state().widget2;
    for (const char* side : {"need", "has"}) {
        const std::string base = std::string("lose_plane/") + side;
        show(tree, base + "/coupons", coupons);
        show(tree, base + "/diamond", !coupons);
    }
    if (const ui::WidgetPtr need = at(tree, "lose_plane/need/num")) {
        need->setText(std::to_string(coupons ? couponPrice : row->integer("diamond")));
    }
    if (const ui::WidgetPtr has = at(tree, "lose_plane/has/num")) {
        has->setText(std::to_string(coupons ? info.coupons() : info.diamonds()));
    }
}

// Auto play off after a revival, its button lit again (bright: auto play off).
void autoOff() {
    State& s = state();
    s.autoFlag = false;
    if (const auto button = kit::needAs<ui::Widget>(s.widget, "auto_btn")) button->setBright(true);
}

// ---- The boss warning ---------------------------------------------------------------------------

// The endless scroll of a warning stripe: a stripe of width w runs from -w/2 to 0 (rightwards) or
// from 0 to -w/2 in 5 s, jumps back and runs again until its actions are stopped.
void scrollStripe(const ui::WidgetPtr& group, bool rightwards) {
    if (!group) return;
    const ui::WidgetPtr stripe = tool::findChild(group, "image1");
    if (!stripe) return;
    const double width = stripe->contentSize().width;
    const double y = stripe->position().y;
    // A stripe 1280 wide runs from x -640 to 0 when going rightwards, and from 0 to -640
    // otherwise. Its y stays as laid out.
    const Vec2 from{rightwards ? -width / 2 : 0, y};
    const Vec2 to{rightwards ? 0 : -width / 2, y};
    std::weak_ptr<engine::Node> weak = stripe;
    // Stopping first means that a second start replaces the running scroll instead of adding
    // another one that would pull on the same position.
    stripe->stopAllActions();
    // Each lap starts by putting the stripe back at its start. Without that step moveTo would find
    // the stripe already at its goal from the second lap on, and it would stand still.
    stripe->runAction(act::repeatForever(act::sequence(
        {act::callFunc([weak, from] {
             if (const auto n = weak.lock()) n->setPosition(from);
         }),
         act::moveTo(scaled(kStripeLoop), to)})));
}

void stopStripe(const ui::WidgetPtr& group) {
    if (!group) return;
    if (const ui::WidgetPtr stripe = tool::findChild(group, "image1")) stripe->stopAllActions();
}

// ---- The story ----------------------------------------------------------------------------------

void storyTouch(bool on) {
    for (const char* path : {"bg", "bg/btn_skip"}) {
        if (const ui::WidgetPtr widget = at(state().pointWidget, path)) widget->setTouchEnabled(on);
    }
}

void endStory() {
    EndState& e = endState();
    if (!e.story) return;
    // The flag goes down before anything else, so a second call, such as a skip tap after the last
    // line, returns at the guard and the end function cannot run twice.
    e.story = false;
    State& s = state();
    for (const char* path : {"swapPanel", "swapCnt", "nature"}) show(s.widget, path, true);
    // The player part was hidden with the other three when the dialogue opened, but it comes back
    // only if the host's skill is open in this battle. The others return unconditionally.
    show(s.widget, "player", s.bf && s.bf->hostSkillOpen);
    storyTouch(false);
    if (e.storyRoot) e.storyRoot->removeFromParent();
    e.storyRoot = nullptr;
    tool::cleanWidgetRef(s.pointWidget);
    // The end function is taken out and the slot cleared before the call, because it may open
    // another dialogue, which stores its own end function in the same slot. Clearing afterwards
    // would lose the new one.
    auto end = std::move(e.storyEnd);
    e.storyEnd = nullptr;
    if (end) end();
}

void nextLine() {
    EndState& e = endState();
    if (!e.story) return;
    const auto found = e.pointList.find(e.content + 1);
    if (found == e.pointList.end()) {
        endStory();
        return;
    }
    e.content = found->first;
    setInfo(*found->second);
}

// What the speaker codes of a line stand for in this battle.
plot::plotContext storyContext() {
    plot::plotContext context;
    const auto& info = logic::userdata::data().UserInfo;
    context.playerName = info.name();
    context.clubIndex = info.clubIndex();
    context.anchorName = "player2";  // without a guide anchor the code stays as written
    // A club index of zero or less, or one without an anchorInfo row, keeps the fallback set
    // above.
    if (context.clubIndex > 0) {
        if (const auto* anchor = gd::row("anchorInfo", context.clubIndex)) {
            context.anchorName = anchor->text("name");
        }
    }
    if (const auto& bf = state().bf) {
        const auto& goddesses = bf->team1.slaveList;
        auto nameOf = [&goddesses](std::size_t index) -> std::string {
            // A missing goddess, an entry that is not an object and a name that is not a string
            // all give an empty name, so a team of fewer than two needs no special case.
            if (index >= goddesses.size()) return "";
            const Json& entry = goddesses[index].entry;
            if (!entry.is_object()) return "";
            const Json name = entry.value("name", Json());
            return name.is_string() ? name.get<std::string>() : "";
        };
        context.firstRole = nameOf(0);
        context.secondRole = nameOf(1);
    }
    // With neither goddess the code stays as written.
    if (context.firstRole.empty() && context.secondRole.empty()) context.secondRole = "player3";
    return context;
}

}  // namespace

// One state serves the whole program and is created on first use. Code that outlives a screen can
// therefore reach the next screen's values, which is why the delayed steps below compare the
// screen's generation first.
EndState& endState() {
    static EndState e;
    return e;
}

// ---- Closing commands ---------------------------------------------------------------------------

Answer missionCompleted(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::missionCompleted>(command);
    // With effect set to true the scene is left at once, without banner or story. Otherwise the
    // banner plays, then the story if the battle has one, and only the last step leaves. Both ways
    // answer stopAction, since the walk has nothing more to play.
    if (payload && payload->effect.value_or(false)) {
        leaveThisScene(true);
        return Answer::stopAction;
    }
    missionCompletedEffect([] {
        // The battle is read again when the banner has finished, not when the command arrives. A
        // missing battle counts as having no story, so the scene is still left.
        const auto& bf = state().bf;
        const int64_t story = bf ? bf->endAnim : 0;
        if (story <= 0) {
            leaveThisScene(true);
            return;
        }
        // The fighters leave first, and only then does the music stop and the dialogue open.
        // pointAnim calls its function even when it finds no lines, so leaving the scene does not
        // depend on the plot data.
        leaveScene(0, kFightersOff, [story] {
            AudioEngine::stopMusic();
            pointAnim(story, [] { leaveThisScene(true); });
        });
    });
    return Answer::stopAction;
}

Answer missionFailed(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::missionFailed>(command);
    std::optional<std::string> img;
    // An empty picture name counts as none, so loseEffect falls back to its default banner.
    if (payload && payload->img && !payload->img->empty()) img = *payload->img;
    loseEffect([] { leaveThisScene(true); }, img);
    return Answer::stopAction;
}

Answer showLoseSelect(view::PlayState&, view::ViewCommand&) {
    // The answer is goOn although a choice is coming: the panel opens after a delay, and that
    // delayed step calls switchAnim(true) itself.
    if (state().bf) loseSelect(*state().bf);
    return Answer::goOn;
}

Answer openGuide(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::openGuide>(command);
    // Without an integer event no guide could answer and resume the walk, so this case goes on
    // instead of stopping.
    if (!payload || !payload->event || !payload->event->is_number_integer()) {
        sys::print("openGuide: no teaching event in the command; the battle goes on");
        return Answer::goOn;
    }
    const int event = static_cast<int>(payload->event->get<int64_t>());
    switchAnim(true);
    // Asked as a guide button asks, so that the guide always answers; one answer resumes the walk
    // even when several page groups open.
    const std::uint64_t generation = state().generation;
    guide::core::checkAndOpenGuide(event, once([generation] {
                                       // The guide may answer after this screen has been replaced.
                                       // Without the comparison the late answer would start the
                                       // new screen's walk.
                                       if (generation != state().generation) return;
                                       switchAnim(false);
                                       startPlay();
                                   }),
                                   true);
    return Answer::stopAction;
}

void showBossComming(std::function<void()> done) {
    State& s = state();
    const ui::WidgetPtr boss = at(s.widget, "boss");
    const ui::WidgetPtr top = at(s.widget, "boss/top");
    const ui::WidgetPtr bottom = at(s.widget, "boss/bottom");
    const ui::WidgetPtr text = at(s.widget, "boss/text");
    const ui::WidgetPtr left = at(s.widget, "boss/left");
    const ui::WidgetPtr right = at(s.widget, "boss/right");
    // If one of the six parts is absent the whole warning is skipped: neither music nor state
    // changes, and done runs at once so that the caller goes on.
    if (!boss || !top || !bottom || !text || !left || !right) {
        if (done) done();
        return;
    }
    EndState& e = endState();
    e.musicBefore = AudioEngine::getPlayingMusic();
    e.warning = true;
    boss->setVisible(true);
    AudioEngine::playMusic("bgm_04.mp3", false);
    scrollStripe(bottom, true);
    scrollStripe(top, false);
    ui::LayoutParameter parameter = text->layoutParameter();
    parameter.margin = {70, 0, 0, 0};
    text->setLayoutParameter(parameter);

    // The steps hold the parts weakly: they run as actions of the parts themselves.
    using Weak = std::weak_ptr<ui::Widget>;
    const std::uint64_t generation = s.generation;
    // Runs once the text has slid out. It stops the stripes, which would otherwise scroll for
    // ever, hides the group and clears the warning flag before done, so that done sees a finished
    // warning. On a different screen it does nothing and done is not called.
    auto finish = [generation, boss = Weak(boss), top = Weak(top), bottom = Weak(bottom),
                   done = std::move(done)] {
        if (generation != state().generation) return;
        stopStripe(top.lock());
        stopStripe(bottom.lock());
        if (const auto group = boss.lock()) group->setVisible(false);
        EndState& st = endState();
        st.warning = false;
        // The remembered music serves only as a test of whether something was playing. What starts
        // here is the battle's own boss track, looped, not the earlier one.
        if (st.musicBefore && state().bf) {
            AudioEngine::playMusic("bgm_" + sys::detail::printText(state().bf->bossBgm) + ".mp3",
                                   true);
        }
        if (done) done();
    };
    auto leave = [left = Weak(left), right = Weak(right), top = Weak(top),
                  bottom = Weak(bottom), text = Weak(text), finish] {
        AudioEngine::stopMusic(true);
        // The time is set again before each call, so every part gets its intended length whatever
        // the previous call left in the variable. The entrances below do the same.
        double out = 0.35;
        createExitEffect(left.lock(), {-500, -80}, out);
        out = 0.35;
        createExitEffect(right.lock(), {500, -80}, out);
        double away = 0.5;
        createExitEffect(top.lock(), {0, -300}, away, true);
        away = 0.5;
        createExitEffect(bottom.lock(), {0, -300}, away, true);
        away = 0.5;
        if (const auto node = text.lock()) {
            // Only the text's exit carries finish. The side pieces take 0.35 and the text and
            // bands 0.5, so the warning closes when the longest exits end. If the text has gone,
            // finish is called directly, or done would be lost.
            createExitEffect(node, {600, 0}, away, true, finish);
        } else {
            finish();
        }
    };
    std::weak_ptr<engine::Node> weakText = text;
    double enter = 0.6;
    // The top band's entrance starts the next stage. The text enters over the same 0.6, then
    // blinks three times with 0.3 out and 0.3 in, a nominal 1.8 s, before the parts leave.
    createEnterEffect(top, {0, -300}, enter, [weakText, leave] {
        const auto node = weakText.lock();
        if (!node) return;
        const double fade = scaled(0.3);
        node->runAction(act::sequence(
            {act::repeat(act::sequence({act::fadeOut(fade), act::fadeIn(fade)}), 3),
             act::callFunc(leave)}));
    });
    enter = 0.6;
    createEnterEffect(bottom, {0, -300}, enter);
    enter = 0.6;
    createEnterEffect(text, {-300, 0}, enter);
    enter = 0.6;
    createEnterEffect(left, {-500, 80}, enter);
    enter = 0.6;
    createEnterEffect(right, {500, -80}, enter);
}

// ---- Banners ------------------------------------------------------------------------------------

void missionCompletedEffect(std::function<void()> func) {
    AudioEngine::playEffect("system_50");
    AudioEngine::stopMusic();
    // On a screen 960 high the letters settle at y 700; at 1136 high they settle near 817.
    const double y = bannerY();
    namespace rnd = engine::random;
    for (int i = 1; i <= 6; ++i) {
        const std::string file = "tvUI/tongguanB0" + std::to_string(i) + ".png";
        // The distance from the third letter gives 2, 1, 0, 1, 2, 3 for the six letters. It shapes
        // the arch they rise to: the third rises 200, its neighbours 160 and the sixth only 80.
        const int d = std::abs(3 - i);
        const Vec2 place{5.0 + 90 * i, y};
        const Vec2 top{place.x, y + 200 - 40 * d};

        if (const auto ghost = sprite(file, {-205.0 + 150 * i, y}, kGhostZ)) {
            ghost->setOpacity(200);
            ghost->setScale(d + 1);
            const double t = scaled(0.5);
            // The ghost shrinks and fades towards the letter's place in the same 0.5 s in which
            // the letter fades in. The first starts at x -55 with scale 3 and ends at x 95 with
            // scale 1.
            ghost->runAction(act::sequence(
                {act::spawn({act::moveTo(t, place), act::easeIn(act::fadeTo(t, 25), 1),
                             act::scaleTo(t, 1)}),
                 removeSelf(ghost)}));
        }
        const auto letter = sprite(file, place, kBannerZ);
        if (letter) {
            letter->setOpacity(0);
            // The values are captured by copy because this runs seconds later, when the loop's
            // variables are gone.
            auto trails = [file, place, top] {
                for (int j = 1; j <= 5; ++j) {
                    const auto trail = sprite(file, place, kBannerZ - j);
                    if (!trail) continue;
                    // The five trails get opacities 150, 120, 90, 60 and 30 and take 0.45 s to
                    // 1.05 s to rise, so the fainter ones lag further behind the letter.
                    trail->setOpacity(180 - 30 * j);
                    const double t = scaled(0.3 + 0.15 * j);
                    trail->runAction(act::sequence(
                        {act::spawn({act::easeOut(act::moveTo(t, top), 1),
                                     act::easeIn(act::fadeTo(t, 0), 1)}),
                         removeSelf(trail)}));
                }
            };
            const double rise = scaled(0.3);
            // The hold grows with the distance from the third letter: that one leaves after 0.5 +
            // 2 = 2.5 s, the sixth after 2.8 s. The trails start just before the letter itself
            // rises, so they seem to come out of it.
            letter->runAction(act::sequence(
                {act::easeIn(act::fadeIn(scaled(0.5)), 1), act::delay(scaled(2 + 0.1 * d)),
                 act::callFunc(trails),
                 act::spawn({act::moveTo(rise, top), act::easeIn(act::fadeOut(rise), 1)}),
                 removeSelf(letter)}));
        }
        // Sparkles: cosmetic, from the engine's seeded source.
        const int count = rnd::intIn(5, 10);
        for (int k = 0; k < count; ++k) {
            // All random values of a sparkle are drawn before its sprite is created, so a missing
            // picture does not change how many numbers are taken from the seeded source. The wait
            // also grows by 0.1 s per letter, which lets the sparkling drift along the word.
            const double wait = 0.1 * i + rnd::intIn(1, 1000) / 1000.0;
            const Vec2 spot{place.x + rnd::intIn(-100, 100), place.y + rnd::intIn(-100, 20)};
            const double scale = rnd::intIn(1, 20) / 40.0;
            const double rotation = rnd::intIn(0, 360);
            const double lift = rnd::intIn(25, 100);
            const auto sparkle = sprite("dispel/flash01.png", spot, kSparkleZ);
            if (!sparkle) continue;
            sparkle->setVisible(false);
            sparkle->setScale(scale);
            sparkle->setRotation(rotation);
            std::weak_ptr<engine::Node> weak = sparkle;
            sparkle->runAction(act::sequence({act::delay(scaled(wait)), act::callFunc([weak] {
                                                  if (const auto n = weak.lock())
                                                      n->setVisible(true);
                                              }),
                                              act::moveBy(scaled(1), {0, lift}),
                                              removeSelf(sparkle)}));
        }
    }
    const auto banner = sprite("tvUI/tongguan01.png", {320, y - 63}, kBannerZ);
    // The banner carries the wait for func, so without it func is called now. The letters may
    // still be moving at that point.
    if (!banner) {
        if (func) func();
        return;
    }
    banner->setOpacity(0);
    const double out = scaled(0.3);
    std::weak_ptr<engine::Node> weak = banner;
    // Hidden rather than removed at once: the wait before func runs on the banner.
    banner->runAction(act::sequence(
        {act::easeIn(act::fadeIn(scaled(0.5)), 1), act::delay(scaled(2)),
         act::spawn({act::easeOut(act::moveTo(out, {320, y - 70}), 1),
                     act::easeOut(act::fadeOut(out), 1)}),
         act::callFunc([weak] {
             if (const auto n = weak.lock()) n->setVisible(false);
         }),
         act::delay(scaled(1)), act::callFunc([weak, func = std::move(func)] {
             // Locking before func keeps the banner alive through the call, since func may leave
             // the scene and drop the node whose action is running. The nominal wait before func
             // is 0.5 + 2 + 0.3 + 1 = 3.8 s.
             const auto n = weak.lock();
             if (func) func();
             if (n) n->removeFromParent();
         })}));
}

void loseEffect(std::function<void()> callBack, std::optional<std::string> img) {
    const std::uint64_t generation = state().generation;
    // The lose panel is closed first, and the banner drops in from its callback. That holds even
    // if the panel was not open, because the hide effect calls back in either case.
    hideLoseSelectEffect([generation, callBack = std::move(callBack), img = std::move(img)] {
        if (generation != state().generation) return;
        // An empty callback means giving up the battle through manualQuitPvp. notQuit relies on
        // this default.
        auto then = callBack ? callBack : std::function<void()>([] { manualQuitPvp(); });
        const auto banner = sprite(img.value_or(kLosePicture), {320, 1200}, kBannerZ);
        if (!banner) {
            then();
            return;
        }
        // The banner stays until the scene is left; its hold carries the wait.
        banner->stopAllActions();
        banner->runAction(act::sequence({act::moveTo(scaled(kLoseSlide), {320, bannerY()}),
                                         act::delay(scaled(kLoseHold)), act::callFunc(then)}));
    });
}

void stringEffect(const std::vector<LetterEntry>& list, Vec2 center,
                  std::function<void()> callBack) {
    if (list.empty()) {
        if (callBack) callBack();
        return;
    }
    // An empty callback is harmless here, so the letters need not check for one.
    auto last = once(std::move(callBack));
    const double grow = scaled(0.3);
    const double burst = scaled(0.2);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const LetterEntry& entry = list[index];
        const double i = static_cast<double>(index + 1);
        const auto letter = sprite(entry.file, center, kBannerZ);
        if (!letter) {
            // The last letter carries the callback. If its picture is missing the callback runs at
            // once, while earlier letters may still be in flight.
            if (index + 1 == list.size()) last();
            continue;
        }
        letter->setScale(0);
        // The burst triples the letter's horizontal distance from the centre and keeps its height:
        // with the centre at 320, a letter at 420 flies out to 620.
        const Vec2 out{center.x + 3 * (entry.pos.x - center.x), entry.pos.y};
        std::vector<engine::ActionPtr> steps{
            act::spawn({act::scaleTo(grow, 1), act::moveTo(grow, entry.pos)}),
            act::delay(std::max(0.0, scaled(1 + 0.05 * i) - grow)),
            act::spawn({act::scaleTo(burst, 3), act::moveTo(burst, out), act::fadeOut(burst)})};
        if (index + 1 == list.size()) steps.push_back(act::callFunc(last));
        letter->runAction(act::sequence(std::move(steps)));
    }
}

void switchQuestAndOppo(int type, std::function<void()> func) {
    const ui::WidgetPtr oppo = at(state().widget, "oppo");
    if (!oppo) {
        if (func) func();
        return;
    }
    double time = 0.5;
    // Type 1 slides the panel in from the left; any other value slides it out and hides it
    // afterwards. Where the panel is missing, func still runs.
    if (type == 1) {
        oppo->setVisible(true);
        createEnterEffect(oppo, {-kDesignWidth, 0}, time, std::move(func));
        return;
    }
    std::weak_ptr<engine::Node> weak = oppo;
    createExitEffect(oppo, {-kDesignWidth, 0}, time, true, [weak, func = std::move(func)] {
        if (const auto n = weak.lock()) n->setVisible(false);
        if (func) func();
    });
}

// ---- The lose panel -----------------------------------------------------------------------------

void loseSelect(core::battleField& bf, std::function<void()>) {
    WidgetDesc& tree = state().widget2;
    if (const ui::WidgetPtr gold = at(tree, "lose_plane/gold")) {
        gold->setText("x" + amount(bf.drop.gold));
    }
    if (const ui::WidgetPtr exp = at(tree, "lose_plane/exp")) {
        exp->setText("x" + amount(bf.drop.exp));
    }
    if (const ui::WidgetPtr box = at(tree, "lose_plane/box")) {
        box->setText("x" + std::to_string(bf.drop.item.size()));
    }
    EndState& e = endState();
    // Both handlers are set on each opening, so choices left over from an earlier confirmation
    // step do not carry over to this one.
    e.rebornHanler = [] { reborn(); };
    e.quitHanler = [] { manualQuitPvp(); };
    showPrice();
    // The panel and switchAnim(true) come together after the delay, whereas the texts and the
    // price are filled in now, from the values at the moment of defeat.
    performWithDelayBattle(
        [] {
            showLoseSelectEffect();
            switchAnim(true);
        },
        kPanelDelay);
}

void showLoseSelectEffect(double) {
    const ui::WidgetPtr plane = panel();
    if (!plane) return;
    showLayer(true);
    // This also drops a closing animation still under way, together with its callback. Opening the
    // panel must therefore not overtake a close whose callback matters.
    plane->stopAllActions();
    plane->setScale(0);
    plane->setVisible(true);
    plane->runAction(act::sequence(
        {act::scaleTo(scaled(kPanelPop), 1), act::callFunc([] { enableButtons(true); })}));
}

void hideLoseSelectEffect(std::function<void()> callBack) {
    enableButtons(false);
    const ui::WidgetPtr plane = panel();
    if (!plane) {
        if (callBack) callBack();
        return;
    }
    std::weak_ptr<engine::Node> weak = plane;
    plane->stopAllActions();
    plane->runAction(act::sequence(
        {act::scaleTo(scaled(kPanelPop), 0), act::callFunc([weak, callBack = std::move(callBack)] {
             if (const auto n = weak.lock()) n->setVisible(false);
             // The layer is hidden before the callback because the callback may open the panel
             // again, as quitOk and notQuit do. In the other order the reopened panel would lose
             // its layer.
             showLayer(false);
             if (callBack) callBack();
         })}));
}

// The immediate form, without animation: true hides, false shows. It sets the scale back to 1
// because the animated close leaves the panel at 0.
void hideLoseSelect(bool flag) {
    const ui::WidgetPtr plane = panel();
    if (!plane) return;
    plane->stopAllActions();
    plane->setScale(1);
    plane->setVisible(!flag);
    showLayer(!flag);
    enableButtons(!flag);
}

void reborn() {
    const std::uint64_t generation = state().generation;
    hideLoseSelectEffect([generation] {
        if (generation != state().generation || !state().bf) return;
        // A refused revival leads to the offer to buy diamonds. Both declining it and leaving the
        // store bring the panel back, so the player is not left on a closed panel with the battle
        // halted.
        if (!core::onReborn(*state().bf)) {
            ::scene::alert::Options options;
            options.okFunc = [] {
                ::scene::buyDiamond::state().onExitCallBack = [] { showLoseSelectEffect(); };
                ::scene::buyDiamond::create();
            };
            options.cancelFunc = [] { showLoseSelectEffect(); };
            ::scene::alert::create(kStoreOffer, std::move(options));
            return;
        }
        hideLoseSelect(true);
        // The halt is lifted and auto play switched off before startPlay, so the walk resumes with
        // the revived battle's settings already in place.
        switchAnim(false);
        autoOff();
        startPlay();
    });
}

// The walk goes past whatever the round still holds; the mode's exit appends the defeat.
void manualQuitPvp() {
    // A local shared pointer keeps the battle alive for the whole function, even if the walk
    // started at the end leaves the scene and the state lets go of it.
    const std::shared_ptr<core::battleField> bf = state().bf;
    if (!bf) return;
    view::PlayState& play = bf->play;
    const auto found = play.playList.find(play.round);
    const std::size_t count = found == play.playList.end() ? 0 : found->second.size();
    // With 4 commands in the round this gives 5, and 1 when the round has no list. It has to be
    // set before onExit, because the count must not include what onExit appends.
    play.playedAction = static_cast<int64_t>(count) + 1;
    core::onExit(*bf);
    startPlay();
}

void onReborn(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    // The handler is copied before the call because it may replace the stored one while it runs:
    // without a panel the close calls back at once, and quitOk and notQuit assign new handlers
    // there.
    if (const auto action = endState().rebornHanler) action();
}

void onQuit(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    if (const auto action = endState().quitHanler) action();
}

void quitOk() {
    hideLoseSelectEffect([] {
        WidgetDesc& tree = state().widget2;
        EndState& e = endState();
        // The original texts are saved only on the first entry. Saving again while the
        // confirmation is showing would store the warning as the original, and notQuit could not
        // restore the panel.
        if (!e.confirming) {
            e.savedTexts.clear();
            for (const char* path :
                 {"lose_plane/reborn_text", "lose_plane/quit/label", "lose_plane/text"}) {
                if (const ui::WidgetPtr widget = at(tree, path))
                    e.savedTexts.emplace_back(path, widget->text());
            }
        }
        e.confirming = true;
        if (const ui::WidgetPtr text = at(tree, "lose_plane/reborn_text")) text->setText("返回");
        if (const ui::WidgetPtr label = at(tree, "lose_plane/quit/label")) label->setText("确认");
        // The panel has no label of its own for the warning: it takes the title's place.
        if (const ui::WidgetPtr tip = at(tree, "lose_plane/text")) {
            tip->setText(kQuitTip);
            tip->setVisible(true);
        }
        // The same two buttons change meaning here: the revival button now goes back and the quit
        // button confirms. Touches reach them through the stored handlers, so swapping these is
        // enough.
        e.rebornHanler = [] { notQuit(); };
        e.quitHanler = [] { manualQuitPvp(); };
        showLoseSelectEffect();
    });
}

void notQuit() {
    hideLoseSelectEffect([] {
        EndState& e = endState();
        e.confirming = false;
        for (const auto& [path, text] : e.savedTexts) {
            if (const ui::WidgetPtr widget = at(state().widget2, path)) widget->setText(text);
        }
        e.savedTexts.clear();
        e.rebornHanler = [] { reborn(); };
        // After a return from the confirmation, quitting plays the lose banner first. The empty
        // callback makes loseEffect end in manualQuitPvp.
        e.quitHanler = [] { loseEffect({}); };
        showLoseSelectEffect();
    });
}

// ---- Operations nothing calls -------------------------------------------------------------------

void endBattleScene(core::battleField&, std::function<void()> callBack) {
    switchQuestAndOppo(2, {});
    performWithDelayBattle(std::move(callBack), 1);
}

bool checkLottery(const core::battleField& bf) {
    // Looks through the whole list of the current round, including commands already played, and
    // does not look into later rounds.
    const auto found = bf.play.playList.find(bf.play.round);
    if (found == bf.play.playList.end()) return false;
    for (const view::ViewCommand& command : found->second) {
        if (view::kindOf(command) == view::Kind::can_lottery) return true;
    }
    return false;
}

void beforePveEvent(std::function<void()> callBack) {
    leaveScene(0, kFightersOff, {});
    const ui::WidgetPtr curtain = at(state().widget, "zhuanchang");
    auto after = [callBack = std::move(callBack)] {
        initSelfPlayer();
        runToScene(0, kFightersOff, callBack);
    };
    // Without the curtain the fighters' return is started immediately, with no wait for the exit
    // begun above.
    if (!curtain) {
        after();
        return;
    }
    const double move = scaled(kFightersOff);
    // The curtain moves 966 across, waits and moves back by the same amount, so it ends where it
    // began and can be used again. The new fighters are set up only after that.
    curtain->runAction(act::sequence({act::moveBy(move, {966, 0}), act::delay(scaled(1)),
                                      act::moveBy(move, {-966, 0}), act::callFunc(after)}));
}

void rebornCurrent() {}

// ---- Story dialogue -----------------------------------------------------------------------------

void pointAnim(int64_t anim, std::function<void()> func) {
    EndState& e = endState();
    State& s = state();
    // A dialogue still open is closed first, without its end function.
    if (e.story) {
        e.storyEnd = nullptr;
        endStory();
    }
    e.pointList.clear();
    e.content = 0;
    if (const auto* table = gd::table("plot")) {
        // The list holds pointers to rows of the plot table, not copies, so the table must outlive
        // the dialogue. Of two rows with the same Content the later one wins.
        for (const auto* row : plot::sceneLines(*table, anim))
            e.pointList[row->integer("Content")] = row;
    } else {
        sys::print("battle story: no plot table");
    }
    // With no lines or no screen nothing is hidden or opened, and func runs at once so that the
    // caller's flow continues.
    if (e.pointList.empty() || !s.this_) {
        if (func) func();
        return;
    }
    s.pointWidget = sceneTrees::pointWidget();
    e.storyRoot = tool::loadWidget("tavo/plot", s.pointWidget, s.this_, kStoryZ);
    for (const char* path : {"swapPanel", "swapCnt", "nature", "player"})
        show(s.widget, path, false);
    e.story = true;
    e.storyEnd = std::move(func);
    e.content = 1;
    setInfo(*e.pointList.begin()->second);
    // A tap anywhere on the background moves one line on, while the skip button ends the whole
    // dialogue. Both react to the release only, so one tap counts once.
    if (WidgetDesc* bg = s.pointWidget.at("bg"); bg && bg->obj) {
        tool::addTouchHandler(*bg, ::scene::backList::makeHandler([](const TouchArgs& args) {
            if (args.event == "releaseUp") nextLine();
        }));
    }
    if (WidgetDesc* skip = s.pointWidget.at("bg/btn_skip"); skip && skip->obj) {
        tool::addTouchHandler(*skip, ::scene::backList::makeHandler([](const TouchArgs& args) {
            if (args.event == "releaseUp") endStory();
        }));
    }
    storyTouch(true);
}

void setInfo(const common::template_::templateRow& info) {
    WidgetDesc& tree = state().pointWidget;
    const plot::plotContext context = storyContext();
    // Both name plates are hidden first because the previous line may have shown one, and the loop
    // below only ever turns plates on.
    show(tree, "bg/name1", false);
    show(tree, "bg/name2", false);
    if (const ui::WidgetPtr desc = at(tree, "bg/desc")) {
        desc->setText(plot::wordsOf(info, context.playerName));
    }
    const std::string speaker = plot::speakerName(info, context);
    for (int side = 1; side <= 2; ++side) {
        const std::string n = std::to_string(side);
        const plot::sideLook look = plot::sideOf(info, side, context);
        if (look.plate) {
            show(tree, "bg/name" + n, true);
            if (WidgetDesc* label = tree.at("bg/name" + n + "/name" + n)) {
                tool::setLabelVal(*label, speaker);
            }
        }
        const auto picture = kit::needAs<ui::ImageView>(tree, "bg/npc" + n);
        if (!picture) continue;
        // The side with a name plate is the one speaking and is drawn bright; the other is greyed.
        // A side without a portrait is hidden, so no picture lingers from the line before.
        picture->setColor(look.plate ? kBright : kGrey);
        if (look.portrait.empty()) {
            picture->setVisible(false);
            continue;
        }
        picture->loadTexture(look.portrait);
        picture->setVisible(true);
    }
}

// Replaces the whole state, which drops the stored handlers and a pending story end function
// without calling them.
void resetEnd() { endState() = EndState{}; }

TAVO_RESET(resetEnd);

}  // namespace battle::scene
