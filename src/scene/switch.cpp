#include "scene/switch.h"

#include "platform/resets.h"

namespace scene::switch_ {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void gotoBattleScene() { ::scene::stubModule::record(log(), "gotoBattleScene"); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::switch_
