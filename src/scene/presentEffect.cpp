#include "scene/presentEffect.h"
#include "platform/resets.h"

namespace scene::presentEffect {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void exit() { ::scene::stubModule::record(log(), "exit"); }

void addGift(const Json& entry) { ::scene::stubModule::record(log(), "addGift", {entry}); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::presentEffect
