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
    // Resets all units, then installs entries that turn each call into one line of text. Of an
    // envelope just the name is kept, so tests compare a whole sequence of calls as a list of
    // strings.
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
    // The entries installed above capture this fixture, so nothing may call them once it is
    // destroyed.
    void TearDown() override { support::resetAllUnits(); }

    // Ticks are recorded here as well; a test that steps the host for some time has to leave them
    // out when it counts calls.
    std::vector<std::string> calls;
    std::vector<std::string> logged;
};

Json envelope(const std::string& name) {
    // The list of pairs becomes a JSON object, with an empty parameter array so that it has the
    // shape of a full envelope.
    return {{"functionName", name}, {"parameters", Json::array()}};
}

TEST_F(serverHost_events, eventsWaitForTheStepAndArriveOneAtATimeInOrder) {
    serverHost::FakeServerBackend& fake = serverHost::fakeBackend();
    // The id is given at once, before the outcome is known. The first one after a reset is 1,
    // which the expected texts below rely on.
    const int id = serverHost::C_connect("127.0.0.1", 3001);
    fake.answerConnect(id);
    fake.receive(id, envelope("first"));
    fake.closeLink(id);
    EXPECT_TRUE(calls.empty());  // nothing inside the calls that caused them
    // Called directly instead of through a step, so no tick can get in among the expected calls.
    serverHost::deliverEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected 1", "rpc 1 1 first", "closed 1"}));
}

TEST_F(serverHost_events, anEventRaisedWhileDeliveringWaitsForTheNextRound) {
    serverHost::FakeServerBackend& fake = serverHost::fakeBackend();
    // Starts from the entries in force and replaces one, so that the others keep recording when
    // the set is installed again.
    serverHost::Entries entries = serverHost::entries();
    entries.L_onConnectedNC = [&](int id) {
        calls.push_back("connected " + std::to_string(id));
        // Raises a close while the connect is still being delivered. It must wait for the second
        // deliverEvents; taking it in the same round would let a handler that raises events keep
        // the round going.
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
    // Traced on the clock: the period starts at 0, nothing comes at 99, and a tick comes at 100.
    // The jump to 450 passes 200, 300 and 400 but adds one tick, not three.
    serverHost::setTickPeriod(100);
    serverHost::step(0);  // the first step starts the period
    // Moving the fake clock also steps the host, which is why the tick shows up without another
    // call to step.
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
    // Gives a link that came in from outside, so sending can be tested without a connect.
    const int id = fake.accept();
    // Any refusal has to be visible to the caller as false and leave one line in the log, with
    // nothing handed to the backend.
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
        // The base part comes first, so the real backend is installed on units already reset and
        // with the recording entries in place.
        serverHost_events::SetUp();
        serverHost::installLinuxBackend(2000);
    }
    // Compares whole texts, so "closed 1" is not found in "closed 10".
    bool called(const std::string& text) const {
        return std::find(calls.begin(), calls.end(), text) != calls.end();
    }
    // A raw peer on the listening port.
    tcp::socket peerOn(int port) {
        // A blocking connect works here without stepping the server, because the system completes
        // it from the listening port's backlog.
        tcp::socket socket(io);
        socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        return socket;
    }
    // Used for blocking calls, so it is not run. As a member it outlives the sockets and acceptors
    // that the tests create on it.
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
    // The mode in the frame is 0, whereas C_senddata refuses 0 as its argument: kEnvelopeMode
    // selects the kind of message and is not the mode byte sent.
    EXPECT_EQ(got[0].mode, 0);
    EXPECT_EQ(got[0].envelope, envelope("hello"));

    server.drop();
    ASSERT_TRUE(support::stepServerUntil([&] { return called("closed " + std::to_string(id)); }));
    // After the close the id no longer stands for an open link, and a send on it returns false.
    EXPECT_FALSE(serverHost::C_senddata(id, serverHost::kEnvelopeMode, envelope("late")));
}

TEST_F(serverHost_sockets, aRefusedConnectIsAClose) {
    const int id = serverHost::C_connect("127.0.0.1", support::unusedPort());
    ASSERT_TRUE(support::stepServerUntil([&] { return called("closed " + std::to_string(id)); }));
    // The close is the single call: no "connected" comes before it, so code that handles closes
    // must cope with an id that was never connected.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(serverHost_sockets, whatAPeerOfTheListeningPortSendsIsDiscardedUnread) {
    // Port 0 lets the system pick a free port; the one chosen is returned, or nothing if listening
    // failed.
    const std::optional<int> port = serverHost::C_listen(0);
    ASSERT_TRUE(port);
    tcp::socket first = peerOn(*port);
    tcp::socket second = peerOn(*port);
    // A sound envelope and a broken frame alike: neither is read as a frame.
    asio::write(first, asio::buffer(*platform::host::wire::encodeFrame(0, envelope("a").dump())));
    asio::write(second, asio::buffer(support::rawFrame(7, "{}")));
    // One line is logged for each of the two peers; both must be in before the contents are
    // checked.
    ASSERT_TRUE(support::stepServerUntil([&] { return logged.size() == 2; }));
    // Steps on for a while, so that a wrong extra event or line has time to appear before the
    // checks.
    support::stepServerFor(50);
    for (const std::string& line : logged)
        EXPECT_NE(line.find("is not the game server's connection"), std::string::npos) << line;
    // The end of a foreign link has to stay as silent as its data, so the peer leaves before the
    // calls are checked.
    first.close();
    support::stepServerFor(50);
    // No event for the server: neither messages nor closes of foreign links reach it.
    EXPECT_TRUE(std::all_of(calls.begin(), calls.end(),
                            [](const std::string& call) { return call == "tick"; }));
    // The second is still held: it sees no close.
    second.non_blocking(true);
    std::array<char, 4> buffer{};
    asio::error_code error;
    // On a non-blocking socket, would_block means that the link is open with nothing to read; a
    // closed one would give end of file or a reset.
    second.read_some(asio::buffer(buffer), error);
    EXPECT_EQ(error, asio::error::would_block);
}

TEST_F(serverHost_sockets, foreignLinksPastTheLimitAreClosedAtOnceLoggedOncePerBurst) {
    serverHost::LinuxBackendOptions options;
    options.connectTimeout = 2000;
    options.maxForeignLinks = 2;
    // Replaces the backend installed in SetUp so that the limit of 2 applies, which has to happen
    // before the port is opened.
    serverHost::installLinuxBackend(options);
    const std::optional<int> port = serverHost::C_listen(0);
    ASSERT_TRUE(port);
    // Steps the server while polling the peer's socket without blocking. End of file and reset
    // both count as closed, since a close can show up as either; an open link gives false once the
    // limit of the wait is reached.
    const auto closedByServer = [&](tcp::socket& peer) {
        std::array<char, 4> buffer{};
        asio::error_code error;
        peer.non_blocking(true);
        bool closed = false;
        support::stepServerUntil(
            [&] {
                peer.read_some(asio::buffer(buffer), error);
                closed = error == asio::error::eof || error == asio::error::connection_reset;
                return closed;
            },
            2);
        return closed;
    };
    const auto countOf = [&](const std::string& fragment) {
        return std::count_if(logged.begin(), logged.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    };
    tcp::socket held1 = peerOn(*port);
    tcp::socket held2 = peerOn(*port);
    // Both links must be held before more peers connect; otherwise it would not be certain which
    // of the four are past the limit.
    ASSERT_TRUE(support::stepServerUntil([&] { return logged.size() == 2; }));
    tcp::socket past1 = peerOn(*port);
    tcp::socket past2 = peerOn(*port);
    EXPECT_TRUE(closedByServer(past1));
    EXPECT_TRUE(closedByServer(past2));
    // Two peers were turned away but one line was logged, so a flood of connects can't fill the
    // log.
    EXPECT_EQ(countOf("foreign links at their limit of 2"), 1);

    // One leaves: the next is held, and the next burst past the limit is logged again.
    held1.close();
    // Gives the server time to notice the free place. Without these steps the next peer could
    // still be counted as past the limit.
    support::stepServerFor(50);
    tcp::socket again = peerOn(*port);
    // Held links are logged one by one: held1, held2 and now again make 3. Peers past the limit do
    // not get this line.
    ASSERT_TRUE(support::stepServerUntil(
        [&] { return countOf("is not the game server's connection") == 3; }));
    tcp::socket past3 = peerOn(*port);
    EXPECT_TRUE(closedByServer(past3));
    // Holding a link in between ended the first burst, so past3 begins a second one with its own
    // line.
    EXPECT_EQ(countOf("foreign links at their limit of 2"), 2);
}

// The game server's link, which the server opened, is read as frames: a broken one closes it.
TEST_F(serverHost_sockets, aBrokenFrameClosesItsLinkAndSaysWhy) {
    struct Case {
        const char* name;
        std::string bytes;
        // A fragment that the single log line must contain, so each fault is told apart by its
        // reason and not just by the close.
        const char* why;
    };
    // The oversize case announces a length of 2147483647 bytes in its first four bytes and sends
    // no body, so it has to be refused on the length alone. The explicit size of 5 keeps the zero
    // byte at the end of that string.
    const std::vector<Case> cases = {
        {"unknown mode", support::rawFrame(7, "{}"), "unknown frame mode 7"},
        {"enciphered", support::rawFrame(1, "sealed"), "no cipher key"},
        {"oversize", std::string("\x7f\xff\xff\xff\x00", 5), "refused"},
        {"not JSON", support::rawFrame(0, "{functionName"), "is not JSON"},
    };
    // A bare listener takes the place of the game server, because the test needs to write bytes
    // that do not form a sound frame.
    tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        logged.clear();
        const int id = serverHost::C_connect("127.0.0.1", listener.local_endpoint().port());
        // The connect is made as the host steps; the test accepts it from the backlog after.
        ASSERT_TRUE(support::stepServerUntil(
            [&] { return called("connected " + std::to_string(id)); }));
        tcp::socket peer = listener.accept();
        asio::write(peer, asio::buffer(c.bytes));
        ASSERT_TRUE(
            support::stepServerUntil([&] { return called("closed " + std::to_string(id)); }));
        // Leaving out ticks, the calls are the connect and the close; a third would mean that the
        // broken frame was passed on as a message.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& call) { return call != "tick"; }),
                  2);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(c.why), std::string::npos) << logged[0];
        // The peer sees the close.
        std::array<char, 16> buffer{};
        asio::error_code error;
        // This read blocks, so it comes after the close was seen on the server's side; on an open
        // link with no data it would hang.
        peer.read_some(asio::buffer(buffer), error);
        EXPECT_TRUE(error);
    }
}

}  // namespace
