// The login reply over loopback: the stand-in game server answers the token login, the client
// asks for the player's lists in order and, with the real screens, lands on the hub's home page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "handler/login.h"
#include "handler/ncFixture.h"
#include "platform/engine/console.h"
#include "scene/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"

namespace {

using namespace nctest;

// Adds the login handlers to the connection fixture and scripts the server's answer to a token
// login, so a test only has to connect. The login then runs through real messages in both
// directions.
class login_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        // Registered before a test connects, or onLoginSucceed would arrive with no handler to
        // take it.
        for (const core::NamedHandler& handler : handler::login::exports())
            core::regListner(handler.name, handler.function);
        handler::login::resumeCheck() = [] { return battle::pve::remuseResult{}; };
        const Json reply = {
            {"accId", 11},
            {"charId", 501},
            {"charName", "阿明"},
            {"isCreateChar", true},
            {"diamonds", 30},
            {"character",
             {{"id", 501}, {"name", "阿明"}, {"sex", 2}, {"tid", 3}, {"mainTeamId", 1}}}};
        // The parameters follow the order of onLoginSucceed: the reply, a null game, the finished
        // guides and the token for the next login.
        server.answer("loginWithToken",
                      {{{"functionName", "onLoginSucceed"},
                        {"parameters", Json::array({reply, nullptr, {"19999"}, "tok-next-7"})}}});
        // The client needs a stored token to log in with as soon as the connection opens.
        storeToken();
    }
    // What the client sent after its token login, the heartbeat left out.
    std::vector<std::string> afterLogin() const {
        std::vector<std::string> names;
        bool seenLogin = false;
        for (const Json& envelope : receivedOn(1)) {
            const std::string name = envelope.value("functionName", "");
            // Collecting starts after this name. The heartbeat is skipped because it may fall
            // between any two requests: loginWithToken, getTeamList, syncTime, getOfflineMessage
            // gives two names.
            if (name == "loginWithToken") seenLogin = true;
            else if (seenLogin && name != "syncTime") names.push_back(name);
        }
        return names;
    }
};

TEST_F(login_loopback, theListsAreAskedForInOrderAndTheTokenIsKeptUnprinted) {
    // Starts before the connection opens, so it covers both the token sent and the one received.
    platform::engine::CapturedLines printed;
    ASSERT_TRUE(connectAndOpen());
    // This is the last of the expected requests; waiting for it means that the list is complete
    // when it is compared.
    ASSERT_TRUE(waitFor([&] { return server.hasReceived("getPvePointJudgeList"); }));
    const std::vector<std::string> expected = {
        "getTeamList",        "getOfflineMessage",   "getRoleList",        "getBadgeList",
        "getStoneList",       "getGiftList",         "getItemList",        "getFriendList",
        "getFollowList",      "getContextList",      "getPvePointClearList",
        "getQuestCountList",  "getAllActivityInfo",  "getFragmentList",    "getBuyedPveChapter",
        "getPvePointJudgeList"};
    EXPECT_EQ(afterLogin(), expected);
    // The token from the reply has taken the place of the one used to log in.
    EXPECT_EQ(logic::setting::value("loginToken"), "tok-next-7");
    EXPECT_EQ(logic::setting::value("loginServer"), "1");
    EXPECT_EQ(seen.changes, std::vector<int>{SceneType::mainScene});
    EXPECT_FALSE(printed.contains(kToken)) << "the token sent";
    EXPECT_FALSE(printed.contains("tok-next-7")) << "the token received";
}

// The hub reached end to end: the login reply of the stand-in server, then the real scene switch.
using main_loopback = login_loopback;

TEST_F(main_loopback, theLoginReplyLandsOnTheHubWithItsHomePageOpen) {
    // Puts in the real screens, so the scene change in the login really happens and is not just
    // recorded.
    scene::popupScreens::install();
    // Starts from another scene, so finding the main scene at the end can only come from the
    // login.
    scene::sceneManager::change(SceneType::black);
    ASSERT_TRUE(connectAndOpen());
    // Waits for the home page as well as for the hub, since a live hub alone does not show that
    // its page is open.
    ASSERT_TRUE(waitFor([&] {
        return scene::main::isLive() &&
               scene::main::state().subWidget == scene::main::widgetModule("homepage");
    }));
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::mainScene);
    EXPECT_EQ(logic::userdata::data().UserInfo.name(), "阿明");
    EXPECT_EQ(logic::userdata::data().nowScene, "main");
    const scene::main::State& hub = scene::main::state();
    for (const auto& bar : {hub.top, hub.tab, hub.bottom}) {
        // Stops at a missing bar before the next line uses it.
        ASSERT_TRUE(bar);
        EXPECT_TRUE(bar->parent()) << "each bar on the hub";
    }
    support::savePicture(*scene::sceneManager::scene(), "hub");
}

}  // namespace
