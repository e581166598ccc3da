// The combat numbers; see numerial.h.
#include "battle/numerial.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The rules each formula reads (every rule a formula looks up through formulaRules is listed).
// skill::ruleSet holds up to 32 rules.
constexpr std::size_t maxRules = 32;
const std::array atkRuleList{atkUp, atkDown, atkUpR, atkDownR, atkUpWithOutRestrain,
                             teamNatureAtkUpR, hpRateDefAtkUp, harmAnger, atkUpHarmUp};
const std::array defRuleList{teamNatureDefUp, hpRateDefUp, hpRateDefAtkUp, defUp,
                             defDown, defUpR, defDownR};
const std::array hpRuleList{hpUp, hpDown, hpUpR, hpDownR};

// A formula's rules followed by the maximum HP's: the attack and the defence read the fighter's
// share of its HP too, and one pass over its lists answers for both (bit i for the formula's
// rule i, bit size + j for the maximum HP's rule j).
template <std::size_t size>
std::array<ruleKey, size + hpRuleList.size()> withHpRules(const std::array<ruleKey, size>& rules) {
    std::array<ruleKey, size + hpRuleList.size()> joined{};
    std::copy(rules.begin(), rules.end(), joined.begin());
    std::copy(hpRuleList.begin(), hpRuleList.end(), joined.begin() + size);
    return joined;
}
static_assert(atkRuleList.size() + hpRuleList.size() <= maxRules &&
              defRuleList.size() + hpRuleList.size() <= maxRules);
const skill::ruleSet atkRules{atkRuleList};
const skill::ruleSet defRules{defRuleList};
const skill::ruleSet hpRules{hpRuleList};
const skill::ruleSet atkAndHpRules{withHpRules(atkRuleList)};
const skill::ruleSet defAndHpRules{withHpRules(defRuleList)};
const skill::ruleSet hitterRules{
    std::array{teamNatureHurtUp, atkHarmUpR, atkUpWithOutRestrain, atkWeakUp}};
const skill::ruleSet hurterRules{
    std::array{atkUpHarmUp, attributeParryR, allParryR, defHarmDown, limit, harmRestrainDownR}};

// One fighter's lookups of the rules of one formula. One pass over its lists first tells which
// of them it holds at all; a rule it does not hold totals 0 and lists no rows, so only the held
// ones are looked up (most fighters hold none of them most of the time).
struct formulaRules {
    const core::battleField& bf;
    const role::battleRole& fighter;
    const skill::ruleSet& rules;
    uint32_t held;

    formulaRules(const core::battleField& field, const role::battleRole& f,
                 const skill::ruleSet& read)
        : bf(field), fighter(f), rules(read), held(skill::rulesHeld(field, f, read)) {}
    // With the rules held already found (by a pass over a set that holds these).
    formulaRules(const core::battleField& field, const role::battleRole& f,
                 const skill::ruleSet& read, uint32_t found)
        : bf(field), fighter(f), rules(read), held(found) {}

    // Whether the fighter holds the rule, which must be one of the formula's rules: a rule left
    // out of the formula's list reads as not held.
    bool holds(ruleKey rule) const {
        return held != 0 && (held & rules.bitsOf(rule)) != 0;  // held == 0: the usual case
    }
    // The passive value plus the buff value, 0 when absent.
    double total(ruleKey rule) const {
        return holds(rule) ? skill::getBuffPassiveAdd(bf, fighter, rule, 0) : 0;
    }
    skill::rowList passives(ruleKey rule) const {
        return holds(rule) ? skill::getPassiveList(bf, fighter, rule) : skill::rowList{};
    }
    skill::rowList passivesThenBuffs(ruleKey rule) const {
        return holds(rule) ? skill::getPassiveThenBuffList(bf, fighter, rule) : skill::rowList{};
    }
};

double hpMaxOf(const formulaRules& rules);

// The fighter's share of its HP in whole percent, its maximum from the rules found for it.
double hpPercentWhole(const formulaRules& hp) {
    return std::floor(getHpPercent(hp.fighter, hpMaxOf(hp)) * 100);
}

// The formula's rules and the maximum HP's, from one pass over the fighter's lists.
std::pair<formulaRules, formulaRules> withHp(const core::battleField& bf,
                                             const role::battleRole& fighter,
                                             const skill::ruleSet& both,
                                             const skill::ruleSet& formula) {
    const uint32_t held = skill::rulesHeld(bf, fighter, both);
    const std::size_t size = formula.rules.size();
    return {formulaRules(bf, fighter, formula, held & ((1u << size) - 1)),
            formulaRules(bf, fighter, hpRules, held >> size)};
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

// The number of elements of the fighter's side that stand (the team element count).
int elementCount(const core::battleField& bf, const role::battleRole& fighter) {
    return select::getNatureNum(bf, fighter);
}

}  // namespace

double total(const core::battleField& bf, const role::battleRole& fighter, const char* propName) {
    return skill::getBuffPassiveAdd(bf, fighter, propName, 0);
}

double getBattleAtk(const core::battleField& bf, const role::battleRole& a, double atkRate) {
    const auto [rules, hp] = withHp(bf, a, atkAndHpRules, atkRules);
    const double base = a.atk + rules.total(atkUp) - rules.total(atkDown);
    double percent = 100 + atkRate + rules.total(atkUpR) - rules.total(atkDownR) +
                     rules.total(atkUpWithOutRestrain);
    const double p = hpPercentWhole(hp);

    int sameElement = 0;
    const role::team& side = select::selfTeam(bf, a);
    for (int i = 1; i <= role::slotCount; ++i)
        if (const role::battleRole* member = role::slot(side, i))
            if (member->factions == a.factions && member->status != conf::ROLE_STATUS::DEAD)
                ++sameElement;
    // The largest bonus among the rows whose count is reached, a negative one included; 0 only
    // when no row qualifies.
    std::optional<double> sameBonus;
    for (const templateRow* row : rules.passives(teamNatureAtkUpR))
        if (const auto pair = pairOf(*row))
            if (pair->first >= 0 && pair->first <= sameElement)
                sameBonus = std::max(sameBonus.value_or(pair->second), pair->second);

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

double getBattleDef(const core::battleField& bf, const role::battleRole& d) {
    const auto [rules, hp] = withHp(bf, d, defAndHpRules, defRules);
    const double p = hpPercentWhole(hp);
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
    const role::team& side = select::selfTeam(bf, d);
    const double defence =
        sideBonus(base * percent / 100 + d.leaderDef, side.defPercentAdd, side.defAdd);
    return std::ceil(defence);
}

double getHpMax(const core::battleField& bf, const role::battleRole& f) {
    return hpMaxOf(formulaRules(bf, f, hpRules));
}

namespace {

double hpMaxOf(const formulaRules& rules) {
    const core::battleField& bf = rules.bf;
    const role::battleRole& f = rules.fighter;
    const double base = f.hpMax + rules.total(hpUp) - rules.total(hpDown);
    double percent = 100 + rules.total(hpUpR) - rules.total(hpDownR);
    if (isPvp(bf)) percent = percent * conf::pvpHpMaxPercent;
    const role::team& side = select::selfTeam(bf, f);
    const double hp = sideBonus(base * percent / 100 + f.leaderHp, side.hpPercentAdd, side.hpAdd);
    return std::ceil(hp);
}

}  // namespace

double getBattleHp(const core::battleField&, const role::battleRole& fighter) { return fighter.hp; }

double getHpPercent(const core::battleField& bf, const role::battleRole& fighter) {
    return getHpPercent(fighter, getHpMax(bf, fighter));
}

double getHpPercent(const role::battleRole& fighter, double maximum) {
    if (maximum <= 0) {
        common::system::core::print("fighter " + std::to_string(fighter.id) +
                                    " has a maximum HP of " + std::to_string(maximum) +
                                    ": its HP share counts 0");
        return 0;
    }
    return fighter.hp / maximum;
}

void reduceHp(const core::battleField& bf, role::battleRole& fighter, double amount) {
    reduceHp(fighter, amount, getHpMax(bf, fighter));
}

void reduceHp(role::battleRole& fighter, double amount, double maximum) {
    fighter.hp -= amount;
    if (fighter.hp < 0) fighter.hp = 0;
    if (fighter.hp > maximum) fighter.hp = maximum;
}

double getHurtAfterParry(core::battleField& bf, conf::ATTACK_TYPE, const role::battleRole& h,
                         const role::battleRole& a, double d) {
    if (buff::checkHasBuff(bf, h.buff, unselected)) return 0;
    if (const auto shield = conf::factionsUnSelectBuff(a.factions))
        if (buff::checkHasBuff(bf, h.buff, *shield)) return 0;

    const formulaRules hitter(bf, a, hitterRules);
    const formulaRules hurter(bf, h, hurterRules);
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
    return d < 1 ? 1 : d;
}

std::pair<double, double> getHurtAfterAttribute(const core::battleField& bf,
                                                const role::battleRole& a,
                                                const role::battleRole& t, double d) {
    const formulaRules hitter(bf, a, hitterRules);
    const formulaRules hurter(bf, t, hurterRules);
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
    double sign = 0;
    if (conf::hasAdvantage(a.factions, t.factions)) {
        d = std::ceil(d * (1 + rate / 100 + wake / 100));
        sign = 1;
    } else if (conf::hasDisadvantage(a.factions, t.factions)) {
        d = std::ceil(d * (1 - rate / 100));
        sign = -1;
    }
    if (d < 0) d = 1;  // kept as the rules have it: 0 stays 0
    return {d, 1 + rate * sign / 100};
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
