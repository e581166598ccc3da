// The networked dice table: the messages reach it by name, and what it does with them and with the
// player's presses (the moves it sends under the room's id), its bounded time-out checks, a round's
// end with and without money, a resumed round, and the checks of an unsound message.
#include "scene/bigScreen/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client/popup.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "handler/all.h"
#include "logic/shader.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "scene/bigScreen/tableAsks.h"
#include "scene/toolFixture.h"
#include "support/pictures.h"
#include "support/table_rows.h"
#include "platform/engine/director.h"

namespace game = scene::bigScreen::game;
namespace ts = scene::bigScreen::tableScreen;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
namespace gt = common::template_::data::gametemplate;

namespace {

// The player's own id, seated in seat 1 by table(). The screen's Role holds the other players and
// not this one, so seated() and readyMark() are meant for ids such as 22 and 23.
constexpr std::int64_t kSelf = 11;
constexpr std::int64_t kRoom = 77;

// The name comes from the seat and not from the id: player(2, 22) is called "P2", the form
// endArgs() uses for its two names.
Json player(int seat, std::int64_t charId, int sex = 1) {
    return {{"charId", charId}, {"name", "P" + std::to_string(seat)}, {"seat", seat}, {"sex", sex}};
}

// Fixture in which a test plays the server: it calls the game:: handlers directly with message
// values, then reads the screen through s() and at(), and the moves the client sent through
// takeSent(). Start each table with open(); a test that opens a second one calls game::exit() or
// restart() first.
class GameTest : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        core::setIsClient(true);
        core::load();
        // One item row is enough, as long as its id 9 stays the itemId that table() gives.
        gt::Registry registry;
        registry.add(support::tableFromObjects(
            common::template_::data::item::schema(),
            Json::array({{{"id", 9}, {"name", "啤酒"}, {"icon", "009"}, {"gold", 14000}, {"type", 3}, {"use", 2}}})));
        gt::adopt(std::move(registry));
        popup::Screens popups;
        // Message boxes are recorded instead of shown. The whole box is kept, so a test can check
        // its buttons and run okFunc as a press would.
        popups.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            boxes.push_back({text, box});
        };
        popup::install(std::move(popups));
        logic::userdata::data().UserInfo.setId(kSelf);
        logic::userdata::CurrentRoom room;
        room.id = kRoom;
        logic::userdata::data().currentRoom = room;
        parent = stagedRoot();
    }
    // Three seats: the player in seat 1, 22 in seat 2 and 23 in seat 3; owner given.
    static Json table(std::int64_t owner) {
        Json players = Json::object();
        players[std::to_string(kSelf)] = player(1, kSelf);
        players["22"] = player(2, 22);
        players["23"] = player(3, 23, 2);
        return {{"ownerId", owner}, {"tableId", 7}, {"itemId", 9}, {"userLimit", 3}, {"playerInfo", players}};
    }
    // With the default owner 22 the player is an ordinary guest; open(kSelf) makes the player the
    // owner. The table's data and the own seat are set before create(), which builds the screen.
    void open(std::int64_t owner = 22) {
        game::setData(table(owner));
        game::setSelfInfo(player(1, kSelf));
        ASSERT_TRUE(game::create(parent, diceTest::noted(game::networkedTable())));
        // The table reads the fixture's clock through this, so a change to clock counts at once.
        // It is set after create(), on the screen that create() has just built.
        game::screen().table.clock = [this] { return clock; };
        frames(1);
        // Drops whatever opening the table sent, so the first takeSent() of a test holds only the
        // moves that test caused.
        host().sent.clear();
    }
    static ts::Screen& s() { return game::screen(); }
    static ui::WidgetPtr at(const std::string& path) { return scene::kit::need(s().widget, path); }
    // The table's clock and the engine's run on together, a tenth of a second at a time.
    void step(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest tick, so 3.4 seconds give 34
        // ticks even if the product falls a hair below 34. A plain advance() runs the engine alone
        // and leaves the table's clock where it is.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            clock += 0.1;
            advance(0.1);
        }
    }
    // The room operations sent since the last look: operation and argument text, all under kRoom.
    std::vector<std::pair<std::string, std::string>> takeSent() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& frame : host().sent) {
            const Json e = Json::parse(frame.text, nullptr, false);
            if (e.value("functionName", "") != "roomAction") continue;
            EXPECT_EQ(e["parameters"][0], kRoom);
            // The third parameter is JSON kept as text, so the tests compare it as a string and
            // the order of its keys counts.
            out.emplace_back(e["parameters"][1].get<std::string>(), e["parameters"][2].get<std::string>());
        }
        host().sent.clear();
        return out;
    }
    // Counts through takeSent() and so empties the record: each call sees only the checks since
    // the last look, and any other move sent in between is dropped with them.
    int checksSent() {
        int n = 0;
        for (const auto& [sub, text] : takeSent()) n += text == R"([{"action":"timeOutCheck"}])";
        return n;
    }
    static Json faces() { return Json::array({3, 1, 6, 2, 5}); }
    // The clock's deadline (last action + 30 s) is now.
    std::int64_t deadlineNow() const { return std::llround((clock - 30) * 1000); }
    // The 13 values of a round's end, read by position. A test overwrites indexes 0, 9 and 10, and
    // index 12 is nomoney, so a value added in the middle would shift what those tests change.
    Json endArgs(bool nomoney) const {
        Json rows = Json::array();
        // The braces give all three ids one type, which a loop over a braced list needs. The row
        // for 23 is sent even in the test where 23 has already left.
        for (std::int64_t id : {kSelf, std::int64_t{22}, std::int64_t{23}})
            rows.push_back({{"charId", id}, {"count", 1}, {"list", faces()}});
        return Json::array({clock * 1000, kSelf, 22, rows, "P2", "P1", 3, 6, 4, 9, 5, false, nomoney});
    }
    // Handlers take a vector with one Json per argument, so the outer array is split here while
    // nested arrays such as the dice stay whole.
    static std::vector<Json> argsOf(const Json& array) { return array.get<std::vector<Json>>(); }
    // Walks through both result panels to the state between rounds. The waits let each panel come
    // up before it is touched, and as they use advance() the table's clock does not run on
    // meanwhile.
    void dismissResults() {
        advance(5);
        ASSERT_TRUE(ui::testing::press(ui::testing::centreOf(*at("result_all"))));
        ui::testing::release();
        advance(1);
        ASSERT_TRUE(ui::testing::tap(*at("result_all_2")));
        advance(0.2);
    }
    // False means either a hidden mark or nobody with that id at the table; check seated() as well
    // where the difference matters.
    bool readyMark(std::int64_t charId) const {
        for (const auto& [slot, view] : s().Role)
            if (view.data.charId == charId) return view.ready && view.ready->isVisible();
        return false;
    }
    // Looks at the seats on the screen, not at the table's record in s().data->playerInfo. The two
    // can differ until the screen is rebuilt from the record.
    bool seated(std::int64_t charId) const {
        for (const auto& [slot, view] : s().Role)
            if (view.data.charId == charId) return true;
        return false;
    }

    platform::engine::NodePtr parent;
    // In seconds, while the messages carry milliseconds, hence the factor of 1000 wherever a test
    // builds a time from it.
    double clock = 5000;
    std::vector<std::pair<std::string, popup::MessageBox>> boxes;
};
using game_dice = GameTest;
using game_moves = GameTest;
using game_timeout = GameTest;
using game_players = GameTest;
using game_end = GameTest;
using game_resume = GameTest;
using game_checks = GameTest;

// Every name goes in as message text through the client's entry point, with no table open. The
// null argument must arrive as a null in second place and not be dropped.
TEST_F(game_dice, everyDiceMessageReachesTheDiceUnit) {
    ASSERT_TRUE(handler::all::load(game::exports()));
    for (const std::string& name : handler::all::chatMapList()) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", {7, nullptr}}}.dump());
    }
    // Must stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(game::received().size(), handler::all::chatMapList().size());
    for (std::size_t i = 0; i < game::received().size(); ++i) {
        EXPECT_EQ(game::received()[i].name, handler::all::chatMapList()[i]);
        EXPECT_EQ(game::received()[i].args, (std::vector<Json>{7, nullptr}));
    }
}

TEST_F(game_moves, readyTogglesForAPlayerTheOwnerStartsAndACallCarriesItsCountAndFace) {
    open(22);
    const auto press = [] { ASSERT_TRUE(ui::testing::tap(*at("bottom_normal_bar/read_bg/read_btn"))); };
    press();
    press();
    press();
    using Sent = std::vector<std::pair<std::string, std::string>>;
    // Each press flips the state at once, with no answer from the server in between. After three
    // presses the player is ready, so the button's picture is the one for that state.
    EXPECT_EQ(takeSent(), (Sent{{"onGameAction", R"([{"action":"ready"}])"},
                                {"onGameAction", R"([{"action":"cancelReady"}])"},
                                {"onGameAction", R"([{"action":"ready"}])"}}));
    EXPECT_EQ(at("bottom_normal_bar/read_bg/img")->texture(), "bigScreen/text008.png");

    s().table.call(5, 6);
    s().table.open();
    EXPECT_EQ(takeSent(), (Sent{{"onGameAction", R"([{"action":"call","cnt":5,"point":6}])"},
                                {"onGameAction", R"([{"action":"open"}])"}}));
    game::exit();

    open(kSelf);
    press();
    press();
    // The owner's button has no second state: two presses send startGame twice, where a guest's
    // second press would cancel.
    EXPECT_EQ(takeSent(), (Sent{{"onGameAction", R"([{"action":"startGame"}])"},
                                {"onGameAction", R"([{"action":"startGame"}])"}}));
    EXPECT_EQ(at("bottom_normal_bar/read_bg/img")->texture(), "bigScreen/text005.png");
}

TEST_F(game_timeout, atZeroFiveChecksASecondApartThenNoneUntilTheClockRestarts) {
    open();
    // The message carries the time of the last action. With the clock at 5000 that is 4970 s, or
    // 4,970,000 ms, so the 30 seconds are used up at this moment.
    game::onUserCall(argsOf(Json::array({deadlineNow(), 22, 3, 4, 1})));
    advance(0.34);
    EXPECT_EQ(at("top/time")->text(), "0秒");
    EXPECT_EQ(checksSent(), 1) << "at once";
    // Four more checks, with the one sent at once, make up the series of five.
    for (int i = 0; i < 4; ++i) {
        step(1);
        EXPECT_EQ(checksSent(), 1) << "second " << i + 1;
    }
    step(10);
    EXPECT_EQ(checksSent(), 0) << "a series is five checks";

    // Two seconds are left on the new clock: after step(1) one remains and nothing is sent, and
    // after step(1.4) it is 0.4 seconds past zero and the first check is out.
    game::onUserCall(argsOf(Json::array({deadlineNow() + 2000, 23, 4, 4, 1})));
    step(1);
    EXPECT_EQ(checksSent(), 0);
    step(1.4);
    EXPECT_EQ(checksSent(), 1) << "a restarted clock opens a new series";
    step(1);
    EXPECT_EQ(checksSent(), 1);

    // Only two of this series' five checks have gone, so without the stop the other three would
    // fall within the next five seconds.
    game::onGameEnd(argsOf(endArgs(false)));
    step(5);
    EXPECT_EQ(checksSent(), 0) << "the round's end stops them";
}

TEST_F(game_timeout, theStartCountdownDrivesTheLabelAndMinusOneHidesItAndStopsTheChecks) {
    open();
    // Unlike a call, this message carries the moment the countdown ends and not the last action,
    // so clock + 3 shows 3 seconds with no 30 added.
    game::onStartGameTimeout({std::llround((clock + 3) * 1000)});
    advance(0.1);
    EXPECT_TRUE(at("top/time")->isVisible());
    EXPECT_EQ(at("top/time")->text(), "3秒");
    step(3.4);
    EXPECT_EQ(checksSent(), 1) << "the countdown at 0 checks as a turn does";
    game::onStartGameTimeout({-1});
    EXPECT_FALSE(at("top/time")->isVisible());
    step(5);
    EXPECT_EQ(checksSent(), 0);

    game::onStartGameTimeout({std::llround((clock + 5) * 1000)});
    step(1);
    // Cancelled with four seconds to go. The eight seconds that follow pass the old end, where a
    // countdown left running would have started its checks.
    game::onStartGameTimeout({-1});
    step(8);
    EXPECT_FALSE(at("top/time")->isVisible());
    EXPECT_EQ(checksSent(), 0);
}

TEST_F(game_players, aLeaverStaysGoneAfterTheResultsAndAnArrivalNamedByTextIsOnePlayer) {
    open();
    ASSERT_TRUE(seated(23));
    game::onUserExitGameRoom({Json{{"charId", 23}, {"seat", 3}}});
    EXPECT_FALSE(seated(23));
    game::onGameEnd(argsOf(endArgs(false)));
    dismissResults();
    EXPECT_FALSE(seated(23)) << "the table's record lost the player too";
    EXPECT_TRUE(seated(22));

    // An arrival as a text id in the seat of 22: one player per seat and per id.
    game::onUserEnterGameRoom({Json{{"charId", "1001"}, {"name", "N"}, {"seat", 2}, {"sex", 2}}});
    // The same player again, now with a number for an id and in seat 3, left free by 23. The first
    // arrival took seat 2 from 22, and this one must move the player rather than add a second
    // entry.
    game::onUserEnterGameRoom({Json{{"charId", 1001}, {"name", "N"}, {"seat", 3}, {"sex", 2}}});
    EXPECT_FALSE(seated(22));
    ASSERT_TRUE(seated(1001));
    int entries = 0;
    for (const auto& p : s().data->playerInfo) entries += p.charId == 1001;
    EXPECT_EQ(entries, 1);
    // Ready names the id as text and cancelReady as a number; both must find the same player.
    game::onUserGameReady({"1001"});
    EXPECT_TRUE(readyMark(1001));
    game::onUserGameCancaleReady({1001});
    EXPECT_FALSE(readyMark(1001));

    // The player's own arrival changes nothing.
    const std::size_t seats = s().Role.size();
    // Names seat 2 although the player sits in seat 1, so taking the message at its word would add
    // a seat to the screen.
    game::onUserEnterGameRoom({player(2, kSelf)});
    EXPECT_EQ(s().Role.size(), seats);
}

TEST_F(game_players, betweenRoundsTheCountdownRunsBesideAReadyMark) {
    open(22);
    game::onUserGameReady({23});
    game::onStartGameTimeout({std::llround((clock + 8) * 1000)});
    step(1);
    // Player 22 never sent ready: between rounds the owner carries the mark without it.
    EXPECT_TRUE(readyMark(22)) << "the owner";
    EXPECT_TRUE(readyMark(23));
    EXPECT_EQ(at("top/time")->text(), "7秒");
    EXPECT_TRUE(at("bottom_normal_bar")->isVisible());
    support::savePicture(*platform::engine::Director::instance().runningScene(), "countdown");
}

TEST_F(game_players, aDisconnectedPlayersHeadGoesGreyAndComesBackInColour) {
    open();
    const int slot = game::getCurrectSeatByCharId(23);
    // Slot 0 stands for an id not at the table, as the 99 below shows. The test must stop here on
    // 0, because the slot is used as a key into Role.
    ASSERT_GT(slot, 0);
    EXPECT_EQ(game::getCurrectSeatByCharId(99), 0);
    game::onUserDisconnectInGame({23});
    EXPECT_EQ(s().Role[slot].image->shaderKey(), logic::shader::ShaderPositionTextureGray);
    game::onUserReconnectInGame({"23"});
    EXPECT_EQ(s().Role[slot].image->shaderKey(), logic::shader::ShaderPositionTextureColor);
    game::onUserDisconnectInGame({99});  // nobody: nothing
}

TEST_F(game_players, aNewOwnerStartsRoundsAndOnlyTheOwnerKeepsTheMark) {
    open(22);
    game::onUserGameReady({23});
    ASSERT_TRUE(readyMark(23));
    game::onUserExitGameRoom({Json{{"charId", 22}, {"seat", 2}}});
    game::onChangeGameOwner({kSelf});
    EXPECT_TRUE(s().OwnFlag);
    EXPECT_EQ(at("bottom_normal_bar/read_bg/img")->texture(), "bigScreen/text005.png");
    // The change of owner clears the ready mark that 23 had set before it.
    EXPECT_FALSE(readyMark(23));
    // The client sends startGame even though 23 is no longer marked ready; it does not hold the
    // press back.
    ASSERT_TRUE(ui::testing::tap(*at("bottom_normal_bar/read_bg/read_btn")));
    const auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, R"([{"action":"startGame"}])");

    game::onChangeGameOwner({23});
    EXPECT_FALSE(s().OwnFlag);
    // The mark comes with ownership here, as 23 has not declared ready again.
    EXPECT_TRUE(readyMark(23));
    EXPECT_EQ(at("bottom_normal_bar/read_bg/img")->texture(), "bigScreen/text006.png");
}

TEST_F(game_end, withoutMoneyTheOnlyWayOnIsLeavingAndAPlayerMustDeclareReadyAgain) {
    open();
    ASSERT_TRUE(ui::testing::tap(*at("bottom_normal_bar/read_bg/read_btn")));
    game::onGameEnd(argsOf(endArgs(false)));
    dismissResults();
    EXPECT_EQ(at("bottom_normal_bar/read_bg/img")->texture(), "bigScreen/text006.png");
    EXPECT_TRUE(boxes.empty());
    // Throws away the ready sent before the round, so that at(0) below reads the move of the new
    // press. Had the old ready state outlived the results, that press would send cancelReady.
    takeSent();
    ASSERT_TRUE(ui::testing::tap(*at("bottom_normal_bar/read_bg/read_btn")));
    EXPECT_EQ(takeSent().at(0).second, R"([{"action":"ready"}])") << "not ready after the results";

    // Time, number of games and stamina added show nowhere: two ends differing only there match.
    game::onGameEnd(argsOf(endArgs(true)));
    dismissResults();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "亲~您拥有的钻石或金币不足以进行下一场游戏，请补给后再来哦~");
    EXPECT_EQ(boxes[0].second.okStr, "离开");
    EXPECT_FALSE(boxes[0].second.cancelFunc);
    takeSent();
    // Stands in for pressing the box's only button. It closes the table and sends exitGame as the
    // first move.
    boxes[0].second.okFunc();
    EXPECT_FALSE(ts::isOpen(s()));
    const auto sent = takeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{"exitGame", "[]"}));
    EXPECT_FALSE(logic::userdata::data().isInRoomGame);
}

TEST_F(game_end, theUnusedValuesOfARoundsEndChangeNothingOnScreen) {
    const auto shownAfter = [this](Json args) {
        // Both runs must begin from a fresh table, or the second would show what the first left
        // behind.
        restart();
        open();
        game::onGameEnd(argsOf(args));
        advance(5);
        std::vector<std::string> texts;
        // A row without a label still adds an empty text, so the two lists also compare the number
        // of rows.
        for (const auto& row : s().endPlaneObj) texts.push_back(row.label ? row.label->text() : "");
        texts.push_back(at("result_all/all_num")->text());
        texts.push_back(at("result_all/open_num")->text());
        return texts;
    };
    Json a = endArgs(false), b = endArgs(false);
    b[0] = 1;
    b[9] = 99;
    b[10] = 0;
    EXPECT_EQ(shownAfter(a), shownAfter(b));
}

TEST_F(game_resume, aResumedRoundOnThePlayersTurnShowsTheDiceAndOffersTheNextCall) {
    open();
    // 22 called 3 fours 10 s ago; seat 1 (the player) to act.
    game::onResumeGame(argsOf(Json::array({(clock - 40) * 1000, faces(), 3, 22, 3, 4, (clock - 10) * 1000, 1})));
    frames(1);
    const auto& row = at("num_panel")->children();
    ASSERT_EQ(row.size(), 5u);
    for (const auto& die : row) EXPECT_TRUE(die->isVisible()) << "no roll";
    EXPECT_TRUE(s().canOpen) << "the last caller was another";
    // The next offer is one more than the last call on the same face: 3 fours become 4 fours.
    EXPECT_EQ(s().PointCnt, 4);
    EXPECT_EQ(s().Point, 4);
    advance(0.4);
    // 30 seconds less the 10 since the last call. Counted from the round's start 40 seconds ago,
    // the time would already be up and a check would have been sent.
    EXPECT_EQ(at("top/time")->text(), "20秒") << "from the last action's time";
    EXPECT_EQ(checksSent(), 0) << "the clock of the round's start is not left to run out";
    const auto& asks = diceTest::tableAsks().received;
    EXPECT_NE(std::find_if(asks.begin(), asks.end(), [](const auto& c) { return c.name == "gameStatus"; }),
              asks.end());

    // Fewer than eight values: nothing changes.
    game::onResumeGame(argsOf(Json::array({clock * 1000, faces(), 3, 22, 3, 4, clock * 1000})));
    EXPECT_EQ(s().PointCnt, 4);
}

TEST_F(game_checks, anUnsoundMessageChangesNothingAndNoneMattersWhileTheTableIsClosed) {
    // Each entry is a handler's name with arguments that are unsound in at least one place. The
    // name must match an exported one exactly, as the loop below calls nothing for a name it does
    // not find.
    const std::vector<std::pair<const char*, Json>> bad = {
        {"onUserEnterGameRoom", Json::array({player(4, 30)})},                       // beyond 3 seats
        {"onUserEnterGameRoom", Json::array({{{"charId", 1.5}, {"seat", 2}}})},       // not whole
        {"onUserExitGameRoom", Json::array({{{"charId", 22}, {"seat", "x"}}})},
        {"onChangeGameOwner", Json::array({"owner"})},
        {"onStartGame", Json::array({1000, {1, 2, 3, 4, 7}, 1, 3})},                  // a face of 7
        {"onStartGame", Json::array({1000, {1, 2, 3, 4}, 1, 3})},                     // four dice
        {"onStartGame", Json::array({1000, faces(), 9, 3})},                          // seat 9
        {"onUserCall", Json::array({1000, 22, 2.5, 4, 1})},                           // half a count
        {"onUserCall", Json::array({1000, 22, 2, 4, 0})},                             // seat 0
        {"onGameEnd", Json::array({1000, 11, 22, {{{"charId", 11}, {"count", 1}, {"list", {1}}}}})},
    };
    for (const auto& [name, args] : bad) {
        // A fresh table for each case, so that a change made by one message cannot hide or cause a
        // failure in the next.
        restart();
        open();
        const auto before = s().Role.size();
        const auto owner = s().data->ownerId;
        for (const auto& handler : game::exports()) {
            if (handler.name == name) handler.function(argsOf(args));
        }
        advance(1);
        EXPECT_EQ(s().Role.size(), before) << name;
        EXPECT_EQ(s().data->ownerId, owner) << name;
        EXPECT_TRUE(at("bottom_normal_bar")->isVisible()) << name << ": still between rounds";
        EXPECT_FALSE(at("result_all")->isVisible()) << name;
    }

    restart();
    open();
    // Closing this way sends no move, which the last check relies on; exitGame goes out when the
    // player leaves, as in the money test. The two messages that follow are sound in themselves,
    // so only the closed table makes them count for nothing.
    game::exit();
    game::onStartGame(argsOf(Json::array({clock * 1000, faces(), 1, 3})));
    game::onUserEnterGameRoom({player(2, 40)});
    EXPECT_TRUE(s().Role.empty());
    EXPECT_TRUE(host().sent.empty());
}

}  // namespace
