#include "scene/arenaResult.h"

namespace scene::arenaResult {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void setGift(const Json& gift) { ::scene::stubModule::record(log(), "setGift", {gift}); }

void reset() { log() = {}; }

}  // namespace scene::arenaResult
