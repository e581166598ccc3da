// The battle server's host: its event queue and tick on the fake backend, and the real sockets
// over loopback against the game-server stand-in and raw peers on the listening port.
#include "platform/host/serverHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <string>
#include <vector>

#include "platform/host/server_fake_backend.h"
#include "platform/host/server_linux_backend.h"
#include "platform/host/wire.h"
#include "support/game_server.h"
#include "support/pump.h"
#include "support/reset_all.h"
#include "support/server_pump.h"

namespace {

namespace serverHost = platform::host::serverHost;
using asio::ip::tcp;

// What the entry points were called with, in order, as "kind id detail" texts.
class serverHost_events : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetAllUnits();
        serverHost::Entries entries;
        entries.L_onRPC = [this](int kind, int id, const Json& envelope) {
            calls.push_back("rpc " + std::to_string(kind) + " " + std::to_string(id) + " " +
                            envelope.value("functionName", ""));
        };
        entries.L_onTick = [this] { calls.push_back("tick"); };
        entries.L_onConnectedNC = [this](int id) {
            calls.push_back("connected " + std::to_string(id));
        };
        entries.L_onCloseNC = [this](int id) { calls.push_back("closed " + std::to_string(id)); };
        entries.log = [this](const std::string& line) { logged.push_back(line); };
        serverHost::setEntries(entries);
    }
    void TearDown() override { support::resetAllUnits(); }

    std::vector<std::string> calls;
    std::vector<std::string> logged;
};

Json envelope(const std::string& name) {
    return {{"functionName", name}, {"parameters", Json::array()}};
}

TEST_F(serverHost_events, eventsWaitForTheStepAndArriveOneAtATimeInOrder) {
    serverHost::FakeServerBackend& fake = serverHost::fakeBackend();
    const int id = serverHost::C_connect("127.0.0.1", 3001);
    fake.answerConnect(id);
    fake.receive(id, envelope("first"));
    fake.closeLink(id);
    EXPECT_TRUE(calls.empty());  // nothing inside the calls that caused them
    serverHost::deliverEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected 1", "rpc 1 1 first", "closed 1"}));
}

TEST_F(serverHost_events, anEventRaisedWhileDeliveringWaitsForTheNextRound) {
    serverHost::FakeServerBackend& fake = serverHost::fakeBackend();
    serverHost::Entries entries = serverHost::entries();
    entries.L_onConnectedNC = [&](int id) {
        calls.push_back("connected " + std::to_string(id));
        fake.closeLink(id);
    };
    serverHost::setEntries(entries);
    fake.answerConnect(serverHost::C_connect("127.0.0.1", 3001));
    serverHost::deliverEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected 1"}));
    serverHost::deliverEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected 1", "closed 1"}));
}

TEST_F(serverHost_events, theTickComesOncePerPeriodOfTheClock) {
    serverHost::FakeServerBackend& fake = serverHost::fakeBackend();
    serverHost::setTickPeriod(100);
    serverHost::step(0);  // the first step starts the period
    fake.advance(99);
    EXPECT_TRUE(calls.empty());
    fake.advance(1);
    EXPECT_EQ(calls, std::vector<std::string>{"tick"});
    fake.advance(350);  // a long pause gives one tick, not a burst
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(serverHost::C_getSysTime(), 450);
}

TEST_F(serverHost_events, onlyTheEnvelopeModeIsSent) {
    serverHost::FakeServerBackend& fake = serverHost::fakeBackend();
    const int id = fake.accept();
    EXPECT_FALSE(serverHost::C_senddata(id, 0, envelope("x")));
    EXPECT_TRUE(serverHost::C_senddata(id, serverHost::kEnvelopeMode, envelope("x")));
    ASSERT_EQ(fake.sent.size(), 1u);
    EXPECT_EQ(fake.sent[0].envelope, envelope("x"));
    EXPECT_EQ(logged.size(), 1u);
}

// ---- The real sockets --------------------------------------------------------------------------

class serverHost_sockets : public serverHost_events {
protected:
    void SetUp() override {
        serverHost_events::SetUp();
        serverHost::installLinuxBackend(2000);
    }
    bool called(const std::string& text) const {
        return std::find(calls.begin(), calls.end(), text) != calls.end();
    }
    // A raw peer on the listening port.
    tcp::socket peerOn(int port) {
        tcp::socket socket(io);
        socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        return socket;
    }
    asio::io_context io;
};

TEST_F(serverHost_sockets, aConnectIsAnsweredAndEnvelopesTravelBothWays) {
    support::GameServerStandIn server;
    server.answer("hello", {envelope("welcome")});
    const int id = serverHost::C_connect("127.0.0.1", server.port());
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(
        support::stepServerUntil([&] { return called("connected " + std::to_string(id)); }));
    ASSERT_TRUE(serverHost::C_senddata(id, serverHost::kEnvelopeMode, envelope("hello")));
    ASSERT_TRUE(support::stepServerUntil(
        [&] { return called("rpc 1 " + std::to_string(id) + " welcome"); }));
    const std::vector<support::GameServerStandIn::Received> got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mode, 0);
    EXPECT_EQ(got[0].envelope, envelope("hello"));

    server.drop();
    ASSERT_TRUE(support::stepServerUntil([&] { return called("closed " + std::to_string(id)); }));
    EXPECT_FALSE(serverHost::C_senddata(id, serverHost::kEnvelopeMode, envelope("late")));
}

TEST_F(serverHost_sockets, aRefusedConnectIsAClose) {
    const int id = serverHost::C_connect("127.0.0.1", support::unusedPort());
    ASSERT_TRUE(support::stepServerUntil([&] { return called("closed " + std::to_string(id)); }));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(serverHost_sockets, peersOnTheListeningPortHaveLinksOfTheirOwn) {
    const std::optional<int> port = serverHost::C_listen(0);
    ASSERT_TRUE(port);
    tcp::socket first = peerOn(*port);
    tcp::socket second = peerOn(*port);
    asio::write(first, asio::buffer(*platform::host::wire::encodeFrame(0, envelope("a").dump())));
    asio::write(second, asio::buffer(*platform::host::wire::encodeFrame(0, envelope("b").dump())));
    ASSERT_TRUE(support::stepServerUntil([&] { return calls.size() == 2; }));
    // Accepted in the order they connected; their messages may come in either order.
    std::vector<std::string> sorted = calls;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"rpc 0 1 a", "rpc 0 2 b"}));
    first.close();
    ASSERT_TRUE(support::stepServerUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls[2], "closed 1");
    EXPECT_TRUE(logged.empty());
}

TEST_F(serverHost_sockets, aBrokenFrameClosesItsLinkAndSaysWhy) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"unknown mode", support::rawFrame(7, "{}"), "unknown frame mode 7"},
        {"enciphered", support::rawFrame(1, "sealed"), "no cipher key"},
        {"oversize", std::string("\x7f\xff\xff\xff\x00", 5), "refused"},
        {"not JSON", support::rawFrame(0, "{functionName"), "is not JSON"},
    };
    const std::optional<int> port = serverHost::C_listen(0);
    ASSERT_TRUE(port);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        logged.clear();
        tcp::socket peer = peerOn(*port);
        asio::write(peer, asio::buffer(c.bytes));
        ASSERT_TRUE(support::stepServerUntil([&] { return !calls.empty(); }));
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].substr(0, 7), "closed ");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(c.why), std::string::npos) << logged[0];
        // The peer sees the close.
        std::array<char, 16> buffer{};
        asio::error_code error;
        peer.read_some(asio::buffer(buffer), error);
        EXPECT_TRUE(error);
    }
}

}  // namespace
