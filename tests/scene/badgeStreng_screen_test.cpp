// The badge workshop in the live hub over a small badge table: opening, placing and removing
// badges, the view switches, the back control, the start checks and confirmations, the request,
// the answer played through the celebration and the detail page, a refusal, an answer that does
// not come and a dropped connection.
#include "scene/badgeStreng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/consume.h"
#include "common/template/data/item.h"
#include "common/template/data/timeRecover.h"
#include "common/template/data/growUp.h"
#include "common/template/data/skill.h"
#include "common/template/data/skillUpgrade.h"
#include "scene/guide/core.h"
#include "handler/badge.h"
#include "support/popup_recorder.h"
#include "hubFixture.h"
#include "logic/badgeRequests.h"
#include "logic/nc.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/badge_info.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/effectPanel.h"
#include "scene/kit_request.h"
#include "scene/loadingMin.h"

namespace {

using namespace hubTest;
namespace streng = scene::badgeStreng;
namespace grid = scene::badgeList;
namespace marks = scene::badgeMarks;
namespace alert = scene::alert;
namespace tool = scene::tool;

// Badge templates (levels from `badgeExp`: level n from (n - 1) x 100 experience):
//   1 fire team badge, 3 stars, cap 10, group 7, skill 101, bonus caps 100 / 50 / 200
//   2 fire team badge, 3 stars, group 7, skill 101 (same skill group)
//   3 water team badge, 1 star, group 7
//   4 strengthening material, attack 20, cap 1 (greyed while no main badge is placed)
//   5 awakening material, cap 5
//   6 wood team badge, 1 star, group 8
//   7 water strengthening material, cap 5
//   8 fire team badge, 3 stars, awakens into 9; its growth line 2 lists 5, 5, 3 and 8
//   9 fire team badge, 4 stars, the end of its chain
//   12 team badge, 2 stars, awakens into 9; its growth line 3 lists nothing
//   14 team badge, 2 stars, awakens into 9; its growth line 4 lists 5
void installWorkshopTables() {
    // Builds one badge row from the columns that differ between templates; the rest get the same
    // value. A row starts with no skill, no nextBadge and no groupId, so a template has these only
    // if the assignments by row position further down add them.
    const auto badge = [](int id, int type, int factions, int quality, const char* grow) {
        return Json{{"id", id},        {"name", "幻神" + std::to_string(id)},
                    {"badgeType", type}, {"factions", factions},
                    {"quality", quality}, {"growID", grow},
                    {"img", std::to_string(100 + id)}, {"expchange", 10},
                    {"exp", 100},      {"skill", 0}, {"skill2", 0}};
    };
    Json rows = Json::array({badge(1, 1, 2, 3, "10,1"), badge(2, 1, 2, 3, "10,1"),
                             badge(3, 1, 1, 1, "10,1"), badge(4, 2, 2, 1, "1,1"),
                             badge(5, 3, 1, 1, "5,1"), badge(6, 1, 3, 1, "10,1"),
                             badge(7, 2, 1, 1, "5,1"), badge(8, 1, 2, 3, "10,2"),
                             badge(9, 1, 2, 4, "10,1"), badge(12, 1, 2, 2, "10,3"),
                             badge(14, 1, 2, 2, "10,4")});
    // Position 10 is template 14. Templates 8, 12 and 14 get 9 as their next template, while 9
    // gets none, which is what makes it the end of the chain and lets a test see it refused.
    rows[10]["nextBadge"] = 9;
    rows[4]["chapter"] = "30";  // the awakening material is won in the ticket chapter 30
    rows[7]["nextBadge"] = 9;
    rows[7]["skill"] = 101;
    rows[9]["nextBadge"] = 9;
    // Templates 1, 2 and 3 share group 7 across two elements and two star counts, and template 6
    // sits alone in group 8. The limit break tests rely on this split: group 7 badges are chosen
    // and the group 8 one is passed over.
    for (int k : {0, 1, 2}) rows[k]["groupId"] = 7;
    rows[5]["groupId"] = 8;
    rows[0]["skill"] = 101;
    rows[1]["skill"] = 101;
    // The bonus caps are set on template 1 alone. With 100 for attack and 20 per badge of template
    // 4, a main badge already at atkAdd 100 has no room for another one, which is the refusal
    // checked among the start checks.
    rows[0]["atkAddLimit"] = 100;
    rows[0]["defAddLimit"] = 50;
    rows[0]["hpAddLimit"] = 200;
    rows[3]["atkAdd"] = 20;
    Json levels = Json::array();
    // Level n begins at (n - 1) x 100, so 150 experience is level 2, 250 is level 3, 450 is level
    // 5, and cap 10 is reached at 900. The expected level labels and the "at its cap" badges are
    // worked out from this line.
    for (int lv = 1; lv <= 40; ++lv) levels.push_back(Json{{"id", lv}, {"exp", (lv - 1) * 100}});
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    registry.add(
        support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()), rows));
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::badgeExp::schema()),
                                           levels));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::skill::schema()),
        Json::array({{{"id", 101}, {"name", "火球"}, {"group", 10}, {"lvLimit", 5},
                      {"skillUpgradeGroup", 1}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::skillUpgrade::schema()),
        Json::array({{{"id", 1}, {"group", 1}, {"lv", 1}, {"percent", 100}},
                     {{"id", 2}, {"group", 1}, {"lv", 2}, {"percent", 75}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::growUp::schema()),
        Json::array({{{"id", 1}, {"type", 1}, {"atkbase", 10}, {"defbase", 5}, {"hpbase", 40}},
                     {{"id", 2}, {"type", 1}, {"evolution", "5,5,3,8"}},
                     {{"id", 3}, {"type", 1}, {"evolution", ""}},
                     {{"id", 4}, {"type", 1}, {"evolution", "5"}}})));
    // Three gold exchanges a day, whatever the VIP level (the hub's VIP 0 allows none).
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::consume::schema()),
                                           Json::array({{{"id", 9}, {"diamond", 3}}})));
    // Chapter 30 takes a ticket 1001 and stays open two hours; a ticket grows every two hours.
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::battleChapter::schema()),
        Json::array({{{"id", 30}, {"name", "门票关"}, {"type", 3}, {"duration", 2},
                      {"useItem", 1001}}})));
    // The 7200 seconds are the base of the waiting times in the ticket test: with the last ticket
    // 7170 seconds ago, 7200 - 7170 = 30 seconds are left.
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::timeRecover::schema()),
        Json::array({{{"id", 1}, {"tid", 1001}, {"second", 7200}, {"num", 1}, {"limit", 15}}})));
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::item::schema()),
                                           Json::array({{{"id", 1001}, {"name", "门票"}}})));
}

// Shared fixture of the suites here. The aliases declared further down are this same class under
// other names, so a change to its set-up or helpers reaches all of them, while the alias gives
// each group of tests its own suite name.
class Workshop : public HubCounters {
protected:
    // The hub's own set-up runs first and the tables and player values are laid over it. The gold
    // is high enough that the gold check stays out of the way unless a test lowers it, and with
    // both guides finished neither the back control nor the start is held up.
    void SetUp() override {
        HubCounters::SetUp();
        installWorkshopTables();
        info().setGold(100000);
        info().setActiveExp(0);
        // The strengthening and awakening guides are behind the player.
        guide::core::onGetGuideFinishList(Json::array({10002, 10007}));
    }
    // Writes a badge record straight into the player's BadgeList, replacing one with the same id.
    // The tests call it before the workshop is created, so that the grid is built with the badge
    // in it.
    static void own(std::int64_t id, std::int64_t tid, Json extra = Json::object()) {
        Json record{{"id", id},        {"tid", tid},   {"exp", 0},     {"limitBreak", 0},
                    {"skillLv", 1},    {"atkAdd", 0},  {"defAdd", 0},  {"hpAdd", 0},
                    {"breakTime", 0}};
        // Values in extra win over the defaults above, key by key: own(10, 1, {{"exp", 150}})
        // changes the experience and leaves the other fields at their starting values.
        for (const auto& [key, value] : extra.items()) record[key] = value;
        data().BadgeList[id] = record;
    }
    // Opens the hub, then the workshop as its sub widget, and waits a second until the workshop
    // takes touches. The assertions leave this helper only; a test that called it carries on after
    // a failure.
    void open() {
        openHub();
        // Taken after the hub is up and before the workshop is created, so the difference is
        // exactly what the workshop adds. The back test compares with it to see that leaving
        // removes that entry again.
        stackBefore = scene::backList::_list().size();
        hub::createSubWidget(&streng::subWidget());
        ASSERT_TRUE(streng::state().this_);
        advance(1.0);
        ASSERT_TRUE(streng::state().touchFlag);
    }
    static streng::State& s() { return streng::state(); }
    // Finds a widget by its path in the workshop's layout, such as "info_streng/gold". An unknown
    // path gives null here, but text and autoEnabled use the result directly and so need a path
    // that exists.
    static ui::WidgetPtr at(const std::string& path) {
        const tool::WidgetDesc* desc = s().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    static std::string text(const std::string& path) { return at(path)->text(); }
    static bool autoEnabled(const char* panel) {
        return at(std::string(panel) + "/btn_select")->isTouchEnabled();
    }
    // A tap on a badge of the grid, as the grid hands it on (greyed cells take it out).
    static void tap(std::int64_t id) { grid::onTap(id); }
    static void tapAll(std::initializer_list<std::int64_t> ids) {
        for (std::int64_t id : ids) tap(id);
    }
    // Pushes and releases with no time in between, so the cell takes it as a tap. The long press
    // test fires the same two events 0.4 seconds apart and gets the badge's page instead.
    static void release(const ui::WidgetPtr& cell) {
        ui::testing::fire(*cell, ui::TouchEvent::pushDown);
        ui::testing::fire(*cell, ui::TouchEvent::releaseUp);
    }
    // No open box reads as the empty string, so one comparison covers both outcomes: the ticket
    // test expects "" where no further box may be up.
    static std::string alertText() {
        const auto box = alert::box();
        return box ? box->text : "";
    }
    // Copies the texts of all messages the fake backend has collected since its list was last
    // cleared. Tests clear host().sent just before the action they look at, or messages from
    // opening would be counted too.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) out.push_back(message.text);
        return out;
    }
    // The answers then arrive as they do on the wire, through the badge handlers.
    static void listenToBadgeHandlers() {
        // Registers each exported badge handler under its wire name, so that a message given to
        // core::L_onRPC reaches it by its functionName. Only the two road fixtures call this; the
        // other answer tests change the data by hand and call the workshop directly.
        core::setIsClient(true);
        core::load();
        for (const auto& named : handler::badge::exports())
            core::regListner(named.name, named.function);
    }
    std::size_t stackBefore = 0;
};

// ---- Opening, placing, removing -----------------------------------------------------------------

using badgeStreng_open = Workshop;

// Covers the state before and after the first tap. Without a main badge the previews are zero or
// blank and the automatic button is off; placing one fills the previews, enables the button and
// turns the hint to the materials.
TEST_F(badgeStreng_open, viewOneWithEmptyPreviewsAndMaxLevelOneGreyedUntilAMainBadge) {
    own(10, 1);
    own(11, 2);
    own(12, 4);
    open();
    EXPECT_EQ(s().view, 1);
    EXPECT_EQ(text("top/label"), "幻神强化");
    EXPECT_TRUE(at("alert")->isVisible());
    EXPECT_EQ(text("alert/label"), "请点击需要强化的幻神头像");
    for (const char* field : {"lv_old", "lv_new", "gold"})
        EXPECT_EQ(text("info_streng/" + std::string(field)), "0");
    for (const char* field : {"atk_new", "phy_new", "def_new"})
        EXPECT_EQ(text("info_streng/" + std::string(field)), "+0");
    for (const char* field : {"skill_name", "skill_lv", "percent"})
        EXPECT_EQ(text("info_streng/" + std::string(field)), "");
    EXPECT_FALSE(autoEnabled("info_streng"));
    EXPECT_FALSE(autoEnabled("info_break"));
    // The panel in use stands at x 0 and the other one is parked 640 to the left, so position
    // tells which view is shown.
    EXPECT_EQ(at("info_streng")->position().x, 0);
    EXPECT_EQ(at("info_break")->position().x, -640);
    // Badge 12 is of template 4 with level cap 1. Such a badge is greyed until a main badge is
    // placed, since it can serve as material and not as the badge to strengthen.
    EXPECT_TRUE(marks::isDisabled(12));
    EXPECT_FALSE(marks::isDisabled(10));
    EXPECT_EQ(text("info_streng/gold_now"), "100000");

    tap(10);
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10}));
    EXPECT_TRUE(marks::isDisabled(10));
    EXPECT_FALSE(marks::isDisabled(12));  // materials of level cap 1 may go in now
    EXPECT_EQ(text("alert/label"), "请点击放入强化素材");
    EXPECT_TRUE(autoEnabled("info_streng"));
    EXPECT_EQ(text("info_streng/lv_old"), "1");
    EXPECT_EQ(text("info_streng/skill_name"), "火球");
    EXPECT_EQ(text("info_streng/skill_lv"), "Lv.1");

    // The gold labels follow the player's gold.
    info().setGold(250);
    // The labels are refreshed by this event, pushed by hand here. The check reads the break
    // panel, which is parked outside the view at this point, so a panel out of sight has to follow
    // the gold as well.
    logic::event::pushEvent("GOLD_CHANGE");
    EXPECT_EQ(text("info_break/gold_now"), "250");
}

TEST_F(badgeStreng_open, teamLockedAndExploringBadgesAreMarkedForTheMainBadge) {
    own(10, 1);
    own(11, 3);
    own(12, 3);
    own(13, 3);
    // Three copies of template 3 are held back in three different ways: 11 by team 2, 12 by the
    // lock and 13 by an exploration. All of it is in place before the workshop opens, because the
    // marks are read from the opened grid.
    data().newTeamList[2] = Json{{"badgeList", Json::array({11})}};
    data().badgeLockHash.insert(12);
    info().record["explore"] = Json{{"roleList", Json::array({Json{{"badgeId", 13}}})}};
    open();
    EXPECT_TRUE(marks::isExplore(13));
    EXPECT_FALSE(marks::isDisabled(11));  // teams count once a main badge is placed
    tap(10);
    EXPECT_TRUE(marks::isDisabled(11));
    EXPECT_TRUE(marks::isLocked(12));
    // The main badge is already in, so these taps would place materials. None of the three may be
    // added, and none of them may push out badge 10 either.
    tapAll({11, 12, 13});  // a team badge, a locked one and an exploring one never go in
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10}));
}

using badgeStreng_slots = Workshop;

TEST_F(badgeStreng_slots, sixMaterialsStandInTheRowAndASeventhShakesAndChangesNothing) {
    own(10, 1);
    // Seven candidates for six material slots: 20 to 25 fill the row and 26 is the one too many.
    for (std::int64_t id = 20; id <= 26; ++id) own(id, 3);
    open();
    tapAll({10, 20, 21, 22, 23, 24, 25});
    ASSERT_EQ(streng::slotIds().size(), 7u);
    EXPECT_FALSE(at("alert")->isVisible());
    // The fixture's row is 600 wide, narrower than six cells 120 apart: 100 apart.
    std::vector<double> xs;
    // Slot 0 is the main badge and has a place of its own, so the row is measured from index 1.
    // Six cells at 120 would need 720, and in a row of 600 they get 600 / 6 = 100 each, with the
    // first centre at 50.
    for (std::size_t k = 1; k < s().list.size(); ++k) xs.push_back(s().list[k].obj->position().x);
    EXPECT_EQ(xs, (std::vector<double>{50, 150, 250, 350, 450, 550}));
    EXPECT_EQ(s().list[0].obj->position().x, 50);
    EXPECT_EQ(s().list[0].obj->position().y, 50);

    const std::string goldBefore = text("info_streng/gold");
    // The mark of a badge holds the handle of its grid entry, and the entry holds the cell widget.
    // The cell is looked up before the tap so that the shake can be checked on the very widget
    // that was tapped.
    const marks::Marks* m = marks::find(26);
    ASSERT_TRUE(m && m->handleId);
    const auto cell = grid::state().grid.scroll->entry(static_cast<int>(m->handleId))->obj;
    ASSERT_TRUE(cell);
    // The refused tap must leave no trace beyond the shake: seven slots as before, badge 26 not
    // greyed as if it had been placed, and the same gold price in the preview.
    tap(26);
    EXPECT_EQ(streng::slotIds().size(), 7u);
    EXPECT_FALSE(marks::isDisabled(26));
    EXPECT_FALSE(cell->runningActions().empty());  // the shake
    EXPECT_EQ(text("info_streng/gold"), goldBefore);
}

// Runs the same sequence in the strengthening and the break view: a material is taken out through
// its own slot, another through its greyed grid cell, then the main badge. Both ways of removing
// must give the grid cell back and restore the fitting hint.
TEST_F(badgeStreng_slots, removingMaterialsAndTheMainBadgeBringsBackTheirHints) {
    struct Case {
        // The function that switches to the view under test. It also empties the slots, so the
        // second round starts clean.
        void (*to)();
        const char* panel;
        const char* materialHint;
        const char* mainHint;
    };
    own(10, 1);
    own(20, 3);
    own(21, 2);
    open();
    for (const Case& c : {Case{streng::onStrengView, "info_streng", "请点击放入强化素材",
                               "请点击需要强化的幻神头像"},
                          Case{streng::onBreakView, "info_break", "请点击放入突破素材",
                               "请点击需要突破的幻神头像"}}) {
        c.to();
        tapAll({10, 20, 21});
        ASSERT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 20, 21})) << c.panel;
        // Index 1 is badge 20, the first material. Badge 21 then moves up to index 1, and as the
        // single cell left in a row of 600 it stands in the middle at 300.
        release(s().list[1].obj);  // a release on a material cell takes it out
        EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 21})) << c.panel;
        EXPECT_FALSE(marks::isDisabled(20));
        EXPECT_EQ(s().list[1].obj->position().x, 300) << c.panel;  // the gap closed
        tap(21);  // its greyed cell in the grid takes it out too
        EXPECT_EQ(text("alert/label"), c.materialHint) << c.panel;
        tap(20);
        // Releasing the main badge takes badge 20 out along with it. Materials never stay behind
        // without the main badge they were chosen for, and their grid cells must be free again.
        release(s().list[0].obj);  // the main badge empties every slot
        EXPECT_TRUE(streng::slotIds().empty()) << c.panel;
        EXPECT_EQ(text("alert/label"), c.mainHint) << c.panel;
        EXPECT_FALSE(autoEnabled(c.panel)) << c.panel;
        EXPECT_FALSE(marks::isDisabled(20));
    }
}

// Tells a long press from a tap on a material cell. The release at the end of the press must not
// also be taken as the tap that removes the badge, so both slots are still filled afterwards.
TEST_F(badgeStreng_slots, aLongPressOpensTheBadgesPageAndKeepsItsSlot) {
    own(10, 1);
    own(20, 3);
    open();
    tapAll({10, 20});
    ASSERT_FALSE(scene::badge_info::isOpen());
    ui::testing::fire(*s().list[1].obj, ui::TouchEvent::pushDown);
    // Time has to pass between the two touch events for the press to count as long; fired back to
    // back, as release does, they take the badge out.
    advance(0.4);
    ui::testing::fire(*s().list[1].obj, ui::TouchEvent::releaseUp);
    EXPECT_TRUE(scene::badge_info::isOpen());
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 20}));
}

// ---- Views and back -----------------------------------------------------------------------------

using badgeStreng_views = Workshop;

TEST_F(badgeStreng_views, everySwitchEmptiesTheSlotsAndLeavesBothAutomaticButtonsDisabled) {
    struct Case {
        void (*to)();
        int view;
        const char* title;
        const char* hint;
        const char* panel;
    };
    own(10, 1);
    own(20, 3);
    open();
    for (const Case& c : {Case{streng::onBreakView, 3, "幻神突破", "请点击需要突破的幻神头像",
                               "info_break"},
                          Case{streng::onUpdateView, 2, "幻神觉醒", "请点击需要觉醒的幻神头像",
                               "info_update"},
                          Case{streng::onStrengView, 1, "幻神强化", "请点击需要强化的幻神头像",
                               "info_streng"}}) {
        // Each case starts again from the filled strengthening view, because the case before ended
        // in another one. In the last case the switch goes from view 1 to view 1, so choosing the
        // view already shown empties the slots too.
        streng::onStrengView();
        tapAll({10, 20});
        ASSERT_EQ(streng::slotIds().size(), 2u);
        c.to();
        EXPECT_EQ(s().view, c.view);
        EXPECT_TRUE(streng::slotIds().empty()) << c.title;
        EXPECT_EQ(text("top/label"), c.title);
        EXPECT_EQ(text("alert/label"), c.hint);
        EXPECT_EQ(at(c.panel)->position().x, 0) << c.title;
        EXPECT_FALSE(autoEnabled("info_streng")) << c.title;
        EXPECT_FALSE(autoEnabled("info_break")) << c.title;
        EXPECT_FALSE(marks::isDisabled(10)) << c.title;
    }
}

TEST_F(badgeStreng_views, aFiveBreakBadgeIsRefusedInViewThreeAndChangesNothing) {
    // Five breaks are the most a badge can have. The badge is refused when it is tapped and not at
    // the start, so no slot, hint or button changes behind the box.
    own(10, 1, {{"limitBreak", 5}});
    open();
    streng::onBreakView();
    tap(10);
    EXPECT_EQ(alertText(), "亲！幻神突破满啦~照顾下其他同学好嘛~");
    EXPECT_TRUE(streng::slotIds().empty());
    EXPECT_EQ(text("alert/label"), "请点击需要突破的幻神头像");
    EXPECT_FALSE(autoEnabled("info_break"));
}

TEST_F(badgeStreng_views, theBackKeyWaitsForTheGuideAndNoLongerReachesALeftWorkshop) {
    // Handing over a list replaces the finished guides and does not add to them: with 10002 absent
    // the strengthening guide counts as open again, although the set-up had reported it finished.
    guide::core::onGetGuideFinishList(Json::array({10007}));
    own(10, 1);
    open();
    scene::backList::goBackScene();
    EXPECT_EQ(alertText(), "请先完成「强化幻神引导」");
    EXPECT_TRUE(streng::state().this_);
    // The refusal box is closed first, so that the next back press meets the workshop and not the
    // box.
    alert::exit();

    guide::core::onGetGuideFinishList(Json::array({10002, 10007}));
    scene::backList::goBackScene();
    // Leaving takes a moment. Only after it are the workshop and its grid gone and the back list
    // as long as it was before opening, so a later back press cannot reach a workshop that was
    // left.
    advance(1.0);
    EXPECT_FALSE(streng::state().this_);
    EXPECT_FALSE(grid::isOpen());
    EXPECT_EQ(scene::backList::_list().size(), stackBefore);
}

// ---- Start --------------------------------------------------------------------------------------

using badgeStreng_start = Workshop;

// Each row breaks one condition of the start and names the text expected for it. The start must
// then refuse at once, keep the slots, leave the touch gate open and send nothing, even after the
// usual pause.
TEST_F(badgeStreng_start, theChecksInTheirOrderRefuseWithTheirTexts) {
    struct Case {
        const char* name;
        int view;
        // The badges tapped after the view switch, main badge first. A refusal keeps them, so the
        // same list is also the expected content of the slots.
        std::vector<std::int64_t> taps;
        std::int64_t gold;
        // Out of the three gold exchanges a day set up in the tables: with 2 used one is left and
        // the box offers an exchange, with 3 used it points to earning gold instead.
        std::int64_t exchangesToday;
        std::vector<std::int64_t> guideFinished;
        std::string text;
        // Label of the confirming button; left empty where the case does not check it.
        std::string okLabel;
    };
    const std::vector<std::int64_t> done = {10002, 10007};
    const std::vector<Case> cases = {
        {"no main", 1, {}, 100000, 0, done, "亲！请选择一个需要强化的幻神哦！", ""},
        {"no main in view 3", 3, {}, 100000, 0, done, "亲！请选择一个需要突破的幻神哦！", ""},
        {"no material", 1, {10}, 100000, 0, done, "亲！请至少放入一个强化材料哦！", ""},
        {"gold short, an exchange left", 1, {10, 20}, 10, 2, done,
         "亲！您的金币好像不太够哦~是否需要兑换？", "兑换"},
        {"gold short, none left", 1, {10, 20}, 10, 3, done,
         "亲！您的金币好像不太够哦~多赚点后再来吧~", "打怪赚钱"},
        {"attack bonus full", 1, {11, 20, 21}, 100000, 0, done,
         "攻击属性已达到强化上限，请移除相关强化素材！", ""},
        {"guide unfinished", 1, {10, 20}, 100000, 0, {10007}, "请先完成强化引导", ""},
    };
    own(10, 1);
    // Already at template 1's attack cap of 100. Material 21 would add 20 more, while material 20
    // adds no attack, so the text about the attack bonus is due to badge 21.
    own(11, 1, {{"atkAdd", 100}});
    own(20, 3);
    own(21, 4);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch also clears the slots the case before left filled; without it the taps below
        // would take those badges out instead of placing them.
        c.view == 3 ? streng::onBreakView() : streng::onStrengView();
        info().setGold(c.gold);
        info().setGoldExchangeCnt(c.exchangesToday);
        // Dates the exchange count to the present, so that it is counted as today's.
        info().setGoldExchangeTime(nowMs());
        guide::core::onGetGuideFinishList(Json(c.guideFinished));
        for (std::int64_t id : c.taps) tap(id);
        host().sent.clear();
        alert::exit();
        streng::onStart();
        EXPECT_EQ(alertText(), c.text);
        if (!c.okLabel.empty()) {
            EXPECT_EQ(alert::box()->okLabel, alert::countStr(c.okLabel));
        }
        EXPECT_EQ(streng::slotIds(), c.taps);
        EXPECT_TRUE(s().touchFlag);
        // An accepted start sends its request after a short pause. Waiting a full second shows
        // that the refused start has not merely put the sending off.
        advance(1.0);
        EXPECT_TRUE(sent().empty());
        guide::core::onGetGuideFinishList(Json(done));
        alert::exit();
    }
}

// A team badge of three stars used as material needs a confirmation when strengthening, but not
// when breaking the limit, where the same pair is sent without a question.
TEST_F(badgeStreng_start, aQualityThreeTeamBadgeAsksOnlyInViewOneAndCancelOpensTheGate) {
    own(10, 1);
    own(22, 2);  // a team badge of 3 stars, same group
    open();
    std::vector<Json> spinnerEvents;
    // Listening begins after the workshop has opened, so the record holds only what the start and
    // the cancel push. The listener is kept in the fixture's list so that it lives through the
    // test.
    listeners.push_back(logic::event::listen(
        "LOADINGMIN_CHANGE", [&](const std::vector<Json>& args) {
            spinnerEvents.push_back(args.empty() ? Json() : args[0]);
        }));
    tapAll({10, 22});
    streng::onStart();
    // The gate closes at the press and not when the box appears, so a second press during the
    // pause cannot start another strengthening.
    EXPECT_FALSE(s().touchFlag);
    EXPECT_TRUE(scene::loadingMin::shown());
    advance(0.6);
    EXPECT_EQ(alertText(), "强化素材中包含高级幻神确认继续强化吗？");
    // Cancelling must undo the press completely: the gate is open, both badges are still in their
    // slots, and nothing has been sent.
    alert::onCancel();
    EXPECT_TRUE(s().touchFlag);
    EXPECT_EQ(spinnerEvents, (std::vector<Json>{true}));
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 22}));
    EXPECT_TRUE(sent().empty());

    // Switching views emptied the slots, so both badges are tapped in again. The limit break goes
    // out under the same functionName with the same parameters as a strengthening; what differs
    // here is that no box comes first.
    streng::onBreakView();
    tapAll({10, 22});
    host().sent.clear();
    alert::exit();
    streng::onStart();
    advance(0.6);
    EXPECT_FALSE(alert::box());
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"strengthBadge","parameters":[10,[22]]})"}));
}

TEST_F(badgeStreng_start, anAwakeningMaterialAsksAMomentLaterAndTheRequestCarriesTheSlotOrder) {
    own(10, 1);
    own(21, 4);
    own(20, 3);
    own(23, 5);
    open();
    // Tapped in an order that is not the order of the ids. The request and the note kept for its
    // answer must both list 21, 20, 23 as placed, not sorted.
    tapAll({10, 21, 20, 23});
    host().sent.clear();
    streng::onStart();
    // Nothing at 0.55 seconds and the box at 0.65, so the pause between the press and the question
    // lies between the two. Tests that wait for a request or a question therefore advance 0.6.
    advance(0.55);
    EXPECT_FALSE(alert::box());
    advance(0.1);
    EXPECT_EQ(alertText(), "强化素材中包含觉醒素材确认继续强化吗？");
    alert::onOk();
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"strengthBadge","parameters":[10,[21,20,23]]})"}));
    // Confirming sends at once but leaves the gate closed, because the answer is still to come;
    // only an answer, a refusal or the end of the wait opens it.
    EXPECT_FALSE(s().touchFlag);
    // The note remembers which badges this request offered. The success answer does not name them,
    // so the note is what tells the handler which badges to remove. Taking it also removes it from
    // the store.
    const auto note = logic::badgeRequests::takeStrength();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->badgeId, 10);
    EXPECT_EQ(note->consumed, (std::vector<std::int64_t>{21, 20, 23}));
}

TEST_F(badgeStreng_start, aBadgeGoneFromTheListMeanwhileIsTakenOutBeforeTheChecks) {
    own(10, 1);
    own(20, 3);
    own(21, 3);
    open();
    tapAll({10, 20, 21});
    // Removes the badge behind the workshop's back while it still stands in a slot. The start
    // compares the slots with the BadgeList before its checks, so the request carries 21 and not
    // an id the player no longer owns.
    data().BadgeList.erase(20);
    host().sent.clear();
    streng::onStart();
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 21}));
    advance(0.6);
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"strengthBadge","parameters":[10,[21]]})"}));
}

// ---- The answer ---------------------------------------------------------------------------------

class badgeStreng_answer : public Workshop {
protected:
    // Main badge 10 with materials 20 and 21 sent.
    void sendOne() {
        // 150 experience is level 2. The materials are a one-star team badge and a strengthening
        // material, neither of which asks for a confirmation, so the request leaves by itself
        // after the pause.
        own(10, 1, {{"exp", 150}});
        own(20, 3);
        own(21, 4);
        open();
        tapAll({10, 20, 21});
        streng::onStart();
        advance(0.6);
        // Exactly one message counted from the start of the test, which means that opening the hub
        // and the workshop in this set-up sends none of its own.
        ASSERT_EQ(sent().size(), 1u);
        ASSERT_TRUE(scene::kit::waiting(streng::request()));
    }
    // What the answer's handler does before it calls the workshop.
    static Json applyAnswer() {
        // A copy, taken before the record is overwritten below. The workshop needs the old
        // experience as the starting point of the animation, and a reference would already show
        // 450.
        const Json before = data().BadgeList.at(10);
        data().BadgeList[10]["exp"] = 450;
        data().BadgeList[10]["atkAdd"] = 20;
        data().BadgeList.erase(20);
        data().BadgeList.erase(21);
        // Takes the request's note away as the handler would, so that it cannot be matched with a
        // later answer.
        logic::badgeRequests::takeStrength();
        return before;
    }
};

// Follows an answer from the workshop call through the celebration to the badge page and back. The
// gate stays closed until the page is closed, and only then are the slots rebuilt with the main
// badge alone.
TEST_F(badgeStreng_answer, theCelebrationAndThePagePlayItAndClosingLeavesOnlyTheMainCell) {
    sendOne();
    const Json before = applyAnswer();
    streng::onUpgradeBadgeLV(before, Json{{"id", 10}, {"exp", 450}, {"atkAdd", 20}}, 1.5, false);
    // The 1.5 passed with the answer arrives as success type 2, both here and on the page that
    // opens later.
    EXPECT_EQ(s().successType, 2);
    EXPECT_EQ(text("alert/label"), "请点击放入强化材料");
    EXPECT_EQ(scene::effectPanel::input().badgeTmpId, 1);
    // Template ids, not badge ids: badge 20 is of template 3 and badge 21 of template 4. Both
    // records have already left the BadgeList here, so the celebration cannot depend on looking
    // them up there.
    EXPECT_EQ(scene::effectPanel::input().materialList, (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(data().BadgeList.at(10)["exp"], 450);  // written by the handler, not again here
    EXPECT_FALSE(s().touchFlag);

    // Steps 30 frames a second for at most 600 frames, that is 20 seconds, and stops as soon as
    // the page is open. The length of the celebration is therefore not fixed by the test.
    for (int i = 0; i < 600 && !scene::badge_info::isOpen(); ++i) advance(1.0 / 30);
    ASSERT_TRUE(scene::badge_info::isOpen());
    // The workshop is hidden under the page, not closed. Its slots and state survive, and closing
    // the page shows it again.
    EXPECT_FALSE(s().this_->isVisible());
    const scene::badge_info::PageInfo& shown = scene::badge_info::state().shown;
    EXPECT_TRUE(shown.needPlayStrengEffect);
    EXPECT_EQ(shown.oldBadgeExp, 150);
    EXPECT_EQ(shown.badgeExp, 450);
    EXPECT_EQ(shown.successType, 2);

    scene::badge_info::exit();
    EXPECT_TRUE(s().this_->isVisible());
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10}));
    EXPECT_EQ(at("info/m")->children().size(), 0u);
    const auto lv = std::dynamic_pointer_cast<ui::LabelAtlas>(
        tool::findChild(s().list[0].obj, "lv", "LabelAtlas"));
    EXPECT_EQ(lv->text(), "5");  // 450 experience: level 5
    EXPECT_EQ(grid::state().target, 10);
    EXPECT_TRUE(s().touchFlag);
}

TEST_F(badgeStreng_answer, aRefusalReopensTheGateAndKeepsTheSlots) {
    sendOne();
    // Opening the gate from outside also ends the wait for an answer, which is why the request is
    // no longer expected afterwards. The slots stay, so the player can try again with the same
    // badges.
    streng::setTouchEnabled(true);  // the refusal's handler
    EXPECT_TRUE(s().touchFlag);
    EXPECT_FALSE(scene::kit::expecting(streng::request()));
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 20, 21}));
}

TEST_F(badgeStreng_answer, noAnswerReopensTheGateAtTheLimitAndALateOneIsAppliedWithoutThePlay) {
    sendOne();
    // Still closed after 4 seconds, open after 5.5: the limit falls in between and also takes the
    // spinner away.
    advance(4.0);
    EXPECT_FALSE(s().touchFlag);
    advance(1.5);
    EXPECT_TRUE(s().touchFlag);
    EXPECT_FALSE(scene::loadingMin::shown());
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 20, 21}));

    const Json before = data().BadgeList.at(10);
    // Only badge 20 is removed, so the slots end as 10 and 21. A late answer makes the workshop
    // drop what is no longer owned instead of clearing the whole row, and it skips the celebration
    // because the player is already working again.
    data().BadgeList.erase(20);
    streng::onUpgradeBadgeLV(before, Json{{"id", 10}}, 1, false);
    EXPECT_FALSE(scene::effectPanel::layer());
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 21}));
    EXPECT_TRUE(s().touchFlag);
}

TEST_F(badgeStreng_answer, aDroppedConnectionReopensTheGateAtOnce) {
    sendOne();
    // The event carries no argument here; with the reconnect flag set it is enough to end the
    // wait. No time is advanced, so the gate must open within the push itself and not at the
    // request limit.
    logic::nc::state().reConnectFlag = true;
    logic::event::pushEvent("LOADINGMIN_CHANGE");
    EXPECT_TRUE(s().touchFlag);
    EXPECT_FALSE(scene::kit::expecting(streng::request()));
}

// The road through the badge handlers: the answers as they arrive on the wire.
class badgeStreng_road : public badgeStreng_answer {
protected:
    // Registers the handlers after the hub is set up, so that an answer runs through parsing,
    // dispatch, the badge handler and the workshop in one go.
    void SetUp() override {
        badgeStreng_answer::SetUp();
        listenToBadgeHandlers();
    }
    // Turns the answer into text and hands it in where messages from the backend arrive. The
    // handler thus reads the parameters from parsed JSON, as it would in play, and not from the
    // test's own objects.
    static void deliver(const std::string& name, const Json& parameters) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", parameters}}.dump());
    }
    support::PopupRecord popups;  // outlives the recorders, which the fixture's reset ends
};

TEST_F(badgeStreng_road, theSuccessAnswerConsumesTheMaterialsOnceAndThePagePlaysIt) {
    sendOne();
    // The answer names badge 10 and nothing else. That 20 and 21 disappear proves that the handler
    // takes the materials from the note kept with the request.
    deliver("onStrengthBadgeSucceed",
            Json::array({Json{{"id", 10}, {"exp", 450}, {"atkAdd", 20}}, 1.5, false}));
    EXPECT_FALSE(data().BadgeList.count(20));
    EXPECT_FALSE(data().BadgeList.count(21));
    EXPECT_EQ(data().BadgeList.at(10)["exp"], 450);
    EXPECT_FALSE(scene::loadingMin::shown());
    EXPECT_EQ(scene::effectPanel::input().materialList, (std::vector<std::int64_t>{3, 4}));
    for (int i = 0; i < 600 && !scene::badge_info::isOpen(); ++i) advance(1.0 / 30);
    ASSERT_TRUE(scene::badge_info::isOpen());
    EXPECT_EQ(scene::badge_info::state().shown.oldBadgeExp, 150);
    scene::badge_info::exit();
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10}));
    EXPECT_TRUE(s().touchFlag);
}

TEST_F(badgeStreng_road, aRefusalShowsItsTextAndKeepsEverything) {
    sendOne();
    // Recording starts after the sending, so the one message counted below is the refusal's own
    // text.
    support::recordPopups(popups);
    deliver("onStrengthBadgeFailed", Json::array({"金币不足"}));
    ASSERT_EQ(popups.messages.size(), 1u);
    EXPECT_EQ(popups.messages[0].text, "金币不足");
    EXPECT_TRUE(s().touchFlag);
    EXPECT_FALSE(scene::loadingMin::shown());
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 20, 21}));
    EXPECT_EQ(data().BadgeList.size(), 3u);
}

// The request given up at the limit: the box, the workshop usable, and the answer that still
// comes applied in full by the handler and the workshop.
TEST_F(badgeStreng_road, aLateSuccessTakesTheConsumedBadgesOutOfTheBagAndTheSlotsForGood) {
    // A spare badge, owned before the workshop opens and left out of the first request. It is what
    // the second press can still send once 20 and 21 are consumed.
    own(22, 3);
    sendOne();
    support::recordPopups(popups);
    // Half a second past the limit the request is given up with a box and the gate opens, yet its
    // note is kept. The success delivered below can still find out which badges it consumed.
    advance(scene::kit::kRequestLimit + 0.5);
    ASSERT_EQ(popups.messages.size(), 1u);
    EXPECT_EQ(popups.messages[0].text, scene::kit::kNoAnswerText);
    EXPECT_TRUE(s().touchFlag);

    deliver("onStrengthBadgeSucceed",
            Json::array({Json{{"id", 10}, {"exp", 450}, {"atkAdd", 20}}, 1.5, false}));
    EXPECT_FALSE(data().BadgeList.count(20));
    EXPECT_FALSE(data().BadgeList.count(21));
    EXPECT_EQ(data().BadgeList.at(10)["exp"], 450);
    // The slots close up around the main badge without a celebration: the material row is empty
    // and the main cell already shows the new level.
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10}));
    EXPECT_EQ(at("info/m")->children().size(), 0u);
    const auto lv = std::dynamic_pointer_cast<ui::LabelAtlas>(
        tool::findChild(s().list[0].obj, "lv", "LabelAtlas"));
    EXPECT_EQ(lv->text(), "5");
    EXPECT_FALSE(scene::effectPanel::layer());
    EXPECT_TRUE(s().touchFlag);

    // The next press sends what is still owned, never the consumed badges again.
    host().sent.clear();
    // One tap is enough, because badge 10 has stayed in its slot since the late answer.
    tap(22);
    streng::onStart();
    advance(0.6);
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"strengthBadge","parameters":[10,[22]]})"}));
}

// A strengthening sent while the first is overdue: each answer consumes its own request's badges.
TEST_F(badgeStreng_road, aPressWhileTheFirstIsOverdueLetsEachAnswerConsumeItsOwnMaterials) {
    own(22, 3);
    sendOne();
    support::recordPopups(popups);
    advance(scene::kit::kRequestLimit + 0.5);
    // A tap on a placed badge takes it out, so this one line swaps the materials: 20 and 21 leave
    // and 22 goes in. Two requests are then open, the first with 20 and 21, the second with 22.
    tapAll({20, 21, 22});  // the first two taken out again, the third placed
    ASSERT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 22}));
    host().sent.clear();
    streng::onStart();
    advance(0.6);
    ASSERT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"strengthBadge","parameters":[10,[22]]})"}));

    // Answers are matched to requests in the order of sending. The first answer removes 20 and 21
    // although badge 22 is what stands in the slot; taking the latest note or the current slots
    // would consume the wrong badge.
    deliver("onStrengthBadgeSucceed", Json::array({Json{{"id", 10}, {"exp", 450}}, 1, false}));
    EXPECT_FALSE(data().BadgeList.count(20));
    EXPECT_FALSE(data().BadgeList.count(21));
    EXPECT_TRUE(data().BadgeList.count(22));
    deliver("onStrengthBadgeSucceed", Json::array({Json{{"id", 10}, {"exp", 600}}, 1, false}));
    EXPECT_FALSE(data().BadgeList.count(22));
    EXPECT_EQ(data().BadgeList.at(10)["exp"], 600);
    // Both notes have been used up, one per answer, so a further answer would find none.
    EXPECT_FALSE(logic::badgeRequests::takeStrength());
}

// ---- Automatic choice ---------------------------------------------------------------------------

using badgeMaterial_choice = Workshop;

TEST_F(badgeMaterial_choice, strengtheningTakesOwnElementFirstThenOthersSixAtMostNeverLocked) {
    struct Case {
        const char* name;
        // Badge ids to be owned as fire materials, as water materials, and to be locked; a locked
        // id must also appear in one of the first two lists.
        std::vector<std::int64_t> own, other, locked;
        // The expected materials in slot order, without the main badge, which is put in front when
        // comparing.
        std::vector<std::int64_t> placed;
    };
    // Fire materials (the main badge's element) are template 4, water ones template 7.
    const std::vector<Case> cases = {
        {"more than six of its own",
         {30, 31, 32, 33, 34, 35, 36, 37},
         {},
         {31},
         {30, 32, 33, 34, 35, 36}},
        {"four own, five others",
         {40, 41, 42, 43},
         {30, 31, 32, 33, 34},
         {},
         {40, 41, 42, 43, 30, 31}},
        {"a placed material is chosen again", {30}, {31}, {}, {30, 31}},
    };
    openHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the workshop of the case before, so that the data is rebuilt with no grid showing
        // it and the next workshop opens on the new badges.
        hub::createSubWidget(nullptr);
        data().BadgeList.clear();
        data().badgeLockHash.clear();
        own(10, 1);
        for (std::int64_t id : c.own) own(id, 4);
        for (std::int64_t id : c.other) own(id, 7);
        for (std::int64_t id : c.locked) data().badgeLockHash.insert(id);
        hub::createSubWidget(&streng::subWidget());
        advance(1.0);
        ASSERT_TRUE(s().touchFlag);
        tap(10);
        // Places the last fire material by hand first. The automatic choice starts over instead of
        // adding to it: in the first case 37 is placed here and is not among the six chosen, and
        // in the second 43 ends up fourth, not first.
        if (!c.own.empty()) tap(c.own.back());  // taken out again by the choice
        ui::testing::fire(*at("info_streng/btn_select"), ui::TouchEvent::releaseUp);
        std::vector<std::int64_t> expected = {10};
        expected.insert(expected.end(), c.placed.begin(), c.placed.end());
        EXPECT_EQ(streng::slotIds(), expected);
    }
}

// Of five possible materials two remain: 21 is in a team, 22 is locked and 23 belongs to group 8.
// Badges 20 and 24 share group 7 with the main badge, and their different elements do not matter
// here.
TEST_F(badgeMaterial_choice, limitBreakTakesItsGroupButNeverATeamTheMainOrALockedBadge) {
    own(10, 1);
    own(20, 2);  // group 7
    own(21, 3);  // group 7, in team 3
    own(22, 3);  // group 7, locked
    own(23, 6);  // group 8
    own(24, 3);  // group 7
    data().newTeamList[3] = Json{{"badgeList", Json::array({21})}};
    data().badgeLockHash.insert(22);
    open();
    streng::onBreakView();
    // A limit break has no group to search by until a main badge is placed, so the automatic
    // button stays off until then.
    EXPECT_FALSE(autoEnabled("info_break"));
    tap(10);
    ASSERT_TRUE(autoEnabled("info_break"));
    ui::testing::fire(*at("info_break/btn_select"), ui::TouchEvent::releaseUp);
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 20, 24}));
    EXPECT_EQ(text("info_break/percent"), "50% +1 50% +2");  // 100 + 50 (two stars short)
}

// ---- Awakening ----------------------------------------------------------------------------------

class badgeAwaken : public Workshop {
protected:
    // Main badge 10 (template 8) in view 2; one awakening material 20 of the two listed; template
    // 3 owned only locked (30), in a team (31) and exploring (32), then free (33); 13 shares the
    // main badge's template.
    void setUpMain(bool freeThree = true) {
        own(10, 8, {{"skillLv", 2}});
        own(13, 8);
        own(20, 5);
        own(30, 3);
        own(31, 3);
        own(32, 3);
        if (freeThree) own(33, 3);
        data().badgeLockHash.insert(30);
        data().newTeamList[1] = Json{{"badgeList", Json::array({31})}};
        info().record["explore"] = Json{{"roleList", Json::array({Json{{"badgeId", 32}}})}};
        open();
        streng::onUpdateView();
        tap(10);
    }
    // One flag for each material cell in list order, starting at index 1 behind the main badge;
    // true means the cell is greyed because no badge could be claimed for it.
    static std::vector<bool> greyCells() {
        std::vector<bool> grey;
        for (std::size_t k = 1; k < s().list.size(); ++k)
            grey.push_back(tool::findChild(s().list[k].obj, "disable_layout")->isVisible());
        return grey;
    }
};
using badgeAwaken_claims = badgeAwaken;

TEST_F(badgeAwaken_claims, aListNamingATemplateTwiceNeedsTwoAndTheMainLockedTeamAndExploringNever) {
    setUpMain(false);
    // The slots follow the list 5, 5, 3, 8 entry by entry, with 0 where nothing could be claimed.
    // Badge 20 serves one of the two 5s and is not counted twice, and the 8 is met by 13, since
    // the main badge cannot be its own material.
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 20, 0, 0, 13}));
    EXPECT_EQ(greyCells(), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(s().claims, (std::vector<std::int64_t>{20, 13}));
    EXPECT_FALSE(at("alert")->isVisible());

    host().sent.clear();
    streng::onEvolution();
    // The request carries the claims alone; entries without a badge are left out and not sent as
    // 0. It goes out without the pause the strengthening has.
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"breakThroughBadge","parameters":[10,[20,13]]})"}));
    EXPECT_FALSE(s().touchFlag);
    EXPECT_TRUE(scene::loadingMin::shown());
    // A refusal reopens the gate and keeps the slots.
    streng::setTouchEnabled(true);
    EXPECT_TRUE(s().touchFlag);
    EXPECT_EQ(streng::slotIds().size(), 5u);
}

// With badge 33 free, the entry for template 3 is met and the claims read 20, 33, 13 in list
// order. Releasing the main slot must empty the claims along with the slots, or the next request
// could carry badges of the old choice.
TEST_F(badgeAwaken_claims, aFreeBadgeOfTheTemplateIsClaimedAndTheMainSlotsReleaseEmptiesAll) {
    setUpMain();
    EXPECT_EQ(s().claims, (std::vector<std::int64_t>{20, 33, 13}));
    release(s().list[0].obj);
    EXPECT_TRUE(streng::slotIds().empty());
    EXPECT_TRUE(s().claims.empty());
    EXPECT_EQ(text("alert/label"), "请点击需要觉醒的幻神头像");
}

using badgeAwaken_start = badgeAwaken;

TEST_F(badgeAwaken_start, refusalsAndThePreview) {
    own(10, 8);
    own(11, 9);
    own(12, 12);
    open();
    streng::onUpdateView();
    // The star rows are LabelAtlas widgets, so the widget is cast before its digits are read.
    // There are eight digits while no badge is placed, and one per possible star once there is.
    const auto atlas = [](const char* name) {
        return std::dynamic_pointer_cast<ui::LabelAtlas>(at(std::string("info_update/") + name))
            ->text();
    };
    EXPECT_EQ(atlas("quality_old"), "00000000");
    EXPECT_EQ(atlas("quality_now"), "00000000");
    EXPECT_EQ(text("info_update/gold"), "0");
    streng::onEvolution();
    EXPECT_EQ(alertText(), "亲！请至少选择一个需要觉醒的幻神哦！");

    // Template 9 has no next template, so the badge is refused at the tap and never reaches a
    // slot.
    tap(11);
    EXPECT_EQ(alertText(), "该幻神不能觉醒或已觉醒至顶级");
    EXPECT_TRUE(streng::slotIds().empty());

    // Template 12 can awaken, so unlike the one before it is accepted. Its empty list must give no
    // material cell, not one for an empty entry.
    tap(12);  // an empty list: no material cell, and the start asks for materials
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{12}));
    alert::exit();
    streng::onEvolution();
    EXPECT_EQ(alertText(), "亲！该幻神觉醒所需的材料不足哦~是否要去收集材料！");
    EXPECT_EQ(alert::box()->okLabel, alert::countStr("打怪去"));

    alert::exit();
    tap(12);  // out again
    // With badge 12 taken out, badge 10 becomes the main badge. Tapped while 12 was still placed,
    // it would not have stood as the main badge and the preview below would show other numbers.
    tap(10);
    EXPECT_EQ(text("info_update/gold"), "60000");  // cap 10 x 2000 x 3 stars
    EXPECT_EQ(atlas("quality_old"), "1110");       // one awakening left: 4 stars in all
    EXPECT_EQ(atlas("quality_now"), "1111");
    EXPECT_EQ(text("info_update/skill_name"), "火球");
}

TEST_F(badgeMaterial_choice, awakeningTakesTheFirstBadgeAtItsCapWhoseWholeListCanBeClaimed) {
    // Three candidates in id order, so that each rule has something to reject. Badge 9 is at level
    // 1 of 10; badge 10 is at its cap with 900 experience but finds one template 5 where it needs
    // two; badge 11 needs just that one.
    own(9, 14);              // its list is complete, but it is below its level cap
    own(10, 8, {{"exp", 900}});  // at its cap; its list needs two of template 5
    own(11, 14, {{"exp", 900}});  // at its cap; its list needs one 5, shared with 10's
    own(20, 5);
    open();
    streng::onUpdateView();
    ui::testing::fire(*at("info_update/btn_select"), ui::TouchEvent::releaseUp);
    // Badge 20 also fits the list of badge 10, which was tried before. Claims made for a candidate
    // that fails must be given back, or badge 11 would find nothing left.
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{11, 20}));

    // Now no candidate can be completed. The search must find that out before it touches the
    // slots, which therefore still show the choice made before.
    data().BadgeList.erase(20);
    ui::testing::fire(*at("info_update/btn_select"), ui::TouchEvent::releaseUp);
    EXPECT_EQ(alertText(), "没有找到符合条件的幻神");
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{11, 20}));  // nothing changed
}

TEST_F(badgeMaterial_choice, aMaterialSlotLeadsToItsTicketChapterOrSaysWhenATicketComes) {
    own(10, 8);
    open();
    streng::onUpdateView();
    tap(10);
    // Kept through the whole loop: the cases change only chapter and ticket data and never the
    // slots, so the cell stays the same widget until the workshop is replaced.
    const ui::WidgetPtr cell = s().list[1].obj;  // template 5, not owned: a greyed cell
    // Read once, so that the case times and the stored times are counted back from the same
    // moment, and from the synced clock, which is the one such times are compared with.
    const double now = core::getSyncedTime();
    struct Case {
        const char* name;
        // When the chapter was opened, in milliseconds; no value means that it is not open. An
        // hour ago lies within the two hours the chapter stays open, so that case needs no ticket.
        std::optional<std::int64_t> openedMs;
        std::int64_t tickets;
        // Subtracted from the 7200 seconds a ticket takes, and the rest is rounded up in the unit
        // shown: 7200 - 7110 = 90 seconds reads as 2 minutes, and 7200 - 3599 = 3601 seconds as 2
        // hours.
        double lastTicket;  // seconds before now
        std::string text;   // after "前往": the next box, "" when it goes to the chapter
    };
    const std::vector<Case> cases = {
        {"no ticket, 30 s to the next", std::nullopt, 0, 7170,
         "关卡开启失败,门票将在30秒后生产。请耐心等待！"},
        {"no ticket, 90 s", std::nullopt, 0, 7110, "关卡开启失败,门票将在2分钟后生产。请耐心等待！"},
        {"no ticket, 3601 s", std::nullopt, 0, 3599, "关卡开启失败,门票将在2小时后生产。请耐心等待！"},
        {"a ticket", std::nullopt, 1, 0, "需要消耗1个门票,是否确认开启？"},
        {"opened an hour ago", static_cast<std::int64_t>((now - 3600) * 1000), 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().pveChapterInfo.clear();
        if (c.openedMs) data().pveChapterInfo[30] = *c.openedMs;
        data().itemList[1001] = c.tickets;
        data().itemRecover[1001] = static_cast<std::int64_t>((now - c.lastTicket) * 1000);
        release(cell);
        EXPECT_EQ(alertText(), "推荐关卡为【门票关】,立刻前往？");
        // Confirming the first box leads to the second one or to the chapter, and that shows a
        // little later, so two frames run before the text is read.
        alert::onOk();
        frames(2);
        EXPECT_EQ(alertText(), c.text);
        if (c.text.empty()) {
            // The battle tab has replaced the workshop; chapter 30's point list comes next.
            EXPECT_FALSE(s().this_);
            EXPECT_EQ(hub::state().subWidget, &scene::battlequest::subWidget());
            ASSERT_TRUE(scene::battlequest::isOpen());
            EXPECT_EQ(scene::battlequest::state().slot.child, &scene::battleChapter::subWidget());
            // The workshop is gone and the cell with it, so no case may follow; the one that
            // enters the chapter has to stay last in the table.
            break;
        }
        alert::exit();
    }
}

TEST_F(badgeMaterial_choice, theBoughtTicketGoesToItsChapter) {
    open();
    // Called with the chapter's id as after a purchase. No slot or badge is needed: the workshop
    // leaves for the chapter on the strength of the id alone.
    streng::onBuyPvpCntSucceed(30);
    frames(3);
    EXPECT_FALSE(s().this_);
    // The campaign tab's chapter list, with chapter 30's point list coming into its slot.
    EXPECT_EQ(hub::state().nowTab, 2);
    EXPECT_EQ(hub::state().subWidget, &scene::battlequest::subWidget());
    ASSERT_TRUE(scene::battlequest::isOpen());
    EXPECT_EQ(scene::battlequest::state().slot.child, &scene::battleChapter::subWidget());
    // The chapter's page comes into the slot first and opens a moment later, so its group id can
    // be read only after this wait.
    advance(0.5);
    ASSERT_TRUE(scene::battleChapter::isOpen());
    EXPECT_EQ(scene::battleChapter::fields().groupId, 30);
}

TEST_F(badgeMaterial_choice, confirmingTheTicketSendsThePurchase) {
    own(10, 8);
    open();
    streng::onUpdateView();
    tap(10);
    data().itemList[1001] = 2;
    release(s().list[1].obj);
    // Two confirmations follow each other: the first accepts going to the chapter, the second,
    // after the frames, accepts paying the ticket. The messages are cleared in between so that
    // only the purchase is counted.
    alert::onOk();
    frames(2);
    host().sent.clear();
    alert::onOk();
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"buyPveChapter","parameters":[30]})"}));
}

using badgeAwaken_answer = badgeAwaken;

TEST_F(badgeAwaken_answer, theCelebrationPlaysTheOldTemplateWithEverySlotAndThePageClosesTheSlots) {
    setUpMain();
    streng::onEvolution();
    // The request is already waiting right after the press, without time advanced: an awakening
    // asks no question and has no pause.
    ASSERT_TRUE(scene::kit::waiting(streng::request()));
    // What the answer's handler does first.
    const Json before = data().BadgeList.at(10);
    data().BadgeList[10]["tid"] = 9;
    data().BadgeList[10]["exp"] = 0;
    // The three claims are removed by hand and the note is taken below, in the handler's place.
    // The workshop must then play from what it still holds itself.
    for (std::int64_t id : {20, 33, 13}) data().BadgeList.erase(id);
    logic::badgeRequests::takeBreakThrough();
    streng::onBreakThroughBadgeSucceed(before, 10);
    EXPECT_EQ(scene::effectPanel::input().badgeTmpId, 8);
    // The whole list of the old template, not just the claimed badges: the second 5 is there
    // although no badge stood in its slot.
    EXPECT_EQ(scene::effectPanel::input().materialList, (std::vector<std::int64_t>{5, 5, 3, 8}));
    EXPECT_EQ(text("alert/label"), "请点击需要觉醒的幻神头像");

    // Up to 900 frames of a thirtieth, that is 30 seconds, ending as soon as the page opens.
    for (int i = 0; i < 900 && !scene::badge_info::isOpen(); ++i) advance(1.0 / 30);
    ASSERT_TRUE(scene::badge_info::isOpen());
    EXPECT_TRUE(scene::badge_info::state().shown.needPlayEvolutionEffect);
    EXPECT_EQ(scene::badge_info::state().shown.badgeTid, 9);
    scene::badge_info::exit();
    // Unlike after a strengthening, the main badge leaves its slot too: it now has template 9,
    // which cannot awaken any further.
    EXPECT_TRUE(streng::slotIds().empty());
    EXPECT_TRUE(s().touchFlag);
    for (std::int64_t gone : {20, 33, 13}) {
        // The grid keeps its own list of ids, so it is checked apart from the BadgeList; an id
        // left there would be a cell for a badge that no longer exists.
        EXPECT_EQ(std::count(grid::state().grid.list.begin(), grid::state().grid.list.end(), gone), 0);
    }
}

class badgeAwaken_road : public badgeAwaken {
protected:
    // Same set-up as the strengthening road, on top of the awakening fixture: the badge handlers
    // listen, so the answer can be handed in as a wire message.
    void SetUp() override {
        badgeAwaken::SetUp();
        listenToBadgeHandlers();
    }
    support::PopupRecord popups;
};

TEST_F(badgeAwaken_road, aLateAwakeningTakesItsClaimsOutAndEmptiesTheSlotsOfTheOldTemplate) {
    setUpMain();
    streng::onEvolution();
    // Recording begins before the limit passes, so that the box about the absent answer is caught
    // and counted.
    support::recordPopups(popups);
    advance(scene::kit::kRequestLimit + 0.5);
    ASSERT_EQ(popups.messages.size(), 1u);
    EXPECT_EQ(popups.messages[0].text, scene::kit::kNoAnswerText);
    EXPECT_TRUE(s().touchFlag);

    // The answer holds the id of the main badge but neither a template nor the consumed badges.
    // Template 9 is the next one of template 8 in the table, and the three claims come from the
    // note kept with the request.
    core::L_onRPC(
        Json{{"functionName", "onBreakThroughBadgeSucceed"}, {"parameters", Json::array({10, 0})}}
            .dump());
    EXPECT_EQ(data().BadgeList.at(10)["tid"], 9);
    for (std::int64_t gone : {20, 33, 13}) EXPECT_FALSE(data().BadgeList.count(gone)) << gone;
    // The slots were built from template 8's list. After the change to template 9 they no longer
    // describe the badge, so a late answer empties them completely instead of only dropping the
    // consumed ones.
    EXPECT_TRUE(streng::slotIds().empty());
    EXPECT_TRUE(s().claims.empty());
    EXPECT_EQ(text("alert/label"), "请点击需要觉醒的幻神头像");
    EXPECT_FALSE(scene::effectPanel::layer());
    EXPECT_TRUE(s().touchFlag);
}

// ---- Pictures (TAVO_PICTURES=1 writes the screen each test ends on) -----------------------------

using badgeStreng_picture = Workshop;

TEST_F(badgeStreng_picture, viewOneWithAMainBadgeThreeMaterialsAndThePreview) {
    // 250 experience lies between 200 and 300, which is level 3, as the label below shows.
    own(10, 1, {{"exp", 250}, {"atkAdd", 30}});
    own(20, 2);
    own(21, 4);
    own(22, 3);
    // Not tapped, so the grid in the picture also has a badge that is still free.
    own(23, 6);
    open();
    tapAll({10, 20, 21, 22});
    // Half a second lets the movements of placing come to rest before the screen is read and
    // written as a picture.
    advance(0.5);
    EXPECT_EQ(text("info_streng/lv_old"), "3");
    EXPECT_NE(text("info_streng/percent"), "");
}

TEST_F(badgeStreng_picture, viewTwoWithAMainBadgeClaimedAndGreyCells) {
    own(10, 8);
    own(20, 5);
    own(30, 3);
    open();
    streng::onUpdateView();
    tap(10);
    advance(0.5);
    // The list 5, 5, 3, 8 with one badge of template 5, a free one of template 3 and no second
    // badge of template 8: the first and third entries are filled, the others stay 0 and show as
    // grey cells.
    EXPECT_EQ(streng::slotIds(), (std::vector<std::int64_t>{10, 20, 0, 30, 0}));
}

TEST_F(badgeStreng_picture, viewThreeWithItsChanceText) {
    // Two breaks already done, so the level cap starts from 20 and not from template 1's plain 10.
    own(10, 1, {{"limitBreak", 2}});
    own(20, 3);
    own(21, 2);
    own(22, 6);
    open();
    streng::onBreakView();
    tapAll({10, 20, 21});
    advance(0.5);
    // 50 (two stars short) + 100 (as many stars): one sure break and half a chance of a second.
    EXPECT_EQ(text("info_break/percent"), "50% +1 50% +2");
    // Cap 10 plus five levels for each of the two breaks gives 20. The new value counts the better
    // outcome of the chance text, two more breaks, and so reads 30.
    EXPECT_EQ(text("info_break/lv_old"), "20");
    EXPECT_EQ(text("info_break/lv_new"), "30");
    // The break markers show the breaks already done, here two, and not the ones the preview hopes
    // for, so the third stays hidden.
    EXPECT_TRUE(at("info_break/break2")->isVisible());
    EXPECT_FALSE(at("info_break/break3")->isVisible());
}

}  // namespace
