#include "scene/roleinfo2.h"
#include "platform/resets.h"

namespace scene::roleinfo2 {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const platform::engine::NodePtr&, const Json& record, bool paged) {
    ::scene::stubModule::record(log(), "create", {record, paged});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::roleinfo2
