// Buffs placed on fighters, sides and the battle; see buff.h.
#include "battle/buff.h"

#include <algorithm>
#include <functional>

#include "battle/action.h"
#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/skill.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/buff.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace battle::buff {

namespace {
namespace tables = common::template_::data;
}  // namespace

Json rowJson(const templateRow& row) {
    Json object = Json::object();
    if (row.indexList == nullptr) return object;
    for (size_t i = 0; i < row.values.size() && i < row.indexList->names.size(); ++i)
        object[row.indexList->names[i]] = row.values[i];
    return object;
}

holder holderOf(role::battleRole& fighter) {
    return {&fighter.buff, fighter.specialFlag, fighter.id, &fighter};
}
holder holderOf(role::team& side) { return {&side.buff, side.specialFlag, side.id}; }
holder holderOf(core::battleField& bf) { return {&bf.buff, bf.specialFlag, bf.id}; }

int64_t nextBuffSerial(core::battleField& bf) { return ++bf.buffSerial; }

int64_t storeBuff(core::battleField& bf, const holder& on, const templateRow& row, int64_t source) {
    role::buffInstance instance;
    instance.serial = nextBuffSerial(bf);
    instance.row = &row;
    instance.startRound = bf.play.roundNum;
    instance.source = source;
    role::buffSlots& slots = *on.slots;
    size_t index = 0;
    while (index < slots.size() && slots[index]) ++index;
    if (index == slots.size()) slots.emplace_back();
    slots[index] = instance;
    view::addBuff(bf.play, on.specialFlag, on.id, rowJson(row), instance.serial);
    return static_cast<int64_t>(index) + 1;
}

namespace {

const templateRow* buffRow(int64_t buffId) {
    const templateRow* row = common::template_::gamedata::row("buff", buffId);
    if (row == nullptr)
        common::system::core::print("buff " + std::to_string(buffId) + " has no row: not placed");
    return row;
}

// Whether a resistBuff row ("2,3": kinds) names one of the kinds of the new buff.
bool immuneBy(const rowList& resists, const templateRow& row) {
    const std::vector<int64_t> kinds = tables::buff::decodeTypeList(row.text("typeList"));
    for (const templateRow* resist : resists)
        for (const int64_t kind : tables::buff::decodeTypeList(resist->text("propNum")))
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return true;
    return false;
}

double numberOf(const templateRow& row) {
    return common::template_::listtext::toNumber(row.text("propNum")).value_or(0);
}

// The rounds of the buff's first round condition, if it has one.
std::optional<int64_t> roundCondition(const templateRow& row) {
    const auto conds = tables::buff::decodeRemoveCond(row.text("buffRemoveCond"));
    if (!conds) return std::nullopt;
    for (const tables::buff::removeCond& cond : *conds)
        if (cond.code == tables::buff::condRounds && !cond.params.empty())
            return static_cast<int64_t>(cond.params[0]);
    return std::nullopt;
}

void placedEffect(core::battleField& bf, role::battleRole& to, const templateRow& row) {
    const std::string rule = row.text("propName");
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
    const std::string rule = row.text("propName");
    // A fallen holder loses its buffs at its death; it takes no more damage for them.
    const bool fallen =
        from.status == conf::ROLE_STATUS::PREDEAD || from.status == conf::ROLE_STATUS::DEAD;
    if (rule == "hp_upR" || rule == "hp_downR") {
        if (!fallen) action::reduceHpCmd(bf, from, nullptr, 1);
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
    const bool harmful = row->integer("vaiety") == tables::buff::harmful;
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

rowList getBuffList(const core::battleField&, const role::buffSlots& slots,
                    std::string_view propName) {
    rowList rows;
    for (const std::optional<role::buffInstance>& slot : slots)
        if (slot && slot->row && slot->row->text("propName") == propName) rows.push_back(slot->row);
    return rows;
}

const templateRow* checkHasBuff(const core::battleField& bf, const role::buffSlots& slots,
                                std::string_view propName) {
    const rowList rows = getBuffList(bf, slots, propName);
    return rows.empty() ? nullptr : rows.front();
}

std::optional<double> getStackBuffPropNum(const core::battleField& bf, const role::buffSlots& slots,
                                          std::string_view propName) {
    const rowList rows = getBuffList(bf, slots, propName);
    if (rows.empty()) return std::nullopt;
    return tables::buff::combine(rows);
}

double getStackBuffPropNum(const core::battleField& bf, const role::buffSlots& slots,
                           std::string_view propName, double fallback) {
    return getStackBuffPropNum(bf, slots, propName).value_or(fallback);
}

double getCombBuffPropNum(const rowList& rows, double fallback) {
    if (rows.empty()) return fallback;
    return tables::buff::combine(rows).value_or(fallback);
}

bool hasStopBuff(const core::battleField& bf, const role::battleRole& fighter) {
    for (const char* rule : {"frozen", "petrifaction", "restriction", "seal"})
        if (checkHasBuff(bf, fighter.buff, rule)) return true;
    return false;
}

void removeBuff(core::battleField& bf, const holder& on, int64_t slot) {
    role::buffSlots& slots = *on.slots;
    if (slot < 1 || slot > static_cast<int64_t>(slots.size())) return;
    std::optional<role::buffInstance>& entry = slots[static_cast<size_t>(slot - 1)];
    if (!entry) return;
    view::removeBuff(bf.play, on.specialFlag, on.id, entry->serial);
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
        return row.integer("vaiety") == tables::buff::harmful;
    });
}

}  // namespace battle::buff
