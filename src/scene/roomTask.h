// The room's task panel, as a stand-in until it is built: opening it with the day's task count
// and the task rows, and the started task it shows (recorded). Owns its record; the room scene
// hosts it.
#pragma once
#include <string>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roomTask {

::scene::stubModule::Panel& panel();
void create();
void exit();
bool isOpen();

// Opens the panel on the task choice or the running task.
void onGetRoomTaskList(const Json& todayTaskCnt, const Json& rows);

// The panel shows the task the server started.
void onOpenRoomTaskSucceed(const Json& task);

void reset();

}  // namespace scene::roomTask
