#include "scene/guideDialogue.h"

#include "platform/resets.h"

namespace scene::guideDialogue {

namespace {
std::optional<int>& shown() {
    static std::optional<int> group;
    return group;
}
}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(int groupId, int openFunctionId) {
    ::scene::stubModule::record(log(), "create", {groupId, openFunctionId});
    shown() = groupId;
}

void exit() {
    ::scene::stubModule::record(log(), "exit");
    shown().reset();
}

std::optional<int> shownGroup() { return shown(); }

void reset() {
    log() = {};
    shown().reset();
}

TAVO_RESET(reset);

}  // namespace scene::guideDialogue
