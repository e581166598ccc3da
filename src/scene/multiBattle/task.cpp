#include "scene/multiBattle/task.h"
#include "platform/resets.h"

namespace scene::multiBattle::task {

TAVO_PANEL_STAND_IN;

void init() { stubModule::record(panel().log, "init"); }

}  // namespace scene::multiBattle::task
