// The login-choice screen on the fake host: which buttons a build and channel offer, and what each
// button sends, opens and records.
#include "scene/fastlogin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/login/loginScreenFixture.h"
#include "handler/login.h"
#include "scene/kit_request.h"
#include "scene/login/qmlogin.h"
#include "scene/login/register.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/loadingMin.h"
#include "support/pictures.h"

namespace {

using namespace logintest;
namespace ui = platform::engine::ui;
namespace fastlogin = scene::fastlogin;

// Fixture for the login-choice screen. Tests set the platform, channel or release flag, call
// open(), then tap widgets looked up by path in the screen's own state and compare what the host
// recorded as sent, opened or closed. Lookups go through that state each time, so a test that
// reopens the screen works on the current widgets.
class fastlogin_screen : public LoginScreens {
protected:
    // Passing through mainScene first makes this a real entry even when the login-choice screen is
    // already showing, as in the looping tests. Leaving it also runs its exit, which drops the
    // mark of an earlier quick login.
    void open() {
        goTo(SceneType::mainScene);
        goTo(SceneType::fastScene);
    }
    // Gives null for a path the screen doesn't have, so callers can ask about a button that may be
    // absent.
    static ui::WidgetPtr widget(const char* path) {
        auto* desc = fastlogin::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    // A button counts as offered only if it exists, is visible and takes touches. A false result
    // therefore doesn't tell a missing button from a hidden or disabled one.
    static bool offered(const char* path) {
        const ui::WidgetPtr w = widget(path);
        return w && w->isVisible() && w->isTouchEnabled();
    }
    static const std::string kFastLogin;
};

// The whole text is compared, so key order and spacing matter. The leading 0 goes with the device
// id; the account logins below send 1 with an account token instead.
const std::string fastlogin_screen::kFastLogin =
    R"({"functionName":"login","parameters":[0,"dev-1"]})";

TEST_F(fastlogin_screen, theButtonsOfferedByBuildPlatformAndChannel) {
    struct Case {
        const char* name;
        bool release;
        const char* platform;
        const char* channel;
        // The expected buttons. The special column is what a build with the test login would show;
        // the check combines it with testLogin, so one table serves both kinds of build.
        bool fast;
        bool reg;
        bool special;
    };
    // On an empty channel, Windows loses the quick login, and a release on Windows loses
    // registration too. A named channel keeps the quick login and drops registration. Release
    // Android, for example, gives fast and register but no special button.
    const Case cases[] = {
        {"development, Android", false, "Android", "", true, true, true},
        {"development, Windows", false, "Windows", "", false, true, true},
        {"release, Android", true, "Android", "", true, true, false},
        {"release, Windows", true, "Windows", "", false, false, false},
        {"oppo", false, "Android", "oppo", true, false, true},
        {"itools", false, "Android", "itools", true, false, true},
    };
    // The development and CI builds carry the test login; the release build does not, and offers
    // its button nowhere.
    const bool testLogin = fastlogin::buildHasTestLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Release flag, platform and channel are all set before open(), because the buttons are
        // checked straight after it with nothing in between to redraw them.
        deploy::apply({{"release", {{"release", c.release}}}});
        platform::host::setPlatformName(c.platform);
        logic::userdata::data().sdkplatform = c.channel;
        open();
        EXPECT_EQ(offered("btnFast"), c.fast);
        EXPECT_EQ(offered("btnRegister"), c.reg);
        EXPECT_EQ(offered("special_btn"), c.special && testLogin);
        EXPECT_TRUE(offered("btnLogin"));
        EXPECT_TRUE(offered("btnBack"));
        for (const char* social : {"btn_qq", "btn_wechat", "btn_weibo"}) {
            EXPECT_FALSE(offered(social)) << social;
        }
        // The background fills the screen's height whichever buttons the case offers.
        EXPECT_EQ(widget("bg")->contentSize().height, globals::state().Screen.height);
    }
}

TEST_F(fastlogin_screen, theQuickLoginSendsTheDeviceIdOnceKnown) {
    platform::host::setPlatformName("Android");
    open();
    support::savePicture(*scene::sceneManager::scene(), "loginChoice");
    // Emptied after the screen is open, so the refusal below shows that the id is read at the
    // press and not kept from entry.
    logic::guideUpload::state().deviceId = "";
    // Must exist before the tap, or the line logged by the press would be missed.
    platform::engine::CapturedLines lines;
    ASSERT_TRUE(tap(widget("btnFast")));
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(fastlogin::state().fast.has_value());
    EXPECT_TRUE(lines.contains("no device id yet"));

    // The screen isn't reopened: the same button works as soon as the id is there. Comparing the
    // full list also proves the earlier press left no message behind.
    logic::guideUpload::state().deviceId = "dev-1";
    ASSERT_TRUE(tap(widget("btnFast")));
    EXPECT_EQ(sent(), std::vector<std::string>{kFastLogin});
    EXPECT_EQ(fastlogin::state().fast, "1");
    EXPECT_TRUE(scene::loadingMin::shown());
    goTo(SceneType::mainScene);
    EXPECT_FALSE(fastlogin::state().fast.has_value()) << "the exit clears the mark";
}

// A login reply the server refuses, one that cannot be read, or none within the request limit:
// a box, and once it is closed the buttons log in again. While a login waits a press sends nothing.
TEST_F(fastlogin_screen, aRefusedUnreadableOrMissingLoginReplyGivesABoxAndTheButtonsBack) {
    struct Case {
        const char* name;
        // Run while the login is waiting. It either calls the login handler directly, as a server
        // reply would, or moves the clock past the request limit.
        std::function<void()> reply;
        std::string box;
    };
    // A refusal shows the server's own text, while both unreadable forms share one fixed text. The
    // second of them is a valid object whose character field is a number, so checking only the
    // outer type would let it through.
    const Case cases[] = {
        {"refused", [] { handler::login::onLoginFailed("账号不存在"); }, "账号不存在"},
        {"not a record",
         [] { handler::login::onLoginSucceed("坏", nullptr, nullptr, nullptr); },
         scene::kit::kBadAnswerText},
        {"a character that is no record",
         [] { handler::login::onLoginSucceed(Json{{"character", 5}}, nullptr, nullptr, nullptr); },
         scene::kit::kBadAnswerText},
        {"no answer in the limit", [this] { advance(scene::kit::kRequestLimit + 0.1); },
         scene::kit::kNoAnswerText},
    };
    platform::host::setPlatformName("Android");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The previous case leaves two logins in the list, which would break the exact one-message
        // comparison below.
        host().sent.clear();
        ASSERT_TRUE(tap(widget("btnFast")));
        EXPECT_EQ(sent(), std::vector<std::string>{kFastLogin});
        EXPECT_TRUE(scene::loadingMin::shown());
        // The tap's result is ignored on purpose; what counts is that the number of messages stays
        // at one.
        tap(widget("btnFast"));
        EXPECT_EQ(sent().size(), 1u) << "one login at a time";
        c.reply();
        ASSERT_TRUE(scene::alert::box());
        EXPECT_EQ(scene::alert::box()->text, c.box);
        EXPECT_FALSE(scene::loadingMin::shown());
        // The box has to be closed before the button is tried again.
        scene::alert::onOk();
        ASSERT_TRUE(tap(widget("btnFast")));
        EXPECT_EQ(sent().size(), 2u) << "the button logs in again";
        // The last tap started another wait. Without ending it, the next case's first press would
        // be swallowed as a second login.
        scene::fastlogin::endLoginWait();
    }
}

TEST_F(fastlogin_screen, theAccountLoginOpensThePopupWhoseSuccessLogsIn) {
    open();
    ASSERT_TRUE(tap(widget("btnLogin")));
    EXPECT_TRUE(login::qmlogin::isOpen());
    ASSERT_TRUE(login::qmlogin::succeedCallBack());
    // Calls the popup's success callback by hand, in place of a completed account login; its
    // argument becomes the second login parameter.
    login::qmlogin::succeedCallBack()("acc-1");
    EXPECT_EQ(sent(),
              std::vector<std::string>{R"({"functionName":"login","parameters":[1,"acc-1"]})"});

    platform::host::setPlatformName("Android");
    // On this channel the same button skips the popup and hands the login to the platform through
    // the bridge.
    logic::userdata::data().sdkplatform = "oppo";
    open();
    ASSERT_FALSE(login::qmlogin::isOpen()) << "the scene change closed it";
    ASSERT_TRUE(tap(widget("btnLogin")));
    EXPECT_FALSE(login::qmlogin::isOpen());
    EXPECT_TRUE(bridgeCalled("platformLogin"));
}

TEST_F(fastlogin_screen, aRegistrationAsksThenLogsInWithTheNewAccountOrClosesThePopup) {
    globals::state().loginServerUrl = "http://login.test/lg";
    open();
    host().httpRequests.clear();  // the hub's home page asked for its live count on the way
    ASSERT_TRUE(tap(widget("btnRegister")));
    ASSERT_TRUE(login::register_::isOpen());
    ASSERT_TRUE(login::register_::succeedCallBack());
    // Success alone logs nobody in: it raises a box, and the requests start only when that is
    // confirmed.
    login::register_::succeedCallBack()("user1", "123456");
    ASSERT_TRUE(scene::alert::this_());
    EXPECT_NE(scene::alert::box()->text.find(fastlogin::kRegisteredText), std::string::npos);
    scene::alert::onOk();
    ASSERT_EQ(host().httpRequests.size(), 1u);
    // Two requests run in sequence. The second is sent only after this answer has been delivered,
    // which takes a frame.
    host().respondHttp(host().httpRequests[0].id,
                       {0, "", R"({"errCode":0,"token":"s","key":"k3y9","time":5})"});
    frames(1);
    ASSERT_EQ(host().httpRequests.size(), 2u);
    // The typed password 123456 travels in the address as this fixed hex string, so any change to
    // how it is prepared shows up here.
    EXPECT_NE(host().httpRequests[1].url.find("userpasswd=a4c39ed96f263cdbc8289c993b5433e9"),
              std::string::npos);
    // The token in this second answer, not the first one's, is what the login message carries.
    host().respondHttp(host().httpRequests[1].id, {0, "", R"({"errCode":0,"token":"acc-2"})"});
    frames(1);
    EXPECT_EQ(sent(),
              std::vector<std::string>{R"({"functionName":"login","parameters":[1,"acc-2"]})"});

    EXPECT_TRUE(login::register_::isOpen()) << "it stays open after the login is confirmed";
    // The same callback again, this time answered with cancel, which closes the registration
    // popup.
    login::register_::succeedCallBack()("user1", "123456");
    scene::alert::onCancel();
    EXPECT_FALSE(login::register_::isOpen());
}

TEST_F(fastlogin_screen, backDisconnectsAndReturnsAndTheTestButtonOpensTheTestScreen) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        open();
        // The host's count keeps growing across both rounds, so each round compares against its
        // own starting value.
        const int closes = host().closes;
        ASSERT_EQ(scene::backList::_list().size(), 1u);
        if (byKey) {
            // The posted event is handled on the next frame, whereas the button acts within the
            // tap.
            platform::host::postEvent("onBack", Json::array());
            frames(1);
        } else {
            ASSERT_TRUE(tap(widget("btnBack")));
        }
        EXPECT_EQ(host().closes, closes + 1);
        EXPECT_TRUE(scene::backList::_list().empty());
        // The disconnect and the emptied back list are immediate, but the scene is checked only
        // once the fade has run out, with 0.2 s to spare.
        advance(scene::sceneManager::kFadeSeconds + 0.2);
        EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::serverScene);
    }
    open();
    if (fastlogin::buildHasTestLogin()) {
        ASSERT_TRUE(tap(widget("special_btn")));
        EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::loginScene);
    } else {
        EXPECT_FALSE(tap(widget("special_btn"))) << "a build without the test login hides it";
    }
    fastlogin::onSocial("qq");  // no build shows the social buttons; they start the channel login
}

}  // namespace
