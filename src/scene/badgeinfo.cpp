/*
 * Draws a badge's detail page and drives what happens on it: the entrance, paging, the lock, the
 * two playbacks and the way out. create() fills the one shared State from the opener's record,
 * loads the widget tree, builds up to three neighbouring pages, draws them through showBadge() and
 * starts the entrance, whose title callback starts a playback if one was asked for. The drawing
 * helpers reach widgets by path through that State, so they work on whatever page is open. Steps
 * that run later from timers, actions or catchers ask playing() again, because the page may have
 * closed or begun closing meanwhile. onBack(), onTab() and reset() end in exit(), which stops the
 * timers, takes the root away, clears the state and only then tells the opener.
 */
#include "scene/badgeinfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/effect.h"
#include "scene/effectPanel.h"
#include "scene/main.h"
#include "scene/roleinfo.h"
#include "scene/tool_utils.h"

namespace scene::badgeinfo {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace badgeData = common::template_::data::badge;
namespace gamedata = common::template_::gamedata;
namespace userdata = logic::userdata;
using badge_info::Page;
using badge_info::PageInfo;
using badge_info::Shown;
using common::template_::templateRow;
using common::template_::wholeNumber;
using platform::engine::Vec2;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/badgeinfo";
constexpr int kZOrder = 106;
// Height the fixed coordinates are laid out for. Screen.height minus this is the extra room on a
// taller screen: 176 on one 1136 high.
constexpr double kDesignHeight = 960;
constexpr double kEffectTime = 0.3;
// White and grey tell an awake skill block from a sleeping one; the two colours after them belong
// to the bonus labels.
constexpr platform::engine::Color3 kWhite{255, 255, 255};
constexpr platform::engine::Color3 kGrey{138, 138, 138};
constexpr platform::engine::Color3 kAtCap{255, 0, 0};
constexpr platform::engine::Color3 kBelowCap{255, 244, 116};
// Attack, defence, health, in this order. The same index runs through kStatTitles, the values in
// drawNumbers, the keys in drawBonuses and the array from statsOf, so a change of order has to be
// made in each of them.
constexpr const char* kStatBlocks[3] = {"info_layout/bg_5", "info_layout/bg_6", "info_layout/bg_7"};
constexpr const char* kStatTitles[3] = {"text/text_e_001.png", "text/text_e_002.png",
                                        "text/text_e_003.png"};

// One life serves every opening: create() attaches it to the new root and exit() ends it, which is
// why delayed steps and repeating timers of the page are started through it.
kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// Keeps only the event name of the touch. The handlers therefore stay plain functions that code
// can call too, as the closing catcher does with onBack("releaseUp").
backList::backHandler handlerOf(void (*fn)(const std::string& event)) {
    return backList::makeHandler([fn](const backList::TouchArgs& args) { fn(args.event); });
}

// Built once, so that setBackScene and the later removeList are handed the very same handler
// object.
const backList::backHandler& backHandler() {
    static const backList::backHandler handler = handlerOf(onBack);
    return handler;
}

// Shared by the three stat blocks: label_2 takes the stat itself, limit/label the strengthening
// bonus.
WidgetDesc statDesc() {
    return WidgetDesc::of("ImageView")
        .add("label_2", WidgetDesc::of("Label"))
        .add("limit", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
}

WidgetDesc skillDesc() {
    return WidgetDesc::of("Layout")
        .add("name", WidgetDesc::of("Label"))
        .add("lv", WidgetDesc::of("Label"))
        .add("desc", WidgetDesc::of("Label"))
        .add("cost", WidgetDesc::of("Label"));
}

// Names the widgets the code works with. The paths given to at() and kit::needAs follow this
// nesting, for example info_layout/bg_5/limit/label, so a renamed node has to be changed here and
// where it is looked up.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("top", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("tab_btn", WidgetDesc::of("Button").func(handlerOf(onTab)));
    root.add("back_btn", WidgetDesc::of("Button").func(handlerOf(onBack)).effect("system_02"));
    root.add("lock_btn", WidgetDesc::of("Button").func(handlerOf(onLock)));
    root.add("pageview", WidgetDesc::of("PageView").add("badge_tmp", WidgetDesc::of("Layout")));
    const auto arrow = [] {
        const auto light = [] {
            return WidgetDesc::of("ImageView").add("light", WidgetDesc::of("ImageView"));
        };
        return WidgetDesc::of("Layout").add("img1", light()).add("img2", light());
    };
    root.add("jt_effect", WidgetDesc::of("Layout").add("left", arrow()).add("right", arrow()));
    // Five marks, break1 to break5. The inner img is the part drawBreaks shows or hides; the outer
    // image stays as the empty place.
    WidgetDesc marks = WidgetDesc::of("ImageView");
    for (int n = 1; n <= 5; ++n)
        marks.add("break" + std::to_string(n),
                  WidgetDesc::of("ImageView").add("img", WidgetDesc::of("ImageView")));
    root.add("info_layout",
             WidgetDesc::of("Layout")
                 .add("bg_1", WidgetDesc::of("ImageView")
                                  .add("label", WidgetDesc::of("Label"))
                                  .add("nature_icon", WidgetDesc::of("ImageView")))
                 .add("bg_3", WidgetDesc::of("ImageView")
                                  .add("label_2", WidgetDesc::of("Label"))
                                  .add("label_3", WidgetDesc::of("Label")))
                 .add("exp_bar_bg",
                      WidgetDesc::of("ImageView").add("loading_bar", WidgetDesc::of("LoadingBar")))
                 .add("bg_5", statDesc())
                 .add("bg_6", statDesc())
                 .add("bg_7", statDesc())
                 .add("limitBreak", std::move(marks))
                 .add("star", WidgetDesc::of("LabelAtlas"))
                 .add("jhsc_img", WidgetDesc::of("ImageView")));
    root.add("desc_layout",
             WidgetDesc::of("Layout").add(
                 "desc_bg",
                 WidgetDesc::of("ImageView")
                     .add("scroll_bg",
                          WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")))
                     .add("view", WidgetDesc::of("ScrollView")
                                      .add("skill_tmp_1", skillDesc())
                                      .add("skill_tmp_2", skillDesc())
                                      .add("skill_tmp_3", WidgetDesc::of("Layout").add(
                                                              "desc", WidgetDesc::of("Label")))
                                      .add("Image_68", WidgetDesc::of("ImageView")))));
    root.add("touch_layout", WidgetDesc::of("Layout"));
    return root;
}

// With no page open this answers null before the tree is touched, which turns setText and setShown
// into no-ops. Other callers test the result or hand it on.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr label = at(path)) label->setText(text);
}

void setShown(std::string_view path, bool shown) {
    if (const ui::WidgetPtr widget = at(path)) widget->setVisible(shown);
}

// Gives the value with the type it had in the record, for the level formulas. The reference points
// into the record or at a shared null, so it lives no longer than the record does.
const Json& orNull(const Json& record, const char* key) {
    static const Json none;
    return record.is_object() && record.contains(key) ? record.at(key) : none;
}

// An absent key, a value that is not a whole number and a stored 0 all come out as 0.
std::int64_t wholeOf(const Json& record, const char* key) {
    return wholeNumber(orNull(record, key)).value_or(0);
}

// Narrower than isOpen(): the root still exists while the exit effects run, but nothing may act on
// the page any more.
bool playing() { return isOpen() && !state().closing; }

// An id in the record is not enough; BadgeList has to hold it now. onLock asks again instead of
// relying on the button's visibility, as the list can change after the drawing.
bool ownedShown() {
    const State& s = state();
    return s.shownBadgeId > 0 && userdata::data().BadgeList.count(s.shownBadgeId) > 0;
}

// ---- Drawing -------------------------------------------------------------------------------------

void drawNumbers(const Shown& shown) {
    setText("info_layout/bg_3/label_2", std::to_string(shown.lv));
    if (const auto bar =
            kit::needAs<ui::LoadingBar>(state().widget, "info_layout/exp_bar_bg/loading_bar"))
        bar->setPercent(shown.percent);
    // Listed in the order of kStatBlocks, which differs from the order of the fields in Shown.
    const std::int64_t values[3] = {shown.atk, shown.def, shown.hp};
    for (int stat = 0; stat < 3; ++stat)
        setText(std::string(kStatBlocks[stat]) + "/label_2", std::to_string(values[stat]));
}

void drawBreaks(const Shown& shown) {
    setText("info_layout/bg_3/label_3", shown.cap);
    setShown("info_layout/limitBreak", shown.breakPanel);
    // With two breaks, break1 and break2 light up and the other three go dark. Each mark is set on
    // every drawing, so nothing stays lit from the page shown before.
    for (int n = 1; n <= 5; ++n)
        setShown("info_layout/limitBreak/break" + std::to_string(n) + "/img", n <= shown.breaks);
}

// Plain numbers without a sign, coloured against their caps.
void drawBonuses(const Shown& shown, const Json& info) {
    // The record's own tid comes first. A record without one gives 0, and when that finds no row
    // the tid of the page is used.
    const templateRow* badge = gamedata::row("badge", wholeOf(info, "tid"));
    if (!badge) badge = gamedata::row("badge", state().shown.badgeTid);
    const char* keys[3] = {"atkAdd", "defAdd", "hpAdd"};
    const char* limits[3] = {"atkAddLimit", "defAddLimit", "hpAddLimit"};
    for (int stat = 0; stat < 3; ++stat) {
        const ui::WidgetPtr label = at(std::string(kStatBlocks[stat]) + "/limit/label");
        if (!label) continue;
        label->setVisible(shown.bonuses);
        const std::int64_t value = wholeOf(info, keys[stat]);
        label->setText(std::to_string(value));
        // The cap depends on the badge's limit column and on the breaks already made, so the same
        // bonus can be at its cap before a limit break and below it afterwards.
        const std::int64_t cap = badge ? badgeData::strengtheningCap(badge->integer(limits[stat]),
                                                                     shown.breaks)
                                       : 0;
        // Reaching the cap counts as being at it: 80 against a cap of 80 is red, 79 is yellow.
        label->setColor(cap <= value ? kAtCap : kBelowCap);
    }
}

void drawBlock(const std::string& base, const SkillBlock& block) {
    setText(base + "/name", block.name);
    setText(base + "/lv", block.lv);
    setText(base + "/desc", block.desc);
    setText(base + "/cost", block.cost);
    for (const char* part : {"/name", "/lv", "/desc", "/cost"}) {
        // White is set as well as grey, so a block greyed for one badge recovers when the next
        // page shows an awake skill.
        if (const ui::WidgetPtr label = at(base + part)) label->setColor(block.grey ? kGrey : kWhite);
    }
}

// The blocks at skillLv; without a second skill the description block takes its place.
void drawSkillBlocks(std::int64_t skillLv) {
    // The level comes as a parameter because it is not simply the record's: showBadge passes the
    // old level while a strengthening is still to be played, and skillStep later passes the new
    // one.
    const State& s = state();
    const SkillBlocks blocks = skillBlocksOf(s.shown.badgeTid, skillLv);
    const std::string view = "desc_layout/desc_bg/view/";
    drawBlock(view + "skill_tmp_1", blocks.first);
    drawBlock(view + "skill_tmp_2", blocks.second);
    setShown(view + "skill_tmp_2", blocks.second.shown);
    const templateRow* badge = gamedata::row("badge", s.shown.badgeTid);
    setText(view + "skill_tmp_3/desc", badge ? badge->text("describe") : "");
    const ui::WidgetPtr second = at(view + "skill_tmp_2");
    const ui::WidgetPtr description = at(view + "skill_tmp_3");
    // The place is worked out from the second block, which is not moved here, so repeated drawing
    // does not add up. With that block at y 300 and 120 high, the description goes to 180 when a
    // second skill is shown and to 300 when none is.
    if (second && description)
        description->setPosition(description->position().x,
                                 blocks.second.shown ? second->position().y -
                                                           second->contentSize().height
                                                     : second->position().y);
}

// ---- Catchers and the awakening -------------------------------------------------------------------

void openClosingCatcher() {
    // Handed to life().once with no delay instead of being run directly, since the callers are
    // themselves inside an action's callback or the tap on the former catcher. The page may go
    // before it runs, hence the check inside.
    life().once(
        [] {
            if (!playing()) return;
            state().catcherOpen = true;
            // The catcher lies below the page in the scene: the page lets the tap through to it.
            if (ui::Widget* root = ui::asWidget(state().this_)) root->setTouchEnabled(false);
            // The flag is cleared before onBack, so the exit() at the end of the closing does not
            // call effectPanel::exit for a catcher that was already tapped.
            effectPanel::create(0, [] {
                state().catcherOpen = false;
                onBack("releaseUp");
            });
        },
        0);
}

constexpr int kAwakeCounts[8] = {3, 3, 3, 3, 3, 5, 5, 5};
constexpr int kAwakeSets[8] = {3, 3, 3, 4, 5, 6, 6, 6};
constexpr double kAwakeSpacing = 125;

// Plays the star gain, then sends a row of images from one point to their places in the page view.
// The last image to finish opens the catcher whose tap closes the page.
void playAwakening() {
    State& s = state();
    if (!playing()) return;
    if (const ui::WidgetPtr star = at("info_layout/star"))
        effect::createTextEffect(star, 40, {-100, 0}, {-100, 100}, 0.7, "tvUI/start.png",
                                 "wood_num.png", 25, 32, ":1");
    AudioEngine::playEffect("system_11");
    const templateRow* badge = gamedata::row("badge", s.shown.badgeTid);
    // Clamped to 1..8 because it indexes the two tables above; a badge without a row is treated as
    // quality 1.
    const std::int64_t quality =
        std::clamp<std::int64_t>(badge ? badge->integer("quality") : 1, 1, 8);
    const int count = kAwakeCounts[quality - 1];
    const int set = kAwakeSets[quality - 1];
    const ui::WidgetPtr view = at("pageview");
    if (!view) return;
    // A fixed point of the page view.
    const double x = view->position().x + 320;
    const double y = view->position().y + 300;
    // Shared by the callbacks of all images and outlives this function. Each callback counts it
    // down once, and the one that reaches 0 goes on.
    const auto left = std::make_shared<int>(count);
    for (int i = 1; i <= count; ++i) {
        const auto image = ui::ImageView::create(
            "text/" + std::to_string(set) + "star0" + std::to_string(i) + ".png",
            "awake_" + std::to_string(i));
        image->setPosition(x, y);
        image->setOpacity(0);
        s.this_->addChild(image, 10);
        // Centres the row on x. Three images get offsets of -125, 0 and 125, five get -250 to 250.
        // The integer division is exact because both counts in the table are odd; an even count
        // would shift the row.
        const Vec2 place{x + (i - (count + 1) / 2) * kAwakeSpacing, y};
        std::vector<platform::engine::ActionPtr> steps;
        if (quality >= 5) {
            image->setScale(3);
            // Image i starts (i - 1) * 0.5 s late and waits (count - i) * 0.5 s after its spin.
            // The two waits add up to the same time for each image, 1 s for three of them, so the
            // images appear one by one but move to their places together.
            steps.push_back(action::delay((i - 1) * 0.5));
            steps.push_back(action::spawn({action::fadeIn(0.3), action::scaleTo(0.3, 1.4)}));
            std::vector<platform::engine::ActionPtr> turn;
            // Six steps of 60 degrees make one full turn in 0.06 s; repeated five times, the spin
            // lasts 0.3 s.
            for (int k = 1; k <= 6; ++k) turn.push_back(action::rotateTo(0.01, 60.0 * k));
            steps.push_back(action::repeat(action::sequence(std::move(turn)), 5));
            steps.push_back(action::delay((count - i) * 0.5));
        } else {
            image->setScale(1.4);
            steps.push_back(action::fadeIn(0.3));
        }
        steps.push_back(action::moveTo(0.5, place));
        steps.push_back(action::delay(1));
        // Only the height shrinks to 0 while the width keeps its scale of 1.4, so the image folds
        // flat.
        steps.push_back(action::scaleTo(0.3, 1.4, 0));
        // The image holds the action and the action holds this callback. A strong pointer here
        // would close a circle and keep the image alive.
        const std::weak_ptr<ui::Widget> weak = image;
        steps.push_back(action::callFunc([weak, left] {
            if (const ui::WidgetPtr gone = weak.lock()) gone->removeFromParent();
            if (--*left == 0) openClosingCatcher();
        }));
        image->runAction(action::sequence(std::move(steps)));
    }
}

// ---- Strengthening playback ---------------------------------------------------------------------

Shown shownNow() {
    // Takes the new experience, skill level and record, so this is the page as it stands after a
    // strengthening. showBadge works out the old state separately.
    const PageInfo& info = state().shown;
    return badge_info::shownOf(info.badgeTid, info.badgeExp, info.badgeSkillLv, info.badgeInfo);
}

// Experience and record are passed as a pair because both change in a strengthening: old goes with
// old, new with new. The badge itself is the same for both.
logic::countLv::levelResult levelOf(std::int64_t exp, const Json& info) {
    return logic::countLv::getBadgeLv(state().shown.badgeTid, exp, orNull(info, "breakTime"),
                                      orNull(info, "limitBreak"));
}

// Rounded down to a whole per cent: 45 of 120 gives 37. A level with no span to fill, 0 or less,
// shows a full bar.
double percentOf(const logic::countLv::levelResult& level) {
    if (level.span <= 0) return 100;
    return std::floor(100.0 * static_cast<double>(level.into) / static_cast<double>(level.span));
}

// Breaks and equipment come from the new record whichever bonuses are asked for. Two calls with
// the same bonuses thus differ by level alone, and two with the same experience by bonuses alone;
// announceLevel uses the first, bonusStep the second.
std::array<std::int64_t, 3> statsOf(std::int64_t exp, const Json& bonusesOf) {
    const PageInfo& info = state().shown;
    const logic::countLv::badgeAttribute stats = logic::countLv::getBadgeBaseAttribute(
        info.badgeTid, orNull(info.badgeInfo, "breakTime"), exp,
        orNull(info.badgeInfo, "limitBreak"), orNull(bonusesOf, "atkAdd"),
        orNull(bonusesOf, "defAdd"), orNull(bonusesOf, "hpAdd"),
        orNull(info.badgeInfo, "equipList"));
    return {stats.atk, stats.def, stats.hp};
}

// Turns a level into an experience value that statsOf can take. The table value is scaled by the
// badge's expchange in tenths and rounded up: 105 with an expchange of 15 gives 157.5, so 158. A
// missing row for the badge or the level gives 0.
std::int64_t thresholdOf(std::int64_t lv) {
    const templateRow* badge = gamedata::row("badge", state().shown.badgeTid);
    const templateRow* level = gamedata::row("badgeExp", lv);
    if (!badge || !level) return 0;
    return static_cast<std::int64_t>(
        std::ceil(level->number("exp") * badge->number("expchange") / 10));
}

// Lets the images prefix1.png to prefixN.png hop up one after another and fade together, then runs
// next once. next may be empty, and it is dropped when the page has closed or is closing by then.
void playLetters(const std::string& prefix, int count, double y, std::function<void()> next) {
    const auto left = std::make_shared<int>(count);
    for (int i = 1; i <= count; ++i) {
        const auto image = ui::ImageView::create(prefix + std::to_string(i) + ".png",
                                                 "letter_" + std::to_string(i));
        // Centred on x 320 with 80 between neighbours. The 2.0 keeps the half that an even count
        // needs: four letters stand at 200, 280, 360 and 440.
        image->setPosition(320 + (i - (count + 1) / 2.0) * 80, y);
        image->setVisible(false);
        state().this_->addChild(image, 20);
        const std::weak_ptr<ui::Widget> weak = image;
        image->runAction(action::sequence(
            {action::delay(i * 0.1), action::callFunc([weak] {
                 if (const ui::WidgetPtr shown = weak.lock()) shown->setVisible(true);
             }),
             action::moveBy(0.1, {0, 20}), action::moveBy(0.1, {0, -20}),
             action::delay((count - i) * 0.1),
             action::spawn({action::moveBy(0.3, {0, 100}), action::fadeOut(0.3)}),
             action::callFunc([weak, left, next] {
                 if (const ui::WidgetPtr gone = weak.lock()) gone->removeFromParent();
                 if (--*left == 0 && next && playing()) next();
             })}));
    }
}

// Gains float up from each block's own corner on this page.
void floatGain(int stat, std::int64_t gain) {
    // Draws the gain it is given, 0 included. bonusStep filters out what did not rise, while
    // announceLevel floats all three stats.
    const ui::WidgetPtr block = at(kStatBlocks[stat]);
    if (!block) return;
    effect::createTextEffect(block, 32, {0, 0}, {0, 100}, 0.5, kStatTitles[stat], "wood_num.png",
                             25, 32, ":" + std::to_string(gain));
}

void finishStrengthening();

// Handle 0 means that no climb runs, so this can be called again from the step, the finish and
// exit() without effect.
void stopClimb() {
    State& s = state();
    if (s.climbTimer) life().timers.cancel(s.climbTimer);
    s.climbTimer = 0;
}

// Compares the stats at the thresholds of lv and lv - 1, both with the old bonuses, so the numbers
// floated are the gain of this one level. What the bonuses add follows in bonusStep.
void announceLevel(std::int64_t lv) {
    const PageInfo& info = state().shown;
    const std::array<std::int64_t, 3> now = statsOf(thresholdOf(lv), info.oldBadgeInfo);
    const std::array<std::int64_t, 3> before = statsOf(thresholdOf(lv - 1), info.oldBadgeInfo);
    setText("info_layout/bg_3/label_2", std::to_string(lv));
    for (int stat = 0; stat < 3; ++stat) {
        setText(std::string(kStatBlocks[stat]) + "/label_2", std::to_string(now[stat]));
        floatGain(stat, now[stat] - before[stat]);
    }
    AudioEngine::playEffect("system_10");
    playLetters("tvUI/levelup0", 4, 510, {});
}

// One tick of the bar, 10 per cent each. From level 10 at 37 to level 12 at 20, the first run goes
// 47, 57 and on to 97, then 100; level 11 is announced and runs from 0 to 100 in ten ticks; level
// 12 is announced and stops at 20 after two, which finishes the strengthening.
void climbStep() {
    State& s = state();
    if (!playing() || s.strengFinished) return;
    // Cut to the end of the run, so the bar never passes it and the test below is met exactly. A
    // last run that ends at 0 finishes on its first tick.
    s.climbPercent = std::min(s.climbPercent + 10, s.climbEnd);
    if (const auto bar = kit::needAs<ui::LoadingBar>(s.widget, "info_layout/exp_bar_bg/loading_bar"))
        bar->setPercent(s.climbPercent);
    if (s.climbPercent < s.climbEnd) return;
    if (s.climbLevel >= s.climbTarget) {
        stopClimb();
        finishStrengthening();
        return;
    }
    ++s.climbLevel;
    announceLevel(s.climbLevel);
    s.climbPercent = 0;
    // Only the run of the new level stops short, at the place the new experience has in it; the
    // levels passed on the way fill completely.
    s.climbEnd = s.climbLevel == s.climbTarget ? s.climbLastEnd : 100;
}

void startClimb() {
    State& s = state();
    const logic::countLv::levelResult before = levelOf(s.shown.oldBadgeExp, s.shown.oldBadgeInfo);
    const logic::countLv::levelResult after = levelOf(s.shown.badgeExp, s.shown.badgeInfo);
    // Without a new level there is nothing to climb: the finish draws the bar at its new place in
    // one step.
    if (after.lv <= before.lv) {
        finishStrengthening();
        return;
    }
    s.climbLevel = before.lv;
    s.climbTarget = after.lv;
    // The bar starts where the old experience left it, and its first run goes to 100 because at
    // least one level is gained.
    s.climbPercent = percentOf(before);
    s.climbEnd = 100;
    s.climbLastEnd = percentOf(after);
    s.climbTimer = life().every([](double) { climbStep(); }, 0.05);
}

void limitBreakStep() {
    if (!playing()) return;
    const PageInfo& info = state().shown;
    // Marks and cap are redrawn only when the breaks rose; otherwise they are already right from
    // the first drawing.
    if (wholeOf(info.badgeInfo, "limitBreak") <= wholeOf(info.oldBadgeInfo, "limitBreak")) return;
    drawBreaks(shownNow());
    tool::playTextEffect("text/jiexiantupo0", 4, at("info_layout/limitBreak"), 200);
}

// The second skill wakes when the first reaches its cap: its title plays over the second block.
void skillStep() {
    if (!playing()) return;
    const PageInfo& info = state().shown;
    drawSkillBlocks(info.badgeSkillLv);
    const SkillBlocks blocks = skillBlocksOf(info.badgeTid, info.badgeSkillLv);
    const templateRow* badge = gamedata::row("badge", info.badgeTid);
    const templateRow* first =
        badge && badge->integer("skill") > 0 ? gamedata::row("skill", badge->integer("skill"))
                                             : nullptr;
    // True only when this strengthening did the waking. With a cap of 10, going from 9 to 10 plays
    // the title; going from 10 to 11 does not, as the second skill was awake before.
    const bool woke = blocks.second.shown && !blocks.second.grey && first &&
                      info.oldBadgeSkillLv < first->integer("lvLimit");
    if (woke) {
        // The limit break step waits for the title's end here and runs at once when no title
        // plays, so on either path it comes once and last.
        tool::playTextEffect("text/xSkill0", 5, at("desc_layout/desc_bg/view/skill_tmp_2"), 0, 1,
                             [] { limitBreakStep(); });
        return;
    }
    limitBreakStep();
}

// Both stat sets use the new experience and differ only in the bonuses, so a gain already floated
// by the climb is not counted again. The stats themselves were redrawn by finishStrengthening;
// this adds the bonus labels.
void bonusStep() {
    if (!playing()) return;
    const PageInfo& info = state().shown;
    const std::array<std::int64_t, 3> before = statsOf(info.badgeExp, info.oldBadgeInfo);
    const std::array<std::int64_t, 3> after = statsOf(info.badgeExp, info.badgeInfo);
    for (int stat = 0; stat < 3; ++stat) {
        if (after[stat] > before[stat]) floatGain(stat, after[stat] - before[stat]);
    }
    drawBonuses(shownNow(), info.badgeInfo);
}

// Ends the strengthening from any point: the climb arriving, no level gained, or a tap that cuts
// the climb short. The flag lets the first caller through and turns the others away.
void finishStrengthening() {
    State& s = state();
    if (!playing() || s.strengFinished) return;
    // Set before the drawing. From here on showBadge also uses the new record instead of the old
    // one.
    s.strengFinished = true;
    stopClimb();
    for (const char* path : {"info_layout/bg_5/label_2", "info_layout/bg_6/label_2",
                             "info_layout/bg_7/label_2", "info_layout/exp_bar_bg/loading_bar"}) {
        if (const ui::WidgetPtr widget = at(path)) widget->stopAllActions();
    }
    const PageInfo& info = s.shown;
    drawNumbers(shownNow());
    if (info.isSkillChange) {
        AudioEngine::playEffect("system_10");
        playLetters("tvUI/skillup0", 4, 300, [] { skillStep(); });
    } else {
        limitBreakStep();
    }
    const bool levelled = levelOf(info.badgeExp, info.badgeInfo).lv !=
                          levelOf(info.oldBadgeExp, info.oldBadgeInfo).lv;
    // A level change may have just floated gains from the same blocks, so the bonus gains wait 0.5
    // s then; otherwise they follow almost at once.
    life().once([] { bonusStep(); }, levelled ? 0.5 : 0.05);
    // Still up when the climb ended by itself. After a tap the callback has already cleared the
    // flag, and there is nothing to take down. Either way a new catcher, whose tap closes the
    // page, takes its place.
    if (s.catcherOpen) effectPanel::exit();
    s.catcherOpen = false;
    openClosingCatcher();
}

// Shows the result banner chosen by successType, then puts up a catcher and starts the climb.
// Until the banner is gone there is no catcher, so a tap cannot cut the playback short yet.
void playStrengthening() {
    State& s = state();
    if (!playing()) return;
    AudioEngine::playEffect("system_10");
    const double extra = globals::state().Screen.height - kDesignHeight;
    const auto banner = ui::ImageView::create(
        "tvUI/qiang0" + std::to_string(s.shown.successType) + ".png", "streng_banner");
    // Raised by the extra height of the screen: on one 1136 high the banner stands at 560 + 176 =
    // 736.
    banner->setPosition(320, 560 + extra);
    banner->setScale(0);
    banner->setOpacity(0);
    s.this_->addChild(banner, 20);
    const std::weak_ptr<ui::Widget> weak = banner;
    banner->runAction(action::sequence(
        {action::spawn({action::scaleTo(0.3, 1), action::fadeIn(0.3)}), action::delay(0.5),
         action::fadeOut(0.3), action::callFunc([weak] {
             if (const ui::WidgetPtr gone = weak.lock()) gone->removeFromParent();
             if (!playing() || state().strengFinished) return;
             state().catcherOpen = true;
             if (ui::Widget* root = ui::asWidget(state().this_)) root->setTouchEnabled(false);
             effectPanel::create(0, [] {
                 state().catcherOpen = false;
                 finishStrengthening();
             });
             // Has to come after the catcher and its flag. When no level was gained, startClimb
             // finishes at once, and that finish takes this catcher down by the flag.
             startClimb();
         })}));
}

void startPlayback() {
    const State& s = state();
    if (!playing() || !s.playback) return;
    // A record asking for both effects gets the strengthening only.
    if (s.shown.needPlayStrengEffect) playStrengthening();
    else playAwakening();
}

// ---- Arrows and pages -----------------------------------------------------------------------------

void startArrows() {
    State& s = state();
    // Held by shared pointer because the timer keeps its own copy of the lambda; the direct call
    // below and the timer then flip the same flag.
    const auto lit = std::make_shared<bool>(false);
    const auto turn = [lit] {
        *lit = !*lit;
        for (const char* arrow : {"jt_effect/left", "jt_effect/right"}) {
            const std::string base(arrow);
            setShown(base + "/img1/light", *lit);
            setShown(base + "/img2/light", !*lit);
        }
    };
    // Called once by hand so that one light of each arrow is on before the first tick, 0.3 s
    // later.
    turn();
    s.arrowTimer = life().every([turn](double) { turn(); }, 0.3);
}

void stopArrows() {
    State& s = state();
    if (s.arrowTimer) life().timers.cancel(s.arrowTimer);
    s.arrowTimer = 0;
}

// The badge stands on the stage, its bottom centre 10 points above the stage's origin.
ui::WidgetPtr makePage(const PageInfo& info) {
    // Builds the page without attaching it; placePages puts it into the view. Its size is that of
    // the page view, with the stage in the middle.
    const auto page = ui::Layout::create("page");
    if (const ui::WidgetPtr view = at("pageview"))
        page->setContentSize(view->contentSize().width, view->contentSize().height);
    const auto stage = ui::ImageView::create("Image/stage.png", "stage");
    stage->setPosition(page->contentSize().width / 2, page->contentSize().height / 2);
    const templateRow* badge = gamedata::row("badge", info.badgeTid);
    const auto picture =
        ui::ImageView::create(badge ? badgeData::figureImage(*badge) : std::string(), "picture");
    picture->setAnchorPoint(0.5, 0);
    picture->setPosition(0, 10);
    stage->addChild(picture);
    page->addChild(stage);
    return page;
}

// Empties the view and fills it again from State.pages, so both keep the same order. onPageTurned
// depends on that when it uses the view's index to pick a record.
void placePages(int current) {
    const auto view = kit::needAs<ui::PageView>(state().widget, "pageview");
    if (!view) return;
    for (const NodePtr& child : view->pages()) child->removeFromParent();
    for (const Page& page : state().pages)
        view->addPage(std::static_pointer_cast<ui::Layout>(page.page));
    view->scrollToPage(current);
}

// Place 0, in front of the first entry, is answered here without asking the opener. The end of the
// list is the opener's to know.
std::optional<PageInfo> askOpener(std::int64_t index) {
    const badge_info::Opener& opener = state().opener;
    if (index < 1 || !opener.getBadgeInfoByIndex) return std::nullopt;
    return opener.getBadgeInfoByIndex(index);
}

void refreshArrows() {
    const State& s = state();
    if (!s.isPage) {
        setShown("jt_effect", false);
        return;
    }
    setShown("jt_effect", true);
    // The right arrow needs the opener's answer because only it knows how long the list is; for
    // the left one the place is enough, as places begin at 1.
    setShown("jt_effect/right", askOpener(s.shown.index + 1).has_value());
    setShown("jt_effect/left", s.shown.index > 1);
}

// Builds the shown badge with its neighbours. Opened at place 5 the pages are 4, 5 and 6 with the
// second in front; at place 1 they are 1 and 2 with the first in front. Without paging there is
// just the one.
void buildPages() {
    State& s = state();
    s.pages.clear();
    int current = 0;
    if (s.isPage) {
        if (std::optional<PageInfo> before = askOpener(s.shown.index - 1)) {
            s.pages.push_back({*before, makePage(*before)});
            current = 1;
        }
    }
    s.pages.push_back({s.shown, makePage(s.shown)});
    if (s.isPage) {
        if (std::optional<PageInfo> after = askOpener(s.shown.index + 1))
            s.pages.push_back({*after, makePage(*after)});
    }
    placePages(current);
}

// ---- Entering -------------------------------------------------------------------------------------

void slideIn(std::string_view path, Vec2 from, double seconds, std::function<void()> done = {}) {
    const ui::WidgetPtr widget = at(path);
    if (!widget) {
        // A missing widget must not stop the chain: what was to follow the slide still runs.
        if (done) done();
        return;
    }
    // The position found here is taken as the place to end at, so a slide must start from a widget
    // at rest; a second one during the first would end off its place.
    const Vec2 rest = widget->position();
    widget->setPosition(rest.x + from.x, rest.y + from.y);
    std::vector<platform::engine::ActionPtr> steps{
        action::easeOut(action::moveTo(seconds, rest), 2)};
    if (done) steps.push_back(action::callFunc(std::move(done)));
    widget->runAction(action::sequence(std::move(steps)));
}

// The parts come in two waves. Page view, info and back button stay hidden until the description
// panel has slid in, and its callback shows them and slides them in as well.
void enter() {
    for (const char* path : {"pageview", "info_layout", "back_btn"}) setShown(path, false);
    tool::setBackButtonAndEnter(at("top"), at("top/label"), [] { startPlayback(); });
    slideIn("desc_layout", {0, -640}, kEffectTime, [] {
        if (!playing()) return;
        for (const char* path : {"pageview", "info_layout"}) setShown(path, true);
        // A playback keeps the back button hidden; the back key still closes.
        setShown("back_btn", !state().playback);
        slideIn("back_btn", {-640, 0}, 0.2);
        slideIn("info_layout", {-640, 0}, 0.2);
        slideIn("pageview", {0, kDesignHeight}, 0.2);
    });
}

}  // namespace

// One skill level feeds both skills. The first takes it up to its lvLimit, and the second wakes at
// level 1 when that limit is reached: with a limit of 10, level 12 gives 10/10 and a second skill
// at 3. A badge without a row leaves both blocks empty.
SkillBlocks skillBlocksOf(std::int64_t tid, std::int64_t skillLv) {
    SkillBlocks blocks;
    const templateRow* badge = gamedata::row("badge", tid);
    if (!badge) return blocks;
    const std::int64_t firstId = badge->integer("skill");
    const templateRow* first = firstId > 0 ? gamedata::row("skill", firstId) : nullptr;
    std::int64_t firstCost = 0;
    std::int64_t second = 0;  // the second skill's level, 0 while it sleeps
    if (first) {
        const std::int64_t limit = first->integer("lvLimit");
        const std::int64_t lv = std::min(skillLv, limit);
        // Each level above the first lowers the cost: needSp 50 and reduceSp 2 at level 10 give 50
        // - 9 * 2 = 32.
        firstCost = first->integer("needSp") - (lv - 1) * first->integer("reduceSp");
        blocks.first = {true, false, first->text("name"),
                        "Lv." + std::to_string(lv) + "/" + std::to_string(limit),
                        first->text("description"), "发动SP " + std::to_string(firstCost)};
        // Without a usable first skill this is not reached, so a second skill then counts as
        // sleeping.
        if (skillLv >= limit) second = skillLv - limit + 1;
    }
    const std::int64_t secondId = badge->integer("skill2");
    if (secondId <= 0) return blocks;
    const templateRow* row = gamedata::row("skill", secondId);
    if (!row) {
        core::print("badgeinfo: the second skill has no row", secondId);
        return blocks;
    }
    blocks.second.shown = true;
    blocks.second.name = row->text("name");
    if (second > 0) {
        // The second skill's cost includes the first one's. With 32 from above, needSp 40 and
        // reduceSp 3 at level 3 give 40 - 6 + 32 = 66.
        const std::int64_t cost =
            row->integer("needSp") - (second - 1) * row->integer("reduceSp") + firstCost;
        blocks.second.lv = "Lv." + std::to_string(second) + "/" + std::to_string(row->integer("lvLimit"));
        blocks.second.desc = row->text("description");
        blocks.second.cost = "发动SP " + std::to_string(cost);
    } else {
        // A sleeping skill shows no cost, and its description ends by naming the first skill,
        // whose top level wakes it.
        blocks.second.grey = true;
        blocks.second.lv = "未觉醒";
        blocks.second.desc = row->text("description") + "(" + (first ? first->text("name") : "") +
                             "Lv MAX时觉醒)";
    }
    return blocks;
}

State& state() {
    static State s;
    return s;
}

// Stays true during the exit effects, until exit() lets go of the root.
bool isOpen() { return state().this_ != nullptr; }

void showBadge() {
    if (!isOpen()) return;
    State& s = state();
    const PageInfo& info = s.shown;
    s.shownBadgeId = info.badgeId.value_or(0);
    const templateRow* badge = gamedata::row("badge", info.badgeTid);
    if (!badge) core::print("badgeinfo: the page's badge has no template; shown empty", info.badgeTid);
    // While a strengthening is still to be played, everything is drawn from the old record, so the
    // climb starts from what the player had. Once it has finished, a redraw uses the new one.
    const bool before = info.needPlayStrengEffect && !s.strengFinished;
    const Json& record = before ? info.oldBadgeInfo : info.badgeInfo;
    const Shown shown =
        before ? badge_info::shownOf(info.badgeTid, info.oldBadgeExp, info.oldBadgeSkillLv, record)
               : shownNow();
    setText("info_layout/bg_1/label", shown.name);
    // Water, fire and wood have an icon here; thunder has none.
    const std::int64_t element = badge ? badge->integer("factions") : 0;
    if (const auto icon = kit::needAs<ui::ImageView>(s.widget, "info_layout/bg_1/nature_icon")) {
        // Elements outside 1 to 3 get an empty texture and a hidden icon, so the icon of the badge
        // before does not linger after a page turn.
        const bool known = element >= 1 && element <= 3;
        icon->loadTexture(known ? badgeData::dispelMark(element) : std::string());
        icon->setVisible(known);
    }
    drawNumbers(shown);
    drawBreaks(shown);
    drawBonuses(shown, record);
    setText("info_layout/star", shown.stars);
    setShown("info_layout/jhsc_img", badge && badge->integer("badgeType") == 3);
    drawSkillBlocks(before ? info.oldBadgeSkillLv : info.badgeSkillLv);
    if (const auto lock = kit::needAs<ui::Button>(s.widget, "lock_btn")) {
        // Shown and touchable only for a badge the player holds. The button's focused look stands
        // for locked.
        const bool owned = ownedShown();
        lock->setVisible(owned);
        lock->setTouchEnabled(owned);
        lock->setFocused(owned && userdata::data().badgeLockHash.count(s.shownBadgeId) > 0);
    }
}

NodePtr create(const NodePtr& parent, const Json& record, badge_info::Opener opener, bool isPage,
               std::function<void()> callback, bool onlyWidget) {
    State& s = state();
    // Must come before the new values are stored: exit() clears the state and tells the former
    // opener.
    if (s.this_) exit();
    s.parent = parent;
    s.opener = std::move(opener);
    s.isPage = isPage;
    s.onlyWidget = onlyWidget;
    s.callback = std::move(callback);
    s.shown = badge_info::pageInfoOf(record);
    // The raw record is kept beside the parsed one because onTab hands it on unchanged.
    s.openingRecord = record;
    s.pages.clear();
    s.closing = false;
    s.catcherOpen = false;
    // exit() leaves this flag and the playback flag as they were, so they are set afresh for each
    // opening.
    s.strengFinished = false;
    s.climbTimer = 0;
    s.playback = s.shown.needPlayStrengEffect || s.shown.needPlayEvolutionEffect;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder, onlyWidget);
    life().attach(s.this_);
    if (ui::Widget* root = ui::asWidget(s.this_)) root->setTouchEnabled(true);

    if (const auto view = kit::needAs<ui::PageView>(s.widget, "pageview")) {
        view->addEventListener([](const std::string& event, ui::PageView&) {
            if (event == "onPage") onPageTurned();
        });
    }
    setShown("pageview/badge_tmp", false);
    buildPages();
    refreshArrows();
    if (isPage) startArrows();
    // The role button: a favourite's place while paging (it does nothing), else the role page.
    setText("tab_btn", isPage ? "添加收藏" : "查看使者");
    setShown("tab_btn", isPage || s.shown.roleTid.has_value());
    showBadge();
    // The entrance leaves this button hidden during a playback, and here it loses its touch too;
    // the playback's last catcher closes the page instead.
    if (s.playback) {
        if (const ui::WidgetPtr back = at("back_btn")) back->setTouchEnabled(false);
    }
    main::hideTopPanel();
    main::hideBottomPanel();
    backList::setBackScene(backHandler());
    enter();

    // Only a JSON true counts. The object test comes first, as the record may be something other
    // than an object.
    const bool hidden = record.is_object() && record.value("mainBottomDisable", Json(false)) == Json(true);
    if (hidden) {
        // The page stays out of sight and goes by the back key (the layer's release is wired to
        // exit but the layer takes no touch).
        s.this_->setVisible(false);
        if (const ui::WidgetPtr layer = at("touch_layout")) {
            const double extra = globals::state().Screen.height - kDesignHeight;
            layer->setContentSize(layer->contentSize().width, layer->contentSize().height + extra);
            layer->setVisible(true);
            layer->setTouchEnabled(false);
            layer->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) exit();
            });
        }
    } else {
        setShown("touch_layout", false);
    }
    return s.this_;
}

// Takes the page away without effects. With no page open it returns at once, so create(), reset()
// and the end of onBack can call it freely.
void exit() {
    State& s = state();
    if (!s.this_) return;
    stopArrows();
    stopClimb();
    // The catcher is no child of the page, so removing the root would leave it up.
    if (s.catcherOpen) effectPanel::exit();
    s.catcherOpen = false;
    life().exit();
    backList::removeList(backHandler());
    // The root is taken out of the state before it is removed, so code that runs during the
    // removal already finds the page closed.
    const NodePtr root = std::exchange(s.this_, nullptr);
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    // Moved out first, and called last when the state is clean. An opener that opens a page again
    // from inside this call therefore does not have its new state wiped.
    const badge_info::Opener opener = std::exchange(s.opener, {});
    s.pages.clear();
    s.shown = {};
    s.openingRecord = nullptr;
    s.shownBadgeId = 0;
    s.callback = {};
    s.closing = false;
    if (opener.onCloseBadgeInfo) opener.onCloseBadgeInfo();
}

void onBack(const std::string& event) {
    if (event != "releaseUp" || !playing()) return;
    State& s = state();
    // Makes playing() false, so a second press, the lock, a page turn and the playback's pending
    // steps are ignored while the effects run.
    s.closing = true;
    backList::removeList(backHandler());
    stopArrows();
    setShown("jt_effect", false);
    const auto slide = [](std::string_view path, Vec2 by, double seconds) {
        if (const ui::WidgetPtr widget = at(path)) widget->runAction(action::moveBy(seconds, by));
    };
    slide("back_btn", {0, -640}, kEffectTime);
    slide("top", {0, -200}, kEffectTime);
    slide("info_layout", {-640, 0}, kEffectTime);
    slide("desc_layout", {0, -960}, 0.2);
    const auto done = [] {
        // Copied because exit() clears it. It runs after exit(), so the back action finds the page
        // gone and may open another screen.
        std::function<void()> callback = state().callback;
        exit();
        if (callback) callback();
    };
    const ui::WidgetPtr view = at("pageview");
    // With no view there is no fade to wait for, so the page closes at once.
    if (!view) {
        done();
        return;
    }
    // The fade lasts 0.5 s and the slides 0.3 s at most, so the root is removed only after all of
    // them have ended.
    view->runAction(action::sequence({action::fadeOut(0.5), action::callFunc(done)}));
}

void onLock(const std::string& event) {
    if (event != "releaseUp" || !playing() || !ownedShown()) return;
    State& s = state();
    userdata::IdSet& locks = userdata::data().badgeLockHash;
    const std::int64_t id = s.shownBadgeId;
    // Kept from before the change, as the stored value and the button's look are both its
    // opposite.
    const bool locked = locks.count(id) > 0;
    if (locked) locks.erase(id);
    else locks.insert(id);
    if (!userdata::storeBadgeLock(id, !locked))
        core::print("badgeinfo: the lock could not be stored", id);
    if (const auto lock = kit::needAs<ui::Button>(s.widget, "lock_btn")) lock->setFocused(!locked);
    // Pushed after the set has changed, so a listener that reads badgeLockHash sees the new state.
    logic::event::pushEvent("BADGE_LOCK_REFRESH");
}

void onTab(const std::string& event) {
    if (event != "releaseUp" || !playing()) return;
    State& s = state();
    if (s.isPage || s.shown.roleTid.value_or(0) <= 0) return;
    // Has to come before exit(), which clears openingRecord.
    roleinfo::create(s.parent, s.openingRecord);
    // The role page answers to the opener from now on: the page goes without telling it and
    // without the back action.
    s.opener.onCloseBadgeInfo = {};
    s.callback = {};
    exit();
}

// Takes the record of the page now in front, redraws, and asks the opener for one more page when
// the front one is at either end. Pages already built stay, so turning back needs no new request.
void onPageTurned() {
    if (!playing()) return;
    State& s = state();
    const auto view = kit::needAs<ui::PageView>(s.widget, "pageview");
    if (!view || s.pages.empty()) return;
    // The index is kept within the pages, and the emptiness test before it makes sure there is a
    // last one.
    const int current =
        std::clamp(view->currentPageIndex(), 0, static_cast<int>(s.pages.size()) - 1);
    s.shown = s.pages[static_cast<std::size_t>(current)].info;
    showBadge();
    refreshArrows();
    if (current == 0) {
        if (std::optional<PageInfo> before = askOpener(s.shown.index - 1)) {
            s.pages.insert(s.pages.begin(), Page{*before, makePage(*before)});
            // The new page in front moves the others up by one, so the badge being looked at is
            // now at 1. With pages 4, 5 and 6, turning to 4 adds 3 and keeps 4 in view.
            placePages(1);
        }
    } else if (current + 1 == static_cast<int>(s.pages.size())) {
        if (std::optional<PageInfo> after = askOpener(s.shown.index + 1)) {
            s.pages.push_back({*after, makePage(*after)});
            // Appending moves nothing: turning to 6 adds 7 behind it, and the index stays the
            // same.
            placePages(current);
        }
    }
}

void reset() {
    // Cleared first, so that the exit() below tells nobody.
    state().opener = {};
    exit();
    // exit() returns early when no page is open, so the life is ended here once more for that
    // case.
    life().exit();
    state() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeinfo
