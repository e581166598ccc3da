// The battle server's start over loopback: the real host against the game-server stand-in, with a
// short retry period. Registration accepted and refused, a dropped connection and a game server
// that comes up late, and a stranger on the listening port.
#include "battleserver/battleInit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <memory>
#include <string>

#include "battleserver/battleSystem.h"
#include "platform/engine/console.h"
#include "platform/host/serverHost.h"
#include "platform/host/server_linux_backend.h"
#include "platform/host/wire.h"
#include "support/game_server.h"
#include "support/pump.h"
#include "support/reset_all.h"
#include "support/server_pump.h"

namespace {

namespace serverHost = platform::host::serverHost;
using asio::ip::tcp;

const char* const kText = "loopback-register-20";

// The shape of a message in both directions: a function name and a list of parameters, which is an
// empty list, not null, when none are given.
Json envelope(const std::string& name, Json parameters = Json::array()) {
    return {{"functionName", name}, {"parameters", std::move(parameters)}};
}

class battleInit_loopback : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetAllUnits();
        serverHost::installLinuxBackend(2000);
        // Capturing starts before start() is called, so the lines of the start itself, such as the
        // listening port, can be checked too.
        lines = std::make_unique<platform::engine::CapturedLines>();
    }
    void TearDown() override {
        support::resetAllUnits();  // before the capture goes: it puts the capture's sink back
        lines.reset();
    }
    // Port 0 lets the system pick a free port, so parallel runs do not collide; the tests read the
    // real one from listeningPort(). The short periods keep the retries within a test's patience.
    void start(int gamePort) {
        battleConfig::Settings settings;
        settings.LISTENPORT = 0;
        settings.SERVER_IP = "127.0.0.1";
        settings.SERVER_PORT = gamePort;
        settings.REGISTER_TEXT = kText;
        settings.RETRY_PERIOD = 50;
        settings.TICK_PERIOD = 5;
        // A failed ASSERT leaves this helper only, and the calling test goes on. The captured
        // lines are printed with it to explain the failures that follow.
        ASSERT_TRUE(battleInit::start(settings)) << lines->joined();
    }
    // Counts lines equal to the whole text, whereas contains() looks for a fragment. A line with
    // anything added before or after is not counted.
    std::size_t count(const std::string& line) const {
        return static_cast<std::size_t>(
            std::count(lines->lines().begin(), lines->lines().end(), line));
    }
    static std::size_t registrations(const support::GameServerStandIn& server) {
        std::size_t n = 0;
        for (const auto& message : server.received())
            n += message.envelope.value("functionName", "") == "registerBattleServer" ? 1 : 0;
        return n;
    }
    std::unique_ptr<platform::engine::CapturedLines> lines;
};

TEST_F(battleInit_loopback, anAcceptedRegistrationIsLoggedAndTheTextIsNeverPrinted) {
    support::GameServerStandIn server;
    server.answer("registerBattleServer", {envelope("registerServerSucceed")});
    start(server.port());
    ASSERT_TRUE(support::stepServerUntil([&] { return count("registerServerSucceed!!!") == 1; }))
        << lines->joined();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mode, 0);
    // The braces make a JSON list of two elements, the text and the number 1, and the comparison
    // covers the whole message, so an extra field would fail it.
    EXPECT_EQ(received[0].envelope, envelope("registerBattleServer", {kText, 1}));
    // The envelope compared above shows that the text did go out to the game server; this shows
    // that sending it left no trace in the log.
    EXPECT_FALSE(lines->contains(kText)) << lines->joined();
    ASSERT_TRUE(battleInit::listeningPort());
    EXPECT_TRUE(
        lines->contains("listening on port " + std::to_string(*battleInit::listeningPort())));
}

TEST_F(battleInit_loopback, aRefusedRegistrationIsLoggedAndTheConnectionKeptWithoutRetry) {
    support::GameServerStandIn server;
    server.answer("registerBattleServer", {envelope("registerServerFailed")});
    start(server.port());
    ASSERT_TRUE(support::stepServerUntil([&] { return count("registerServerFailed!!!") == 1; }))
        << lines->joined();
    support::stepServerFor(300);  // six retry periods
    EXPECT_TRUE(server.connected());
    EXPECT_EQ(server.connectionCount(), 1);
    // A refusal must neither close the connection nor start the retry timer: one connection, one
    // registration and no reconnect line after the wait.
    EXPECT_EQ(registrations(server), 1u);
    EXPECT_EQ(count("reConnecting..."), 0u);
}

TEST_F(battleInit_loopback, aDroppedConnectionReconnectsAndRegistersAgain) {
    support::GameServerStandIn server;
    server.answer("registerBattleServer", {envelope("registerServerSucceed")});
    start(server.port());
    ASSERT_TRUE(support::stepServerUntil([&] { return count("registerServerSucceed!!!") == 1; }));
    server.drop();
    // The first success line is still among the captured ones, so the second registration shows as
    // a count of 2, not 1.
    ASSERT_TRUE(support::stepServerUntil([&] { return count("registerServerSucceed!!!") == 2; }))
        << lines->joined();
    // At least one, not exactly one: how many attempts the reconnect takes depends on timing.
    EXPECT_GE(count("reConnecting..."), 1u);
    EXPECT_EQ(server.connectionCount(), 2);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].connection, 2);
    EXPECT_EQ(received[1].envelope, envelope("registerBattleServer", {kText, 1}));
}

TEST_F(battleInit_loopback, aGameServerDownAtTheStartIsRegisteredWithOnceItIsUp) {
    const int port = support::unusedPort();
    start(port);
    // Two lines, because one would not show that a failed retry schedules the next.
    ASSERT_TRUE(support::stepServerUntil([&] { return count("reConnecting...") >= 2; }))
        << lines->joined();
    EXPECT_TRUE(lines->contains("the connect to the game server failed"));
    support::GameServerStandIn server("", port);
    server.answer("registerBattleServer", {envelope("registerServerSucceed")});
    ASSERT_TRUE(support::stepServerUntil([&] { return count("registerServerSucceed!!!") == 1; }))
        << lines->joined();
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(registrations(server), 1u);
}

TEST_F(battleInit_loopback, aStrangerOnTheListeningPortGetsNothingAndCostsOneLine) {
    support::GameServerStandIn server;
    start(server.port());
    ASSERT_TRUE(support::stepServerUntil([&] { return registrations(server) == 1; }));
    ASSERT_TRUE(battleInit::listeningPort());
    // Lets lines that trail the registration arrive before the count is taken; a late one would
    // otherwise be blamed on the stranger.
    support::stepServerFor(20);
    const std::size_t before = lines->lines().size();

    asio::io_context io;
    tcp::socket stranger(io);
    stranger.connect({asio::ip::make_address("127.0.0.1"),
                      static_cast<unsigned short>(*battleInit::listeningPort())});
    for (const Json& message : {envelope("pveBattle", {1, 2, Json::object(), Json::array()}),
                                envelope("registerServerSucceed")})
        asio::write(stranger, asio::buffer(*platform::host::wire::encodeFrame(0, message.dump())));
    ASSERT_TRUE(support::stepServerUntil([&] { return lines->lines().size() > before; }));
    support::stepServerFor(100);
    EXPECT_EQ(stranger.available(), 0u);  // no answer
    stranger.close();
    // Steps on after the close, so a line logged about the stranger leaving would be counted as
    // well.
    support::stepServerFor(100);

    const std::vector<std::string> added(lines->lines().begin() + static_cast<long>(before),
                                         lines->lines().end());
    // Two messages and a close, yet one line: a stranger cannot fill the log by sending more.
    ASSERT_EQ(added.size(), 1u) << lines->joined();
    EXPECT_NE(added[0].find("is not the game server's connection: what it sends is discarded"),
              std::string::npos);
    EXPECT_FALSE(lines->contains("pveBattle")) << lines->joined();
    EXPECT_EQ(count("registerServerSucceed!!!"), 0u);
    // The game connection is untouched and still served.
    EXPECT_TRUE(server.connected());
    EXPECT_EQ(server.connectionCount(), 1);
    // The same request the stranger sent, now from the real connection. It is refused for its
    // empty contents, but the refusal with its ids proves that it was read.
    server.send(envelope("pveBattle", {1, 2, Json::object(), Json::array()}));
    ASSERT_TRUE(support::stepServerUntil(
        [&] { return lines->contains("pveBattle refused (charId 1, accountId 2)"); }))
        << lines->joined();
}

TEST_F(battleInit_loopback, theSharedModulesPrintNothingWhileTheServerLogs) {
    support::GameServerStandIn server;
    start(server.port());
    common::system::core::print("a line of a shared module");
    battleSystem::log("a line of the server");
    EXPECT_FALSE(lines->contains("a line of a shared module"));
    EXPECT_TRUE(lines->contains("a line of the server"));
    // Their errors reach the server's printer.
    common::system::core::xpcall([] { throw std::runtime_error("shared module broke"); });
    // The thrown message comes out with the server's prefix, although print of the same shared
    // module stays silent.
    EXPECT_TRUE(lines->contains("BATTLE SERVER ERROR: shared module broke\n"));
}

}  // namespace
