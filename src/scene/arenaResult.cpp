#include "scene/arenaResult.h"
#include "platform/resets.h"

namespace scene::arenaResult {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void setGift(const Json& gift) { ::scene::stubModule::record(log(), "setGift", {gift}); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::arenaResult
