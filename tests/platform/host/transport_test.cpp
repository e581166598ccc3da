// The real host transports over loopback sockets, against the stand-in peers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "platform/host/wire.h"
#include "support/fresh_platform.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/pump.h"

namespace {

using namespace platform;
using support::pumpUntil;

// Both keys are 64 hex digits, the form the cipher accepts, and they differ, so text sealed under
// one cannot be opened under the other.
const std::string keyA = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string keyB = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

// The two inner pairs each start with a string, which makes the JSON library build an object and
// not an array. A braced list passed as `parameters` becomes an array: envelope("down", {2}) gives
// {"functionName":"down","parameters":[2]}.
Json envelope(const std::string& name, Json parameters = Json::array()) {
    return {{"functionName", name}, {"parameters", std::move(parameters)}};
}

int freePort() { return support::unusedPort(); }

// Runs the Linux backend and keeps each event the host hands to its entry, in order of arrival.
// The tests drive frames with pumpUntil and then compare `received` with what should have come.
class hostTransport : public support::FreshPlatform {
protected:
    // The entry captures `this`, so it writes straight into the fixture. Text that is not JSON
    // makes the parse throw, so a malformed event cannot pass unnoticed.
    void SetUp() override {
        FreshPlatform::SetUp();
        host::installLinuxBackend();
        host::setEntry([this](const std::string& text) { received.push_back(Json::parse(text)); });
    }
    // An event without a functionName shows up as an empty string, so an exact comparison of the
    // list still catches it.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Json& event : received) out.push_back(event.value("functionName", ""));
        return out;
    }
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const Json& event : received) n += event.value("functionName", "") == name ? 1 : 0;
        return n;
    }
    // Searches from the newest event backwards. The result is null when no such event came, and it
    // points into `received`, so a later event or a clear() can leave it dangling: use it at once.
    const Json* last(const std::string& name) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->value("functionName", "") == name) return &*it;
        return nullptr;
    }
    // Opens a connection and returns when both ends have it. Counting from `before` lets one test
    // connect twice without clearing `received`: if one onConnect is already there, the wait is
    // for the second.
    void connectTo(const support::GameServerStandIn& server) {
        const std::size_t before = count("onConnect");
        host::C_connectAsync("127.0.0.1", server.port());
        // The two ends may notice the connection at different moments, so the wait asks for both;
        // a test can then send from either side straight away.
        ASSERT_TRUE(
            pumpUntil([&] { return count("onConnect") == before + 1 && server.connected(); }));
        ASSERT_EQ((*last("onConnect"))["parameters"][0], 0);
    }
    std::vector<Json> received;
};

// Sends three envelopes up and three down, once in mode 0 (plain) and once in mode 1 (enciphered).
// The checks look only at onConnect and down, so an onClose left over from the first round would
// not disturb the second.
TEST_F(hostTransport, envelopesTravelBothWaysInOrderPlainAndEnciphered) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        received.clear();
        host::setCipherKey(keyA);
        support::GameServerStandIn server(keyA);
        connectTo(server);
        // All three go out without waiting in between, so their order is really put to the test.
        // The text holds a multi-byte character and signs that are special in web addresses; it
        // must arrive unaltered.
        for (int i = 1; i <= 3; ++i) host::C_senddata(envelope("up", {i, "值 & = ?"}).dump(), mode);
        ASSERT_TRUE(pumpUntil([&] { return server.received().size() == 3; }));
        const std::vector<support::GameServerStandIn::Received> got = server.received();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].mode, mode);
            EXPECT_EQ(got[i].envelope, envelope("up", {i + 1, "值 & = ?"}));
        }
        // The numbers 1 to 3 are the payload, so a lost, doubled or swapped envelope shows in the
        // comparison with {1, 2, 3}.
        for (int i = 1; i <= 3; ++i) server.send(envelope("down", {i}), mode);
        ASSERT_TRUE(pumpUntil([&] { return count("down") == 3; }));
        std::vector<Json> downs;
        for (const Json& event : received)
            if (event["functionName"] == "down") downs.push_back(event["parameters"][0]);
        EXPECT_EQ(downs, (std::vector<Json>{1, 2, 3}));
        host::C_close();
    }
}

// Pins down the two stages of delivery: a tick only queues what the socket reports, and the next
// Director step passes it to the entry. Code that calls the host can therefore rely on no event
// arriving in the middle of a tick.
TEST_F(hostTransport, eventsWaitForTheNextFrameAfterTheTickThatSawThem) {
    support::GameServerStandIn server;
    host::C_connectAsync("127.0.0.1", server.port());
    // Tick the host alone until it has queued the outcome: nothing reaches the entry yet.
    for (int i = 0; i < 5000 && host::pendingEventCount() == 0; ++i) {
        // Ticks directly, since pumpUntil would run frames and deliver the event. With a sleep of
        // 1 ms a round, 5000 rounds give the connection at least five seconds.
        host::C_doTick(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(host::pendingEventCount(), 0u);
    EXPECT_TRUE(received.empty());
    engine::Director::instance().step(0.016);
    EXPECT_EQ(names(), (std::vector<std::string>{"onConnect"}));
}

// No frame runs between the connect and the send, so the host has not yet reported the connection
// as open. The envelope has to be held back and sent later, not dropped.
TEST_F(hostTransport, sendsMadeWhileConnectingGoOutOnceOpen) {
    support::GameServerStandIn server;
    host::C_connectAsync("127.0.0.1", server.port());
    host::C_senddata(envelope("early").dump(), 0);
    ASSERT_TRUE(pumpUntil([&] { return server.hasReceived("early"); }));
}

// The host has keyA and the server keyB, so whichever end receives the mode 1 frame fails to open
// it and must end the connection. The envelope itself must not reach the receiver.
TEST_F(hostTransport, encipheredFrameUnderAnotherKeyClosesTheConnection) {
    struct Case {
        const char* what;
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
        ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1 && !server.connected(); }));
        EXPECT_EQ(count("secret"), 0u);
        EXPECT_TRUE(server.received().empty());
        // Only in this direction is it the server that finds the bad frame, so only here does its
        // close reason speak of verification.
        if (c.clientSends) {
            EXPECT_NE(server.closeReason().find("verify"), std::string::npos);
        }
    }
}

// One broken frame ends the stream: what came before it is still delivered, what follows is
// dropped, even though "after" is a well-formed frame.
TEST_F(hostTransport, brokenFramesFromThePeerCloseTheConnection) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The byte strings are built with an explicit length because they contain zero bytes, at which
    // a plain literal would end. The length field counts the mode byte as well, so the smallest
    // valid value is 1 and zero is broken.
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
        server.send(envelope("before"));
        server.sendRaw(c.bytes);
        server.send(envelope("after"));
        ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1; }));
        // The condition is never true, so this simply runs frames for 0.05 seconds, giving a
        // wrongly delivered "after" or a second onClose time to show up before the list is
        // compared.
        pumpUntil([] { return false; }, 0.05);
        EXPECT_EQ(names(), (std::vector<std::string>{"onConnect", "before", "onClose"}));
        EXPECT_TRUE(pumpUntil([&] { return !server.connected(); }));
    }
}

// The connection ends with a frame half read. The part already received must not surface as an
// event, and the loss is reported once.
TEST_F(hostTransport, peerClosingMidFrameGivesOneOnClose) {
    support::GameServerStandIn server;
    connectTo(server);
    // Nine bytes are the four of the length, the mode byte and the first four of the 22 payload
    // bytes, so the header is complete and valid but the payload is not.
    server.sendRaw(support::rawFrame(0, R"({"functionName":"cut"})").substr(0, 9));
    server.drop();
    ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1; }));
    host::C_close();  // already closed: nothing more to report
    host::C_senddata(envelope("late").dump(), 0);
    pumpUntil([] { return false; }, 0.1);
    EXPECT_EQ(names(), (std::vector<std::string>{"onConnect", "onClose"}));
}

// A close asked for by the host's own side is also reported through onClose, so callers learn of
// both kinds of ending in the same way.
TEST_F(hostTransport, closeReportsOnCloseOnceAndTheServerSeesIt) {
    support::GameServerStandIn server;
    connectTo(server);
    host::C_close();
    ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1 && !server.connected(); }));
    // The wait above ends at the first onClose; these extra frames would reveal a second one.
    pumpUntil([] { return false; }, 0.05);
    EXPECT_EQ(count("onClose"), 1u);
}

// Three ways to fail, found at different stages: nothing listens on the port, the port number is
// unusable, the name does not resolve. Each must end in exactly one onConnect carrying -1.
TEST_F(hostTransport, failedConnectIsOnConnectMinusOne) {
    struct Case {
        const char* what;
        std::string ip;
        int port;
    };
    for (const Case& c :
         {Case{"refused", "127.0.0.1", freePort()}, Case{"bad port", "127.0.0.1", 0},
          Case{"unresolvable", "no such host.invalid", 80}}) {
        SCOPED_TRACE(c.what);
        received.clear();
        host::setConnectTimeout(2);  // bounds a resolver that never answers
        host::C_connectAsync(c.ip, c.port);
        // Even a failure that could be known at once, such as port 0, is not reported from inside
        // the call; it comes with a later frame.
        EXPECT_TRUE(received.empty());
        // Ten seconds leaves ample room above the connect timeout of two, so a slow resolver ends
        // in the host's own timeout and not in the test's.
        ASSERT_TRUE(pumpUntil([&] { return count("onConnect") == 1; }, 10));
        EXPECT_EQ((*last("onConnect"))["parameters"][0], -1);
        pumpUntil([] { return false; }, 0.05);
        EXPECT_EQ(names(), (std::vector<std::string>{"onConnect"})) << "no onClose after a failure";
    }
}

// Connecting again while connected drops the first connection without an onClose. Were one sent,
// the receiver could take it for the end of the new connection.
TEST_F(hostTransport, aNewConnectReplacesTheOldConnectionSilently) {
    support::GameServerStandIn first;
    support::GameServerStandIn second;
    connectTo(first);
    // Forgets the first onConnect, so that the count of 1 below can only mean the second
    // connection.
    received.clear();
    host::C_connectAsync("127.0.0.1", second.port());
    ASSERT_TRUE(pumpUntil([&] { return count("onConnect") == 1 && second.connected(); }));
    EXPECT_TRUE(pumpUntil([&] { return !first.connected(); }));
    host::C_senddata(envelope("here").dump(), 0);
    ASSERT_TRUE(pumpUntil([&] { return second.hasReceived("here"); }));
    EXPECT_FALSE(first.hasReceived("here"));
    EXPECT_EQ(count("onClose"), 0u);
}

// Checks the test server itself: answers computed by a function, fixed answers, and a drop
// triggered by a message name. Other tests that script it lean on this behaviour.
TEST_F(hostTransport, standInAnswersScriptedMessagesAndDropsOnCue) {
    host::setCipherKey(keyA);
    support::GameServerStandIn server(keyA);
    server.answerWith("syncTime", [](const Json&) {
        return std::vector<Json>{envelope("onSyncTime", {1700000000000}), envelope("extra")};
    });
    server.answer("endPveBattle", {envelope("onEndPveBattle")}, 1);
    server.dropOn("logout");
    connectTo(server);
    host::C_senddata(envelope("syncTime").dump(), 0);
    host::C_senddata(envelope("endPveBattle").dump(), 1);
    ASSERT_TRUE(pumpUntil([&] { return count("onEndPveBattle") == 1; }));
    // The exact list also proves order: both envelopes given for syncTime arrive, in the order
    // they were returned, before the answer to the later endPveBattle.
    EXPECT_EQ(names(), (std::vector<std::string>{"onConnect", "onSyncTime", "extra",
                                                 "onEndPveBattle"}));
    host::C_senddata(envelope("logout").dump(), 0);
    ASSERT_TRUE(pumpUntil([&] { return count("onClose") == 1; }));
    EXPECT_TRUE(server.hasReceived("logout"));
    EXPECT_EQ(server.closeReason(), "dropped on logout");

    connectTo(server);  // answers stay in force for the next connection
    host::C_senddata(envelope("syncTime").dump(), 0);
    // `received` was not cleared, so the count of 2 is one onSyncTime from each connection.
    ASSERT_TRUE(pumpUntil([&] { return count("onSyncTime") == 2; }));
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_EQ(server.received().back().connection, 2);
}

// Mode 1 without a key and the unknown mode 5 are both turned away at the sender, and the
// connection survives to carry the next envelope.
TEST_F(hostTransport, refusedSendsArePrintedAndNotSent) {
    support::GameServerStandIn server;
    connectTo(server);
    engine::CapturedLines lines;
    host::C_senddata(envelope("secretReport").dump(), 1);  // no key set
    host::C_senddata(envelope("odd").dump(), 5);
    // This valid envelope goes last as a marker. Envelopes arrive in order, so once "fine" is
    // there, a refused one would have arrived too, and a count of 1 shows that neither was sent.
    host::C_senddata(envelope("fine").dump(), 0);
    ASSERT_TRUE(pumpUntil([&] { return server.hasReceived("fine"); }));
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_TRUE(lines.contains("no cipher key"));
    // The printed line gives the reason but not the envelope's content, which was meant to be
    // enciphered.
    EXPECT_FALSE(lines.contains("secretReport"));
}

// ---- HTTP ----

class hostHttp : public hostTransport {
protected:
    // The event carries only the request's id; result, header and body are then collected with
    // C_getHttpRepose, which hands them over once. The wait is for a count above zero, so a test
    // that fetches again must clear `received` first.
    host::HttpReply fetch(int id, const std::string& url) {
        host::C_http(id, url);
        EXPECT_TRUE(pumpUntil([&] { return count("onHttpRepose") > 0; }, 10));
        EXPECT_EQ((*last("onHttpRepose"))["parameters"], Json::array({id}));
        return host::C_getHttpRepose(id);
    }
};

TEST_F(hostHttp, getGivesHeaderAndBodyAndIsReadOnce) {
    support::HttpStandIn server;
    server.reply("/list", {200, R"({"errCode":0})", "application/json", {{"X-Build", "3004"}}});
    const host::HttpReply reply = fetch(2, server.base() + "list?type=1&syskey=abc");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.body, R"({"errCode":0})");
    EXPECT_NE(reply.header.find("X-Build: 3004"), std::string::npos);
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // header text begins with the status line.
    EXPECT_EQ(reply.header.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(server.requests().at(0).params.at("syskey"), "abc");
    EXPECT_EQ(host::C_getHttpRepose(2).result, -1) << "already read";
}

// A request that gets no usable answer gives -1 whatever the cause, and the printed failure leaves
// out the query, where keys are passed.
TEST_F(hostHttp, failuresGiveMinusOneAndPrintNoQuery) {
    support::HttpStandIn server;
    server.reply("/boom", 500, "oops");
    struct Case {
        const char* what;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"refused port", "http://127.0.0.1:" + std::to_string(freePort()) + "/x?syskey=abcdef"},
        {"not found", server.base() + "missing?syskey=abcdef"},
        {"server error", server.base() + "boom?syskey=abcdef"},
        {"not a web address", "file:///etc/passwd?syskey=abcdef"},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        engine::CapturedLines lines;
        // Each request gets an id of its own, 11 to 14, and fetch checks that the event names that
        // id.
        const host::HttpReply reply = fetch(++id, c.url);
        EXPECT_EQ(reply.result, -1);
        // The 500 reply did have a body, "oops", so this also shows that the text of an error page
        // is not passed on.
        EXPECT_EQ(reply.body, "");
        EXPECT_FALSE(lines.contains("abcdef"));
    }
}

// Tells three states apart by `result`: 0 is done, -1 is failed or nothing to read, and any other
// value means still running. Reading too early does not use up the request, which goes on to its
// timeout.
TEST_F(hostHttp, unfinishedRequestReadsAsNotFinishedAndTimesOut) {
    support::HttpStandIn server;
    server.reply("/slow", 200, "late");
    server.hold("/slow");
    host::setHttpTimeout(0.3);
    host::C_http(2, server.base() + "slow");
    // Waits until the request has reached the server, so the read below happens while it is truly
    // under way.
    ASSERT_TRUE(pumpUntil([&] { return server.waitingCount("/slow") == 1; }));
    const host::HttpReply pending = host::C_getHttpRepose(2);
    EXPECT_NE(pending.result, 0);
    EXPECT_NE(pending.result, -1);
    ASSERT_TRUE(pumpUntil([&] { return count("onHttpRepose") == 1; }, 5));
    EXPECT_EQ(host::C_getHttpRepose(2).result, -1);
    server.release("/slow");
}

// ---- downloads ----

class hostDownload : public hostTransport {
protected:
    // Builds the folder the test server serves. It is separate from the writable folder, so a
    // stored file can only have come through a download.
    void SetUp() override {
        hostTransport::SetUp();
        files = support::makeTempFolder("download-source");
        engine::writeFile(files + "update/update_3002.json", R"([{"savePath":"a.json"}])");
        engine::writeFile(files + "big.bin", std::string(300 * 1024, 'b'));
    }
    // Removes its own folder first and then lets the base class finish, the reverse of SetUp.
    void TearDown() override {
        std::filesystem::remove_all(files);
        hostTransport::TearDown();
    }
    std::string files;
};

// An empty local name stores the file under its remote path; otherwise the local name decides, and
// missing folders are created. The numbers 7 and 3 are handed back in the events, so a caller can
// match them to its request.
TEST_F(hostDownload, fileIsStoredUnderItsNameWithProgressAndSize) {
    support::HttpStandIn server(files);
    struct Case {
        std::string path;
        std::string localName;
        std::string stored;
        std::size_t size;
    };
    const std::vector<Case> cases = {
        {"update/update_3002.json", "", "update/update_3002.json", 23},
        {"big.bin", "media/x/1.bin", "media/x/1.bin", 300 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        received.clear();
        host::C_download(server.base(), c.path, 7, 3, c.localName);
        ASSERT_TRUE(pumpUntil([&] { return count("onDownload") + count("onDownloadError") > 0; }));
        ASSERT_EQ(count("onDownload"), 1u);
        // The last value is the size in bytes: 23 for the small JSON file and 300 * 1024 = 307200
        // for the large one.
        EXPECT_EQ((*last("onDownload"))["parameters"],
                  Json::array({7, c.stored, 3, static_cast<std::int64_t>(c.size)}));
        const std::optional<std::string> content = engine::readFile(writable + c.stored);
        ASSERT_TRUE(content);
        EXPECT_EQ(content, engine::readFile(files + c.path));
        EXPECT_FALSE(engine::isFileExist(writable + c.stored + ".part"));
        ASSERT_GE(count("onProgress"), 1u);
        EXPECT_EQ((*last("onProgress"))["parameters"], Json::array({7, 3, 100}));
        // Starts at -1 so that a first report of 0 percent is allowed. Each value must then exceed
        // the one before, so no percentage is reported twice.
        int previous = -1;
        for (const Json& event : received) {
            if (event["functionName"] != "onProgress") continue;
            EXPECT_GT(event["parameters"][2].get<int>(), previous);
            previous = event["parameters"][2].get<int>();
        }
    }
}

// The new content goes to a ".part" file beside the target, so a failed download can leave the
// existing copy as it was and must clear up after itself.
TEST_F(hostDownload, failedDownloadLeavesNoFileAndReportsTheName) {
    support::HttpStandIn server(files);
    engine::writeFile(writable + "keep.json", "old");
    host::C_download(server.base(), "missing.json", 8, 5, "keep.json");
    ASSERT_TRUE(pumpUntil([&] { return count("onDownloadError") == 1; }));
    EXPECT_EQ((*last("onDownloadError"))["parameters"], Json::array({8, "keep.json", 5}));
    EXPECT_EQ(engine::readFile(writable + "keep.json"), "old") << "an error keeps the old copy";
    EXPECT_FALSE(engine::isFileExist(writable + "keep.json.part"));
    EXPECT_EQ(count("onDownload"), 0u);
}

// The names leave the folder in three ways: directly upwards, by an absolute path, and by going
// down first, since a/../../b.json comes out as ../b.json. Each is refused before a request is
// made, yet reported through onDownloadError like other failures.
TEST_F(hostDownload, localNameLeavingTheWritableFolderIsRefused) {
    support::HttpStandIn server(files);
    for (const std::string name : {"../outside.json", "/tmp/abs.json", "a/../../b.json"}) {
        SCOPED_TRACE(name);
        received.clear();
        engine::CapturedLines lines;
        host::C_download(server.base(), "big.bin", 2, 9, name);
        EXPECT_TRUE(received.empty()) << "the error arrives on a later frame";
        EXPECT_FALSE(lines.lines().empty()) << "a printed error";
        ASSERT_TRUE(pumpUntil([&] { return count("onDownloadError") == 1; }));
        EXPECT_EQ((*last("onDownloadError"))["parameters"], Json::array({2, name, 9}));
    }
    EXPECT_EQ(server.requests().size(), 0u) << "nothing was fetched";
}

}  // namespace
