#include "scene/sceneManager.h"

#include <gtest/gtest.h>

#include "scene/tips.h"
#include "support/fresh_platform.h"

namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;

namespace {

class SceneManagerTest : public support::FreshPlatform {
protected:
    sceneManager::SceneModule recording(const std::string& tag) {
        sceneManager::SceneModule module;
        module.create = [this, tag] {
            calls.push_back(tag + ".create");
            return true;
        };
        module.enter = [this, tag] { calls.push_back(tag + ".enter"); };
        module.enterTransitionFinish = [this, tag] { calls.push_back(tag + ".finish"); };
        module.exitTransitionStart = [this, tag] { calls.push_back(tag + ".exitStart"); };
        module.exit = [this, tag] { calls.push_back(tag + ".exit"); };
        return module;
    }
    std::vector<std::string> calls;
};
using sceneManager_scenes = SceneManagerTest;

TEST_F(sceneManager_scenes, changeRunsTheLifecycleAcrossTheFade) {
    sceneManager::setSceneModule(SceneType::serverScene, recording("server"));
    sceneManager::setSceneModule(SceneType::mainScene, recording("main"));
    EXPECT_FALSE(sceneManager::currentScene());
    sceneManager::change(SceneType::serverScene);
    advance(0.6);
    calls.clear();
    sceneManager::change(SceneType::mainScene);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);  // at once
    EXPECT_EQ(calls, (std::vector<std::string>{"server.exitStart", "main.create", "main.enter"}));
    advance(0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"server.exitStart", "main.create", "main.enter",
                                               "server.exit", "main.finish"}));
}

TEST_F(sceneManager_scenes, changeToTheRunningOrAnUnknownIdDoesNothing) {
    sceneManager::setSceneModule(SceneType::mainScene, recording("main"));
    sceneManager::change(SceneType::mainScene);
    advance(0.6);
    calls.clear();
    sceneManager::change(SceneType::mainScene);
    for (int unknown : {0, 4, 7, 22, 35}) sceneManager::change(unknown);
    advance(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    EXPECT_FALSE(sceneManager::setSceneModule(4, recording("none")));
}

TEST_F(sceneManager_scenes, popupsCloseWhenTheirSceneEnds) {
    sceneManager::change(SceneType::serverScene);
    int oldPopup = 0;
    int newPopup = 0;
    ASSERT_TRUE(sceneManager::addSubScene({"a", [&] { ++oldPopup; }}));
    ASSERT_TRUE(sceneManager::addSubScene({"a", [&] { ++oldPopup; }}));  // attached twice
    sceneManager::change(SceneType::mainScene);
    ASSERT_TRUE(sceneManager::addSubScene({"b", [&] { ++newPopup; }}));  // lands on the new scene
    advance(0.6);
    EXPECT_EQ(oldPopup, 2);
    EXPECT_EQ(newPopup, 0);
}

TEST_F(sceneManager_scenes, popupsNeedARunningSceneWithARoot) {
    EXPECT_FALSE(sceneManager::addSubScene({"a", nullptr}));
    sceneManager::SceneModule rootless;
    rootless.create = [] { return false; };
    sceneManager::setSceneModule(SceneType::black, rootless);
    sceneManager::change(SceneType::black);
    EXPECT_FALSE(sceneManager::runningSceneHasRoot());
    EXPECT_FALSE(sceneManager::addSubScene({"a", nullptr}));
}

TEST_F(sceneManager_scenes, switchRemovesTheToast) {
    sceneManager::change(SceneType::serverScene);
    scene::tips::create("hello");
    ASSERT_TRUE(scene::tips::shown());
    sceneManager::change(SceneType::mainScene);
    EXPECT_FALSE(scene::tips::shown());
}

}  // namespace
