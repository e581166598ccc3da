// Buffs placed on fighters, sides and the battle; see buff.h.
#include "battle/buff.h"

namespace battle::buff {

void addBuff(core::battleField&, role::battleRole&, role::battleRole&, int64_t, double) {}

}  // namespace battle::buff
