/*
 * Hands the goods and the restock time to the shared stub panel and records purchases in its log.
 */
#include "scene/roomShop.h"
#include "platform/resets.h"

namespace scene::roomShop {

TAVO_PANEL_STAND_IN;

void onGetRoomShopInfo(const Json& rows, const Json& nextTime) {
    stubModule::openPanel(panel(), {rows, nextTime});
}

void onRoomShopBuySucceed(const Json& bought) {
    stubModule::record(panel().log, "onRoomShopBuySucceed", {bought});
}

}  // namespace scene::roomShop
