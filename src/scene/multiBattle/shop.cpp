#include "scene/multiBattle/shop.h"
#include "platform/resets.h"

namespace scene::multiBattle::shop {

TAVO_PANEL_STAND_IN;

}  // namespace scene::multiBattle::shop
