// scene/tool: the running-scene touch switch and the toolkit's own state.
#include "scene/tool.h"
#include "platform/resets.h"
#include "scene/tool_guide.h"

#include "common/system/core.h"

namespace scene::tool {
namespace {

namespace core = common::system::core;

struct ToolState {
    // Borrowed, not owned: the registered module has to outlive its registration or be replaced
    // first.
    sceneManager::SceneModule* mainPackage = nullptr;
};

ToolState& state() {
    static ToolState s;
    return s;
}

}  // namespace

sceneManager::SceneModule* MainPackage() { return state().mainPackage; }

void registerMainWidget(sceneManager::SceneModule* module) { state().mainPackage = module; }

void setMainWidgetTouchEnabled(bool flag) {
    sceneManager::SceneModule* module = state().mainPackage;
    // setTouchEnabled is an optional hook of the module, so both the pointer and the hook are
    // tested before the call.
    if (!module || !module->setTouchEnabled) {
        core::print("setMainWidgetTouchEnabled: the running scene has no setTouchEnabled",
                    module ? module->path : std::string("nil"));
        return;
    }
    core::xpcall([&] { module->setTouchEnabled(flag); });
}

void reset() {
    // Only forgets the module; its touch state stays as last set. The loading and guide states
    // live elsewhere and are cleared separately.
    state() = ToolState{};
    resetAnimLoading();
    resetGuides();
}

TAVO_RESET(reset);

}  // namespace scene::tool
