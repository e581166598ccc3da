#include "scene/equipSell.h"

#include "platform/resets.h"

namespace scene::equipSell {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onSellBadgeSucceed(const Json& idList) {
    ::scene::stubModule::record(log(), "onSellBadgeSucceed", {idList});
}

void onSellEquipSucceed(const Json& equipList) {
    ::scene::stubModule::record(log(), "onSellEquipSucceed", {equipList});
}

void onSellStoneSucceed(const Json& stoneList) {
    ::scene::stubModule::record(log(), "onSellStoneSucceed", {stoneList});
}

bool isOpen() { return subWidget().this_ != nullptr; }

int& currentType() {
    static int type = 0;
    return type;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/equipSell", log());
    return module;
}

void reset() {
    log() = {};
    currentType() = 0;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::equipSell
