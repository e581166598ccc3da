#include "scene/badgeChoose.h"

#include "platform/resets.h"

namespace scene::badgeChoose {

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/badgeChoose", log());
    return module;
}

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeChoose
