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

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::equipSell
