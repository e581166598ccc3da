#include "scene/battleChapter.h"
#include "platform/resets.h"

namespace scene::battleChapter {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onGetNotFriendUser(const Json& list) { ::scene::stubModule::record(log(), "onGetNotFriendUser", {list}); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::battleChapter
