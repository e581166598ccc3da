#include "scene/friendChoose.h"
#include "platform/resets.h"

namespace scene::friendChoose {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

Json& btnList() {
    static Json list = Json::array();
    return list;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/friendChoose", log());
    return module;
}

void reset() {
    log() = {};
    btnList() = Json::array();
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::friendChoose
