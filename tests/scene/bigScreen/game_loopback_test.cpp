// The networked dice table end to end over loopback: the player enters the stand-in's table, is
// ready, hears the countdown and the round's start, calls from the picker and hears the call come
// back, hears the stand-in's second seat call, and after opening the table again the running round
// is rebuilt from the resumed round the stand-in sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "handler/coupePve.h"
#include "handler/ncFixture.h"
#include "handler/room.h"
#include "logic/roomAction.h"
#include "platform/engine/director.h"
#include "scene/bigScreen/game.h"
#include "scene/inviteAlert.h"
#include "support/dice_table.h"

namespace {

using namespace nctest;
using logic::userdata::data;
namespace game = scene::bigScreen::game;
namespace ts = scene::bigScreen::tableScreen;
using support::DiceTableStandIn;

constexpr std::int64_t kSelf = 11, kOther = 30, kRoom = 77;
constexpr double kClock = 9000;  // the table's clock in this test, in seconds
constexpr std::int64_t kNow = 9'000'000;

Json seat(int n, std::int64_t charId, const char* name) {
    return {{"charId", charId}, {"name", name}, {"seat", n}, {"sex", 1}};
}

class game_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        for (const core::NamedHandler& handler : handler::room::exports())
            core::regListner(handler.name, handler.function);
        for (const core::NamedHandler& handler : game::exports())
            core::regListner(handler.name, handler.function);
        for (const core::NamedHandler& handler : handler::coupePve::exports())
            core::regListner(handler.name, handler.function);
        data().UserInfo.setId(kSelf);
        logic::userdata::CurrentRoom room;
        room.id = kRoom;
        data().currentRoom = room;
        dice.serve(server);
        const platform::engine::NodePtr scene =
            platform::engine::Node::create(platform::engine::NodeKind::Scene);
        platform::engine::Director::instance().replaceScene(scene, 0);
        parent = platform::engine::Node::create();
        scene->addChild(parent);
    }
    static Json table() {
        return {{"ownerId", kOther}, {"tableId", 3}, {"itemId", 9}, {"userLimit", 2},
                {"playerInfo", {{"11", seat(1, kSelf, "我")}, {"30", seat(2, kOther, "庄家")}}}};
    }
    // What the room scene does with the table's answer: the table screen in its big-screen area.
    bool enter() {
        game::screen().data.reset();
        logic::roomAction::send(kRoom, "enterGame", Json::array({{{"tableId", 3}, {"psw", ""}}}));
        if (!waitFor([] { return game::screen().data.has_value(); })) return false;
        if (!game::create(parent)) return false;
        game::screen().table.clock = [] { return kClock; };
        return true;
    }
    static bool heard(const std::string& name, std::size_t times = 1) {
        const auto& got = game::received();
        return static_cast<std::size_t>(std::count_if(got.begin(), got.end(), [&](const auto& r) {
                   return r.name == name;
               })) >= times;
    }
    std::vector<DiceTableStandIn::Move> gameMoves() const {
        std::vector<DiceTableStandIn::Move> out;
        for (const auto& m : dice.moves())
            if (m.subAction == "onGameAction") out.push_back(m);
        return out;
    }

    DiceTableStandIn dice{table(), seat(1, kSelf, "我")};
    platform::engine::NodePtr parent;
};

TEST_F(game_loopback, aRoundIsPlayedAndResumedWithTheStandInsTable) {
    ASSERT_TRUE(connectAndOpen());
    dice.onMove("ready", {DiceTableStandIn::message("onStartGameTimeout", {kNow + 3000}),
                          DiceTableStandIn::message("onStartGame", {kNow, {2, 2, 3, 5, 6}, 1, 2})});
    dice.onMove("call", {DiceTableStandIn::message("onUserCall", {kNow + 1000, kSelf, 3, 6, 2})});
    ASSERT_TRUE(enter());
    ts::Screen& s = game::screen();
    EXPECT_TRUE(data().isInRoomGame);
    EXPECT_EQ(data().nowScene, "game");
    ASSERT_EQ(s.Role.size(), 1u);

    ts::onReady(s);
    ASSERT_TRUE(waitFor([] { return heard("onStartGame"); }));
    EXPECT_TRUE(heard("onStartGameTimeout"));
    advance(3.5);  // the roll
    EXPECT_EQ(s.PointCnt, 3) << "two players: the first call offers 3 and up";

    ts::onCall(s);  // the picker opens
    ts::onCall(s);  // and its choice is sent
    ASSERT_TRUE(waitFor([] { return heard("onUserCall"); }));
    const auto moves = gameMoves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].roomId, kRoom);
    EXPECT_EQ(moves[1].args, Json::parse(R"([{"action":"call","cnt":3,"point":6}])"));
    EXPECT_FALSE(s.canOpen) << "the own call came back";

    server.send(DiceTableStandIn::message("onUserCall", {kNow + 2000, kOther, 4, 6, 1}));
    ASSERT_TRUE(waitFor([] { return heard("onUserCall", 2); }));
    EXPECT_TRUE(s.canOpen);
    EXPECT_EQ(s.PointCnt, 5);

    // The table opened again while the round runs: the stand-in resumes it.
    game::exit();
    ASSERT_TRUE(enter());
    server.send(DiceTableStandIn::message(
        "onResumeGame", {kNow, {2, 2, 3, 5, 6}, 2, kOther, 4, 6, kNow + 2000, 1}));
    ASSERT_TRUE(waitFor([] { return heard("onResumeGame"); }));
    EXPECT_TRUE(s.canOpen);
    EXPECT_EQ(s.PointCnt, 5);
    EXPECT_EQ(s.Point, 6);
    EXPECT_DOUBLE_EQ(s.lastTime, static_cast<double>(kNow + 2000) / 1000);
}

TEST_F(game_loopback, aCoopInvitationAtTheTableIsDeclinedWithReasonThreeAndShowsNothing) {
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(enter());
    ASSERT_TRUE(data().isInRoomGame);
    server.send(DiceTableStandIn::message("onBeInviteCoupePve", {55, "队友", 3}));
    const auto answer = [this]() -> Json {
        for (const Json& e : receivedOn(1))
            if (e.value("functionName", "") == "reposeCoupePve") return e["parameters"];
        return Json();
    };
    ASSERT_TRUE(waitFor([&answer] { return !answer().is_null(); }));
    EXPECT_EQ(answer()[0], 55);
    EXPECT_EQ(answer()[1], 3) << "at a dice table";
    EXPECT_FALSE(scene::inviteAlert::isOpen());

    // Off the table the client answers nothing by itself: the player is asked.
    game::exit();
    EXPECT_FALSE(data().isInRoomGame);
    server.send(DiceTableStandIn::message("onBeInviteCoupePve", {56, "队友", 3}));
    settle(0.5);
    const auto answers = receivedOn(1);
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(),
                            [](const Json& e) { return e.value("functionName", "") == "reposeCoupePve"; }),
              1);
}

}  // namespace
