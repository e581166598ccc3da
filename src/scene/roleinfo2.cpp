#include "scene/roleinfo2.h"

#include <utility>

#include "common/system/core.h"
#include "platform/resets.h"

namespace scene::roleinfo2 {

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const platform::engine::NodePtr&, const Json& record, bool paged, bool isChat) {
    ::scene::stubModule::record(log(), "create", {record, paged, isChat});
    // The hook is taken when the card opens, so that a later card does not run it again.
    if (std::function<void()> once = std::exchange(state().afterEnter, {})) {
        common::system::core::performWithDelay(std::move(once), 0);
    }
}

void onPresent(const std::string& event) {
    if (event != "releaseUp") return;
    ::scene::stubModule::record(log(), "onPresent", {event});
}

void reset() {
    log() = {};
    state() = {};
}

TAVO_RESET(reset);

}  // namespace scene::roleinfo2
