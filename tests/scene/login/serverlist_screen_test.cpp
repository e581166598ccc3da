// The server-select screen on the fake host: its tree, its buttons by channel, its list, and what
// its buttons record and start.
#include <gtest/gtest.h>

#include "client/AudioEngine.h"
#include "scene/login/loginScreenFixture.h"
#include "scene/login/serverlist.h"
#include "logic/nc.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "support/pictures.h"

namespace {

using namespace logintest;
namespace ui = platform::engine::ui;
namespace serverlist = login::serverlist;

// Puts the real server-select module in place after the base set-up and before a test's first
// scene change, so that each goTo() to server select runs the code under test.
class serverlist_screen : public LoginScreens {
protected:
    void SetUp() override {
        LoginScreens::SetUp();
        scene::sceneManager::setSceneModule(SceneType::serverScene, serverlist::sceneModule());
    }
    // The screen finishes its entry only after a delay, so the extra time passes here; a test that
    // looked straight after goTo() could find the buttons not yet set.
    void open() {
        goTo(SceneType::serverScene);
        advance(serverlist::kEnterDelaySeconds + 0.1);
    }
    static ui::WidgetPtr widget(const char* path) {
        auto* desc = serverlist::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    // A button counts as offered only if it is both visible and open to touches. A missing widget
    // counts as not offered, so EXPECT_FALSE(offered(...)) also passes for a path that does not
    // exist.
    static bool offered(const char* path) {
        const ui::WidgetPtr w = widget(path);
        return w && w->isVisible() && w->isTouchEnabled();
    }
    // Reads the rows through their child called "name". Rows without such a child add nothing, and
    // a missing list gives an empty result, so comparing the size also proves that each row has
    // its label.
    static std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        const auto list = std::dynamic_pointer_cast<ui::ListView>(widget("listView"));
        if (!list) return names;
        for (const auto& row : list->items()) {
            for (const auto& child : row->children()) {
                if (child->name() == "name") names.push_back(child->text());
            }
        }
        return names;
    }
};

TEST_F(serverlist_screen, theLoginButtonsAndKindFollowTheChannel) {
    struct Case {
        const char* channel;
        bool account;
        const char* loginType;
    };
    // The login kind and the account button do not go together: "sharesdk" has the kind "sdk" like
    // "uc", yet keeps the account button like the empty channel.
    const Case cases[] = {{"", true, "normal"}, {"sharesdk", true, "sdk"}, {"uc", false, "sdk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        logic::userdata::data().sdkplatform = c.channel;
        // Passes through another scene so that open() enters server select again with the new
        // channel, rather than finding it already current.
        goTo(SceneType::mainScene);
        open();
        EXPECT_EQ(offered("btn_zhanghao"), c.account);
        EXPECT_FALSE(offered("btn_haima"));
        EXPECT_FALSE(offered("btn_uc"));
        EXPECT_EQ(logic::userdata::data().loginType, c.loginType);
    }
}

TEST_F(serverlist_screen, aLatePlatformInitSwitchesTheButtonsAndOneWhileClosedDoesNot) {
    open();
    ASSERT_TRUE(offered("btn_zhanghao"));
    // The second entry of the event is the channel. With "uc" the open screen must change to what
    // the table of the test above gives for it: no account button and the kind "sdk".
    platform::host::postEvent("platformInit", Json::array({"d", "uc"}));
    frames(1);
    EXPECT_FALSE(offered("btn_zhanghao"));
    EXPECT_EQ(logic::userdata::data().loginType, "sdk");

    goTo(SceneType::mainScene);
    // A marker value: an empty channel would set "normal", so "fast" survives only if the event is
    // not applied at all.
    logic::userdata::data().loginType = "fast";
    platform::host::postEvent("platformInit", Json::array({"d", ""}));
    frames(1);
    EXPECT_EQ(logic::userdata::data().loginType, "fast") << "closed: nothing applied";
}

TEST_F(serverlist_screen, theListIs70ARowUpTo245AndOneServerHasNoSelector) {
    struct Case {
        int servers;
        double height;
        bool selector;
    };
    // One and two servers give 1 x 70 = 70 and 2 x 70 = 140. Four would need 280, so the list
    // stops at 245, which is three and a half rows.
    for (const Case c : {Case{1, 70, false}, Case{2, 140, true}, Case{4, 245, true}}) {
        SCOPED_TRACE(c.servers);
        globals::state().serverList.clear();
        for (int i = 1; i <= c.servers; ++i) {
            globals::state().serverList.push_back(serverEntry(i, "s" + std::to_string(i)));
        }
        goTo(SceneType::mainScene);
        open();
        EXPECT_EQ(widget("listView")->contentSize().height, c.height);
        EXPECT_EQ(rowNames().size(), static_cast<std::size_t>(c.servers));
        // The rows are built on entry, but the list stays hidden until the selector is tapped.
        EXPECT_FALSE(widget("listView")->isVisible());
        EXPECT_FALSE(widget("btn_tmp")->isVisible()) << "the template is no row";
        EXPECT_TRUE(offered("start_btn"));
        EXPECT_EQ(offered("select_btn"), c.selector);
    }
}

TEST_F(serverlist_screen, theSelectorOpensTheListAndARowChoosesTheServer) {
    open();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"s1", "s2"}));
    // Before any choice the selector already carries the first server's name.
    EXPECT_EQ(widget("select_btn/sever_label")->text(), "s1");
    EXPECT_EQ(widget("version")->text(), "Ver.1.0.0");
    advance(0.5);  // the selector's fade
    EXPECT_EQ(widget("select_btn")->opacity(), 255);
    ASSERT_TRUE(tap(widget("select_btn")));
    ASSERT_TRUE(widget("listView")->isVisible());
    const auto list = std::dynamic_pointer_cast<ui::ListView>(widget("listView"));
    const auto row = std::dynamic_pointer_cast<ui::Widget>(list->items()[1]);
    ASSERT_TRUE(tap(row));
    // Rows are indexed from 0 and connectId from 1, so the row items()[1] gives 2.
    EXPECT_EQ(serverlist::state().connectId, 2);
    EXPECT_FALSE(widget("listView")->isVisible());
    EXPECT_EQ(widget("select_btn/sever_label")->text(), "s2");
    support::savePicture(*scene::sceneManager::scene(), "serverSelect");

    ASSERT_TRUE(tap(widget("start_btn")));  // Windows: as the account button
    EXPECT_EQ(logic::userdata::data().loginType, "normal");
    // Exactly one connection, and its port shows that it goes to the server chosen in the list and
    // not to the first one.
    ASSERT_EQ(host().connects.size(), 1u);
    EXPECT_EQ(host().connects[0].port, 3002);
}

TEST_F(serverlist_screen, anOpenListScrollsToItsLastServerAndItIsChosen) {
    // Six rows need 6 x 70 = 420 while the list shows 245, so the last row starts out of view and
    // can be reached only by scrolling.
    globals::state().serverList.clear();
    for (int i = 1; i <= 6; ++i) {
        globals::state().serverList.push_back(serverEntry(i, "s" + std::to_string(i)));
    }
    open();
    const auto list = std::dynamic_pointer_cast<ui::ListView>(widget("listView"));
    ASSERT_EQ(list->items().size(), 6u);
    const auto last = std::dynamic_pointer_cast<ui::Widget>(list->items()[5]);
    ASSERT_TRUE(tap(widget("select_btn")));
    ASSERT_TRUE(offered("listView"));
    // A lambda, so that the lower edge is measured anew for both comparisons. The y axis points
    // up, hence a smaller y is below the list.
    const auto bottom = [&] { return list->worldBounds().y; };
    EXPECT_LT(ui::testing::centreOf(*last).y, bottom()) << "below the three and a half rows shown";
    const platform::engine::Vec2 centre = ui::testing::centreOf(*list);
    // The finger moves up by 300, more than the 420 - 245 = 175 the content can travel, so the
    // list is pulled past its end and needs the time below to settle there.
    ui::testing::drag(centre, {centre.x, centre.y + 300});
    advance(2);  // the list settles at its end
    EXPECT_GT(ui::testing::centreOf(*last).y, bottom()) << "the finger scrolled the list";
    ASSERT_TRUE(tap(last));
    EXPECT_EQ(serverlist::state().connectId, 6);
    EXPECT_EQ(widget("select_btn/sever_label")->text(), "s6");
    EXPECT_FALSE(offered("listView")) << "closed by the choice, out of reach of touches";
}

TEST_F(serverlist_screen, theStartAndAccountButtonsByPlatformAndChannel) {
    struct Case {
        const char* platform;
        const char* channel;
        const char* button;
        const char* loginType;  // "" when a channel login starts instead of a connection
    };
    // The same button takes different ways: on Android start gives "fast" for the empty channel
    // and "sharesdk" but a channel login for "uc", while on Windows it acts as the account button.
    const Case cases[] = {
        {"Android", "", "start_btn", "fast"},
        {"Android", "sharesdk", "start_btn", "fast"},
        {"Android", "uc", "start_btn", ""},
        {"IOS", "haima", "start_btn", ""},
        {"Android", "", "btn_zhanghao", "normal"},
        {"Android", "sharesdk", "btn_zhanghao", "normal"},
        {"Windows", "", "start_btn", "normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.channel + " " + c.button);
        platform::host::setPlatformName(c.platform);
        logic::userdata::data().sdkplatform = c.channel;
        // Set to 2 so that the 1 expected after a channel login can only have been written by that
        // login.
        logic::userdata::data().haimaLoginOrBind = 2;
        goTo(SceneType::mainScene);
        open();
        // Cleared after the screen has opened, so that only what the tap causes is counted.
        host().connects.clear();
        platform::host::clearBridgeCalls();
        ASSERT_TRUE(tap(widget(c.button)));
        // The two outcomes exclude each other: a channel login calls the platform and opens no
        // connection, while other logins record their kind and connect once.
        if (std::string(c.loginType).empty()) {
            EXPECT_TRUE(bridgeCalled("platformLogin"));
            EXPECT_EQ(logic::userdata::data().haimaLoginOrBind, 1);
            EXPECT_TRUE(host().connects.empty());
        } else {
            EXPECT_EQ(logic::userdata::data().loginType, c.loginType);
            EXPECT_EQ(host().connects.size(), 1u);
        }
    }
    // The account button of "oppo" and the hidden channel buttons start the channel login.
    platform::host::setPlatformName("Android");
    platform::host::clearBridgeCalls();
    logic::userdata::data().sdkplatform = "oppo";
    // The handlers are called directly, as hidden buttons cannot be tapped.
    serverlist::onAccount();
    serverlist::onChannelButton();
    std::size_t logins = 0;
    for (const auto& call : platform::host::bridgeCalls()) {
        // The comparison adds 1 or 0, so the sum counts the login calls, one expected from each
        // handler.
        logins += call.methodName == "platformLogin";
    }
    EXPECT_EQ(logins, 2u);
}

TEST_F(serverlist_screen, theStartButtonPulsesUntilTheScreenExitsAndTheErrorHookReports) {
    open();
    // The pointer is kept because the button is looked at again after its screen has been left.
    const ui::WidgetPtr start = widget("start_btn");
    EXPECT_EQ(start->runningActionCount(), 1u);
    // The hook must be set before it is called on the next line, hence the ASSERT.
    ASSERT_TRUE(common::system::core::errorCall());
    common::system::core::errorCall()("script error");
    ASSERT_EQ(host().httpRequests.size(), 1u);
    // The space of the message is encoded as "+". With no address in front, the whole URL starts
    // at its "?".
    EXPECT_EQ(host().httpRequests[0].url, "?type=100&syskey=tstkey&info=script+error")
        << "no server connected yet: no login-server address";
    goTo(SceneType::mainScene);
    EXPECT_EQ(start->runningActionCount(), 0u);
    EXPECT_FALSE(serverlist::state().notShowNow);
}

// Server select has no screen to go back to, so on Android the back key is passed on to the
// platform as "OnExit".
TEST_F(serverlist_screen, theBackKeyOnServerSelectLeavesTheApp) {
    platform::host::setPlatformName("Android");
    open();
    platform::host::clearBridgeCalls();
    platform::host::postEvent("onBack", Json::array());
    frames(1);
    EXPECT_TRUE(bridgeCalled("OnExit"));
}

}  // namespace
