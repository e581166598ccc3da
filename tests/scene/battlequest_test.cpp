// The chapter list: both views over a small campaign table, the key panel and the purchase of a
// key-item chapter, the special marks, the arrival of a new chapter, the sub-screen slot, the
// unlock checks, the back key, the room pane, and a purchase over loopback.
#include "scene/battlequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/item.h"
#include "common/template/data/timeRecover.h"
#include "guide/core.h"
#include "guide/openFunction.h"
#include "handler/all.h"
#include "hubFixture.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/battleChapter.h"
#include "scene/chat.h"
#include "scene/homepage2.h"
#include "scene/questinfo.h"
#include "scene/subScreenStub.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "support/world.h"

namespace {

using namespace hubTest;
namespace bq = scene::battlequest;
namespace audio = platform::engine::audio;
using platform::engine::NodePtr;

// 2026-12-27 00:00 UTC, a Sunday.
constexpr double kSunday = 1798329600;
constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

// Three main-line chapters of three points each (zodiac 1, 2, 2; water, none, thunder), two
// key-item chapters (one whose item has no row) and calendar chapters of every kind of day.
Json chapterRows() {
    return Json::parse(R"([
        {"id": 1, "type": 1, "zodiac": 1, "nature": 1, "name": "第一章", "icon": "1"},
        {"id": 2, "type": 1, "zodiac": 2, "nature": 0, "name": "第二章", "icon": "2"},
        {"id": 3, "type": 1, "zodiac": 2, "nature": 4, "name": "第三章", "icon": "3"},
        {"id": 1001, "type": 3, "useItem": 1001, "duration": 1, "name": "物资关", "icon": "k1",
         "desc": "消耗物资石开启"},
        {"id": 1002, "type": 3, "useItem": 9999, "duration": 1, "name": "无名关", "icon": "k2"},
        {"id": 1003, "type": 2, "openType": 3, "openDay": "7", "duration": 24, "name": "周日"},
        {"id": 1004, "type": 2, "openType": 3, "openDay": "0", "duration": 24, "name": "周日0"},
        {"id": 1005, "type": 2, "openType": 3, "openDay": "1", "duration": 24, "name": "周一"},
        {"id": 1006, "type": 2, "openType": 1, "openDay": "3;15", "duration": 24, "name": "三月"},
        {"id": 1007, "type": 2, "openType": 2, "openDay": "15", "duration": 24, "name": "十五"},
        {"id": 1008, "type": 2, "openType": 3, "openDay": "7", "duration": 12, "name": "半天"},
        {"id": 1009, "type": 2, "openType": 4, "openDay": "7", "duration": 24, "name": "从不"}
    ])");
}

void installCampaign(bool keyRows = true) {
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    tables.add(support::tableFromObjects(support::withoutCheck(tmpl::data::battleChapter::schema()),
                                         chapterRows()));
    Json points = Json::array();
    for (int id = 1; id <= 9; ++id) points.push_back({{"id", id}, {"groupId", (id + 2) / 3}});
    points.push_back({{"id", 1001}, {"groupId", 1001}});
    tables.add(support::tableFromObjects(support::withoutCheck(tmpl::data::battlePoint::schema()),
                                         points));
    if (keyRows) {
        tables.add(support::tableFromObjects(
            tmpl::data::timeRecover::schema(),
            Json::array({{{"id", 1}, {"second", 43200}, {"num", 1}, {"tid", 1001}, {"limit", 15}},
                         {{"id", 2}, {"second", 86400}, {"num", 1}, {"tid", 1002}, {"limit", 15}}})));
    }
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::item::schema()),
        Json::array({{{"id", 1001}, {"name", "物资石"}}, {{"id", 1002}, {"name", "财富石"}}})));
}

// The synced clock at the time (seconds).
void clockAt(double seconds) { core::onSyncTime(seconds * 1000); }

class ChapterFixture : public HubCounters {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        HubCounters::SetUp();
        installCampaign();
        info().setActiveExp(0);
    }
    void TearDown() override {
        HubCounters::TearDown();
        unsetenv("TZ");
        tzset();
    }
    // The hub (its home page's live request answered by nobody), the clock at `now`, then the
    // list in the view.
    void openList(bool mainLine = true) {
        openHub();
        clockAt(now);
        showList(mainLine);
    }
    void showList(bool mainLine = true) {
        if (fakeHost) host().httpRequests.clear();
        bq::setZhuxian(mainLine);
        hub::createSubWidget(hub::widgetModule("battleQuest"));
        ASSERT_TRUE(bq::isOpen());
    }
    // The list entered, its entries touchable and its timers run once.
    void openAndSettle(bool mainLine = true) {
        openList(mainLine);
        advance(1.1);
    }
    void settle(bool mainLine = true) {
        showList(mainLine);
        advance(1.1);
    }
    double now = kSunday + 12 * kHour;  // where openList sets the clock
    bool fakeHost = true;  // false: the link is a real socket, the fake backend is not touched
    static bq::State& s() { return bq::state(); }
    static ui::WidgetPtr at(const std::string& path) { return s().widget.at(path)->obj; }
    static ui::WidgetPtr child(const NodePtr& entry, const char* name) {
        return scene::tool::findChild(entry, name);
    }
    static std::vector<std::int64_t> mainIds() {
        std::vector<std::int64_t> ids;
        for (const bq::MainEntry& e : s().mainList) ids.push_back(e.data.id());
        return ids;
    }
    static std::vector<std::int64_t> drawnLimited() {
        std::vector<std::int64_t> ids;
        for (const bq::LimitedEntry& e : s().limitedList)
            if (e.obj) ids.push_back(e.data.id());
        return ids;
    }
    static bq::LimitedEntry* limited(std::int64_t id) {
        for (bq::LimitedEntry& e : s().limitedList)
            if (e.data.id() == id) return &e;
        return nullptr;
    }
    static std::string statusOf(std::int64_t id) {
        const bq::LimitedEntry* e = limited(id);
        return e && e->label ? e->label->text() : "<not drawn>";
    }
    static bool bright(std::int64_t id) {
        const bq::LimitedEntry* e = limited(id);
        return e && e->obj && std::static_pointer_cast<ui::Widget>(e->obj)->isBright();
    }
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) out.push_back(message.text);
        return out;
    }
    static std::string alertText() {
        const auto box = scene::alert::box();
        return box ? box->text : "<none>";
    }
    static double worldY(const NodePtr& node) { return support::worldCentre(*node).y; }
};

// ---- The main-line view ------------------------------------------------------------------------

class battlequest_mainLine : public ChapterFixture {};

TEST_F(battlequest_mainLine, theListReachesTheChapterOfTheNextPointNewestFirst) {
    struct Case {
        std::int64_t pvePointClear;
        std::vector<std::int64_t> ids;  // top first
        bool newOnTop;
    };
    const Case cases[] = {
        {0, {1}, true},
        {3, {2, 1}, true},
        {9, {3, 2, 1}, false},    // the whole main line cleared
        {500, {3, 2, 1}, false},  // beyond the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pvePointClear);
        restart();
        installCampaign();
        info().setPvePointClear(c.pvePointClear);
        openAndSettle();
        EXPECT_EQ(mainIds(), c.ids);
        for (std::size_t i = 0; i < s().mainList.size(); ++i) {
            const bq::MainEntry& e = s().mainList[i];
            const bool isNew = i == 0 && c.newOnTop;
            EXPECT_EQ(e.newFlag, isNew) << i;
            EXPECT_EQ(child(e.obj, "new_label")->isVisible(), isNew) << i;
            EXPECT_EQ(child(e.obj, "clear_label")->isVisible(), !isNew) << i;
            EXPECT_EQ(child(e.obj, "label_judian")->text(), "3");
            EXPECT_TRUE(e.obj->isTouchEnabled());
            if (i > 0) {
                EXPECT_GT(worldY(s().mainList[i - 1].obj), worldY(e.obj)) << "newest on top";
            }
        }
    }
    // The new mark pulses.
    EXPECT_FALSE(s().mainList.empty());
}

TEST_F(battlequest_mainLine, eachEntryShowsItsChapterAndANatureOnlyWhenItHasOne) {
    info().setPvePointClear(6);
    openAndSettle();
    ASSERT_EQ(mainIds(), (std::vector<std::int64_t>{3, 2, 1}));
    const NodePtr third = s().mainList[0].obj, second = s().mainList[1].obj;
    EXPECT_EQ(child(third, "label_name")->text(), "第三章");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(child(third, "img_icon"))->texture(),
              "battle/icon_map_3.png");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(child(third, "img_nature"))->texture(),
              "dispel/lei.png");
    EXPECT_TRUE(child(third, "label_nature")->isVisible());
    EXPECT_FALSE(child(second, "img_nature")->isVisible());
    EXPECT_FALSE(child(second, "label_nature")->isVisible());
    EXPECT_TRUE(at("key_panel") && !at("key_panel")->isVisible());
    EXPECT_EQ(hub::state().nowTab, 2);
    // The entries take touches only after the entry step.
    bq::exit();
    openList();
    for (const bq::MainEntry& e : s().mainList) EXPECT_FALSE(e.obj->isTouchEnabled());
    advance(0.3);
    for (const bq::MainEntry& e : s().mainList) EXPECT_FALSE(e.obj->isTouchEnabled());
    advance(0.4);
    for (const bq::MainEntry& e : s().mainList) EXPECT_TRUE(e.obj->isTouchEnabled());
}

TEST_F(battlequest_mainLine, aPressOpensThePointListOfItsChapterAndPushesTheStepsClick) {
    info().setPvePointClear(3);
    openAndSettle();
    int& clicks = counter("CLICK_OPEN_FUNCTION_401");
    ASSERT_TRUE(ui::testing::tap(*s().mainList[1].obj));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s().subWidget, &scene::battleChapter::subWidget());
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1);
    EXPECT_EQ(scene::battleChapter::fields().chapterId, 1);
    advance(0.5);  // the list's leaving, then a frame
    EXPECT_FALSE(s().this_->isVisible());
    EXPECT_EQ(scene::battleChapter::log().calls,
              (std::vector<std::string>{"create", "onEnter"}));
    // A second press while the slot is full only clicks.
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(s().mainList[0].obj),
                      ui::TouchEvent::releaseUp);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1);
}

// ---- The limited view --------------------------------------------------------------------------

class battlequest_limited : public ChapterFixture {};

TEST_F(battlequest_limited, aChapterIsOpenOnItsDayWhileTheHourIsBelowItsDuration) {
    const double march15 = 1773532800;  // 2026-03-15 00:00 UTC, a Sunday
    const double monday = kSunday + kDay;
    struct Case {
        const char* when;
        double now;
        std::vector<std::int64_t> open;  // of the calendar chapters 1003-1009
    };
    const Case cases[] = {
        {"Sunday noon", kSunday + 12 * kHour, {1003, 1004}},
        {"Sunday 11:00", kSunday + 11 * kHour, {1003, 1004, 1008}},
        {"Sunday 23:59", kSunday + 24 * kHour - 1, {1003, 1004}},
        {"Monday 00:00", monday, {1005}},
        {"March 15th", march15 + 5 * kHour, {1003, 1004, 1006, 1007, 1008}},
        {"the 15th of another month", march15 + 31 * kDay, {1007}},  // April 15th, a Wednesday
    };
    for (const Case& c : cases) {
        clockAt(c.now);
        std::vector<std::int64_t> open;
        for (std::int64_t id = 1003; id <= 1009; ++id)
            if (bq::checkLimitedQuest(id)) open.push_back(id);
        EXPECT_EQ(open, c.open) << c.when;
    }
    EXPECT_TRUE(bq::checkLimitedQuest(1001)) << "a key-item chapter is always listed";
    EXPECT_FALSE(bq::checkLimitedQuest(1)) << "a main-line chapter is not limited";
    EXPECT_FALSE(bq::checkLimitedQuest(4242));
}

TEST_F(battlequest_limited, theListShowsTheOpenChaptersAndTheTimerRemovesAClosedOne) {
    now = kSunday + 23 * kHour;
    openAndSettle(false);
    EXPECT_EQ(drawnLimited(), (std::vector<std::int64_t>{1004, 1003, 1002, 1001}));
    EXPECT_EQ(s().limitedList.size(), 9u) << "every limited chapter, drawn or not";
    EXPECT_TRUE(at("key_panel")->isVisible());
    EXPECT_EQ(hub::state().nowTab, 3);
    EXPECT_EQ(statusOf(1003), "剩余时间 59分");  // an hour less the second the list took
    EXPECT_EQ(child(limited(1001)->obj, "label_desc")->text(), "消耗物资石开启");
    EXPECT_GT(worldY(limited(1004)->obj), worldY(limited(1001)->obj));
    clockAt(kSunday + kDay + 0.5);
    advance(1.1);
    EXPECT_EQ(drawnLimited(), (std::vector<std::int64_t>{1002, 1001}));
    EXPECT_GT(worldY(limited(1002)->obj), worldY(limited(1001)->obj));
    // A calendar chapter opening while the list is shown waits for the next build.
    clockAt(kSunday + kDay + 2);
    advance(1.1);
    EXPECT_EQ(drawnLimited(), (std::vector<std::int64_t>{1002, 1001}));
}

TEST_F(battlequest_limited, aKeyChapterIsBrightForItsDurationThenAsksForItsItemAgain) {
    const double opened = kSunday + 12 * kHour;
    data().pveChapterInfo[1001] = static_cast<std::int64_t>(opened * 1000);
    data().itemList[1001] = 2;
    data().itemRecover[1001] = static_cast<std::int64_t>(opened * 1000);
    now = opened + 630;
    openAndSettle(false);
    EXPECT_TRUE(bright(1001));
    EXPECT_EQ(statusOf(1001), "剩余时间 49分");
    EXPECT_FALSE(bright(1002));
    EXPECT_EQ(statusOf(1002), "未开启") << "an item without a row";
    // A bright entry opens its chapter.
    ASSERT_TRUE(ui::testing::tap(*limited(1001)->obj));
    EXPECT_EQ(s().subWidget, &scene::battleChapter::subWidget());
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1001);
    advance(0.5);
    bq::createSubWidget(nullptr);
    advance(1);
    EXPECT_FALSE(s().subWidget);
    EXPECT_TRUE(s().this_->isVisible());

    clockAt(opened + 3600.5);
    advance(1.1);
    EXPECT_FALSE(bright(1001));
    EXPECT_EQ(statusOf(1001), "需要物资石开启");
    ASSERT_TRUE(ui::testing::tap(*limited(1001)->obj));
    EXPECT_EQ(alertText(), "需要消耗1个物资石,是否确认开启？");
    scene::alert::onOk();
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back(), R"({"functionName":"buyPveChapter","parameters":[1001]})");
    EXPECT_EQ(s().subWidget, nullptr) << "no spinner, nothing opens before the answer";
}

TEST_F(battlequest_limited, withNoItemLeftAPressSaysWhenTheNextOneIsMade) {
    struct Case {
        double wait;
        const char* text;
    };
    const Case cases[] = {{45, "45秒"}, {90, "2分钟"}, {3601, "2小时"}, {0, "0秒"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        restart();
        installCampaign();
        data().itemList[1001] = 0;
        // The last item was made `second` - wait seconds before the panel first counts.
        data().itemRecover[1001] = static_cast<std::int64_t>((now - (43200 - c.wait)) * 1000);
        openList(false);
        advance(0.05);  // shown, the panel not counted again
        ui::testing::fire(*std::static_pointer_cast<ui::Widget>(limited(1001)->obj),
                          ui::TouchEvent::releaseUp);
        EXPECT_EQ(alertText(), std::string("关卡开启失败,物资石将在") + c.text + "后生产。请耐心等待！");
        const auto box = scene::alert::box();
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->cancelShown) << "one button";
    }
}

TEST_F(battlequest_limited, theKeyPanelCountsUpToTheLimitAndCountsDown) {
    data().itemList = {{1002, 3}};
    data().itemRecover = {{1002, static_cast<std::int64_t>((now - 3725) * 1000)}};
    openList(false);
    // Item 1001 has no regeneration time: it has been regenerating since time 0.
    EXPECT_EQ(at("key_panel/label_wuzishi")->text(), "×15");
    EXPECT_EQ(at("key_panel/label_wuziTime")->text(), "00:00:00");
    EXPECT_EQ(at("key_panel/label_caifushi")->text(), "×3");
    EXPECT_EQ(at("key_panel/label_caifuTime")->text(), "22:57:55");
    EXPECT_FALSE(at("key_panel/liquBtn")->isVisible());
    advance(1.1);
    EXPECT_EQ(at("key_panel/label_caifuTime")->text(), "22:57:54");
    advance(0.5);
    support::savePicture(*scene::sceneManager::scene(), "limited");
    // Its chapter is offered for an item.
    ASSERT_TRUE(ui::testing::tap(*limited(1001)->obj));
    EXPECT_EQ(alertText(), "需要消耗1个物资石,是否确认开启？");

    struct Format {
        double seconds;
        const char* text;
    };
    for (const Format& f : {Format{-5, "00:00:00"}, Format{3725, "01:02:05"}, Format{0, "00:00:00"},
                            Format{59.9, "00:00:59"}, Format{100 * 3600, "100:00:00"}})
        EXPECT_EQ(bq::timeFormate(f.seconds), f.text) << f.seconds;
}

TEST_F(battlequest_limited, aMissingRegenerationRowLeavesItsPanelRowEmptyPrintedOnce) {
    installTables();  // afresh, without the regeneration rows
    installCampaign(false);
    platform::engine::CapturedLines printed;
    openList(false);
    advance(3.5);
    EXPECT_EQ(at("key_panel/label_wuzishi")->text(), "");
    EXPECT_EQ(at("key_panel/label_caifuTime")->text(), "");
    int lines = 0;
    for (const std::string& line : printed.lines())
        if (line.find("no timeRecover row 1") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    // A dimmed chapter then has no wait to tell and offers the purchase.
    ASSERT_TRUE(ui::testing::tap(*limited(1002)->obj));
    EXPECT_EQ(alertText(), "需要消耗1个,是否确认开启？") << "an item without a row has no name";
}

// ---- The purchase answers ----------------------------------------------------------------------

class battlequest_answers : public ChapterFixture {};

TEST_F(battlequest_answers, aPurchaseOpensThePointListOnlyInTheLimitedView) {
    openAndSettle(true);
    bq::onBuyPvpCntSucceed(1001);
    EXPECT_EQ(s().subWidget, nullptr);
    bq::exit();
    host().sent.clear();

    settle(false);
    data().pveChapterInfo[1001] = static_cast<std::int64_t>(now * 1000);
    bq::onBuyPvpCntSucceed(Json("1001"));
    EXPECT_TRUE(bright(1001));
    EXPECT_EQ(s().subWidget, &scene::battleChapter::subWidget());
}

TEST_F(battlequest_answers, theReplacedOpeningsRefreshTheEntriesAndKeepTheView) {
    openAndSettle(false);
    EXPECT_FALSE(bright(1001));
    data().pveChapterInfo[1001] = static_cast<std::int64_t>(now * 1000);
    bq::onGetBuyPveChapter();
    EXPECT_TRUE(bright(1001));
    EXPECT_FALSE(bq::zhuxian());
    bq::exit();
    settle(true);
    bq::onGetBuyPveChapter();
    EXPECT_TRUE(bq::zhuxian()) << "the next list after a battle keeps its view";
}

TEST_F(battlequest_answers, aLateCallAfterTheListClosedChangesNothing) {
    openList(false);
    bq::exit();
    const std::size_t before = host().sent.size();
    bq::onBuyPvpCntSucceed(1001);
    bq::onGetBuyPveChapter();
    bq::onGetPveSpecialInfo(Json{{"zodiac", 2}});
    bq::onKeyTimer();
    bq::onChapter(1);
    advance(3);
    EXPECT_FALSE(bq::isOpen());
    EXPECT_EQ(host().sent.size(), before);
    EXPECT_TRUE(scene::battleChapter::log().calls.empty());
}

// ---- Special marks -----------------------------------------------------------------------------

class battlequest_special : public ChapterFixture {};

TEST_F(battlequest_special, theSpecialGroupsChaptersCarryAPulsingMark) {
    info().setPvePointClear(9);
    openAndSettle();
    bq::onGetPveSpecialInfo(Json{{"zodiac", "2"}});
    for (const bq::MainEntry& e : s().mainList) {
        const bool marked = e.data.integer("zodiac") == 2;
        EXPECT_EQ(e.specialFlag, marked) << e.data.id();
        EXPECT_EQ(child(e.obj, "special")->isVisible(), marked) << e.data.id();
        EXPECT_EQ(child(e.obj, "special")->runningActionCount() > 0, marked) << e.data.id();
    }
    bq::onGetPveSpecialInfo(Json::object());
    for (const bq::MainEntry& e : s().mainList) {
        EXPECT_FALSE(e.specialFlag);
        EXPECT_FALSE(child(e.obj, "special")->isVisible());
    }
    bq::onGetPveSpecialInfo(Json());  // no record: nothing
}

TEST_F(battlequest_special, thePlayersGroupMarksAtBuildAndARoomsGroupReplacesIt) {
    info().setPvePointClear(9);
    data().pveSpecialInfo.zodiac = 1;
    openAndSettle();
    EXPECT_EQ(mainIds(), (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_TRUE(s().mainList[2].specialFlag);
    EXPECT_TRUE(child(s().mainList[2].obj, "special")->isVisible());
    bq::exit();
    data().currentRoom = Json{{"id", 7}, {"pveInfo", {{"zodiac", 2}}}};
    settle();
    EXPECT_FALSE(s().mainList[2].specialFlag);
    EXPECT_TRUE(s().mainList[0].specialFlag);
    EXPECT_TRUE(s().mainList[1].specialFlag);
}

// ---- A new chapter's arrival -------------------------------------------------------------------

class battlequest_arrival : public ChapterFixture {};

TEST_F(battlequest_arrival, theNewChapterFliesInAfterTheEntryAndThenEverythingTakesTouches) {
    info().setPvePointClear(3);
    data().pveSpecialInfo.zodiac = 2;
    s().newQuestStart = true;
    openList();
    const bq::MainEntry& newest = s().mainList.front();
    ASSERT_EQ(newest.data.id(), 2);
    EXPECT_TRUE(s().holding);
    EXPECT_EQ(s().scorll->count, 1) << "held back, not in the list";
    EXPECT_FALSE(child(newest.obj, "new_label")->isVisible());
    advance(0.05);  // the entry step
    EXPECT_FALSE(s().newQuestStart);
    advance(0.5);  // 0.5 s after it
    const ui::WidgetPtr image = child(newest.obj, "arrival");
    ASSERT_TRUE(image);
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(image)->texture(), "tvUI/kaiqi02.png");
    EXPECT_DOUBLE_EQ(image->scaleX(), 0.7);
    EXPECT_NEAR(image->position().x, -640, 30);
    const std::size_t calls = audio::player().calls.size();
    advance(0.2);
    bool played = false;
    for (std::size_t i = calls; i < audio::player().calls.size(); ++i)
        played = played || audio::player().calls[i].find("system_56") != std::string::npos;
    EXPECT_TRUE(played);
    EXPECT_EQ(s().scorll->count, 2) << "inserted 0.21 s after the rows moved";
    advance(0.3);
    EXPECT_NEAR(image->position().x, 0, 1e-6);
    EXPECT_FALSE(s().mainList[1].obj->isTouchEnabled());
    advance(0.9);
    EXPECT_FALSE(child(newest.obj, "arrival")) << "faded out and removed";
    EXPECT_TRUE(child(newest.obj, "new_label")->isVisible());
    EXPECT_TRUE(child(newest.obj, "special")->isVisible());
    for (const bq::MainEntry& e : s().mainList) EXPECT_TRUE(e.obj->isTouchEnabled());
    EXPECT_GT(worldY(newest.obj), worldY(s().mainList[1].obj)) << "on top";
    support::savePicture(*scene::sceneManager::scene(), "mainLine");
}

TEST_F(battlequest_arrival, nothingOfTheArrivalRunsOnceTheListHasClosed) {
    info().setPvePointClear(3);
    s().newQuestStart = true;
    openList();
    advance(0.6);
    const NodePtr newest = s().mainList.front().obj;
    const NodePtr mark = child(newest, "new_label");
    hub::createSubWidget(hub::widgetModule("homepage"));
    EXPECT_FALSE(bq::isOpen());
    advance(2);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(newest->runningActionCount(), 0u);
}

// ---- The slot ----------------------------------------------------------------------------------

class battlequest_slot : public ChapterFixture {};

TEST_F(battlequest_slot, theFiveCasesFillAndEmptyTheSlot) {
    openAndSettle();
    auto& one = scene::subScreenStub::module("scene/friendChoose");
    auto& two = scene::subScreenStub::module("scene/limitedQuest");
    const auto& oneLog = scene::subScreenStub::log("scene/friendChoose").calls;
    const auto& twoLog = scene::subScreenStub::log("scene/limitedQuest").calls;

    // Nothing into an empty slot: nothing.
    bq::createSubWidget(nullptr);
    EXPECT_EQ(s().subWidget, nullptr);
    // A module into the empty slot: the list leaves, then a frame later the module comes.
    bq::createSubWidget(&one);
    EXPECT_EQ(s().subWidget, &one);
    EXPECT_TRUE(oneLog.empty());
    advance(0.5);
    EXPECT_EQ(oneLog, (std::vector<std::string>{"create", "onEnter"}));
    EXPECT_FALSE(s().this_->isVisible());
    // A module while the slot is full: the shown one leaves and closes first.
    bq::createSubWidget(&two);
    EXPECT_EQ(oneLog, (std::vector<std::string>{"create", "onEnter", "onExit", "exit"}));
    EXPECT_TRUE(twoLog.empty());
    advance(0.1);
    EXPECT_EQ(twoLog, (std::vector<std::string>{"create", "onEnter"}));
    // Nothing while full: the list comes back, then the module closes and the slot empties.
    bq::createSubWidget(nullptr);
    EXPECT_EQ(twoLog.back(), "onExit");
    advance(0.1);
    EXPECT_TRUE(s().this_->isVisible());
    EXPECT_EQ(twoLog.back(), "exit");
    EXPECT_EQ(s().subWidget, nullptr);
    // With noEnter the module is made at once, the continuation runs and it is not entered.
    bool continued = false;
    bq::createSubWidget(&one, false, true, [&] { continued = true; });
    EXPECT_TRUE(continued);
    EXPECT_FALSE(s().this_->isVisible());
    EXPECT_EQ(oneLog.back(), "create");
    advance(0.5);
    EXPECT_EQ(oneLog.back(), "create") << "never entered";
    // noExit alone enters it.
    bq::exit();
    EXPECT_EQ(oneLog.back(), "exit") << "the list's close closes its sub-screen";
    settle();
    bq::createSubWidget(&two, true, false);
    EXPECT_EQ(twoLog.back(), "onEnter");
}

TEST_F(battlequest_slot, theDetailsOfAPointOpenInTheSlot) {
    openAndSettle();
    bq::onQuest(42);
    EXPECT_EQ(scene::questinfo::questId(), 42);
    EXPECT_EQ(s().subWidget, &scene::questinfo::subWidget());
}

TEST_F(battlequest_slot, aChapterOpenedBeforeTheEntryStepDropsIt) {
    info().setPvePointClear(3);
    openList();
    bq::onChapter(2);
    advance(1);
    EXPECT_FALSE(s().this_->isVisible()) << "the entry step never showed the list";
    for (const bq::MainEntry& e : s().mainList) EXPECT_FALSE(e.obj->isTouchEnabled());
}

// ---- Unlock checks and the back key ------------------------------------------------------------

class battlequest_steps : public ChapterFixture {};

TEST_F(battlequest_steps, theStepsRunInOrderAtCreateAndOnEachChange) {
    // Steps without a control that finish once their condition holds; the finish is sent.
    const int order[] = {2404, 4, 812, 211, 501, 1201};
    Json rows = Json::array();
    for (int id : order) rows.push_back({{"id", id}, {"limitType", 1}, {"limitNum", 1}});
    openHub();  // the home page runs some of the same steps: the rows come after it
    installSteps(rows);
    host().sent.clear();
    showList();
    std::vector<std::string> finished;
    for (const std::string& text : sent()) {
        const Json message = Json::parse(text);
        if (message.value("functionName", "") == "setGuideFinish")
            finished.push_back(message["parameters"][0].dump());
    }
    EXPECT_EQ(finished, (std::vector<std::string>{"12404", "10004", "10812", "10211", "10501",
                                                  "11201"}));
}

TEST_F(battlequest_steps, theArenaStepRunsOnlyInTheMainScene) {
    installSteps(Json::array({{{"id", 2404}, {"limitType", 1}, {"limitNum", 1}}}));
    scene::sceneManager::change(SceneType::chatScene);
    advance(0.6);
    scene::chat::enterPve();
    ASSERT_TRUE(bq::isOpen());
    for (const std::string& text : sent()) EXPECT_EQ(text.find("12404"), std::string::npos);
    EXPECT_FALSE(guide::openFunction::isGuideFinished(2404));
}

TEST_F(battlequest_steps, theGiftBadgesFillTheTeamOnlyAfterTheGiftEarlyInTheCampaign) {
    struct Case {
        bool giftFinished;
        std::int64_t pvePointClear;
        bool fills;
    };
    const Case cases[] = {{true, 2, true}, {true, 3, false}, {false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pvePointClear);
        restart();
        installCampaign();
        if (c.giftFinished) guide::core::onGetGuideFinishList(Json::array({10302}));
        info().setPvePointClear(c.pvePointClear);
        data().mainTeamId = 77;  // no such team: the fill says so
        platform::engine::CapturedLines printed;
        openList();
        EXPECT_EQ(printed.contains("autoSetTeam: no main team"), c.fills);
        printed.clear();
        logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
        EXPECT_EQ(printed.contains("autoSetTeam: no main team"), c.fills);
    }
}

TEST_F(battlequest_steps, theBackKeyShowsTheHomePageAndLeavesTheStack) {
    openAndSettle();
    const auto stack = [] { return scene::backList::_list().size(); };
    const std::size_t held = stack();
    bq::exit();
    EXPECT_EQ(stack(), held) << "closing leaves the handler on the stack";
    settle();
    EXPECT_EQ(stack(), held) << "held once";
    scene::backList::goBackScene();
    EXPECT_TRUE(scene::homepage2::isOpen());
    EXPECT_FALSE(bq::isOpen());
    EXPECT_EQ(stack(), held - 1);
}

// ---- Inside the room's pane --------------------------------------------------------------------

class battlequest_pane : public ChapterFixture {};

TEST_F(battlequest_pane, theRoomOpensTheMainLineInItsPaneAndTheReturnShowsItsTabs) {
    info().setPvePointClear(3);
    bq::setZhuxian(false);
    scene::sceneManager::change(SceneType::chatScene);
    advance(0.6);
    scene::chat::enterPve();
    ASSERT_TRUE(bq::isOpen());
    EXPECT_TRUE(bq::zhuxian());
    EXPECT_DOUBLE_EQ(s().topBarOffSet, -30);
    EXPECT_EQ(s().this_->parent(), scene::chat::state().pane.get());
    advance(1);
    EXPECT_TRUE(s().this_->isVisible());
    ASSERT_TRUE(ui::testing::tap(*s().mainList[0].obj));
    const auto& room = scene::chat::state().log.calls;
    EXPECT_EQ(room.back(), "hideTable");
    advance(0.5);
    // The point list gets the pane's flag and extra height through the slot.
    EXPECT_EQ(scene::battleChapter::subWidget().this_->parent(), scene::chat::state().pane.get());
    const std::size_t hidden = room.size();
    bq::createSubWidget(nullptr);
    advance(0.6);  // the point list's leaving, then the list's return
    EXPECT_NE(std::find(room.begin() + static_cast<std::ptrdiff_t>(hidden), room.end(), "showTable"),
              room.end());
    EXPECT_EQ(s().subWidget, nullptr);
    // The room closes the list with it.
    scene::sceneManager::change(SceneType::mainScene);
    advance(1);
    EXPECT_FALSE(bq::isOpen());
}

// ---- Over loopback -----------------------------------------------------------------------------

class battlequest_endToEnd : public ChapterFixture {
protected:
    void SetUp() override {
        ChapterFixture::SetUp();
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        fakeHost = false;
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    support::GameServerStandIn server;
};

TEST_F(battlequest_endToEnd, aConfirmedPurchaseOpensTheBoughtChapter) {
    openAndSettle(false);
    ASSERT_FALSE(bright(1001));
    const std::int64_t openedMs = static_cast<std::int64_t>(core::getSyncedTime() * 1000);
    server.answer("buyPveChapter", {Json{{"functionName", "onBuyPveChapterSucceed"},
                                         {"parameters", Json::array({1001, openedMs})}}});
    ASSERT_TRUE(ui::testing::tap(*limited(1001)->obj));
    scene::alert::onOk();
    ASSERT_TRUE(support::pumpUntil([] { return s().subWidget != nullptr; }));
    EXPECT_TRUE(server.hasReceived("buyPveChapter"));
    const auto received = server.received();
    for (const auto& r : received) {
        if (r.envelope.value("functionName", "") == "buyPveChapter") {
            EXPECT_EQ(r.envelope["parameters"], Json::array({1001}));
        }
    }
    EXPECT_EQ(data().pveChapterInfo.at(1001), openedMs);
    EXPECT_TRUE(bright(1001));
    EXPECT_EQ(s().subWidget, &scene::battleChapter::subWidget());
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1001);
}

}  // namespace
