// The fighters' turns: the render pass that resumes every due fighter (`startResume`) and the
// test of the battle's end. The turn bodies, attacks and rounds come with the fighters' turns.
// Driven by battle/core's clock step; it calls nothing above the battle rules.
#pragma once

#include "battle/core.h"

namespace battle::battle {

// The most passes one render pass may make; a fighter that keeps waking itself at the same
// battle time would otherwise hold the battle for ever. Reaching it is an error of the battle.
inline constexpr int maxPasses = 10000;

// Resumes every due fighter, team 1 then team 2 in slot order, pass after pass until a pass
// resumes nobody; then pushes battleEnd when the battle has ended, else the pacing commands
// (nextActionDelay and getNextAction). Stops without pacing when a thread fails. Never nested.
void startResume(core::battleField& bf);

// True when the battle has ended (its status is no longer "running").
bool checkBfEnd(const core::battleField& bf);

}  // namespace battle::battle
