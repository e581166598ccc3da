// Buffs placed on fighters, sides and the battle. This half holds the storage and the lookups:
// each holder's numbered slots (a removed buff empties its slot, and the next buff placed takes
// the first empty one), the battle's serial numbers, the lookups by rule name (`propName`) in slot
// order, the combination of several rows of one rule and the stopping buffs. Placing a buff with
// its tests, its effects and their undoing, and the per-round check come with the buff rules.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/role.h"
#include "common/template/templateRow.h"

namespace battle::core {
struct battleField;
}

namespace battle::buff {

using common::template_::templateRow;
using rowList = std::vector<const templateRow*>;

// A holder of buffs: its slots, the kind its buff commands carry ("role", "team" or "battle")
// and its id. The kind is the holder's own text, pointed to: a fighter's every turn makes a
// holder to check its buffs, and a copy of the text made nothing but work.
struct holder {
    role::buffSlots* slots = nullptr;
    const std::string* specialFlag = nullptr;
    int64_t id = 0;
    role::battleRole* fighter = nullptr;  // a fighter holder: the undo effects act on it
};
// A table row as the JSON object the view commands carry (field names as in the table).
Json rowJson(const templateRow& row);

holder holderOf(role::battleRole& fighter);
holder holderOf(role::team& side);
holder holderOf(core::battleField& bf);

// The next buff serial number of the battle; the first is 2.
int64_t nextBuffSerial(core::battleField& bf);

// Stores a buff of the row, placed by fighter `source` (0: none), in the holder's first empty
// slot with the next serial and the current round, and pushes its `addBuff` command. Returns the
// slot number (from 1).
int64_t storeBuff(core::battleField& bf, const holder& on, const templateRow& row, int64_t source);

// Refusal codes of `addBuff` and `addBuffCurrent`.
inline constexpr int64_t refusedFallen = -1;     // the target is PREDEAD or DEAD
inline constexpr int64_t refusedByBuff = -2;     // immune by a resistBuff buff
inline constexpr int64_t refusedByPassive = -3;  // immune by a resistBuff passive
inline constexpr int64_t refusedByShield = -4;   // an enemy's harmful buff on a shielded target
inline constexpr int64_t refusedResisted = -5;
inline constexpr int64_t refusedChance = -6;
inline constexpr int64_t refusedLevel = -7;  // its group holds an equal or higher level
inline constexpr int64_t refusedNoRow = -11;

// Places buff `buffId` cast by `from` on `to` with the chance in percent: the immunities, the
// shields, one chance draw (from that step on, always exactly one), the stacking of its group,
// the rounds-left command and its immediate effect. The slot (from 1) or a refusal code.
int64_t addBuff(core::battleField& bf, role::battleRole& from, role::battleRole& to, int64_t buffId,
                double chance);
// Places the buff on any holder with only the stacking test; the slot, or -7 or -11.
int64_t addBuffCurrent(core::battleField& bf, const holder& on, int64_t fromId, int64_t buffId);
int64_t addBattleBuff(core::battleField& bf, int64_t buffId);

// Places buff `buffId` on the side itself, with no placer: the slot number, or -11 for a buff
// without a row (printed).
int64_t addTeamBuff(core::battleField& bf, role::team& side, int64_t buffId);

// The rows of the holder's buffs of the rule, in slot order.
rowList getBuffList(const core::battleField& bf, const role::buffSlots& slots,
                    std::string_view propName);
// The same with the rule named by its number (common::template_::ruleKeyOf).
rowList getBuffList(const core::battleField& bf, const role::buffSlots& slots,
                    common::template_::ruleKey rule);
// The first of them; nothing when there is none.
const templateRow* checkHasBuff(const core::battleField& bf, const role::buffSlots& slots,
                                std::string_view propName);
const templateRow* checkHasBuff(const core::battleField& bf, const role::buffSlots& slots,
                                common::template_::ruleKey rule);
std::optional<double> getStackBuffPropNum(const core::battleField& bf, const role::buffSlots& slots,
                                          std::string_view propName);
std::optional<double> getStackBuffPropNum(const core::battleField& bf, const role::buffSlots& slots,
                                          common::template_::ruleKey rule);
double getStackBuffPropNum(const core::battleField& bf, const role::buffSlots& slots,
                           std::string_view propName, double fallback);
double getCombBuffPropNum(const rowList& rows, double fallback);
// The fighter holds a buff of rule frozen, petrifaction, restriction or seal.
bool hasStopBuff(const core::battleField& bf, const role::battleRole& fighter);

// Removes the buff in slot `slot` (from 1): its `removeBuff` command, the slot is emptied, then
// its undo effect on a fighter holder (a lost HP buff costs 1 HP, an element buff gives the
// initial element back). An empty or unknown slot does nothing.
void removeBuff(core::battleField& bf, const holder& on, int64_t slot);
// Removes every buff, in slot order.
void clearAll(core::battleField& bf, const holder& on);
// The cleansing operations: every buff of variety 2 (harmful), of variety 1, whose `typeList`
// holds one of the kinds in `kinds` ("1,4"), or of row `buffId`; collected first, then removed
// in slot order.
void clear(core::battleField& bf, const holder& on);
void clearX(core::battleField& bf, const holder& on);
void clearBuffWithType(core::battleField& bf, const holder& on, std::string_view kinds);
void clearById(core::battleField& bf, const holder& on, int64_t buffId);

// The per-round check of one holder (a fighter, a side or the battle): each buff not yet checked
// this round acts (heals, damage, SP, board changes), then goes when one of its removal
// conditions holds, else shows its rounds left. The walk stops when the holder dies of it.
void checkBuff(core::battleField& bf, const holder& on);

}  // namespace battle::buff
