// Buffs placed on fighters, sides and the battle; see buff.h.
#include "battle/buff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "battle/action.h"
#include "battle/cond.h"
#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/skill.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/buff.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "common/template/tableHandle.h"

namespace battle::buff {

namespace {
namespace tables = common::template_::data;
namespace rowStack = common::template_::rowStack;
using common::template_::ruleKey;
using common::template_::ruleKeyOf;

// The rules that stop a fighter's turn, numbered once when the program starts: every turn of
// every fighter asks for them.
const std::array stopRules{ruleKeyOf("frozen"), ruleKeyOf("petrifaction"),
                           ruleKeyOf("restriction"), ruleKeyOf("seal")};
}  // namespace

Json rowJson(const templateRow& row) {
    Json object = Json::object();
    if (row.indexList == nullptr) return object;
    for (size_t i = 0; i < row.values.size() && i < row.indexList->names.size(); ++i)
        object[row.indexList->names[i]] = row.values[i];
    return object;
}

holder holderOf(role::battleRole& fighter) {
    return {&fighter.buff, &fighter.specialFlag, fighter.id, &fighter};
}
holder holderOf(role::team& side) { return {&side.buff, &side.specialFlag, side.id}; }
holder holderOf(core::battleField& bf) { return {&bf.buff, &bf.specialFlag, bf.id}; }

int64_t nextBuffSerial(core::battleField& bf) { return ++bf.buffSerial; }

int64_t storeBuff(core::battleField& bf, const holder& on, const templateRow& row, int64_t source) {
    role::buffInstance instance;
    instance.serial = nextBuffSerial(bf);
    instance.row = &row;
    instance.startRound = bf.play.roundNum;
    instance.source = source;
    // Base attack does not change in a battle: the placer's restore and bleed go on after it left.
    if (const auto placer = bf.roleMap.find(source); source != 0 && placer != bf.roleMap.end())
        instance.sourceAtk = placer->second->atk;
    role::buffSlots& slots = *on.slots;
    size_t index = 0;
    while (index < slots.size() && slots[index]) ++index;
    if (index == slots.size()) slots.emplace_back();
    slots[index] = instance;
    // The row as JSON is made only for a walk that keeps the command.
    if (view::keeps(bf.play, view::cmd::addBuff::kind))
        view::addBuff(bf.play, *on.specialFlag, on.id, rowJson(row), instance.serial);
    return static_cast<int64_t>(index) + 1;
}

namespace {

// The tables the rules read rows of, found by name once per load.
common::template_::gamedata::tableHandle buffTable{"buff"};

const templateRow* buffRow(int64_t buffId) {
    const templateRow* row = buffTable.row(buffId);
    if (row == nullptr)
        common::system::core::print("buff " + std::to_string(buffId) + " has no row: not placed");
    return row;
}

// Whether a resistBuff row ("2,3": kinds) names one of the kinds of the new buff.
bool immuneBy(const rowList& resists, const templateRow& row) {
    const std::vector<int64_t>& kinds = tables::buff::heldFieldsOf(row).kinds;
    for (const templateRow* resist : resists)
        for (const int64_t kind : tables::buff::heldFieldsOf(*resist).propKinds)
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return true;
    return false;
}

double numberOf(const templateRow& row) {
    return row.rule().number.value_or(0);
}

// The rounds of the buff's first round condition, if it has one.
std::optional<int64_t> roundCondition(const templateRow& row) {
    const auto& conds = tables::buff::heldFieldsOf(row).removeConds;
    if (!conds) return std::nullopt;
    for (const tables::buff::removeCond& cond : *conds)
        if (cond.code == tables::buff::condRounds && !cond.params.empty())
            return static_cast<int64_t>(cond.params[0]);
    return std::nullopt;
}

void placedEffect(core::battleField& bf, role::battleRole& to, const templateRow& row) {
    const std::string& rule = row.rule().propName;
    if (rule == "hp_upR") {
        action::reduceHpCmd(bf, to, nullptr, -numerial::getHpMax(bf, to) * numberOf(row) / 100);
    } else if (rule == "hp_downR") {
        action::reduceHpCmd(bf, to, nullptr, 0);  // brings the HP down to the lowered maximum
    } else if (const std::optional<int64_t> element = tables::buff::heldElement(row)) {
        to.factions = static_cast<int>(*element);
    } else if (rule == "unselected") {
        clear(bf, holderOf(to));
    }
}

void removedEffect(core::battleField& bf, role::battleRole& from, const templateRow& row) {
    const std::string& rule = row.rule().propName;
    // A dying (PREDEAD) holder loses its buffs at its death and still pays the 1 HP, with the
    // draws of its damage reactions. A DEAD one pays nothing: the damage would make it PREDEAD
    // again.
    if (rule == "hp_upR" || rule == "hp_downR") {
        if (from.status != conf::ROLE_STATUS::DEAD) action::reduceHpCmd(bf, from, nullptr, 1);
    } else if (tables::buff::heldElement(row)) {
        from.factions = from.initFactions;
    }
}

void removeWhere(core::battleField& bf, const holder& on,
                 const std::function<bool(const templateRow&)>& matches) {
    std::vector<int64_t> slots;
    for (size_t i = 0; i < on.slots->size(); ++i)
        if (const auto& slot = (*on.slots)[i]; slot && slot->row && matches(*slot->row))
            slots.push_back(static_cast<int64_t>(i) + 1);
    for (const int64_t slot : slots) removeBuff(bf, on, slot);
}

}  // namespace

int64_t addBuff(core::battleField& bf, role::battleRole& from, role::battleRole& to, int64_t buffId,
                double chance) {
    if (to.status == conf::ROLE_STATUS::PREDEAD || to.status == conf::ROLE_STATUS::DEAD)
        return refusedFallen;
    const templateRow* row = buffRow(buffId);
    if (row == nullptr) return refusedNoRow;
    if (immuneBy(getBuffList(bf, to.buff, "resistBuff"), *row)) {
        view::buffEffect(bf.play, to.id, Json("resistBuff"));
        return refusedByBuff;
    }
    if (immuneBy(skill::getPassiveList(bf, to, "resistBuff"), *row)) return refusedByPassive;
    const bool harmful = row->rule().vaiety == tables::buff::harmful;
    if (from.id != to.id && harmful) {
        const std::optional<std::string_view> shield = conf::factionsUnSelectBuff(from.factions);
        if (checkHasBuff(bf, to.buff, "unselected") ||
            (shield && checkHasBuff(bf, to.buff, *shield)))
            return refusedByShield;
    }
    const templateRow* resistance = checkHasBuff(bf, to.buff, "resistance");
    const auto r = static_cast<double>(random::getRandom(bf.sequence, 1, 100));
    if (harmful && resistance != nullptr) {
        const double resisted =
            numberOf(*resistance) + skill::getStackPassivePropNum(bf, to, "resistance", 0);
        if (r > chance - resisted) {
            view::buffEffect(bf.play, to.id, Json("resistance"));
            return refusedResisted;
        }
    } else if (r > chance) {
        return refusedChance;
    }
    const int64_t slot = addBuffCurrent(bf, holderOf(to), from.id, buffId);
    if (slot < 0) return slot;
    if (const std::optional<int64_t> rounds = roundCondition(*row))
        view::buffRoundChange(bf.play, to.id, to.buff[static_cast<size_t>(slot - 1)]->serial,
                              *rounds);
    placedEffect(bf, to, *row);
    return slot;
}

int64_t addBuffCurrent(core::battleField& bf, const holder& on, int64_t fromId, int64_t buffId) {
    const templateRow* row = buffRow(buffId);
    if (row == nullptr) return refusedNoRow;
    std::vector<role::buffInstance> present;
    std::vector<int64_t> slotOf;
    for (size_t i = 0; i < on.slots->size(); ++i)
        if (const auto& slot = (*on.slots)[i]; slot && slot->row) {
            present.push_back(*slot);
            slotOf.push_back(static_cast<int64_t>(i) + 1);
        }
    const tables::buff::stackDecision decision = tables::buff::decideStacking(present, *row);
    if (decision.outcome == tables::buff::stacking::refuse) return refusedLevel;
    if (decision.outcome == tables::buff::stacking::replace)
        removeBuff(bf, on, slotOf[decision.replaced]);
    return storeBuff(bf, on, *row, fromId);
}

int64_t addBattleBuff(core::battleField& bf, int64_t buffId) {
    return addBuffCurrent(bf, holderOf(bf), 0, buffId);
}

int64_t addTeamBuff(core::battleField& bf, role::team& side, int64_t buffId) {
    return addBuffCurrent(bf, holderOf(side), 0, buffId);
}

namespace {

// The rows of the slots' buffs of one rule, named by its text or by its number.
template <class Rule>
rowList buffsOf(const role::buffSlots& slots, const Rule& rule) {
    rowList rows;
    for (const std::optional<role::buffInstance>& slot : slots)
        if (slot && slot->row && slot->row->ruleIs(rule)) rows.push_back(slot->row);
    return rows;
}

std::optional<double> stacked(const rowList& rows) {
    if (rows.empty()) return std::nullopt;
    return tables::buff::combine(rows);
}

// The combination of the slots' buffs of one rule, as the table unit's combine gives it for the
// rows getBuffList gathers. The combat numbers ask for it at every attack: the rows are met in
// place, and only a compounded rule gathers them, in a list this thread keeps, so asking
// allocates nothing (the combination reads table rows only and never asks again while it runs).
template <class Rule>
std::optional<double> stackedOf(const role::buffSlots& slots, const Rule& rule) {
    rowStack::running met;
    for (const std::optional<role::buffInstance>& slot : slots)
        if (slot && slot->row && slot->row->ruleIs(rule)) met.add(*slot->row);
    if (met.first == nullptr) return std::nullopt;
    const rowStack::way how = tables::buff::wayOf(met.first->rule().type);
    if (how != rowStack::way::compounded) return rowStack::combine(how, met);
    thread_local rowList rows;
    rows.clear();
    for (const std::optional<role::buffInstance>& slot : slots)
        if (slot && slot->row && slot->row->ruleIs(rule)) rows.push_back(slot->row);
    return stacked(rows);
}

}  // namespace

rowList getBuffList(const core::battleField&, const role::buffSlots& slots,
                    std::string_view propName) {
    return buffsOf(slots, propName);
}

rowList getBuffList(const core::battleField&, const role::buffSlots& slots,
                    common::template_::ruleKey rule) {
    return buffsOf(slots, rule);
}

namespace {

// The first row buffsOf would give, without gathering the others.
template <class Rule>
const templateRow* firstBuffOf(const role::buffSlots& slots, const Rule& rule) {
    for (const std::optional<role::buffInstance>& slot : slots)
        if (slot && slot->row && slot->row->ruleIs(rule)) return slot->row;
    return nullptr;
}

}  // namespace

const templateRow* checkHasBuff(const core::battleField&, const role::buffSlots& slots,
                                std::string_view propName) {
    return firstBuffOf(slots, propName);
}

const templateRow* checkHasBuff(const core::battleField&, const role::buffSlots& slots,
                                common::template_::ruleKey rule) {
    return firstBuffOf(slots, rule);
}

std::optional<double> getStackBuffPropNum(const core::battleField&, const role::buffSlots& slots,
                                          std::string_view propName) {
    return stackedOf(slots, propName);
}

std::optional<double> getStackBuffPropNum(const core::battleField&, const role::buffSlots& slots,
                                          common::template_::ruleKey rule) {
    return stackedOf(slots, rule);
}

double getStackBuffPropNum(const core::battleField& bf, const role::buffSlots& slots,
                           std::string_view propName, double fallback) {
    return getStackBuffPropNum(bf, slots, propName).value_or(fallback);
}

double getCombBuffPropNum(const rowList& rows, double fallback) {
    if (rows.empty()) return fallback;
    return tables::buff::combine(rows).value_or(fallback);
}

bool hasStopBuff(const core::battleField&, const role::battleRole& fighter) {
    for (const std::optional<role::buffInstance>& slot : fighter.buff)
        if (slot && slot->row &&
            std::find(stopRules.begin(), stopRules.end(), slot->row->rule().key) != stopRules.end())
            return true;
    return false;
}

void removeBuff(core::battleField& bf, const holder& on, int64_t slot) {
    role::buffSlots& slots = *on.slots;
    if (slot < 1 || slot > static_cast<int64_t>(slots.size())) return;
    std::optional<role::buffInstance>& entry = slots[static_cast<size_t>(slot - 1)];
    if (!entry) return;
    view::removeBuff(bf.play, *on.specialFlag, on.id, entry->serial);
    const templateRow* row = entry->row;
    entry.reset();
    if (on.fighter != nullptr && row != nullptr) removedEffect(bf, *on.fighter, *row);
}

void clearAll(core::battleField& bf, const holder& on) {
    std::vector<int64_t> filled;
    for (size_t i = 0; i < on.slots->size(); ++i)
        if ((*on.slots)[i]) filled.push_back(static_cast<int64_t>(i) + 1);
    for (const int64_t slot : filled) removeBuff(bf, on, slot);
}

void clear(core::battleField& bf, const holder& on) {
    removeWhere(bf, on, [](const templateRow& row) {
        return row.rule().vaiety == tables::buff::harmful;
    });
}

void clearX(core::battleField& bf, const holder& on) {
    removeWhere(bf, on, [](const templateRow& row) {
        return row.rule().vaiety == tables::buff::beneficial;
    });
}

void clearBuffWithType(core::battleField& bf, const holder& on, std::string_view kinds) {
    const std::vector<int64_t> wanted = tables::buff::decodeTypeList(kinds);
    removeWhere(bf, on, [&](const templateRow& row) {
        for (const int64_t kind : wanted)
            if (tables::buff::hasKind(row, kind)) return true;
        return false;
    });
}

void clearById(core::battleField& bf, const holder& on, int64_t buffId) {
    removeWhere(bf, on, [&](const templateRow& row) { return row.integer("id") == buffId; });
}

namespace {

bool fallen(const role::battleRole& f) {
    return f.status == conf::ROLE_STATUS::PREDEAD || f.status == conf::ROLE_STATUS::DEAD;
}

role::team* sideHolding(core::battleField& bf, const holder& on) {
    if (on.slots == &bf.team1.buff) return &bf.team1;
    if (on.slots == &bf.team2.buff) return &bf.team2;
    return nullptr;
}

// Damage from a buff with no attacker, shown, and the death it may bring.
void buffDamage(core::battleField& bf, role::battleRole& f, double amount, const char* rule) {
    action::reduceHpCmd(bf, f, nullptr, amount);
    view::buffEffect(bf.play, f.id, Json(rule));
    view::beHurtCmd(bf.play, f.id, std::nullopt, bf.play.time, f.hurtTime, Json(true));
    view::damageEffect(bf.play, f.id, std::nullopt, f.factions, 1, amount);
    if (f.status == conf::ROLE_STATUS::PREDEAD) action::dead(bf, f);
}

void buffHeal(core::battleField& bf, role::battleRole& f, double amount, const char* rule) {
    action::reduceHpCmd(bf, f, nullptr, -amount);
    view::damageEffect(bf.play, f.id, std::nullopt, f.factions, 1, -amount);
    view::buffEffect(bf.play, f.id, Json(rule));
}

void roundEffect(core::battleField& bf, const holder& on, role::buffInstance& buff) {
    const templateRow& row = *buff.row;
    const std::string& rule = row.rule().propName;
    const double value = numberOf(row);
    if (role::team* side = sideHolding(bf, on)) {
        if (rule == "changToColor") {
            for (int64_t i = 0; i < static_cast<int64_t>(value); ++i)
                swapLogic::changeToColor(bf.board, bf.swapData);
            view::swapChangeEffect(bf.play);
        } else if (rule == "addSpRandom") {
            const int64_t r = random::getRandom(bf.sequence, 1, 10);
            std::vector<role::battleRole*> living;
            for (int i = 1; i <= role::slotCount; ++i)
                if (role::battleRole* member = role::slot(*side, i); member && !fallen(*member))
                    living.push_back(member);
            if (living.empty()) {
                common::system::core::print("addSpRandom on side " + std::to_string(side->id) +
                                            ": nobody stands, no SP given");
                return;
            }
            role::battleRole& lucky = *living[static_cast<size_t>((r - 1) % std::ssize(living))];
            action::changeSp(bf, lucky, value);
            view::beHurtCmd(bf.play, lucky.id, std::nullopt, bf.play.time, lucky.hurtTime,
                            Json(true));
            view::nextActionDelay(bf.play, 1);
        } else if (rule == "hostHurt") {
            role::team& other = side == &bf.team1 ? bf.team2 : bf.team1;
            for (int i = 1; i <= role::slotCount; ++i)
                if (role::battleRole* member = role::slot(other, i); member && !fallen(*member))
                    buffDamage(bf, *member, std::floor(member->hp * value / 100), "hostHurt");
        }
        return;
    }
    role::battleRole* f = on.fighter;
    if (f == nullptr) return;  // the battle's buffs have no per-round rule
    if (rule == "spRoundAdd") action::changeSp(bf, *f, value);
    if (rule == "restore") buffHeal(bf, *f, buff.sourceAtk * 0.01 * value, "restore");
    if (rule == "restoreR")
        buffHeal(bf, *f, std::floor(numerial::getHpMax(bf, *f) * value / 100), "restoreR");
    if (rule == "bleed") buffDamage(bf, *f, buff.sourceAtk * value / 100, "bleed");
    if (rule == "position") buffDamage(bf, *f, value, "position");
    if (rule == "bleedR") buffDamage(bf, *f, f->hp * value / 100, "bleedR");
}

// Whether the slot holds a buff its holder's round check has not yet reached in this round.
bool checkDue(const std::optional<role::buffInstance>& slot, int64_t round) {
    return slot && slot->row != nullptr && slot->lastCheckRound != round;
}

// The round check of a holder with a buff to check; apart from checkBuff, so that the check of a
// holder without one (most fighters, sides and battles at most round ends) sets up nothing.
[[gnu::noinline]] void checkDueBuffs(core::battleField& bf, const holder& on) {
    const int64_t round = bf.play.roundNum;
    std::vector<int64_t> ending;
    for (size_t i = 0; i < on.slots->size(); ++i) {
        if (on.fighter != nullptr && fallen(*on.fighter)) break;
        std::optional<role::buffInstance>& slot = (*on.slots)[i];
        if (!checkDue(slot, round)) continue;
        slot->lastCheckRound = round;
        const int64_t serial = slot->serial;
        roundEffect(bf, on, *slot);
        if (on.fighter != nullptr && on.fighter->status == conf::ROLE_STATUS::DEAD) break;
        // The effect may have changed the holder's slots: go on only with the same buff.
        std::optional<role::buffInstance>& still = (*on.slots)[i];
        if (!still || still->serial != serial) continue;
        if (cond::buffRemoveCond(bf, on.fighter, *still))
            ending.push_back(static_cast<int64_t>(i) + 1);
        else if (const std::optional<int64_t> left = cond::checkRemoveRound(bf, *still))
            view::buffRoundChange(bf.play, on.id, serial, *left);
    }
    for (const int64_t slot : ending) removeBuff(bf, on, slot);
}

}  // namespace

void checkBuff(core::battleField& bf, const holder& on) {
    // A plain walk: the lists are short, mostly empty, and std::any_of's unrolled search costs
    // more than it saves on them.
    const int64_t round = bf.play.roundNum;
    for (const std::optional<role::buffInstance>& slot : *on.slots)
        if (checkDue(slot, round)) return checkDueBuffs(bf, on);
}

}  // namespace battle::buff
