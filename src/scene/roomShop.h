// The room shop panel, as a stand-in until it is built: opening it with the goods and the time of
// the next restock, and the stock it lowers after a purchase (recorded). Owns its record; the room
// scene hosts it.
#pragma once
#include <string>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roomShop {

::scene::stubModule::Panel& panel();
void create();
void exit();
bool isOpen();

// Opens the panel with the goods rows and the next restock (ms).
void onGetRoomShopInfo(const Json& rows, const Json& nextTime);

// Lowers the stock of each bought item: goods template id to the count bought.
void onRoomShopBuySucceed(const Json& bought);

void reset();

}  // namespace scene::roomShop
