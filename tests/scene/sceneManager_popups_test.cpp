#include <gtest/gtest.h>

#include "platform/engine/console.h"
#include "scene/alert.h"
#include "scene/sceneManager.h"
#include "sceneManagerFixture.h"

namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;

namespace {

using sceneManager_popups = support::SceneFixture;

TEST_F(sceneManager_popups, attachToTheRunningRootAtTheirZ) {
    sceneManager::change(SceneType::black);
    Popup low, high;
    open(high, 32);
    open(low, 31);
    const auto& children = sceneManager::runningRoot()->children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], low.module.this_);
    EXPECT_EQ(children[1], high.module.this_);
    EXPECT_EQ(sceneManager::Scene(SceneType::black)->subScene->size(), 2u);
}

// A popup opened in the frame of the switch lands on the new scene; one opened before closes when
// the old scene's fade ends, once per attach, before the old scene's own exit.
TEST_F(sceneManager_popups, closeWithTheSceneTheyWereAttachedTo) {
    install(SceneType::serverScene, "server");
    install(SceneType::loginScene, "login");
    sceneManager::change(SceneType::serverScene);
    advance(0.6);
    Popup before, twice, during;
    open(before);
    open(twice);
    sceneManager::addSubScene(twice.module, 0);  // the same root again: refused by the tree
    sceneManager::change(SceneType::loginScene);
    open(during);
    calls.clear();
    advance(0.6);
    EXPECT_EQ(before.exits, 1);
    EXPECT_EQ(twice.exits, 2);
    EXPECT_EQ(during.exits, 0);
    ASSERT_TRUE(during.module.this_);
    EXPECT_EQ(during.module.this_->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(calls, (std::vector<std::string>{"popup.exit", "popup.exit", "popup.exit",
                                               "server.exit", "login.finish"}));
    EXPECT_FALSE(sceneManager::Scene(SceneType::serverScene)->subScene);
}

// Popup modules hold one box each: a box of the old scene reopened during the fade is on the new
// scene, and the old scene's end must not close it.
TEST_F(sceneManager_popups, aBoxReopenedDuringTheFadeSurvivesTheOldScenesEnd) {
    sceneManager::change(SceneType::serverScene);
    advance(0.6);
    Popup box;
    open(box);
    sceneManager::change(SceneType::loginScene);
    box.module.exit();  // the popup's create closes its open box first
    open(box);
    const platform::engine::NodePtr reopened = box.module.this_;
    advance(0.6);
    EXPECT_EQ(box.module.this_, reopened);
    EXPECT_EQ(reopened->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(box.exits, 1);
    // The real message box, the same way.
    scene::alert::create("first");
    sceneManager::change(SceneType::black);
    scene::alert::create("second");
    advance(0.6);
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, "second");
}

TEST_F(sceneManager_popups, aPopupThatClosedItselfIsExitedAgainSafely) {
    sceneManager::change(SceneType::serverScene);
    Popup box;
    open(box);
    box.module.exit();
    sceneManager::change(SceneType::loginScene);
    advance(0.6);
    EXPECT_EQ(box.exits, 2);
}

TEST_F(sceneManager_popups, needARunningSceneWithARoot) {
    platform::engine::CapturedLines printed;
    Popup early;
    open(early);
    EXPECT_TRUE(printed.contains("currentScene\tnil"));
    EXPECT_FALSE(early.module.this_->parent());
    sceneManager::SceneModule rootless;
    rootless.create = [] { return platform::engine::NodePtr(); };
    sceneManager::setSceneModule(SceneType::black, rootless);
    sceneManager::change(SceneType::black);
    printed.clear();
    Popup late;
    open(late);
    EXPECT_TRUE(printed.contains("currentScene\t27"));
    EXPECT_FALSE(late.module.this_->parent());
    EXPECT_FALSE(sceneManager::Scene(SceneType::black)->subScene);
}

TEST_F(sceneManager_popups, removeSubSceneTakesEveryEntryOfTheModule) {
    sceneManager::change(SceneType::serverScene);
    Popup a, b;
    open(a);
    sceneManager::addSubScene(a.module, 0);
    open(b);
    sceneManager::removeSubScene(a.module);
    sceneManager::change(SceneType::loginScene);
    advance(0.6);
    EXPECT_EQ(a.exits, 0);
    EXPECT_EQ(b.exits, 1);
}

// An "exit" of a root that arrives after its module built a newer one (a switch back within the
// fade) must not run the module's exit or release the newer root.
TEST_F(sceneManager_popups, aLateExitLeavesTheNewerRootAlone) {
    install(SceneType::serverScene, "server");
    install(SceneType::loginScene, "login");
    sceneManager::change(SceneType::serverScene);
    advance(0.6);
    const platform::engine::NodePtr oldRoot = sceneManager::runningRoot();
    sceneManager::change(SceneType::loginScene);
    sceneManager::change(SceneType::serverScene);  // back within the fade
    const platform::engine::NodePtr newRoot = sceneManager::runningRoot();
    ASSERT_NE(oldRoot, newRoot);
    calls.clear();
    advance(0.6);
    EXPECT_EQ(sceneManager::Scene(SceneType::serverScene)->this_, newRoot);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "server.exit"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "login.exit"), 1);
    // The stage's events reach the old root directly too.
    sceneManager::Scene(SceneType::serverScene)->eventHandler(oldRoot, "exit");
    EXPECT_EQ(sceneManager::Scene(SceneType::serverScene)->this_, newRoot);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "server.exit"), 0);
}

}  // namespace
