// The server-select screen and the connection's flows with the real screens: scene manager,
// spinner, boxes, toast, the battle scene's mark and the settings menu's log-out, over loopback.
#include "scene/login/serverlist.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scene/battle/scene.h"
#include "handler/ncFixture.h"
#include "logic/init.h"
#include "logic/guideUpload.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/fastlogin.h"
#include "scene/alertV2.h"
#include "scene/loadingMin.h"
#include "scene/popupScreens.h"
#include "scene/setting.h"
#include "scene/tips.h"

namespace {

using namespace nctest;
namespace link = logic::nc;
namespace manager = scene::sceneManager;

// Runs the screens against a server on a real socket, so the tests wait for conditions with
// waitFor() instead of counting frames. The module and the real popups are put in place after the
// connection's own set-up.
class serverlist_flow : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        manager::setSceneModule(SceneType::serverScene, login::serverlist::sceneModule());
        scene::popupScreens::install();  // the real screens, as the client installs them
    }
    // Lets the fade run out, so the next step meets the new scene alone.
    void goTo(int id) {
        manager::change(id);
        advance(manager::kFadeSeconds + 0.1);
    }
    // The automatic connection of the game start to the first server.
    void startOnServerSelect(int index) {
        // Both values must be set before the scene is entered, as the entry uses them up. The
        // index counts from 1: 1 is the fixture's own server and 2 an entry added behind it.
        login::serverlist::state().notShowNow = true;
        login::serverlist::state().connectIdAuto = index;
        goTo(SceneType::serverScene);
    }
    // Gives nothing both for no box and for several, so a wait on it also fails when two boxes are
    // stacked.
    std::optional<scene::alertV2::Box> onlyBox() {
        const auto& boxes = scene::alertV2::boxes();
        if (boxes.size() != 1) return std::nullopt;
        return boxes[0];
    }
};

TEST_F(serverlist_flow, automaticConnectionLogsInWithTheTokenAndALossThereDoesNothing) {
    // With a token stored, the automatic connection logs in by itself; the check on lastId then
    // shows which server it took.
    storeToken();
    startOnServerSelect(1);
    ASSERT_TRUE(waitFor([&] { return receivedOn(1, "loginWithToken"); }));
    EXPECT_FALSE(login::serverlist::state().notShowNow);
    EXPECT_FALSE(login::serverlist::state().startButtonShown);
    EXPECT_EQ(link::state().lastId, 1);

    // The loss raises reConnectFlag, but on server select nothing may follow from it. The pause
    // after the wait gives an unwanted second connection time to appear before the count is read.
    server.drop();
    ASSERT_TRUE(waitFor([] { return link::state().reConnectFlag; }));
    settle(0.3);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_FALSE(link::state().hurtTimer);
    EXPECT_TRUE(scene::alertV2::boxes().empty());
    EXPECT_EQ(manager::currentScene(), SceneType::serverScene);
}

TEST_F(serverlist_flow, failedAutomaticConnectionsRetryOnlyShowsTheButtons) {
    // Nothing listens on this port, so the second entry is a server whose connection is bound to
    // fail.
    globals::state().serverList.push_back(entry(support::unusedPort()));
    startOnServerSelect(2);
    // The wait is longer than usual because the box comes only once the connection has been given
    // up.
    ASSERT_TRUE(waitFor([&] { return onlyBox().has_value(); }, 15));
    const scene::alertV2::Box box = *onlyBox();
    EXPECT_EQ(box.root.lock()->parent(), manager::scene().get()) << "on the server screen";
    EXPECT_EQ(box.text, "连接服务器失败,请检查网络连接");
    EXPECT_EQ(box.okLabel, "重连");
    EXPECT_EQ(box.cancelLabel, "取消");
    EXPECT_FALSE(login::serverlist::state().startButtonShown);
    // After an automatic connection the retry button does not connect again; it only brings up the
    // screen's buttons. The connection count of 0 below confirms this.
    scene::alertV2::pressOk(box.id);
    EXPECT_TRUE(login::serverlist::state().startButtonShown);
    settle(0.2);
    advance(1);  // the spinner's minimum time
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(scene::loadingMin::shown());
}

TEST_F(serverlist_flow, roomLossShowsTheMainSceneReconnectsAndTellsOfTheRoomOnce) {
    storeToken();
    goTo(SceneType::chatScene);
    // The room's set-up marks its players; this first connection is no reconnection.
    logic::userdata::data().beforeConnect = "";
    // With the mark empty, this login is taken for a first connection and shows no toast, which
    // gives the later check its contrast.
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(waitFor([&] { return receivedOn(1, "loginWithToken"); }));
    EXPECT_FALSE(scene::tips::shown().has_value());
    advance(1);  // the first connection's spinner closes
    ASSERT_FALSE(scene::loadingMin::shown());
    // Set only now, after the first login, so that the loss below counts as a loss from the room.
    logic::userdata::data().beforeConnect = "chat";  // the room scene marks its players

    server.drop();
    // The spinner comes first; by then the room has already been left for the main scene, before
    // the second connection has logged in.
    ASSERT_TRUE(waitFor([] { return scene::loadingMin::shown(); }));
    EXPECT_EQ(scene::loadingMin::text(), "重连中...");
    EXPECT_EQ(manager::currentScene(), SceneType::mainScene);
    ASSERT_TRUE(waitFor([&] { return receivedOn(2, "loginWithToken"); }));
    ASSERT_TRUE(scene::tips::shown().has_value());
    EXPECT_EQ(scene::tips::shown()->text, "断线导致退出主播房间，不影响主播在战斗中的收益");
    EXPECT_EQ(scene::tips::shown()->fontSize, 25);
    // The mark is emptied once the toast has been shown, so a later reconnection does not tell of
    // the room again.
    EXPECT_EQ(logic::userdata::data().beforeConnect, "");
}

TEST_F(serverlist_flow, logoutFromTheFailureBoxClearsTheTokenAndReturnsToServerSelect) {
    storeToken();
    goTo(SceneType::mainScene);
    ASSERT_TRUE(connectAndOpen());
    // Changed only after the first connection is open: that one succeeds, while the reconnection
    // after the drop finds nobody listening and ends in the failure box.
    globals::state().serverList[0]["port"] = support::unusedPort();
    server.drop();
    ASSERT_TRUE(waitFor([&] { return onlyBox().has_value(); }, 15));
    EXPECT_EQ(onlyBox()->cancelLabel, "退出登陆");
    // Cancelling does not log out yet. It closes this box, and the question whether to leave the
    // account follows some frames later.
    scene::alertV2::pressCancel(onlyBox()->id);
    EXPECT_TRUE(scene::alertV2::boxes().empty());
    frames(2);
    ASSERT_TRUE(onlyBox().has_value());
    EXPECT_EQ(onlyBox()->text, "确定退出该账号？");
    scene::alertV2::pressOk(onlyBox()->id);
    // The token goes as soon as the question is confirmed, without waiting for the scene change;
    // otherwise the next start would log in to the old account.
    EXPECT_EQ(logic::setting::value("loginToken"), "");
    EXPECT_FALSE(link::state().reConnectFlag);
    advance(manager::kFadeSeconds + 0.2);
    EXPECT_EQ(manager::currentScene(), SceneType::serverScene);
    EXPECT_TRUE(login::serverlist::state().startButtonShown);
    // Still the one connection from the start, as the attempts in between went to the unused port.
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(serverlist_flow, settingsLogoutLeavesWithoutReconnecting) {
    storeToken();
    goTo(SceneType::mainScene);
    ASSERT_TRUE(connectAndOpen());
    platform::host::clearBridgeCalls();
    // The menu's handler is called directly, without opening the menu.
    scene::setting::onLogout();
    // Logging out closes the connection from this side and still raises reConnectFlag, just like a
    // loss. The count of 1 after the pause shows that no reconnection comes of it.
    ASSERT_TRUE(waitFor([&] { return !server.connected() && link::state().reConnectFlag; }));
    settle(0.3);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(logic::setting::value("loginToken"), "");
    EXPECT_EQ(manager::currentScene(), SceneType::serverScene);
    // The platform is told of the account switch only after a delay, so the call is looked for
    // both before and after that time.
    EXPECT_FALSE(androidCalled("accountSwitch"));
    advance(scene::setting::kAccountSwitchDelaySeconds);
    EXPECT_TRUE(androidCalled("accountSwitch"));
}

TEST_F(serverlist_flow, battleLossOnlyMarksTheBattleAndLeavingReconnects) {
    storeToken();
    goTo(SceneType::tvbattleScene);
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(waitFor([&] { return receivedOn(1, "loginWithToken"); }));
    advance(1);  // the first connection's spinner closes
    ASSERT_FALSE(scene::loadingMin::shown());
    server.drop();
    // In a battle the loss is only noted in the battle's own state: no spinner and no second
    // connection, so the battle is not interrupted.
    ASSERT_TRUE(waitFor([] { return battle::scene::state().disconnect; }));
    settle(0.3);
    EXPECT_FALSE(scene::loadingMin::shown());
    EXPECT_EQ(server.connectionCount(), 1);

    // Leaving the battle makes up for the postponed reconnection. The login arrives on connection
    // 2, and the flag is lowered again.
    battle::scene::leaveThisScene(true);
    ASSERT_TRUE(waitFor([&] { return receivedOn(2, "loginWithToken"); }));
    EXPECT_FALSE(link::state().reConnectFlag);
}

TEST_F(serverlist_flow, restartOfferIsAOneButtonBoxThatRestarts) {
    goTo(SceneType::mainScene);
    // The answer is prepared before the check asks for it; its maxBuild is what leads to the
    // restart offer.
    http.reply("/update/serverList.json", 200, R"({"maxBuild":3002})");
    handler::nc::checkNeedUpdate();
    ASSERT_TRUE(waitFor([] { return scene::alert::box().has_value(); }));
    const scene::alert::Box box = *scene::alert::box();
    EXPECT_EQ(box.text, "客户端可以更新啦！点击确定重启应用！");
    // The single button is the box's cancel button, so the button and the back key end in the same
    // handler and there is no way to decline the restart.
    EXPECT_FALSE(box.okShown);
    EXPECT_TRUE(box.cancelShown);
    platform::host::clearBridgeCalls();
    scene::alert::onCancel();  // the button and the back key
    EXPECT_TRUE(androidCalled("restartGame"));
}

// The start: the screen's start button tapped once it is offered.
class serverlist_loopback : public serverlist_flow {
protected:
    // The wait is needed because the start button is offered only some time after the scene has
    // been entered. A failed ASSERT returns from this helper alone; the calling test goes on and
    // fails at its own wait.
    void tapStart() {
        goTo(SceneType::serverScene);
        ASSERT_TRUE(waitFor([] { return login::serverlist::state().startButtonShown; }));
        auto* start = login::serverlist::state().widget.at("start_btn");
        ASSERT_TRUE(start && start->obj);
        platform::engine::ui::testing::tap(*start->obj);
    }
    // Searches the messages of the first connection for either kind of login and returns the
    // earliest. Other calls are skipped, and nothing is returned until a login has arrived, which
    // lets it serve as a waiting condition.
    std::optional<Json> firstLogin() const {
        for (const Json& envelope : loginsOn(1)) {
            const std::string name = envelope.value("functionName", "");
            if (name == "login" || name == "loginWithToken") return envelope;
        }
        return std::nullopt;
    }
};

TEST_F(serverlist_loopback, onAndroidTheStartLogsInWithTheFoldersDeviceId) {
    const std::optional<std::string> id = platform::host::folderDeviceId(writable);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(platform::host::folderDeviceId(writable), id) << "made once per folder";
    struct stat info {};
    ASSERT_EQ(::stat((writable + "deviceId").c_str(), &info), 0);
    // The mask covers the rights of group and others: a mode of 0600 leaves 0, while 0644 would
    // leave 044 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u) << "readable by its owner only";

    // Emptied first, so that the wait below can be satisfied only by the platform's answer and not
    // by an id left from earlier.
    logic::guideUpload::state().deviceId = "";
    // Must be set before load(), which is what makes the platform answer.
    platform::host::setDeviceIdAnswer(*id);
    handler::init::load();  // asks Android for platformInit, which the platform answers
    ASSERT_TRUE(waitFor([&] { return logic::guideUpload::getDeviceId() == *id; }));
    tapStart();
    ASSERT_TRUE(waitFor([&] { return firstLogin().has_value(); }));
    EXPECT_EQ(firstLogin()->value("functionName", ""), "login");
    // The device id takes the place of a typed name, with the same leading 0.
    EXPECT_EQ(firstLogin()->value("parameters", Json()), Json::array({0, *id}));
    EXPECT_EQ(scene::fastlogin::state().fast, "1");
}

TEST_F(serverlist_loopback, aSavedTokenLogsInWithTheToken) {
    // Stored before the start, so the login must carry the token instead of the device id of the
    // test above.
    storeToken();
    tapStart();
    ASSERT_TRUE(waitFor([&] { return firstLogin().has_value(); }));
    EXPECT_EQ(firstLogin()->value("functionName", ""), "loginWithToken");
    EXPECT_EQ(firstLogin()->value("parameters", Json()), Json::array({kToken}));
}

TEST_F(serverlist_loopback, onWindowsTheStartReachesTheLoginChoiceWhoseBackKeyReturns) {
    platform::host::setPlatformName("Windows");
    handler::init::load();
    tapStart();
    ASSERT_TRUE(waitFor([] { return manager::currentScene() == SceneType::fastScene; }));
    advance(manager::kFadeSeconds + 0.1);
    auto* fast = scene::fastlogin::state().widget.at("btnFast");
    ASSERT_TRUE(fast && fast->obj);
    // The button exists in the layout but stays hidden on Windows, so the player has to choose
    // another way to log in.
    EXPECT_FALSE(fast->obj->isVisible());
    EXPECT_TRUE(loginsOn(1).empty()) << "the login choice sends nothing by itself";

    platform::host::postEvent("onBack", Json::array());
    // The back key also closes the connection. The wait comes before the scene check because the
    // server learns of the close only through the socket.
    ASSERT_TRUE(waitFor([&] { return !server.connected(); }));
    advance(manager::kFadeSeconds + 0.1);
    EXPECT_EQ(manager::currentScene(), SceneType::serverScene);
    settle(0.3);
    EXPECT_EQ(server.connectionCount(), 1) << "no reconnection on server select";
}

}  // namespace
