#include "scene/roleList.h"

#include "platform/resets.h"

namespace scene::roleList {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

bool& linkToExplore() {
    static bool link = false;
    return link;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/roleList", log());
    return module;
}

void reset() {
    log() = {};
    linkToExplore() = false;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::roleList
