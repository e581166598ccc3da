// The server link over loopback: the heartbeat, the choice of login message, and what a lost
// connection does.
#include "handler/nc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "handler/ncFixture.h"
#include "logic/event.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"

namespace {

using namespace nctest;
using platform::engine::CapturedLines;
namespace link = logic::nc;

class nc_handler : public Connection {};

// ---- heartbeat ---------------------------------------------------------------------------------

TEST_F(nc_handler, openSendsSyncTimeAtOnceAndEveryMinuteAndTheAnswerSyncsTheClock) {
    // The server clock is put one hour ahead, so a synced client shows a difference of about 3600
    // seconds. The message carries milliseconds, hence the factor 1000 below.
    const double serverSeconds = platform::engine::Director::instance().now() + 3600;
    server.answer("syncTime", {{{"functionName", "onSyncTime"},
                                {"parameters", {serverSeconds * 1000}}}});
    storeToken();
    ASSERT_TRUE(connectAndOpen());
    auto heartbeats = [&] {
        int count = 0;
        // The comparison adds 1 for a heartbeat and 0 for any other envelope.
        for (const Json& e : receivedOn(1)) count += e.value("functionName", "") == "syncTime";
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return heartbeats() == 1; }));
    // The wait above guarantees at least one envelope, so front() is valid. A token is stored as
    // well, so this also shows that the heartbeat goes out before the login message.
    EXPECT_EQ(receivedOn(1).front().value("functionName", ""), "syncTime");
    EXPECT_FALSE(receivedOn(1).front().contains("parameters"));
    // The two seconds of tolerance absorb the time that passes between reading the clock above and
    // handling the answer.
    ASSERT_TRUE(waitFor([&] { return std::abs(core::timeDiff() - 3600) < 2; }));
    EXPECT_NEAR(core::getSyncedTime() - core::localTime(), 3600, 2);

    // 58 seconds stays just short of the minute, so the count must still be 1. The next 2 seconds
    // reach 60 and bring the second heartbeat, and 60 more bring the third.
    advance(58);
    settle();
    EXPECT_EQ(heartbeats(), 1);
    advance(2);
    EXPECT_TRUE(waitFor([&] { return heartbeats() == 2; }));
    advance(60);
    EXPECT_TRUE(waitFor([&] { return heartbeats() == 3; }));
}

// ---- login choice ------------------------------------------------------------------------------

TEST_F(nc_handler, loginChoiceFirstMatchingRuleWins) {
    // The rows use designated initializers, which must follow the order of these fields. A field
    // that a row leaves out keeps the default given here, so each row names just what matters to
    // it.
    struct Case {
        const char* name = "";
        std::string channel{};        // "" = the own build
        bool token = false;           // a login token is stored
        std::string storedType{};     // the stored loginType
        std::string playerType{};     // the player state's loginType
        std::optional<std::string> haimaToken{};
        bool afterLoss = false;
        std::string beforeConnect{};
        Json expected{};              // the one login message, or null
        bool channelLogin = false;    // the connection closed, the token cleared, sdkLogin
        std::optional<int> scene{};   // a scene change
        bool toast = false;
        bool fast = false;
    };
    // Expected messages are compared as whole envelopes, so an additional key or parameter would
    // fail the row.
    const Json withToken = {{"functionName", "loginWithToken"}, {"parameters", {kToken}}};
    const Json deviceLogin = {{"functionName", "login"}, {"parameters", {0, "device-7"}}};
    // With a token stored, the channel login needs three things at once: an sdk channel, the
    // stored type "sdk" and no earlier loss. The rows change one at a time: "sharesdk" instead of
    // "uc", "fast" instead of "sdk", or afterLoss set, and each then gives loginWithToken. Without
    // a token, the first login parameter is 1 for a channel token and 0 for the device id.
    const std::vector<Case> cases = {
        {.name = "sharesdk with token", .channel = "sharesdk", .token = true, .storedType = "sdk",
         .playerType = "sdk", .expected = withToken},
        {.name = "sdk channel, first, fast", .channel = "uc", .token = true, .storedType = "fast",
         .playerType = "sdk", .expected = withToken},
        {.name = "sdk channel, first, sdk", .channel = "uc", .token = true, .storedType = "sdk",
         .playerType = "sdk", .channelLogin = true},
        {.name = "sdk channel after a loss", .channel = "uc", .token = true, .storedType = "sdk",
         .playerType = "sdk", .afterLoss = true, .expected = withToken},
        {.name = "own build with token", .token = true, .storedType = "fast",
         .playerType = "normal", .expected = withToken},
        {.name = "token after a loss in a room", .token = true, .storedType = "fast",
         .playerType = "fast", .afterLoss = true, .beforeConnect = "chat", .expected = withToken,
         .toast = true},
        {.name = "no token, account login", .playerType = "normal", .scene = SceneType::fastScene},
        {.name = "no token, channel token", .channel = "uc", .playerType = "sdk",
         .haimaToken = "acct-5",
         .expected = {{"functionName", "login"}, {"parameters", {1, "acct-5"}}}},
        {.name = "no token, haima without channel token", .playerType = "haima",
         .expected = deviceLogin, .fast = true},
        {.name = "no token, device login", .playerType = "fast", .expected = deviceLogin,
         .fast = true},
    };
    CapturedLines lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings, player data and link state outlive a row, so each row writes all its inputs
        // again, including the empty ones; null stands for no stored token.
        logic::setting::saveSetting("loginToken", c.token ? Json(kToken) : Json(nullptr));
        logic::setting::saveSetting("loginType",
                                    c.storedType.empty() ? Json() : Json(c.storedType));
        logic::userdata::UserData& player = logic::userdata::data();
        player.sdkplatform = c.channel;
        player.loginType = c.playerType;
        player.haimaLoginToken = c.haimaToken;
        player.beforeConnect = c.beforeConnect;
        // Setting the flag by hand makes the coming connection look like a reconnection, without a
        // real drop.
        link::state().reConnectFlag = c.afterLoss;
        // This assigns into the object already given to recordPopups, so recording goes on with
        // empty lists. The constructor sets the main scene, which is why the scene is chosen
        // afterwards.
        seen = Seen{};
        seen.scene = SceneType::serverScene;  // where first connections start
        platform::host::clearBridgeCalls();

        ASSERT_TRUE(connectAndOpen());
        const int connection = server.connectionCount();
        if (c.expected.is_null()) {
            // A message that must not come cannot be waited for, so the link gets 0.3 seconds in
            // which to send one.
            settle(0.3);
            EXPECT_TRUE(loginsOn(connection).empty());
        } else {
            ASSERT_TRUE(waitFor([&] { return !loginsOn(connection).empty(); }));
            // Pumping on after the first message gives a second one time to arrive and fail the
            // size check.
            settle(0.1);
            ASSERT_EQ(loginsOn(connection).size(), 1u);
            EXPECT_EQ(loginsOn(connection)[0], c.expected);
        }
        if (c.channelLogin) {
            // The close is reported like any loss; on server select nothing reconnects.
            EXPECT_TRUE(
                waitFor([&] { return !server.connected() && link::state().reConnectFlag; }));
            EXPECT_EQ(server.connectionCount(), connection);
            EXPECT_EQ(logic::setting::value("loginToken"), "");
            EXPECT_TRUE(androidCalled("platformLogin"));
        } else {
            // This holds for the rows that began with the flag set too: the successful connection
            // has cleared it.
            EXPECT_FALSE(link::state().reConnectFlag);
            EXPECT_FALSE(androidCalled("platformLogin"));
        }
        EXPECT_EQ(seen.changes, c.scene ? std::vector<int>{*c.scene} : std::vector<int>{});
        if (c.toast) {
            ASSERT_EQ(seen.toasts.size(), 1u);
            EXPECT_EQ(seen.toasts[0].first, "断线导致退出主播房间，不影响主播在战斗中的收益");
            EXPECT_EQ(seen.toasts[0].second, 25);
            // player is a reference to the live data, so this reads what the link left there; the
            // row had put in "chat".
            EXPECT_EQ(player.beforeConnect, "");
        } else {
            EXPECT_TRUE(seen.toasts.empty());
        }
        EXPECT_EQ(seen.fast, c.fast ? std::optional<std::string>("1") : std::nullopt);
    }
    // The capture spans all rows, so the token must not have been printed in any of them.
    EXPECT_FALSE(lines.contains(kToken));
}

// ---- loss of the connection --------------------------------------------------------------------

TEST_F(nc_handler, lossActsByTheRunningScene) {
    struct Case {
        const char* name;
        int scene;
        bool reconnects;
        std::vector<int> changes;
        int battleMarks;
    };
    // Battle and server select stay disconnected, and battle also marks the loss once. A room goes
    // to the main scene and reconnects; any other scene reconnects where it is.
    const std::vector<Case> cases = {
        {"battle", SceneType::tvbattleScene, false, {}, 1},
        {"server select", SceneType::serverScene, false, {}, 0},
        {"room", SceneType::chatScene, true, {SceneType::mainScene}, 0},
        {"any other", SceneType::mainScene, true, {}, 0},
    };
    storeToken();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = Seen{};
        seen.scene = c.scene;
        ASSERT_TRUE(connectAndOpen());
        // The drop must hit a link that has already sent its login, otherwise the login seen later
        // could not be told apart from a late first one.
        ASSERT_TRUE(
            waitFor([&] { return receivedOn(server.connectionCount(), "loginWithToken"); }));
        // Cleared after the login, so the checks below count just the spinners that follow the
        // drop.
        seen.spinners.clear();
        const int before = server.connectionCount();
        server.drop();
        // Either sign ends the wait: the flag where nothing reconnects, or a spinner where a
        // reconnection starts.
        ASSERT_TRUE(waitFor([&] { return link::state().reConnectFlag || seen.spinners.size(); }));
        if (c.reconnects) {
            // Connections are numbered from 1 in order, so the reconnection is before + 1.
            ASSERT_TRUE(waitFor([&] { return receivedOn(before + 1, "loginWithToken"); }));
            EXPECT_EQ(seen.spinners, std::vector<bool>{true});
            EXPECT_FALSE(link::state().reConnectFlag);
        } else {
            settle(0.3);
            EXPECT_EQ(server.connectionCount(), before);
            EXPECT_TRUE(seen.spinners.empty());
            EXPECT_FALSE(link::state().hurtTimer);
            EXPECT_TRUE(link::state().reConnectFlag);
        }
        EXPECT_EQ(seen.changes, c.changes);
        EXPECT_EQ(seen.battleMarks, c.battleMarks);
    }
}

// Goes through three stages on one client: two drops in quick succession, a stray failure push
// once the link is back, and a reconnection that fails and is retried from the box.
TEST_F(nc_handler, dropsReconnectToTheLastServerWithTheStoredTokenAgainAndAgain) {
    storeToken();
    CapturedLines lines;
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(waitFor([&] { return receivedOn(1, "loginWithToken"); }));
    seen.spinners.clear();

    // The first drop; the second comes as soon as the reconnection is accepted.
    server.drop();
    ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 2; }));
    server.drop();
    ASSERT_TRUE(waitFor([&] {
        // The number is read again on each poll, because the second drop may lead to more than one
        // further connection before a login gets through.
        const int last = server.connectionCount();
        return last >= 3 && server.connected() && receivedOn(last, "loginWithToken");
    }));
    const int last = server.connectionCount();
    EXPECT_EQ(loginsOn(last).back(),
              (Json{{"functionName", "loginWithToken"}, {"parameters", {kToken}}}));
    // all_of is also true for an empty list, so the size check that follows is what proves that
    // spinners were shown.
    EXPECT_TRUE(std::all_of(seen.spinners.begin(), seen.spinners.end(), [](bool r) { return r; }));
    EXPECT_GE(seen.spinners.size(), 2u);
    EXPECT_FALSE(link::state().reConnectFlag);
    // The successful reconnection stopped listening: a later failure push reconnects nothing.
    logic::event::pushEvent("ONCONNECT_FAILED");
    settle(0.2);
    EXPECT_EQ(server.connectionCount(), last);

    // A loss whose reconnection fails: the box; "重连" tries the last server again.
    globals::state().serverList[0]["port"] = support::unusedPort();
    server.drop();
    ASSERT_TRUE(waitFor([&] { return !seen.boxes.empty(); }, 15));
    ASSERT_EQ(seen.boxes.size(), 1u);
    EXPECT_EQ(seen.boxes[0].text, "连接服务器失败,请检查网络连接");
    globals::state().serverList[0]["port"] = server.port();
    seen.boxes[0].first();
    ASSERT_TRUE(waitFor([&] {
        return server.connectionCount() == last + 1 && receivedOn(last + 1, "loginWithToken");
    }));
    EXPECT_FALSE(lines.contains(kToken));
}

}  // namespace
