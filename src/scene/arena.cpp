#include "scene/arena.h"
#include "platform/resets.h"

namespace scene::arena {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onGetRandomBattleSucceed(const Json& self, const Json& opponent, const Json& lv) {
    ::scene::stubModule::record(log(), "onGetRandomBattleSucceed", {self, opponent, lv});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::arena
