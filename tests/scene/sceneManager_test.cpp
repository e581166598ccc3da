/*
 * Drives scene switches through change() and moves time by hand with advance(), so the tests can
 * look at the state during the fade as well as after it. Recording modules write into the
 * fixture's one calls list, which turns the order of hooks into something a test compares as a
 * whole. Where the hub's own state shows the outcome, the real main scene runs instead. The tests
 * that loop over cases call restart() first in each pass, because a switch depends on the scene
 * left by the one before.
 */
#include "scene/sceneManager.h"

#include <gtest/gtest.h>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/main.h"
#include "scene/tips.h"
#include "scene/tool.h"
#include "sceneManagerFixture.h"

namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace host = platform::host;
using platform::engine::Director;

namespace {

using sceneManager_change = support::SceneFixture;

TEST_F(sceneManager_change, runsTheLifecycleAcrossTheFade) {
    install(SceneType::serverScene, "server");
    install(SceneType::loginScene, "login");
    EXPECT_FALSE(sceneManager::currentScene());
    sceneManager::change(SceneType::serverScene);
    advance(0.6);
    // Drops what the first switch recorded, so the lists below hold only the move from server to
    // login.
    calls.clear();
    sceneManager::change(SceneType::loginScene);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::loginScene);  // at once
    EXPECT_EQ(calls, (std::vector<std::string>{"server.exitStart", "login.create", "login.enter"}));
    // The two steps bracket the end of the fade: at 0.49 the old scene has not exited, at 0.51 it
    // has. The old scene's exit comes before the new scene's finish.
    advance(0.49);
    EXPECT_EQ(calls.size(), 3u);  // still fading
    advance(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"server.exitStart", "login.create", "login.enter",
                                               "server.exit", "login.finish"}));
    EXPECT_FALSE(sceneManager::Scene(SceneType::serverScene)->this_);
    EXPECT_EQ(Director::instance().runningScene(), sceneManager::scene());
    EXPECT_EQ(sceneManager::runningRoot()->parent(), sceneManager::scene().get());
    EXPECT_EQ(scene::tool::MainPackage(), sceneManager::Scene(SceneType::loginScene));
}

TEST_F(sceneManager_change, toTheRunningOrAnUnknownIdDoesNothing) {
    sceneManager::change(SceneType::mainScene);
    advance(0.6);
    const platform::engine::NodePtr container = sceneManager::scene();
    const platform::engine::NodePtr root = sceneManager::runningRoot();
    const std::optional<int> openedFirst = scene::main::state().openedFirst;
    const scene::sceneManager::SubWidgetModule* open = scene::main::state().subWidget;
    // Left as a marker after the hub has already opened its first sub-screen. Another entrance
    // would act on it, and openedFirst or nextSubWidget would then differ below.
    scene::main::state().nextSubWidget = 5;
    sceneManager::change(SceneType::mainScene);
    for (int unknown : {0, 4, 7, 22, 35}) sceneManager::change(unknown);
    // Neither the running id nor the five unknown ones may start a transition; the further second
    // then gives any late hook time to show itself.
    EXPECT_FALSE(Director::instance().inTransition());
    advance(1);
    // No lifecycle hook ran again: the hub kept its root and its sub-screen, and no entrance
    // acted on the new first sub-screen choice.
    EXPECT_TRUE(scene::main::isLive());
    EXPECT_EQ(scene::main::state().this_, root);
    EXPECT_EQ(scene::main::state().subWidget, open);
    EXPECT_EQ(scene::main::state().openedFirst, openedFirst);
    EXPECT_EQ(scene::main::state().nextSubWidget, 5);
    EXPECT_EQ(sceneManager::scene(), container);
    EXPECT_EQ(sceneManager::runningRoot(), root);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);
}

// The hub opens the big-city hub when it comes from the live room, the home page otherwise, unless
// the caller writes its own choice after the change.
TEST_F(sceneManager_change, choosesTheHubsFirstSubScreen) {
    struct Case {
        int from;
        std::optional<int> written;
        int opened;
    };
    const Case cases[] = {
        {SceneType::chatScene, std::nullopt, 3},
        {SceneType::loginScene, std::nullopt, 0},
        {SceneType::black, std::nullopt, 0},
        {SceneType::chatScene, 6, 6},
    };
    for (const Case& c : cases) {
        // Without a fresh start, openedFirst from the previous row could satisfy the check for
        // this one.
        restart();
        sceneManager::change(c.from);
        advance(0.6);
        sceneManager::change(SceneType::mainScene);
        // The write falls between the change and the end of the fade. In the last row the hub
        // comes from chatScene, which alone gives 3, and the written 6 wins.
        if (c.written) scene::main::state().nextSubWidget = *c.written;
        advance(0.6);
        EXPECT_EQ(scene::main::state().openedFirst, c.opened) << "from " << c.from;
    }
}

TEST_F(sceneManager_change, afterLoadingEndRunsOnceWhenTheHubHasFadedIn) {
    for (int hubId : {SceneType::mainScene, SceneType::chatScene, SceneType::multiBattleScene}) {
        restart();
        sceneManager::change(hubId);
        int ran = 0;
        // Set after change() and while the scene is still fading in, which is early enough for the
        // hook to be picked up.
        sceneManager::Scene(hubId)->afterLoadingEnd = [&] { ++ran; };
        advance(0.49);
        EXPECT_EQ(ran, 0) << hubId;
        advance(0.02);
        EXPECT_EQ(ran, 1) << hubId;
        // The hook is dropped once it has run, so the second visit below leaves the count at 1.
        EXPECT_FALSE(sceneManager::Scene(hubId)->afterLoadingEnd) << hubId;
        if (hubId == SceneType::mainScene) {
            EXPECT_FALSE(scene::main::state().openedFirst);  // instead of the hub's default
        }
        // The detour through black is needed because a change to the running scene does nothing.
        sceneManager::change(SceneType::black);
        advance(0.6);
        sceneManager::change(hubId);
        advance(0.6);
        EXPECT_EQ(ran, 1) << hubId;
    }
}

TEST_F(sceneManager_change, resetsTheClearColourOnThePhones) {
    struct Case {
        const char* platform;
        std::vector<std::string> calls;  // platform:class.method
    };
    const Case cases[] = {
        {"IOS", {"IOS:AppController.clearColor"}},
        {"Android", {"Android:cc/quilmarch/tavo/mainActivity.clearColor"}},
        {"Windows", {}},
    };
    for (const Case& c : cases) {
        restart();
        // Set after restart(), so the fresh start cannot replace it, and before the change, which
        // makes the bridge call.
        host::setPlatformName(c.platform);
        sceneManager::change(SceneType::black);
        std::vector<std::string> seen;
        for (const host::BridgeCall& call : host::bridgeCalls())
            seen.push_back(call.platform + ":" + call.className + "." + call.methodName);
        // The whole list is compared, so an additional bridge call would fail too, and Windows
        // must make none.
        EXPECT_EQ(seen, c.calls) << c.platform;
        // EXPECT_EQ lets the test go on after a failure, so the list is checked before its first
        // element is read.
        if (std::string(c.platform) == "IOS" && !host::bridgeCalls().empty()) {
            EXPECT_EQ(host::bridgeCalls()[0].args, (Json{{"dict", ""}}));
        }
    }
}

TEST_F(sceneManager_change, dropsUnusedTexturesAfterTheOldSceneStartsFading) {
    install(SceneType::serverScene, "server");
    install(SceneType::loginScene, "login");
    // Logging into the same list as the scene hooks is what makes the order between them visible.
    sceneManager::engineHooks().removeUnusedTextures = [this] { calls.push_back("textures"); };
    sceneManager::change(SceneType::serverScene);
    advance(0.6);
    sceneManager::change(SceneType::loginScene);
    // The list is not cleared between the switches. Its first entry shows that textures are
    // dropped even when no scene is leaving; the second "textures" stands after server.exitStart
    // and before login.create.
    EXPECT_EQ(calls, (std::vector<std::string>{"textures", "server.create", "server.enter",
                                               "server.finish", "server.exitStart", "textures",
                                               "login.create", "login.enter"}));
}

TEST_F(sceneManager_change, closesTheToast) {
    sceneManager::change(SceneType::serverScene);
    scene::tips::create("hello");
    ASSERT_TRUE(scene::tips::shown());
    sceneManager::change(SceneType::black);
    EXPECT_FALSE(scene::tips::shown());
}

TEST_F(sceneManager_change, aSceneWithoutARootStillSwitches) {
    sceneManager::SceneModule rootless;
    rootless.create = [] { return platform::engine::NodePtr(); };
    sceneManager::setSceneModule(SceneType::black, rootless);
    // Capturing has to begin before the change, as the line is printed during it.
    platform::engine::CapturedLines printed;
    sceneManager::change(SceneType::black);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::black);
    EXPECT_FALSE(sceneManager::runningSceneHasRoot());
    EXPECT_TRUE(printed.contains("made no root"));
}

TEST_F(sceneManager_change, mainWidgetTouchesGoToTheRunningModule) {
    sceneManager::change(SceneType::mainScene);
    // Looks the button up anew on each call instead of holding on to a widget.
    const auto teamButton = [] {
        return scene::main::state().bottomWidget.at("bottom_panel/team_btn")->obj;
    };
    ASSERT_TRUE(teamButton()->isTouchEnabled());
    scene::tool::setMainWidgetTouchEnabled(false);
    EXPECT_FALSE(teamButton()->isTouchEnabled()) << "the hub's bottom bar takes no touches";
    // No time passes after this change, so the hub is still alive in its fade while black is
    // already the running module. The touch call must follow the running module and leave the
    // hub's button disabled.
    sceneManager::change(SceneType::black);  // has no setTouchEnabled
    platform::engine::CapturedLines printed;
    scene::tool::setMainWidgetTouchEnabled(true);
    EXPECT_TRUE(printed.contains("setMainWidgetTouchEnabled"));
    ASSERT_TRUE(scene::main::isLive()) << "the hub leaves when the fade ends";
    EXPECT_FALSE(teamButton()->isTouchEnabled()) << "the leaving hub is not reached";
}

}  // namespace
