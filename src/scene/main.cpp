#include "scene/main.h"
#include "platform/resets.h"

#include "common/system/core.h"

namespace scene::main {
namespace {

namespace core = common::system::core;
namespace SceneType = sceneManager::SceneType;

void exitSubWidget() {
    sceneManager::SubWidgetModule* current = state().subWidget;
    state().subWidget = nullptr;
    if (current && current->exit) core::xpcall(current->exit);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module =
        stubModule::make("scene/main", state().log,
                         {true, false, true, true});
    module.enterTransitionFinish = [] {
        state().log.calls.push_back("enterTransitionFinish");
        if (stubModule::runAfterLoadingEnd(SceneType::mainScene)) return;
        state().openedFirst = state().nextSubWidget;
    };
    module.exit = [] {
        state().log.calls.push_back("exit");
        exitSubWidget();
    };
    return module;
}

void createSubWidget(sceneManager::SubWidgetModule* m, bool noEffect,
                     const std::function<void()>& callback) {
    exitSubWidget();
    state().subWidget = m;
    if (!m) return;
    sceneManager::SceneModule* hub = sceneManager::Scene(SceneType::mainScene);
    const sceneManager::NodePtr root = hub ? hub->this_ : nullptr;
    if (!root) {
        core::print("createSubWidget: the hub has no root");
        return;
    }
    if (m->create) {
        core::xpcall([&] {
            sceneManager::NodePtr made = m->create(root, std::any(hub), {});
            if (made) m->this_ = std::move(made);
        });
    }
    if (callback) core::xpcall(callback);
    if (!noEffect && m->onEnter) core::xpcall([m] { m->onEnter(nullptr); });
}

void showBottomPanel() { state().log.calls.push_back("showBottomPanel"); }

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace scene::main
