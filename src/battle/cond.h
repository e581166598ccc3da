// The conditions of the battle rules: when a monster casts one of its skills. A monster's skill
// entry names the stage it may fire at, how often it may fire in the battle and a condition (a
// chance, a share of HP, a count of standing teammates). Owns no state; the entries' release counts
// live on the fighter. Called by the monster turns inside the monster's thread.
#pragma once
#include <cstdint>

#include "battle/role.h"

namespace battle::core {
struct battleField;
}

namespace battle::cond {

// The first entry of the monster's skill list, in list order, offered at `stage` (its release
// count below its limit) whose condition holds; its release count grows by 1. Only a chance
// condition that has its number draws (1 to 100), entry by entry until one holds. Nothing when
// no entry holds.
role::skillEntry* monsterSkillCond(core::battleField& bf, role::battleRole& monster, int64_t stage);

}  // namespace battle::cond
