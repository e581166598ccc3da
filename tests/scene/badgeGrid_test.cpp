// The badge sort rules and the badge grid over a small badge table: the keys of each choice (team
// badges raised past 32 bits), the three orders, which badges a host lists, the count, the cells,
// the marks for a target, taps, the detail page's paging and what closing leaves behind.
#include "scene/badgeList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/openFunction_new.h"
#include "scene/guide/openFunction.h"
#include "common/template/data/skill.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/node.h"
#include "scene/badgeEquip.h"
#include "scene/badgeMarks.h"
#include "scene/badgeListTmp.h"
#include "scene/badge_info.h"
#include "scene/equipChoose.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "support/table_rows.h"
#include "toolFixture.h"

namespace {

namespace tmpl = common::template_;
namespace grid = scene::badgeList;
namespace marks = scene::badgeMarks;
namespace sort = scene::sort;
namespace ui = platform::engine::ui;
using logic::userdata::data;

// Templates: 1 fire team badge (quality 5, skill 1, limit-break group 4), 2 fire team badge
// (quality 3, skill 2 of the same skill group, group 4, awakens into 6), 3 water team badge
// (quality 4, skill 3 of another group), 4 strengthening material (type 2, fire), 5 awakening
// material (type 3, water, a skill percentage), 6 wood team badge without group.
void installTables() {
    // The tables are built in a local registry and handed over in one move at the end, so no test
    // sees a half-filled set. Nothing may be added to the local registry after that move.
    tmpl::data::gametemplate::Registry registry;
    // The picture name is 100 plus the id, so template 1 gets "101", which the cell test expects
    // in "Image/icon_circle_101.png". The next badge and the skill percentage start at 0 and are
    // set afterwards on the rows that need them.
    const auto badge = [](int id, int type, int factions, int quality, int skill, int group) {
        return Json{{"id", id},        {"badgeType", type}, {"factions", factions},
                    {"quality", quality}, {"skill", skill},  {"skill2", 0},
                    {"groupId", group}, {"img", std::to_string(100 + id)},
                    {"growID", "1,1"},  {"nextBadge", 0},    {"skillPercent", 0}};
    };
    // The two changes below address rows by position, not by id: rows[1] is template 2 and rows[4]
    // is template 5. New rows belong at the end, or those changes land on other badges. Templates
    // 13 (a water team badge) and 1003 (a water material of type 2) serve the guide test.
    Json rows = Json::array({badge(1, 1, 2, 5, 1, 4), badge(2, 1, 2, 3, 2, 4),
                             badge(3, 1, 1, 4, 3, 0), badge(4, 2, 2, 1, 0, 0),
                             badge(5, 3, 1, 1, 0, 0), badge(6, 1, 3, 2, 3, 0),
                             badge(13, 1, 1, 3, 3, 0), badge(1003, 2, 1, 1, 0, 0)});
    // This makes template 2 the one badge with a next badge, which is why view 2 lists it alone in
    // both grids' tests.
    rows[1]["nextBadge"] = 6;
    // The percentage gives template 5 its skill mark although it has no skill of its own and
    // another element than the target.
    rows[4]["skillPercent"] = 10;
    registry.add(
        support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()), rows));
    // Skills 1 and 2 share group 1, so badges of templates 1 and 2 match as skill material for
    // each other. The limit of 5 is what the mark test reaches by setting skillLv to 5.
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::skill::schema()),
        Json::array({{{"id", 1}, {"group", 1}, {"lvLimit", 5}},
                     {{"id", 2}, {"group", 1}, {"lvLimit", 5}},
                     {{"id", 3}, {"group", 2}, {"lvLimit", 5}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::openFunction_new::schema()),
        Json::array({{{"id", 205}, {"limitType", 1}, {"limitNum", 1}, {"arrow", 1}},
                     {{"id", 206}, {"limitType", 1}, {"limitNum", 1}, {"arrow", 1}}})));
    tmpl::data::gametemplate::adopt(std::move(registry));
}

// One fixture serves all the suites: each suite name is an alias of this class, so gtest reports
// the tests under separate names while they share the set-up and helpers.
class GridFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        installTables();
        // The capacity is the number after the slash in the count label, as in "数量2/30".
        data().UserInfo.setBadgeMaxCnt(30);
    }
    // An owned badge.
    static void own(std::int64_t id, std::int64_t tid, std::int64_t exp = 0) {
        // An existing record with the same id is replaced whole. The defaults leave room for limit
        // breaks and skill levels, so a test that wants a badge at its cap has to set the field
        // afterwards.
        data().BadgeList[id] = Json{{"id", id}, {"tid", tid}, {"exp", exp}, {"limitBreak", 0},
                                    {"skillLv", 1}, {"breakTime", 0}};
    }
    static void team(std::int64_t teamId, const Json& ids) {
        // The ids are taken as raw Json, so a test can pass the slots as an array or as an object.
        // A second call for the same team replaces its slots.
        data().newTeamList[teamId] = Json{{"badgeList", ids}};
    }
    // Ordinary taps are recorded in clicks(). The callback for disabled badges is left unset, and
    // a test that needs it adds it to the returned host.
    static grid::Host host(std::optional<int> view = std::nullopt) {
        grid::Host h;
        h.badgetClick = [](std::int64_t id) { clicks().push_back(id); };
        h.view = view;
        return h;
    }
    // The list is a function-local static, so it outlives each test. TearDown has to empty it, or
    // taps from one test would show up in the next.
    static std::vector<std::int64_t>& clicks() {
        static std::vector<std::int64_t> c;
        return c;
    }
    // Asks for the ordered ids directly, without a grid on the stage, so the listing and sort
    // tests need no widgets.
    static std::vector<std::int64_t> listed(const grid::Host& h, grid::Settings s = {}) {
        return grid::selection(h, s);
    }
    void TearDown() override {
        clicks().clear();
        ToolFixture::TearDown();
    }
};

using badgeSort_keys = GridFixture;

// Badge 7 is template 1 (quality 5, faction 2) and badge 8 is template 3 (quality 4, faction 1).
// Choice 1 takes the quality, 2 the faction, 3 the experience and 4 the negated id, so that older
// badges get the higher key. Badge 8 is in team 3 and gets the boost on top in each case.
TEST_F(badgeSort_keys, eachChoiceAndTheTeamBoostPast32Bits) {
    own(7, 1, 500);
    own(8, 3, 900);
    team(3, Json::array({8, 0}));
    struct Case {
        int choice;
        std::int64_t key7, key8;
    };
    const std::int64_t boost = sort::kTeamBoost;
    for (const Case& c : {Case{1, 5, 4 + boost}, Case{2, 2, 1 + boost}, Case{3, 500, 900 + boost},
                          Case{4, -7, -8 + boost}}) {
        sort::initBadgeSort(c.choice);
        EXPECT_EQ(marks::sortNum(7), c.key7) << c.choice;
        EXPECT_EQ(marks::sortNum(8), c.key8) << c.choice;
    }
    // A boosted key past 32 bits stays exact.
    sort::initBadgeSort(3);
    // Here 900 experience plus a boost of 2147483647 makes 2147484547. The boost alone is already
    // the largest signed 32-bit value, so the sum has to be done in 64 bits.
    EXPECT_EQ(*marks::sortNum(8), std::int64_t{2147484547});
}

TEST_F(badgeSort_keys, unreadableRecordsAndChoicesGiveNoKey) {
    own(7, 1);
    // Choice 3 reads the experience, and text in that field gives no key instead of a zero.
    data().BadgeList[7]["exp"] = "much";
    // Choice 3 needs no template value, yet a badge without a template row still gets no key.
    own(9, 99);  // no template row
    sort::initBadgeSort(3);
    EXPECT_EQ(marks::sortNum(7), std::nullopt);
    EXPECT_EQ(marks::sortNum(9), std::nullopt);
    sort::initBadgeSort(8);
    EXPECT_EQ(marks::sortNum(7), std::nullopt);
}

TEST_F(badgeSort_keys, teamsOutsideOneToSevenDoNotCount) {
    own(7, 1);
    // Team 8 lies just past the range, so its member does not count as placed. The same badge in
    // team 7, the last one in range, does.
    team(8, Json::array({7}));
    EXPECT_FALSE(sort::inTeam(7));
    team(7, Json{{"1", 7}});  // slots as an object
    EXPECT_TRUE(sort::inTeam(7));
}

using badgeSort_orders = GridFixture;

TEST_F(badgeSort_orders, teamFirstKeylessLastNewestFirst) {
    for (std::int64_t id : {10, 11, 12, 13}) own(id, 3);
    team(1, Json::array({12}));
    // Keys are computed at this call for the badges owned now. Badges 20 and 21 come later and
    // have none, which is how the test gets keyless entries.
    sort::initBadgeSort(4);  // oldest first
    own(20, 3);              // owned since: keyless
    own(21, 3);
    // Badge 12 leads through the team boost. Then 10, 11 and 13 follow by keys -10, -11 and -13,
    // highest first. The keyless ones close the list with the higher id first, 21 before 20.
    EXPECT_EQ(listed(host()), (std::vector<std::int64_t>{12, 10, 11, 13, 21, 20}));
}

TEST_F(badgeSort_orders, aRefreshKeepsTheKeysUntilTheyAreComputedAgain) {
    own(10, 3, 100);
    own(11, 3, 200);
    sort::initBadgeSort(3);
    data().BadgeList[10]["exp"] = 900;  // strengthened since
    // The stored keys are still 100 and 200, so 11 stays ahead although badge 10 now has 900.
    // After the next initBadgeSort the keys are 900 and 200 and the order turns.
    EXPECT_EQ(listed(host()), (std::vector<std::int64_t>{11, 10}));
    sort::initBadgeSort(3);
    EXPECT_EQ(listed(host()), (std::vector<std::int64_t>{10, 11}));
}

TEST_F(badgeSort_orders, limitBreakOrderByGroupQualityExpId) {
    own(10, 2, 50);
    own(11, 1, 0);
    own(12, 1, 10);
    own(13, 1, 10);
    // View 3 orders by its own rule, with no sort choice set here. All four badges share group 4,
    // so quality decides first: badge 10 has quality 3 and comes last despite its 50 experience.
    // Among the quality 5 badges 10 experience beats 0, and the tie of 12 and 13 goes to the
    // higher id.
    EXPECT_EQ(listed(host(3)), (std::vector<std::int64_t>{13, 12, 11, 10}));
}

using badgeGrid_select = GridFixture;

TEST_F(badgeGrid_select, typesViewsAndExploration) {
    own(10, 1);
    own(11, 2);
    own(12, 3);
    own(13, 4);  // material type 2
    own(14, 5);  // material type 3
    own(15, 6);
    own(16, 99);  // no template: never listed
    // Oldest first makes the expected lists below read in ascending id order.
    sort::initBadgeSort(4);
    struct Case {
        std::optional<int> view;
        grid::Settings settings;
        std::vector<std::int64_t> ids;
    };
    // The second flag admits type 2 materials (13) and the third type 3 materials (14). View 2
    // keeps just the badge with a next badge, and leaves out 13 even with its flag set. View 3
    // keeps the badges with a limit-break group.
    for (const Case& c : {Case{std::nullopt, {true, false, false}, {10, 11, 12, 15}},
                          Case{1, {true, true, true}, {10, 11, 12, 13, 14, 15}},
                          Case{1, {true, true, false}, {10, 11, 12, 13, 15}},
                          Case{2, {true, true, false}, {11}},
                          Case{3, {true, false, false}, {10, 11}}}) {
        EXPECT_EQ(listed(host(c.view), c.settings), c.ids) << c.view.value_or(0);
    }
    // A badge out exploring leaves the list, so 11 disappears. The entries with text and with 0 as
    // the badge id must be passed over without upsetting the rest.
    data().UserInfo.record["explore"] =
        Json{{"roleList", Json::array({{{"badgeId", 11}}, {{"badgeId", "x"}}, {{"badgeId", 0}}})}};
    EXPECT_EQ(listed(host(1), {true, true, true}), (std::vector<std::int64_t>{10, 12, 13, 14, 15}));
}

using badgeGrid_marks = GridFixture;

TEST_F(badgeGrid_marks, targetMarksAndTheirCaps) {
    own(10, 1);  // the target: fire, skill group 1, limit-break group 4
    own(11, 2);  // same group 4 and skill group
    own(12, 3);  // other skill group, water
    own(13, 4);  // fire material
    own(14, 5);  // skill percentage
    own(15, 1);
    team(2, Json::array({15}));
    using grid::Mark;
    EXPECT_EQ(grid::markFor(10, 10), Mark::none);
    EXPECT_EQ(grid::markFor(11, std::nullopt), Mark::none);
    // Badge 15 has the target's own template and would also fit the limit-break mark, but being in
    // a team comes first.
    EXPECT_EQ(grid::markFor(15, 10), Mark::inTeam);
    // Badge 11 matches the target in group, skill group and element. The marks are tried in that
    // order, so the two changes below uncover them one after another.
    EXPECT_EQ(grid::markFor(11, 10), Mark::limitBreak);
    EXPECT_EQ(grid::markFor(14, 10), Mark::skill);
    EXPECT_EQ(grid::markFor(13, 10), Mark::sameElement);
    EXPECT_EQ(grid::markFor(12, 10), Mark::none);
    // With the target at 5 limit breaks that mark no longer applies, and badge 11 falls through to
    // the shared skill group.
    data().BadgeList[10]["limitBreak"] = 5;
    EXPECT_EQ(grid::markFor(11, 10), Mark::skill);
    // Level 5 meets the lvLimit of skill 1, so skill marks stop too. Badge 11 is still fire like
    // the target and keeps the element mark, while 14 is water and ends with none.
    data().BadgeList[10]["skillLv"] = 5;  // at its skill cap
    EXPECT_EQ(grid::markFor(11, 10), Mark::sameElement);
    EXPECT_EQ(grid::markFor(14, 10), Mark::none);
}

using badgeGrid_create = GridFixture;

TEST_F(badgeGrid_create, countCellsAndTheSortLabel) {
    const auto parent = stagedRoot();
    grid::settings().isStreng = true;
    grid::create(parent, host(), -180);
    ASSERT_TRUE(grid::isOpen());
    // The label is fetched once and read again after later refreshes, which must therefore update
    // this widget and not replace it.
    const auto count = grid::state().grid.widget.at("bottom_bar/char_num")->obj;
    EXPECT_EQ(count->text(), "数量0/30");
    EXPECT_TRUE(grid::state().grid.scroll->records.empty());
    EXPECT_EQ(grid::state().grid.widget.at("sort_btn/text")->obj->text(), "星级");

    own(10, 1);
    own(11, 3);
    // With the flag off the badges are still counted but get no cells, so the count reads 2 while
    // the scroll has no records.
    grid::settings().isStreng = false;
    grid::refreshBadgeList();
    EXPECT_EQ(count->text(), "数量2/30");
    EXPECT_TRUE(grid::state().grid.scroll->records.empty());
    grid::settings().isStreng = true;
    grid::refreshBadgeList();
    EXPECT_EQ(grid::state().grid.scroll->records.size(), 2u);
    EXPECT_EQ(marks::of(11).index, 1);  // both keyless: newest first
    grid::exit();
    EXPECT_FALSE(grid::isOpen());
}

TEST_F(badgeGrid_create, aChoiceHoldsInALaterGrid) {
    own(10, 1);
    const auto parent = stagedRoot();
    grid::create(parent, host());
    // The choice is made through the sort setting, not on the grid itself, and has to outlive the
    // exit below: the second grid starts with type 6 and its label.
    scene::sortSetting::chooseBadge(6);
    EXPECT_EQ(grid::sortType(), 6);
    grid::exit();
    grid::create(parent, host());
    EXPECT_EQ(grid::sortType(), 6);
    EXPECT_EQ(grid::state().grid.widget.at("sort_btn/text")->obj->text(), "攻击力");
}

using badgeGrid_taps = GridFixture;

TEST_F(badgeGrid_taps, flagsTeamsAndThePage) {
    own(10, 1);
    own(11, 3);
    own(12, 3);
    own(13, 3);
    team(1, Json::array({13}));
    const auto parent = stagedRoot();
    std::vector<std::int64_t> disabled;
    grid::Host h = host();
    h.badgeDisabledClick = [&](std::int64_t id) { disabled.push_back(id); };
    marks::of(11).isDisabled = true;
    marks::of(12).isLocked = true;
    grid::create(parent, h);
    grid::refreshBadgeList(10);
    // One tap on each kind: 10 is free and reaches the ordinary callback, 11 is disabled and
    // reaches the other one. The locked 12 and the team badge 13 reach neither.
    for (std::int64_t id : {10, 11, 12, 13}) grid::onTap(id);
    EXPECT_EQ(clicks(), (std::vector<std::int64_t>{10}));
    EXPECT_EQ(disabled, (std::vector<std::int64_t>{11}));

    // A long press opens the page whatever the flags; paging stops at both ends.
    grid::showInfo(12);
    ASSERT_TRUE(scene::badge_info::isOpen());
    EXPECT_EQ(scene::badge_info::state().shown.badgeId, 12);
    EXPECT_FALSE(grid::state().grid.this_->isVisible());
    // Indexes count from 1, so with four badges both 0 and 5 lie outside and give null. That is
    // what stops the paging at its ends.
    EXPECT_TRUE(grid::getBadgeInfoByIndex(0).is_null());
    EXPECT_TRUE(grid::getBadgeInfoByIndex(5).is_null());
    EXPECT_EQ(grid::getBadgeInfoByIndex(1)["badgeId"], 13);  // the team badge first
    scene::badge_info::exit();  // the page tells the grid
    EXPECT_TRUE(grid::state().grid.this_->isVisible());

    // The grid takes a page it opened with it.
    grid::showInfo(12);
    ASSERT_TRUE(scene::badge_info::isOpen());
    grid::exit();
    EXPECT_FALSE(scene::badge_info::isOpen());
    EXPECT_FALSE(marks::isDisabled(11));
    EXPECT_FALSE(marks::isLocked(12));
}

}  // namespace

namespace {

using badgeGrid_cells = GridFixture;

TEST_F(badgeGrid_cells, marksOnTheDrawnCellsAndTheirBlink) {
    own(10, 1);
    own(11, 2);
    own(15, 3);
    team(2, Json::array({15}));
    const auto parent = stagedRoot();
    grid::settings().isStreng = true;
    grid::create(parent, host());
    grid::refreshBadgeList(10);
    // Finds a badge's drawn cell through the handle kept in its marks. Without an entry it gives
    // null, and part passes that null on, so an assertion can report it.
    const auto cellOf = [](std::int64_t id) {
        const auto entry = grid::state().grid.scroll->entry(static_cast<int>(marks::of(id).handleId));
        return entry ? entry->obj : nullptr;
    };
    const auto part = [](const ui::WidgetPtr& cell, const char* name) {
        return cell ? cell->childByName(name) : nullptr;
    };
    const auto team15 = cellOf(15);
    ASSERT_TRUE(team15);
    const auto overlay = part(team15, "disable_layout");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->childByName("image")->texture(), "text/sz.png");

    const auto material = part(cellOf(11), "img_4");
    ASSERT_TRUE(material);
    EXPECT_TRUE(material->isVisible());
    // The blink starts from fully transparent, so a visible mark can still have opacity 0 in the
    // first frame. Time has to pass before it shows.
    EXPECT_EQ(material->opacity(), 0);
    advance(0.25);
    EXPECT_GT(material->opacity(), 0);
    advance(0.1);
    EXPECT_FALSE(part(cellOf(10), "img_4")->isVisible());  // the target itself
    EXPECT_EQ(part(cellOf(10), "badge_tmp")->texture(), "Image/icon_circle_101.png");

    // The ticker comes in from the right 0.3 s after the grid was made.
    const auto ticker = grid::state().grid.widget.at("bottom_bar/layout/label")->obj;
    EXPECT_EQ(ticker->text(), grid::tips()[0]);
    advance(0.4);
    EXPECT_NEAR(ticker->position().x, 12, 1);
    grid::exit();
    advance(1);  // nothing runs on the released widgets
}

}  // namespace

namespace {

using badgeGrid_guide = GridFixture;

TEST_F(badgeGrid_guide, handsComeLaterOnlyOnBadgesStillFreeAndOpenGrids) {
    own(20, 13);    // the strengthen guide's main badge
    own(21, 1003);  // its material, already chosen
    int materialEvents = 0;
    const auto ref = logic::event::listen(
        "CLICK_OPEN_FUNCTION_206", [&](const std::vector<Json>&) { ++materialEvents; });
    // Both flags are needed for this scene: one gives the badges cells, the other lets the type 2
    // material 21 into the list.
    grid::settings().isStreng = true;
    grid::settings().isBadgeType2 = true;
    const auto cellOf = [](std::int64_t id) {
        return grid::state().grid.scroll->entry(static_cast<int>(marks::of(id).handleId))->obj;
    };
    struct Case {
        const char* what;
        bool disableBetween, exitBetween, hand;
    };
    for (const Case& c : {Case{"free", false, false, true},
                          Case{"chosen in between", true, false, false},
                          Case{"closed in between", false, true, false}}) {
        marks::of(21).isDisabled = true;  // exit clears the flags: the host sets them each time
        grid::create(stagedRoot(), host(1));
        // The shared pointer keeps the cell alive after the grid has closed, so the last case can
        // still ask whether a hand was put on it.
        const ui::WidgetPtr cell = cellOf(20);
        EXPECT_EQ(guide::openFunction::guideOf(*cell), nullptr) << c.what;
        if (c.disableBetween) marks::of(20).isDisabled = true;
        if (c.exitBetween) grid::exit();
        // The hand arrives after a short delay, and whether the badge is free and the grid open is
        // judged when it arrives. A change made before this step must therefore prevent it.
        advance(0.15);
        EXPECT_EQ(guide::openFunction::guideOf(*cell) != nullptr, c.hand) << c.what;
        grid::exit();
        // A hand left over from the first case is taken off here, so it cannot carry over into the
        // next one.
        if (const auto* g = guide::openFunction::guideOf(*cell); g && g->removeHandFunc)
            g->removeHandFunc();
    }
    EXPECT_EQ(materialEvents, 3);  // once per drawing of the chosen material
    logic::event::unListen("CLICK_OPEN_FUNCTION_206", ref);
}

}  // namespace

namespace {

using badgeGrid_controls = GridFixture;

TEST_F(badgeGrid_controls, actionButtonAndLongSortLabels) {
    grid::create(stagedRoot(), host());
    const auto button = grid::state().grid.widget.at("badgelist_bg/btn")->obj;
    int presses = 0;
    grid::setBadgeListBtn("强化", [&](const scene::backList::TouchArgs& a) {
        if (a.event == "releaseUp") ++presses;
    });
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "强化");
    // The stored handler is called directly with a release, so the test covers the hand-over to
    // the caller's function and not the touch handling.
    grid::state().btnHandler({"releaseUp", std::nullopt, button, {}});
    EXPECT_EQ(presses, 1);
    // An empty text takes the button away: it is hidden and also stops accepting touches.
    grid::setBadgeListBtn("");
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isTouchEnabled());

    // A label wider than 96 is scaled down to 96; a narrow one goes back to scale 1.
    const auto label = std::dynamic_pointer_cast<ui::Label>(
        grid::state().grid.widget.at("sort_btn/text")->obj);
    ASSERT_TRUE(label);
    // The large font makes the four-character label wider than 96 while the two-character one
    // still fits. The two assertions on the width check this before the scale is compared.
    label->setFontSize(40);
    grid::onSortChanged(4);  // "入手时间"
    ASSERT_GT(label->contentSize().width, grid::kLabelWidth);
    EXPECT_NEAR(label->contentSize().width * label->scaleX(), grid::kLabelWidth, 1e-9);
    grid::onSortChanged(1);  // "星级"
    ASSERT_LE(label->contentSize().width, grid::kLabelWidth);
    EXPECT_EQ(label->scaleX(), 1);
}

}  // namespace

namespace {

using badgeGrid_picture = GridFixture;

// Ends on the workshop's grid in view 1 with a target: the picture of the marks (TAVO_PICTURES=1).
TEST_F(badgeGrid_picture, workshopGridWithMarks) {
    // The remainder runs through 0 to 5, so the twelve badges cover templates 1 to 6 twice: 10
    // gets template 5, 11 gets 6 and 12 gets 1. With all three settings on, every one of them is
    // listed, hence the count of 12.
    for (std::int64_t id = 10; id < 22; ++id) own(id, 1 + id % 6);
    team(1, Json::array({12}));
    marks::of(14).isLocked = true;
    marks::of(15).isDisabled = true;
    grid::settings() = {true, true, true};
    grid::create(stagedRoot(), host(1), -180);
    grid::setBadgeListBtn("强化", [](const scene::backList::TouchArgs&) {});
    grid::refreshBadgeList(11);
    advance(0.5);
    EXPECT_EQ(grid::state().grid.list.size(), 12u);
    EXPECT_EQ(grid::state().grid.widget.at("bottom_bar/char_num")->obj->text(), "数量12/30");
}

}  // namespace

namespace {

namespace old = scene::badgeListTmp;

using badgeGridOld_select = GridFixture;
using badgeGridOld_taps = GridFixture;

TEST_F(badgeGridOld_select, byViewAndWhoGetsACell) {
    own(10, 1);
    own(11, 2);  // awakens into 6
    own(12, 4);  // strengthening material
    // The role id marks badge 10 as serving. It stays in the count, but gets a cell only once
    // isStreng is on, which is why the records go from 1 to 2 after the refresh.
    marks::of(10).roleId = 3;
    EXPECT_TRUE(old::selection(host(3), {}).empty()) << "view 3 lists nothing";
    EXPECT_EQ(old::selection(host(2), {}), (std::vector<std::int64_t>{11}));
    old::Settings materials;
    materials.isBadgeType2 = true;
    EXPECT_EQ(old::selection(host(1), materials).size(), 3u);

    const auto parent = stagedRoot();
    old::calls().create(parent, host(1), 0, false);
    ASSERT_TRUE(old::isOpen());
    EXPECT_EQ(old::state().grid.widget.at("bottom_bar/char_num")->obj->text(), "数量2/30")
        << "the serving badge still counts";
    EXPECT_EQ(old::state().grid.scroll->records.size(), 1u) << "but has no cell";
    EXPECT_FALSE(old::state().grid.widget.at("bottom_bar/layout")->obj->isVisible()) << "no tip line";
    old::settings().isStreng = true;
    old::calls().refreshBadgeList(std::nullopt);
    EXPECT_EQ(old::state().grid.scroll->records.size(), 2u);
}

TEST_F(badgeGridOld_taps, aTapOpensWhateverTheFlagsALongPressNothing) {
    own(10, 1);
    marks::of(10).isDisabled = true;
    marks::of(10).isLocked = true;
    const auto parent = stagedRoot();
    int told = 0;
    grid::Host h = host(1);
    // Counts how often the host hears that the page was closed. It must be told once per closing,
    // after the grid has hidden itself for the page.
    h.onCloseBadgeInfo = [&told] { ++told; };
    old::calls().create(parent, h, 0, false);
    old::calls().showInfo(10);
    EXPECT_FALSE(scene::badge_info::isOpen()) << "a long press does nothing";
    old::calls().onTap(10);
    ASSERT_TRUE(scene::badge_info::isOpen());
    EXPECT_TRUE(clicks().empty()) << "the host's taps are never called";
    EXPECT_FALSE(old::state().grid.this_->isVisible());
    scene::badge_info::exit();
    EXPECT_TRUE(old::state().grid.this_->isVisible());
    EXPECT_EQ(told, 1);
}

TEST_F(badgeGridOld_taps, equipmentModeMarksTheEquippedAndChoosesForThem) {
    own(10, 1);
    own(11, 1);
    // One non-zero entry is enough for the equipped mark, even behind a 0. Badge 11 has no such
    // list at all and starts without the mark.
    data().BadgeList[10]["equipList"] = Json::array({0, 4});
    old::settings().isStreng = true;
    old::settings().isToEquip = true;
    const auto parent = stagedRoot();
    // In the band the equipment screen leaves its grid: the mode's extra height fits the screen.
    old::calls().create(parent, host(), scene::badgeEquip::kGridOffset, false);
    // Gives the picture on a badge's overlay, or an empty string if the cell, the overlay or its
    // visibility is lacking, so one comparison covers both whether a mark shows and which.
    const auto overlay = [](std::int64_t id) {
        const auto entry = old::state().grid.scroll->entry(static_cast<int>(marks::of(id).handleId));
        const auto cell = entry ? entry->obj : nullptr;
        const auto layout = cell ? cell->childByName("disable_layout") : nullptr;
        if (!layout || !layout->isVisible()) return std::string();
        return layout->childByName("image")->texture();
    };
    EXPECT_EQ(overlay(10), "text/zb.png");
    EXPECT_EQ(overlay(11), "");
    // In equipment mode a tap opens the equipment choice instead of the badge page.
    old::calls().onTap(11);
    ASSERT_TRUE(scene::equipChoose::isOpen());
    // Changing the record while the choice is open stands for equipping the badge. Going back must
    // redraw the cell from the data, or badge 11 would still appear without its mark.
    data().BadgeList[11]["equipList"] = Json::array({5});
    scene::equipChoose::onBack();
    advance(0.4);
    EXPECT_TRUE(old::state().grid.this_->isVisible());
    EXPECT_EQ(overlay(11), "text/zb.png") << "current again";
    advance(0.1);
}

}  // namespace
