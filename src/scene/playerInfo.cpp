#include "scene/playerInfo.h"
#include "platform/resets.h"

namespace scene::playerInfo {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void exit() { ::scene::stubModule::record(log(), "exit"); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::playerInfo
