// The team dungeon's handlers, driven through the host's entry as the server sends them: where
// each message goes (the lobby, the map scene's record or the handler's own effect), the
// counters it keeps in the player state, and the trap's boxes.
#include "handler/multiBattle.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "handlerFixture.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "scene/multiBattle/main.h"
#include "scene/chat.h"
#include "scene/multiBattle/roomInfo.h"
#include "scene/sceneManager.h"

namespace {

using logic::userdata::data;
namespace lobby = scene::multiBattle::roomInfo;
namespace map = scene::multiBattle::main;

// Status 0 marks a table still waiting, which the lobby shows. The password lies at the top level
// of the message, while the record that is read keeps it under its setting.
const Json room0 = {{"roomId", 7}, {"status", 0}, {"ownerId", 5}, {"battleTmpId", 3},
                    {"psw", "abc"}, {"playerList", Json::array({{{"charId", 5}, {"seat", 1}}})}};
// Status 1 marks a run that has started and belongs to the map. Its id 7 differs from the 6 of the
// seeded map, so taking this room over is visible in the map's record.
const Json room1 = {{"roomId", 7}, {"status", 1}, {"ownerId", 5}};
const Json player = {{"charId", 9}, {"charName", "Bo"}, {"seat", 2}};
// What the map keeps before a message: the player (5) and player 9 seated, one chest, one boss.
const Json mapRoom = {{"roomId", 6},
                      {"status", 1},
                      {"playerList", Json::array({{{"charId", 5}, {"seat", 1}, {"posX", 1}, {"posY", 1}},
                                                  {{"charId", 9}, {"seat", 2}}})},
                      {"chestList", Json::array({{{"id", 1}, {"posX", 2}, {"posY", 2}}})},
                      {"bossList", Json::array({{{"id", 1}, {"posX", 3}, {"posY", 3}, {"isHide", true}}})}};

// Boxes, spinner closings and the recorded events all go into one log, so a test can compare their
// order across kinds and not just whether they happened.
class multiBattleHandlers : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, popup::MessageBox box) {
            // A label is written only when the box was given one. A plain notice reads "alert" and
            // its text; a question also has its buttons in brackets, the first button before the
            // second.
            log.push_back("alert " + text + (box.okStr ? " [" + *box.okStr + "]" : "") +
                          (box.cancelStr ? " [" + *box.cancelStr + "]" : ""));
            // Moved only after the line above has read the labels, as the box is emptied by the
            // move.
            lastBox = std::move(box);
        };
        screens.closeSpinner = [this](bool now) { log.push_back(now ? "spinner closed now" : "spinner closed"); };
        popup::install(std::move(screens));
        registerModule(handler::multiBattle::exports());
        record({"MULTI_BATTLE_CNT_CHANGE", "ROOM_SCORE_CHANGE"});
        // The own character is 5 under both id keys, the one at seat 1 of the seeded rooms.
        // Messages about 5 are therefore the player's own, and those about 9 concern somebody
        // else.
        data().UserInfo.record = {{"id", 5}, {"charId", 5}};
        data().currentRoom.emplace();
        // The chat room's id differs from the ids 6 and 7 of the dungeon rooms, so a request shows
        // which of them it was addressed to.
        data().currentRoom->id = 77;
    }
    // The map scene built on its record (its dungeon has no row: an empty map) outside any scene.
    static void seedMap() {
        // What an earlier row left is dropped first. The record is then put in place before
        // create, which builds the map from it.
        map::reset();
        const auto room = logic::multiBattle::readRoom(mapRoom, "test");
        ASSERT_TRUE(room);
        map::roomData() = *room;
        map::create();
    }
    static bool effectShown() {
        // A missing layer, or one whose object was not built, counts as not shown, so the map can
        // be asked at any stage.
        const scene::tool::WidgetDesc* layer = map::widget().at("effect_layout");
        return layer && layer->obj && layer->obj->isVisible();
    }
    // What a message to the map can change: its record, the report, the unread count, the walk
    // target, the open panel and the running scene.
    static Json mapState() {
        // No running scene is a valid state. It is written as null so that two snapshots can still
        // be compared.
        const auto scene = scene::sceneManager::currentScene();
        // A plain snapshot of values: taken before and after a message, it shows whether anything
        // in the map changed without naming which part should have.
        return Json{{"room", logic::multiBattle::toJson(map::roomData())},
                    {"result", map::resultInfo() ? *map::resultInfo() : Json()},
                    {"unread", map::unreadCnt()},
                    {"target", map::autoMovePos().has_value()},
                    {"panel", static_cast<int>(map::openPanel())},
                    {"banner", effectShown()},
                    {"scene", scene ? Json(*scene) : Json()}};
    }
    // A lobby open on a waiting table: the player (5) owns it, player 9 sits at seat 2.
    static void seedLobby() {
        // Seat 2 is taken by player 9, so that messages about that player, such as leaving or
        // getting ready, have something to change.
        lobby::reset();
        const auto room = logic::multiBattle::readRoom(
            {{"roomId", 7}, {"status", 0}, {"ownerId", 5}, {"battleTmpId", 3},
             {"playerList", Json::array({{{"charId", 5}, {"seat", 1}}, {{"charId", 9}, {"seat", 2}}})}},
            "test");
        ASSERT_TRUE(room);
        ASSERT_TRUE(lobby::create(*room));
    }
    // What a message to the lobby can change: its record, its rows, the squad card and the room's
    // request for the dungeon's table list in its place (the room's own set-up asks for both).
    static Json lobbyState() {
        // The request for the table list counts only while the big screen's own list is not asked
        // for. Opening a room asks for both, and that must not pass for an effect of the message.
        const scene::chat::Tables& tables = scene::chat::tables();
        return Json{{"room", logic::multiBattle::toJson(lobby::roomData(), true)},
                    {"rows", lobby::rowCharIds()},
                    {"card", static_cast<int>(lobby::openCard())},
                    {"dungeonListAsked",
                     tables.needRefreshMultiBattleRoomList && !tables.needRefreshBigScreenRoomList}};
    }
    // One message with its parameters in order.
    void arrive(const std::string& name, const std::vector<Json>& parameters) {
        // A vector turns into an array whatever its length, so a message with one parameter or
        // none still arrives as a list.
        deliver(name, Json(parameters));
    }
    std::vector<std::string> sentTexts() {
        std::vector<std::string> out;
        for (const auto& sent : host().sent) out.push_back(sent.text);
        return out;
    }
    // Holds the latest box with its functions, so a test can press a button after the message has
    // been handled.
    popup::MessageBox lastBox;
};

// ---- Dispatch -----------------------------------------------------------------------------------

using multiBattle_dispatch = multiBattleHandlers;

// Names the place where a message must leave its trace. "handler" means that neither screen may
// change, because the effect is a box, a counter or a sent request.
enum class To { lobby, map, handler };

struct Case {
    const char* message;
    std::vector<Json> parameters;
    To to;
};

// For every row both screens are set up afresh, a snapshot of each is taken, the message is
// delivered and the snapshots are compared. A message that reaches the wrong screen fails even if
// it also reached the right one, unless the row is the lobby's, where only the lobby is compared.
TEST_F(multiBattle_dispatch, everyMessageReachesItsScreen) {
    // The parameters are chosen to differ from the seeded rooms, since a message that repeats what
    // is there would look as if it had not arrived. The player moves from 1,1 to 3,4 and the boss
    // from 3,3 to 5,6. Messages that go by status appear twice, once for each screen.
    const std::vector<Case> cases = {
        {"onCreateMultiBattleSucceed", {room0}, To::lobby},
        {"onCreateMultiBattleFailed", {"满了"}, To::handler},
        {"onEnterMultiBattleRoomSucceed", {room0}, To::lobby},
        {"onEnterMultiBattleRoomSucceed", {room1}, To::map},
        {"onEnterMultiBattleRoomFailed", {"密码错误"}, To::handler},
        {"onUserEnterMultiBattleRoom", {player, 0}, To::lobby},
        {"onUserEnterMultiBattleRoom", {player, 1}, To::map},
        {"onExitMultiBattleSucceed", {0}, To::lobby},
        {"onExitMultiBattleSucceed", {1}, To::map},
        {"onExitMultiBattleFailed", {"不行"}, To::handler},
        {"onUserExitMultiBattle", {player, 0}, To::lobby},
        {"onUserExitMultiBattle", {player, 1}, To::map},
        {"onChangeMultiBattleSettingSucceed", {{{"teamType", 2}}}, To::lobby},
        {"onChangeMultiBattleSettingFailed", {"不行"}, To::handler},
        {"onUserChangeMultiBattleSetting", {{{"joinType", 1}}}, To::lobby},
        {"onChangeReadyState", {9, true}, To::lobby},
        // The start goes through the lobby to the map, which takes the room.
        {"onStartMultiBattle", {room1}, To::map},
        {"onGetTeamInfo", {9, 0, 0, Json::object(), Json::array()}, To::lobby},
        {"onUserResetTeam", {9, 2}, To::lobby},
        {"onMultiBattleMoveSucceed", {3, 4, 0}, To::map},
        {"onMultiBattleMoveFailed", {"墙"}, To::handler},
        {"onMultiBattleUserMove", {9, 3, 4, 0}, To::map},
        {"onChangePlayerState", {9, 2}, To::map},
        {"onMultiBattleChestOpen", {9, 1, {{"4", 1}}}, To::map},
        {"onMultiBattleMonsterKilledChange", {{{"8", 2}}}, To::map},
        {"onMultiBattleBossFound", {1}, To::map},
        {"onMultiBattleBossRun", {1, 5, 6}, To::map},
        {"onMultiBattleBossKilled", {1}, To::map},
        {"onMultiBattlePlayerDead", {player}, To::map},
        {"onMultiBattlePlayerReborn", {player}, To::map},
        {"onMultiBattleTrap", {{{"charId", 5}, {"endTime", 0}}}, To::handler},
        {"onMultiBattleChat", {{{"charId", 9}, {"content", "hi"}}}, To::map},
        {"onMultiBattleTeamList", {Json::object()}, To::map},
        {"onMultiBattleBuySucceed", {{{"templateId", 3}, {"endTime", 5000}}}, To::map},
        {"onMultiBattleBuyFailed", {"不够"}, To::handler},
        {"needMoreRoomScore", {}, To::handler},
        {"onChangeRoomScore", {77, 30}, To::handler},
        {"onBuyMultiBattleCntSucceed", {4, 1000}, To::handler},
        {"onBuyMultiBattleCntFailed", {3, 1000}, To::handler},
        {"onChangeMultiBattleCnt", {2, 1000}, To::handler},
        {"onChangeMultiBattleClear", {6}, To::handler},
        {"onNewMultiBattleFight", {Json::object()}, To::handler},
        {"onEndMultiBattleFight", {room1, true}, To::map},
        {"onEndMultiBattleFightFailed", {"超时", room1}, To::handler},
        {"onEndMultiBattle", {{{"win", true}}}, To::map},
        {"onGameActionError", {}, To::map},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        seedMap();
        seedLobby();
        // Cleared after the seeding, which may leave requests of its own, and before the
        // snapshots, so that only the message can set a flag.
        scene::chat::tables() = {};
        const Json beforeLobby = lobbyState();
        const Json before = mapState();
        arrive(c.message, c.parameters);
        covered.insert(c.message);
        if (c.to == To::lobby) {
            // Any difference is enough here. The row says which screen must react, not in what
            // way.
            EXPECT_NE(lobbyState(), beforeLobby) << c.message << " " << Json(c.parameters).dump();
            lobby::reset();
            continue;
        }
        // Holds for map rows and handler rows alike: the open lobby must be exactly as before. It
        // is compared before the reset below empties it.
        EXPECT_EQ(lobbyState(), beforeLobby) << c.message << " " << Json(c.parameters).dump();
        lobby::reset();
        if (c.to == To::map) {
            EXPECT_NE(mapState(), before) << c.message << " " << Json(c.parameters).dump();
        } else {
            EXPECT_EQ(mapState(), before) << c.message << " " << Json(c.parameters).dump();
        }
    }
    map::reset();
    // The table is checked from the other side too: a handler that is exported without a row here
    // fails by name.
    for (const auto& named : handler::multiBattle::exports()) {
        EXPECT_TRUE(covered.count(named.name)) << named.name << " has no row";
    }
    // The 46 rows cover 42 names, since entering, another's entering, leaving and another's
    // leaving each have a row for both statuses. Adding or removing a handler means changing this
    // number as well.
    EXPECT_EQ(covered.size(), 42u);
}

TEST_F(multiBattle_dispatch, theRecordsArriveReadAndThePasswordStaysOut) {
    platform::engine::CapturedLines printed;
    arrive("onEnterMultiBattleRoomSucceed", {room0});
    const logic::multiBattle::Room& got = lobby::roomData();
    EXPECT_EQ(got.roomId, 7);
    EXPECT_EQ(got.battleTmpId, 3);
    EXPECT_EQ(got.setting.psw, "abc");
    EXPECT_EQ(got.playerList.at(1).charId, 5);
    // The password has to be in the record and yet in no printed line, so both are checked on the
    // same message.
    EXPECT_EQ(printed.joined().find("abc"), std::string::npos);

    // The exit's second argument decides the end effect: without it the map shows the end
    // banner first, with it the space opens at once.
    seedMap();
    // The 1 in front is the status, as in the dispatch rows, and sends the exit to the map.
    arrive("onExitMultiBattleSucceed", {1});
    EXPECT_EQ(scene::sceneManager::currentScene(), scene::sceneManager::SceneType::multiBattleScene);
    seedMap();
    arrive("onExitMultiBattleSucceed", {1, 1});
    EXPECT_EQ(scene::sceneManager::currentScene(), scene::sceneManager::SceneType::chatScene);
    map::reset();
}

// A seat outside 1-4, an id that is not a whole number, a room without its id: printed, nothing
// reaches a screen.
TEST_F(multiBattle_dispatch, malformedRecordsChangeNothing) {
    // Seats are tried just past both ends, 5 and 0, and for both screens. The other rows spoil one
    // value at a time, such as the id 9.5 or the status "x", or leave the parameters out
    // altogether.
    const std::vector<std::pair<const char*, std::vector<Json>>> cases = {
        {"onUserEnterMultiBattleRoom", {{{"charId", 9}, {"seat", 5}}, 0}},
        {"onUserEnterMultiBattleRoom", {{{"charId", 9}, {"seat", 0}}, 1}},
        {"onUserEnterMultiBattleRoom", {{{"charId", 9.5}, {"seat", 1}}, 0}},
        {"onUserEnterMultiBattleRoom", {player, "x"}},
        {"onEnterMultiBattleRoomSucceed", {{{"status", 0}}}},
        {"onEnterMultiBattleRoomSucceed", {"room"}},
        {"onMultiBattleBossRun", {"a", 1, 1}},
        {"onChangePlayerState", {1.5, 2}},
        {"onExitMultiBattleSucceed", {}},
    };
    seedMap();
    const Json before = mapState();
    for (const auto& [message, parameters] : cases) {
        // A new capture for each row, so every bad message must print something of its own and
        // cannot rely on the line of an earlier one.
        platform::engine::CapturedLines printed;
        arrive(message, parameters);
        EXPECT_FALSE(printed.lines().empty()) << message << " " << Json(parameters).dump();
    }
    // The lobby was never opened in this test, so its record must still equal an empty room after
    // all the rows together.
    EXPECT_EQ(lobby::roomData(), logic::multiBattle::Room{});
    EXPECT_EQ(mapState(), before);
    map::reset();
}

// Seats 1 to 4 get the characters 11 to 14. Then 99 asks for seat 2, which is taken, and 98 for
// seat 7, which does not exist. Both are dropped, and seat 2 still reads 12: the first to hold a
// seat keeps it.
TEST_F(multiBattle_dispatch, moreThanFourPlayersKeepFour) {
    Json players = Json::array();
    for (int seat = 1; seat <= 4; ++seat) players.push_back({{"charId", 10 + seat}, {"seat", seat}});
    players.push_back({{"charId", 99}, {"seat", 2}});
    players.push_back({{"charId", 98}, {"seat", 7}});
    arrive("onEnterMultiBattleRoomSucceed", {{{"roomId", 7}, {"status", 0}, {"playerList", players}}});
    const auto& list = lobby::roomData().playerList;
    ASSERT_EQ(list.size(), 4u);
    for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(list.at(seat).charId, 10 + seat);
}

// Failing to create closes the spinner before its box appears, while failing to enter shows only
// the server's text. The lack of room score comes without parameters, so its text is the client's
// own.
TEST_F(multiBattle_dispatch, ownEffectsOfTheFailuresAndTheFight) {
    arrive("onCreateMultiBattleFailed", {"名额已满"});
    arrive("onEnterMultiBattleRoomFailed", {"密码错误"});
    arrive("needMoreRoomScore", {});
    EXPECT_EQ(log, (std::vector<std::string>{"spinner closed now", "alert 名额已满", "alert 密码错误",
                                             "alert 空间积分不足"}));
    log.clear();
    // Creating and starting both close the spinner at once and show no box, which gives the same
    // line twice.
    arrive("onCreateMultiBattleSucceed", {room0});
    arrive("onStartMultiBattle", {room1});
    EXPECT_EQ(log, (std::vector<std::string>{"spinner closed now", "spinner closed now"}));

    platform::engine::CapturedLines printed;
    // An empty fight record is refused with a printed line, and no box is expected for it.
    arrive("onNewMultiBattleFight", {Json::object()});
    EXPECT_TRUE(printed.contains("dungeon fight refused")) << printed.joined();
}

// Confirming and going back have to lead to the same place, so the whole course is run once for
// each button.
TEST_F(multiBattle_dispatch, bothButtonsOfAFailedFightEndLeadBack) {
    for (const bool ok : {true, false}) {
        // Empties the map so that the room id is 0 before the button is pressed and the change to
        // 7 can only come from the press.
        map::reset();
        log.clear();
        arrive("onEndMultiBattleFightFailed", {"结算失败", room1});
        EXPECT_EQ(log, (std::vector<std::string>{"alert 结算失败 [确认] [返回]"}));
        // Calling an empty function would throw, so both are checked before one of them is used.
        ASSERT_TRUE(lastBox.okFunc && lastBox.cancelFunc);
        // The message alone must not touch the map: the server's room waits in the box until the
        // player has answered.
        EXPECT_EQ(map::roomData().roomId, 0);
        (ok ? lastBox.okFunc : lastBox.cancelFunc)();
        // Without a death the run goes on: the map opens again on the server's room.
        EXPECT_EQ(map::roomData().roomId, 7);
        EXPECT_EQ(scene::sceneManager::currentScene(),
                  scene::sceneManager::SceneType::multiBattleScene);
    }
    map::reset();
}

// Both purchases show the same notice. An end time of -1 means there is nothing to run out, so no
// buff is stored; with 5000 one is added to seat 1, the player's own.
TEST_F(multiBattle_dispatch, aBoughtItemWithoutLastingEffectIsNotStored) {
    seedMap();
    arrive("onMultiBattleBuySucceed", {{{"templateId", 3}, {"endTime", -1}}});
    EXPECT_EQ(log, (std::vector<std::string>{"alert 购买成功"}));
    EXPECT_TRUE(map::roomData().playerList.at(1).buffList.empty());
    arrive("onMultiBattleBuySucceed", {{{"templateId", 3}, {"endTime", 5000}}});
    EXPECT_EQ(map::roomData().playerList.at(1).buffList.size(), 1u);
    map::reset();
}

// ---- Trap ---------------------------------------------------------------------------------------

using multiBattle_trap = multiBattleHandlers;

TEST_F(multiBattle_trap, theTrappedPlayerSeesTheTimeLeft) {
    // The synced time is in seconds while the message gives its end in milliseconds, hence the
    // factor of 1000 when the notice is built.
    const double now = common::system::core::getSyncedTime();
    // An end that has passed shows zero and not a negative time. For 754.6 seconds, 12 minutes
    // make 720 and the rest is cut to 34. 3725 seconds are an hour, 2 minutes and 5 seconds, and
    // the hour is not shown.
    const std::vector<std::pair<double, std::string>> cases = {
        {-30, "00分00秒"},
        {0, "00分00秒"},
        {754.6, "12分34秒"},
        {3725, "02分05秒"},
    };
    for (const auto& [ahead, shown] : cases) {
        log.clear();
        // Set again for each case, because the notice before has cleared it. Without a target the
        // check below would prove nothing.
        map::autoMovePos() = std::pair<std::int64_t, std::int64_t>{3, 4};
        arrive("onMultiBattleTrap", {{{"charId", 5}, {"endTime", (now + ahead) * 1000}}});
        EXPECT_EQ(log, (std::vector<std::string>{"alert 陷阱中不能移动，剩余" + shown + "自动解除"}))
            << ahead;
        EXPECT_FALSE(map::autoMovePos());
    }
    // Being trapped oneself only informs; no request may go to the server in any of the cases.
    EXPECT_TRUE(host().sent.empty());
}

// The trapped character is 9 and not the own 5, so the box asks instead of informing and shows no
// time.
TEST_F(multiBattle_trap, anotherPlayersTrapAsksForARescue) {
    map::autoMovePos() = std::pair<std::int64_t, std::int64_t>{3, 4};
    arrive("onMultiBattleTrap", {{{"charId", 9}, {"endTime", 1}}});
    EXPECT_EQ(log, (std::vector<std::string>{"alert 是否搭救同伴？ [搭救] [无视]"}));
    EXPECT_FALSE(map::autoMovePos()) << "another's trap stops the own walk too";
    EXPECT_FALSE(lastBox.cancelFunc) << "无视 only closes";
    // Asserted before the call below, which would throw on an empty function.
    ASSERT_TRUE(lastBox.okFunc);
    lastBox.okFunc();
    // The request goes to the chat room 77, not to the dungeon's room. The list of actions is
    // itself sent as text inside the parameters, which is why its quotes are escaped.
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{
                               R"({"functionName":"roomAction","parameters":[77,"onGameAction","[{\"action\":\"deleteTrap\"}]"]})"}));
}

// A text and a null are no end time. The notice is dropped before either of its effects: no box
// opens and the walk keeps its target, although the trapped character is the player.
TEST_F(multiBattle_trap, aNoticeWithoutATimeChangesNothing) {
    map::autoMovePos() = std::pair<std::int64_t, std::int64_t>{3, 4};
    for (const Json& endTime : {Json("soon"), Json()}) {
        arrive("onMultiBattleTrap", {{{"charId", 5}, {"endTime", endTime}}});
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(map::autoMovePos());
}

// Needs no fixture, since the function works on its argument alone. Negative time counts as zero,
// and parts of a second are cut off, so 59.99 stays at 59 and does not round up to a minute.
TEST(multiBattle_trapClock, timeStrings) {
    using handler::multiBattle::getTimeString;
    EXPECT_EQ(getTimeString(-1), "00分00秒");
    EXPECT_EQ(getTimeString(59.99), "00分59秒");
    EXPECT_EQ(getTimeString(60), "01分00秒");
    // A full hour comes out as zero, because the minutes start again at 60 and there is no place
    // for hours.
    EXPECT_EQ(getTimeString(3600), "00分00秒");
}

// ---- Counters -----------------------------------------------------------------------------------

using multiBattle_counters = multiBattleHandlers;

// All three messages carry the count and then the time, and store both in the same way. They
// differ only in what the player sees: a closed spinner with a notice, a closed spinner alone, or
// nothing.
TEST_F(multiBattle_counters, battlePointsFromTheServer) {
    struct Row {
        const char* message;
        std::vector<std::string> shown;
    };
    const std::vector<Row> rows = {
        {"onBuyMultiBattleCntSucceed", {"spinner closed now", "alert 购买成功"}},
        {"onBuyMultiBattleCntFailed", {"spinner closed now"}},
        {"onChangeMultiBattleCnt", {}},
    };
    for (const Row& row : rows) {
        log.clear();
        deliver(row.message, {3, 123456});
        std::vector<std::string> expected = row.shown;
        // The change is announced after the spinner and the box, so its place at the end of the
        // log is checked too.
        expected.push_back("MULTI_BATTLE_CNT_CHANGE");
        EXPECT_EQ(log, expected) << row.message;
        EXPECT_EQ(data().UserInfo.multiBattleCnt(), 3);
        EXPECT_EQ(data().UserInfo.multiBattleTime(), 123456);
        // Taken back to 0 so that the 3 expected in the next row has to come from that row's own
        // message.
        data().UserInfo.setMultiBattleCnt(0);
    }
    log.clear();
    // A count that is no number drops the whole message: there is no event and the count stays at
    // the 0 set above.
    arrive("onChangeMultiBattleCnt", {"x", 1});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(data().UserInfo.multiBattleCnt(), 0);
}

TEST_F(multiBattle_counters, roomScoreAndClear) {
    // The record starts without any score map, so the first message also has to create it.
    ASSERT_FALSE(data().UserInfo.has("roomScoreMap"));
    arrive("onChangeRoomScore", {77, 30});
    arrive("onChangeRoomScore", {12, 5});
    // The second room is added beside the first and does not replace the map. Room 12 comes first
    // only because the map is sorted by key.
    EXPECT_EQ(data().UserInfo.roomScoreMap(), (std::map<std::int64_t, std::int64_t>{{12, 5}, {77, 30}}));
    // Each message announces itself once, even when it concerns a different room.
    EXPECT_EQ(log, (std::vector<std::string>{"ROOM_SCORE_CHANGE", "ROOM_SCORE_CHANGE"}));

    arrive("onChangeMultiBattleClear", {6});
    EXPECT_EQ(data().UserInfo.multiBattleClear(), 6);
}

}  // namespace
