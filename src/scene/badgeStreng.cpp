#include "scene/badgeStreng.h"
#include "platform/resets.h"

namespace scene::badgeStreng {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

namespace {
bool& opened() {
    static bool open = false;
    return open;
}
}  // namespace

bool isOpen() { return opened(); }
void setOpen(bool open) { opened() = open; }

void onBuyPvpCntSucceed(const Json& chapterId) { ::scene::stubModule::record(log(), "onBuyPvpCntSucceed", {chapterId}); }

void reset() {
    log() = {};
    opened() = false;
}

TAVO_RESET(reset);

}  // namespace scene::badgeStreng
