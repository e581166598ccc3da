// The combat numbers: a fighter's attack, defence and maximum HP under its buffs, passives and
// side bonuses, recomputed at every use (nothing is cached, so a buff that ends counts at once);
// the element rule; the chain of protections a hit passes before it reaches the target's HP;
// the plain HP accessors; and the life steal. Doubles throughout, in the rules' order, so client
// and battle server agree. Owns no state.
#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "battle/conf.h"
#include "battle/role.h"
#include "battle/skill.h"
#include "common/template/templateRow.h"

namespace battle::core {
struct battleField;
}

namespace battle::numerial {

// A fighter's total of a rule: its passive value plus its buff value, 0 when absent.
double total(const core::battleField& bf, const role::battleRole& fighter, const char* propName);

// Which of the rules that one hit reads a fighter holds at all: the combat numbers' rules below
// with the shields of getHurtAfterParry and the life steal `Vampire`, the swing's `crit` and
// `ignoreDef`, the dodge's `dodge` and `skillDodge`, the hit taken's `harmSpAdd` and
// `afterAtkHpAdd`, and the low-HP protection `hpRateNoAim`. Found in one pass over the fighter's
// passives, its side's passives and its buffs; a hit asks the numbers of its attacker and its
// target several times, so it finds these once per fighter and hands them on. They stay right
// while nothing is added to those lists: an entry taken away leaves its rule marked, and the
// lookups still filter.
struct heldTotals;
struct heldRules {
    uint64_t bits = 0;
    // Where a caller keeps this fighter's totals of the rules (see heldTotals); none: each ask
    // looks them up.
    heldTotals* totals = nullptr;
};
// The totals (passive value plus buff value) of a fighter's held rules, each looked up at its
// first ask and then read from here. A total changes only when a passive or buff is added or taken
// away, the fighter's element changes, or a fighter whose passives it counts falls or stands
// again; so a caller keeps them only while none of that can happen (an attack's hits up to its
// next wait, while neither of its two fighters falls) and lets them go at once after.
inline constexpr std::size_t hitRuleCount = 39;
struct heldTotals {
    uint64_t known = 0;  // by the bits of hitRuleSet
    std::array<double, hitRuleCount> value;
};
heldRules hitRulesHeld(const core::battleField& bf, const role::battleRole& fighter);
// The set above, made when the program starts (read it only once main runs).
extern const skill::ruleSet hitRuleSet;
// Whether the rule is marked held (a rule outside the set above never is). Most fighters hold
// none of the set: theirs is answered without a look at the set's table.
inline bool holds(heldRules held, common::template_::ruleKey rule) {
    return held.bits != 0 && (held.bits & hitRuleSet.bitsOf(rule)) != 0;
}

// Attack with an extra attack percent from the caller (100 for a critical hit), rounded up.
double getBattleAtk(const core::battleField& bf, const role::battleRole& fighter,
                    double atkRate = 0);
double getBattleAtk(const core::battleField& bf, const role::battleRole& fighter, double atkRate,
                    heldRules held);
double getBattleDef(const core::battleField& bf, const role::battleRole& fighter);
double getBattleDef(const core::battleField& bf, const role::battleRole& fighter,
                    heldRules held);
// Whether the defence of a fighter holding `held` reads its share of its HP: one that does not
// keeps its defence while only its HP changes.
bool defenceReadsHp(heldRules held);
// Maximum HP (scaled by `pvpHpMaxPercent` in an arena battle), rounded up.
double getHpMax(const core::battleField& bf, const role::battleRole& fighter);
double getHpMax(const core::battleField& bf, const role::battleRole& fighter, heldRules held);
double getBattleHp(const core::battleField& bf, const role::battleRole& fighter);
// HP / maximum HP, unrounded; 0 (printed) for a maximum of 0 or less.
double getHpPercent(const core::battleField& bf, const role::battleRole& fighter);
// The same for a maximum the caller already has (getHpMax of the fighter as it stands). Inline:
// every hit asks it twice.
double noHpShare(const role::battleRole& fighter, double maximum);  // prints, gives 0
inline double getHpPercent(const role::battleRole& fighter, double maximum) {
    if (maximum <= 0) return noHpShare(fighter, maximum);
    return fighter.hp / maximum;
}
// The same share of an HP the fighter had, with nothing printed.
inline double hpShare(double hp, double maximum) { return maximum <= 0 ? 0 : hp / maximum; }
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
double getHurtAfterParry(core::battleField& bf, conf::ATTACK_TYPE type,
                         const role::battleRole& hurter, const role::battleRole& attacker,
                         double hp, heldRules hurterHeld, heldRules attackerHeld);
// Whether the damage chain above reads none of the rules the two hold: it then only keeps the
// damage at 1 or more (`unparried`), as an attack's hits tell once with the rules they keep.
bool parryReadsNone(heldRules hurterHeld, heldRules attackerHeld);
inline double unparried(double hp) { return hp < 1 ? 1 : hp; }
// The damage after the element rule, and the multiplier it applied without `atkWeakUp`.
std::pair<double, double> getHurtAfterAttribute(const core::battleField& bf,
                                                const role::battleRole& attacker,
                                                const role::battleRole& target, double hp);
std::pair<double, double> getHurtAfterAttribute(const core::battleField& bf,
                                                const role::battleRole& attacker,
                                                const role::battleRole& target, double hp,
                                                heldRules attackerHeld, heldRules targetHeld);
// The element rule of one attacker against one target under the rules both hold: what a hit's
// damage is multiplied by (nothing when neither element beats the other) and the multiplier shown.
// It reads only the two elements and the rules held, so an attack finds it once for the hits it
// keeps the rules for.
struct elementRule {
    bool scales = false;
    double multiplier = 1;
    double shown = 1;
};
elementRule getElementRule(const core::battleField& bf, const role::battleRole& attacker,
                           const role::battleRole& target, heldRules attackerHeld,
                           heldRules targetHeld);
// The damage after an element rule found above: getHurtAfterAttribute's first number.
inline double applyElementRule(const elementRule& rule, double hp) {
    if (rule.scales) hp = std::ceil(hp * rule.multiplier);
    if (hp < 0) hp = 1;  // kept as the rules have it: 0 stays 0
    return hp;
}
// The HP the attacker's Vampire passives steal after dealing `hp`: one draw per passive, the
// percents that pass added (fractions count), the heal rounded up (0 for a hit of 0); nothing when
// none passes.
std::optional<double> vampireHeal(core::battleField& bf, const role::battleRole& attacker,
                                  double hp);

}  // namespace battle::numerial
