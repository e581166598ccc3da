// The binding screen inside the settings menu: its text and entrance, the channel builds that bind
// through their own login, the two ways through the account popups to the binding message, and the
// game server's answer.
#include "scene/bind.h"

#include <gtest/gtest.h>

#include "handler/others.h"
#include "scene/login/qmlogin.h"
#include "scene/login/register.h"
#include "platform/engine/console.h"
#include "scene/main.h"
#include "settingFixture.h"
#include "support/pictures.h"

namespace {

using namespace settingtest;
namespace bind = scene::bind;

// Shared start for the binding tests: the screen is reached through the settings menu as a player
// reaches it, and the recorded HTTP requests are emptied afterwards, so that answer(0, ...) means
// the first request the binding itself makes.
class bind_screen : public SettingScreens {
protected:
    void openBind() {
        openMenu();
        menu::createSubWidget(menu::widgetID("bindUser"));
        advance(kEntrance);
        ASSERT_TRUE(bind::state().this_);
        host().httpRequests.clear();  // the hub's home page asked for its live count on the way
    }
    // Looks a part up by its path in the screen's widget table. A path without an entry's
    // descriptor gives null, which the caller sees as a missing widget.
    static ui::WidgetPtr widget(const char* path) {
        auto* desc = bind::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    // Answers the request at this place in the order of sending, then runs one frame so that the
    // screen acts on the answer before the test looks. The request must already have been made
    // when this is called.
    void answer(std::size_t index, const std::string& body) {
        host().respondHttp(host().httpRequests.at(index).id, {0, "", body});
        frames(1);
    }
    // The login's first answer. Its token "s" differs from the "acc-5" of the second answer, so
    // kBindSent also proves which of the two tokens is bound.
    static constexpr const char* kExchange = R"({"errCode":0,"token":"s","key":"k3y9","time":5})";
    // Compared as whole text, so the order of the keys counts as well as the values.
    static constexpr const char* kBindSent =
        R"({"functionName":"bindAccount","parameters":[1,"acc-5"]})";
};

TEST_F(bind_screen, opensWithItsTextAndSlidesItsPartsIn) {
    openBind();
    EXPECT_EQ(widget("bg/Label_15")->text(), bind::kText);
    struct Part {
        const char* path;
        double dx, dy;
    };
    // Where each part stands at the start of the entrance, as an offset from its place at rest.
    const Part parts[] = {{"back_btn", -bind::kSideways, 0},
                          {"bg", 0, bind::kPanelRise},
                          {"btn", -bind::kSideways, 0}};
    // openBind has already let the entrance end, so these are the places at rest. They must be
    // read before onEnter is called again, which moves the parts away at once.
    std::vector<platform::engine::Vec2> rest;
    for (const Part& part : parts) rest.push_back(widget(part.path)->position());
    support::savePicture(*scene::sceneManager::scene(), "binding");
    bind::onEnter();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        SCOPED_TRACE(parts[i].path);
        EXPECT_DOUBLE_EQ(widget(parts[i].path)->position().x, rest[i].x + parts[i].dx);
        EXPECT_DOUBLE_EQ(widget(parts[i].path)->position().y, rest[i].y + parts[i].dy);
    }
    // Running the entrance a second time must not shift the parts: they end exactly where the
    // first one left them.
    advance(bind::kMoveSeconds);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        EXPECT_DOUBLE_EQ(widget(parts[i].path)->position().x, rest[i].x);
        EXPECT_DOUBLE_EQ(widget(parts[i].path)->position().y, rest[i].y);
    }
    // Its back button returns to the menu, which closes it after its own entrance.
    ASSERT_TRUE(tap(widget("back_btn")));
    advance(2 * kEntrance);
    EXPECT_EQ(bind::state().this_, nullptr);
    EXPECT_TRUE(menu::state().this_->isVisible());
}

TEST_F(bind_screen, channelBuildsBindThroughTheirOwnLoginWithoutThePopups) {
    for (const char* channel : {"haima", "oppo", "itools", "uc"}) {
        SCOPED_TRACE(channel);
        logic::userdata::data().sdkplatform = channel;
        // Set back to 1 for each channel, since the tap of the channel before left it at 2 and the
        // check below would pass without a change.
        logic::userdata::data().haimaLoginOrBind = 1;
        openBind();
        // Calls recorded in earlier rounds or during the opening must not count as this tap's
        // login.
        platform::host::clearBridgeCalls();
        ASSERT_TRUE(tap(widget("btn")));
        EXPECT_FALSE(scene::alert::box().has_value());
        EXPECT_FALSE(login::qmlogin::isOpen());
        EXPECT_EQ(logic::userdata::data().haimaLoginOrBind, 2);
        EXPECT_TRUE(bridgeCalled("platformLogin"));
    }
    // A platform outside the four above gets the choice box. Its OK button leads to the account
    // login and its cancel button to the registration, which the next two tests follow.
    logic::userdata::data().sdkplatform = "tavo";
    openBind();
    ASSERT_TRUE(tap(widget("btn")));
    const auto box = scene::alert::box();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->title, bind::kChoiceTitle);
    EXPECT_EQ(box->text, bind::kChoiceText);
    EXPECT_EQ(box->okLabel, "账号登陆");
    EXPECT_EQ(box->cancelLabel, "账号注册");
}

TEST_F(bind_screen, anAccountLoginAsksThenBindsItsToken) {
    openBind();
    ASSERT_TRUE(tap(widget("btn")));
    scene::alert::onOk();
    ASSERT_TRUE(login::qmlogin::isOpen());
    login::qmlogin::state().nameInput->setText("abcde");
    login::qmlogin::state().pwdInput->setText("abcdef");
    login::qmlogin::onConfirm();
    // The login takes two requests: the first answer brings a key, and only then is the second
    // request there to be answered with the account's token.
    answer(0, kExchange);
    answer(1, R"({"errCode":0,"token":"acc-5"})");
    EXPECT_FALSE(login::qmlogin::isOpen()) << "closed at once";
    EXPECT_EQ(boxText(), bind::kConfirmText);
    // Emptied after the question appears, so the binding message found below can only come from
    // the confirmation.
    host().sent.clear();
    scene::alert::onOk();
    EXPECT_EQ(sent(), std::vector<std::string>{kBindSent});

    // Declined, or with no token from the service, nothing is bound.
    host().sent.clear();
    bind::confirmBind("acc-6");
    scene::alert::onCancel();
    // Capturing starts before confirmBind, so the line is caught whether the call itself or the OK
    // after it writes it.
    platform::engine::CapturedLines lines;
    bind::confirmBind("");
    scene::alert::onOk();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(lines.contains("nothing is bound"));
}

TEST_F(bind_screen, aNewAccountLogsInThenAsksThenBindsItsToken) {
    openBind();
    ASSERT_TRUE(tap(widget("btn")));
    scene::alert::onCancel();
    ASSERT_TRUE(login::register_::isOpen());
    // The callback is checked before it is called. Calling it with a name and a password plays a
    // successful registration without filling in the form.
    ASSERT_TRUE(login::register_::succeedCallBack());
    login::register_::succeedCallBack()("abcde", "abcdef");
    EXPECT_FALSE(login::register_::isOpen());
    ASSERT_EQ(host().httpRequests.size(), 1u);
    answer(0, kExchange);
    ASSERT_EQ(host().httpRequests.size(), 2u);
    // The request counts before and after the first answer show that the second request waits for
    // it; this one must carry type=1.
    EXPECT_NE(host().httpRequests[1].url.find("type=1&"), std::string::npos);
    answer(1, R"({"errCode":0,"token":"acc-5"})");
    EXPECT_EQ(boxText(), bind::kConfirmText);
    host().sent.clear();
    scene::alert::onOk();
    EXPECT_EQ(sent(), std::vector<std::string>{kBindSent});
}

TEST_F(bind_screen, theServersAnswerLogsInAgainAndShowsTheHomePageOrSaysWhyNot) {
    openBind();
    handler::others::onBindFailed({Json("已被绑定")});
    EXPECT_EQ(boxText(), "已被绑定");
    EXPECT_TRUE(bind::state().this_) << "the player stays on the screen";
    // Closes the refusal's box, so the text read next belongs to the success answer.
    scene::alert::exit();

    host().sent.clear();
    handler::others::onBindSucceed({Json("tok-2")});
    EXPECT_EQ(boxText(), "绑定成功！");
    scene::alert::onOk();
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"({"functionName":"loginWithToken","parameters":["tok-2"]})"});
    EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
    EXPECT_EQ(bind::state().this_, nullptr) << "the menu closed with its sub-screen";
}

}  // namespace
