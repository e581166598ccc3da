#include "scene/homepage.h"
#include "platform/resets.h"

namespace scene::homepage {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/homepage", log());
    return module;
}

void reset() {
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::homepage
