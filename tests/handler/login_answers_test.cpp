// The login handlers other than the reply: refusals, registration, naming, signature.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loginFixture.h"
#include "platform/engine/console.h"
#include "scene/fastlogin.h"
#include "scene/newCreate.h"

namespace loginTest {
namespace {

namespace SceneType = popup::SceneType;

using login_refusal = LoginTest;
using login_register = LoginTest;
using login_creation = LoginTest;

// Runs the whole refusal twice, once for each button, since both must lead to the same end:
// connection closed, reconnect flag dropped, server scene shown.
TEST_F(login_refusal, aRefusedTokenLoginForgetsItAndReturnsToServerSelectFromEitherButton) {
    record({"ON_LOGIN_WITH_TOKEN_FAILED"});
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "确认" : "返回");
        seen = {};
        events.clear();
        // The first round empties these settings and drops the flag, so the second must set them
        // again to prove anything.
        logic::setting::saveSetting("loginToken", "tok-old");
        logic::setting::saveSetting("loginServer", "7");
        logic::nc::state().reConnectFlag = true;
        const int closes = platform::host::fakeBackend().closes;
        login::onLoginWithTokenFailed("登录已过期");
        // The token and server are forgotten as soon as the refusal arrives, before a button is
        // pressed.
        EXPECT_EQ(setting("loginToken"), "");
        EXPECT_EQ(setting("loginServer"), "");
        ASSERT_EQ(seen.messages.size(), 1u);
        const popup::MessageBox& box = seen.messages[0].box;
        EXPECT_EQ(seen.messages[0].text, "登录已过期");
        EXPECT_EQ(box.okStr, "确认");
        EXPECT_EQ(box.cancelStr, "返回");
        EXPECT_TRUE(seen.changes.empty()) << "nothing happens before a button";
        (first ? box.okFunc : box.cancelFunc)();
        // Checked after the button, so the event came once in all and the button did not push it
        // again.
        EXPECT_EQ(events, std::vector<std::string>{"ON_LOGIN_WITH_TOKEN_FAILED"});
        EXPECT_EQ(platform::host::fakeBackend().closes, closes + 1);
        EXPECT_FALSE(logic::nc::state().reConnectFlag);
        EXPECT_EQ(seen.changes, std::vector<int>{SceneType::serverScene});
    }
}

// Unlike a refused token login, this one asks for no scene change, so the player can try again
// where they are.
TEST_F(login_refusal, aRefusedLoginShowsTheTextForgetsTheTokenAndStaysPut) {
    record({"LOADINGMIN_CHANGE"});
    logic::setting::saveSetting("loginToken", "tok-old");
    login::onLoginFailed("密码错误");
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "密码错误");
    // Neither button has a function, so closing the box has no further effect.
    EXPECT_FALSE(seen.messages[0].box.okFunc || seen.messages[0].box.cancelFunc);
    EXPECT_EQ(setting("loginToken"), "");
    EXPECT_EQ(setting("loginServer"), "");
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE"});
    EXPECT_TRUE(seen.changes.empty());
}

TEST_F(login_register, aRefusalDuringAQuickLoginRetriesTheDeviceLoginOnceThenShowsTheText) {
    // Marks a quick login, the one case in which a refused registration is retried.
    scene::fastlogin::state().fast = "1";
    data().deviceId = "dev-42";
    login::onRegisterFailed("注册失败");
    // The retry logs in with the device id in place of an account name, behind a spinner and
    // without a box.
    EXPECT_EQ(lastSent(), (Json{{"functionName", "login"}, {"parameters", {0, "dev-42"}}}));
    EXPECT_EQ(seen.spinners.size(), 1u);
    EXPECT_TRUE(seen.messages.empty());

    // The second refusal shows its text and ends the round, which is why the third one below sends
    // a login again and the count goes from 1 to 2.
    login::onRegisterFailed("注册失败");
    EXPECT_EQ(platform::host::fakeBackend().sent.size(), 1u) << "no second retry";
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "注册失败");

    login::onRegisterFailed("注册失败");
    EXPECT_EQ(platform::host::fakeBackend().sent.size(), 2u) << "a new round retries again";
}

TEST_F(login_register, aRefusalOutsideAQuickLoginShowsTheText) {
    record({"LOADINGMIN_CHANGE"});
    login::onRegisterFailed("用户名已存在");
    // With no quick login under way, the refusal goes straight to the box and sends nothing.
    EXPECT_TRUE(platform::host::fakeBackend().sent.empty());
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].box.okStr, "确认");
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE"});
}

TEST_F(login_register, aRegisteredAccountLogsInWithItsUserName) {
    login::onRegisterSucceed();
    EXPECT_TRUE(platform::host::fakeBackend().sent.empty()) << "no pending account";
    // Only the user name goes into the login message; the password stays out of its parameters.
    data().loginData = logic::userdata::LoginData{"ming", "pw-Secret"};
    login::onRegisterSucceed();
    EXPECT_EQ(lastSent(), (Json{{"functionName", "login"}, {"parameters", {0, "ming"}}}));
}

TEST_F(login_creation, theNamedCharacterIsStoredAndHandedToTheCreationScreen) {
    const Json character = {{"id", 501}, {"name", "阿明"}, {"sex", 1}};
    {
        // No creation screen is open here: the screen hears the answer and drops it.
        platform::engine::CapturedLines lines;
        // The record is stored even though no creation screen is open to take the answer.
        login::onSetInitNameSucceed(character);
        EXPECT_TRUE(lines.contains("newCreate: a name answer with no name step open"));
    }
    EXPECT_EQ(data().UserInfo.record, character);

    // The first capture ended with its block, so this one holds only what the next call prints.
    platform::engine::CapturedLines lines;
    // An answer that is not an object is dropped early: the stored record stays and the creation
    // screen is not told.
    login::onSetInitNameSucceed("not a record");
    EXPECT_FALSE(lines.contains("newCreate:"));
    EXPECT_EQ(data().UserInfo.record, character);
}

TEST_F(login_creation, successesPushTheirEventsAndRefusalsShowTheirText) {
    record({"ON_CREATECHAR_SUCCEED", "SIGN_CHANGE"});
    login::onCreateCharSucceed(501, 1);
    login::onSetSignSucceed("今天也要加油");
    // The new signature is stored in the player's record as well as announced by SIGN_CHANGE.
    EXPECT_EQ(data().UserInfo.sign(), "今天也要加油");
    EXPECT_EQ(events, (std::vector<std::string>{"ON_CREATECHAR_SUCCEED", "SIGN_CHANGE"}));

    // The three refusals share one pattern, a box with the server's text, and the texts are
    // compared in the order of the calls.
    login::onSetInitNameFailed("名字已被使用");
    login::onCreateCharFailed("创建失败");
    login::onSetSignFailed("签名含有敏感词");
    std::vector<std::string> texts;
    for (const auto& m : seen.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"名字已被使用", "创建失败", "签名含有敏感词"}));
}

}  // namespace
}  // namespace loginTest
