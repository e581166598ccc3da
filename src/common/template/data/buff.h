// The buff table: one row per level of each timed state that a battle puts on a fighter or a team
// (attack, defence and HP changes, damage cuts and caps, heals and damage over rounds, seals,
// shields, immunities, element changes, board rates). Rows are read through the data root as
// "buff". Here too: the decoders of `buffRemoveCond` and `typeList`, the record of a buff on its
// holder, and the pure rules the battle calls: stacking and combination by `type`, the removal
// test, the landing roll and what a property does to its holder's element.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"
#include "common/template/rowStack.h"

namespace common::template_::data::buff {

// The table's fields in position order.
const Schema& schema();

// Harm classes (`vaiety`).
inline constexpr int64_t beneficial = 1;
inline constexpr int64_t harmful = 2;

// Buff kinds (`typeList`), the codes that `resistBuff` immunities name.
inline constexpr int64_t kindBurn = 1;
inline constexpr int64_t kindArmourBreak = 2;
inline constexpr int64_t kindWeakness = 3;
inline constexpr int64_t kindPoison = 4;
inline constexpr int64_t kindStun = 5;

// Removal condition codes, shared with the battle's condition evaluator.
inline constexpr int64_t condRounds = 0;     // the round number reaches start round + N
inline constexpr int64_t condFewAllies = 3;  // fewer than N of the holder's team alive

// One buff on a fighter or on a battle team.
struct buffInstance {
    int64_t serial = 0;                     // the battle's buff serial number
    const templateRow* row = nullptr;       // the buff table row
    int64_t startRound = 0;                 // the round in which it was put
    int64_t source = 0;                     // the fighter that put it
    double sourceAtk = 0;                   // that fighter's base attack when it put it
    std::optional<int64_t> lastCheckRound;  // the round of its last per-round check
    int64_t lastNormalReleaseTime = 0;      // the holder's attack count when `atkTime` last held
};

struct removeCond {
    int64_t code = 0;
    std::vector<double> params;
};

// "0,3" or "0,3;3,2": conditions joined by ";", each a code and its parameters joined by ",".
// "" is no condition. Nothing, with the reason in why, when a piece is not a number, or when a
// code or the round count of a round condition is not a whole number within ±2^53 ("0,1e300").
std::optional<std::vector<removeCond>> decodeRemoveCond(std::string_view text,
                                                        std::string* why = nullptr);

// "1" or "2,3": the buff's kinds; "" none. Pieces that are not whole numbers are left out.
std::vector<int64_t> decodeTypeList(std::string_view text);

// The fields of a row that its holder's checks read while a battle runs, as the decoders above
// give them from the named fields, decoded once and kept beside the row (made again after the
// row's `set`): the round checks decoded the conditions at each look.
struct heldFields {
    std::optional<std::vector<removeCond>> removeConds;  // decodeRemoveCond of `buffRemoveCond`
    std::vector<int64_t> kinds;                          // decodeTypeList of `typeList`
    std::vector<int64_t> propKinds;                      // decodeTypeList of `propNum`
};
const heldFields& heldFieldsOf(const templateRow& buff);

bool hasKind(const templateRow& buff, int64_t kind);

// The removal test at a per-round check of the holder: any condition that holds removes the buff.
// livingTeam counts the living members of the holder's team, the holder included. Codes other
// than 0 and 3 never hold here. A row whose conditions do not decode is printed ("buff 7
// buffRemoveCond: ...") and never removed by them, nor shows remaining rounds.
bool shouldRemove(const std::vector<removeCond>& conds, int64_t startRound, int64_t currentRound,
                  int64_t livingTeam);
bool shouldRemove(const buffInstance& buff, int64_t currentRound, int64_t livingTeam);

// The rounds shown over a round-limited buff's icon: N + start round - current round; nothing for
// a buff without a round condition.
std::optional<int64_t> remainingRounds(const buffInstance& buff, int64_t currentRound);

// Stacking by the new buff's `type`, against the first buff of the holder of the same `group`:
// type 2 refuses when that buff's level is at least the new one's, else replaces it; type 3
// replaces it whatever its level; every other type adds beside it.
enum class stacking { add, refuse, replace };
struct stackDecision {
    stacking outcome = stacking::add;
    std::size_t replaced = 0;  // index in the holder's list, for replace
};
stackDecision decideStacking(const std::vector<buffInstance>& holderBuffs,
                             const templateRow& newBuff);

// The combined value of the holder's buffs of one property, in list order; the first one's type
// governs: 1 or 3 the highest level (the first among equal levels), 2 the sum, 4 compounded
// (largest whole, each further value v multiplies by (100 + v) / 100, rounded down at the end).
// Nothing for no buffs, or a first type that no rule combines (0, 5, 6).
std::optional<double> combine(const std::vector<const templateRow*>& buffsOfProperty);
// The way of combining that a first buff of this type picks (as `combine` reads it).
rowStack::way wayOf(int64_t type);

// The landing roll (1 to 100): it lands at most at the chance, less the resistance. resistance is
// the holder's total resistance when it carries a `resistance` buff, nothing otherwise; it only
// acts on harmful buffs.
bool lands(int64_t roll, int64_t chance, bool isHarmful, std::optional<double> resistance);

// The element an `unselected`-like shield guards against: 2 for `fireUnselected`, 1 for
// `windUnselected`, 3 for `woodUnselected`, 0 (every source) for `unselected`; nothing otherwise.
std::optional<int64_t> shieldElement(std::string_view propName);

// The element that the holder counts as while the buff holds: `frozen` 1, `restriction` 2,
// `petrifaction` 3, `factionsChange` its value; nothing for other properties.
std::optional<int64_t> heldElement(const templateRow& buff);

// Where a buff goes on a battle team rather than on its members: of the goddess skill's buffs,
// `changToColor`, `addSpRandom` and `hostHurt`; of a skill's `buff3`, `addTypeRate`.
bool isGoddessTeamProperty(std::string_view propName);
bool isSkillTeamProperty(std::string_view propName);

}  // namespace common::template_::data::buff
