#include "logic/http.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "platform/engine/console.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "support/fresh_platform.h"
#include "support/http_server.h"
#include "support/pump.h"

namespace {

using namespace logic;
namespace core = common::system::core;

struct Delivered {
    std::string who;
    std::string header;
    std::string body;
    bool ok = false;
};

class http_request : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        core::setIsClient(true);
        core::load();
        http::load();
    }
    http::Callback recordAs(const std::string& who) {
        return [this, who](const std::string& header, const std::string& body, bool ok) {
            delivered.push_back({who, header, body, ok});
        };
    }
    std::vector<Delivered> delivered;
};

TEST_F(http_request, idsStartAtTwoAndTheQueryIsNotPrinted) {
    platform::engine::CapturedLines lines;
    EXPECT_EQ(http::request("http://login.test/lg?type=102&syskey=abcdef", recordAs("a")), 2);
    EXPECT_EQ(http::request("http://login.test/other"), 3);
    ASSERT_EQ(host().httpRequests.size(), 2u);
    EXPECT_EQ(host().httpRequests[0].id, 2);
    EXPECT_EQ(host().httpRequests[0].url, "http://login.test/lg?type=102&syskey=abcdef");
    EXPECT_TRUE(lines.contains("request\thttp://login.test/lg"));
    EXPECT_FALSE(lines.contains("abcdef"));
}

TEST_F(http_request, replyResultDecidesWhatTheCallbackGets) {
    struct Case {
        int result;
        bool called;
        bool ok;
        std::string body;
    };
    const std::vector<Case> cases = {
        {0, true, true, "{}"},
        {-1, true, false, ""},
        {1, false, false, ""},
        {7, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("result " + std::to_string(c.result));
        delivered.clear();
        platform::engine::CapturedLines lines;
        const std::int64_t id = http::request("http://h.test/x", recordAs("x"));
        host().respondHttp(id, {c.result, "H: 1\r\n", "{}"});
        frames(1);
        ASSERT_EQ(delivered.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(delivered[0].ok, c.ok);
            EXPECT_EQ(delivered[0].body, c.body);
            EXPECT_EQ(delivered[0].header, c.ok ? "H: 1\r\n" : "");
        }
        EXPECT_EQ(lines.contains("http repose 获取失败..."), c.result == -1);
        EXPECT_EQ(http::state().requireList.count(id), c.called ? 0u : 1u);
    }
}

TEST_F(http_request, heldBackReplyIsDeliveredByALaterEventOfTheSameId) {
    const std::int64_t id = http::request("http://h.test/x", recordAs("x"));
    host().respondHttp(id, {1, "", ""});
    frames(1);
    host().respondHttp(id, {0, "", "done"});
    frames(1);
    host().respondHttp(id, {0, "", "again"});
    frames(1);
    ASSERT_EQ(delivered.size(), 1u) << "delivered once";
    EXPECT_EQ(delivered[0].body, "done");
}

TEST_F(http_request, cancelledOrCallbacklessRequestCallsNothing) {
    const std::int64_t cancelled = http::request("http://h.test/a", recordAs("a"));
    const std::int64_t bare = http::request("http://h.test/b");
    http::cancelRequest(cancelled);
    host().respondHttp(cancelled, {0, "", "a"});
    host().respondHttp(bare, {-1, "", ""});
    frames(1);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(http::state().requireList.empty());
}

TEST(http_urlencode, encodesQueryValuesByteByByte) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a b", "a+b"},
        {"\n", "%0D%0A"},
        {"\r\n", "%0D%0A"},
        {"x\ny\r\nz\r", "x%0D%0Ay%0D%0Az%0D"},
        {"~._-", "~._-"},
        {"*", "%2A"},
        {"AZaz09", "AZaz09"},
        {"a&b=c?d/e+f%", "a%26b%3Dc%3Fd%2Fe%2Bf%25"},
        {"连接", "%E8%BF%9E%E6%8E%A5"},
        {std::string("\0\xff", 2), "%00%FF"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(http::urlencode(text), encoded) << text;
}

// Over the real host against the local HTTP stand-in.
class http_real : public http_request {
protected:
    void SetUp() override {
        http_request::SetUp();
        platform::host::installLinuxBackend();
    }
    // The core ticks the host once a frame.
    bool pumpUntil(const std::function<bool()>& done) {
        return support::pumpUntil(done, 10, false);
    }
};

TEST_F(http_real, eachReplyReachesItsOwnCallbackOnceInAnyOrder) {
    support::HttpStandIn server;
    server.reply("/first", 200, "one");
    server.reply("/second", 200, "two");
    server.reply("/third", 200, "three");
    server.hold("/first");
    http::request(server.base() + "first?q=1", recordAs("first"));
    http::request(server.base() + "second", recordAs("second"));
    const std::int64_t third = http::request(server.base() + "third", recordAs("third"));
    http::cancelRequest(third);
    ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 1 && server.requestCount("/third"); }));
    EXPECT_EQ(delivered[0].who, "second");
    server.release("/first");
    ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 2; }));
    support::pumpFor(0.1, false);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].who, "first");
    EXPECT_EQ(delivered[1].body, "one");
    EXPECT_TRUE(delivered[1].ok);
    EXPECT_NE(delivered[1].header.find("Content-Length: 3"), std::string::npos);
}

TEST_F(http_real, refusedPortCallsBackWithFailure) {
    http::request("http://127.0.0.1:" + std::to_string(support::unusedPort()) + "/x",
                  recordAs("refused"));
    ASSERT_TRUE(pumpUntil([&] { return delivered.size() == 1; }));
    EXPECT_FALSE(delivered[0].ok);
    EXPECT_EQ(delivered[0].body, "");
}

}  // namespace
