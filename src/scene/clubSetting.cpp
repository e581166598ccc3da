/*
 * Notes the sub-page asked for in the panel's log; builds nothing itself.
 */
#include "scene/clubSetting.h"
#include "platform/resets.h"

namespace scene::clubSetting {

TAVO_PANEL_STAND_IN;

void createSubWidget(const std::string& id) { stubModule::record(panel().log, "createSubWidget", {id}); }

}  // namespace scene::clubSetting
