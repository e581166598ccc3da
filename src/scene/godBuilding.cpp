#include "scene/godBuilding.h"

#include "platform/resets.h"

namespace scene::godBuilding {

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
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/godBuilding", log());
    return module;
}

void addBtnList(const Json& list) {
    ::scene::stubModule::record(log(), "addBtnList", {list});
    ++state().recruit_page;
}

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::godBuilding
