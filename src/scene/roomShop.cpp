#include "scene/roomShop.h"
#include "platform/resets.h"

namespace scene::roomShop {

::scene::stubModule::Panel& panel() {
    static ::scene::stubModule::Panel p;
    return p;
}

void create() { stubModule::openPanel(panel()); }
void exit() { stubModule::closePanel(panel()); }
bool isOpen() { return panel().open; }

void onGetRoomShopInfo(const Json& rows, const Json& nextTime) {
    stubModule::openPanel(panel(), {rows, nextTime});
}

void onRoomShopBuySucceed(const Json& bought) {
    stubModule::record(panel().log, "onRoomShopBuySucceed", {bought});
}

void reset() { panel() = {}; }

TAVO_RESET(reset);

}  // namespace scene::roomShop
