// The guard panel, as a stand-in until it is built: opening and closing, the whole seat list and a
// bought seat it is given (recorded). Owns its record; the room scene hosts it.
#pragma once
#include <string>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roomProtect {

::scene::stubModule::Panel& panel();
void create();
void exit();
bool isOpen();

// The panel takes the whole seat list.
void onGetGuardList(const Json& guards);

// The panel shows the new guard in the seat.
void onBuyGuardSucceed(const Json& guard);

void reset();

}  // namespace scene::roomProtect
