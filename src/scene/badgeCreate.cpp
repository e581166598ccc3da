#include "scene/badgeCreate.h"

#include "platform/resets.h"

namespace scene::badgeCreate {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onGetFragmentList(const Json& list1, const Json& list2) {
    ::scene::stubModule::record(log(), "onGetFragmentList", {list1, list2});
}

void onExchangeBadgeSucceed(const Json& tid, const Json& left) {
    ::scene::stubModule::record(log(), "onExchangeBadgeSucceed", {tid, left});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::badgeCreate
