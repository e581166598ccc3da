// Buffs placed on fighters, sides and the battle; see buff.h.
#include "battle/buff.h"

#include "battle/core.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/buff.h"
#include "common/template/gamedata.h"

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
    return {&fighter.buff, fighter.specialFlag, fighter.id};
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

void addBuff(core::battleField&, role::battleRole&, role::battleRole&, int64_t, double) {}

int64_t addTeamBuff(core::battleField& bf, role::team& side, int64_t buffId) {
    const templateRow* row = common::template_::gamedata::row("buff", buffId);
    if (row == nullptr) {
        common::system::core::print("buff " + std::to_string(buffId) + " has no row: side " +
                                    std::to_string(side.id) + " gets nothing");
        return -11;
    }
    return storeBuff(bf, holderOf(side), *row, 0);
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
    entry.reset();
}

void clearAll(core::battleField& bf, const holder& on) {
    std::vector<int64_t> filled;
    for (size_t i = 0; i < on.slots->size(); ++i)
        if ((*on.slots)[i]) filled.push_back(static_cast<int64_t>(i) + 1);
    for (const int64_t slot : filled) removeBuff(bf, on, slot);
}

}  // namespace battle::buff
