#include "scene/roomProtect.h"
#include "platform/resets.h"

namespace scene::roomProtect {

TAVO_PANEL_STAND_IN;

void onGetGuardList(const Json& guards) {
    stubModule::record(panel().log, "onGetGuardList", {guards});
}

void onBuyGuardSucceed(const Json& guard) {
    stubModule::record(panel().log, "onBuyGuardSucceed", {guard});
}

}  // namespace scene::roomProtect
