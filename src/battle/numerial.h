// The battle numbers of a fighter: maximum HP, attack and defence as the rules use them, recomputed
// at each use from the fighter's base numbers (later also from its buffs and passives). Owns no
// state; read by the set-up, the HP changes and the hits.
#pragma once

#include "battle/role.h"

namespace battle::core {
struct battleField;
}

namespace battle::numerial {

// The fighter's maximum HP: its base maximum plus its leader bonus, rounded up.
double getHpMax(const core::battleField& bf, const role::battleRole& role);

}  // namespace battle::numerial
