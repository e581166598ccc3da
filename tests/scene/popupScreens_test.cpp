/*
 * Checks that calls to the popup interface arrive at the real scene units once
 * popupScreens::install has run. The fixture installs the handlers and enters the main scene; the
 * tests then call a popup function and read the state of the alert, tips, spinner, chat or
 * sceneManager unit behind it. Button actions only append a name to a shared list, so one
 * comparison shows which ran and in what order.
 */
#include "scene/popupScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/popup.h"
#include "scene/alert.h"
#include "scene/alertV2.h"
#include "scene/chat.h"
#include "scene/loadingMin.h"
#include "scene/sceneManager.h"
#include "scene/tips.h"
#include "support/screen.h"

namespace sceneManager = scene::sceneManager;

namespace {

class PopupScreensTest : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        scene::popupScreens::install();
        sceneManager::change(sceneManager::SceneType::mainScene);
    }
    // The name is copied into the action, but the list is reached through this, so an action must
    // not run after the fixture is gone.
    popup::Action tag(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    // Nothing clears the list within a test, so later expectations repeat the earlier names, as in
    // {"restart", "again"}.
    std::vector<std::string> calls;
};
using popupScreens_install = PopupScreensTest;

TEST_F(popupScreens_install, boxesReachTheAlertsOfTheRunningScene) {
    popup::MessageBox box;
    // With cancelFunc alone set, the box shows no OK button and the cancel button carries its
    // default label.
    box.cancelFunc = tag("restart");
    popup::messageBox("update", box);
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, "update");
    EXPECT_FALSE(scene::alert::box()->okShown);
    EXPECT_EQ(scene::alert::box()->cancelLabel, "关 闭");
    scene::alert::onCancel();
    EXPECT_EQ(calls, std::vector<std::string>{"restart"});

    popup::choiceBox("failed", tag("again"), tag("leave"), "重连", "取消");
    ASSERT_EQ(scene::alertV2::boxes().size(), 1u);
    // A copy, so that the id and labels stay valid whatever the press does to the list of boxes.
    const scene::alertV2::Box two = scene::alertV2::boxes()[0];
    EXPECT_EQ(two.root.lock()->parent(), sceneManager::scene().get());
    EXPECT_EQ(two.okLabel, "重连");
    EXPECT_EQ(two.cancelLabel, "取消");
    scene::alertV2::pressOk(two.id);
    EXPECT_EQ(calls, (std::vector<std::string>{"restart", "again"}));

    popup::notice("closed", tag("quit"));
    ASSERT_TRUE(scene::alert::notice());
    EXPECT_EQ(scene::alert::notice()->text, "closed");
    EXPECT_FALSE(scene::alert::notice()->cancelShown);
}

TEST_F(popupScreens_install, theTwoButtonBoxNeedsARunningSceneWithItsRoot) {
    // Takes away the main scene that SetUp entered, which leaves the box no root to hang on.
    sceneManager::reset();
    popup::choiceBox("failed", tag("again"), tag("leave"), "重连", "取消");
    EXPECT_TRUE(scene::alertV2::boxes().empty());
}

TEST_F(popupScreens_install, toastAndSpinnerReachTheirScreens) {
    popup::toast("断线", 25);
    ASSERT_TRUE(scene::tips::shown());
    EXPECT_EQ(scene::tips::shown()->text, "断线");
    EXPECT_EQ(scene::tips::shown()->fontSize, 25);

    popup::openSpinner(true);
    EXPECT_TRUE(scene::loadingMin::shown());
    EXPECT_EQ(scene::loadingMin::text(), "重连中...");
    popup::closeSpinner(true);
    EXPECT_FALSE(scene::loadingMin::shown());
}

// The switch and the running scene; the room's open state (its own unit's) follows its scene.
TEST_F(popupScreens_install, sceneSwitchAndTheQuestionsAboutTheRunningScene) {
    EXPECT_EQ(popup::runningScene(), sceneManager::SceneType::mainScene);
    EXPECT_FALSE(scene::chat::isOpen());
    popup::changeScene(sceneManager::SceneType::chatScene);
    EXPECT_EQ(sceneManager::currentScene(), sceneManager::SceneType::chatScene);
    EXPECT_EQ(popup::runningScene(), sceneManager::SceneType::chatScene);
    EXPECT_TRUE(scene::chat::isOpen());
    popup::changeScene(sceneManager::SceneType::mainScene);
    // The scene number changes at once, but the room's state goes with its root, so it is checked
    // only after the fade plus a margin of 0.1 s.
    advance(sceneManager::kFadeSeconds + 0.1);
    EXPECT_FALSE(scene::chat::isOpen()) << "the room's root goes with its scene";
}

}  // namespace
