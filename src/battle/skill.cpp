// Skills and passives of the fighters; see skill.h.
#include "battle/skill.h"

namespace battle::skill {

void initPassive(core::battleField&, role::battleRole&) {}
void initPassive(core::battleField&, role::goddess&) {}

}  // namespace battle::skill
