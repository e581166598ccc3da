#include "scene/roleinfo.h"

#include "platform/resets.h"

namespace scene::roleinfo {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const platform::engine::NodePtr&, const Json& record) {
    ::scene::stubModule::record(log(), "create", {record});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::roleinfo
