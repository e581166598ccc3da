// The combat numbers: a fighter's attack, defence and maximum HP under its buffs, passives and
// side bonuses, recomputed at every use (nothing is cached, so a buff that ends counts at once);
// the element rule; the chain of protections a hit passes before it reaches the target's HP;
// the plain HP accessors; and the life steal. Doubles throughout, in the rules' order, so client
// and battle server agree. Owns no state.
#pragma once
#include <optional>
#include <utility>

#include "battle/conf.h"
#include "battle/role.h"

namespace battle::core {
struct battleField;
}

namespace battle::numerial {

// A fighter's total of a rule: its passive value plus its buff value, 0 when absent.
double total(const core::battleField& bf, const role::battleRole& fighter, const char* propName);

// Attack with an extra attack percent from the caller (100 for a critical hit), rounded up.
double getBattleAtk(const core::battleField& bf, const role::battleRole& fighter,
                    double atkRate = 0);
double getBattleDef(const core::battleField& bf, const role::battleRole& fighter);
// Maximum HP (scaled by `pvpHpMaxPercent` in an arena battle), rounded up.
double getHpMax(const core::battleField& bf, const role::battleRole& fighter);
double getBattleHp(const core::battleField& bf, const role::battleRole& fighter);
// HP / maximum HP, unrounded; 0 (printed) for a maximum of 0 or less.
double getHpPercent(const core::battleField& bf, const role::battleRole& fighter);
// The same for a maximum the caller already has (getHpMax of the fighter as it stands).
double getHpPercent(const role::battleRole& fighter, double maximum);
// Lowers HP by the amount (a negative amount heals), kept within 0 and the maximum.
void reduceHp(const core::battleField& bf, role::battleRole& fighter, double amount);
// The same within a maximum the caller already has.
void reduceHp(role::battleRole& fighter, double amount, double maximum);

// The damage after the hurter's protections, unrounded and at least 1 (0 for a hurter that
// cannot be hurt by this attacker); pushes `parry` and `damDesEffect`. The attack type does not
// change the result.
double getHurtAfterParry(core::battleField& bf, conf::ATTACK_TYPE type,
                         const role::battleRole& hurter, const role::battleRole& attacker,
                         double hp);
// The damage after the element rule, and the multiplier it applied without `atkWeakUp`.
std::pair<double, double> getHurtAfterAttribute(const core::battleField& bf,
                                                const role::battleRole& attacker,
                                                const role::battleRole& target, double hp);
// The HP the attacker's Vampire passives steal after dealing `hp`: one draw per passive, the
// percents that pass added (fractions count), the heal rounded up (0 for a hit of 0); nothing when
// none passes.
std::optional<double> vampireHeal(core::battleField& bf, const role::battleRole& attacker,
                                  double hp);

}  // namespace battle::numerial
