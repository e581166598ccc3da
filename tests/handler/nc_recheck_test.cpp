// The re-checks of the channel list and of the newest build, against the update server stand-in.
#include "handler/nc.h"

#include <gtest/gtest.h>

#include "handler/ncFixture.h"
#include "logic/http.h"
#include "platform/host/host.h"

namespace {

using namespace nctest;

// ---- channel and build re-checks ---------------------------------------------------------------

class nc_recheck : public Connection {
protected:
    // Runs one re-check and waits for its reply to be handled.
    void run(const std::function<void()>& check) {
        // The check queues its request before the wait starts, so an empty requireList means the
        // reply was handled. A timeout fails the test but returns only from this helper; the
        // calling body goes on.
        check();
        ASSERT_TRUE(waitFor([] { return logic::http::state().requireList.empty(); }));
    }
};

TEST_F(nc_recheck, channelListDecidesBetweenBuildCheckClosingAndRetry) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool buildCheck;
        std::optional<std::string> notice;
        bool retry;
    };
    const std::string retryText = "获取服务器信息失败，请重试！";
    // An own channel missing from the list counts as open, and an open value of 0 closes it just
    // as false does. Replies that are valid JSON but no object, such as null or 5, end in the same
    // retry notice as broken JSON or a 404.
    const std::vector<Case> cases = {
        {"empty list", 200, "{}", true, {}, false},
        {"own channel open, another closed", 200,
         R"({"uc":{"open":false,"closeTip":"x"},"tavo":{"open":true}})", true, {}, false},
        {"own channel closed", 200, R"({"tavo":{"open":false,"closeTip":"本渠道已停止运营"}})",
         false, "本渠道已停止运营", false},
        {"own channel closed without a text", 200, R"({"tavo":{"open":0}})", false,
         "当前渠道暂未开放", false},
        {"not an object", 200, "null", false, retryText, true},
        {"a bare number", 200, "5", false, retryText, true},
        {"not JSON", 200, "<html>", false, retryText, true},
        {"request failed", 404, "", false, retryText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = Seen{};
        http.reply("/update/channel.json", c.status, c.body);
        const std::size_t builds = http.requestCount("/update/serverList.json");
        run(handler::nc::getChannelTb);
        // The empty check sends nothing itself; it only waits for the list to drain once more,
        // since the channel reply's handler may have queued a follow-up request.
        run([] {});  // the build re-check, when one was asked
        EXPECT_EQ(http.requestCount("/update/serverList.json"), builds + (c.buildCheck ? 1 : 0));
        if (!c.notice) {
            EXPECT_TRUE(seen.notices.empty());
            continue;
        }
        ASSERT_EQ(seen.notices.size(), 1u);
        const Notice& notice = seen.notices[0];
        EXPECT_EQ(notice.text, *c.notice);
        EXPECT_TRUE(notice.ok);
        if (c.retry) {
            EXPECT_EQ(notice.okStr, "重试");
            EXPECT_EQ(notice.cancelStr, "关闭");
            EXPECT_TRUE(notice.cancel);
        } else {
            // The closing notice's one button quits.
            EXPECT_FALSE(notice.cancel);
            EXPECT_FALSE(notice.okStr);
            EXPECT_FALSE(notice.cancelStr);
        }
    }
}

TEST_F(nc_recheck, closedChannelNoticeQuits) {
    http.reply("/update/channel.json", 200, R"({"tavo":{"open":false,"closeTip":"停服"}})");
    run(handler::nc::getChannelTb);
    ASSERT_EQ(seen.notices.size(), 1u);
    // Showing the notice must not quit yet; only the press of its button below does.
    EXPECT_FALSE(platform::host::exitRequested());
    seen.notices[0].ok();
    EXPECT_TRUE(platform::host::exitRequested());
}

TEST_F(nc_recheck, retryNoticeAsksAgainAndItsCloseQuits) {
    http.reply("/update/channel.json", 200, "null");
    run(handler::nc::getChannelTb);
    ASSERT_EQ(seen.notices.size(), 1u);
    // A copy, because the retry could append to seen.notices, and a reference into the vector
    // might then dangle.
    const Notice notice = seen.notices[0];
    // The reply is swapped before the button is pressed, so the second request gets an empty list
    // and moves on to the build check instead of raising another notice.
    http.reply("/update/channel.json", 200, "{}");
    notice.ok();
    run([] {});
    EXPECT_EQ(http.requestCount("/update/channel.json"), 2u);
    ASSERT_TRUE(waitFor([&] { return http.requestCount("/update/serverList.json") == 1; }));
    EXPECT_EQ(seen.notices.size(), 1u);
    EXPECT_FALSE(platform::host::exitRequested());
    // The first notice's close action is still usable after its retry, which lets one notice cover
    // both buttons.
    notice.cancel();
    EXPECT_TRUE(platform::host::exitRequested());
}

TEST_F(nc_recheck, buildCheckOffersTheRestartOnlyForANewerBuildOutsideStoreReview) {
    struct Case {
        const char* name;
        bool store;
        int status;
        std::string body;
        bool offer;
    };
    // The rows place the client at build 3001: 3001 and 3000 offer nothing, 3002 does. The review
    // mark holds the offer back only when isappstore is set, and a maxBuild given as text is not
    // taken as a number.
    const std::vector<Case> cases = {
        {"same build", false, 200, R"({"maxBuild":3001})", false},
        {"one newer", false, 200, R"({"maxBuild":3002})", true},
        {"older", false, 200, R"({"maxBuild":3000})", false},
        {"store build under review", true, 200, R"({"maxBuild":3002,"appstorechecking":1})",
         false},
        {"store build not under review", true, 200, R"({"maxBuild":3002,"appstorechecking":0})",
         true},
        {"review mark outside a store build", false, 200,
         R"({"maxBuild":3002,"appstorechecking":1})", true},
        {"maxBuild as text", false, 200, R"({"maxBuild":"3002"})", false},
        {"no list", false, 404, "", false},
        {"not JSON", false, 200, "{", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = Seen{};
        // Set on each row, because the flag is shared state and also decides which of the two list
        // files is requested.
        deploy::state().isappstore = c.store;
        const std::string path =
            c.store ? "/update/appstoreServerList.json" : "/update/serverList.json";
        http.reply(path, c.status, c.body);
        const std::size_t asked = http.requestCount(path);
        run(handler::nc::checkNeedUpdate);
        EXPECT_EQ(http.requestCount(path), asked + 1);
        if (!c.offer) {
            EXPECT_TRUE(seen.messages.empty());
            continue;
        }
        ASSERT_EQ(seen.messages.size(), 1u);
        EXPECT_EQ(seen.messages[0].text, "客户端可以更新啦！点击确定重启应用！");
        // The restart hangs on cancelFunc while okFunc stays empty, so the action must be called
        // through cancelFunc.
        EXPECT_FALSE(seen.messages[0].box.okFunc);
        // Earlier bridge calls are dropped so that restartGame can only come from the press that
        // follows.
        platform::host::clearBridgeCalls();
        seen.messages[0].box.cancelFunc();
        EXPECT_TRUE(androidCalled("restartGame"));
    }
}

}  // namespace
