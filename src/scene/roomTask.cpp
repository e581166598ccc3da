/*
 * Hands the day's count and the task rows to the shared stub panel and logs a started task.
 */
#include "scene/roomTask.h"
#include "platform/resets.h"

namespace scene::roomTask {

TAVO_PANEL_STAND_IN;

void onGetRoomTaskList(const Json& todayTaskCnt, const Json& rows) {
    stubModule::openPanel(panel(), {todayTaskCnt, rows});
}

void onOpenRoomTaskSucceed(const Json& task) {
    stubModule::record(panel().log, "onOpenRoomTaskSucceed", {task});
}

}  // namespace scene::roomTask
