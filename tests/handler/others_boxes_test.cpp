// The "others" handlers that answer with a box or close the spinner, and another player's summary.
#include "handler/others.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/othersFixture.h"
#include "scene/main.h"

namespace {

using namespace othersTest;

// ---- Boxes and the spinner ----

TEST_F(others_handlers, boxesShowTheTextsAndCloseTheSpinnerAsEachAnswerDoes) {
    // One row per handler: the text it is given, the one box it must show and the exact events it
    // must push.
    struct Case {
        void (*handler)(const others::Args&);
        Json text;
        std::string alert;
        std::vector<std::string> events;
    };
    // An event is spelled as its name plus its first argument. "LOADINGMIN_CHANGE true" was
    // therefore pushed with true and the bare "LOADINGMIN_CHANGE" with no argument. The first two
    // handlers get a null text and show a fixed one.
    const std::vector<Case> cases = {
        {others::needMoreDiamonds, Json(), "alert 钻石不足", {}},
        {others::needMoreGold, Json(), "alert 哎呀！您的金币不够用了！ ok=确认", {}},
        {others::onServerMessage, "维护中", "alert 维护中 ok=确认", {"LOADINGMIN_CHANGE_NOW"}},
        {others::onGetRankListFailed, "排行榜失败", "alert 排行榜失败", {"LOADINGMIN_CHANGE true"}},
        {others::onBindFailed, "绑定失败", "alert 绑定失败", {}},
        {others::onRegisterInviteFailed,
         "邀请码错误",
         "alert 邀请码错误",
         {"LOADINGMIN_CHANGE true"}},
        {others::onSendChatContextFailed, "发送失败", "alert 发送失败", {}},
        {others::onQuickExploreFailed, "探索失败", "alert 探索失败", {"LOADINGMIN_CHANGE"}},
    };
    record({"LOADINGMIN_CHANGE", "LOADINGMIN_CHANGE_NOW"});
    for (const Case& c : cases) {
        // The listeners are registered once for the whole loop, so both records must be emptied or
        // a row would also see the calls of the rows before it.
        calls.clear();
        events.clear();
        c.handler({c.text});
        EXPECT_EQ(calls, std::vector<std::string>{c.alert});
        EXPECT_EQ(events, c.events) << c.alert;
    }
}

TEST_F(others_handlers, answersWithoutABoxOnlyCloseTheSpinner) {
    record({"LOADINGMIN_CHANGE", "LOADINGMIN_CHANGE_NOW"});
    others::onQuickExploreSucceed({});
    others::onSendChatContextSucceed({Json::object()});
    others::onLoginToRemind({Json{{"x", 1}}});
    // Three answers together give a single event, so two of them push neither spinner event.
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE"});
    EXPECT_TRUE(calls.empty());
}

TEST_F(others_handlers, bindSucceededLogsInWithTheTokenFromEitherButton) {
    scene::main::state().this_ = platform::engine::Node::create();  // the hub is live
    others::onBindSucceed({"tok-1"});
    ASSERT_EQ(calls, std::vector<std::string>{"alert 绑定成功！"});
    ASSERT_TRUE(lastButtons.okFunc);
    ASSERT_TRUE(lastButtons.cancelFunc);
    // Showing the box sends nothing yet; the login waits for a button.
    EXPECT_TRUE(platform::host::fakeBackend().sent.empty());
    // Both buttons are pressed in turn, which gives two equal logins below. Closing the box with
    // cancel thus logs in just as ok does.
    lastButtons.okFunc();
    lastButtons.cancelFunc();
    // Written without spaces because sentNames() dumps the messages in that compact form.
    const std::string login = R"({"functionName":"loginWithToken","parameters":["tok-1"]})";
    EXPECT_EQ(sentNames(), (std::vector<std::string>{login, login}));
    EXPECT_EQ(calls, std::vector<std::string>{"alert 绑定成功！"});
    EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));  // the home page
}

TEST_F(others_handlers, bindSucceededWithAnUnusableTokenOnlyShowsTheHomePage) {
    scene::main::state().this_ = platform::engine::Node::create();
    // An empty string, a number, null and an array around a string: none of them is a usable
    // token, and the handler must not send any of them.
    for (const Json& token : {Json(""), Json(7), Json(nullptr), Json::array({"tok"})}) {
        SCOPED_TRACE(token.dump());
        calls.clear();
        platform::host::fakeBackend().sent.clear();
        // Cleared for each token, or the home page left by the turn before would satisfy the last
        // check by itself.
        scene::main::state().subWidget = nullptr;
        others::onBindSucceed({token});
        ASSERT_EQ(calls, std::vector<std::string>{"alert 绑定成功！"});
        ASSERT_TRUE(lastButtons.okFunc);
        lastButtons.okFunc();
        EXPECT_TRUE(sentNames().empty());
        EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
    }
}

// ---- Another player's summary ----

TEST_F(others_handlers, simpleUserInfoOfAPlayerThatDoesNotExistShowsABoxAndNoEvent) {
    record({"simple_user_info", "LOADINGMIN_CHANGE"});
    // The leading 0 means that there is no such player. The intimacy 3 is then not handed on, and
    // the spinner event stays away too.
    others::onGetSimpleUserInfo({0, Json::object(), 3});
    EXPECT_EQ(calls, std::vector<std::string>{"alert 玩家不存在"});
    EXPECT_TRUE(events.empty());
}

TEST_F(others_handlers, simpleUserInfoIsHandedOnWithTheIntimacy) {
    // A listener of its own keeps the argument as Json, where record() would keep its dumped text.
    std::vector<Json> received;
    event::listen("simple_user_info",
                  [&](const std::vector<Json>& args) { received.push_back(args.at(0)); });
    others::onGetSimpleUserInfo({1, Json{{"charId", 42}, {"charName", "小明"}}, 130});
    ASSERT_EQ(received.size(), 1u);
    // The third argument, 130, is merged into the player's object under "dear".
    EXPECT_EQ(received[0], (Json{{"charId", 42}, {"charName", "小明"}, {"dear", 130}}));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
