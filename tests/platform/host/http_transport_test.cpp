// The HTTP GET requests of the real host against a stand-in HTTP server on loopback: replies,
// failures, time-outs and the once-only read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend_fixture.h"
#include "support/http_server.h"
#include "support/pump.h"

namespace {

using namespace platform;
using support::pumpUntil;

// Runs requests against the real transport; the envelopes gathered by the base fixture tell when a
// reply is ready to be read.
class httpTransport_get : public LinuxBackendFixture {
protected:
    // Sends a GET, pumps until a reply is announced, checks that the event carries just the id,
    // then takes the reply. The wait accepts an onHttpRepose of any id, so a test that calls this
    // twice must clear received in between. The reply can't be read again by the caller, since
    // reading uses it up.
    host::HttpReply fetch(int id, const std::string& url) {
        host::C_http(id, url);
        EXPECT_TRUE(pumpUntil([&] { return count("onHttpRepose") > 0; }, 10));
        EXPECT_EQ((*last("onHttpRepose"))["parameters"], Json::array({id}));
        return host::C_getHttpRepose(id);
    }
};

TEST_F(httpTransport_get, getGivesHeaderAndBodyAndIsReadOnce) {
    support::HttpStandIn server;
    server.reply("/list", {200, R"({"errCode":0})", "application/json", {{"X-Build", "3004"}}});
    // The scripted reply is for /list alone; the query is not part of the match and arrives at the
    // server as parsed parameters.
    const host::HttpReply reply = fetch(2, server.base() + "list?type=1&syskey=abc");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.body, R"({"errCode":0})");
    EXPECT_NE(reply.header.find("X-Build: 3004"), std::string::npos);
    // A result of 0 from rfind with start 0 means that the header begins with this text, so the
    // status line is part of the header.
    EXPECT_EQ(reply.header.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(server.requests().at(0).params.at("syskey"), "abc");
    EXPECT_EQ(host::C_getHttpRepose(2).result, -1) << "already read";
}

TEST_F(httpTransport_get, failuresGiveMinusOneAndPrintNoQuery) {
    support::HttpStandIn server;
    server.reply("/boom", 500, "oops");
    struct Case {
        const char* what;
        std::string url;
    };
    // No listener, a path the server does not know, an error status with a body, and a scheme
    // other than http. The "oops" sent with status 500 must not come through as a body. Every
    // address carries abcdef in its query, so one search of the printed lines finds a leak in any
    // case.
    const std::vector<Case> cases = {
        {"refused port",
         "http://127.0.0.1:" + std::to_string(support::unusedPort()) + "/x?syskey=abcdef"},
        {"not found", server.base() + "missing?syskey=abcdef"},
        {"server error", server.base() + "boom?syskey=abcdef"},
        {"not a web address", "file:///etc/passwd?syskey=abcdef"},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        engine::CapturedLines lines;
        // Each case has its own id, 11 to 14, so a reply left from an earlier case can't be taken
        // for this one.
        const host::HttpReply reply = fetch(++id, c.url);
        EXPECT_EQ(reply.result, -1);
        EXPECT_EQ(reply.body, "");
        EXPECT_FALSE(lines.contains("abcdef"));
    }
}

// A huge address (an update host of 200 KB from the deployment) is printed as its start and length.
TEST_F(httpTransport_get, aHugeAddressIsPrintedCutWithItsLength) {
    const std::string port = std::to_string(support::unusedPort());
    const std::string base = "http://127.0.0.1:" + port + "/";
    const std::string huge = base + std::string(200 * 1024, 'a') + "/";
    engine::CapturedLines lines;
    EXPECT_EQ(fetch(30, huge + "list?syskey=abcdef").result, -1);
    const std::string shownStart = huge.substr(0, host::kPrintedAddressBytes);
    // The length printed is that of the address without its query: the huge base plus the 4
    // characters of "list". The key behind the question mark is neither shown nor counted.
    EXPECT_TRUE(lines.contains("http " + shownStart + "... (" + std::to_string(huge.size() + 4) +
                               " bytes) failed: "))
        << lines.joined().substr(0, 1000);
    // The address alone is over 204800 bytes, so this bound fails if any line prints it whole.
    EXPECT_LT(lines.joined().size(), 2000u);

    // The cut keeps whole characters; a short address is shown whole, without its query.
    const std::string wide = std::string(host::kPrintedAddressBytes - 1, 'a') + "\xe4\xb8\x80" "b";
    // The three-byte character starts at the last byte within the limit, so a plain cut would keep
    // one byte of it. The expected text stops before the character, one byte short of the limit,
    // while the length still counts all the bytes.
    EXPECT_EQ(host::printableAddress(wide),
              std::string(host::kPrintedAddressBytes - 1, 'a') + "... (" +
                  std::to_string(wide.size()) + " bytes)");
    EXPECT_EQ(host::printableAddress(base + "x?key=1"), base + "x");
}

TEST_F(httpTransport_get, unfinishedRequestReadsAsNotFinishedAndTimesOut) {
    support::HttpStandIn server;
    server.reply("/slow", 200, "late");
    server.hold("/slow");
    host::setHttpTimeout(0.3);
    host::C_http(2, server.base() + "slow");
    // Waits until the server holds the request, so the read that follows meets one that was sent
    // and is still open.
    ASSERT_TRUE(pumpUntil([&] { return server.waitingCount("/slow") == 1; }));
    const host::HttpReply pending = host::C_getHttpRepose(2);
    // An open request reads as neither success (0) nor failure (-1), so a caller can tell "not
    // yet" from both.
    EXPECT_NE(pending.result, 0);
    EXPECT_NE(pending.result, -1);
    ASSERT_TRUE(pumpUntil([&] { return count("onHttpRepose") == 1; }, 5));
    // The time-out is announced by the same event as a reply and then reads as an ordinary
    // failure.
    EXPECT_EQ(host::C_getHttpRepose(2).result, -1);
    server.release("/slow");
}

}  // namespace
