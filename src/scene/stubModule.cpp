#include "scene/stubModule.h"

#include "common/system/core.h"

namespace scene::stubModule {

using platform::engine::Node;
using platform::engine::NodeKind;

sceneManager::SceneModule make(std::string path, Log& log, Hooks hooks) {
    sceneManager::SceneModule module;
    module.path = path;
    module.create = [&log, path] {
        log.calls.push_back("create");
        return Node::create(NodeKind::Node, path);
    };
    module.exit = [&log] { log.calls.push_back("exit"); };
    // Keeps name as a bare pointer inside the hook, so it is meant for string literals; the log
    // makes its own copy at each call.
    const auto recorder = [&log](const char* name) {
        return [&log, name] { log.calls.push_back(name); };
    };
    if (hooks.enter) module.enter = recorder("enter");
    if (hooks.enterTransitionFinish) module.enterTransitionFinish = recorder("enterTransitionFinish");
    if (hooks.exitTransitionStart) module.exitTransitionStart = recorder("exitTransitionStart");
    if (hooks.setTouchEnabled) {
        module.setTouchEnabled = [&log](bool flag) {
            log.calls.push_back(flag ? "setTouchEnabled true" : "setTouchEnabled false");
        };
    }
    return module;
}

void record(Log& log, std::string name, std::vector<Json> args) {
    // Copies the name before the next line moves it away. Hook calls enter calls alone, so an
    // index in calls need not match one in received.
    log.calls.push_back(name);
    log.received.push_back({std::move(name), std::move(args)});
}

void openPanel(Panel& panel, std::vector<Json> args) {
    record(panel.log, "create", std::move(args));
    panel.open = true;
}

void closePanel(Panel& panel) {
    record(panel.log, "exit");
    panel.open = false;
}

void makeSubWidget(sceneManager::SubWidgetModule& module, std::string path, Log& log) {
    // Also drops the root of an earlier use, without taking it off its parent.
    module = {};
    module.create = [&log, &module, path](const sceneManager::NodePtr& parent, const std::any&,
                                          const std::vector<std::any>&) {
        log.calls.push_back("create");
        sceneManager::NodePtr root = Node::create(NodeKind::Node, path);
        if (parent) parent->addChild(root);
        module.this_ = root;
        return root;
    };
    const auto continued = [&log](const char* name) {
        return [&log, name](std::function<void()> func) {
            log.calls.push_back(name);
            // The continuation runs within the same call, with no animation to wait for.
            if (func) common::system::core::xpcall(func);
        };
    };
    module.onEnter = continued("onEnter");
    module.onExit = continued("onExit");
    module.exit = [&log, &module] {
        log.calls.push_back("exit");
        if (module.this_) module.this_->removeFromParent();
        module.this_.reset();
    };
}

}  // namespace scene::stubModule
