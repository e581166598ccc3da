// Buffs placed on fighters, sides and the battle. For now only the placing of a buff, which the
// set-up calls for the bought buffs of a dungeon fight; it places nothing yet.
#pragma once
#include <cstdint>

#include "battle/role.h"

namespace battle::core {
struct battleField;
}

namespace battle::buff {

// Places buff `buffId` cast by `from` on `to` with the chance in percent.
void addBuff(core::battleField& bf, role::battleRole& from, role::battleRole& to, int64_t buffId,
             double chance);

}  // namespace battle::buff
