#include "scene/multiBattle/team.h"
#include "platform/resets.h"

namespace scene::multiBattle::team {

TAVO_PANEL_STAND_IN;

void onMultiBattleTeamList(const Json& teams) {
    stubModule::record(panel().log, "onMultiBattleTeamList", {teams});
}

}  // namespace scene::multiBattle::team
