#include "guide/core.h"
#include "platform/resets.h"

namespace guide::core {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onSetGuideSucceed(const Json& id) { ::scene::stubModule::record(log(), "onSetGuideSucceed", {id}); }

void onGetGuideFinishList(const Json& list) { ::scene::stubModule::record(log(), "onGetGuideFinishList", {list}); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace guide::core
