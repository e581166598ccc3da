// The point list as the chapter list opens it on the hub: which points it lists and how it marks
// them, the star row and its arrow, the stamina check of a press with the room's half cost, the
// purchase offer, the slot with team confirmation and the helper choice, the arrival of a new
// point, the back key, and the purchase and the start over loopback.
#include "scene/battleChapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/globals.h"
#include "guide/core.h"
#include "handler/all.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "pointsFixture.h"
#include "scene/backList.h"
#include "scene/battlequest.h"
#include "scene/buy.h"
#include "scene/chat.h"
#include "scene/coupePveConfirm.h"
#include "scene/friendChoose.h"
#include "scene/judgeAlert.h"
#include "scene/loadingMin.h"
#include "scene/popupScreens.h"
#include "scene/teamConfirm.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"

namespace {

using namespace pointsTest;
namespace bc = scene::battleChapter;
namespace bq = scene::battlequest;
namespace team = scene::teamConfirm;

constexpr double kNow = 1798329600;  // the synced clock of the tests (s)

class PointList : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        core::onSyncTime(kNow * 1000);
    }
    // The hub, the chapter list, then the point list of the chapter entered.
    // With newQuestStart it stops as soon as the list has entered (its arrival is to come).
    void openChapter(std::int64_t chapter, bool newQuestStart = false) {
        if (!hub::isLive()) openHub();
        if (!bq::isOpen()) {
            bq::setZhuxian(true);
            hub::createSubWidget(hub::widgetModule("battleQuest"));
            advance(1.1);
        }
        bc::fields().newQuestStart = newQuestStart;
        bq::onChapter(chapter);
        if (newQuestStart) {
            for (int i = 0; i < 120 && !bc::isOpen(); ++i) frames(1);
        } else {
            advance(1.5);  // the chapter list's leaving, a frame, then the entries' slide
        }
        ASSERT_TRUE(bc::isOpen());
    }
    static bc::State& s() { return bc::state(); }
    static std::vector<std::int64_t> ids() {
        std::vector<std::int64_t> out;
        for (const bc::Entry& e : s().btnList) out.push_back(e.data.id());
        return out;
    }
    static bc::Entry* entry(std::int64_t id) {
        for (bc::Entry& e : s().btnList)
            if (e.data.id() == id) return &e;
        return nullptr;
    }
    static ui::WidgetPtr child(const NodePtr& parent, const std::string& name) {
        return scene::tool::findChild(parent, name);
    }
    static bool shown(std::int64_t id, const char* mark) {
        const ui::WidgetPtr w = child(entry(id)->obj, mark);
        return w && w->isVisible();
    }
    static std::string text(std::int64_t id, const char* label) {
        return child(entry(id)->obj, label)->text();
    }
    // The stars of an entry's row: lit or not, left to right, and their x in the row.
    static std::vector<bool> stars(std::int64_t id) {
        std::vector<bool> out;
        const ui::WidgetPtr row = child(entry(id)->obj, "star_layout");
        for (const NodePtr& star : row->children())
            out.push_back(scene::tool::findChild(star, "img")->isVisible());
        return out;
    }
    void press(std::int64_t id) { ASSERT_TRUE(ui::testing::tap(*entry(id)->obj)); }
    // The frames until the held entry's arrival image is up (null after two seconds).
    ui::WidgetPtr arrivalOf(std::int64_t id) {
        for (int i = 0; i < 120; ++i) {
            if (const ui::WidgetPtr image = child(entry(id)->obj, "arrival")) return image;
            frames(1);
        }
        return nullptr;
    }
    // A room whose special record gives the points their bonus kinds until expireMs.
    static void enterRoom(const Json& kinds, double expireMs) {
        data().currentRoom = Json{{"id", 77},
                                  {"pveInfo", {{"expireTime", expireMs}, {"point", kinds}}}};
    }
};

// ---- What is listed --------------------------------------------------------------------------

class battleChapter_list : public PointList {};

TEST_F(battleChapter_list, theMainLineReachesTheNextPointAndTheLimitedChapterItsOpenPoints) {
    struct Case {
        const char* what;
        std::int64_t chapter;
        std::int64_t pvePointClear;
        std::set<std::int64_t> pveClear;
        std::vector<std::int64_t> ids;  // top first
        std::vector<std::int64_t> isNew;
    };
    const std::vector<Case> cases = {
        {"a new player", 1, 0, {}, {1}, {1}},
        {"point 1 cleared", 1, 1, {1}, {2, 1}, {2}},
        {"the chapter cleared", 1, 3, {1, 2, 3}, {3, 2, 1}, {}},
        {"a limited chapter, nothing cleared", 1001, 0, {}, {1003, 1001}, {}},
        {"a limited chapter, its first point cleared", 1001, 0, {1001}, {1003, 1002, 1001}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        info().setPvePointClear(c.pvePointClear);
        data().pveClear = c.pveClear;
        openChapter(c.chapter);
        EXPECT_EQ(ids(), c.ids);
        const bool mainLine = c.chapter == 1;
        for (std::size_t i = 0; i < s().btnList.size(); ++i) {
            const std::int64_t id = s().btnList[i].data.id();
            const bool isNew = std::find(c.isNew.begin(), c.isNew.end(), id) != c.isNew.end();
            EXPECT_EQ(s().btnList[i].newFlag, isNew) << id;
            EXPECT_EQ(shown(id, "new_img"), isNew) << id;
            EXPECT_EQ(shown(id, "clear_img"), mainLine && !isNew) << id;
            if (i > 0) { EXPECT_GT(world(s().btnList[i - 1].obj).y, world(s().btnList[i].obj).y); }
        }
    }
}

TEST_F(battleChapter_list, anEntryShowsItsPointAndTheTitleItsChapter) {
    info().setPvePointClear(1);
    openChapter(1);
    EXPECT_EQ(text(1, "name"), "一");
    EXPECT_EQ(text(1, "event_number"), "2");
    EXPECT_EQ(text(1, "life_number"), "5");
    EXPECT_EQ(text(1, "label_process"), "3");
    EXPECT_EQ(s().widget.at("top_bar/label")->obj->text(), "第一章");
    for (const char* mark : {"e_0", "e_1", "e_2", "e_3"}) EXPECT_FALSE(shown(1, mark));
    // The rows stand 130 apart.
    EXPECT_NEAR(world(entry(2)->obj).y - world(entry(1)->obj).y, 130, 1e-6);
}

TEST_F(battleChapter_list, aChapterWithoutARowListsNothingUnderTheLayoutsTitle) {
    openChapter(42);
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(s().widget.at("top_bar/label")->obj->text(), "章节");
}

TEST_F(battleChapter_list, theRoomsBonusMarksItsPointsWhileUnexpiredAtTheBuild) {
    struct Case {
        const char* what;
        Json kinds;
        double expireMs;
        std::vector<const char*> marks;  // of point 2
        std::string cost;
    };
    const std::vector<Case> cases = {
        {"half cost", {{"2", 2}}, (kNow + 60) * 1000, {"e_1"}, "15"},
        {"double experience", {{"2", 1}}, (kNow + 60) * 1000, {"e_0"}, "30"},
        {"double 神力", {{"2", 4}}, (kNow + 60) * 1000, {"e_3"}, "30"},
        {"expired", {{"2", 2}}, (kNow - 1) * 1000, {}, "30"},
        {"another point", {{"1", 2}}, (kNow + 60) * 1000, {}, "30"},
        {"a kind without a mark", {{"2", 9}}, (kNow + 60) * 1000, {}, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        info().setPvePointClear(1);
        enterRoom(c.kinds, c.expireMs);
        platform::engine::CapturedLines printed;
        openChapter(1);
        std::vector<const char*> marks;
        for (const char* mark : {"e_0", "e_1", "e_2", "e_3"})
            if (shown(2, mark)) marks.push_back(mark);
        EXPECT_EQ(marks.size(), c.marks.size());
        for (std::size_t i = 0; i < std::min(marks.size(), c.marks.size()); ++i)
            EXPECT_STREQ(marks[i], c.marks[i]);
        EXPECT_EQ(text(2, "life_number"), c.cost);
        EXPECT_EQ(printed.contains("bonus kind 9, which has no mark"),
                  std::string(c.what) == "a kind without a mark");
    }
}

TEST_F(battleChapter_list, aHalvedOddCostShowsItsHalf) {
    info().setPvePointClear(0);
    enterRoom({{"1", 2}}, (kNow + 60) * 1000);
    openChapter(1);
    EXPECT_EQ(text(1, "life_number"), "2.5");
}

// ---- The star row ------------------------------------------------------------------------------

class battleChapter_stars : public PointList {};

TEST_F(battleChapter_stars, litStarsComeFirstAndTheClearStarFollowsTheMainLine) {
    struct Case {
        const char* what;
        std::int64_t chapter;
        std::int64_t point;
        std::int64_t pvePointClear;
        std::optional<std::string> judge;
        std::vector<bool> stars;
        std::string handed;  // to the judgement popup
    };
    const std::vector<Case> cases = {
        {"cleared, \"01\"", 1, 1, 1, "01", {true, true, false}, "101"},
        {"cleared, no judge", 1, 1, 1, std::nullopt, {true, false, false}, "1000000000"},
        {"not cleared, \"10\"", 1, 2, 1, std::nullopt, {false, false}, "0000000000"},
        {"limited, \"11\"", 1001, 1001, 200, "11", {true, true, false}, "011"},
        {"a short judge counts the rest unlit", 1, 1, 1, "", {true, false, false}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        info().setPvePointClear(c.pvePointClear);
        data().pveClear = {1001};
        if (c.judge) data().pveJudge[c.point] = *c.judge;
        openChapter(c.chapter);
        EXPECT_EQ(stars(c.point), c.stars);
        EXPECT_EQ(entry(c.point)->starText, c.handed);
    }
}

TEST_F(battleChapter_stars, threeStarsSpreadOverTheRowAndAPointWithoutConditionsHasNone) {
    info().setPvePointClear(2);
    openChapter(1);
    const ui::WidgetPtr row = child(entry(1)->obj, "star_layout");
    std::vector<double> xs;
    for (const NodePtr& star : row->children()) xs.push_back(world(star).x - world(row).x + 50);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 18, 1e-6);
    EXPECT_NEAR(xs[1], 50, 1e-6);
    EXPECT_NEAR(xs[2], 82, 1e-6);
    EXPECT_TRUE(child(entry(1)->obj, "img_arrow")->isTouchEnabled());
    EXPECT_TRUE(stars(3).empty());
    EXPECT_FALSE(child(entry(3)->obj, "img_arrow")->isTouchEnabled());
}

TEST_F(battleChapter_stars, theArrowOpensTheJudgementOfItsPoint) {
    info().setPvePointClear(1);
    data().pveJudge[1] = "01";
    openChapter(1);
    ASSERT_TRUE(ui::testing::tap(*child(entry(1)->obj, "img_arrow")));
    ASSERT_TRUE(scene::judgeAlert::isOpen());
    EXPECT_EQ(scene::judgeAlert::state().rows.size(), 3u);
    EXPECT_TRUE(s().subWidget == nullptr) << "the arrow is no press on the entry";
}

// ---- A press -----------------------------------------------------------------------------------

class battleChapter_press : public PointList {};

TEST_F(battleChapter_press, enoughStaminaOpensTeamConfirmationForThePoint) {
    info().setPvePointClear(1);
    info().setActive(5);  // point 1 costs 5
    openChapter(1);
    int& clicks = counter("CLICK_OPEN_FUNCTION_402");
    press(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s().subWidget, &team::subWidget());
    EXPECT_EQ(team::state().questId, 1);
    advance(0.5);  // the list's leaving, then a frame
    EXPECT_FALSE(s().this_->isVisible());
    EXPECT_EQ(team::log().calls, (std::vector<std::string>{"create", "onEnter"}));
    // A press while the slot is full only clicks.
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(entry(2)->obj),
                      ui::TouchEvent::releaseUp);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(team::state().questId, 1);
}

TEST_F(battleChapter_press, tooLittleStaminaAsksForALevelOrOffersThePurchase) {
    struct Case {
        const char* what;
        std::int64_t point;
        std::int64_t stamina;
        std::string box;  // "" when team confirmation opens
    };
    const std::vector<Case> cases = {
        {"one short", 2, 29, bc::kPurchaseText},
        {"the cap below the cost", 3, 99, bc::kLevelUpText},
        {"equal", 2, 30, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        info().setPvePointClear(2);
        info().setActive(c.stamina);
        openChapter(1);
        press(c.point);
        if (c.box.empty()) {
            EXPECT_EQ(s().subWidget, &team::subWidget());
            EXPECT_FALSE(scene::alert::this_());
            continue;
        }
        EXPECT_EQ(alertText(), c.box);
        EXPECT_EQ(s().subWidget, nullptr);
        const auto box = scene::alert::box();
        ASSERT_TRUE(box);
        if (c.box == bc::kLevelUpText) {
            EXPECT_NE(box->okShown, box->cancelShown) << "one button";
        } else {
            EXPECT_EQ(box->okLabel, "购买活力");
            EXPECT_EQ(box->cancelLabel, "取 消");
        }
    }
    EXPECT_TRUE(sentOf("buyActive").empty());
}

TEST_F(battleChapter_press, theRoomsHalfCostCountsFromTheBuildUntilTheListIsBuiltAgain) {
    info().setPvePointClear(2);
    info().setActive(15);
    enterRoom({{"2", 2}}, (kNow + 60) * 1000);
    openChapter(1);
    EXPECT_EQ(text(2, "life_number"), "15");
    // Past the expiry the list keeps what it was built with.
    core::onSyncTime((kNow + 120) * 1000);
    press(2);
    EXPECT_EQ(s().subWidget, &team::subWidget());
    // Built again, the cost is whole.
    bc::exit();
    openChapter(1);
    EXPECT_EQ(text(2, "life_number"), "30");
    press(2);
    EXPECT_EQ(alertText(), bc::kPurchaseText);
    // A half cost of an odd point needs its whole half: 2 fails 2.5, 3 passes.
    enterRoom({{"1", 2}}, (kNow + 600) * 1000);
    scene::alert::exit();
    bc::exit();
    openChapter(1);
    info().setActive(2);
    press(1);
    EXPECT_EQ(alertText(), bc::kPurchaseText);
    scene::alert::exit();
    info().setActive(3);
    press(1);
    EXPECT_EQ(s().subWidget, &team::subWidget());
}

TEST_F(battleChapter_press, thePurchaseOpensTheDialogAFrameLaterAndItsOkSendsAndWaits) {
    info().setActiveExp(150);  // level 2: cap 100
    info().setPvePointClear(2);
    info().setActive(7);
    openChapter(1);
    press(2);
    host().sent.clear();
    scene::alert::onOk();
    EXPECT_FALSE(scene::buy::isOpen()) << "a frame later";
    advance(0.05);
    ASSERT_TRUE(scene::buy::isOpen());
    const scene::buy::BuyDialog& dialog = *scene::buy::shown();
    EXPECT_EQ(dialog.title, "恢复活力");
    EXPECT_EQ(dialog.label, "当前活力");
    EXPECT_EQ(dialog.value, "7/100");
    EXPECT_EQ(dialog.effect, "此次操作将回复全部活力");
    EXPECT_EQ(dialog.priceRow, 2);
    EXPECT_TRUE(sentNames().empty());
    scene::buy::pressConfirm();
    EXPECT_EQ(sentOf("buyActive").size(), 1u);
    EXPECT_TRUE(scene::loadingMin::shown());
}

TEST_F(battleChapter_press, thePurchaseStepDiesWithTheList) {
    info().setPvePointClear(2);
    info().setActive(7);
    openChapter(1);
    press(2);
    scene::alert::onOk();
    bc::exit();
    advance(0.5);
    EXPECT_FALSE(scene::buy::isOpen());
}

// ---- The slot ----------------------------------------------------------------------------------

class battleChapter_slot : public PointList {};

TEST_F(battleChapter_slot, theReturnShowsTheListAndEmptiesTheSlotOnceTheTopBarIsIn) {
    info().setPvePointClear(1);
    info().setActive(100);
    openChapter(1);
    press(1);
    advance(0.5);
    // Nothing while full: team confirmation leaves (0.3 s) and closes; 0.3 s later the list
    // enters.
    team::onBack();
    advance(0.35);
    EXPECT_EQ(team::log().calls.back(), "exit");
    EXPECT_EQ(s().subWidget, &team::subWidget()) << "the slot empties once the top bar is in";
    advance(0.35);
    EXPECT_TRUE(s().this_->isVisible());
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(entry(1)->obj),
                      ui::TouchEvent::releaseUp);
    EXPECT_EQ(team::log().calls.back(), "exit") << "a press before the bar is in opens nothing";
    advance(0.5);
    EXPECT_EQ(s().subWidget, nullptr);
    press(1);
    EXPECT_EQ(s().subWidget, &team::subWidget());
}

TEST_F(battleChapter_slot, teamConfirmationAndTheLobbyReplaceEachOtherInTheSlot) {
    info().setPvePointClear(1);
    info().setActive(100);
    openChapter(1);
    press(1);
    advance(0.5);
    team::shuangren();
    EXPECT_EQ(scene::coupePveConfirm::state().questId, 1);
    EXPECT_EQ(s().subWidget, &scene::coupePveConfirm::subWidget());
    advance(0.35);  // the confirmation's leaving
    EXPECT_EQ(team::log().calls.back(), "exit");
    EXPECT_TRUE(team::state().data.is_null());
    advance(0.1);
    EXPECT_EQ(scene::coupePveConfirm::log().calls,
              (std::vector<std::string>{"create", "onEnter"}));
    // And back: nothing into an empty slot does nothing.
    bc::createSubWidget(nullptr);
    advance(1);
    EXPECT_EQ(s().subWidget, nullptr);
    bc::createSubWidget(nullptr);
    EXPECT_EQ(s().subWidget, nullptr);
}

TEST_F(battleChapter_slot, aHelperListOpensTheHelperChoiceOnlyWhileOpen) {
    const auto helper = [](const char* name, bool isFriend, std::int64_t tid) {
        return Json{{"charName", name},
                    {"isFriend", isFriend},
                    {"badge", {{"tid", tid}}},
                    {"leader", {{"charId", 1}}}};
    };
    Json nullLeader = helper("N", true, 50);
    nullLeader["leader"] = nullptr;
    const Json list = Json::array(
        {helper("A", false, 50), helper("B", true, 50), nullLeader, helper("C", true, 10)});
    bc::onGetNotFriendUser(list);
    EXPECT_TRUE(scene::friendChoose::log().calls.empty()) << "closed: nothing";
    info().setPvePointClear(1);
    openChapter(1);
    bc::onGetNotFriendUser(list);
    EXPECT_EQ(s().subWidget, &scene::friendChoose::subWidget());
    const Json& shownList = scene::friendChoose::btnList();
    ASSERT_EQ(shownList.size(), 2u);
    EXPECT_EQ(shownList[0]["charName"], "B");
    EXPECT_EQ(shownList[1]["charName"], "A");
    advance(0.5);
    EXPECT_EQ(scene::friendChoose::log().calls, (std::vector<std::string>{"create", "onEnter"}));
}

TEST_F(battleChapter_slot, theBackKeyReturnsToTheChapterListAndLeavesTheStack) {
    info().setPvePointClear(1);
    openChapter(1);
    const auto stack = [] { return scene::backList::_list().size(); };
    const std::size_t held = stack();
    scene::backList::goBackScene();
    EXPECT_EQ(stack(), held - 1);
    advance(1.5);
    EXPECT_FALSE(bc::isOpen());
    EXPECT_EQ(bq::state().subWidget, nullptr);
    EXPECT_TRUE(bq::state().this_->isVisible());
}

TEST_F(battleChapter_slot, closingLeavesTheBackHandlerOnTheStack) {
    openChapter(1);
    const std::size_t held = scene::backList::_list().size();
    bc::exit();
    EXPECT_EQ(scene::backList::_list().size(), held);
}

// ---- The arrival of a new point ----------------------------------------------------------------

class battleChapter_arrival : public PointList {};

TEST_F(battleChapter_arrival, theNewestPointIsHeldBackThenArrivesAndEveryEntryTakesTouches) {
    info().setPvePointClear(2);
    enterRoom({{"1", 3}}, (kNow + 600) * 1000);
    openChapter(1, true);
    const NodePtr newest = entry(3)->obj;
    EXPECT_TRUE(s().holding);
    EXPECT_FALSE(bc::fields().newQuestStart) << "reset on entry";
    for (const bc::Entry& e : s().btnList) EXPECT_FALSE(e.obj->isTouchEnabled());
    const std::size_t calls = platform::engine::audio::player().calls.size();
    const ui::WidgetPtr image = arrivalOf(3);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(image)->texture(), "tvUI/kaiqi01.png");
    advance(2);
    bool played = false;
    for (std::size_t i = calls; i < platform::engine::audio::player().calls.size(); ++i)
        played = played || platform::engine::audio::player().calls[i].find("system_56") !=
                               std::string::npos;
    EXPECT_TRUE(played);
    EXPECT_FALSE(child(newest, "arrival")) << "faded out and removed";
    EXPECT_TRUE(shown(3, "new_img"));
    for (const bc::Entry& e : s().btnList) EXPECT_TRUE(e.obj->isTouchEnabled());
    EXPECT_GT(world(newest).y, world(entry(2)->obj).y) << "on top";
    EXPECT_TRUE(shown(1, "e_2"));
    support::savePicture(*scene::sceneManager::scene(), "pointList");
}

TEST_F(battleChapter_arrival, aSingleEntryArrivesAtOnce) {
    info().setPvePointClear(0);
    openChapter(1, true);
    const ui::WidgetPtr image = arrivalOf(1);
    ASSERT_TRUE(image);
    advance(0.1);
    EXPECT_GT(image->position().x, -600) << "moving already";
    EXPECT_LT(image->position().x, -100);
}

TEST_F(battleChapter_arrival, nothingOfTheArrivalOrThePulsesRunsOnceTheListHasClosed) {
    info().setPvePointClear(2);
    openChapter(1, true);
    advance(0.6);
    const NodePtr newest = entry(3)->obj;
    const NodePtr mark = child(newest, "new_img");
    bc::exit();
    advance(2);
    EXPECT_EQ(newest->runningActionCount(), 0u);
    EXPECT_EQ(mark->runningActionCount(), 0u);
}

// ---- Team confirmation's stand-in ------------------------------------------------------------

class battleChapter_teamConfirm : public PointList {};

TEST_F(battleChapter_teamConfirm, theStartSendsThePointAndTheMainTeamOrTheRoom) {
    info().setPvePointClear(1);
    info().setActive(100);
    data().mainTeamId = 3;
    openChapter(1);
    press(1);
    advance(0.5);
    team::state().data = Json{{"charId", 8}};
    host().sent.clear();
    team::onStart();
    EXPECT_EQ(sentOf("newPveBattle"), (std::vector<Json>{Json::array({1, 3})}));
    team::onStartAnswered();  // one start per answer
    // In the room scene the room's id goes with it.
    data().currentRoom = Json{{"id", 77}};
    scene::sceneManager::change(SceneType::chatScene);
    host().sent.clear();
    team::onStart();
    EXPECT_EQ(sentOf("newPveBattleForRoom"), (std::vector<Json>{Json::array({1, 3, 77})}));
    team::exit();
    EXPECT_TRUE(team::state().data.is_null()) << "exit clears the helper";
}

TEST_F(battleChapter_teamConfirm, inTheRoomsPaneTheListTakesThePanesHeightAndStartsForTheRoom) {
    info().setPvePointClear(1);
    data().mainTeamId = 3;
    data().currentRoom = Json{{"id", 77}};
    scene::sceneManager::change(SceneType::chatScene);
    advance(0.6);
    scene::chat::enterPve();
    ASSERT_TRUE(bq::isOpen());
    advance(1);
    bq::onChapter(1);
    advance(1.5);
    ASSERT_TRUE(bc::isOpen());
    EXPECT_EQ(s().this_->parent(), scene::chat::state().pane.get());
    // The pane's extra height: the list grows by it and by the screen's height above 960.
    EXPECT_DOUBLE_EQ(s().extraHeight, 90);
    const double screenExtra = globals::state().Screen.height - 960;
    EXPECT_DOUBLE_EQ(s().widget.at("scroll")->obj->contentSize().height, 824 + screenExtra + 90);
    info().setActive(100);
    press(1);
    advance(0.5);
    host().sent.clear();
    team::onStart();
    EXPECT_EQ(sentOf("newPveBattleForRoom"), (std::vector<Json>{Json::array({1, 3, 77})}));
    // With the extra height the root stands that much higher.
    const NodePtr pane = scene::chat::state().pane;
    bc::exit();
    const double flat = bc::create(pane, {}, true, 0.0)->position().y;
    EXPECT_DOUBLE_EQ(bc::create(pane, {}, true, 90.0)->position().y, flat + 90);
}

// ---- Over loopback -----------------------------------------------------------------------------

class battleChapter_endToEnd : public PointList {
protected:
    void SetUp() override {
        PointList::SetUp();
        scene::popupScreens::install();
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    std::vector<Json> receivedOf(const std::string& name) {
        std::vector<Json> out;
        for (const auto& r : server.received())
            if (r.envelope.value("functionName", "") == name)
                out.push_back(r.envelope.value("parameters", Json::array()));
        return out;
    }
    static int analyticsBuys(const Json& args) {
        int count = 0;
        for (const auto& call : platform::host::bridgeCalls())
            count += call.methodName == "umengBuy" && call.args == args;
        return count;
    }
    support::GameServerStandIn server;
};

TEST_F(battleChapter_endToEnd, aBoughtRefillIsReportedOnceTheServerAccepts) {
    info().setPvePointClear(2);
    info().setActive(7);
    info().setDiamonds(100);
    openChapter(1);
    press(2);
    scene::alert::onOk();
    ASSERT_TRUE(support::pumpUntil([] { return scene::buy::isOpen(); }));
    server.answer("buyActive", {Json{{"functionName", "onBuyActiveSucceed"},
                                     {"parameters", Json::array()}}});
    scene::buy::pressConfirm();
    EXPECT_EQ(analyticsBuys(Json::array({"2", "1", "50"})), 0) << "not before the answer";
    ASSERT_TRUE(support::pumpUntil([] { return alertText() == "购买成功"; }));
    EXPECT_EQ(receivedOf("buyActive").size(), 1u);
    EXPECT_EQ(analyticsBuys(Json::array({"2", "1", "50"})), 1);
    ASSERT_TRUE(support::pumpUntil([] { return !scene::loadingMin::shown(); }));
}

TEST_F(battleChapter_endToEnd, anUnansweredRefillIsNeverReported) {
    info().setPvePointClear(2);
    info().setActive(7);
    openChapter(1);
    press(2);
    scene::alert::onOk();
    ASSERT_TRUE(support::pumpUntil([] { return scene::buy::isOpen(); }));
    scene::buy::pressConfirm();
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("buyActive"); }));
    advance(6);
    EXPECT_FALSE(scene::loadingMin::shown()) << "the spinner gives up by itself";
    for (const auto& call : platform::host::bridgeCalls()) EXPECT_NE(call.methodName, "umengBuy");
}

TEST_F(battleChapter_endToEnd, aPointsStartReachesTheGameServer) {
    info().setPvePointClear(1);
    info().setActive(100);
    data().mainTeamId = 2;
    openChapter(1);
    press(2);
    ASSERT_TRUE(support::pumpUntil([] { return scene::teamConfirm::state().open; }));
    // Point 2 at clear 1 starts only once the two-player lesson is done.
    guide::core::onGetGuideFinishList(Json::array({10006}));
    team::onStart();
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("newPveBattle"); }));
    EXPECT_EQ(receivedOf("newPveBattle"), (std::vector<Json>{Json::array({2, 2})}));
}

}  // namespace
