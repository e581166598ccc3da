#include "scene/questinfo.h"
#include "platform/resets.h"

namespace scene::questinfo {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

std::int64_t& questId() {
    static std::int64_t id = 0;
    return id;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/questinfo", log());
    return module;
}

void reset() {
    log() = {};
    questId() = 0;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::questinfo
