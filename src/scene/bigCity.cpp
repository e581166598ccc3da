#include "scene/bigCity.h"
#include "platform/resets.h"

namespace scene::bigCity {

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
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/bigCity", log());
    return module;
}

bool isOpen() { return subWidget().this_ != nullptr; }

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::bigCity
