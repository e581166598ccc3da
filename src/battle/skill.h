// Skills and passives of the fighters: the cast of an active skill, and the passives: the lists
// they are installed in (the battle's, each side's and each fighter's own), the lookups the
// other rules make by rule name (`propName`) for a fighter, a side or the battle, alone or
// together with the fighter's buffs of the same name, the combination of several rows of one
// rule, the chance test and the dodge. Owns no state of its own; every lookup walks the lists
// again, so an element change or a source's death counts at the next lookup.
//
// A team-list entry reaches a fighter when its filter is empty or the fighter's current element
// (a goddess's element 0 reaches all), and only while its source stands: a source that is PREDEAD,
// DEAD or no longer in the battle's fighter map counts as dead, a goddess (-999999) never.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "battle/role.h"
#include "battle/task.h"
#include "common/template/templateRow.h"

namespace battle::core {
struct battleField;
}

namespace battle::skill {

using common::template_::templateRow;
using rowList = std::vector<const templateRow*>;

// Casts skill `skillId` by the fighter, inside its thread: its targets by the row's target class,
// the caster's run to its main target, the cast's timeline, the rule's board change, its amount
// and effect on every target at every release point of the animation, the cast's buffs and the
// deaths it leaves. `parm` is the board position the player chose (none: row 4, column 4).
task::Task<void> skillAttack(core::battleField& bf, role::battleRole& role, int64_t skillId,
                             std::optional<conf::Cell> parm);

// Installs the fighter's passives (a badge fighter's `initPassive` ids, a monster's row
// `passive`) in the lists their target class names, with the buffs they give; -1 for a monster
// without passives, else 0. A goddess's passives the same way, under the id -999999.
int initPassive(core::battleField& bf, role::battleRole& role);
void initPassive(core::battleField& bf, role::goddess& goddess);

// The per-round pass at each new round: side 1's fighters then side 2's, in slot order, every one
// that is not DEAD (a PREDEAD one is still served): its restoreR heal, then its roundBuff timers.
void checkPassive(core::battleField& bf);
void checkRestoreR(core::battleField& bf, role::battleRole& role);
// A roundBuff of period P fires when P - 1 + the round it last fired is below the current round:
// `buff1` on its owner, `buff2` on the fighters fixed when it was installed that are still in the
// battle.
void checkRoundBuff(core::battleField& bf, role::battleRole& role);
// Adds the fighter's spRoundAdd; the per-round pass does not call it.
void checkSpAdd(core::battleField& bf, role::battleRole& role);

// Whether the source of an entry counts as dead.
bool isDeadSource(const core::battleField& bf, int64_t ownerId);

// For one fighter: its own entries of the rule, then its side's that reach it.
rowList getPassiveList(const core::battleField& bf, const role::battleRole& role,
                       std::string_view propName);
// The same with the rule named by its number (common::template_::ruleKeyOf), for the lookups
// the combat numbers run at every attack.
rowList getPassiveList(const core::battleField& bf, const role::battleRole& role,
                       common::template_::ruleKey rule);
std::optional<double> getStackPassivePropNum(const core::battleField& bf,
                                             const role::battleRole& role,
                                             std::string_view propName);
double getStackPassivePropNum(const core::battleField& bf, const role::battleRole& role,
                              std::string_view propName, double fallback);
// The same with the rule named by its number: every rule the battle asks for while it runs is
// numbered once, in the unit that asks.
std::optional<double> getStackPassivePropNum(const core::battleField& bf,
                                             const role::battleRole& role,
                                             common::template_::ruleKey rule);
double getStackPassivePropNum(const core::battleField& bf, const role::battleRole& role,
                              common::template_::ruleKey rule, double fallback);
// The fighter's passive rows of the rule, then the rows of its buffs of the rule (rules read row
// by row, passives first).
rowList getPassiveThenBuffList(const core::battleField& bf, const role::battleRole& role,
                               std::string_view propName);
rowList getPassiveThenBuffList(const core::battleField& bf, const role::battleRole& role,
                               common::template_::ruleKey rule);
// The row id of the first such row; 0 when there is none.
int64_t checkHasPassiveSkill(const core::battleField& bf, const role::battleRole& role,
                             std::string_view propName);
int64_t checkHasPassiveSkill(const core::battleField& bf, const role::battleRole& role,
                             common::template_::ruleKey rule);

// A side's list (no element filter) and the battle's list, their sources standing.
double getTeamLinkPassivePropNum(const core::battleField& bf, const role::team& side,
                                 std::string_view propName, double fallback);
double getTeamLinkPassivePropNum(const core::battleField& bf, const role::team& side,
                                 common::template_::ruleKey rule, double fallback);
rowList getLinkPassiveSkillList(const core::battleField& bf, std::string_view propName);
double getLinkPassivePropNum(const core::battleField& bf, std::string_view propName,
                             double fallback);

// Passives and the fighter's buffs of the same rule together.
double getBuffPassiveAdd(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback);
double getBuffPassiveAdd(const core::battleField& bf, const role::battleRole& role,
                         common::template_::ruleKey rule, double fallback);
// Up to 64 rules that one formula reads, with the bits each rule number stands for (bit i for
// rules[i]), made once: the combat numbers ask which of them a fighter holds several thousand
// times a battle, and a row is then marked by one look-up whatever the number of rules.
struct ruleSet {
    std::vector<common::template_::ruleKey> rules;
    std::vector<uint64_t> bitsByKey;  // by rule number, up to the highest of the rules

    explicit ruleSet(std::span<const common::template_::ruleKey> read);
    // A rule numbered after the set was made is none of its rules.
    uint64_t bitsOf(common::template_::ruleKey key) const {
        return key < bitsByKey.size() ? bitsByKey[key] : 0;
    }
};
// Which of the rules the fighter's passives, its side's passives or its buffs hold at all: bit i
// stands for rules[i]. One pass over the lists, whatever the number of rules; a rule without its
// bit has no row for getPassiveList, getPassiveThenBuffList or getBuffPassiveAdd (a set bit says
// only that a row may count: those lookups still filter).
uint64_t rulesHeld(const core::battleField& bf, const role::battleRole& role, const ruleSet& rules);
double getBuffPassiveMin(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback);
double getBuffPassiveMin(const core::battleField& bf, const role::battleRole& role,
                         common::template_::ruleKey rule, double fallback);
double getBuffPassiveMax(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback);
// The chance test: the passive value, then (when it is not above 0 or its draw failed) the buff
// value; a draw of 1 to 100 for each value above 0, passing below the value.
bool getBuffPassiveRandomResult(core::battleField& bf, const role::battleRole& role,
                                std::string_view propName);
bool getBuffPassiveRandomResult(core::battleField& bf, const role::battleRole& role,
                                common::template_::ruleKey rule);

// The combination of a list of passive rows; the fallback for none.
double getCombPassivePropNum(const rowList& rows, double fallback);

// The number of a `propNum` text, or for "a;b" both numbers; 0 for a text that holds none.
struct propNumValue {
    double first = 0;
    std::optional<double> second;
};
propNumValue getPropNumInt(std::string_view propNum);
// The same of a row's `propNum`, decoded once with the row.
propNumValue getPropNumInt(const templateRow& row);
propNumValue getPassivePropNumInt(int64_t passiveId);

// Whether the hurter escapes the attacker's attack of this kind; pushes `dodge` when it does.
bool canDodge(core::battleField& bf, conf::ATTACK_TYPE attackType, const role::battleRole& attacker,
              const role::battleRole& hurter);

// Takes out the entries the fighter brought: from every list (a revival installs them again),
// or from both sides' lists only (its death).
enum class passiveScope { everywhere, teams };
void removePassivesOf(core::battleField& bf, int64_t ownerId, passiveScope scope);

}  // namespace battle::skill
