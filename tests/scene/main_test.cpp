#include "scene/main.h"

#include <gtest/gtest.h>

#include "sceneManagerFixture.h"

namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace hub = scene::main;

namespace {

class main_subWidget : public support::SceneFixture {
protected:
    // A sub-screen that builds one node into its parent and records its calls as "tag.call".
    sceneManager::SubWidgetModule child(const std::string& tag) {
        sceneManager::SubWidgetModule m;
        m.create = [this, tag](const sceneManager::NodePtr& parent, const std::any& parentModule,
                               const std::vector<std::any>&) {
            calls.push_back(tag + ".create");
            parents.push_back(parent);
            hosts.push_back(std::any_cast<sceneManager::SceneModule*>(parentModule));
            const sceneManager::NodePtr root = platform::engine::Node::create();
            parent->addChild(root);
            return root;
        };
        m.onEnter = [this, tag](const std::function<void()>&) { calls.push_back(tag + ".onEnter"); };
        m.exit = [this, tag] { calls.push_back(tag + ".exit"); };
        return m;
    }
    std::vector<sceneManager::NodePtr> parents;
    std::vector<sceneManager::SceneModule*> hosts;
};

TEST_F(main_subWidget, createSubWidgetReplacesTheCurrentChild) {
    sceneManager::change(SceneType::mainScene);
    advance(0.6);
    sceneManager::SubWidgetModule first = child("first");
    sceneManager::SubWidgetModule second = child("second");
    hub::createSubWidget(&first);
    hub::createSubWidget(&second, false, [this] { calls.push_back("callback"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"first.create", "first.onEnter", "first.exit",
                                               "second.create", "callback", "second.onEnter"}));
    EXPECT_EQ(parents.at(1), sceneManager::runningRoot());
    EXPECT_EQ(hosts.at(1), sceneManager::Scene(SceneType::mainScene));
    EXPECT_EQ(second.this_->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(hub::state().subWidget, &second);
}

TEST_F(main_subWidget, noEffectSkipsTheEntranceAndNullOnlyExits) {
    sceneManager::change(SceneType::mainScene);
    sceneManager::SubWidgetModule only = child("only");
    hub::createSubWidget(&only, true);
    hub::createSubWidget(nullptr);
    hub::createSubWidget(nullptr);  // nothing left to exit
    EXPECT_EQ(calls, (std::vector<std::string>{"only.create", "only.exit"}));
    EXPECT_FALSE(hub::state().subWidget);
}

TEST_F(main_subWidget, theHubsExitExitsItsSubScreen) {
    sceneManager::change(SceneType::mainScene);
    sceneManager::SubWidgetModule only = child("only");
    hub::createSubWidget(&only, true);
    sceneManager::change(SceneType::black);
    advance(0.6);
    EXPECT_EQ(calls.back(), "only.exit");
    EXPECT_FALSE(hub::state().subWidget);
}

}  // namespace
