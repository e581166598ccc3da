#include "scene/club.h"

#include "platform/resets.h"

namespace scene::club {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

namespace {
bool& open() {
    static bool o = false;
    return o;
}
}  // namespace

bool isOpen() { return open(); }

void setOpen(bool value) { open() = value; }

void changePage(int page) { ::scene::stubModule::record(log(), "changePage", {page}); }

void reset() {
    log() = {};
    open() = false;
}

TAVO_RESET(reset);

}  // namespace scene::club
