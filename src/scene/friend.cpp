#include "scene/friend.h"
#include "platform/resets.h"

namespace scene::friend_ {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onGetBeFollowList(const Json& list) {
    ::scene::stubModule::record(log(), "onGetBeFollowList", {list});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::friend_
