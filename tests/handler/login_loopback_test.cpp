// The login reply over loopback: the stand-in game server answers the token login, the client
// asks for the player's lists in order and, with the real screens, lands on the hub's home page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "handler/login.h"
#include "handler/ncFixture.h"
#include "scene/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"

namespace {

using namespace nctest;

class login_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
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
        server.answer("loginWithToken",
                      {{{"functionName", "onLoginSucceed"},
                        {"parameters", Json::array({reply, nullptr, {"19999"}, "tok-next-7"})}}});
        storeToken();
    }
    // What the client sent after its token login, the heartbeat left out.
    std::vector<std::string> afterLogin() const {
        std::vector<std::string> names;
        bool seenLogin = false;
        for (const Json& envelope : receivedOn(1)) {
            const std::string name = envelope.value("functionName", "");
            if (name == "loginWithToken") seenLogin = true;
            else if (seenLogin && name != "syncTime") names.push_back(name);
        }
        return names;
    }
};

TEST_F(login_loopback, theListsAreAskedForInOrderAndTheTokenIsKept) {
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(waitFor([&] { return server.hasReceived("getPvePointJudgeList"); }));
    const std::vector<std::string> expected = {
        "getTeamList",        "getOfflineMessage",   "getRoleList",        "getBadgeList",
        "getStoneList",       "getGiftList",         "getItemList",        "getFriendList",
        "getFollowList",      "getContextList",      "getPvePointClearList",
        "getQuestCountList",  "getAllActivityInfo",  "getFragmentList",    "getBuyedPveChapter",
        "getPvePointJudgeList"};
    EXPECT_EQ(afterLogin(), expected);
    EXPECT_EQ(logic::setting::value("loginToken"), "tok-next-7");
    EXPECT_EQ(logic::setting::value("loginServer"), "1");
    EXPECT_EQ(seen.changes, std::vector<int>{SceneType::mainScene});
}

TEST_F(login_loopback, withTheRealScreensTheReplyLandsOnTheHubsHomePage) {
    scene::popupScreens::install();
    scene::sceneManager::change(SceneType::black);
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(waitFor([&] {
        return scene::main::isLive() &&
               scene::main::state().subWidget == scene::main::widgetModule("homepage");
    }));
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::mainScene);
    EXPECT_EQ(logic::userdata::data().UserInfo.name(), "阿明");
}

}  // namespace
