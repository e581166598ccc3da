#include "scene/club.h"

#include "platform/resets.h"

namespace scene::club {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void changePage(int page) { ::scene::stubModule::record(log(), "changePage", {page}); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::club
