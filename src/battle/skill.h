// Skills and passives of the fighters. For now only the registration of a fighter's passives at
// the battle and wave start, which the set-up calls; it installs nothing yet.
#pragma once

#include "battle/role.h"

namespace battle::core {
struct battleField;
}

namespace battle::skill {

// Registers the fighter's passives on itself, its side and the battle.
void initPassive(core::battleField& bf, role::battleRole& role);
// Registers a goddess's wish passives.
void initPassive(core::battleField& bf, role::goddess& goddess);

}  // namespace battle::skill
