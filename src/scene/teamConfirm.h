// The team confirmation before a campaign battle, as a stand-in until the screen is built: a
// sub-screen of the point list whose hooks record their calls, with the point it was opened for
// (`questId`, set by the opener before create), the helper chosen for the battle (`data`, kept
// until exit and neither shown nor sent), and the three actions its buttons will call: back (the
// host empties its slot), the start (`newPveBattle`, or `newPveBattleForRoom` in a room) and the
// co-op button (the host shows the co-op lobby for the same point instead).
//
// Owns the log, those fields and the host handed to create; the point list drives it.
#pragma once
#include <any>
#include <cstdint>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::teamConfirm {

struct State {
    std::int64_t questId = 0;  // the battlePoint row of the battle
    Json data;                 // the chosen helper record, or null
    std::any host;             // the host module as handed to create, while open
    bool open = false;
};
State& state();
::scene::stubModule::Log& log();

// The sub-screen a host puts in its slot: create(parent, host, {onlyWidget, extra height}).
::scene::sceneManager::SubWidgetModule& subWidget();
void exit();

// Back: the host's slot empties (nothing while closed or with a host that has no slot).
void onBack();
// The start: `newPveBattle`(questId, main team) or, in the room scene, `newPveBattleForRoom`
// (questId, main team, the room's id).
void onStart();
// The co-op button: the lobby gets this point and takes this screen's place in the host's slot.
void shuangren();

void reset();

}  // namespace scene::teamConfirm
