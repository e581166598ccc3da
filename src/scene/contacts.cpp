#include "scene/contacts.h"
#include "platform/resets.h"

namespace scene::contacts {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create() { ::scene::stubModule::record(log(), "create"); }

void exit() { ::scene::stubModule::record(log(), "exit"); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::contacts
