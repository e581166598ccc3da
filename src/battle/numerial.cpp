// The combat numbers; see numerial.h.
#include "battle/numerial.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "battle/buff.h"
#include "battle/core.h"
#include "battle/random.h"
#include "battle/select.h"
#include "battle/skill.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/passive.h"

namespace battle::numerial {

namespace {

using common::template_::ruleKey;
using common::template_::ruleKeyOf;
using common::template_::templateRow;
namespace passiveTable = common::template_::data::passive;

// The rules the combat numbers read, numbered once when the program starts: each attack asks
// for them many times.
const ruleKey atkUp = ruleKeyOf("atk_up");
const ruleKey atkDown = ruleKeyOf("atk_down");
const ruleKey atkUpR = ruleKeyOf("atk_upR");
const ruleKey atkDownR = ruleKeyOf("atk_downR");
const ruleKey atkUpWithOutRestrain = ruleKeyOf("atkUpWithOutRestrain");
const ruleKey teamNatureAtkUpR = ruleKeyOf("teamNatureAtkUpR");
const ruleKey hpRateDefAtkUp = ruleKeyOf("hpRateDefAtkUp");
const ruleKey harmAnger = ruleKeyOf("harmAnger");
const ruleKey atkUpHarmUp = ruleKeyOf("atkUpHarmUp");
const ruleKey teamNatureDefUp = ruleKeyOf("teamNatureDefUp");
const ruleKey hpRateDefUp = ruleKeyOf("hpRateDefUp");
const ruleKey defUp = ruleKeyOf("def_up");
const ruleKey defDown = ruleKeyOf("def_down");
const ruleKey defUpR = ruleKeyOf("def_upR");
const ruleKey defDownR = ruleKeyOf("def_downR");
const ruleKey hpUp = ruleKeyOf("hp_up");
const ruleKey hpDown = ruleKeyOf("hp_down");
const ruleKey hpUpR = ruleKeyOf("hp_upR");
const ruleKey hpDownR = ruleKeyOf("hp_downR");
const ruleKey teamNatureHurtUp = ruleKeyOf("teamNatureHurtUp");
const ruleKey atkHarmUpR = ruleKeyOf("atk_harm_upR");
const ruleKey attributeParryR = ruleKeyOf("attribute_parryR");
const ruleKey allParryR = ruleKeyOf("all_parryR");
const ruleKey defHarmDown = ruleKeyOf("def_harm_down");
const ruleKey limit = ruleKeyOf("limit");
const ruleKey harmRestrainDownR = ruleKeyOf("harmRestrainDownR");
const ruleKey atkWeakUp = ruleKeyOf("atkWeakUp");
const ruleKey unselected = ruleKeyOf("unselected");
const ruleKey vampire = ruleKeyOf("Vampire");

const ruleKey windUnselected = ruleKeyOf("windUnselected");
const ruleKey fireUnselected = ruleKeyOf("fireUnselected");
const ruleKey woodUnselected = ruleKeyOf("woodUnselected");
const ruleKey hpRateNoAim = ruleKeyOf("hpRateNoAim");
const ruleKey harmSpAdd = ruleKeyOf("harmSpAdd");
const ruleKey afterAtkHpAdd = ruleKeyOf("afterAtkHpAdd");
const ruleKey crit = ruleKeyOf("crit");
const ruleKey ignoreDef = ruleKeyOf("ignoreDef");
const ruleKey dodge = ruleKeyOf("dodge");
const ruleKey skillDodge = ruleKeyOf("skillDodge");

// Every rule one hit reads (see hitRulesHeld): the attack's, the defence's, the maximum HP's, the
// hitter's and the hurter's in the damage chain, and the few the swing, the hit taken and the
// target choice read. skill::ruleSet holds up to 64 rules.
const std::array hitRuleList{
    // the attack
    atkUp, atkDown, atkUpR, atkDownR, atkUpWithOutRestrain, teamNatureAtkUpR, hpRateDefAtkUp,
    harmAnger, atkUpHarmUp,
    // the defence and the maximum HP
    teamNatureDefUp, hpRateDefUp, defUp, defDown, defUpR, defDownR, hpUp, hpDown, hpUpR, hpDownR,
    // the hitter's and the hurter's in the damage chain
    teamNatureHurtUp, atkHarmUpR, atkWeakUp, attributeParryR, allParryR, defHarmDown, limit,
    harmRestrainDownR,
    // the shields that keep a fighter from being hurt
    unselected, windUnselected, fireUnselected, woodUnselected,
    // the target choice, the hit taken, the swing, the dodge and the life steal
    hpRateNoAim, harmSpAdd, afterAtkHpAdd, crit, ignoreDef, dodge, skillDodge, vampire};
static_assert(hitRuleList.size() == hitRuleCount && hitRuleCount <= 64);

}  // namespace

const skill::ruleSet hitRuleSet{hitRuleList};

namespace {

// The bits of a formula's rules in the set.
uint64_t bitsOf(std::initializer_list<ruleKey> rules) {
    uint64_t bits = 0;
    for (const ruleKey rule : rules) bits |= hitRuleSet.bitsOf(rule);
    return bits;
}
const uint64_t elementShields = bitsOf({windUnselected, fireUnselected, woodUnselected});
// What each formula reads (the attack and the defence read the HP share, so the maximum HP's
// rules too): a fighter that holds none of them is read without a look at any of them.
const uint64_t hpMaxReads = bitsOf({hpUp, hpDown, hpUpR, hpDownR});
const uint64_t attackReads =
    bitsOf({atkUp, atkDown, atkUpR, atkDownR, atkUpWithOutRestrain, teamNatureAtkUpR,
            hpRateDefAtkUp, harmAnger, atkUpHarmUp}) |
    hpMaxReads;
const uint64_t defenceReads = bitsOf({teamNatureDefUp, hpRateDefUp, hpRateDefAtkUp, defUp,
                                      defDown, defUpR, defDownR}) |
                              hpMaxReads;
// The defence's rules that read the HP share.
const uint64_t defenceShareReads = bitsOf({hpRateDefUp, hpRateDefAtkUp});
const uint64_t hitterReads =
    bitsOf({teamNatureHurtUp, atkHarmUpR, atkUpWithOutRestrain, atkWeakUp});
const uint64_t hurterReads = bitsOf(
    {atkUpHarmUp, attributeParryR, allParryR, defHarmDown, limit, harmRestrainDownR});

// One fighter's lookups of the rules of the combat numbers. One pass over its lists first tells
// which of them it holds at all; a rule it does not hold totals 0 and lists no rows, so only the
// held ones are looked up (most fighters hold none of them most of the time).
struct formulaRules {
    const core::battleField& bf;
    const role::battleRole& fighter;
    heldRules held;

    // `reads`: the bits of every rule the formula asks for; the others are dropped, so a fighter
    // that holds none of them answers every ask at its first test.
    formulaRules(const core::battleField& field, const role::battleRole& f, heldRules found,
                 uint64_t reads)
        : bf(field), fighter(f), held{found.bits & reads, found.totals} {}
    // A fighter that holds none of a formula's rules. Made with a fixed 0, so that a formula
    // made inline with it has every test and look-up dropped by the compiler and keeps only its
    // arithmetic, as written (the same operations on the same numbers, with 0 for each total).
    static formulaRules none(const core::battleField& field, const role::battleRole& f) {
        return formulaRules(field, f, heldRules{}, 0);
    }

    // The bit of a rule of hitRuleList, which every formula asks only of: each of them is
    // numbered within the set's table, so it is read without a test of the number's range.
    static uint64_t bitOf(ruleKey rule) { return hitRuleSet.bitsByKey[rule]; }
    bool holds(ruleKey rule) const {
        return held.bits != 0 && (held.bits & bitOf(rule)) != 0;  // 0: the usual case
    }
    // The passive value plus the buff value, 0 when absent; kept where the caller keeps them.
    double total(ruleKey rule) const {
        if (!holds(rule)) return 0;
        if (held.totals == nullptr) return skill::getBuffPassiveAdd(bf, fighter, rule, 0);
        heldTotals& kept = *held.totals;
        const uint64_t bit = bitOf(rule);
        const auto at = static_cast<std::size_t>(std::countr_zero(bit));
        if ((kept.known & bit) == 0) {
            kept.value[at] = skill::getBuffPassiveAdd(bf, fighter, rule, 0);
            kept.known |= bit;
        }
        return kept.value[at];
    }
    skill::rowList passives(ruleKey rule) const {
        return holds(rule) ? skill::getPassiveList(bf, fighter, rule) : skill::rowList{};
    }
    skill::rowList passivesThenBuffs(ruleKey rule) const {
        return holds(rule) ? skill::getPassiveThenBuffList(bf, fighter, rule) : skill::rowList{};
    }
};

// Every hit asks it of its target: kept inline, where a fighter without any of its rules reads
// only its own numbers.
[[gnu::always_inline]] inline double hpMaxOf(const formulaRules& rules);

// The fighter's share of its HP in whole percent, its maximum from the rules found for it; 0
// when it holds none of the rules given, which are then the only readers of the share (its
// maximum is made only for them, and a maximum of 0 or less is reported only when it counts).
// Inline, so that it drops out of a formula made with formulaRules::none.
[[gnu::always_inline]] inline double hpPercentWhole(const formulaRules& hp,
                                                   std::initializer_list<ruleKey> readers) {
    for (const ruleKey rule : readers)
        if (hp.holds(rule)) return std::floor(getHpPercent(hp.fighter, hpMaxOf(hp)) * 100);
    return 0;
}

// A row's two fields "a;b"; nothing for a text without its second field.
std::optional<std::pair<double, double>> pairOf(const templateRow& row) {
    return row.rule().pair;
}

bool isPvp(const core::battleField& bf) { return bf.mode.arena != nullptr; }

// The side bonuses, applied last: a percent and then a flat amount.
double sideBonus(double value, double percentAdd, double add) {
    if (percentAdd != 0) value = value * (percentAdd + 100) / 100;
    if (add != 0) value += add;
    return value;
}

using core::ownSide;

// The number of elements of the fighter's side that stand (the team element count).
int elementCount(const core::battleField& bf, const role::battleRole& fighter) {
    return select::getNatureNum(bf, fighter);
}

}  // namespace

heldRules hitRulesHeld(const core::battleField& bf, const role::battleRole& fighter) {
    return {skill::rulesHeld(bf, fighter, hitRuleSet)};
}


double total(const core::battleField& bf, const role::battleRole& fighter, const char* propName) {
    return skill::getBuffPassiveAdd(bf, fighter, propName, 0);
}

double getBattleAtk(const core::battleField& bf, const role::battleRole& a, double atkRate) {
    return getBattleAtk(bf, a, atkRate, hitRulesHeld(bf, a));
}

namespace {

[[gnu::always_inline]] inline double attackOf(const formulaRules& rules, double atkRate) {
    const core::battleField& bf = rules.bf;
    const role::battleRole& a = rules.fighter;
    const double base = a.atk + rules.total(atkUp) - rules.total(atkDown);
    double percent = 100 + atkRate + rules.total(atkUpR) - rules.total(atkDownR) +
                     rules.total(atkUpWithOutRestrain);
    const double p = hpPercentWhole(rules, {hpRateDefAtkUp, harmAnger});

    const role::team& side = ownSide(bf, a);
    // The largest bonus among the rows whose count is reached, a negative one included; 0 only
    // when no row qualifies.
    std::optional<double> sameBonus;
    if (rules.holds(teamNatureAtkUpR)) {
        int sameElement = 0;
        for (int i = 1; i <= role::slotCount; ++i)
            if (const role::battleRole* member = role::slot(side, i))
                if (member->factions == a.factions && member->status != conf::ROLE_STATUS::DEAD)
                    ++sameElement;
        for (const templateRow* row : rules.passives(teamNatureAtkUpR))
            if (const auto pair = pairOf(*row))
                if (pair->first >= 0 && pair->first <= sameElement)
                    sameBonus = std::max(sameBonus.value_or(pair->second), pair->second);
    }

    for (const templateRow* row : rules.passivesThenBuffs(hpRateDefAtkUp))
        if (const auto pair = pairOf(*row); pair && p <= pair->first) percent += pair->second;
    percent += sameBonus.value_or(0);
    for (const templateRow* row : rules.passives(harmAnger))
        if (const auto pair = pairOf(*row); pair && p < pair->first) percent += pair->second;
    for (const templateRow* row : rules.passives(atkUpHarmUp))
        if (const auto pair = pairOf(*row); pair && pair->first > 0) percent += pair->first;

    double attack = base * percent / 100 + a.leaderAtk;
    attack = sideBonus(attack, side.atkPercentAdd, side.atkAdd);
    return std::ceil(attack);
}

[[gnu::always_inline]] inline double defenceOf(const formulaRules& rules) {
    const core::battleField& bf = rules.bf;
    const role::battleRole& d = rules.fighter;
    const double p = hpPercentWhole(rules, {hpRateDefUp, hpRateDefAtkUp});
    double percent = 100;
    const skill::rowList nature = rules.passivesThenBuffs(teamNatureDefUp);
    if (!nature.empty()) {
        const int n = elementCount(bf, d);
        for (const templateRow* row : nature)
            if (const auto pair = pairOf(*row); pair && pair->first <= n) percent += pair->second;
    }
    for (const ruleKey rule : {hpRateDefUp, hpRateDefAtkUp})
        for (const templateRow* row : rules.passivesThenBuffs(rule))
            if (const auto pair = pairOf(*row); pair && p <= pair->first) percent += pair->second;
    const double base = d.def + rules.total(defUp) - rules.total(defDown);
    percent += rules.total(defUpR) - rules.total(defDownR);
    const role::team& side = ownSide(bf, d);
    const double defence =
        sideBonus(base * percent / 100 + d.leaderDef, side.defPercentAdd, side.defAdd);
    return std::ceil(defence);
}

}  // namespace

// Most fighters hold none of the rules of a formula: theirs is made with formulaRules::none.
double getBattleAtk(const core::battleField& bf, const role::battleRole& a, double atkRate,
                    heldRules held) {
    const formulaRules rules(bf, a, held, attackReads);
    if (rules.held.bits == 0) return attackOf(formulaRules::none(bf, a), atkRate);
    return attackOf(rules, atkRate);
}

double getBattleDef(const core::battleField& bf, const role::battleRole& d) {
    return getBattleDef(bf, d, hitRulesHeld(bf, d));
}

double getBattleDef(const core::battleField& bf, const role::battleRole& d, heldRules held) {
    const formulaRules rules(bf, d, held, defenceReads);
    if (rules.held.bits == 0) return defenceOf(formulaRules::none(bf, d));
    return defenceOf(rules);
}

bool defenceReadsHp(heldRules held) {
    return (held.bits & defenceShareReads) != 0;
}

double getHpMax(const core::battleField& bf, const role::battleRole& f) {
    return hpMaxOf(formulaRules(bf, f, hitRulesHeld(bf, f), hpMaxReads));
}

double getHpMax(const core::battleField& bf, const role::battleRole& f, heldRules held) {
    const formulaRules rules(bf, f, held, hpMaxReads);
    if (rules.held.bits == 0) return hpMaxOf(formulaRules::none(bf, f));
    return hpMaxOf(rules);
}

namespace {

inline double hpMaxOf(const formulaRules& rules) {
    const core::battleField& bf = rules.bf;
    const role::battleRole& f = rules.fighter;
    const double base = f.hpMax + rules.total(hpUp) - rules.total(hpDown);
    double percent = 100 + rules.total(hpUpR) - rules.total(hpDownR);
    if (isPvp(bf)) percent = percent * conf::pvpHpMaxPercent;
    const role::team& side = ownSide(bf, f);
    const double hp = sideBonus(base * percent / 100 + f.leaderHp, side.hpPercentAdd, side.hpAdd);
    return std::ceil(hp);
}

}  // namespace

double getBattleHp(const core::battleField&, const role::battleRole& fighter) { return fighter.hp; }

double getHpPercent(const core::battleField& bf, const role::battleRole& fighter) {
    return getHpPercent(fighter, getHpMax(bf, fighter));
}

double noHpShare(const role::battleRole& fighter, double maximum) {
    common::system::core::print("fighter " + std::to_string(fighter.id) + " has a maximum HP of " +
                                std::to_string(maximum) + ": its HP share counts 0");
    return 0;
}

void reduceHp(const core::battleField& bf, role::battleRole& fighter, double amount) {
    reduceHp(fighter, amount, getHpMax(bf, fighter));
}

void reduceHp(role::battleRole& fighter, double amount, double maximum) {
    fighter.hp -= amount;
    if (fighter.hp < 0) fighter.hp = 0;
    if (fighter.hp > maximum) fighter.hp = maximum;
}

double getHurtAfterParry(core::battleField& bf, conf::ATTACK_TYPE type, const role::battleRole& h,
                         const role::battleRole& a, double d) {
    return getHurtAfterParry(bf, type, h, a, d, hitRulesHeld(bf, h), hitRulesHeld(bf, a));
}

namespace {

[[gnu::always_inline]] inline double hurtAfterParryOf(core::battleField& bf,
                                                      const role::battleRole& h,
                                                      const role::battleRole& a, double d,
                                                      heldRules hurterHeld,
                                                      heldRules attackerHeld) {
    // A shield the hurter does not hold at all is none of its buffs.
    if (holds(hurterHeld, unselected) && buff::checkHasBuff(bf, h.buff, unselected)) return 0;
    if ((hurterHeld.bits & elementShields) != 0)
        if (const auto shield = conf::factionsUnSelectBuff(a.factions))
            if (buff::checkHasBuff(bf, h.buff, *shield)) return 0;

    const formulaRules hitter(bf, a, attackerHeld, hitterReads);
    const formulaRules hurter(bf, h, hurterHeld, hurterReads);
    const skill::rowList hurtUp = hitter.passivesThenBuffs(teamNatureHurtUp);
    if (!hurtUp.empty()) {
        const int n = elementCount(bf, a);
        for (const templateRow* row : hurtUp)
            if (const auto pair = pairOf(*row); pair && pair->first <= n)
                d = d * (1 + pair->second / 100);
    }
    for (const templateRow* row : hurter.passives(atkUpHarmUp))
        if (const auto pair = pairOf(*row); pair && pair->first > 0)
            d = d * (1 + pair->second / 100);
    if (const double x = hitter.total(atkHarmUpR); x > 0) d = d * (1 + x / 100);

    bool reduced = false;
    if (const double y = hurter.total(attributeParryR); y > 0 && h.factions == a.factions) {
        view::parryCmd(bf.play, h.id, d * y / 100, bf.play.time);
        d = d * (1 - y / 100);
        reduced = true;
    }
    if (const double z = hurter.total(allParryR); z > 0) {
        view::parryCmd(bf.play, h.id, d * z / 100, bf.play.time);
        d = d * (1 - z / 100);
        reduced = true;
    }
    if (const double w = hurter.total(defHarmDown); w > 0) {
        reduced = true;
        d = d - w;
    }
    const double cap = hurter.holds(limit) ? skill::getBuffPassiveMin(bf, h, limit, -1) : -1;
    if (cap > 0 && cap < d) {
        d = cap;
        reduced = true;
    }
    if (reduced) view::damDesEffect(bf.play, h.id);
    return unparried(d);
}

[[gnu::always_inline]] inline elementRule elementRuleOf(const core::battleField& bf,
                                                      const role::battleRole& a,
                                                      const role::battleRole& t,
                                                      heldRules attackerHeld,
                                                      heldRules targetHeld) {
    const formulaRules hitter(bf, a, attackerHeld, hitterReads);
    const formulaRules hurter(bf, t, targetHeld, hurterReads);
    double rate = 50;
    if (hitter.holds(atkUpWithOutRestrain) &&
        (skill::checkHasPassiveSkill(bf, a, atkUpWithOutRestrain) != 0 ||
         buff::checkHasBuff(bf, a.buff, atkUpWithOutRestrain))) {
        rate = 0;
    } else {
        if (const double down = hurter.total(harmRestrainDownR); down > 0) rate -= down;
        if (rate < 0) rate = 0;
    }
    const double wake = hitter.total(atkWeakUp);
    elementRule rule;
    double sign = 0;
    if (conf::hasAdvantage(a.factions, t.factions)) {
        rule.scales = true;
        rule.multiplier = 1 + rate / 100 + wake / 100;
        sign = 1;
    } else if (conf::hasDisadvantage(a.factions, t.factions)) {
        rule.scales = true;
        rule.multiplier = 1 - rate / 100;
        sign = -1;
    }
    rule.shown = 1 + rate * sign / 100;
    return rule;
}

// The rules either formula above reads on each of its two fighters.
const uint64_t hurterParryReads = hitRuleSet.bitsOf(unselected) | elementShields | hurterReads;

}  // namespace

// Most hits are between fighters that hold none of the rules of the damage chain: theirs is made
// with none marked held, and so with every test and look-up dropped (see formulaRules::none).
double getHurtAfterParry(core::battleField& bf, conf::ATTACK_TYPE, const role::battleRole& h,
                         const role::battleRole& a, double d, heldRules hurterHeld,
                         heldRules attackerHeld) {
    if (parryReadsNone(hurterHeld, attackerHeld))
        return hurtAfterParryOf(bf, h, a, d, heldRules{}, heldRules{});
    return hurtAfterParryOf(bf, h, a, d, hurterHeld, attackerHeld);
}

bool parryReadsNone(heldRules hurterHeld, heldRules attackerHeld) {
    return (hurterHeld.bits & hurterParryReads) == 0 && (attackerHeld.bits & hitterReads) == 0;
}

std::pair<double, double> getHurtAfterAttribute(const core::battleField& bf,
                                                const role::battleRole& a,
                                                const role::battleRole& t, double d) {
    return getHurtAfterAttribute(bf, a, t, d, hitRulesHeld(bf, a), hitRulesHeld(bf, t));
}

std::pair<double, double> getHurtAfterAttribute(const core::battleField& bf,
                                                const role::battleRole& a,
                                                const role::battleRole& t, double d,
                                                heldRules attackerHeld, heldRules targetHeld) {
    const elementRule rule = getElementRule(bf, a, t, attackerHeld, targetHeld);
    return {applyElementRule(rule, d), rule.shown};
}

elementRule getElementRule(const core::battleField& bf, const role::battleRole& a,
                           const role::battleRole& t, heldRules attackerHeld,
                           heldRules targetHeld) {
    if ((attackerHeld.bits & hitterReads) == 0 && (targetHeld.bits & hurterReads) == 0)
        return elementRuleOf(bf, a, t, heldRules{}, heldRules{});
    return elementRuleOf(bf, a, t, attackerHeld, targetHeld);
}

std::optional<double> vampireHeal(core::battleField& bf, const role::battleRole& attacker,
                                  double hp) {
    double sum = 0;
    for (const templateRow* row : skill::getPassiveList(bf, attacker, vampire)) {
        // One draw per passive, whatever its text holds.
        const auto r = static_cast<double>(random::getRandom(bf.sequence, 1, 100));
        if (const auto pair = pairOf(*row); pair && r < pair->second) sum += pair->first;
    }
    if (sum <= 0) return std::nullopt;
    return std::ceil(hp * sum / 100);
}

}  // namespace battle::numerial
