#include "scene/pushlist.h"
#include "platform/resets.h"

#include "scene/push.h"

namespace scene::pushlist {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

platform::engine::NodePtr& this_() {
    static platform::engine::NodePtr layer;
    return layer;
}

platform::engine::NodePtr create(const platform::engine::NodePtr&, bool noEnter) {
    push::exit();
    ::scene::stubModule::record(log(), "create", {noEnter});
    return this_();
}

void exit() {
    ::scene::stubModule::record(log(), "exit");
    this_() = nullptr;
}

void reset() {
    log() = {};
    this_() = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::pushlist
