#include "scene/badge_info.h"

#include "platform/resets.h"

namespace scene::badge_info {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const platform::engine::NodePtr&, const Json& record, const std::string& from,
            bool paging, bool equipActive) {
    ::scene::stubModule::record(log(), "create", {record, from, paging, equipActive});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::badge_info
