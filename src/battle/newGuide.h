// The tutorial battle: the scripted first battle of a new player, one badge against two weak
// monsters on a board whose falling tiles are fixed, with a fixed random sequence, led step by
// step by tips. Its round handler plays one step of a fixed list each time the battle rests; the
// player may only make the links a step allows. Nothing is sent to the server. Owns the step list
// and how far the running tutorial has got; the login flow starts it, the battle scene plays it.
//
//   auto bf = battle::newGuide::startGuideBattle(needView);   // the scene shows it
//   ... the handler plays steps 2 to 25; step 25 leaves the scene with code 1.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "battle/core.h"
#include "platform/json.h"

namespace battle::newGuide {

// One step of the script.
struct guideStep {
    std::string action;                 // the step kind
    int64_t id = 0;                     // pointAnim: the plot; leaveScene: the leave code
    std::vector<conf::Cell> list;       // cpuConnect: the computer's link
    std::vector<conf::Cell> brightCell; // swapConnect: the cells that may be linked
    int minConnect = 0;                 // swapConnect: the shortest link it accepts
    std::string errorTips;              // swapConnect: shown when a link is refused
    std::optional<Json> tipInfo;        // the tip shown when the step starts
};

// The step table as written, cells of `brightCell` either {row, col} or a pair [row, col].
const Json& stepTable();
// The steps read from a table, pairs turned into cells. A step that does not read is printed and
// left empty (it then only moves the script on).
std::vector<guideStep> readSteps(const Json& table);

// Builds the tutorial battle (with the battle scene when `needView`); nullptr when the tables
// lack its badge or monsters.
std::shared_ptr<core::battleField> startGuideBattle(bool needView = true);

// The fighter with that id, side 1 first; nullptr when there is none.
core::battleRole* findGuideRole(core::battleField& bf, int64_t id);

// The step player, installed as the battle's round handler; `roundName` is not read.
void newGuideHandler(core::battleField& bf, const std::string& roundName);

// How far the running tutorial is: the number of the last step done (1 at the start).
int64_t guideRound(const core::battleField& bf);
// The error text the board showed for the last refused link (empty: none yet).
const std::string& shownError(const core::battleField& bf);

void reset();

}  // namespace battle::newGuide
