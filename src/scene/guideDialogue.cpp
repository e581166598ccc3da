#include "scene/guideDialogue.h"

#include "platform/resets.h"

namespace scene::guideDialogue {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(int groupId, int openFunctionId) {
    ::scene::stubModule::record(log(), "create", {groupId, openFunctionId});
}

void exit() { ::scene::stubModule::record(log(), "exit"); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::guideDialogue
