// The server link over loopback: what a lost connection does and how it reconnects.
#include "handler/nc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "handler/ncFixture.h"
#include "logic/event.h"
#include "platform/engine/console.h"
#include "scene/battle/scene.h"

namespace {

using namespace nctest;
using platform::engine::CapturedLines;
namespace link = logic::nc;

// ---- loss of the connection --------------------------------------------------------------------

TEST_F(nc_handler, lossActsByTheRunningScene) {
    struct Case {
        const char* name;
        int scene;
        bool reconnects;
        std::vector<int> changes;
        bool battleMarked;  // the battle scene's disconnect mark
    };
    // A dropped link ends in one of two ways: the battle and server select rows keep the
    // connection count and leave reConnectFlag set, while the other two rows log in again by
    // themselves. Only the room row also changes scene on the way.
    const std::vector<Case> cases = {
        {"battle", SceneType::tvbattleScene, false, {}, true},
        {"server select", SceneType::serverScene, false, {}, false},
        {"room", SceneType::chatScene, true, {SceneType::mainScene}, false},
        {"any other", SceneType::mainScene, true, {}, false},
    };
    storeToken();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = Seen{};
        seen.scene = c.scene;
        // The mark lives in shared scene state, so it is cleared for each row; otherwise the
        // battle row's true would carry over into the rows that expect false.
        battle::scene::state().disconnect = false;
        ASSERT_TRUE(connectAndOpen());
        ASSERT_TRUE(
            waitFor([&] { return receivedOn(server.connectionCount(), "loginWithToken"); }));
        seen.spinners.clear();
        const int before = server.connectionCount();
        server.drop();
        // Two conditions end this wait because a quick reconnection may already have cleared
        // reConnectFlag again; its spinner entry still proves that the loss was handled.
        ASSERT_TRUE(waitFor([&] { return link::state().reConnectFlag || seen.spinners.size(); }));
        if (c.reconnects) {
            // Connections are numbered from 1, so with one made before the drop, the login is
            // looked for on connection 2.
            ASSERT_TRUE(waitFor([&] { return receivedOn(before + 1, "loginWithToken"); }));
            EXPECT_EQ(seen.spinners, std::vector<bool>{true});
            EXPECT_FALSE(link::state().reConnectFlag);
        } else {
            // Nothing signals that a reconnection will not come, so the test gives one 0.3 to show
            // up before it compares the counts.
            settle(0.3);
            EXPECT_EQ(server.connectionCount(), before);
            EXPECT_TRUE(seen.spinners.empty());
            EXPECT_FALSE(link::state().hurtTimer);
            EXPECT_TRUE(link::state().reConnectFlag);
        }
        EXPECT_EQ(seen.changes, c.changes);
        EXPECT_EQ(battle::scene::state().disconnect, c.battleMarked);
    }
}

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
        const int last = server.connectionCount();
        // The count is read afresh on each poll, as it may pass 3: connections 1 and 2 were both
        // dropped, so 3 is the earliest that can survive.
        return last >= 3 && server.connected() && receivedOn(last, "loginWithToken");
    }));
    const int last = server.connectionCount();
    EXPECT_EQ(loginsOn(last).back(),
              (Json{{"functionName", "loginWithToken"}, {"parameters", {kToken}}}));
    EXPECT_TRUE(std::all_of(seen.spinners.begin(), seen.spinners.end(), [](bool r) { return r; }));
    EXPECT_GE(seen.spinners.size(), 2u);
    EXPECT_FALSE(link::state().reConnectFlag);
    // The successful reconnection stopped listening: a later failure push reconnects nothing.
    logic::event::pushEvent("ONCONNECT_FAILED");
    settle(0.2);
    EXPECT_EQ(server.connectionCount(), last);

    // A loss whose reconnection fails: the box; "重连" tries the last server again.
    globals::state().serverList[0]["port"] = support::unusedPort();
    // The reconnection takes its port from the server list, so the changed entry makes this
    // attempt fail although the server itself still runs.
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
