/*
 * Logs each non-null record given to create in one shared static log, which reset replaces with an
 * empty one.
 */
#include "scene/infoAlert.h"

#include "platform/resets.h"

namespace scene::infoAlert {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const Json& record) {
    if (record.is_null()) return;
    ::scene::stubModule::record(log(), "create", {record});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::infoAlert
