// The test login screen, in the builds that carry it: what it shows on each platform, the login
// by a typed name, and the way back to the login-choice screen.
#include "scene/login/scene.h"

#include <gtest/gtest.h>

#include "scene/login/loginScreenFixture.h"
#include "logic/userdata.h"
#include "scene/backList.h"
#include "scene/loadingMin.h"
#include "support/pictures.h"

namespace {

using namespace logintest;
namespace ui = platform::engine::ui;
namespace testLogin = login::scene;

// The base SetUp() runs before the skip because googletest still calls TearDown() for a skipped
// test, which then finds the fixture set up.
class loginScene_screen : public LoginScreens {
protected:
    void SetUp() override {
        LoginScreens::SetUp();
        if (!testLogin::built()) GTEST_SKIP() << "this build carries no test login screen";
    }
    // Null when the path has no descriptor; the state is read anew at each call, so a widget of
    // the screen entered last is returned.
    static ui::WidgetPtr widget(const char* path) {
        auto* desc = testLogin::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
};

TEST_F(loginScene_screen, opensWithItsOneInputAndTheCaptionOnlyOnMac) {
    for (const char* platformName : {"Windows", "MAC"}) {
        SCOPED_TRACE(platformName);
        platform::host::setPlatformName(platformName);
        // Set again in each pass, since entering the screen empties the password and the check at
        // the end needs one to be emptied.
        logic::userdata::data().loginData = logic::userdata::LoginData{"old", "secret"};
        // Leaves for another scene first, so that the second pass enters the login scene anew,
        // under the platform name just set.
        goTo(SceneType::fastScene);
        goTo(SceneType::loginScene);
        const bool mac = std::string(platformName) == "MAC";
        EXPECT_EQ(widget("text_input/nameTxt")->isVisible(), mac);
        if (mac) {
            EXPECT_EQ(widget("text_input/nameTxt")->text(), testLogin::kPrompt);
        }
        EXPECT_FALSE(widget("login_btn")->isVisible());
        const auto& input = testLogin::state().input;
        ASSERT_TRUE(input);
        EXPECT_EQ(input->placeholder(), testLogin::kPrompt);
        EXPECT_EQ(input->maxLength(), testLogin::kMaxLength);
        EXPECT_EQ(input->text(), "");
        EXPECT_EQ(logic::userdata::data().loginData->psw, "");
        EXPECT_EQ(scene::backList::_list().back(), testLogin::backHandler());
    }
    support::savePicture(*scene::sceneManager::scene(), "testLogin");
}

TEST_F(loginScene_screen, confirmLogsInByTheTypedNameWithTheSpinner) {
    goTo(SceneType::loginScene);
    // Tapped before anything is typed: an empty name must neither reach the server nor start a
    // spinner that no answer would close.
    ASSERT_TRUE(tap(widget("confirm_btn")));
    EXPECT_TRUE(sent().empty()) << "nothing typed, nothing sent";
    EXPECT_FALSE(scene::loadingMin::shown());
    ASSERT_TRUE(tap(widget("text_input")));
    testLogin::state().input->typeText("tester");
    ASSERT_TRUE(tap(widget("confirm_btn")));
    // The leading 0 goes with a name typed by the player, unlike the 1 sent with an account's
    // token.
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"({"functionName":"login","parameters":[0,"tester"]})"});
    EXPECT_TRUE(scene::loadingMin::shown());
    // The buttons the layout offers beside it do nothing.
    host().sent.clear();
    // The result of the tap is not asserted, as only its lack of effect matters. The login sent
    // above was cleared first so that the list can be checked for emptiness.
    tap(widget("register_btn"));
    EXPECT_TRUE(host().sent.empty());
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::loginScene);
}

TEST_F(loginScene_screen, backButtonAndBackKeyReturnToTheLoginChoice) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        // Comes from server select on purpose: going back must lead to the login choice, not to
        // the scene shown before.
        goTo(SceneType::serverScene);
        goTo(SceneType::loginScene);
        if (byKey) {
            platform::host::postEvent("onBack", Json::array());
            frames(1);
        } else {
            ASSERT_TRUE(tap(widget("back_btn")));
        }
        // The current scene changes at once, while the handler list is read only after the fade,
        // when the old screen has been left.
        EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::fastScene);
        advance(scene::sceneManager::kFadeSeconds + 0.2);
        // Searches the whole list and not just its last entry, because a handler left further down
        // would also be a leftover.
        for (const auto& handler : scene::backList::_list()) {
            EXPECT_NE(handler, testLogin::backHandler());
        }
    }
}

}  // namespace
