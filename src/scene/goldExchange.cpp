#include "scene/goldExchange.h"

#include "platform/resets.h"

namespace scene::goldExchange {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create() { ::scene::stubModule::record(log(), "create"); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::goldExchange
