// The game-server connection of the real host over loopback, against the stand-in game server:
// envelopes both ways, framing and cipher faults, connect, close and replacement.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend_fixture.h"
#include "support/game_server.h"
#include "support/pump.h"

namespace {

using namespace platform;
using support::pumpUntil;

// Two keys that differ, for tests where both ends agree on a key and for the one where they must
// not.
const std::string keyA = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string keyB = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

// A braced list given as parameters becomes a JSON array: envelope("up", {1, "x"}) has the
// parameters [1, "x"].
Json envelope(const std::string& name, Json parameters = Json::array()) {
    return {{"functionName", name}, {"parameters", std::move(parameters)}};
}

class socketTransport_loopback : public LinuxBackendFixture {
protected:
    // Waits until both ends see the connection. It counts from the number of onConnect events
    // already recorded, so it also works for a second connection in the same test. A failed ASSERT
    // in here leaves this helper but not the test that called it.
    void connectTo(const support::GameServerStandIn& server) {
        const std::size_t before = count("onConnect");
        host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(
            pumpUntil([&] { return count("onConnect") == before + 1 && server.connected(); }));
        ASSERT_EQ((*last("onConnect"))["parameters"][0], 0);
    }
};

TEST_F(socketTransport_loopback, envelopesTravelBothWaysInOrderPlainAndEnciphered) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        received.clear();
        // Set before connecting and equal to the server's key; mode 0 ignores the key, mode 1
        // fails without it.
        host::setCipherKey(keyA);
        support::GameServerStandIn server(keyA);
        connectTo(server);
        // The text holds characters outside ASCII and some with a meaning in addresses, so any
        // re-encoding on the way would change the compared envelope.
        for (int i = 1; i <= 3; ++i) host::C_senddata(envelope("up", {i, "值 & = ?"}).dump(), mode);
        ASSERT_TRUE(pumpUntil([&] { return server.received().size() == 3; }));
        const std::vector<support::GameServerStandIn::Received> got = server.received();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].mode, mode);
            EXPECT_EQ(got[i].envelope, envelope("up", {i + 1, "值 & = ?"}));
        }
        for (int i = 1; i <= 3; ++i) server.send(envelope("down", {i}), mode);
        ASSERT_TRUE(pumpUntil([&] { return count("down") == 3; }));
        std::vector<Json> downs;
        // Picks out the replies, since received also holds the onConnect of this round.
        for (const Json& event : received)
            if (event["functionName"] == "down") downs.push_back(event["parameters"][0]);
        EXPECT_EQ(downs, (std::vector<Json>{1, 2, 3}));
        // An onClose that arrives late from here does not disturb the next round, which looks at
        // onConnect and "down" alone.
        host::C_close();
    }
}

TEST_F(socketTransport_loopback, eventsWaitForTheNextFrameAfterTheTickThatSawThem) {
    support::GameServerStandIn server;
    host::C_connectAsync("127.0.0.1", server.port());
    // Tick the host alone until it has queued the outcome: nothing reaches the entry yet.
    for (int i = 0; i < 5000 && host::pendingEventCount() == 0; ++i) {
        // Ticks the host without a step of the Director, so the outcome can be queued but not
        // delivered. The sleep gives the real sockets time; the loop gives up after 5000 rounds.
        host::C_doTick(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(host::pendingEventCount(), 0u);
    EXPECT_TRUE(received.empty());
    engine::Director::instance().step(0.016);
    EXPECT_EQ(names(), (std::vector<std::string>{"onConnect"}));
}

TEST_F(socketTransport_loopback, sendsMadeWhileConnectingGoOutOnceOpen) {
    support::GameServerStandIn server;
    host::C_connectAsync("127.0.0.1", server.port());
    // Sent before a single frame has run, so the connection can't be open yet; the text has to be
    // kept until it is.
    host::C_senddata(envelope("early").dump(), 0);
    ASSERT_TRUE(pumpUntil([&] { return server.hasReceived("early"); }));
}

TEST_F(socketTransport_loopback, encipheredFrameUnderAnotherKeyClosesTheConnection) {
    struct Case {
        const char* what;
        // Chooses the side that enciphers, and so the other side as the one that finds the wrong
        // key and must close.
        bool clientSends;
    };
    for (const Case c : {Case{"client to server", true}, Case{"server to client", false}}) {
        SCOPED_TRACE(c.what);
        received.clear();
        host::setCipherKey(keyA);
        support::GameServerStandIn server(keyB);
        connectTo(server);
        if (c.clientSends)
            host::C_senddata(envelope("endPveBattle").dump(), 1);
        else
            server.send(envelope("secret"), 1);
        // Whichever side closes, the client gets one onClose and the server loses its connection,
        // so both cases share this wait.
        ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1 && !server.connected(); }));
        EXPECT_EQ(count("secret"), 0u);
        EXPECT_TRUE(server.received().empty());
        // The server has a reason of its own to report just when it was the one that failed to
        // verify the frame.
        if (c.clientSends) {
            EXPECT_NE(server.closeReason().find("verify"), std::string::npos);
        }
    }
}

TEST_F(socketTransport_loopback, brokenFramesFromThePeerCloseTheConnection) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // None of these may be skipped over: once a frame is wrong, the start of the next one can't be
    // relied on. No key is set in this test, so the last case fails whatever its body holds.
    const std::vector<Case> cases = {
        {"oversize", std::string("\x01\x00\x00\x01", 4)},  // 16 MiB and one byte
        {"unknown mode", support::rawFrame(9, "{}")},
        {"length zero", std::string(4, '\0')},
        {"mode 1 without a key", support::rawFrame(1, std::string(40, 'x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        support::GameServerStandIn server;
        connectTo(server);
        // Sound envelopes surround the broken bytes. The one before must still be delivered, and
        // the one after must be dropped although it is well formed.
        server.send(envelope("before"));
        server.sendRaw(c.bytes);
        server.send(envelope("after"));
        ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1; }));
        // The condition is never true, so this pumps for the full time and lets a wrong late event
        // appear before the names are compared.
        pumpUntil([] { return false; }, 0.05);
        EXPECT_EQ(names(), (std::vector<std::string>{"onConnect", "before", "onClose"}));
        EXPECT_TRUE(pumpUntil([&] { return !server.connected(); }));
    }
}

TEST_F(socketTransport_loopback, peerClosingMidFrameGivesOneOnClose) {
    support::GameServerStandIn server;
    connectTo(server);
    // Nine bytes are less than the JSON text alone, which has 22, so the frame is still incomplete
    // when the peer goes away. Nothing of it may be delivered.
    server.sendRaw(support::rawFrame(0, R"({"functionName":"cut"})").substr(0, 9));
    server.drop();
    ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1; }));
    host::C_close();  // already closed: nothing more to report
    // A send on a closed connection must not raise an event or open the connection again.
    host::C_senddata(envelope("late").dump(), 0);
    pumpUntil([] { return false; }, 0.1);
    EXPECT_EQ(names(), (std::vector<std::string>{"onConnect", "onClose"}));
}

TEST_F(socketTransport_loopback, closeReportsOnCloseOnceAndTheServerSeesIt) {
    support::GameServerStandIn server;
    connectTo(server);
    host::C_close();
    ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1 && !server.connected(); }));
    pumpUntil([] { return false; }, 0.05);
    EXPECT_EQ(count("onClose"), 1u);
}

TEST_F(socketTransport_loopback, failedConnectIsOnConnectMinusOne) {
    struct Case {
        const char* what;
        std::string ip;
        int port;
    };
    // One failure comes from the peer's system, one from the port number and one from the name
    // lookup. All three must look the same to the client: a single onConnect with -1, which
    // arrives later even if the fault could be known at once.
    for (const Case& c :
         {Case{"refused", "127.0.0.1", support::unusedPort()}, Case{"bad port", "127.0.0.1", 0},
          Case{"unresolvable", "no such host.invalid", 80}}) {
        SCOPED_TRACE(c.what);
        received.clear();
        host::setConnectTimeout(2);  // bounds a resolver that never answers
        host::C_connectAsync(c.ip, c.port);
        EXPECT_TRUE(received.empty());
        ASSERT_TRUE(pumpUntil([&] { return count("onConnect") == 1; }, 10));
        EXPECT_EQ((*last("onConnect"))["parameters"][0], -1);
        pumpUntil([] { return false; }, 0.05);
        EXPECT_EQ(names(), (std::vector<std::string>{"onConnect"})) << "no onClose after a failure";
    }
}

TEST_F(socketTransport_loopback, aNewConnectReplacesTheOldConnectionSilently) {
    support::GameServerStandIn first;
    support::GameServerStandIn second;
    connectTo(first);
    // Drops the first onConnect, so that the count of 1 below belongs to the second server.
    received.clear();
    host::C_connectAsync("127.0.0.1", second.port());
    ASSERT_TRUE(pumpUntil([&] { return count("onConnect") == 1 && second.connected(); }));
    EXPECT_TRUE(pumpUntil([&] { return !first.connected(); }));
    host::C_senddata(envelope("here").dump(), 0);
    ASSERT_TRUE(pumpUntil([&] { return second.hasReceived("here"); }));
    EXPECT_FALSE(first.hasReceived("here"));
    // The client gets no onClose for the replaced connection; one here could be mistaken for the
    // end of the new one.
    EXPECT_EQ(count("onClose"), 0u);
}

TEST_F(socketTransport_loopback, standInAnswersScriptedMessagesAndDropsOnCue) {
    host::setCipherKey(keyA);
    support::GameServerStandIn server(keyA);
    // One message can have several replies, which must arrive in the order of the list: onSyncTime
    // and then extra.
    server.answerWith("syncTime", [](const Json&) {
        return std::vector<Json>{envelope("onSyncTime", {1700000000000}), envelope("extra")};
    });
    server.answer("endPveBattle", {envelope("onEndPveBattle")}, 1);
    server.dropOn("logout");
    connectTo(server);
    host::C_senddata(envelope("syncTime").dump(), 0);
    host::C_senddata(envelope("endPveBattle").dump(), 1);
    ASSERT_TRUE(pumpUntil([&] { return count("onEndPveBattle") == 1; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"onConnect", "onSyncTime", "extra",
                                                 "onEndPveBattle"}));
    host::C_senddata(envelope("logout").dump(), 0);
    ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1; }));
    // The message that triggers the drop is still recorded as received, so a test can check for it
    // afterwards.
    EXPECT_TRUE(server.hasReceived("logout"));
    EXPECT_EQ(server.closeReason(), "dropped on logout");

    connectTo(server);  // answers stay in force for the next connection
    host::C_senddata(envelope("syncTime").dump(), 0);
    // The count is 2 because received was not cleared and still holds the reply from the first
    // connection.
    ASSERT_TRUE(pumpUntil([&] { return count("onSyncTime") == 2; }));
    EXPECT_EQ(server.connectionCount(), 2);
    // Connections are numbered from 1 and each received message keeps its number, so messages from
    // before and after a reconnect can be told apart.
    EXPECT_EQ(server.received().back().connection, 2);
}

TEST_F(socketTransport_loopback, refusedSendsArePrintedAndNotSent) {
    support::GameServerStandIn server;
    connectTo(server);
    engine::CapturedLines lines;
    host::C_senddata(envelope("secretReport").dump(), 1);  // no key set
    host::C_senddata(envelope("odd").dump(), 5);
    // Sent last on the same connection, so once it has arrived the two refused ones would have
    // arrived too; a count of 1 then shows that they were not sent.
    host::C_senddata(envelope("fine").dump(), 0);
    ASSERT_TRUE(pumpUntil([&] { return server.hasReceived("fine"); }));
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_TRUE(lines.contains("no cipher key"));
    // The refusal names its reason but not the text, so the contents of a message meant to be
    // enciphered do not end up in the output.
    EXPECT_FALSE(lines.contains("secretReport"));
}

}  // namespace
