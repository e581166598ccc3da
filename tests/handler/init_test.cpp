/*
 * Checks the client's side of the host platform: the events the host raises, the login query built
 * for each channel, and the calls made to the Android and iOS classes. Host events enter through
 * deliver() as message text; their effects are read back from the user data, the settings, the
 * recorded popups and the host's lists of messages, connections, HTTP requests and bridge calls.
 * Tests that deliver events call init::load() first, because that registers the listeners, while
 * the bridge tests call the functions directly. The three suites are aliases of one fixture. The
 * host's lists grow during a test, so tests that loop over cases empty the ones they compare.
 */
#include "logic/init.h"

#include <gtest/gtest.h>

#include "client/deploy.h"
#include "client/globals.h"
#include "handler/nc.h"
#include "handlerFixture.h"
#include "common/db.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "platform/engine/console.h"
#include "platform/host/host.h"
#include "support/popup_recorder.h"

namespace {

namespace userdata = logic::userdata;
namespace host = platform::host;
namespace init = handler::init;

constexpr const char* kLoginBase = "http://login.test/lg";

class Callbacks : public handlerTest::HandlerFixture {
protected:
    // The settings start after the databases. If either ASSERT fails, SetUp returns at once and
    // googletest skips the test body, so no test runs on half-started settings.
    void SetUp() override {
        HandlerFixture::SetUp();
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        logic::http::load();
        // The values all differ, so a query that picked up another channel's id, key or product
        // code would fail its comparison.
        deploy::apply({{"syskey", "tstkey"},
                       {"channelAppId_uc", "uc-app"},
                       {"channelAppId_itools", "it-app"},
                       {"channelAppId_360", "q-app"},
                       {"channelAppId_xy", "xy-app"},
                       {"channelAppId_xx", "xx-app"},
                       {"channelAppId_baidu", "bd-app"},
                       {"channelAppId_i4", "i4-app"},
                       {"channelAppId_pp", "pp-app"},
                       {"channelAppId_tongbu", "tb-app"},
                       {"channelAppId_kuaiyong", "ky-app"},
                       {"channelKey_pps", "0123456789abcdef0123456789abcdef"},
                       {"channelKey_lj_test", "fedcba9876543210fedcba9876543210"},
                       {"channelProductCode_pps", "P1"},
                       {"channelProductCode_lj_test", "P2"}});
        // The only server entry. Its loginServerUrl is the base address in all the expected
        // channel queries.
        globals::state().serverList = {
            Json{{"id", 7}, {"name", "s1"}, {"ip", "127.0.0.1"}, {"port", 3001},
                 {"loginServerUrl", kLoginBase}}};
        // Comes after HandlerFixture::SetUp, which installs a message box of its own; the tests
        // here read boxes, toasts and scene changes from `seen`, not from `log`.
        support::recordPopups(seen);
    }
    // Selects the channel whose query and extra data the next call builds.
    void channel(const std::string& name) { userdata::data().sdkplatform = name; }
    std::vector<std::string> sentTexts() {
        std::vector<std::string> texts;
        for (const auto& sent : host().sent) texts.push_back(sent.text);
        return texts;
    }
    // One line per call, such as "IOS AppController clearPush". The arguments are left out, so
    // tests that care about them look at bridgeCalls() themselves.
    std::vector<std::string> bridgeLog() const {
        std::vector<std::string> calls;
        for (const auto& call : host::bridgeCalls()) {
            calls.push_back(call.platform + " " + call.className + " " + call.methodName);
        }
        return calls;
    }
    // The channel's login answered by the host and the login server's reply.
    void channelLogin(const std::string& body, int result = 0) {
        // The "&" in the session is there to show that the query encodes it.
        deliver("onLoginResult", {"u-1", "name 1", "sess&1"});
        // Requires exactly one request in the list, so a test that logs in repeatedly must clear
        // httpRequests between rounds. A failed ASSERT leaves only this helper; the calling test
        // goes on.
        ASSERT_EQ(host().httpRequests.size(), 1u);
        // A result of 0 with a body is an answer from the login server; -1 with an empty body
        // plays a transport failure.
        host().respondHttp(host().httpRequests[0].id, {result, "", body});
        frames(1);
    }
    support::PopupRecord seen;
};

using init_callbacks = Callbacks;
using init_channelLogin = Callbacks;
using init_bridge = Callbacks;

// load() runs twice in the same runtime, once for each platform, and must make the start calls
// both times.
TEST_F(init_callbacks, loadRegistersTheNineEventsAndAsksBothPlatformsToStart) {
    for (const char* platformName : {"Android", "IOS"}) {
        host::clearBridgeCalls();
        host::setPlatformName(platformName);
        init::load();
        for (const std::string& name : init::platformEvents()) {
            EXPECT_TRUE(common::system::core::hasListener(name)) << name;
        }
        // The calls are compared in order: the platform's own start call first, gameInit on iOS or
        // platformInit on Android, then getAppInfo on both.
        std::vector<std::string> calls;
        for (const auto& call : host::bridgeCalls()) calls.push_back(call.methodName);
        const std::vector<std::string> expected =
            std::string(platformName) == "IOS"
                ? std::vector<std::string>{"gameInit", "getAppInfo"}
                : std::vector<std::string>{"platformInit", "getAppInfo"};
        EXPECT_EQ(calls, expected) << platformName;
    }
    EXPECT_EQ(init::platformEvents().size(), 9u);
}

// The first parameter is the device id and the second the channel. An empty channel falls back to
// the name of the own build.
TEST_F(init_callbacks, platformInitGivesTheDeviceIdAndTheChannelOrTheOwnBuild) {
    init::load();
    int refreshed = 0;
    // Counts one refresh for each delivery, with or without a channel name, hence 2 at the end.
    init::hooks().refreshLoginButtons = [&] { ++refreshed; };
    deliver("platformInit", {"dev-9", "uc"});
    EXPECT_EQ(userdata::data().deviceId, "dev-9");
    EXPECT_EQ(logic::guideUpload::getDeviceId(), "dev-9") << "the device login sends it";
    EXPECT_EQ(init::getPlatform(), "uc");
    deliver("platformInit", {"dev-9", ""});
    EXPECT_EQ(init::getPlatform(), "tavo");
    EXPECT_EQ(refreshed, 2);
}

// Both the number 1 and the text "1" end the account; 0, "0", "yes" and null leave everything as
// it was. Ending it means one close of the connection, an emptied login token, no reconnect flag,
// a change to the server scene and one clearPush.
TEST_F(init_callbacks, aSwitchOrLogoutOfOneEndsTheAccountAndAnythingElseNothing) {
    struct Case {
        const char* event;
        Json result;
        bool acts;
    };
    const Case cases[] = {{"onSwitchResult", 1, true},      {"onSwitchResult", "1", true},
                          {"onLogoutResult", 1, true},      {"onSwitchResult", 0, false},
                          {"onLogoutResult", "0", false},   {"onSwitchResult", "yes", false},
                          {"onSwitchResult", Json(), false}};
    // Fixed to iOS because the expected bridge line names the iOS class.
    host::setPlatformName("IOS");
    init::load();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.result.dump());
        // An acting case empties the token and drops the flag, so both are put back before each
        // case; otherwise a later case could not show that it left them alone.
        ASSERT_TRUE(logic::setting::saveSetting("loginToken", "tok"));
        logic::nc::state().reConnectFlag = true;
        seen.changes.clear();
        host::clearBridgeCalls();
        // `closes` is a running total, so the case is judged by the difference.
        const int closes = host().closes;
        // Json::array makes the one-element parameter list explicit; plain braces around a single
        // Json value may copy the value instead of wrapping it.
        deliver(c.event, Json::array({c.result}));
        EXPECT_EQ(host().closes, closes + (c.acts ? 1 : 0));
        EXPECT_EQ(logic::setting::value("loginToken"), c.acts ? "" : "tok");
        EXPECT_EQ(logic::nc::state().reConnectFlag, !c.acts);
        EXPECT_EQ(seen.changes,
                  c.acts ? std::vector<int>{popup::SceneType::serverScene} : std::vector<int>{});
        EXPECT_EQ(bridgeLog(), c.acts ? std::vector<std::string>{"IOS AppController clearPush"}
                                      : std::vector<std::string>{});
    }
}

TEST_F(init_callbacks, payResultsToastTheirTextAndOthersNothing) {
    init::load();
    // Six results go in and four texts are expected, so a value without a text must add no toast
    // at all, not an empty one. The "2" is sent as text to show that a result need not be a
    // number.
    for (const Json& result : {Json(0), Json(1), Json("2"), Json(3), Json(4), Json(-1)}) {
        deliver("onPayResult", Json::array({result}));
    }
    std::vector<std::string> texts;
    for (const auto& [text, size] : seen.toasts) texts.push_back(text);
    EXPECT_EQ(texts, (std::vector<std::string>{"充值失败", "充值成功，请等待充值结果", "支付超时",
                                               "支付中"}));
}

TEST_F(init_callbacks, appInfoPushAndTokenEvents) {
    init::load();
    // The text is split at "|" and the blanks around a field are dropped, so " X1 " becomes "X1".
    // It holds five fields; mac and ip get none and stay empty.
    deliver("onAppInfo", {"cc.tavo | 2.1|phone|cmcc| X1 "});
    const auto& info = userdata::data().appInfo;
    EXPECT_EQ(info.pkgName, "cc.tavo");
    EXPECT_EQ(info.appModel, "X1");
    EXPECT_EQ(info.mac, "");
    EXPECT_EQ(info.ip, "");
    // The message type arrives as the number 2 and is kept as the text "2".
    deliver("onPushData", {"m-3", 2});
    EXPECT_EQ(userdata::data().messageId, "m-3");
    EXPECT_EQ(userdata::data().messageType, "2");
    deliver("onPushToken", {1, "pt-1"});
    // The whole list of sent messages is compared, so this also shows that the app info and push
    // data events send nothing to the server. The token event passes both its parameters on
    // unchanged.
    EXPECT_EQ(sentTexts(),
              std::vector<std::string>{
                  R"({"functionName":"registerPushToken","parameters":[1,"pt-1"]})"});
}

TEST_F(init_callbacks, theBackKeyGoesToTheBackKeyStack) {
    init::load();
    int backKeys = 0;
    // The handler reaches the back key code through this hook, and one event must call it exactly
    // once.
    init::hooks().onBack = [&] { ++backKeys; };
    deliver("onBack", Json::array());
    EXPECT_EQ(backKeys, 1);
}

// Compares the query as text, so the order of the fields counts as well as their values. The head
// is common to all channels and its loginKey is empty.
TEST_F(init_channelLogin, theQueryOfEachChannelInItsFieldOrder) {
    const std::string head = std::string(kLoginBase) + "?type=8&syskey=tstkey&loginKey=";
    // Left as it is, the "&" would end the sessionid field early; encoded as %26 it turns "sess&1"
    // into "sess%261".
    const std::string s = "sess%261";  // the session, encoded
    // The appSrc sent is not always the channel's name, and the session travels as sessionid,
    // token or sdktype, or not at all, so a new channel needs its own row.
    const std::pair<const char*, std::string> cases[] = {
        {"haima", "&appSrc=HAIMA&appId=u-1&sessionid=" + s},
        {"itools", "&appSrc=itools&appId=it-app&sessionid=" + s},
        {"pps", "&appSrc=pps&userId=u-1&channel=0123456789abcdef0123456789abcdef&token=" + s +
                    "&productCode=P1&appId=u-1"},
        {"lj_test", "&appSrc=lj_test&userId=u-1&channel=fedcba9876543210fedcba9876543210&token=" +
                        s + "&productCode=P2&appId=u-1"},
        {"ppns", "&appSrc=ppns&appId=u-1"},
        {"uc", "&appSrc=uc&appId=uc-app&sessionid=" + s},
        {"360", "&appSrc=360&appId=q-app&sessionid=" + s},
        {"xy", "&appSrc=xy&appId=xy-app&sessionid=" + s + "&userId=u-1"},
        {"xx", "&appSrc=xx&appId=xx-app&sessionid=" + s + "&userId=u-1"},
        {"baidu", "&appSrc=baidu&appId=bd-app&sessionid=" + s + "&userId=u-1"},
        {"i4", "&appSrc=i4&appId=i4-app&sessionid=" + s + "&userId=u-1"},
        {"pp", "&appSrc=pp&appId=pp-app&sessionid=" + s + "&userId=u-1"},
        {"tongbu", "&appSrc=tb&appId=tb-app&sessionid=" + s + "&userId=u-1"},
        {"kuaiyong", "&appSrc=ky&appId=ky-app&sessionid=" + s + "&userId=u-1"},
        {"sharesdk", "&appSrc=sharesdk&sdktype=" + s + "&userId=u-1"},
        {"wdj", "&appSrc=wdj&sessionid=" + s + "&userId=u-1"},
        {"mi", "&appSrc=mi&sessionid=" + s + "&userId=u-1"},
        {"huawei", "&appSrc=hw&sessionid=" + s + "&userId=u-1"},
        {"baiduA", "&appSrc=baidug&sessionid=" + s + "&userId=u-1"},
        {"oppo", "&appSrc=oppo&appId=u-1"},
    };
    // Filled in directly, so the builder is checked without a login event.
    userdata::data().sdkPlatformInfo = {"u-1", "n", "sess&1"};
    for (const auto& [name, tail] : cases) {
        channel(name);
        EXPECT_EQ(init::channelLoginQuery(), head + tail) << name;
    }
    // Starts before the login so that it catches what the login prints.
    platform::engine::CapturedLines lines;
    init::load();
    // This channel's query carries both a channel key and the syskey, so a single login checks
    // that neither reaches the output while the address does.
    channel("pps");
    deliver("onLoginResult", {"u-1", "n", "sess&1"});
    EXPECT_TRUE(lines.contains("http://login.test/lg"));
    EXPECT_FALSE(lines.contains("0123456789abcdef")) << "the channel key is never printed";
    EXPECT_FALSE(lines.contains("tstkey"));
}

// Follows a login from end to end: the channel's answer, the request to the login server, its
// reply with a token, the connection to the game server and the login message sent over it.
TEST_F(init_channelLogin, toLogInItConnectsAndTheConnectionLogsInWithTheToken) {
    // load() is not relied on for the connection's own handlers; they are registered here so that
    // the opened connection is answered with a login.
    for (const auto& named : handler::nc::exports()) {
        common::system::core::regListner(named.name, named.function);
    }
    init::load();
    channel("uc");
    userdata::data().loginType = "sdk";
    channelLogin(R"({"errCode":0,"userId":"9","userName":"","token":"acc-5"})");
    EXPECT_EQ(userdata::data().haimaLoginToken, "acc-5");
    // The reply's userId "9" replaces the channel's "u-1", whereas its empty userName leaves "name
    // 1" in place.
    EXPECT_EQ(userdata::data().sdkPlatformInfo.uId, "9");
    EXPECT_EQ(userdata::data().sdkPlatformInfo.uName, "name 1") << "an empty name is not taken";
    ASSERT_EQ(host().connects.size(), 1u);
    frames(2);
    const std::vector<std::string> sent = sentTexts();
    // Looks for the login among the sent messages, so other messages around it do not matter.
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        R"({"functionName":"login","parameters":[1,"acc-5"]})"),
              sent.end());
}

TEST_F(init_channelLogin, repliesByPurpose) {
    struct Case {
        const char* name;
        const char* channelName;
        std::int64_t purpose;
        std::string body;
        int result;
        std::vector<std::string> sent;
        std::size_t connects;
        std::vector<std::string> dialogs;
        std::vector<std::string> bridge;
    };
    // Purpose 1 logs in and purpose 2 binds the account. A bind sends its token without connecting
    // anew. A login reply without a token does nothing visible, a refusal shows the server's own
    // errMsg, and a failed transport and an unreadable body share one text.
    const Case cases[] = {
        {"bind", "uc", 2, R"({"errCode":0,"token":"acc-5"})", 0,
         {R"({"functionName":"bindAccount","parameters":[1,"acc-5"]})"}, 0, {}, {}},
        {"no token", "uc", 1, R"({"errCode":0,"userId":"9"})", 0, {}, 0, {}, {}},
        {"refused", "uc", 1, R"({"errCode":2,"errMsg":"会话过期"})", 0, {}, 0, {"会话过期"}, {}},
        {"transport failure", "uc", 1, "", -1, {}, 0, {"服务器连接失败"}, {}},
        {"not JSON", "uc", 1, "oops", 0, {}, 0, {"服务器连接失败"}, {}},
        {"360 data", "360", 2, R"({"errCode":0,"data":{"a":1},"token":"t"})", 0,
         {R"({"functionName":"bindAccount","parameters":[1,"t"]})"}, 0, {},
         {"Android com/java/platform/NdkPlatform setUserInfo"}},
    };
    // The expected setUserInfo line names the Android class.
    host::setPlatformName("Android");
    init::load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // channelLogin requires exactly one request, so the previous case's request has to go; the
        // other lists are compared whole.
        host().httpRequests.clear();
        host().sent.clear();
        host().connects.clear();
        host::clearBridgeCalls();
        seen.messages.clear();
        channel(c.channelName);
        userdata::data().haimaLoginOrBind = c.purpose;
        channelLogin(c.body, c.result);
        EXPECT_EQ(sentTexts(), c.sent);
        EXPECT_EQ(host().connects.size(), c.connects);
        std::vector<std::string> dialogs;
        for (const auto& m : seen.messages) dialogs.push_back(m.text);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(bridgeLog(), c.bridge);
        if (!c.bridge.empty()) {
            // The reply's `data` object crosses the bridge as its JSON text, not as an object.
            EXPECT_EQ(host::bridgeCalls()[0].args, Json::array({R"({"a":1})"}));
        }
    }
}

TEST_F(init_bridge, eachFunctionCallsOnlyTheRunningPlatformsClass) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> android;
        std::vector<std::string> ios;
    };
    const std::string ndk = "Android com/java/platform/NdkPlatform ";
    const std::string util = "Android cc/quilmarch/tavo/Util ";
    const std::string app = "IOS AppController ";
    // An empty list means that the function must make no call on that platform. On iOS the account
    // switch and the logout share platformLogout; on Android each has its own method.
    const Case cases[] = {
        {"sdkLogin", [] { init::sdkLogin(); }, {ndk + "platformLogin"}, {app + "platformLogin"}},
        {"sdkAccountSwitch", init::sdkAccountSwitch, {ndk + "accountSwitch"},
         {app + "platformLogout"}},
        {"sdkLogout", init::sdkLogout, {ndk + "logout"}, {app + "platformLogout"}},
        {"showToolBar", init::showToolBar, {ndk + "showToolBar"}, {app + "showToolBar"}},
        {"hideToolBar", init::hideToolBar, {ndk + "hideToolBar"}, {app + "hideToolBar"}},
        {"realNameRegister", init::realNameRegister, {ndk + "realNameRegister"}, {}},
        {"submitLoginGameRole", init::submitLoginGameRole, {ndk + "submitLoginGameRole"}, {}},
        {"setExtData", [] { init::setExtData("loginGameRole"); }, {ndk + "setExtData"}, {}},
        {"sendSDKEvent", [] { init::sendSDKEvent("enterGame"); }, {ndk + "sendSDKEvent"}, {}},
        {"setTags", [] { init::setTags({"3", "4"}); }, {util + "setTags"}, {}},
        {"setScreenState true", [] { init::setScreenState(true); }, {util + "UnlockedScreen"}, {}},
        {"setScreenState false", [] { init::setScreenState(false); }, {util + "LockScreen"}, {}},
        {"setSdkUserInfo", [] { init::setSdkUserInfo("{}"); }, {ndk + "setUserInfo"}, {}},
        {"sdkPay", init::sdkPay, {}, {}},
    };
    // Windows has no column in the table: there each function must do nothing.
    for (const char* platformName : {"Android", "IOS", "Windows"}) {
        host::setPlatformName(platformName);
        for (const Case& c : cases) {
            host::clearBridgeCalls();
            c.call();
            const std::string p = platformName;
            const std::vector<std::string> expected =
                p == "Android" ? c.android : p == "IOS" ? c.ios : std::vector<std::string>{};
            EXPECT_EQ(bridgeLog(), expected) << c.name << " on " << p;
        }
    }
    host::setPlatformName("IOS");
    host::clearBridgeCalls();
    init::sdkLogin("qq");
    // The iOS arguments are an object with named keys, while the Android ones below are a plain
    // list in order.
    EXPECT_EQ(host::bridgeCalls().at(0).args, (Json{{"loginType", "qq"}}));
    host::setPlatformName("Android");
    host::clearBridgeCalls();
    userdata::data().UserInfo.record = {{"id", 42}};
    init::sendSDKEvent("createRole");
    init::setTags({"3", "4"});
    EXPECT_EQ(host::bridgeCalls().at(0).args, Json::array({"createRole", "7"}));
    // The player's id goes as text, and each tag is followed by a comma, the last one too: {"3",
    // "4"} becomes "3,4,".
    EXPECT_EQ(host::bridgeCalls().at(1).args, Json::array({"42", "3,4,"}));
}

TEST_F(init_bridge, extraDataHasTheHuaweiFormAndTheOtherChannelsForm) {
    // The record has no level, VIP or guild, so the expected output shows the defaults: 0 for the
    // numbers and a fixed text for the guild.
    userdata::data().UserInfo.record = {{"id", 42}, {"name", "艾拉"}, {"diamonds", 30}};
    channel("huawei");
    // The argument "x" appears nowhere in this form, while the other form carries its argument as
    // `_id`. Both texts are parsed before the comparison, so the order of the keys is free.
    EXPECT_EQ(Json::parse(init::extData("x")),
              (Json{{"roleLevel", 0}, {"roleName", "艾拉"}, {"serverName", "1服"},
                    {"sociaty", "无"}}));
    channel("uc");
    EXPECT_EQ(Json::parse(init::extData("loginGameRole")),
              (Json{{"partyName", "无帮派"},
                    {"zoneId", "1"},
                    {"_id", "loginGameRole"},
                    {"roleId", 42},
                    {"roleName", "艾拉"},
                    {"roleLevel", 0},
                    {"zoneName", "7"},
                    {"balance", 30},
                    {"vip", 0}}));
}

}  // namespace
