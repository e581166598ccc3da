// The arena's opponent confirmation, as a stand-in until the screen is built: a sub-screen of the
// arena hub whose hooks record their calls, and the pairing the hub hands it (kept while the
// screen is closed). Owns the log and the pairing.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::arenaConfirm {

::scene::stubModule::Log& log();

// The pairing last handed over: the player's side, the opponent's and the opponent's tier.
struct Pairing {
    Json self;
    Json opponent;
    Json lv;
};
const Pairing& pairing();

// Takes the pairing (recorded).
void initPlayerInfo(const Json& self, const Json& opponent, const Json& lv);
// Redraws the open screen from the pairing (recorded).
void initPlayerInfoView();
// The sub-screen the hub opens in its place.
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::arenaConfirm
