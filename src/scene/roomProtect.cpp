#include "scene/roomProtect.h"
#include "platform/resets.h"

namespace scene::roomProtect {

::scene::stubModule::Panel& panel() {
    static ::scene::stubModule::Panel p;
    return p;
}

void create() { stubModule::openPanel(panel()); }
void exit() { stubModule::closePanel(panel()); }
bool isOpen() { return panel().open; }

void onGetGuardList(const Json& guards) {
    stubModule::record(panel().log, "onGetGuardList", {guards});
}

void onBuyGuardSucceed(const Json& guard) {
    stubModule::record(panel().log, "onBuyGuardSucceed", {guard});
}

void reset() { panel() = {}; }

TAVO_RESET(reset);

}  // namespace scene::roomProtect
