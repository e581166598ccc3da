// The badge detail page over small badge, level, skill, passive and equipment tables in the live
// hub: what a badge shows (cap and marks, stars, bonus colours, skill cost, passive and equipment
// lines), the lock and its table, paging through an opener's list, and closing.
#include "scene/badge_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "common/template/data/equip.h"
#include "common/template/data/passive.h"
#include "common/template/data/skill.h"
#include "hubFixture.h"
#include "logic/countLv.h"
#include "logic/db.h"
#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/badgeinfo.h"
#include "scene/effectPanel.h"
#include "scene/equipChoose.h"
#include "scene/roleinfo.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace info = scene::badge_info;
namespace old = scene::badgeinfo;
namespace db = logic::db;
namespace userdata = logic::userdata;

constexpr std::int64_t kMe = 1001;

// Badge 1 (quality 3) awakens into 2 and 3: two awakenings ahead. Its base cap is 70, it has a
// limit-break panel, a skill of limit 10 and a passive; badge 4 has no bonus labels (attack limit
// 0), no skill and a passive that names no row.
void installPageTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    const auto badge = [](int id, int quality, int next, const char* grow) {
        return Json{{"id", id},         {"name", "幻神" + std::to_string(id)},
                    {"quality", quality}, {"nextBadge", next},
                    {"growID", grow},   {"expchange", 10},
                    {"img", std::to_string(100 + id)},
                    {"factions", 4},    {"groupId", 1},
                    {"atkAddLimit", 100}, {"defAddLimit", 50},
                    {"hpAddLimit", 200}, {"skill", 7},
                    {"passive", "3"},   {"describe", "说明" + std::to_string(id)}};
    };
    Json badges = Json::array({badge(1, 3, 2, "70,1"), badge(2, 4, 3, "75,1"),
                               badge(3, 5, 0, "80,1"), badge(4, 2, 0, "30,1"),
                               badge(5, 6, 0, "80,1")});
    Json water = badge(6, 3, 0, "70,1");
    water.update({{"factions", 1}, {"skill", 9}, {"skill2", 8}, {"badgeType", 3}, {"passive", ""}});
    badges.push_back(water);
    badges[3]["atkAddLimit"] = 0;
    badges[3]["skill"] = 0;
    badges[3]["passive"] = "99";
    badges[3]["groupId"] = 0;
    registry.add(
        support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()), badges));
    Json levels = Json::array();
    for (int lv = 1; lv <= 100; ++lv)
        levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}});
    registry.add(support::tableFromObjects(tmpl::data::badgeExp::schema(), levels));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::skill::schema()),
        Json::array({{{"id", 7},
                      {"name", "烈焰"},
                      {"lvLimit", 10},
                      {"needSp", 20},
                      {"reduceSp", 1},
                      {"description", "灼烧"}},
                     {{"id", 8}, {"name", "雷鸣"}, {"lvLimit", 15}, {"needSp", 30},
                      {"reduceSp", 2}, {"description", "震击"}},
                     {{"id", 9}, {"name", "烈焰"}, {"lvLimit", 20}, {"needSp", 40},
                      {"reduceSp", 1}, {"description", "灼烧"}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::passive::schema()),
        Json::array({{{"id", 3}, {"name", "坚守"}, {"description", "守护"}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::equip::schema()),
        Json::array({{{"id", 11}, {"name", "短剑"}, {"icon", ""}},
                     {{"id", 12}, {"name", "很长很长的名字的装备"}, {"icon", "7"}}})));
}

Json owned(std::int64_t id, std::int64_t tid, Json extra = Json::object()) {
    Json record = {{"id", id},     {"tid", tid},    {"exp", 0},      {"breakTime", 0},
                   {"skillLv", 1}, {"limitBreak", 0}, {"atkAdd", 0}, {"defAdd", 0},
                   {"hpAdd", 0},   {"equipList", Json::array()}};
    record.update(extra);
    return record;
}

Json pageRecord(const Json& badge, std::int64_t index = 1) {
    return {{"badgeTid", badge.at("tid")}, {"badgeExp", badge.at("exp")},
            {"badgeBreakTime", 0},         {"badgeSkillLv", badge.at("skillLv")},
            {"badgeId", badge.at("id")},   {"index", index},
            {"badgeInfo", badge}};
}

class PageFixture : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        ASSERT_TRUE(db::startDatabases());
        installPageTables();
        openHub();
    }
    static info::State& s() { return info::state(); }
    static ui::WidgetPtr at(const std::string& path) { return s().widget.at(path)->obj; }
    static std::string text(const std::string& path) { return at(path)->text(); }
    void open(const Json& badge, info::Opener opener = {}, bool isPage = false) {
        data().BadgeList[badge.at("id").get<std::int64_t>()] = badge;
        info::create(hub::state().this_, pageRecord(badge), std::move(opener), isPage, true);
        ASSERT_TRUE(info::isOpen());
    }
    static std::vector<std::string> lockRows() {
        std::vector<std::string> out;
        for (const db::Row& row :
             db::query(db::fDB(), "SELECT id, charId FROM BadgeLock ORDER BY rowid").rows)
            out.push_back(row.at("id") + "/" + (row.count("charId") ? row.at("charId") : "-"));
        return out;
    }
};

class badgeInfo_show : public PageFixture {};

TEST_F(badgeInfo_show, capMarksStarsAndAFullBarAtTheCap) {
    // Cap 70 + 2 x 5 = 80, reached at 79 x 100 experience.
    open(owned(5, 1, {{"limitBreak", 2}, {"exp", 100000}}));
    EXPECT_EQ(text("Panel_info/Label_all_lv"), "/80");
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "80");
    EXPECT_DOUBLE_EQ(
        std::static_pointer_cast<ui::LoadingBar>(at("Panel_info/Image_bar/ProgressBar"))->percent(),
        100);
    EXPECT_TRUE(at("Image_jiexian")->isVisible());
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(at("Image_jiexian/break" + std::to_string(n) + "/img")->isVisible(), n <= 2) << n;
    EXPECT_EQ(text("Panel_info/star"), "11100");
    EXPECT_EQ(text("Panel_info/Label_name"), "幻神1");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(at("Panel_shuxing/Image_shuxing/image"))
                  ->texture(),
              "dispel/lei.png");
    const auto stats = logic::countLv::getBadgeBaseAttributeByInfo(data().BadgeList.at(5));
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_number"), std::to_string(stats.atk));
    EXPECT_EQ(text("Panel_shuxing/Image_xueliang/Label_number"), std::to_string(stats.hp));
}

TEST_F(badgeInfo_show, bonusTextsAndColoursAgainstTheirCaps) {
    struct Case {
        const char* what;
        std::int64_t tid, breaks, atkAdd;
        bool shown;
        const char* text;
        info::Colour colour;
    };
    const Case cases[] = {
        {"at the cap", 1, 0, 100, true, "+100", info::kAtCap},
        {"a break raises the cap above it", 1, 1, 100, true, "+100", info::kBelowCap},
        {"below the cap", 1, 0, 0, true, "+0", info::kBelowCap},
        {"negative keeps its sign", 1, 0, -5, true, "-5", info::kBelowCap},
        {"attack limit 0 hides all three", 4, 0, 10, false, "+10", info::kBelowCap},
    };
    for (const Case& c : cases) {
        const Json record =
            owned(5, c.tid, {{"limitBreak", c.breaks}, {"atkAdd", c.atkAdd}, {"hpAdd", 200}});
        const info::Shown shown = info::shownOf(c.tid, 0, 1, record);
        EXPECT_EQ(shown.bonuses, c.shown) << c.what;
        EXPECT_EQ(shown.atkAdd.text, c.text) << c.what;
        if (c.shown) {
            EXPECT_EQ(shown.atkAdd.colour, c.colour) << c.what;
        }
    }
    open(owned(6, 4, {{"defAdd", 10}}));
    for (const char* stat : {"Image_gongji", "Image_fangyu", "Image_xueliang"})
        EXPECT_FALSE(at(std::string("Panel_shuxing/") + stat + "/Label_add_number")->isVisible());
}

TEST_F(badgeInfo_show, aNegativeBonusCountsNothingInTheStats) {
    const Json broken = owned(5, 1, {{"atkAdd", -50}});
    const Json plain = owned(5, 1);
    EXPECT_EQ(info::shownOf(1, 0, 1, broken).atk, info::shownOf(1, 0, 1, plain).atk);
}

TEST_F(badgeInfo_show, skillLevelAboveItsLimitAndTheMissingPassive) {
    open(owned(5, 1, {{"skillLv", 15}}));
    EXPECT_EQ(text("Image_jineng/Label_jineng"), "Lv 10 烈焰");
    EXPECT_EQ(text("Image_jineng/Label_sp"), "Sp  11") << "20 - (10 - 1) x 1";
    EXPECT_EQ(text("Image_jineng/Panel_jineng/label"), "灼烧");
    EXPECT_TRUE(at("Image_jineng/Label_tianfu")->isVisible());
    EXPECT_EQ(text("Image_jineng/Label_tianfu"), "坚守");

    open(owned(6, 4));
    EXPECT_FALSE(at("Image_jineng/Label_tianfu")->isVisible());
    EXPECT_FALSE(at("Image_jineng/Panel_tianfu/label")->isVisible());
    EXPECT_EQ(text("Image_jineng/Label_jineng"), "") << "no skill row";
    EXPECT_FALSE(at("Image_jiexian")->isVisible()) << "group 0";
}

TEST_F(badgeInfo_show, equipmentSlots) {
    open(owned(5, 1, {{"equipList", Json::array({11, 12})}}));
    const auto icon = [](int slot) {
        return std::static_pointer_cast<ui::ImageView>(
            at("Panel_zhuangbei/Image_bg_" + std::to_string(slot) + "/Image_zb"));
    };
    EXPECT_TRUE(at("Panel_zhuangbei/Image_bg_2")->isVisible());
    EXPECT_EQ(icon(1)->texture(), "item/icon_item_100.png") << "an empty icon";
    EXPECT_EQ(icon(2)->texture(), "item/icon_item_7.png");
    EXPECT_FALSE(at("Panel_zhuangbei/Image_bg_1/Image_title")->isVisible());
    EXPECT_EQ(text("Panel_zhuangbei/Image_bg_1/Label_name"), "短剑");
    const double nameWidth = at("Panel_zhuangbei/Image_bg_2/Label_name")->contentSize().width;
    ASSERT_GT(nameWidth, 80) << "the fixture's long name";
    EXPECT_DOUBLE_EQ(at("Panel_zhuangbei/Image_bg_2")->contentSize().width, 110 + nameWidth);

    open(owned(6, 1, {{"equipList", Json::array({99})}}));
    EXPECT_FALSE(at("Panel_zhuangbei/Image_bg_2")->isVisible());
    EXPECT_TRUE(at("Panel_zhuangbei/Image_bg_1/Image_title")->isVisible()) << "no such equipment";
    EXPECT_FALSE(at("Panel_zhuangbei/Image_bg_1/Image_zb")->isVisible());
}

TEST_F(badgeInfo_show, aTemplateWithoutARowShowsAnEmptyPageWithoutLock) {
    const Json badge = owned(5, 77);
    data().BadgeList[5] = badge;
    info::create(hub::state().this_, pageRecord(badge), info::Opener{}, false, true);
    ASSERT_TRUE(info::isOpen());
    EXPECT_EQ(text("Panel_info/Label_name"), "");
    EXPECT_TRUE(at("lock_btn")->isVisible()) << "the badge itself is owned";
}

class badgeInfo_lock : public PageFixture {};

TEST_F(badgeInfo_lock, lockingAndUnlockingLeavesTheTableAsBefore) {
    ASSERT_TRUE(userdata::initUserData(kMe));
    int& refreshes = counter("BADGE_LOCK_REFRESH");
    open(owned(5, 1));
    const auto lock = std::static_pointer_cast<ui::Button>(at("lock_btn"));
    ASSERT_TRUE(lock->isVisible());
    EXPECT_FALSE(lock->isFocused());
    ui::testing::fire(*lock, ui::TouchEvent::releaseUp);
    EXPECT_TRUE(lock->isFocused());
    EXPECT_EQ(data().badgeLockHash, (userdata::IdSet{5}));
    EXPECT_EQ(lockRows(), (std::vector<std::string>{"5/1001"}));
    ui::testing::fire(*lock, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(lock->isFocused());
    EXPECT_TRUE(data().badgeLockHash.empty());
    EXPECT_TRUE(lockRows().empty());
    EXPECT_EQ(refreshes, 2);
}

TEST_F(badgeInfo_lock, noLockForABadgeNotHeld) {
    const Json badge = owned(5, 1);
    info::create(hub::state().this_, pageRecord(badge), info::Opener{}, false, true);
    EXPECT_FALSE(at("lock_btn")->isVisible());
    Json preview = pageRecord(badge);
    preview.erase("badgeId");
    data().BadgeList[5] = badge;
    info::create(hub::state().this_, preview, info::Opener{}, false, true);
    EXPECT_FALSE(at("lock_btn")->isVisible()) << "no badge id";
    ui::testing::fire(*at("lock_btn"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(lockRows().empty());
}

TEST_F(badgeInfo_lock, eachCharacterLoadsItsOwnRowsAndThoseOfNoOwner) {
    ASSERT_TRUE(db::exec(db::fDB(), "INSERT INTO BadgeLock (id, charId) VALUES (1, 1001), "
                                    "(2, 2002), (3, NULL)"));
    ASSERT_TRUE(userdata::initUserData(kMe));
    EXPECT_EQ(data().badgeLockHash, (userdata::IdSet{1, 3}));
    ASSERT_TRUE(userdata::initUserData(2002));
    EXPECT_EQ(data().badgeLockHash, (userdata::IdSet{2, 3})) << "the first one's locks went";
}

class badgeInfo_paging : public PageFixture {
protected:
    // An opener over a list of n badges 101.. (template 1), counting the pages asked for.
    info::Opener listOf(int n) {
        for (int i = 1; i <= n; ++i) data().BadgeList[100 + i] = owned(100 + i, 1);
        return {[n, this](std::int64_t index) -> std::optional<info::PageInfo> {
                    asked.push_back(index);
                    if (index < 1 || index > n) return std::nullopt;
                    return info::pageInfoOf(pageRecord(data().BadgeList.at(100 + index), index));
                },
                [this] { ++closed; }};
    }
    void openAt(int n, int index) {
        const info::Opener opener = listOf(n);
        info::create(hub::state().this_, pageRecord(data().BadgeList.at(100 + index), index),
                     opener, true, true);
    }
    static std::vector<std::int64_t> pageIds() {
        std::vector<std::int64_t> ids;
        for (const info::Page& page : s().pages) ids.push_back(page.info.badgeId.value_or(0));
        return ids;
    }
    std::vector<std::int64_t> asked;
    int closed = 0;
};

TEST_F(badgeInfo_paging, arrowsAndPagesAtOpening) {
    struct Case {
        int n, index;
        bool left, right;
        std::vector<std::int64_t> pages;
    };
    const Case cases[] = {
        {1, 1, false, false, {101}},
        {3, 3, true, false, {102, 103}},
        {3, 1, false, true, {101, 102}},
        {5, 3, true, true, {102, 103, 104}},
    };
    for (const Case& c : cases) {
        openAt(c.n, c.index);
        const std::string what = std::to_string(c.index) + " of " + std::to_string(c.n);
        const bool arrows = at("jt_effect")->isVisible();
        EXPECT_EQ(arrows && at("jt_effect/left")->isVisible(), c.left) << what;
        EXPECT_EQ(arrows && at("jt_effect/right")->isVisible(), c.right) << what;
        EXPECT_EQ(pageIds(), c.pages) << what;
        EXPECT_EQ(s().shown.badgeId, 100 + c.index) << what;
    }
}

TEST_F(badgeInfo_paging, turningToAnEndAddsTheNextBadgeThere) {
    openAt(5, 3);
    const auto view = std::static_pointer_cast<ui::PageView>(at("pageview"));
    view->scrollToPage(0);
    info::onPageTurned();
    EXPECT_EQ(pageIds(), (std::vector<std::int64_t>{101, 102, 103, 104}));
    EXPECT_EQ(s().shown.badgeId, 102);
    EXPECT_EQ(view->currentPageIndex(), 1) << "the page in view stays in view";
    view->scrollToPage(3);
    info::onPageTurned();
    EXPECT_EQ(pageIds(), (std::vector<std::int64_t>{101, 102, 103, 104, 105}));
    EXPECT_EQ(s().shown.badgeId, 104);
    EXPECT_EQ(text("Panel_info/Label_name"), "幻神1");
}

TEST_F(badgeInfo_paging, closingTellsTheOpenerOnceAndTheBackActionOnlyAfterBack) {
    openAt(1, 1);
    info::exit();
    info::exit();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(info::isOpen());

    int backs = 0;
    const info::Opener opener = listOf(1);
    info::create(hub::state().this_, pageRecord(data().BadgeList.at(101)), opener, false, true,
                 [&backs] { ++backs; });
    ui::testing::fire(*at("back_btn"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(info::isOpen()) << "the exit effects run first";
    ui::testing::fire(*at("back_btn"), ui::TouchEvent::releaseUp);
    ui::testing::fire(*at("Panel_info/Button_qiehuan"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(at("Image_info")->isVisible()) << "inert while closing";
    advance(0.6);
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(backs, 1) << "a second release while closing does nothing";
}

TEST_F(badgeInfo_paging, thePicturesTapSlidesThePanelsAwayAndBack) {
    openAt(1, 1);
    advance(0.4);
    const ui::WidgetPtr lock = at("lock_btn");
    const ui::WidgetPtr stats = at("Panel_shuxing");
    const double lockX = lock->position().x;
    const double statsX = stats->position().x;
    const ui::WidgetPtr picture =
        std::dynamic_pointer_cast<ui::Widget>(s().pages[0].page->childByName("picture"));
    ASSERT_TRUE(picture);
    ui::testing::fire(*picture, ui::TouchEvent::releaseUp);
    advance(0.3);
    EXPECT_DOUBLE_EQ(lock->position().x, lockX + 400);
    EXPECT_DOUBLE_EQ(stats->position().x, statsX - 400);
    ui::testing::fire(*picture, ui::TouchEvent::releaseUp);
    advance(0.3);
    EXPECT_DOUBLE_EQ(lock->position().x, lockX);
    EXPECT_TRUE(!s().panelsHidden);
}

TEST_F(badgeInfo_show, aLongSkillTextScrollsAndWrapsToThePanelsEdge) {
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::skill::schema()),
        Json::array({{{"id", 7},
                      {"name", "烈焰"},
                      {"lvLimit", 10},
                      {"needSp", 20},
                      {"reduceSp", 1},
                      {"description", std::string(300, 'x')}}})));
    open(owned(5, 1));
    const ui::WidgetPtr label = at("Image_jineng/Panel_jineng/label");
    const double width = label->contentSize().width;
    const double panel = at("Image_jineng/Panel_jineng")->contentSize().width;
    ASSERT_GT(width, panel);
    const double start = label->position().x;
    advance(0.1);
    const double moved = start - label->position().x;
    EXPECT_GT(moved, 0);
    EXPECT_DOUBLE_EQ(std::fmod(moved, 2), 0) << "2 points a step";
    label->setPosition(-width + 1, label->position().y);
    advance(0.02);
    EXPECT_GT(label->position().x, panel - 10) << "back in from the right edge";
    EXPECT_TRUE(at("Image_jineng/Panel_tianfu/label")->position().x == 0) << "short: stays";
    info::exit();
    EXPECT_TRUE(!info::isOpen());
}

TEST_F(badgeInfo_paging, reopeningStartsWithTheSkillPanelAndThePanelsInView) {
    openAt(1, 1);
    advance(0.4);
    const double lockX = at("lock_btn")->position().x;
    ui::testing::fire(*at("Panel_info/Button_qiehuan"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(at("Image_info")->isVisible());
    EXPECT_FALSE(at("Image_jineng")->isVisible());
    info::onPicture();
    advance(0.3);
    ASSERT_TRUE(s().panelsHidden);
    info::exit();
    openAt(1, 1);
    advance(0.4);
    EXPECT_FALSE(at("Image_info")->isVisible());
    EXPECT_TRUE(at("Image_jineng")->isVisible());
    EXPECT_FALSE(s().panelsHidden);
    EXPECT_DOUBLE_EQ(at("lock_btn")->position().x, lockX);
}

TEST_F(badgeInfo_show, theEquipmentChoiceHidesThePageAndItsCloseRedrawsTheSlots) {
    open(owned(5, 1, {{"equipList", Json::array({0})}}));
    ui::testing::fire(*at("Panel_zhuangbei/Image_bg_1"), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::equipChoose::isOpen());
    EXPECT_EQ(scene::equipChoose::log().received.at(0).args.at(0), 5);
    EXPECT_FALSE(s().this_->isVisible());
    ui::testing::fire(*at("back_btn"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(s().closing) << "inert under the choice";

    data().BadgeList[5]["equipList"] = Json::array({11});
    scene::equipChoose::close();
    EXPECT_TRUE(s().this_->isVisible());
    EXPECT_EQ(text("Panel_zhuangbei/Image_bg_1/Label_name"), "短剑");
}

TEST_F(badgeInfo_show, equipmentTapsOpenNothingForABadgeNoLongerHeld) {
    open(owned(5, 1, {{"equipList", Json::array({11, 12})}}));
    data().BadgeList.erase(5);
    ui::testing::fire(*at("Panel_zhuangbei/Image_bg_2"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(scene::equipChoose::isOpen());
    EXPECT_TRUE(s().this_->isVisible());
}

TEST_F(badgeInfo_paging, theRoleTabLeavesWithoutTellingTheOpener) {
    const info::Opener opener = listOf(1);
    Json record = pageRecord(data().BadgeList.at(101));
    record["roleTid"] = 3;
    info::create(hub::state().this_, record, opener, true, true);
    info::onTab("releaseUp");
    EXPECT_TRUE(info::isOpen()) << "not while paging";

    info::create(hub::state().this_, record, opener, false, true);
    const int before = closed;
    info::onTab("releaseUp");
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(closed, before);
    ASSERT_EQ(scene::roleinfo::log().received.size(), 1u);
    EXPECT_EQ(scene::roleinfo::log().received[0].args.at(0), record);
}

TEST_F(badgeInfo_paging, theArrowsLightsTakeTurns) {
    openAt(3, 2);
    const auto lit = [](const char* which) {
        return at(std::string("jt_effect/left/") + which + "/light")->isVisible();
    };
    const bool first = lit("img1");
    EXPECT_NE(lit("img1"), lit("img2"));
    advance(0.32);
    EXPECT_NE(lit("img1"), first);
    EXPECT_NE(lit("img1"), lit("img2"));
}

TEST_F(badgeInfo_show, aPlaybackHidesTheBackButtonButTheBackKeyStillCloses) {
    Json record = pageRecord(owned(5, 1));
    record["needPlayEvolutionEffect"] = true;
    int backs = 0;
    info::create(hub::state().this_, record, info::Opener{}, false, true, [&backs] { ++backs; });
    EXPECT_FALSE(at("back_btn")->isVisible());
    ui::testing::fire(*at("back_btn"), ui::TouchEvent::releaseUp);
    scene::backList::goBackScene();
    advance(0.6);
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(backs, 1);
}

TEST_F(badgeInfo_show, awakeningImagesByQualityThenTheClosingCatcher) {
    struct Case {
        std::int64_t tid;
        int count;
        const char* first;
        bool spins;
    };
    const Case cases[] = {{5, 5, "text/6star01.png", true}, {4, 3, "text/3star01.png", false}};
    for (const Case& c : cases) {
        Json record = pageRecord(owned(5, c.tid));
        record["needPlayEvolutionEffect"] = true;
        int closedCount = 0;
        info::create(hub::state().this_, record, info::Opener{{}, [&closedCount] { ++closedCount; }},
                     false, true);
        advance(0.35);
        std::vector<ui::WidgetPtr> images;
        for (int i = 1; i <= 6; ++i) {
            if (const auto image =
                    std::dynamic_pointer_cast<ui::Widget>(s().this_->childByName(
                        "awake_" + std::to_string(i))))
                images.push_back(image);
        }
        ASSERT_EQ(static_cast<int>(images.size()), c.count) << c.tid;
        EXPECT_EQ(images[0]->texture(), c.first);
        bool turned = false;
        for (int frame = 0; frame < 30 && !turned; ++frame) {
            advance(0.02);
            turned = images[0]->rotation() != 0;
        }
        EXPECT_EQ(turned, c.spins) << c.tid;
        EXPECT_FALSE(scene::effectPanel::layer()) << "not before the images have gone";
        advance(6);
        EXPECT_FALSE(s().this_->childByName("awake_1"));
        EXPECT_TRUE(scene::effectPanel::layer()) << "the closing tap";
        info::exit();
        EXPECT_FALSE(scene::effectPanel::layer()) << "the catcher goes with the page";
        EXPECT_EQ(closedCount, 1);
    }
}

TEST_F(badgeInfo_show, theClosingTapClosesThePageAsTheBackButtonDoes) {
    Json record = pageRecord(owned(5, 4));
    record["needPlayEvolutionEffect"] = true;
    int backs = 0;
    info::create(hub::state().this_, record, info::Opener{}, false, true, [&backs] { ++backs; });
    advance(4);
    ASSERT_TRUE(scene::effectPanel::layer());
    ui::testing::press(platform::engine::Vec2{320, 480});
    ui::testing::release();
    advance(0.6);
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(backs, 1);
}

TEST_F(badgeInfo_show, aStrengtheningShowsTheOldValuesUntilItsOneFinish) {
    Json record = pageRecord(owned(5, 1, {{"exp", 250}, {"atkAdd", 30}}));
    record["needPlayStrengEffect"] = true;
    record["oldBadgeExp"] = 50;
    record["oldBadgeSkillLv"] = 1;
    record["oldBadgeInfo"] = owned(5, 1, {{"exp", 50}});
    record["successType"] = 2;
    info::create(hub::state().this_, record, info::Opener{}, false, true);
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "1");
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+0");
    advance(0.35);
    const auto banner =
        std::dynamic_pointer_cast<ui::Widget>(s().this_->childByName("streng_banner"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->texture(), "tvUI/qiang02.png");
    advance(1.2);
    EXPECT_FALSE(s().this_->childByName("streng_banner"));
    advance(1.2);
    EXPECT_TRUE(s().strengFinished) << "after the climb";
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "3");
    advance(0.6);
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+30");
    EXPECT_TRUE(scene::effectPanel::layer()) << "the closing tap";
}

// A strengthening result of badge 5 (template 1: 100 experience a level, skill limit 10, a
// passive) from the old values to the new ones.
class badgeInfo_streng : public PageFixture {
protected:
    struct Result {
        std::int64_t oldExp = 50, exp = 50;
        std::int64_t oldSkill = 1, skill = 1;
        std::int64_t oldBreaks = 0, breaks = 0;
        std::int64_t atkAdd = 0;
        bool skillChange = false;
    };
    static Result climb(std::int64_t oldExp, std::int64_t exp) {
        Result r;
        r.oldExp = oldExp;
        r.exp = exp;
        return r;
    }
    void play(const Result& r) {
        Json record = pageRecord(owned(5, 1, {{"exp", r.exp}, {"skillLv", r.skill},
                                              {"limitBreak", r.breaks}, {"atkAdd", r.atkAdd}}));
        record.erase("badgeId");
        record["needPlayStrengEffect"] = true;
        record["oldBadgeExp"] = r.oldExp;
        record["oldBadgeSkillLv"] = r.oldSkill;
        record["oldBadgeInfo"] = owned(5, 1, {{"exp", r.oldExp}, {"limitBreak", r.oldBreaks}});
        record["isSkillChange"] = r.skillChange;
        info::create(hub::state().this_, record, info::Opener{}, false, true);
        ASSERT_TRUE(info::isOpen());
    }
    // The banner has gone and the climb (or the finish) has begun.
    void pastTheBanner() { advance(0.3 + 1.1 + 0.01); }
    static std::size_t played(const std::string& effect) {
        std::size_t n = 0;
        for (const std::string& call : platform::engine::audio::player().calls)
            n += call.rfind("playEffect " + effect, 0) == 0;
        return n;
    }
    // Nodes under node whose picture starts with prefix.
    static std::vector<platform::engine::NodePtr> withPicture(const platform::engine::NodePtr& node,
                                                              const std::string& prefix) {
        std::vector<platform::engine::NodePtr> out;
        for (const platform::engine::NodePtr& child : node->children()) {
            if (child->texture().rfind(prefix, 0) == 0) out.push_back(child);
            for (const auto& deeper : withPicture(child, prefix)) out.push_back(deeper);
        }
        return out;
    }
    static std::int64_t atkAt(std::int64_t exp, std::int64_t atkAdd = 0) {
        return logic::countLv::getBadgeBaseAttributeByInfo(
                   owned(5, 1, {{"exp", exp}, {"atkAdd", atkAdd}}))
            .atk;
    }
};

TEST_F(badgeInfo_streng, noLevelGainedGoesFromTheBannerStraightToTheFinish) {
    play(climb(50, 80));
    pastTheBanner();
    EXPECT_TRUE(s().strengFinished);
    EXPECT_EQ(played("system_10"), 1u) << "the banner's only";
    EXPECT_TRUE(withPicture(s().this_, "tvUI/levelup0").empty());
    EXPECT_DOUBLE_EQ(
        std::static_pointer_cast<ui::LoadingBar>(at("Panel_info/Image_bar/ProgressBar"))->percent(),
        80);
}

TEST_F(badgeInfo_streng, threeLevelsAreAnnouncedInTurnWithTheStatsAtEachThreshold) {
    Result r = climb(50, 350);
    r.atkAdd = 30;
    play(r);
    pastTheBanner();
    std::vector<std::pair<std::string, std::string>> announced;  // level, attack
    std::string level = text("Panel_info/Label_cnt_lv");
    EXPECT_EQ(level, "1");
    for (int frame = 0; frame < 400 && !s().strengFinished; ++frame) {
        advance(0.01);
        if (text("Panel_info/Label_cnt_lv") != level) {
            level = text("Panel_info/Label_cnt_lv");
            announced.emplace_back(level, text("Panel_shuxing/Image_gongji/Label_number"));
            EXPECT_FALSE(withPicture(s().this_, "tvUI/levelup01.png").empty()) << level;
        }
    }
    ASSERT_TRUE(s().strengFinished);
    // Thresholds 100, 200, 300 with the bonuses before the strengthening (none).
    EXPECT_EQ(announced, (std::vector<std::pair<std::string, std::string>>{
                             {"2", std::to_string(atkAt(100))},
                             {"3", std::to_string(atkAt(200))},
                             {"4", std::to_string(atkAt(300))}}));
    EXPECT_EQ(played("system_10"), 4u);
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_number"), std::to_string(atkAt(350, 30)));
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+0") << "not yet";
    advance(0.55);
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+30");
}

TEST_F(badgeInfo_streng, aTapDuringTheClimbFinishesOnce) {
    play(climb(50, 350));
    pastTheBanner();
    advance(0.4);
    ASSERT_FALSE(s().strengFinished);
    ASSERT_TRUE(scene::effectPanel::layer());
    const std::string before = text("Panel_info/Label_cnt_lv");
    EXPECT_NE(before, "4") << "still climbing";
    ui::testing::press(platform::engine::Vec2{320, 480});
    ui::testing::release();
    EXPECT_TRUE(s().strengFinished);
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "4");
    const std::size_t sounds = played("system_10");
    advance(3);
    EXPECT_EQ(played("system_10"), sounds) << "no announcement after the finish";
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "4");
    EXPECT_DOUBLE_EQ(
        std::static_pointer_cast<ui::LoadingBar>(at("Panel_info/Image_bar/ProgressBar"))->percent(),
        50);
    EXPECT_TRUE(scene::effectPanel::layer()) << "the closing tap";
}

TEST_F(badgeInfo_streng, theSkillStepThenTheLimitBreakStep) {
    struct Case {
        const char* what;
        std::int64_t oldSkill, skill;
        bool title;  // the skill's title over the passive
    };
    const Case cases[] = {{"reaches its limit", 9, 10, true}, {"stays below it", 3, 4, false}};
    for (const Case& c : cases) {
        const std::size_t sounds = played("system_10");
        Result r = climb(50, 80);
        r.oldSkill = c.oldSkill;
        r.skill = c.skill;
        r.breaks = 1;
        r.skillChange = true;
        play(r);
        EXPECT_EQ(text("Image_jineng/Label_jineng"), "Lv " + std::to_string(c.oldSkill) + " 烈焰");
        pastTheBanner();
        ASSERT_TRUE(s().strengFinished) << c.what;
        EXPECT_EQ(played("system_10") - sounds, 2u) << c.what << ": the banner and the letters";
        advance(0.15);
        const std::vector<platform::engine::NodePtr> letters =
            withPicture(s().this_, "tvUI/skillup0");
        ASSERT_EQ(letters.size(), 4u) << c.what;
        std::vector<double> xs;
        for (const auto& letter : letters) xs.push_back(letter->position().x);
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, (std::vector<double>{200, 280, 360, 440})) << c.what;
        EXPECT_EQ(text("Panel_info/Label_all_lv"), "/70") << c.what << ": not before the skill";
        advance(1);
        EXPECT_TRUE(withPicture(s().this_, "tvUI/skillup0").empty()) << c.what;
        EXPECT_EQ(text("Image_jineng/Label_jineng"), "Lv " + std::to_string(c.skill) + " 烈焰");
        const bool title = !withPicture(at("Image_jineng/Label_tianfu"), "text/xSkill0").empty();
        EXPECT_EQ(title, c.title) << c.what;
        if (c.title) {
            EXPECT_EQ(text("Panel_info/Label_all_lv"), "/70") << "the title comes first";
            EXPECT_TRUE(withPicture(at("Image_jiexian"), "text/jiexiantupo0").empty());
            advance(4);
        }
        EXPECT_EQ(text("Panel_info/Label_all_lv"), "/75") << c.what;
        EXPECT_TRUE(at("Image_jiexian/break1/img")->isVisible()) << c.what;
        EXPECT_FALSE(withPicture(at("Image_jiexian"), "text/jiexiantupo01").empty()) << c.what;
        info::exit();
    }
}

TEST_F(badgeInfo_streng, stepsStillPendingAtCloseChangeNothing) {
    Result r = climb(50, 350);
    r.breaks = 1;
    r.skillChange = true;
    play(r);
    pastTheBanner();
    advance(0.2);
    scene::backList::goBackScene();
    const std::size_t sounds = played("system_10");
    advance(5);
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(played("system_10"), sounds);
    EXPECT_FALSE(scene::effectPanel::layer()) << "the catcher closed with the page";
}

TEST_F(badgeInfo_show, aSubScreenHidesThePageAndItsCloseShowsItAgain) {
    open(owned(5, 1));
    std::vector<std::string> calls;
    scene::sceneManager::SubWidgetModule sub;
    sub.create = [&calls](const platform::engine::NodePtr&, const std::any& host,
                          const std::vector<std::any>& args) -> platform::engine::NodePtr {
        const std::string* name = std::any_cast<std::string>(&host);
        calls.push_back("create " + (name ? *name : std::string("?")) + " " +
                        std::to_string(args.size()));
        return nullptr;
    };
    sub.onExit = [&calls](std::function<void()> done) {
        calls.push_back("onExit");
        done();
    };
    sub.exit = [&calls] { calls.push_back("exit"); };
    info::createSubWidget(&sub, Json{{"teamId", 1}});
    EXPECT_FALSE(s().this_->isVisible());
    info::createSubWidget(nullptr);
    EXPECT_TRUE(s().this_->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"create teamGroup2 1", "onExit", "exit"}));
}

TEST_F(badgeInfo_show, pictureOfABadgeWithTwoBreaksBonusesAndTwoSlots) {
    open(owned(5, 1, {{"limitBreak", 2}, {"exp", 2500}, {"atkAdd", 140}, {"defAdd", 20},
                      {"hpAdd", -5}, {"equipList", Json::array({11, 12})}}));
    advance(0.4);
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+140");
    EXPECT_EQ(text("Panel_info/Label_all_lv"), "/80");
    EXPECT_TRUE(at("Panel_zhuangbei/Image_bg_2")->isVisible());
    support::savePicture(*scene::sceneManager::scene(), "page");
}

// The older page over the same tables; template 6 (water, quality 3, an awakening material) has
// skill 9 of limit 20 and a second skill 8 of limit 15.
class OldPageFixture : public PageFixture {
protected:
    static old::State& o() { return old::state(); }
    static std::vector<int> rgb(const ui::WidgetPtr& widget) {
        const platform::engine::Color3 c = widget->color();
        return {c.r, c.g, c.b};
    }
    static ui::WidgetPtr oat(const std::string& path) { return o().widget.at(path)->obj; }
    static std::string otext(const std::string& path) { return oat(path)->text(); }
    void openOld(const Json& badge, info::Opener opener = {}, bool isPage = false,
                 Json extra = Json::object(), std::function<void()> callback = {}) {
        data().BadgeList[badge.at("id").get<std::int64_t>()] = badge;
        Json record = pageRecord(badge);
        record.update(extra);
        old::create(hub::state().this_, record, std::move(opener), isPage, std::move(callback));
        ASSERT_TRUE(old::isOpen());
    }
};

class badgeInfoOld_show : public OldPageFixture {};
class badgeInfoOld_flow : public OldPageFixture {};

TEST_F(badgeInfoOld_show, theSecondSkillCountsOnFromTheFirstsCap) {
    const std::string view = "desc_layout/desc_bg/view/";
    openOld(owned(5, 6, {{"skillLv", 20}}));
    EXPECT_EQ(otext(view + "skill_tmp_1/lv"), "Lv.20/20");
    EXPECT_EQ(otext(view + "skill_tmp_1/cost"), "发动SP 21") << "40 - 19 x 1";
    EXPECT_EQ(otext(view + "skill_tmp_2/lv"), "Lv.1/15");
    EXPECT_EQ(otext(view + "skill_tmp_2/cost"), "发动SP 51") << "30 at level 1 + 21";
    EXPECT_EQ(otext(view + "skill_tmp_2/desc"), "震击");
    EXPECT_EQ(rgb(oat(view + "skill_tmp_2/lv")), (std::vector<int>{255, 255, 255}));
    support::savePicture(*scene::sceneManager::scene(), "bothSkills");

    openOld(owned(5, 6, {{"skillLv", 12}}));
    EXPECT_EQ(otext(view + "skill_tmp_1/lv"), "Lv.12/20");
    EXPECT_EQ(otext(view + "skill_tmp_2/lv"), "未觉醒");
    EXPECT_EQ(otext(view + "skill_tmp_2/desc"), "震击(烈焰Lv MAX时觉醒)");
    EXPECT_EQ(otext(view + "skill_tmp_2/cost"), "");
    EXPECT_EQ(rgb(oat(view + "skill_tmp_2/lv")), (std::vector<int>{138, 138, 138}));
    EXPECT_TRUE(oat("info_layout/jhsc_img")->isVisible()) << "an awakening material";

    openOld(owned(5, 1, {{"skillLv", 3}}));
    EXPECT_FALSE(oat(view + "skill_tmp_2")->isVisible()) << "no second skill";
    EXPECT_DOUBLE_EQ(oat(view + "skill_tmp_3")->position().y,
                     oat(view + "skill_tmp_2")->position().y)
        << "the description takes its place";
}

TEST_F(badgeInfoOld_show, figuresElementsAndPlainBonuses) {
    openOld(owned(5, 1, {{"limitBreak", 2}, {"exp", 100000}, {"atkAdd", 140}, {"defAdd", 3}}));
    EXPECT_EQ(otext("info_layout/bg_3/label_3"), "/80");
    EXPECT_EQ(otext("info_layout/bg_3/label_2"), "80");
    EXPECT_EQ(otext("info_layout/star"), "11100");
    EXPECT_FALSE(oat("info_layout/bg_1/nature_icon")->isVisible()) << "thunder has no icon";
    EXPECT_EQ(otext("info_layout/bg_5/limit/label"), "140") << "no sign; the cap 100 x 1.4";
    EXPECT_EQ(rgb(oat("info_layout/bg_5/limit/label")), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(oat("info_layout/bg_6/limit/label")), (std::vector<int>{255, 244, 116}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(oat("info_layout/limitBreak/break" + std::to_string(n) + "/img")->isVisible(),
                  n <= 2);
    openOld(owned(6, 6));
    EXPECT_EQ(oat("info_layout/bg_1/nature_icon")->texture(), "dispel/shui.png");
    const ui::WidgetPtr stage =
        std::dynamic_pointer_cast<ui::Widget>(o().pages[0].page->childByName("stage"));
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->texture(), "Image/stage.png");
    const auto picture = stage->childByName("picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->texture(), "Image/icon_npc_106.png");
    EXPECT_DOUBLE_EQ(picture->position().y, 10);
}

TEST_F(badgeInfoOld_flow, theRoleButtonByPagingAndRoleTid) {
    int closed = 0;
    const info::Opener opener{[](std::int64_t) { return std::optional<info::PageInfo>{}; },
                              [&closed] { ++closed; }};
    openOld(owned(5, 1), opener, true, {{"roleTid", 3}});
    EXPECT_EQ(otext("tab_btn"), "添加收藏");
    ui::testing::fire(*oat("tab_btn"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(old::isOpen()) << "does nothing while paging";

    openOld(owned(5, 1), opener, false);
    EXPECT_FALSE(oat("tab_btn")->isVisible()) << "no roleTid";
    EXPECT_FALSE(oat("jt_effect")->isVisible());

    openOld(owned(5, 1), opener, false, {{"roleTid", 0}});
    EXPECT_TRUE(oat("tab_btn")->isVisible());
    ui::testing::fire(*oat("tab_btn"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(old::isOpen()) << "roleTid 0 does nothing";

    int backs = 0;
    openOld(owned(5, 1), opener, false, {{"roleTid", 3}}, [&backs] { ++backs; });
    EXPECT_EQ(otext("tab_btn"), "查看使者");
    const int before = closed;
    ui::testing::fire(*oat("tab_btn"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(old::isOpen());
    EXPECT_EQ(closed, before) << "the opener is not told";
    EXPECT_EQ(backs, 0);
    ASSERT_FALSE(scene::roleinfo::log().received.empty());
    EXPECT_EQ(scene::roleinfo::log().received.back().args.at(0).at("roleTid"), 3);
}

TEST_F(badgeInfoOld_flow, enteringLeavingAndTheOneBackAction) {
    int backs = 0;
    int closed = 0;
    openOld(owned(5, 1), info::Opener{{}, [&closed] { ++closed; }}, false, Json::object(),
            [&backs] { ++backs; });
    EXPECT_FALSE(oat("info_layout")->isVisible()) << "until the description area has risen";
    advance(0.35);
    EXPECT_TRUE(oat("info_layout")->isVisible());
    EXPECT_TRUE(oat("back_btn")->isVisible());
    advance(0.3);
    ui::testing::fire(*oat("back_btn"), ui::TouchEvent::releaseUp);
    ui::testing::fire(*oat("back_btn"), ui::TouchEvent::releaseUp);
    scene::backList::goBackScene();
    EXPECT_TRUE(old::isOpen()) << "the exit effects run first";
    advance(0.6);
    EXPECT_FALSE(old::isOpen());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(badgeInfoOld_flow, aQualityThreeAwakeningPlaysSetThreeAfterTheTitleBar) {
    openOld(owned(5, 6), {}, false, {{"needPlayEvolutionEffect", true}});
    EXPECT_FALSE(o().this_->childByName("awake_1")) << "not before the title bar has landed";
    advance(0.35);
    const auto first = o().this_->childByName("awake_1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->texture(), "text/3star01.png");
    EXPECT_FALSE(o().this_->childByName("awake_4"));
}

TEST_F(badgeInfoOld_flow, theStrengtheningClimbsOnTheInfoBlock) {
    Json extra = {{"needPlayStrengEffect", true},
                  {"oldBadgeExp", 50},
                  {"oldBadgeSkillLv", 1},
                  {"oldBadgeInfo", owned(5, 1, {{"exp", 50}})}};
    openOld(owned(5, 1, {{"exp", 250}}), {}, false, extra);
    EXPECT_EQ(otext("info_layout/bg_3/label_2"), "1");
    advance(0.3 + 1.1 + 1.2);
    EXPECT_TRUE(o().strengFinished);
    EXPECT_EQ(otext("info_layout/bg_3/label_2"), "3");
    EXPECT_FALSE(oat("back_btn")->isVisible()) << "hidden through the playback";
}

TEST_F(badgeInfoOld_flow, theHiddenFormClosesOnlyByTheBackKey) {
    int closed = 0;
    openOld(owned(5, 1), info::Opener{{}, [&closed] { ++closed; }}, false,
            {{"mainBottomDisable", true}});
    EXPECT_FALSE(o().this_->isVisible());
    const ui::WidgetPtr layer = oat("touch_layout");
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FALSE(layer->isTouchEnabled());
    scene::backList::goBackScene();
    advance(0.6);
    EXPECT_FALSE(old::isOpen());
    EXPECT_EQ(closed, 1);
}

TEST_F(badgeInfoOld_flow, aSkillReachingItsCapWakesTheSecondBlockWithItsTitle) {
    Json extra = {{"needPlayStrengEffect", true},
                  {"oldBadgeExp", 50},
                  {"oldBadgeSkillLv", 19},
                  {"isSkillChange", true},
                  {"oldBadgeInfo", owned(5, 6, {{"exp", 50}})}};
    openOld(owned(5, 6, {{"exp", 80}, {"skillLv", 20}}), {}, false, extra);
    const std::string second = "desc_layout/desc_bg/view/skill_tmp_2";
    EXPECT_EQ(otext(second + "/lv"), "未觉醒") << "the old level first";
    // The playback starts once the title bar has landed.
    for (int frame = 0; frame < 300 && !o().strengFinished; ++frame) advance(0.01);
    ASSERT_TRUE(o().strengFinished);
    advance(1);
    EXPECT_EQ(otext(second + "/lv"), "Lv.1/15");
    bool title = false;
    for (const auto& node : oat(second)->children())
        title = title || node->texture().rfind("text/xSkill0", 0) == 0;
    EXPECT_TRUE(title);
}

}  // namespace
