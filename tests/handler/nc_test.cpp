#include "handler/nc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "handler/ncFixture.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"

namespace {

using namespace nctest;
using platform::engine::CapturedLines;
namespace link = logic::nc;

// Adds nothing to the fixture; TEST_F takes the suite name from the class, so this groups the link
// tests under a name of their own.
class nc_handler : public Connection {};

// ---- heartbeat ---------------------------------------------------------------------------------

TEST_F(nc_handler, openSendsSyncTimeAtOnceAndEveryMinuteAndTheAnswerSyncsTheClock) {
    // The pretended server clock runs one hour, 3600 seconds, ahead of the local one, far more
    // than any delay in the test could account for.
    const double serverSeconds = platform::engine::Director::instance().now() + 3600;
    // The answer carries milliseconds while the client's clock counts seconds, hence the factor of
    // 1000; the client has to divide again to arrive at a difference of 3600.
    server.answer("syncTime", {{{"functionName", "onSyncTime"},
                                {"parameters", {serverSeconds * 1000}}}});
    storeToken();
    ASSERT_TRUE(connectAndOpen());
    auto heartbeats = [&] {
        int count = 0;
        // Each comparison adds 0 or 1, and the empty default keeps a message without a
        // functionName from throwing.
        for (const Json& e : receivedOn(1)) count += e.value("functionName", "") == "syncTime";
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return heartbeats() == 1; }));
    // The heartbeat goes out ahead of the login, even though a token is stored and a login follows
    // on the same connection.
    EXPECT_EQ(receivedOn(1).front().value("functionName", ""), "syncTime");
    EXPECT_FALSE(receivedOn(1).front().contains("parameters"));
    // The tolerance of 2 seconds absorbs the time that the message spends on its way.
    ASSERT_TRUE(waitFor([&] { return std::abs(core::timeDiff() - 3600) < 2; }));
    EXPECT_NEAR(core::getSyncedTime() - core::localTime(), 3600, 2);

    // Stops just short of the minute. The settle lets a heartbeat sent too early arrive and be
    // counted; the 2 seconds added next bring the total to 60, where the second one is due.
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
    // Each field has a default, so a row names only what sets it apart; expected left as null
    // means that no login message may be sent.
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
    const Json withToken = {{"functionName", "loginWithToken"}, {"parameters", {kToken}}};
    // The first parameter tells the kinds of login apart: 0 goes with the device id here, 1 with
    // the channel token in the row that has one.
    const Json deviceLogin = {{"functionName", "login"}, {"parameters", {0, "device-7"}}};
    // Neighbouring rows differ in the input that decides. On channel uc with a stored token, the
    // stored type fast sends the token, while sdk closes the link and starts the channel's login;
    // the same sdk row after a loss sends the token again. Without a token, normal leads to the
    // account scene, a channel token logs in with itself, and haima without one falls back to the
    // device login.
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
    // Captured over the whole table, so the check after the loop covers the log output of every
    // row.
    CapturedLines lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written even when the row has no token, since the setting would otherwise keep the value
        // from the row before.
        logic::setting::saveSetting("loginToken", c.token ? Json(kToken) : Json(nullptr));
        logic::setting::saveSetting("loginType",
                                    c.storedType.empty() ? Json() : Json(c.storedType));
        // A reference to the shared player data, so the assignments below set up what the login
        // choice reads, and beforeConnect can be checked through it afterwards.
        logic::userdata::UserData& player = logic::userdata::data();
        player.sdkplatform = c.channel;
        player.loginType = c.playerType;
        player.haimaLoginToken = c.haimaToken;
        player.beforeConnect = c.beforeConnect;
        // Stands in for an actual loss: with the flag set before connecting, the login choice
        // treats this connection as a reconnection.
        link::state().reConnectFlag = c.afterLoss;
        seen = Seen{};
        seen.scene = SceneType::serverScene;  // where first connections start
        platform::host::clearBridgeCalls();

        ASSERT_TRUE(connectAndOpen());
        const int connection = server.connectionCount();
        if (c.expected.is_null()) {
            // Silence can only be shown by waiting, so a login gets 0.3 to appear before its
            // absence is checked.
            settle(0.3);
            EXPECT_TRUE(loginsOn(connection).empty());
        } else {
            ASSERT_TRUE(waitFor([&] { return !loginsOn(connection).empty(); }));
            // The first login has arrived; this pause gives a second, unwanted one the time to
            // arrive too, so that the count of exactly 1 means something.
            settle(0.1);
            ASSERT_EQ(loginsOn(connection).size(), 1u);
            EXPECT_EQ(loginsOn(connection)[0], c.expected);
        }
        if (c.channelLogin) {
            // The close is reported like any loss; on server select nothing reconnects.
            EXPECT_TRUE(
                waitFor([&] { return !server.connected() && link::state().reConnectFlag; }));
            EXPECT_EQ(server.connectionCount(), connection);
            // Clearing stores an empty text here, not null, which is how the row's token differs
            // from one that was never set.
            EXPECT_EQ(logic::setting::value("loginToken"), "");
            EXPECT_TRUE(androidCalled("platformLogin"));
        } else {
            EXPECT_FALSE(link::state().reConnectFlag);
            EXPECT_FALSE(androidCalled("platformLogin"));
        }
        // Only the account login row names a scene; for the others an empty list also rules out a
        // stray change.
        EXPECT_EQ(seen.changes, c.scene ? std::vector<int>{*c.scene} : std::vector<int>{});
        if (c.toast) {
            ASSERT_EQ(seen.toasts.size(), 1u);
            EXPECT_EQ(seen.toasts[0].first, "断线导致退出主播房间，不影响主播在战斗中的收益");
            EXPECT_EQ(seen.toasts[0].second, 25);
            // The toast uses up the remembered place: the row starts with "chat" and must end with
            // an empty text.
            EXPECT_EQ(player.beforeConnect, "");
        } else {
            EXPECT_TRUE(seen.toasts.empty());
        }
        // The comparison is between optionals, so a row without a fast login requires that the
        // value was never recorded, not merely that it is empty.
        EXPECT_EQ(seen.fast, c.fast ? std::optional<std::string>("1") : std::nullopt);
    }
    EXPECT_FALSE(lines.contains(kToken));
}

// ---- loss of the connection --------------------------------------------------------------------

TEST_F(nc_handler, lossActsByTheRunningScene) {
    struct Case {
        const char* name;
        int scene;
        bool reconnects;
        std::vector<int> changes;
        // A count instead of a flag, so marking the battle scene twice for one loss would fail as
        // well.
        int battleMarks;
    };
    const std::vector<Case> cases = {
        {"battle", SceneType::tvbattleScene, false, {}, 1},
        {"server select", SceneType::serverScene, false, {}, 0},
        {"room", SceneType::chatScene, true, {SceneType::mainScene}, 0},
        {"any other", SceneType::mainScene, true, {}, 0},
    };
    storeToken();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also returns battleMarks to 0, which the rows after the battle one rely on.
        seen = Seen{};
        seen.scene = c.scene;
        ASSERT_TRUE(connectAndOpen());
        ASSERT_TRUE(
            waitFor([&] { return receivedOn(server.connectionCount(), "loginWithToken"); }));
        // Leaves only the spinners that the loss itself brings, as the reconnecting rows expect
        // exactly one entry.
        seen.spinners.clear();
        const int before = server.connectionCount();
        server.drop();
        // Covers both outcomes: the flag stays set where nothing reconnects, and a spinner is left
        // behind where the reconnection may have finished between two polls.
        ASSERT_TRUE(waitFor([&] { return link::state().reConnectFlag || seen.spinners.size(); }));
        if (c.reconnects) {
            ASSERT_TRUE(waitFor([&] { return receivedOn(before + 1, "loginWithToken"); }));
            EXPECT_EQ(seen.spinners, std::vector<bool>{true});
            EXPECT_FALSE(link::state().reConnectFlag);
        } else {
            settle(0.3);
            // With no reconnection, the number of accepted connections must stay where it was
            // before the drop.
            EXPECT_EQ(server.connectionCount(), before);
            EXPECT_TRUE(seen.spinners.empty());
            EXPECT_FALSE(link::state().hurtTimer);
            EXPECT_TRUE(link::state().reConnectFlag);
        }
        // The room row expects one change to mainScene, since a loss there also takes the player
        // out of the room; the others stay where they are.
        EXPECT_EQ(seen.changes, c.changes);
        EXPECT_EQ(seen.battleMarks, c.battleMarks);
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
    // Waits only for the connection to be accepted, not for a login on it, so the second drop hits
    // a reconnection that is still under way.
    ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 2; }));
    server.drop();
    ASSERT_TRUE(waitFor([&] {
        const int last = server.connectionCount();
        // Asking for a live connection as well as a login keeps a link that has already been
        // dropped from ending the wait.
        return last >= 3 && server.connected() && receivedOn(last, "loginWithToken");
    }));
    const int last = server.connectionCount();
    EXPECT_EQ(loginsOn(last).back(),
              (Json{{"functionName", "loginWithToken"}, {"parameters", {kToken}}}));
    EXPECT_TRUE(std::all_of(seen.spinners.begin(), seen.spinners.end(), [](bool r) { return r; }));
    // Two drops need at least two spinners; the bound is open upwards because an interrupted
    // reconnection may take more than one attempt.
    EXPECT_GE(seen.spinners.size(), 2u);
    EXPECT_FALSE(link::state().reConnectFlag);
    // The successful reconnection stopped listening: a later failure push reconnects nothing.
    logic::event::pushEvent("ONCONNECT_FAILED");
    settle(0.2);
    // Compared with the count taken after the recovery, so one extra connection caused by the push
    // would show.
    EXPECT_EQ(server.connectionCount(), last);

    // A loss whose reconnection fails: the box; "重连" tries the last server again.
    globals::state().serverList[0]["port"] = support::unusedPort();
    // The list entry now names a port where nothing listens, and the reconnection reads it from
    // there, so the drop leads to the failure box.
    server.drop();
    // The limit is raised to 15 because a failed connection may take much longer to be reported
    // than a successful one.
    ASSERT_TRUE(waitFor([&] { return !seen.boxes.empty(); }, 15));
    ASSERT_EQ(seen.boxes.size(), 1u);
    EXPECT_EQ(seen.boxes[0].text, "连接服务器失败,请检查网络连接");
    globals::state().serverList[0]["port"] = server.port();
    // The working port is back in the list before the press, so the retry reaches the same server
    // as connection last + 1.
    seen.boxes[0].first();
    ASSERT_TRUE(waitFor([&] {
        return server.connectionCount() == last + 1 && receivedOn(last + 1, "loginWithToken");
    }));
    EXPECT_FALSE(lines.contains(kToken));
}

// ---- failed connection -------------------------------------------------------------------------

class nc_failure : public Connection {
protected:
    // Appends an entry with a dead port behind the fixture's own one, which makes it server number
    // 2, and counts the ONCONNECT_FAILED pushes that the box buttons cause.
    void SetUp() override {
        Connection::SetUp();
        Json unreachable = entry(support::unusedPort());
        globals::state().serverList.push_back(unreachable);
        failed = logic::event::makeListener([this](const std::vector<Json>&) { ++failedPushes; });
        logic::event::listen("ONCONNECT_FAILED", failed);
    }
    void fail() {
        // Server numbers start at 1, so 2 picks serverList[1], the entry that SetUp added.
        link::connect(2);
        // The assertion returns only from this helper, so the box is looked up by the tests
        // themselves after the call.
        ASSERT_TRUE(waitFor([&] { return !seen.boxes.empty(); }, 15));
    }
    logic::event::ListenerRef failed;
    int failedPushes = 0;
};

TEST_F(nc_failure, withoutTokenOffersRetryAndCancel) {
    fail();
    ASSERT_EQ(seen.boxes.size(), 1u);
    // A copy, so its buttons can still be pressed if more boxes are added to the vector.
    const Box box = seen.boxes[0];
    EXPECT_EQ(box.text, "连接服务器失败,请检查网络连接");
    EXPECT_EQ(box.firstLabel, "重连");
    EXPECT_EQ(box.secondLabel, "取消");
    // Cancelling may have no action at all, so it is called only if present. Either way it must
    // neither show another box nor push a failure.
    if (box.second) box.second();
    frames(3);
    EXPECT_EQ(seen.boxes.size(), 1u);
    EXPECT_EQ(failedPushes, 0);
    // The retry button does not connect by itself; it pushes ONCONNECT_FAILED, and a reconnection
    // follows only if a loss has set up a listener for it.
    box.first();
    EXPECT_EQ(failedPushes, 1);
    // No loss came before, so nothing reconnects by itself.
    settle(0.2);
    // The count is 0 because the running server was never tried: the only attempt went to the dead
    // port.
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(link::state().hurtTimer);
}

TEST_F(nc_failure, withTokenTheLogoutQuestionClearsTheTokenOrTriesAgain) {
    storeToken();
    fail();
    // The stored token changes the second button: without one it reads 取消, with one it offers the
    // logout.
    EXPECT_EQ(seen.boxes[0].secondLabel, "退出登陆");
    struct Case {
        const char* name;
        bool confirm;
    };
    // The order matters: declining leaves the token and the scene alone, while confirming clears
    // the one and changes the other, so the confirming pass has to come last.
    for (const Case c : {Case{"取消", false}, Case{"确认", true}}) {
        SCOPED_TRACE(c.name);
        // Set before both passes, so that the confirming one can show that logging out clears it.
        link::state().reConnectFlag = true;
        const std::size_t shown = seen.boxes.size();
        // The first failure box serves both passes. With one box at the start, the first question
        // becomes the second box, and the next pass adds a third.
        seen.boxes[0].second();
        EXPECT_EQ(seen.boxes.size(), shown);  // the question comes a frame later
        frames(2);
        ASSERT_EQ(seen.boxes.size(), shown + 1);
        const Box question = seen.boxes.back();
        EXPECT_EQ(question.text, "确定退出该账号？");
        EXPECT_EQ(question.firstLabel, "确认");
        EXPECT_EQ(question.secondLabel, "取消");
        // Taken after the question is shown, so the difference below comes from the answer alone.
        const int pushes = failedPushes;
        (c.confirm ? question.first : question.second)();
        if (c.confirm) {
            EXPECT_EQ(logic::setting::value("loginToken"), "");
            EXPECT_FALSE(link::state().reConnectFlag);
            EXPECT_EQ(seen.changes, std::vector<int>{SceneType::serverScene});
            EXPECT_EQ(failedPushes, pushes);
        } else {
            EXPECT_EQ(logic::setting::value("loginToken"), kToken);
            EXPECT_TRUE(seen.changes.empty());
            // Declining the logout acts like the retry button and pushes the failure once more.
            EXPECT_EQ(failedPushes, pushes + 1);
        }
    }
}

TEST_F(nc_failure, aServerIndexWithoutUsableEntryDoesNothing) {
    // The list already holds two entries, so this one becomes number 3 and lacks a port, and the
    // next becomes number 4 and lacks an ip.
    globals::state().serverList.push_back(Json{{"id", 3}, {"ip", "127.0.0.1"}});
    globals::state().serverList.push_back(Json{{"id", 4}, {"port", 80}});
    // 0 and 9 fall outside the list on either side, while 3 and 4 exist but are incomplete; number
    // 2 is left out because its entry is complete.
    for (int index : {0, 3, 4, 9}) {
        SCOPED_TRACE(index);
        // Created anew for each index, so a line logged for an earlier one cannot satisfy the
        // check.
        CapturedLines lines;
        link::connect(index);
        settle(0.1);
        EXPECT_TRUE(seen.spinners.empty());
        EXPECT_TRUE(seen.boxes.empty());
        // The logged line is the only sign of the rejected call: no spinner starts and no failure
        // box appears.
        EXPECT_TRUE(lines.contains("connect:"));
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

// ---- channel and build re-checks ---------------------------------------------------------------

class nc_recheck : public Connection {
protected:
    // Runs one re-check and waits for its reply to be handled.
    void run(const std::function<void()>& check) {
        // The request is in requireList once the check returns, so waiting for the list to empty
        // means waiting for the handler and not just for the network.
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
    // The "uc" entry is closed in the second row to show that only the client's own channel,
    // "tavo", counts. A closed channel without a closeTip gets the default text.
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
        // Request counts keep growing over the rows, so the build request is judged by the
        // difference from this value.
        const std::size_t builds = http.requestCount("/update/serverList.json");
        run(handler::nc::getChannelTb);
        run([] {});  // the build re-check, when one was asked
        EXPECT_EQ(http.requestCount("/update/serverList.json"), builds + (c.buildCheck ? 1 : 0));
        if (!c.notice) {
            EXPECT_TRUE(seen.notices.empty());
            // Rows without a notice stop here, as the checks below read the first notice.
            continue;
        }
        ASSERT_EQ(seen.notices.size(), 1u);
        const Notice& notice = seen.notices[0];
        EXPECT_EQ(notice.text, *c.notice);
        EXPECT_TRUE(notice.ok);
        if (c.retry) {
            EXPECT_EQ(notice.okStr, "重试");
            EXPECT_EQ(notice.cancelStr, "关闭");
            // The retry notice has two labelled buttons, each with its own action; the closing
            // notice leaves both labels and the cancel action unset.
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
    // Checked before the press as well, so the exit is shown to come from the button and not from
    // the notice itself.
    EXPECT_FALSE(platform::host::exitRequested());
    seen.notices[0].ok();
    EXPECT_TRUE(platform::host::exitRequested());
}

TEST_F(nc_recheck, retryNoticeAsksAgainAndItsCloseQuits) {
    http.reply("/update/channel.json", 200, "null");
    run(handler::nc::getChannelTb);
    ASSERT_EQ(seen.notices.size(), 1u);
    const Notice notice = seen.notices[0];
    // From here on the channel reply is usable, so the retry ends in a build request and the
    // number of notices stays at 1.
    http.reply("/update/channel.json", 200, "{}");
    notice.ok();
    run([] {});
    EXPECT_EQ(http.requestCount("/update/channel.json"), 2u);
    ASSERT_TRUE(waitFor([&] { return http.requestCount("/update/serverList.json") == 1; }));
    EXPECT_EQ(seen.notices.size(), 1u);
    EXPECT_FALSE(platform::host::exitRequested());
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
    // 3001 acts as the client's own build, so only a greater number is offered. A review mark of 1
    // suppresses 3002 in a store build but has no effect in any other.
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
        deploy::state().isappstore = c.store;
        // A store build asks for a list file of its own, so the reply and the request count must
        // use the same path as the client.
        const std::string path =
            c.store ? "/update/appstoreServerList.json" : "/update/serverList.json";
        http.reply(path, c.status, c.body);
        const std::size_t asked = http.requestCount(path);
        run(handler::nc::checkNeedUpdate);
        // Even a row that offers nothing must have sent its request; otherwise an absent message
        // would prove nothing.
        EXPECT_EQ(http.requestCount(path), asked + 1);
        if (!c.offer) {
            EXPECT_TRUE(seen.messages.empty());
            continue;
        }
        ASSERT_EQ(seen.messages.size(), 1u);
        EXPECT_EQ(seen.messages[0].text, "客户端可以更新啦！点击确定重启应用！");
        EXPECT_FALSE(seen.messages[0].box.okFunc);
        // Without this, a restartGame call recorded in an earlier offering row would satisfy the
        // check below.
        platform::host::clearBridgeCalls();
        seen.messages[0].box.cancelFunc();
        EXPECT_TRUE(androidCalled("restartGame"));
    }
}

}  // namespace
