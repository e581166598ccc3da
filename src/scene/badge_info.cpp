/*
 * Shows a badge on a full-screen page: level and bar, stats, skill, limit breaks and equipment,
 * with its figure in a page view that can turn to the opener's neighbouring badges. create turns
 * the incoming record into a PageInfo, builds the widgets and calls showBadge, which has shownOf
 * compute plain display values before the draw functions put them on the widgets. The module works
 * on one shared state(), so opening a second page first closes the one before. A strengthening or
 * awakening result plays as a chain of timers and actions, and its steps check that the page is
 * still open and not closing. Every way out ends in exit, which stops timers, clears the state and
 * tells the opener last.
 */
#include "scene/badge_info.h"

#include <algorithm>
#include <any>
#include <utility>
#include <array>
#include <cmath>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/skill.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "common/db.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/effect.h"
#include "scene/kit_screen.h"
#include "scene/effectPanel.h"
#include "scene/equipChoose.h"
#include "scene/main.h"
#include "scene/roleinfo.h"
#include "scene/tool_utils.h"

namespace scene::badge_info {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace badgeData = common::template_::data::badge;
namespace gamedata = common::template_::gamedata;
namespace userdata = logic::userdata;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/badge_info";
constexpr const char* kSubHost = "teamGroup2";
constexpr int kZOrder = 106;
constexpr double kPageBoundary = 100;  // how far a swipe goes before it turns a page
constexpr double kDesignHeight = 960;
constexpr const char* kEmptySlot = "tavo/qietu/yingling/xiaoBg04.png";
constexpr double kEquipNameWidth = 80;
constexpr double kEquipSlotBase = 110;
// The first equipment slot's left edge in its panel and the gap before the second.
constexpr double kEquipFirstSlotLeft = 10;
constexpr double kEquipSlotGap = 20;
constexpr double kMarqueeStep = 2;
constexpr double kMarqueeInterval = 0.01;
// Shared by the entry, the exit moves and the wait before a playback, so a strengthening or
// awakening effect starts when the entry moves have run their time. A longer entry therefore also
// delays the playback.
constexpr double kEffectTime = 0.3;
constexpr double kHideTime = 0.2;
constexpr double kHideDistance = 400;

// The page's moving parts with the way each leaves the screen (enter, exit and hide effects).
struct Mover {
    const char* path;
    platform::engine::Vec2 enterFrom;  // offset it comes in from
    platform::engine::Vec2 exitBy;     // offset it leaves by
    platform::engine::Vec2 hideBy;     // offset of the hide toggle
};
// The paths must match those of tree(). The page view is not listed because create and onBack
// animate it separately: it drops in from above and fades out. The hide offsets are applied
// forwards and then backwards by onPicture.
const Mover kMovers[] = {
    {"Panel_info", {0, -640}, {0, -960}, {0, -kHideDistance}},
    {"Image_jineng", {0, -640}, {0, -640}, {0, -kHideDistance}},
    {"Image_info", {0, -640}, {0, -640}, {0, -kHideDistance}},
    {"back_btn", {-640, 0}, {-640, 0}, {-kHideDistance, 0}},
    {"Panel_zhuangbei", {-640, 0}, {-640, 0}, {-kHideDistance, 0}},
    {"Panel_shuxing", {-640, 0}, {-640, 0}, {-kHideDistance, 0}},
    {"lock_btn", {640, 0}, {640, 0}, {kHideDistance, 0}},
    {"Image_jiexian", {640, 0}, {640, 0}, {kHideDistance, 0}},
};

// The open page's timers and listeners, its lookups and its back action.
kit::Screen& screen() {
    // Built on the first call and kept across openings. create therefore attaches its life to each
    // new root, and exit ends that life and drops the root again.
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

WidgetDesc statDesc() {
    return WidgetDesc::of("ImageView")
        .add("Label_number", WidgetDesc::of("Label"))
        .add("Label_add_number", WidgetDesc::of("Label"));
}

WidgetDesc slotDesc() {
    return WidgetDesc::of("ImageView")
        .add("Image_zb", WidgetDesc::of("ImageView"))
        .add("Label_name", WidgetDesc::of("Label"))
        .add("Image_title", WidgetDesc::of("ImageView"));
}

// The node names here are the path parts used by kMovers, the marquee tables, the stat tables and
// the draw functions, as in Panel_info/Image_bar/ProgressBar. Renaming a node means changing those
// strings too, and the compiler will not point them out.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("back_btn", WidgetDesc::of("Button").func(kit::withEvent(onBack)).effect("system_02"));
    root.add("lock_btn", WidgetDesc::of("Button").func(kit::withEvent(onLock)));
    root.add("pageview",
             WidgetDesc::of("PageView").add("badge_tmp", WidgetDesc::of("Layout")));
    const auto arrow = [] {
        const auto light = [] {
            return WidgetDesc::of("ImageView").add("light", WidgetDesc::of("ImageView"));
        };
        return WidgetDesc::of("Layout").add("img1", light()).add("img2", light());
    };
    root.add("jt_effect",
             WidgetDesc::of("Layout").add("left", arrow()).add("right", arrow()));
    root.add("Panel_info",
             WidgetDesc::of("Layout")
                 .add("Label_name", WidgetDesc::of("Label"))
                 .add("Label_cnt_lv", WidgetDesc::of("Label"))
                 .add("Label_all_lv", WidgetDesc::of("Label"))
                 .add("star", WidgetDesc::of("LabelAtlas"))
                 .add("Image_bar",
                      WidgetDesc::of("ImageView").add("ProgressBar", WidgetDesc::of("LoadingBar")))
                 .add("Button_qiehuan",
                      WidgetDesc::of("Button").func(kit::withEvent(onSwitch)).effect("system_02")));
    root.add("Panel_shuxing",
             WidgetDesc::of("Layout")
                 .add("Image_shuxing",
                      WidgetDesc::of("ImageView").add("image", WidgetDesc::of("ImageView")))
                 .add("Image_gongji", statDesc())
                 .add("Image_fangyu", statDesc())
                 .add("Image_xueliang", statDesc()));
    WidgetDesc marks = WidgetDesc::of("ImageView");
    // Five marks, matching the 0 to 5 range that shownOf holds the limit breaks to and the loop in
    // drawBreaks.
    for (int n = 1; n <= 5; ++n)
        marks.add("break" + std::to_string(n),
                  WidgetDesc::of("ImageView").add("img", WidgetDesc::of("ImageView")));
    root.add("Image_jiexian", std::move(marks));
    root.add("Image_jineng",
             WidgetDesc::of("ImageView")
                 .add("Label_jineng", WidgetDesc::of("Label"))
                 .add("Label_sp", WidgetDesc::of("Label"))
                 .add("Panel_jineng", WidgetDesc::of("Layout").add("label", WidgetDesc::of("Label")))
                 .add("Label_tianfu", WidgetDesc::of("Label"))
                 .add("Panel_tianfu",
                      WidgetDesc::of("Layout").add("label", WidgetDesc::of("Label"))));
    root.add("Image_info", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("Panel_zhuangbei", WidgetDesc::of("Layout")
                                    .add("Image_bg_1", slotDesc())
                                    .add("Image_bg_2", slotDesc()));
    return root;
}

// A whole number of the record, or the fallback; a present value that is not one is printed.
std::optional<std::int64_t> wholeField(const Json& record, const char* key) {
    // A missing or null field gives nullopt without a print, because callers treat it as normal
    // and choose their own fallback with value_or. Only a value that is there but is not a whole
    // number is worth a message.
    if (!record.is_object() || !record.contains(key) || record.at(key).is_null())
        return std::nullopt;
    const std::optional<std::int64_t> value = wholeNumber(record.at(key));
    if (!value) core::print(std::string("badge_info: ") + key + " is not a whole number", record.at(key));
    return value;
}

// Accepts true or false as well as a number, where anything but 0 counts as true. A missing field
// or a value wholeNumber cannot read is false, and unlike wholeField nothing is printed.
bool flagField(const Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return false;
    const Json& value = record.at(key);
    if (value.is_boolean()) return value.get<bool>();
    const std::optional<std::int64_t> number = wholeNumber(value);
    return number && *number != 0;
}

// Returns a copy that is an object in every case, so the caller can look up fields in it without
// checking whether the record had it.
Json recordField(const Json& record, const char* key) {
    if (record.is_object() && record.contains(key) && record.at(key).is_object())
        return record.at(key);
    return Json::object();
}

// Returns a reference, either into the record or to one static null, so that a missing field can
// be handed to the level and stat formulas. The record must outlive the reference: do not pass a
// temporary and keep the result.
const Json& orNull(const Json& record, const char* key) {
    static const Json none;
    return record.is_object() && record.contains(key) ? record.at(key) : none;
}

// The sign is written out for zero and above, so 12 gives "+12", 0 gives "+0" and -3 gives "-3".
// The colour compares the value with the cap for the present number of breaks: with a cap of 50,
// 49 takes kBelowCap while 50 and above take kAtCap.
Bonus bonusOf(const Json& info, const char* key, std::int64_t limit, std::int64_t breaks) {
    const std::int64_t value = wholeField(info, key).value_or(0);
    Bonus bonus;
    bonus.text = value >= 0 ? "+" + std::to_string(value) : std::to_string(value);
    const std::int64_t cap = badgeData::strengtheningCap(limit, breaks);
    bonus.colour = cap <= value ? kAtCap : kBelowCap;
    return bonus;
}

// Without a skill id or its row the result is a default SkillLine. Otherwise the level is held to
// lvLimit when that is above 0, and the cost falls by reduceSp for each level after the first:
// needSp 100 and reduceSp 5 give 90 at level 3, from 100 - 2 * 5.
SkillLine skillLineOf(const templateRow& badge, std::int64_t skillLv) {
    SkillLine line;
    const std::int64_t id = badge.integer("skill");
    const templateRow* skill = id > 0 ? gamedata::row("skill", id) : nullptr;
    if (!skill) return line;
    const std::int64_t limit = skill->integer("lvLimit");
    const std::int64_t level = limit > 0 ? std::min(skillLv, limit) : skillLv;
    const std::int64_t cost = skill->integer("needSp") - (level - 1) * skill->integer("reduceSp");
    line.shown = true;
    line.level = "Lv " + std::to_string(level) + " " + skill->text("name");
    line.sp = "Sp  " + std::to_string(cost);
    line.description = skill->text("description");
    return line;
}

// The record's equipment template ids by slot (a list, or an object keyed by slot number).
std::vector<std::int64_t> equipIds(const Json& info) {
    std::vector<std::int64_t> ids;
    const Json& list = orNull(info, "equipList");
    if (list.is_array()) {
        // An unreadable entry becomes 0 instead of being skipped, so the ids after it keep their
        // slots. drawEquipSlots shows a 0 as an empty slot.
        for (const Json& entry : list) ids.push_back(wholeNumber(entry).value_or(0));
    } else if (list.is_object()) {
        // The map puts the entries in order of slot number, whatever order the object's text keys
        // come in: {"2": 7, "1": 5} gives 5, 7. A key that is not a whole number is left out.
        std::map<std::int64_t, std::int64_t> bySlot;
        for (const auto& [key, value] : list.items()) {
            if (const auto slot = wholeNumber(Json(key)))
                bySlot[*slot] = wholeNumber(value).value_or(0);
        }
        for (const auto& [slot, id] : bySlot) ids.push_back(id);
    }
    return ids;
}

// The two slots stand side by side from where the layout puts the first: a slot widened for a
// long name would otherwise spread over its neighbour.
void placeEquipSlots() {
    const ui::WidgetPtr first = screen().at("Panel_zhuangbei/Image_bg_1");
    const ui::WidgetPtr second = screen().at("Panel_zhuangbei/Image_bg_2");
    if (!first || !second) return;
    const double left = kEquipFirstSlotLeft;
    const double firstWidth = first->contentSize().width;
    const double secondWidth = second->contentSize().width;
    // setPosition places the anchor point, so the anchor's share of the width is added to bring
    // the left edge to the wanted place. With a first slot 200 wide, a second 110 wide and both
    // anchors at 0.5, the first goes to 10 + 100 = 110 and the second to 10 + 200 + 20 + 55 = 285.
    first->setPosition(left + firstWidth * first->anchorPoint().x, first->position().y);
    second->setPosition(left + firstWidth + kEquipSlotGap + secondWidth * second->anchorPoint().x,
                        second->position().y);
}

// Puts both slots back to their empty look before filling them, because the same widgets serve
// every badge the page turns to and would otherwise keep the last badge's icon and name.
void drawEquipSlots() {
    for (const char* slot : {"Panel_zhuangbei/Image_bg_1", "Panel_zhuangbei/Image_bg_2"}) {
        const std::string base(slot);
        if (const auto bg = kit::needAs<ui::ImageView>(state().widget, base))
            bg->loadTexture(kEmptySlot);
        screen().setShown(base + "/Image_zb", false);
        screen().setShown(base + "/Label_name", false);
        screen().setShown(base + "/Image_title", true);
    }
    // The second slot appears only when the record lists a second entry. An entry of 0, or an id
    // without a template, still shows the slot, but empty and with its title.
    screen().setShown("Panel_zhuangbei/Image_bg_2", false);
    const std::vector<std::int64_t> ids = equipIds(state().shown.badgeInfo);
    for (std::size_t i = 0; i < ids.size() && i < 2; ++i) {
        const std::string base = "Panel_zhuangbei/Image_bg_" + std::to_string(i + 1);
        screen().setShown(base, true);
        const templateRow* equip = ids[i] > 0 ? gamedata::row("equip", ids[i]) : nullptr;
        if (!equip) continue;
        std::string icon = equip->text("icon");
        // An item without an icon of its own falls back to item/icon_item_100.png.
        if (icon.empty()) icon = "100";
        if (const auto image = kit::needAs<ui::ImageView>(state().widget, base + "/Image_zb")) {
            image->loadTexture("item/icon_item_" + icon + ".png");
            image->setScale(0.7);
            image->setVisible(true);
        }
        screen().setShown(base + "/Image_title", false);
        const std::string name = equip->text("name");
        if (const auto label = kit::needAs<ui::Label>(state().widget, base + "/Label_name")) {
            label->setText(name);
            label->setVisible(true);
            const double width = label->naturalSize().width;
            const ui::WidgetPtr bg = screen().at(base);
            // Names up to 80 wide do not resize the slot. A wider one sets it to 110 plus the
            // text's width, so a name of 100 makes a slot of 210.
            if (bg && width > kEquipNameWidth)
                bg->setContentSize(kEquipSlotBase + width, bg->contentSize().height);
        }
    }
    // Has to come after the loop, since the second slot's place depends on the final width of the
    // first.
    placeEquipSlots();
}

// ---- Marquees ----------------------------------------------------------------------------------

constexpr const char* kMarqueeLabels[2] = {"Image_jineng/Panel_jineng/label",
                                           "Image_jineng/Panel_tianfu/label"};
constexpr const char* kMarqueePanels[2] = {"Image_jineng/Panel_jineng", "Image_jineng/Panel_tianfu"};

// Cancels both scrolls and puts the labels at their marqueeStart x, leaving y alone. The ids go
// back to 0 so that a second call cancels nothing. It needs the labels, which is why exit calls it
// before dropping the root.
void stopMarquees() {
    State& s = state();
    for (int i = 0; i < 2; ++i) {
        if (s.marquees[i]) screen().life.timers.cancel(s.marquees[i]);
        s.marquees[i] = 0;
        if (const ui::WidgetPtr label = screen().at(kMarqueeLabels[i]))
            label->setPosition(s.marqueeStart[i], label->position().y);
    }
}

// A text wider than its panel scrolls left and comes back in from the panel's right edge.
void startMarquees() {
    // Measures the labels as they are now, so the texts and their visibility must be set first; a
    // hidden label is skipped and a text that fits its panel stays still. Stop the running scrolls
    // before calling this, because it overwrites their timer ids.
    State& s = state();
    for (int i = 0; i < 2; ++i) {
        const ui::WidgetPtr label = screen().at(kMarqueeLabels[i]);
        const ui::WidgetPtr panel = screen().at(kMarqueePanels[i]);
        if (!label || !panel || !label->isVisible()) continue;
        const double panelWidth = panel->contentSize().width;
        if (label->contentSize().width <= panelWidth) continue;
        // The timer holds the label weakly, so it neither keeps a removed widget alive nor touches
        // it afterwards.
        const std::weak_ptr<ui::Widget> weak = label;
        s.marquees[i] = screen().life.every(
            [weak, panelWidth](double) {
                const ui::WidgetPtr text = weak.lock();
                if (!text) return;
                double x = text->position().x - kMarqueeStep;
                // With a panel 200 wide and a text 300 wide, x falls by 2 a tick until it is below
                // -300, when the text has wholly left, and then starts again at 200, the panel's
                // right edge.
                if (x < -text->contentSize().width || x > panelWidth) x = panelWidth;
                text->setPosition(x, text->position().y);
            },
            kMarqueeInterval);
    }
}

// The shown id is 0 when the record named no badgeId, as a template preview may do. Locking and
// equipment choice depend on this check because both work on a badge in the player's list.
bool ownedShown() {
    const State& s = state();
    return s.shownBadgeId > 0 && userdata::data().BadgeList.count(s.shownBadgeId) > 0;
}

// An equipment slot's tap: the page hides and goes inert under the choice (the slot is not
// passed on).
void onEquipSlot() {
    if (!isOpen() || state().closing || state().equipChooseOpen || !ownedShown()) return;
    State& s = state();
    // While this flag is set, onBack, onSwitch and onLock do nothing, so the hidden page cannot
    // close or change under the choice. onCloseEquipChoose clears it and shows the page again.
    s.equipChooseOpen = true;
    s.this_->setVisible(false);
    equipChoose::create(s.parent, {onCloseEquipChoose}, s.shownBadgeId);
}

// ---- Awakening playback -------------------------------------------------------------------------

constexpr int kAwakeCounts[8] = {3, 3, 3, 3, 3, 5, 5, 5};
// Both tables are indexed by quality - 1: the first gives the number of images, this one the
// number in their file names. Quality 6 has 5 images of set 6, from text/6star01.png to
// text/6star05.png.
constexpr int kAwakeSets[8] = {3, 3, 4, 4, 5, 6, 6, 6};
constexpr double kAwakeSpacing = 125;

// The catcher whose tap closes the page, on the next frame.
void openClosingCatcher() {
    // When the strengthening was finished by a tap on the earlier catcher, the wait also lets that
    // tap's callback return before a new catcher is created.
    screen().life.once(
        [] {
            // The page may have closed, or begun to, between the request and the next frame. A
            // catcher opened then would have no page to close.
            if (!isOpen() || state().closing) return;
            state().catcherOpen = true;
            // The catcher lies below the page in the scene: the page lets the tap through to it.
            if (ui::Widget* root = ui::asWidget(state().this_)) root->setTouchEnabled(false);
            effectPanel::create(0, [] {
                state().catcherOpen = false;
                // onBack ignores any event but releaseUp, so the tap is passed on under that name
                // and closes the page with the normal exit moves.
                onBack("releaseUp");
            });
        },
        0);
}

void playAwakening() {
    State& s = state();
    if (!isOpen() || s.closing) return;
    if (const ui::WidgetPtr star = screen().at("Panel_info/star"))
        effect::createTextEffect(star, 40, {-100, 0}, {-100, 100}, 0.7, "tvUI/start.png",
                                 "wood_num.png", 25, 32, ":1");
    AudioEngine::playEffect("system_11");
    const templateRow* badge = gamedata::row("badge", s.shown.badgeTid);
    // Held to 1 to 8 because it indexes the two tables, which have eight entries. A badge without
    // a template plays as quality 1.
    const std::int64_t quality = std::clamp<std::int64_t>(badge ? badge->integer("quality") : 1, 1, 8);
    const int count = kAwakeCounts[quality - 1];
    const int set = kAwakeSets[quality - 1];
    const ui::WidgetPtr view = screen().at("pageview");
    if (!view) return;
    const double centre = view->position().x + view->contentSize().width / 2;
    const double y = view->position().y + view->contentSize().height - 200;
    // One counter shared by the callbacks of all images. Whichever image ends last brings it to 0
    // and opens the closing catcher, so no image needs to know that it is the last.
    const auto left = std::make_shared<int>(count);
    for (int i = 1; i <= count; ++i) {
        const auto image = ui::ImageView::create(
            "text/" + std::to_string(set) + "star0" + std::to_string(i) + ".png",
            "awake_" + std::to_string(i));
        image->setPosition(centre, y);
        image->setOpacity(0);
        s.this_->addChild(image, 10);
        // The images spread from the centre at 125 points: three sit at -125, 0 and 125, five from
        // -250 to 250. (count + 1) / 2 is an integer division, which gives the true middle for odd
        // counts only; an even count in kAwakeCounts would sit off centre.
        const platform::engine::Vec2 place{centre + (i - (count + 1) / 2) * kAwakeSpacing, y};
        std::vector<platform::engine::ActionPtr> steps;
        if (quality >= 5) {
            image->setScale(3);
            // High qualities show their images one after another. This wait and the one after the
            // spin add up to (count - 1) * 0.5 for every image, so they all move to their places
            // at the same moment: with five images the two waits total 2 seconds.
            steps.push_back(action::delay((i - 1) * 0.5));
            steps.push_back(action::spawn({action::fadeIn(0.3), action::scaleTo(0.3, 1.4)}));
            std::vector<platform::engine::ActionPtr> turn;
            // One full turn in six steps of 60 degrees, each given 0.01 seconds. It is cut up
            // because each step turns to an absolute angle, and a single rotation to 360 could
            // count as no turn at all.
            for (int k = 1; k <= 6; ++k) turn.push_back(action::rotateTo(0.01, 60.0 * k));
            steps.push_back(action::repeat(action::sequence(std::move(turn)), 5));
            steps.push_back(action::delay((count - i) * 0.5));
        } else {
            image->setScale(1.4);
            steps.push_back(action::fadeIn(0.3));
        }
        steps.push_back(action::moveTo(0.5, place));
        steps.push_back(action::delay(1));
        // Keeps the width and takes the height to 0, so the image folds flat before it is removed.
        steps.push_back(action::scaleTo(0.3, 1.4, 0));
        const std::weak_ptr<ui::Widget> weak = image;
        steps.push_back(action::callFunc([weak, left] {
            if (const ui::WidgetPtr gone = weak.lock()) gone->removeFromParent();
            if (--*left == 0) openClosingCatcher();
        }));
        image->runAction(action::sequence(std::move(steps)));
    }
}

// ---- Drawing -------------------------------------------------------------------------------------

void drawNumbers(const Shown& shown) {
    // Kept apart from the breaks and bonuses so that finishStrengthening can move the level, bar
    // and stats on at once, while drawBreaks and drawBonuses follow in their own steps.
    screen().setText("Panel_info/Label_cnt_lv", std::to_string(shown.lv));
    if (const auto bar =
            kit::needAs<ui::LoadingBar>(state().widget, "Panel_info/Image_bar/ProgressBar"))
        bar->setPercent(shown.percent);
    screen().setText("Panel_shuxing/Image_gongji/Label_number", std::to_string(shown.atk));
    screen().setText("Panel_shuxing/Image_fangyu/Label_number", std::to_string(shown.def));
    screen().setText("Panel_shuxing/Image_xueliang/Label_number", std::to_string(shown.hp));
}

// The level cap is drawn here and not with the level because it grows with the breaks. Two breaks
// light break1 and break2 and leave the other three dark.
void drawBreaks(const Shown& shown) {
    screen().setText("Panel_info/Label_all_lv", shown.cap);
    screen().setShown("Image_jiexian", shown.breakPanel);
    for (int n = 1; n <= 5; ++n)
        screen().setShown("Image_jiexian/break" + std::to_string(n) + "/img", n <= shown.breaks);
}

void drawBonuses(const Shown& shown) {
    const std::pair<const char*, const Bonus*> bonuses[] = {
        {"Panel_shuxing/Image_gongji/Label_add_number", &shown.atkAdd},
        {"Panel_shuxing/Image_fangyu/Label_add_number", &shown.defAdd},
        {"Panel_shuxing/Image_xueliang/Label_add_number", &shown.hpAdd}};
    for (const auto& [path, bonus] : bonuses) {
        const ui::WidgetPtr label = screen().at(path);
        if (!label) continue;
        label->setVisible(shown.bonuses);
        label->setText(bonus->text);
        label->setColor({static_cast<std::uint8_t>(bonus->colour.r),
                         static_cast<std::uint8_t>(bonus->colour.g),
                         static_cast<std::uint8_t>(bonus->colour.b)});
    }
}

// The order matters. The old scrolls stop before the texts change, and the new ones start last,
// because startMarquees compares the new text widths with the panels and skips labels that are
// hidden.
void drawSkillLines(const Shown& shown) {
    stopMarquees();
    screen().setText("Image_jineng/Label_jineng", shown.skill.level);
    screen().setText("Image_jineng/Label_sp", shown.skill.sp);
    screen().setText("Image_jineng/Panel_jineng/label", shown.skill.description);
    screen().setShown("Image_jineng/Label_tianfu", shown.passive);
    screen().setShown("Image_jineng/Panel_tianfu/label", shown.passive);
    screen().setText("Image_jineng/Label_tianfu", shown.passiveName);
    screen().setText("Image_jineng/Panel_tianfu/label", shown.passiveDescription);
    screen().setText("Image_info/label", shown.describe);
    startMarquees();
}

// ---- Strengthening playback ---------------------------------------------------------------------

constexpr double kClimbInterval = 0.05;
// In percent points of the bar. At 0.05 seconds a step, a whole level takes ten steps, about half
// a second.
constexpr double kClimbStep = 10;
constexpr double kLetterSpacing = 80;
constexpr double kLetterCentre = 320;
constexpr double kLevelUpLettersY = 510;
constexpr double kSkillUpLettersY = 300;
// The index is the stat: 0 attack, 1 defence, 2 HP. kStatTitles and the array from statsOf use the
// same order, so a change to one needs the same change in the others.
constexpr const char* kStatPanels[3] = {"Panel_shuxing/Image_gongji", "Panel_shuxing/Image_fangyu",
                                        "Panel_shuxing/Image_xueliang"};
constexpr const char* kStatTitles[3] = {"text/text_e_001.png", "text/text_e_002.png",
                                        "text/text_e_003.png"};

// A pending step of a playback goes on only while its page is open and not closing.
bool playing() { return isOpen() && !state().closing; }

// The breaks are read from the record passed in, so a level before the strengthening needs the old
// record together with the old experience.
logic::countLv::levelResult levelOf(std::int64_t tid, std::int64_t exp, const Json& info) {
    return logic::countLv::getBadgeLv(tid, exp, orNull(info, "breakTime"),
                                      orNull(info, "limitBreak"));
}

// Rounded down, so 37 of 90 gives 41. A level without a span counts as full, which also avoids a
// division by zero.
double percentOf(const logic::countLv::levelResult& level) {
    if (level.span <= 0) return 100;
    return std::floor(100.0 * static_cast<double>(level.into) / static_cast<double>(level.span));
}

// HP, attack and defence of the new record at exp, with the bonuses of bonusesOf.
std::array<std::int64_t, 3> statsOf(std::int64_t exp, const Json& bonusesOf) {
    // Experience and bonuses are the caller's choice, while breaks and equipment come from the new
    // record. Two results therefore differ just by what the caller varied: announceLevel changes
    // the experience, bonusStep the bonuses.
    const PageInfo& info = state().shown;
    const logic::countLv::badgeAttribute stats = logic::countLv::getBadgeBaseAttribute(
        info.badgeTid, orNull(info.badgeInfo, "breakTime"), exp,
        orNull(info.badgeInfo, "limitBreak"), orNull(bonusesOf, "atkAdd"),
        orNull(bonusesOf, "defAdd"), orNull(bonusesOf, "hpAdd"), orNull(info.badgeInfo, "equipList"));
    return {stats.atk, stats.def, stats.hp};
}

// The least experience at level lv of the template (its threshold scaled by `expchange`).
std::int64_t thresholdOf(std::int64_t tid, std::int64_t lv) {
    const templateRow* badge = gamedata::row("badge", tid);
    const templateRow* level = gamedata::row("badgeExp", lv);
    if (!badge || !level) return 0;
    // Rounded up, because experience is whole and a value rounded down would still be short of the
    // level. A table value of 105 with expchange 13 gives 136.5, so 137. A missing row gives 0
    // above.
    return static_cast<std::int64_t>(std::ceil(level->number("exp") * badge->number("expchange") / 10));
}

// Images prefix1.png .. prefix<count>.png on the page at 80-point spacing centred on x 320: each
// hops in turn, then they rise and fade in turn; next runs when the last has gone.
void playLetters(const std::string& prefix, int count, double y, std::function<void()> next) {
    // With nothing to show, the chain goes on at once, so a caller can rely on next with any
    // count.
    if (count <= 0) {
        if (next) next();
        return;
    }
    const auto left = std::make_shared<int>(count);
    for (int i = 1; i <= count; ++i) {
        const auto image =
            ui::ImageView::create(prefix + std::to_string(i) + ".png", "letter_" + std::to_string(i));
        // Dividing by 2.0 keeps an even count centred: four letters stand at 200, 280, 360 and
        // 440, evenly around 320.
        image->setPosition(kLetterCentre + (i - (count + 1) / 2.0) * kLetterSpacing, y);
        image->setVisible(false);
        state().this_->addChild(image, 20);
        const std::weak_ptr<ui::Widget> weak = image;
        // A letter's two waits add up to count * 0.1, so the hops start one after another but the
        // rise starts together: with four letters 0.4 seconds of waiting and 0.2 of hopping put it
        // at 0.6 seconds.
        image->runAction(action::sequence(
            {action::delay(i * 0.1), action::callFunc([weak] {
                 if (const ui::WidgetPtr shown = weak.lock()) shown->setVisible(true);
             }),
             action::moveBy(0.1, {0, 20}), action::moveBy(0.1, {0, -20}),
             action::delay((count - i) * 0.1),
             action::spawn({action::moveBy(0.3, {0, 100}), action::fadeOut(0.3)}),
             action::callFunc([weak, left, next] {
                 if (const ui::WidgetPtr gone = weak.lock()) gone->removeFromParent();
                 // Runs next once, from the last letter to end, and only if the page is still
                 // playing. A page that is closing thus breaks the chain here.
                 if (--*left == 0 && next && playing()) next();
             })}));
    }
}

// A gain floating up over a stat's panel: its title image and ":" and the number.
void floatGain(int stat, std::int64_t gain, platform::engine::Vec2 from) {
    const ui::WidgetPtr panel = screen().at(kStatPanels[stat]);
    if (!panel) return;
    effect::createTextEffect(panel, 32, from, {from.x, from.y + 100}, 0.5, kStatTitles[stat],
                             "wood_num.png", 25, 32, ":" + std::to_string(gain));
}

void announceLevel(std::int64_t lv) {
    const PageInfo& info = state().shown;
    // Both stat sets use the old bonuses, so the floating gain is what the level alone brings. The
    // strengthening's own bonuses are left for bonusStep, which would otherwise show them a second
    // time.
    const std::array<std::int64_t, 3> now = statsOf(thresholdOf(info.badgeTid, lv), info.oldBadgeInfo);
    const std::array<std::int64_t, 3> before =
        statsOf(thresholdOf(info.badgeTid, lv - 1), info.oldBadgeInfo);
    screen().setText("Panel_info/Label_cnt_lv", std::to_string(lv));
    for (int stat = 0; stat < 3; ++stat) {
        screen().setText(std::string(kStatPanels[stat]) + "/Label_number",
                         std::to_string(now[stat]));
        floatGain(stat, now[stat] - before[stat], {100, 0});
    }
    AudioEngine::playEffect("system_10");
    playLetters("tvUI/levelup0", 4, kLevelUpLettersY, {});
}

void finishStrengthening();

void stopClimb() {
    State& s = state();
    if (s.climbTimer) screen().life.timers.cancel(s.climbTimer);
    // The 0 marks that no climb is running, so this can be called from both the climb's end and
    // the finish.
    s.climbTimer = 0;
}

// One step of the bar: 10 points, held at the end of the level's run; a run's end announces the
// next level, the last run's end finishes.
void climbStep() {
    State& s = state();
    // The timer may fire once more after the page began to close or a tap finished the playback.
    // Going on would draw an intermediate level over the final values.
    if (!playing() || s.strengFinished) return;
    s.climbPercent = std::min(s.climbPercent + kClimbStep, s.climbEnd);
    if (const auto bar = kit::needAs<ui::LoadingBar>(s.widget, "Panel_info/Image_bar/ProgressBar"))
        bar->setPercent(s.climbPercent);
    if (s.climbPercent < s.climbEnd) return;
    // climbLevel equals climbTarget on the last run, whose end is the new level's own fill and not
    // 100. Reaching it means the bar shows its final value.
    if (s.climbLevel >= s.climbTarget) {
        stopClimb();
        finishStrengthening();
        return;
    }
    ++s.climbLevel;
    announceLevel(s.climbLevel);
    s.climbPercent = 0;
    // From level 4 at 65 percent to level 6 at 30 percent, the bar climbs 65, 75, 85, 95, 100 and
    // announces 5, runs ten steps to 100 and announces 6, then stops at 30. That is 4 + 10 + 3 =
    // 17 steps.
    s.climbEnd = s.climbLevel == s.climbTarget ? s.climbLastEnd : 100;
}

void startClimb() {
    State& s = state();
    const PageInfo& info = s.shown;
    const logic::countLv::levelResult before =
        levelOf(info.badgeTid, info.oldBadgeExp, info.oldBadgeInfo);
    const logic::countLv::levelResult after = levelOf(info.badgeTid, info.badgeExp, info.badgeInfo);
    // Experience that brings no new level is not animated: the finish sets the bar straight to its
    // new value.
    if (after.lv <= before.lv) {
        finishStrengthening();
        return;
    }
    s.climbLevel = before.lv;
    s.climbTarget = after.lv;
    s.climbPercent = percentOf(before);
    s.climbEnd = 100;
    s.climbLastEnd = percentOf(after);
    s.climbTimer = screen().life.every([](double) { climbStep(); }, kClimbInterval);
}

// The new limit breaks, when the strengthening added some.
void limitBreakStep() {
    // Reached on one path per playback, either straight from the finish or at the end of
    // skillStep. drawBreaks also renews the level cap beside the level, which rises by 5 with each
    // break.
    if (!playing()) return;
    const PageInfo& info = state().shown;
    const std::int64_t before = wholeField(info.oldBadgeInfo, "limitBreak").value_or(0);
    const std::int64_t after = wholeField(info.badgeInfo, "limitBreak").value_or(0);
    if (after <= before) return;
    drawBreaks(shownOf(info.badgeTid, info.badgeExp, info.badgeSkillLv, info.badgeInfo));
    tool::playTextEffect("text/jiexiantupo0", 4, screen().at("Image_jiexian"), -300);
}

// The skill lines with the new level; a skill that has just reached its cap spells its title over
// the passive first.
void skillStep() {
    if (!playing()) return;
    const PageInfo& info = state().shown;
    const Shown shown = shownOf(info.badgeTid, info.badgeExp, info.badgeSkillLv, info.badgeInfo);
    drawSkillLines(shown);
    const templateRow* badge = gamedata::row("badge", info.badgeTid);
    const std::int64_t id = badge ? badge->integer("skill") : 0;
    const templateRow* skill = id > 0 ? gamedata::row("skill", id) : nullptr;
    const std::int64_t limit = skill ? skill->integer("lvLimit") : 0;
    // True only when this strengthening crossed the cap: with a limit of 10, going from 9 to 10
    // counts, while a skill already at 10 does not play its title again.
    const bool reached = skill && info.badgeSkillLv >= limit && info.oldBadgeSkillLv < limit;
    if (reached && shown.passive) {
        tool::playTextEffect("text/xSkill0", 5, screen().at("Image_jineng/Label_tianfu"), 0, 1,
                             [] { limitBreakStep(); });
        return;
    }
    limitBreakStep();
}

// The bonuses' gains float over the stats, then the new bonus labels show.
void bonusStep() {
    if (!playing()) return;
    const PageInfo& info = state().shown;
    // Both sets are taken at the new experience, so the difference is the bonuses alone. The gains
    // of the levels were floated by announceLevel.
    const std::array<std::int64_t, 3> before = statsOf(info.badgeExp, info.oldBadgeInfo);
    const std::array<std::int64_t, 3> after = statsOf(info.badgeExp, info.badgeInfo);
    for (int stat = 0; stat < 3; ++stat) {
        if (after[stat] > before[stat]) floatGain(stat, after[stat] - before[stat], {100, 0});
    }
    drawBonuses(shownOf(info.badgeTid, info.badgeExp, info.badgeSkillLv, info.badgeInfo));
}

// The finish, however it is reached (the climb's end or a tap): the new level, stats and bar, then
// the skill, limit-break and bonus steps side by side, and the closing tap.
void finishStrengthening() {
    State& s = state();
    if (!playing() || s.strengFinished) return;
    // Set before anything else because the climb's end and a tap can both lead here. The later one
    // returns at the check above, and showBadge uses the flag to show the new values from now on.
    s.strengFinished = true;
    stopClimb();
    for (const char* path : {"Panel_shuxing/Image_gongji/Label_number",
                             "Panel_shuxing/Image_fangyu/Label_number",
                             "Panel_shuxing/Image_xueliang/Label_number",
                             "Panel_info/Image_bar/ProgressBar"}) {
        // Stops whatever still runs on the numbers and the bar, so that no leftover step changes
        // them after the final values are drawn.
        if (const ui::WidgetPtr widget = screen().at(path)) widget->stopAllActions();
    }
    const PageInfo& info = s.shown;
    drawNumbers(shownOf(info.badgeTid, info.badgeExp, info.badgeSkillLv, info.badgeInfo));
    if (info.isSkillChange) {
        AudioEngine::playEffect("system_10");
        playLetters("tvUI/skillup0", 4, kSkillUpLettersY, [] { skillStep(); });
    } else {
        limitBreakStep();
    }
    const bool levelled = levelOf(info.badgeTid, info.badgeExp, info.badgeInfo).lv !=
                          levelOf(info.badgeTid, info.oldBadgeExp, info.oldBadgeInfo).lv;
    // After a level gain the bonuses wait half a second, so their gains do not start on top of the
    // last level's gains, which float over the same panels. Without one there is nothing to wait
    // for.
    screen().life.once([] { bonusStep(); }, levelled ? 0.5 : 0.05);
    // Still open when the climb ended by itself. After a tap its callback has already cleared the
    // flag, so the panel is not closed a second time. It must go before the closing catcher takes
    // its place.
    if (s.catcherOpen) effectPanel::exit();
    s.catcherOpen = false;
    openClosingCatcher();
}

void playStrengthening() {
    State& s = state();
    if (!playing()) return;
    AudioEngine::playEffect("system_10");
    const double extra = globals::state().Screen.height - kDesignHeight;
    // successType is held to 1 to 3 by pageInfoOf, which leads to tvUI/qiang01.png to qiang03.png.
    const auto banner = ui::ImageView::create(
        "tvUI/qiang0" + std::to_string(s.shown.successType) + ".png", "streng_banner");
    // Screens taller than the 960 design height push the banner up by the difference: a height of
    // 1136 adds 176 and gives y 736.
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
             // A tap on the catcher jumps to the finish. The catcher lies below the page in the
             // scene: the page lets the tap through to it.
             state().catcherOpen = true;
             if (ui::Widget* root = ui::asWidget(state().this_)) root->setTouchEnabled(false);
             effectPanel::create(0, [] {
                 state().catcherOpen = false;
                 finishStrengthening();
             });
             // Has to follow the catcher. Without a level gain startClimb finishes at once, and
             // finishStrengthening must find catcherOpen set to take this catcher away.
             startClimb();
         })}));
}

// ---- Arrows -----------------------------------------------------------------------------------

constexpr double kArrowBlink = 0.3;

// Each arrow's two lights take turns.
void startArrows() {
    State& s = state();
    // Shared by the copies of the lambda, the direct call and the timer, so they flip one and the
    // same light. The direct call gives both arrows a lit light before the first tick.
    const auto lit = std::make_shared<bool>(false);
    const auto turn = [lit] {
        *lit = !*lit;
        for (const char* arrow : {"jt_effect/left", "jt_effect/right"}) {
            const std::string base(arrow);
            screen().setShown(base + "/img1/light", *lit);
            screen().setShown(base + "/img2/light", !*lit);
        }
    };
    turn();
    s.arrowTimer = screen().life.every([turn](double) { turn(); }, kArrowBlink);
}

void stopArrows() {
    State& s = state();
    if (s.arrowTimer) screen().life.timers.cancel(s.arrowTimer);
    s.arrowTimer = 0;
}

// ---- Paging ------------------------------------------------------------------------------------

ui::WidgetPtr makePage(const PageInfo& info) {
    const auto page = ui::Layout::create("page");
    // The page takes the view's present size, so create must stretch the view for tall screens
    // before it builds the pages.
    if (const ui::WidgetPtr view = screen().at("pageview"))
        page->setContentSize(view->contentSize().width, view->contentSize().height);
    const templateRow* badge = gamedata::row("badge", info.badgeTid);
    const auto picture =
        ui::ImageView::create(badge ? badgeData::figureImage(*badge) : std::string(), "picture");
    picture->setScale(globals::state().Screen.height > kDesignHeight ? 1.15 : 1);
    // The badge's own shift, which moves its figure sideways from the middle of the page. Without
    // a template the figure stays centred.
    const double offset = badge ? static_cast<double>(badge->integer("imgOffsetX")) : 0;
    picture->setPosition(page->contentSize().width / 2 + offset,
                         page->contentSize().height / 2 + 100);
    picture->setTouchEnabled(true);
    picture->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) onPicture();
    });
    page->addChild(picture);
    return page;
}

// The page view holds the pages in the order of state().pages.
void placePages(int current) {
    const auto view = kit::needAs<ui::PageView>(state().widget, "pageview");
    if (!view) return;
    // Taking a page out of the view does not destroy it, because state().pages holds it as well.
    // The same widgets go back in below in the new order without being built again.
    for (const NodePtr& child : view->pages()) child->removeFromParent();
    for (const Page& page : state().pages)
        view->addPage(std::static_pointer_cast<ui::Layout>(page.page));
    view->scrollToPage(current);
}

// Indices start at 1, so the first badge has no neighbour before it. The end of the list is known
// to the opener alone, which returns nothing past it.
std::optional<PageInfo> askOpener(std::int64_t index) {
    const Opener& opener = state().opener;
    if (index < 1 || !opener.getBadgeInfoByIndex) return std::nullopt;
    return opener.getBadgeInfoByIndex(index);
}

void refreshArrows() {
    const State& s = state();
    if (!s.isPage) {
        screen().setShown("jt_effect", false);
        return;
    }
    const bool after = askOpener(s.shown.index + 1).has_value();
    screen().setShown("jt_effect", true);
    screen().setShown("jt_effect/right", after);
    // The first index is known, so the left arrow needs no question to the opener, unlike the
    // right one.
    screen().setShown("jt_effect/left", s.shown.index > 1);
}

void buildPages() {
    State& s = state();
    s.pages.clear();
    // A position in state().pages, not an index of the opener. Badge 5 gives the pages 4, 5, 6 and
    // current 1; badge 1 gives the pages 1, 2 and current 0.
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

}  // namespace

// A value on the record itself wins over the one inside badgeInfo: badgeExp 500 with an exp of 300
// in badgeInfo shows 500, and without badgeExp it shows 300. With neither, the number is 0, and a
// template id of 0 leads to an empty page, not a failure.
PageInfo pageInfoOf(const Json& record) {
    PageInfo info;
    info.badgeInfo = recordField(record, "badgeInfo");
    const Json& badge = info.badgeInfo;
    info.badgeTid = wholeField(record, "badgeTid").value_or(wholeField(badge, "tid").value_or(0));
    info.badgeExp = wholeField(record, "badgeExp").value_or(wholeField(badge, "exp").value_or(0));
    info.badgeBreakTime = record.is_object() && record.contains("badgeBreakTime")
                              ? record.at("badgeBreakTime")
                              : orNull(badge, "breakTime");
    info.badgeSkillLv =
        wholeField(record, "badgeSkillLv").value_or(wholeField(badge, "skillLv").value_or(0));
    info.badgeId = wholeField(record, "badgeId");
    info.index = wholeField(record, "index").value_or(0);
    info.roleTid = wholeField(record, "roleTid");
    info.needPlayStrengEffect = flagField(record, "needPlayStrengEffect");
    info.oldBadgeExp = wholeField(record, "oldBadgeExp").value_or(0);
    info.oldBadgeSkillLv = wholeField(record, "oldBadgeSkillLv").value_or(0);
    info.oldBadgeInfo = recordField(record, "oldBadgeInfo");
    // Held to the range because it becomes part of the banner's file name. A missing value reads
    // as 1.
    info.successType = std::clamp<std::int64_t>(wholeField(record, "successType").value_or(1), 1, 3);
    info.isSkillChange = flagField(record, "isSkillChange");
    info.needPlayEvolutionEffect = flagField(record, "needPlayEvolutionEffect");
    return info;
}

// Computes without touching a widget or the state, so the playback can ask for the values before
// and after a strengthening and draw either. An unknown template is printed and gives a default
// Shown.
Shown shownOf(std::int64_t tid, std::int64_t exp, std::int64_t skillLv, const Json& info) {
    Shown shown;
    const templateRow* badge = gamedata::row("badge", tid);
    if (!badge) {
        core::print("badge_info: no badge template", tid);
        return shown;
    }
    // Held to 0-5 as the level and stat formulas hold it (they print a value outside).
    const std::int64_t breaks =
        std::clamp<std::int64_t>(wholeField(info, "limitBreak").value_or(0), 0, 5);
    const logic::countLv::levelResult level =
        logic::countLv::getBadgeLv(tid, exp, orNull(info, "breakTime"), orNull(info, "limitBreak"));
    shown.lv = level.lv;
    shown.percent = level.span > 0 ? 100.0 * static_cast<double>(level.into) /
                                         static_cast<double>(level.span)
                                   : 100;
    const logic::countLv::badgeAttribute stats = logic::countLv::getBadgeBaseAttribute(
        tid, orNull(info, "breakTime"), exp, orNull(info, "limitBreak"), orNull(info, "atkAdd"),
        orNull(info, "defAdd"), orNull(info, "hpAdd"), orNull(info, "equipList"));
    shown.hp = stats.hp;
    shown.atk = stats.atk;
    shown.def = stats.def;
    shown.name = badge->text("name");
    shown.element = badgeData::dispelMark(badge->integer("factions"));
    if (const common::template_::Table* table = gamedata::table("badge")) {
        const badgeData::stars stars = badgeData::starsOf(*table, *badge);
        shown.stars = tool::getStarStr(static_cast<int>(stars.lit), static_cast<int>(stars.total));
    }
    const std::optional<badgeData::growId> grow = badgeData::growIdOf(*badge);
    // Each break adds 5 levels to the growth curve's cap: a cap of 60 with 2 breaks gives "/70".
    shown.cap = "/" + std::to_string((grow ? grow->cap : 0) + 5 * breaks);
    shown.breakPanel = badge->integer("groupId") > 0;
    shown.breaks = breaks;

    // The caps come from the record's own template (a template preview names the same one).
    const std::int64_t capTid = wholeField(info, "tid").value_or(tid);
    const templateRow* capRow = capTid == tid ? badge : gamedata::row("badge", capTid);
    if (!capRow) capRow = badge;
    // The attack limit alone decides whether the three bonus labels show.
    shown.bonuses = capRow->integer("atkAddLimit") > 0;
    shown.atkAdd = bonusOf(info, "atkAdd", capRow->integer("atkAddLimit"), breaks);
    shown.defAdd = bonusOf(info, "defAdd", capRow->integer("defAddLimit"), breaks);
    shown.hpAdd = bonusOf(info, "hpAdd", capRow->integer("hpAddLimit"), breaks);

    shown.skill = skillLineOf(*badge, skillLv);
    // A passive id without its row leaves the passive hidden, so the page never shows an empty
    // title.
    if (const std::optional<std::int64_t> passive = badgeData::passiveOf(*badge)) {
        if (const templateRow* row = gamedata::row("passive", *passive)) {
            shown.passive = true;
            shown.passiveName = row->text("name");
            shown.passiveDescription = row->text("description");
        }
    }
    shown.describe = badge->text("describe");
    return shown;
}

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

void showBadge() {
    if (!isOpen()) return;
    State& s = state();
    const PageInfo& info = s.shown;
    // Set before the lock button and the equipment are drawn, because ownedShown reads it. A
    // record without an id sets 0, so the lock of a badge shown earlier does not stay.
    s.shownBadgeId = info.badgeId.value_or(0);
    if (!gamedata::row("badge", info.badgeTid))
        core::print("badge_info: the page's badge has no template; shown empty", info.badgeTid);
    // A strengthening result first shows the values before it; its finish moves them on.
    const bool before = info.needPlayStrengEffect && !s.strengFinished;
    // Old experience, skill level and record go in together: the level depends on the breaks in
    // the record, so mixing old and new would give a level the badge never had.
    const Shown shown =
        before ? shownOf(info.badgeTid, info.oldBadgeExp, info.oldBadgeSkillLv, info.oldBadgeInfo)
               : shownOf(info.badgeTid, info.badgeExp, info.badgeSkillLv, info.badgeInfo);

    drawNumbers(shown);
    screen().setText("Panel_info/Label_name", shown.name);
    if (const auto icon = kit::needAs<ui::ImageView>(s.widget, "Panel_shuxing/Image_shuxing/image")) {
        icon->loadTexture(shown.element);
        icon->setVisible(!shown.element.empty());
    }
    screen().setText("Panel_info/star", shown.stars);
    drawBreaks(shown);
    drawBonuses(shown);
    drawSkillLines(shown);

    if (const auto lock = kit::needAs<ui::Button>(s.widget, "lock_btn")) {
        const bool owned = ownedShown();
        lock->setVisible(owned);
        lock->setTouchEnabled(owned);
        // The focused look stands for locked here and in onLock. It is set again for every badge
        // because the pages share one button.
        lock->setFocused(owned && userdata::data().badgeLockHash.count(s.shownBadgeId) > 0);
    }
    drawEquipSlots();
}

NodePtr create(const NodePtr& parent, const Json& record, Opener opener, bool isPage, bool isEquip,
               std::function<void()> callback, bool onlyWidget) {
    State& s = state();
    // The page open before is closed in full, its opener told included, before any state of the
    // new one is written.
    if (s.this_) exit();
    s.parent = parent;
    s.opener = std::move(opener);
    s.isPage = isPage;
    s.isEquip = isEquip;
    s.callback = std::move(callback);
    s.shown = pageInfoOf(record);
    s.openingRecord = record;
    s.pages.clear();
    s.panelsHidden = false;
    s.describeShown = false;
    s.equipChooseOpen = false;
    s.closing = false;
    s.strengFinished = false;
    s.climbTimer = 0;
    s.playback = s.shown.needPlayStrengEffect || s.shown.needPlayEvolutionEffect;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder, onlyWidget);
    // Timers and listeners registered from here on belong to this root, so the attachment comes
    // before the arrows and the playback are started.
    screen().life.attach(s.this_);
    // The sub-screen answers to the team editor, as the team screens' sub-screens do. The page
    // hides for it at once, and a sub-screen that has left is closed before the page shows again.
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(std::string(kSubHost)), {}, {},
                {});
    s.slot.swapAtOnce = true;
    s.slot.closeBeforeEntry = true;
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();

    // The root takes every touch so that nothing of the opener reacts under the page.
    const double extra = globals::state().Screen.height - kDesignHeight;
    if (const ui::WidgetPtr root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    // Comes before buildPages, since makePage copies this size for the pages.
    if (const ui::WidgetPtr view = screen().at("pageview"))
        view->setContentSize(view->contentSize().width, view->contentSize().height + extra);
    // Moved down by half of the extra height, 88 points on a screen of 1136. This must stay ahead
    // of the entry moves, which take the present position as the place to come to rest.
    if (const ui::WidgetPtr stats = screen().at("Panel_shuxing"))
        stats->setPosition(stats->position().x, stats->position().y - extra / 2);
    screen().setShown("pageview/badge_tmp", false);
    screen().setShown("Image_info", false);
    screen().setShown("Image_jineng", true);

    if (const auto view = kit::needAs<ui::PageView>(s.widget, "pageview")) {
        view->setBoundary(kPageBoundary);
        view->addEventListener([](const std::string& event, ui::PageView&) {
            if (event == "onPage") onPageTurned();
        });
    }
    buildPages();
    refreshArrows();
    if (isPage) startArrows();
    showBadge();
    if (s.playback) {
        // The playback's end opens the closing tap; until then only the back key closes.
        screen().setShown("back_btn", false);
        if (const ui::WidgetPtr back = screen().at("back_btn")) back->setTouchEnabled(false);
        // A record that asks for both effects plays the strengthening.
        if (s.shown.needPlayStrengEffect)
            screen().life.once([] { playStrengthening(); }, kEffectTime);
        else
            screen().life.once([] { playAwakening(); }, kEffectTime);
    }

    if (isEquip) {
        const std::vector<std::int64_t> ids = equipIds(s.shown.badgeInfo);
        for (int slot = 1; slot <= 2; ++slot) {
            const ui::WidgetPtr bg =
                screen().at("Panel_zhuangbei/Image_bg_" + std::to_string(slot));
            // The second slot takes taps only when the record lists a second entry, in step with
            // drawEquipSlots, which hides it otherwise.
            if (!bg || (slot == 2 && ids.size() < 2)) continue;
            bg->setTouchEnabled(true);
            bg->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) onEquipSlot();
            });
        }
    }
    main::hideTopPanel();
    main::hideBottomPanel();
    main::hideBadgePanel();
    for (const Mover& mover : kMovers) {
        const ui::WidgetPtr widget = screen().at(mover.path);
        if (!widget) continue;
        // Takes the final position first, then shifts the widget out and lets it glide back.
        // Layout changes to these widgets belong above this loop, or the move would undo them.
        const platform::engine::Vec2 rest = widget->position();
        widget->setPosition(rest.x + mover.enterFrom.x, rest.y + mover.enterFrom.y);
        widget->runAction(action::easeOut(action::moveTo(kEffectTime, rest), 2));
    }
    if (const ui::WidgetPtr view = screen().at("pageview")) {
        const platform::engine::Vec2 rest = view->position();
        view->setPosition(rest.x, rest.y + kDesignHeight);
        view->runAction(action::easeOut(action::moveTo(kEffectTime, rest), 2));
    }
    backList::setBackScene(screen().back);
    return s.this_;
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // Comes first because it still needs the life and the labels, which the lines below take away.
    stopMarquees();
    stopArrows();
    if (s.catcherOpen) effectPanel::exit();
    s.catcherOpen = false;
    kit::clear(s.slot);
    screen().life.exit();
    backList::removeList(screen().back);
    screen().dropRoot();
    // Moved out so that it can be called at the very end, with the state already cleared. The
    // opener may then open a new page from its callback without this function wiping it.
    const Opener opener = std::move(s.opener);
    s.opener = {};
    s.pages.clear();
    s.shown = {};
    s.openingRecord = nullptr;
    s.shownBadgeId = 0;
    s.callback = {};
    s.closing = false;
    s.marquees[0] = s.marquees[1] = 0;
    s.climbTimer = 0;
    if (opener.onCloseBadgeInfo) opener.onCloseBadgeInfo();
}

void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen() || state().closing || state().equipChooseOpen) return;
    State& s = state();
    // The page lives on for the half second of its fade. The flag makes the handlers and the
    // pending playback steps ignore it, and taking the back action off the list now keeps the back
    // key from closing it twice.
    s.closing = true;
    backList::removeList(screen().back);
    // Every control checks `closing`: nothing answers a release from here on.
    for (const Mover& mover : kMovers) {
        const ui::WidgetPtr widget = screen().at(mover.path);
        if (!widget) continue;
        const bool down = mover.exitBy.y != 0;
        const auto step = action::moveBy(kEffectTime, mover.exitBy);
        widget->runAction(down ? action::easeOut(step, 2) : action::easeIn(step, 2));
    }
    stopArrows();
    screen().setShown("jt_effect", false);
    const ui::WidgetPtr view = screen().at("pageview");
    const auto done = [] {
        // Copied first because exit clears it. The opener's onCloseBadgeInfo runs inside exit, so
        // it comes before this callback.
        std::function<void()> callback = state().callback;
        exit();
        if (callback) callback();
    };
    if (!view) {
        done();
        return;
    }
    // The fade takes 0.5 seconds and the panels leave in 0.3, so they are gone before exit drops
    // the page.
    view->runAction(action::sequence({action::fadeOut(0.5), action::callFunc(done)}));
}

void onPicture() {
    // Ignored during a playback, whose effects run on the panels that this would move away.
    if (!isOpen() || state().closing || state().playback) return;
    State& s = state();
    s.panelsHidden = !s.panelsHidden;
    // The moves are relative, so the same offset is applied forwards and then backwards: lock_btn
    // goes 400 to the right and later 400 back.
    const double sign = s.panelsHidden ? 1 : -1;
    for (const Mover& mover : kMovers) {
        if (const ui::WidgetPtr widget = screen().at(mover.path))
            widget->runAction(action::moveBy(
                kHideTime, {mover.hideBy.x * sign, mover.hideBy.y * sign}));
    }
}

void onSwitch(const std::string& event) {
    if (event != "releaseUp" || !isOpen() || state().closing || state().equipChooseOpen) return;
    State& s = state();
    // One flag drives both panels, so exactly one of them is meant to show. showBadge leaves it
    // alone, which keeps the player's choice while pages turn.
    s.describeShown = !s.describeShown;
    screen().setShown("Image_info", s.describeShown);
    screen().setShown("Image_jineng", !s.describeShown);
}

void onLock(const std::string& event) {
    if (event != "releaseUp" || !isOpen() || state().closing || state().equipChooseOpen ||
        !ownedShown())
        return;
    State& s = state();
    userdata::IdSet& locks = userdata::data().badgeLockHash;
    const std::int64_t id = s.shownBadgeId;
    // The state before the tap, so !locked is the new one for both the store and the button. If
    // storing fails this is printed, while the set in memory and the button keep the new state.
    const bool locked = locks.count(id) > 0;
    if (locked) {
        locks.erase(id);
    } else {
        locks.insert(id);
    }
    if (!userdata::storeBadgeLock(id, !locked))
        core::print("badge_info: the lock could not be stored", id);
    if (const auto lock = kit::needAs<ui::Button>(s.widget, "lock_btn")) lock->setFocused(!locked);
    // Pushed after the set has changed, so that listeners reading it find the new lock.
    logic::event::pushEvent("BADGE_LOCK_REFRESH");
}

void onPageTurned() {
    if (!isOpen() || state().closing) return;
    State& s = state();
    const auto view = kit::needAs<ui::PageView>(s.widget, "pageview");
    if (!view || s.pages.empty()) return;
    // Clamped so that the view's index cannot reach outside the pages kept here.
    const int current = std::clamp(view->currentPageIndex(), 0, static_cast<int>(s.pages.size()) - 1);
    s.shown = s.pages[static_cast<std::size_t>(current)].info;
    showBadge();
    refreshArrows();
    if (current == 0) {
        if (std::optional<PageInfo> before = askOpener(s.shown.index - 1)) {
            // The new page goes in front, which moves the shown badge from position 0 to 1;
            // placePages(1) keeps it in view. With the pages 4, 5, 6 and a turn to 4, the list
            // becomes 3, 4, 5, 6.
            s.pages.insert(s.pages.begin(), Page{*before, makePage(*before)});
            placePages(1);
        }
    } else if (current + 1 == static_cast<int>(s.pages.size())) {
        // At the far end the new page is appended and the shown one keeps its position. Pages are
        // added this way one at a time as the player goes on, and stay until the page closes.
        if (std::optional<PageInfo> after = askOpener(s.shown.index + 1)) {
            s.pages.push_back({*after, makePage(*after)});
            placePages(current);
        }
    }
}

void onTab(const std::string& event) {
    if (event != "releaseUp" || !isOpen() || state().closing) return;
    State& s = state();
    // The role page opens just for a single badge whose record names a role, not for a page with
    // neighbours.
    if (s.isPage || s.shown.roleTid.value_or(0) <= 0) return;
    roleinfo::create(s.parent, s.openingRecord);
    // The role page answers to the opener from now on: the page goes without telling it.
    s.opener.onCloseBadgeInfo = {};
    // exit also drops the callback given to create without running it, since that belongs to
    // onBack.
    exit();
}

void onCloseEquipChoose() {
    if (!isOpen() || !state().equipChooseOpen) return;
    State& s = state();
    s.equipChooseOpen = false;
    s.this_->setVisible(true);
    const auto found = userdata::data().BadgeList.find(s.shownBadgeId);
    // The choice may have changed the badge's equipment, so the record is read again from the
    // player's list. If the badge is no longer there, the record already shown stays. Level and
    // experience do not change here, so just the stats and the slots are drawn again.
    if (found != userdata::data().BadgeList.end()) s.shown.badgeInfo = found->second;
    const Shown shown =
        shownOf(s.shown.badgeTid, s.shown.badgeExp, s.shown.badgeSkillLv, s.shown.badgeInfo);
    screen().setText("Panel_shuxing/Image_gongji/Label_number", std::to_string(shown.atk));
    screen().setText("Panel_shuxing/Image_fangyu/Label_number", std::to_string(shown.def));
    screen().setText("Panel_shuxing/Image_xueliang/Label_number", std::to_string(shown.hp));
    drawEquipSlots();
}

void createSubWidget(sceneManager::SubWidgetModule* module, std::optional<Json> info) {
    if (!isOpen()) return;
    State& s = state();
    // The arguments of the sub-screen before are dropped, so one opened without info gets none
    // left over.
    s.slot.args.clear();
    if (info) s.slot.args.push_back(*info);
    kit::fill(s.slot, module);
}

void reset() {
    // Emptied first so that exit does not call back into an opener during a reset.
    state().opener = {};
    exit();
    // exit returns early when no page is open, so the life is ended here as well, before the state
    // is replaced by a fresh one.
    screen().life.exit();
    state() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badge_info
