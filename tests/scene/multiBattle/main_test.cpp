// The dungeon map scene on a 10 x 10 map of our own: what a visit builds from the room record,
// taps that walk the player's figure one answered step at a time, the mini-map, the countdown and
// its banners, chests opened and bosses found, the side panels and the badge, and that nothing
// timed outlives the visit.
#include "scene/multiBattle/main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/multiBattle.h"
#include "common/template/data/multiBattleChest.h"
#include "common/template/data/multiBattleItem.h"
#include "common/template/data/multiBattlePoint.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "scene/chat.h"
#include "scene/kit.h"
#include "scene/multiBattle/easyChat.h"
#include "scene/multiBattle/shop.h"
#include "scene/multiBattle/team.h"
#include "scene/popupScreens.h"
#include "scene/pveResult.h"
#include "scene/sceneManager.h"
#include "scene/tips.h"
#include "support/pictures.h"
#include "support/screen.h"
#include "support/table_rows.h"

namespace {

namespace map = scene::multiBattle::main;
namespace mb = logic::multiBattle;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
namespace gt = common::template_::data::gametemplate;
namespace tables = common::template_::data;
using logic::userdata::data;
namespace SceneType = scene::sceneManager::SceneType;

constexpr int kTimeLimit = 30;  // minutes

using P = std::pair<double, double>;
P xy(platform::engine::Vec2 v) { return {v.x, v.y}; }

// Ten rows of ten: a wall at (5, 8) and at (9, 2).
std::string walls() {
    std::string out;
    for (int y = 1; y <= 10; ++y) {
        std::string row(10, '0');
        if (y == 8) row[4] = '1';
        if (y == 2) row[8] = '1';
        out += (y > 1 ? "," : "") + row;
    }
    return out;
}

class multiBattleMap : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        scene::popupScreens::install();
        popup::Screens screens = popup::installedScreens();
        screens.messageBox = [this](const std::string& text, popup::MessageBox box) {
            boxes.push_back(text);
            lastBox = std::move(box);
        };
        screens.openSpinner = [this](bool) { boxes.push_back("spinner"); };
        screens.closeSpinner = [this](bool now) { boxes.push_back(now ? "spinner closed now" : "spinner closed"); };
        popup::install(std::move(screens));
        core::setIsClient(true);
        data().UserInfo.record = {{"id", 5}, {"charId", 5}};
        data().currentRoom.emplace();
        data().currentRoom->id = 77;
        gt::Registry registry;
        registry.add(support::tableFromObjects(
            support::withoutCheck(tables::multiBattle::schema()),
            Json::array({{{"id", 3}, {"name", "试炼"}, {"tmx_res", "map3"}, {"map_size", "10,10"},
                          {"wall_flag", walls()}, {"time_limit", kTimeLimit}},
                         {{"id", 4}, {"name", "小室"}, {"tmx_res", "map4"}, {"map_size", "6,6"},
                          {"wall_flag", "000000,000000,000000,000000,000000,000000"},
                          {"time_limit", kTimeLimit}}})));
        registry.add(support::tableFromObjects(
            support::withoutCheck(tables::multiBattlePoint::schema()),
            Json::array({{{"id", 1}, {"name", "炎魔"}}, {{"id", 2}, {"name", "冰龙"}}})));
        registry.add(support::tableFromObjects(
            support::withoutCheck(tables::multiBattleChest::schema()),
            Json::array({{{"id", 1}, {"name", "宝箱"}, {"reward_list", "-1,100|1,1"}}})));
        registry.add(support::tableFromObjects(support::withoutCheck(tables::multiBattleItem::schema()),
                                               Json::array({{{"id", 1}, {"name", "圣火令"}}})));
        gt::adopt(std::move(registry));
        scene::sceneManager::change(SceneType::chatScene);
        advance(1);
    }

    // Four seats (the player and 9 share (5, 5)), a chest at (7, 5) with a boss on it, a visible
    // boss at (3, 3) and a hidden one at (8, 8); the run started `since` seconds ago.
    static mb::Room room(double since = 60) {
        const double start = core::getSyncedTime() - since;
        const Json record = {
            {"roomId", 7}, {"status", 1}, {"battleTmpId", 3},
            {"endTime", (start + kTimeLimit * 60) * 1000},
            {"playerList", Json::array({
                               {{"charId", 5}, {"charName", "Me"}, {"seat", 1}, {"posX", 5}, {"posY", 5}},
                               {{"charId", 9}, {"charName", "Bo"}, {"seat", 2}, {"posX", 5}, {"posY", 5}},
                               {{"charId", 11}, {"charName", "Cy"}, {"seat", 3}, {"posX", 2}, {"posY", 2}, {"state", 1}},
                               {{"charId", 12}, {"charName", "Di"}, {"seat", 4}, {"posX", 9}, {"posY", 9}},
                           })},
            {"chestList", Json::array({{{"id", 1}, {"templateId", 1}, {"posX", 7}, {"posY", 5}}})},
            {"bossList", Json::array({{{"id", 1}, {"templateId", 1}, {"posX", 3}, {"posY", 3}, {"isHide", false}},
                                      {{"id", 2}, {"templateId", 2}, {"posX", 8}, {"posY", 8}, {"isHide", true}},
                                      {{"id", 3}, {"templateId", 1}, {"posX", 7}, {"posY", 5}, {"isHide", false}}})},
        };
        const auto read = mb::readRoom(record, "test");
        EXPECT_TRUE(read);
        return read ? *read : mb::Room{};
    }
    void enter(const mb::Room& r) {
        map::onEnterMultiBattleRoomSucceed(r);
        advance(1);
        ASSERT_TRUE(map::isBuilt());
    }
    static ui::WidgetPtr at(const std::string& path) {
        const auto* node = map::widget().at(path);
        return node ? node->obj : nullptr;
    }
    // The world point at the middle of a cell.
    static platform::engine::Vec2 cellPoint(std::int64_t x, std::int64_t y) {
        const auto corner = tables::multiBattle::cornerOf({x, y}, 10);
        return map::touchLayer()->worldTransform().apply(
            {static_cast<double>(corner.x) + 64, static_cast<double>(corner.y) + 64});
    }
    static void tapCell(std::int64_t x, std::int64_t y) {
        ui::testing::press(cellPoint(x, y));
        ui::testing::release(cellPoint(x, y));
    }
    // The game actions sent since the last look: "move x,y" or the action's name.
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        for (const auto& sent : host().sent) {
            const Json call = Json::parse(sent.text, nullptr, false);
            if (!call.is_object() || call.value("functionName", "") != "roomAction") continue;
            const Json& parameters = call["parameters"];
            if (parameters.size() < 3 || parameters[1] != "onGameAction") continue;
            const Json move = Json::parse(parameters[2].get<std::string>())[0];
            const std::string name = move["action"];
            out.push_back(name == "move" ? "move " + std::to_string(move["x"].get<int>()) + "," +
                                               std::to_string(move["y"].get<int>())
                                         : name);
        }
        host().sent.clear();
        return out;
    }
    static platform::engine::Vec2 picture(std::int64_t charId) {
        return map::playerFigure(charId)->children().front()->position();
    }
    static double pictureScale(std::int64_t charId) {
        return map::playerFigure(charId)->children().front()->scaleX();
    }
    static std::string tipText() {
        const auto shown = scene::tips::shown();
        return shown ? shown->text : "";
    }

    std::vector<std::string> boxes;
    popup::MessageBox lastBox;
};

// ---- Building ----------------------------------------------------------------------------------

using multiBattleMap_build = multiBattleMap;

TEST_F(multiBattleMap_build, aVisitShowsTheRoomAsRecorded) {
    enter(room());
    EXPECT_EQ(map::tileMap()->name(), "tiled/map3.tmx");
    EXPECT_EQ(map::touchLayer()->contentSize().width, 1280);
    // The seats in the top bar, with their badges and the state icon.
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_TRUE(at("top_layout/player" + std::to_string(seat))->isVisible()) << seat;
        EXPECT_EQ(at("top_layout/player" + std::to_string(seat) + "/seat_img")->texture(),
                  "tvUI/biaoqian0" + std::to_string(seat) + ".png");
    }
    EXPECT_EQ(at("top_layout/player3/name")->text(), "Cy");
    EXPECT_EQ(at("top_layout/player3/state_img")->texture(), "tvUI/multi_state_1.png");
    EXPECT_FALSE(at("top_layout/player1/state_img")->isVisible());
    // Two in one cell at half size, one alone at full size; figures at their cells' corners.
    EXPECT_EQ(xy(map::playerFigure(5)->position()), (P{512, 640}));
    EXPECT_EQ(xy(picture(5)), (P{20, 15}));
    EXPECT_EQ(xy(picture(9)), (P{70, 15}));
    EXPECT_EQ(pictureScale(9), 0.5);
    EXPECT_EQ(xy(picture(11)), (P{27, 17}));
    EXPECT_EQ(pictureScale(11), 1);
    // The chest, the visible and the hidden boss; none for the boss standing on the chest.
    ASSERT_TRUE(map::chestFigure(1));
    EXPECT_EQ(xy(map::chestFigure(1)->position()), (P{768, 640}));
    ASSERT_TRUE(map::bossFigure(1));
    EXPECT_TRUE(map::bossFigure(1)->isVisible());
    ASSERT_TRUE(map::bossFigure(2));
    EXPECT_FALSE(map::bossFigure(2)->isVisible());
    EXPECT_FALSE(map::bossFigure(3));
    EXPECT_FALSE(at("back_btn")->isVisible());
    // The fog around the player once its fades end.
    advance(0.5);
    EXPECT_EQ(map::fogSquare(5, 5)->opacity(), 0);
    EXPECT_EQ(map::fogSquare(4, 6)->opacity(), 50);
    EXPECT_EQ(map::fogSquare(8, 6)->opacity(), 150);
    EXPECT_EQ(map::fogSquare(10, 10)->opacity(), 250);
    EXPECT_EQ(map::fogSquare(5, 5)->localZOrder(), map::kFogZ);
    // The view centred on the player's cell, within the map.
    const double areaHeight = at("map_layout")->contentSize().height;
    EXPECT_EQ(map::touchLayer()->position().x, 320 - 4 * 128);
    EXPECT_EQ(map::touchLayer()->position().y, areaHeight / 2 - 5 * 128);
    EXPECT_EQ(xy(map::tileMap()->position()), xy(map::touchLayer()->position()));
}

TEST_F(multiBattleMap_build, leavingKeepsTheRecordAndDropsTheRest) {
    enter(room());
    map::unreadCnt() = 3;
    map::touchHandler(5, 7);
    map::onMultiBattleMoveSucceed(5, 6, 0);  // the slide and its continuation are under way
    map::onEndMultiBattle(Json{{"winType", 1}});
    scene::sceneManager::change(SceneType::chatScene);
    advance(2);
    EXPECT_FALSE(map::isBuilt());
    EXPECT_FALSE(map::isMoving());
    EXPECT_FALSE(map::autoMovePos());
    EXPECT_FALSE(map::resultInfo());
    EXPECT_EQ(map::unreadCnt(), 3);
    EXPECT_EQ(map::roomData().playerList.at(1).posY, 6);
    EXPECT_EQ(actions(), (std::vector<std::string>{"move 5,6"})) << "nothing after the exit";
}

// Players whose cells are not on the map, chests and bosses without rows.
TEST_F(multiBattleMap_build, cellsOffTheMapAndMissingRowsLeaveThingsOut) {
    mb::Room r = room();
    r.playerList.at(3).posX = 11;
    r.bossList[0].templateId = 99;
    r.chestList[0].templateId = 99;
    enter(r);
    EXPECT_FALSE(map::playerFigure(11));
    ASSERT_TRUE(map::bossFigure(1));
    EXPECT_EQ(map::bossFigure(1)->childByName("name")->text(), "");
    // The own chest without a row: opened all the same, no tip.
    map::onMultiBattleChestOpen(5, 1, {});
    EXPECT_TRUE(map::roomData().chestList[0].isOpen);
    EXPECT_EQ(tipText(), "");
    // A step answer off the map takes the figure away.
    map::onMultiBattleUserMove(9, 0, 12, 0);
    EXPECT_FALSE(map::playerFigure(9));
    EXPECT_EQ(pictureScale(5), 1);
}

// ---- Taps and walks ----------------------------------------------------------------------------

using multiBattleMap_taps = multiBattleMap;

TEST_F(multiBattleMap_taps, aWalkSendsOneStepPerAnswerAtTheSlidesPace) {
    enter(room());
    actions();
    tapCell(5, 7);
    EXPECT_EQ(actions(), (std::vector<std::string>{"move 5,6"}));
    ASSERT_TRUE(map::autoMovePos());
    map::onMultiBattleMoveSucceed(5, 6, 0);
    EXPECT_TRUE(map::isMoving());
    // A tap during the slide only changes the target.
    tapCell(6, 6);
    EXPECT_TRUE(actions().empty());
    advance(0.45);
    EXPECT_FALSE(map::isMoving());
    EXPECT_EQ(xy(map::playerFigure(5)->position()), (P{512, 512}));
    EXPECT_TRUE(actions().empty()) << "0.4 s after the slide";
    advance(0.4);
    EXPECT_EQ(actions(), (std::vector<std::string>{"move 6,6"}));
    EXPECT_FALSE(map::autoMovePos()) << "the last step clears the target";
    // The figure that was left alone in (5, 5) is full size again.
    EXPECT_EQ(pictureScale(9), 1);
}

TEST_F(multiBattleMap_taps, wallsBossesAndChestsAsk) {
    enter(room());
    actions();
    // A wall three cells below: walked up to, then the box and nothing sent.
    map::touchHandler(5, 8);
    EXPECT_EQ(actions(), (std::vector<std::string>{"move 5,6"}));
    map::onMultiBattleMoveSucceed(5, 6, 0);
    advance(1);
    EXPECT_EQ(actions(), (std::vector<std::string>{"move 5,7"}));
    map::onMultiBattleMoveSucceed(5, 7, 0);
    advance(1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"不能移动至墙壁区域"}));
    EXPECT_TRUE(actions().empty());
    EXPECT_FALSE(map::autoMovePos());

    // The chest next to the player: "取消" clears the target.
    map::onMultiBattleUserMove(5, 6, 5, 0);
    advance(1);
    boxes.clear();
    map::touchHandler(7, 5);
    EXPECT_EQ(boxes, (std::vector<std::string>{"是否打开宝箱?"}));
    ASSERT_TRUE(lastBox.cancelFunc);
    lastBox.cancelFunc();
    EXPECT_FALSE(map::autoMovePos());
    map::touchHandler(7, 5);
    ASSERT_TRUE(lastBox.okFunc);
    lastBox.okFunc();
    EXPECT_EQ(actions(), (std::vector<std::string>{"move 7,5"}));

    // A live boss next to the player asks before the fight.
    map::onMultiBattleUserMove(5, 3, 4, 0);
    advance(1);
    boxes.clear();
    map::touchHandler(3, 3);
    EXPECT_EQ(boxes, (std::vector<std::string>{"是否攻打?"}));
    EXPECT_TRUE(actions().empty());
    lastBox.okFunc();
    EXPECT_EQ(actions(), (std::vector<std::string>{"move 3,3"}));
}

TEST_F(multiBattleMap_taps, noFigureOrAnUnreachableCellSendsNothing) {
    mb::Room r = room();
    r.playerList.at(1).posX = 0;  // not placed yet
    enter(r);
    actions();
    map::touchHandler(5, 7);
    EXPECT_TRUE(actions().empty());
    EXPECT_TRUE(map::autoMovePos()) << "kept for later";
}

// ---- Mini-map ----------------------------------------------------------------------------------

using multiBattleMap_miniMap = multiBattleMap;

TEST_F(multiBattleMap_miniMap, theWholeMapAtHalfSizeWithoutWalking) {
    enter(room());
    advance(0.5);
    actions();
    const auto normal = map::touchLayer()->position();
    ui::testing::tap(*at("btn_layout/map_btn"));
    ASSERT_TRUE(map::miniMapOn());
    EXPECT_EQ(map::touchLayer()->scaleX(), 0.5);
    const double areaHeight = at("map_layout")->contentSize().height;
    EXPECT_EQ(xy(map::touchLayer()->position()), (P{0, areaHeight / 2 - 320}));
    EXPECT_FALSE(map::chestFigure(1)->isVisible());
    EXPECT_FALSE(map::bossFigure(1)->isVisible());
    EXPECT_FALSE(map::fogSquare(1, 1)->isVisible());
    EXPECT_TRUE(map::playerFigure(5)->isVisible());
    EXPECT_TRUE(at("back_btn")->isVisible());
    // A tap does not walk; a drag sideways keeps a map as wide as the area in place.
    tapCell(5, 7);
    EXPECT_TRUE(actions().empty());
    ui::testing::drag(cellPoint(5, 5), {cellPoint(5, 5).x + 100, cellPoint(5, 5).y});
    EXPECT_EQ(map::touchLayer()->position().x, 0);
    // A boss found meanwhile shows only after the mode.
    map::onMultiBattleBossFound(2);
    EXPECT_FALSE(map::bossFigure(2)->isVisible());
    ui::testing::tap(*at("back_btn"));
    EXPECT_FALSE(map::miniMapOn());
    EXPECT_EQ(xy(map::touchLayer()->position()), xy(normal));
    EXPECT_TRUE(map::bossFigure(2)->isVisible());
    EXPECT_TRUE(map::fogSquare(1, 1)->isVisible());
    ui::testing::tap(*at("btn_layout/map_btn"));  // the picture shows the mode
}

// A map narrower than the area stays centred however it is dragged.
TEST_F(multiBattleMap_miniMap, aSmallMapStaysCentredWhenDragged) {
    mb::Room r = room();
    r.battleTmpId = 4;  // 6 x 6: the players at (9, 9), the chest and a boss lie off it
    enter(r);
    ui::testing::tap(*at("btn_layout/map_btn"));
    ASSERT_TRUE(map::miniMapOn());
    const double centreY = at("map_layout")->contentSize().height / 2 - 192;
    EXPECT_EQ(xy(map::touchLayer()->position()), (P{128, centreY}));
    for (const P& by : {P{150, 0}, P{-150, 0}, P{0, 300}}) {
        ui::testing::drag(cellPoint(3, 3), {cellPoint(3, 3).x + by.first, cellPoint(3, 3).y + by.second});
        EXPECT_EQ(xy(map::touchLayer()->position()), (P{128, centreY})) << by.first << "," << by.second;
    }
}

// ---- Countdown and banners ---------------------------------------------------------------------

using multiBattleMap_effects = multiBattleMap;

TEST_F(multiBattleMap_effects, theStartBannerInTheFirstSecondsOnly) {
    for (const auto& [since, plays] : std::vector<std::pair<double, bool>>{{3.5, true}, {6.5, false}}) {
        map::reset();
        scene::sceneManager::change(SceneType::chatScene);
        advance(1);
        enter(room(since - 1));  // the first tick comes a second after the entry
        EXPECT_EQ(map::startEffectFlag(), plays) << since;
        EXPECT_EQ(at("effect_layout")->isVisible(), plays) << since;
    }
}

TEST_F(multiBattleMap_effects, theCountdownAndTheEndBannerBeforeTheRoom) {
    enter(room(60));
    advance(1);
    EXPECT_EQ(at("top_layout/time")->text(), "28:58");
    actions();
    map::backToRoom(false, true);
    EXPECT_TRUE(at("effect_layout")->isVisible());
    EXPECT_TRUE(at("effect_layout/end_img")->isVisible());
    EXPECT_FALSE(at("effect_layout/start_img")->isVisible());
    // The banner takes the taps meanwhile.
    tapCell(5, 6);
    EXPECT_TRUE(actions().empty());
    advance(2.9);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::multiBattleScene);
    advance(0.3);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::chatScene);
}

TEST_F(multiBattleMap_effects, timeUpIsSentOncePerVisit) {
    enter(room(kTimeLimit * 60 - 1.5));
    actions();
    advance(4);
    EXPECT_EQ(actions(), (std::vector<std::string>{"timeUp"}));
    logic::event::pushEvent("MULTI_BATTLE_TIME_UP");
    advance(0.1);
    EXPECT_TRUE(actions().empty());
}

// ---- After a fight and the return ---------------------------------------------------------------

using multiBattleMap_return = multiBattleMap;

TEST_F(multiBattleMap_return, theRoomSceneFinishesWithTheBoxAndTheCheck) {
    struct Case {
        Json report;  // null: none
        bool isDead;
        std::vector<std::string> shown;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {Json(), true, {"死亡次数达到两次，退出团队副本"}, {"checkAlreadyInRoom"}},
        {Json{{"winType", 1}}, false, {"团队副本挑战失败（规定时间已到）"}, {"checkAlreadyInRoom"}},
        {Json{{"winType", 2}}, false, {"团队副本挑战失败（全员阵亡）"}, {"checkAlreadyInRoom"}},
        {Json(), false, {}, {}},
    };
    for (const Case& c : cases) {
        map::reset();
        scene::sceneManager::change(SceneType::chatScene);
        advance(1);
        enter(room());
        if (!c.report.is_null()) map::onEndMultiBattle(c.report);
        actions();
        boxes.clear();
        map::backToRoom(c.isDead, false);
        advance(1.2);  // the fade in, then 0.5 s
        EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::chatScene) << c.report.dump();
        EXPECT_EQ(boxes, c.shown) << c.report.dump();
        EXPECT_EQ(actions(), c.sent) << c.report.dump();
        EXPECT_FALSE(map::resultInfo());
    }
}

// A won run: the star judgement and the result pane open in the room scene, and the check waits
// for the pane to close.
TEST_F(multiBattleMap_return, aWonRunOpensTheResultPaneAndChecksWhenItCloses) {
    namespace result = scene::pveResult;
    enter(room());
    const Json report = {{"winType", 0}, {"multiBattleId", 3}, {"gold", 30}};
    map::onEndMultiBattle(report);
    actions();
    map::backToRoom(false, false);
    EXPECT_FALSE(map::resultInfo());
    advance(1.2);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::chatScene);
    const auto& calls = scene::chat::state().log.calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "enterPveResult"), 1);
    ASSERT_TRUE(result::isOpen());
    EXPECT_EQ(result::state().info["multiBattleId"], 3);
    EXPECT_EQ(result::state().info["gold"], 30);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(actions().empty()) << "no check while the pane shows";
    for (int i = 0; i < 1200 && result::state().stage != result::kStageWait; ++i) {
        frames(1);
        if (const auto* alert = result::rewardAlert())
            ui::testing::tap(*scene::kit::need(*alert, "bg/ok_btn"));
    }
    ASSERT_EQ(result::state().stage, result::kStageWait);
    ASSERT_TRUE(ui::testing::tap(*result::state().this_));
    EXPECT_FALSE(result::isOpen());
    EXPECT_EQ(actions(), (std::vector<std::string>{"checkAlreadyInRoom"}));
}

TEST_F(multiBattleMap_return, aFightThatLeavesTheRunGoingOpensTheMapAgain) {
    enter(room());
    scene::sceneManager::change(SceneType::chatScene);  // a fight stands in for the battle scene
    advance(1);
    mb::Room after = room();
    after.playerList.at(2).posX = 6;
    map::onEndMultiBattleFight(after, false);
    advance(1);
    ASSERT_TRUE(map::isBuilt());
    EXPECT_EQ(xy(map::playerFigure(9)->position()), (P{640, 640}));
    // Without a current room the return stops at the map.
    data().currentRoom.reset();
    map::backToRoom(true, false);
    advance(1);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::multiBattleScene);
}

// ---- Chests and bosses -------------------------------------------------------------------------

using multiBattleMap_chests = multiBattleMap;

TEST_F(multiBattleMap_chests, openingsAndBosses) {
    enter(room());
    // Another's: the tip, the chest goes after its fade.
    map::onMultiBattleChestOpen(9, 1, {{1, 2}});
    EXPECT_EQ(tipText(), "「Bo」打开了宝箱");
    EXPECT_EQ(map::roomData().itemMap, (std::map<std::int64_t, std::int64_t>{{1, 2}}));
    EXPECT_FALSE(map::chestFigure(1));
    const auto figure = map::touchLayer()->childByName("chest_1");
    ASSERT_TRUE(figure);
    advance(0.6);
    EXPECT_FALSE(map::touchLayer()->childByName("chest_1"));

    // The own opening lists the rewards and the walk goes on.
    mb::Room r = room();
    r.chestList[0].isOpen = false;
    map::reset();
    scene::sceneManager::change(SceneType::chatScene);
    advance(1);
    enter(r);
    actions();
    map::autoMovePos() = std::pair<std::int64_t, std::int64_t>{5, 7};
    map::onMultiBattleChestOpen(5, 1, {});
    EXPECT_EQ(tipText(), "获得：100空间积分,圣火令x1");
    EXPECT_EQ(actions(), (std::vector<std::string>{"move 5,6"}));

    // Bosses found, run and killed.
    map::onMultiBattleBossFound(2);
    EXPECT_EQ(tipText(), "「冰龙」已出现，快去寻找吧");
    EXPECT_TRUE(map::bossFigure(2)->isVisible());
    map::onMultiBattleBossRun(2, 6, 8);
    EXPECT_EQ(xy(map::bossFigure(2)->position()), (P{640, 256}));
    map::onMultiBattleBossKilled(2);
    EXPECT_FALSE(map::bossFigure(2));
    EXPECT_TRUE(map::roomData().bossList[1].isDead);
    // The boss without a figure (it stood on the chest) still has its record kept.
    map::onMultiBattleBossRun(3, 2, 2);
    EXPECT_EQ(map::roomData().bossList[2].posX, 2);
    // A chest opening while no map is built is dropped.
    scene::sceneManager::change(SceneType::chatScene);
    advance(1);
    map::roomData().chestList[0].isOpen = false;
    map::onMultiBattleChestOpen(9, 1, {{4, 4}});
    EXPECT_FALSE(map::roomData().chestList[0].isOpen);
}

// A dead player's figure goes with his seat; reborn, he is placed again, and one who still has a
// figure is moved to his cell.
TEST_F(multiBattleMap_chests, deathAndRebirth) {
    enter(room());
    mb::Player bo = map::roomData().playerList.at(2);
    map::onMultiBattlePlayerDead(bo);
    EXPECT_FALSE(map::roomData().playerList.count(2));
    EXPECT_FALSE(map::playerFigure(9));
    EXPECT_FALSE(at("top_layout/player2")->isVisible());
    EXPECT_EQ(pictureScale(5), 1) << "alone in its cell again";

    bo.posX = 3;
    bo.posY = 4;
    map::onMultiBattlePlayerReborn(bo);
    ASSERT_TRUE(map::playerFigure(9));
    EXPECT_EQ(map::roomData().playerList.at(2).posX, 3);
    EXPECT_EQ(xy(map::playerFigure(9)->position()), (P{256, 768}));
    EXPECT_TRUE(at("top_layout/player2")->isVisible());

    // The own figure slides to the cell of the record.
    mb::Player me = map::roomData().playerList.at(1);
    me.posX = 5;
    me.posY = 6;
    map::onMultiBattlePlayerReborn(me);
    EXPECT_TRUE(map::isMoving());
    advance(0.45);
    EXPECT_EQ(xy(map::playerFigure(5)->position()), (P{512, 512}));

    // During a fight only the record follows.
    scene::sceneManager::change(SceneType::chatScene);
    advance(1);
    bo.posX = 1;
    map::onMultiBattlePlayerReborn(bo);
    EXPECT_EQ(map::roomData().playerList.at(2).posX, 1);
}

// ---- Panels ------------------------------------------------------------------------------------

using multiBattleMap_panels = multiBattleMap;

TEST_F(multiBattleMap_panels, oneAtATimeAndTheBadge) {
    namespace chat = scene::multiBattle::easyChat;
    namespace shop = scene::multiBattle::shop;
    mb::Room r = room();
    r.messageList = {Json{{"charId", 9}, {"content", "hi"}}};
    map::unreadCnt() = 150;
    enter(r);
    EXPECT_TRUE(at("btn_layout/chat_btn/num_bg")->isVisible());
    EXPECT_EQ(at("btn_layout/chat_btn/num_bg/num_atlas")->text(), "99");

    ui::testing::tap(*at("btn_layout/chat_btn"));
    EXPECT_TRUE(chat::isOpen());
    EXPECT_EQ(map::unreadCnt(), 0);
    EXPECT_FALSE(at("btn_layout/chat_btn/num_bg")->isVisible());
    ASSERT_EQ(chat::rows().size(), 1u) << "the run's line is added on opening";
    ASSERT_NE(chat::input(), nullptr);
    actions();
    chat::input()->setText("你好");
    chat::onSend();
    EXPECT_EQ(actions(), (std::vector<std::string>{"multiBattleChat"}));
    // A line while the chat is open is added; the shop replaces the chat; chat again closes it.
    map::onMultiBattleChat(Json{{"charId", 9}, {"content", "yo"}});
    EXPECT_EQ(map::unreadCnt(), 0);
    EXPECT_EQ(chat::rows().size(), 2u);
    ui::testing::tap(*at("btn_layout/shop_btn"));
    EXPECT_FALSE(chat::isOpen());
    EXPECT_TRUE(shop::isOpen());
    EXPECT_TRUE(at("panel_layout")->isVisible());
    ui::testing::tap(*at("btn_layout/shop_btn"));
    EXPECT_FALSE(shop::isOpen());
    EXPECT_FALSE(at("panel_layout")->isVisible());
    map::onMultiBattleChat(Json{{"charId", 9}, {"content", "again"}});
    EXPECT_EQ(at("btn_layout/chat_btn/num_bg/num_atlas")->text(), "1");

    // The teammates ask the server first; the answer opens the panel.
    boxes.clear();
    ui::testing::tap(*at("btn_layout/team_btn"));
    EXPECT_EQ(actions(), (std::vector<std::string>{"getTeamList"}));
    ui::testing::tap(*at("btn_layout/chat_btn"));
    map::onMultiBattleTeamList(Json::object());
    EXPECT_EQ(boxes, (std::vector<std::string>{"spinner", "spinner closed now"}));
    EXPECT_FALSE(chat::isOpen()) << "the panel opened meanwhile closes";
    EXPECT_TRUE(scene::multiBattle::team::isOpen());
    // The mini-map closes the open panel.
    ui::testing::tap(*at("btn_layout/map_btn"));
    EXPECT_FALSE(scene::multiBattle::team::isOpen());
    ui::testing::tap(*at("back_btn"));
}

}  // namespace
