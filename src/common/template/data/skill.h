// The skill table: one row per form of each active skill of badges, monsters and magic stones.
// Rows are read through the data root (common/template/gamedata.h) as "skill". Here too: the
// skill and SP cost of a badge at a skill level (fighter building, the badge screens and the
// dungeon team panel read it), the highest badge skill level, the kinds that ask for a board cell
// first, and the decoder of the `propNum` parameter texts. The table itself is never written.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::skill {

// The table's fields in position order.
const Schema& schema();

// Whom a skill strikes (`targetClass`).
inline constexpr int64_t targetNone = -1;
inline constexpr int64_t targetSelf = 0;
inline constexpr int64_t targetOneEnemy = 1;
inline constexpr int64_t targetTeamOfElement = 2;
inline constexpr int64_t targetTeam = 3;
inline constexpr int64_t targetAllEnemies = 4;

// The cell a board-targeted skill uses when it is cast without a chosen cell.
inline constexpr int64_t defaultCellRow = 4;
inline constexpr int64_t defaultCellColumn = 4;

// The kinds the player casts on a chosen board cell: "blow", "selectChange", "changTo", "burst".
bool needsChosenCell(std::string_view propName);

// The skill a badge casts at a badge skill level, with its cost (the fighter's SP maximum and the
// SP its skill needs).
struct badgeSkillInfo {
    const templateRow* skill = nullptr;  // the row cast: the first skill, or the second once awake
    const templateRow* first = nullptr;
    const templateRow* second = nullptr;  // the second skill's row, when the badge has one
    int64_t firstLevel = 0;
    int64_t secondLevel = 0;  // 0 while the second skill sleeps
    int64_t cost = 0;
};
// badge is the badge's template row (`skill`, `skill2`); skillLv its skill level, absent 1 (0
// stays 0 and costs one `reduceSp` more than level 1).
// Nothing when `skill` names no row: the badge has no active skill. The first skill stands at
// min(level, its `lvLimit`); from its `lvLimit` on the second skill is cast at level
// level - `lvLimit` + 1 (at most its own `lvLimit`) and costs on top of the first's lowest cost.
// A `skill2` that names no row is printed and the badge casts its first skill.
std::optional<badgeSkillInfo> badgeSkill(const templateRow& badge, std::optional<int64_t> skillLv);
// The highest skill level strengthening can reach: the first skill's `lvLimit`, plus the
// second's `lvLimit` - 1 for a badge with a second skill; 0 without an active skill.
int64_t highestSkillLevel(const templateRow& badge);

// A `propNum` text as its parts (";") of numbers (","): "1,4;300" gives {{1, 4}, {300}}; "" none.
// Nothing when a piece is not a number.
std::optional<std::vector<std::vector<double>>> decodePropNum(std::string_view text,
                                                              std::string* why = nullptr);
// The row's `propNum` decoded; a fault names the row and the field (printed).
std::optional<std::vector<std::vector<double>>> propNum(const templateRow& skill,
                                                        std::string* error = nullptr);

// The image popped over each target at the first strike: "skill/1p.png"; "" for none.
std::string specialPngFile(const templateRow& skill);

// The fields of a row that a cast reads while a battle runs, as the named readings give them,
// decoded once and kept beside the row (made again after the row's `set`): a cast read them by
// field name, and its parameters were decoded again at each cast.
struct castFields {
    std::string name;                     // text("name")
    std::string sound;                    // text("sound")
    int64_t skillres = 0;                 // integer("skillres")
    std::optional<int64_t> hurtAnim;      // the whole number of text("skillhurtanimid")
    int64_t blowNum = 0;                  // integer("blowNum")
    int64_t noMove = 0;                   // integer("noMove")
    std::string specialPng;               // specialPngFile
    // The SP a cast needs at level 1 and the SP each level above it takes off, and the highest
    // level: every badge fighter's set-up reads them.
    int64_t needSp = 0;    // integer("needSp")
    int64_t reduceSp = 0;  // integer("reduceSp")
    int64_t lvLimit = 0;   // integer("lvLimit")
    // decodePropNum of the row's `propNum`; nothing when it does not decode, and `fault` says why.
    std::optional<std::vector<std::vector<double>>> parts;
    std::string fault;
};
const castFields& castFieldsOf(const templateRow& skill);

}  // namespace common::template_::data::skill
