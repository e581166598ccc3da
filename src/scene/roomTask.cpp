#include "scene/roomTask.h"
#include "platform/resets.h"

namespace scene::roomTask {

::scene::stubModule::Panel& panel() {
    static ::scene::stubModule::Panel p;
    return p;
}

void create() { stubModule::openPanel(panel()); }
void exit() { stubModule::closePanel(panel()); }
bool isOpen() { return panel().open; }

void onGetRoomTaskList(const Json& todayTaskCnt, const Json& rows) {
    stubModule::openPanel(panel(), {todayTaskCnt, rows});
}

void onOpenRoomTaskSucceed(const Json& task) {
    stubModule::record(panel().log, "onOpenRoomTaskSucceed", {task});
}

void reset() { panel() = {}; }

TAVO_RESET(reset);

}  // namespace scene::roomTask
