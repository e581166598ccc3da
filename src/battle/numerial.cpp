// The battle numbers of a fighter; see numerial.h.
#include "battle/numerial.h"

#include <cmath>

namespace battle::numerial {

double getHpMax(const core::battleField&, const role::battleRole& role) {
    return std::ceil(role.hpMax + role.leaderHp);
}

}  // namespace battle::numerial
