// The monster templates that campaign, tutorial and dungeon battles fight.
// Rows are read through the data root (common/template/gamedata.h) as "battleMonster". Here too:
// the decoders of a row's list texts (the four drop lists with their weight total and combined
// chance, `skill_list`, `passive`, `mpDrop`), the conditions of the monster skills, the gold that
// a hit pays and the second-level bonus, the figure paths, and the fields a monster's set-up reads
// kept decoded beside the row. The battle's monster set-up calls these; the table itself is never
// written.
//
// A text that does not decode gives nothing: the plain decoders say why, the row decoders name
// table, row and field ("battleMonster 24 dropEquip: ...") and print it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::battleMonster {

// The table's fields in position order.
const Schema& schema();

// Kinds of drop, in the order the drop list is built; they reach the battle's end report as
// `itemList`, `giftList`, `fragmentList` and `equipList`.
inline constexpr int64_t dropBadge = 1;
inline constexpr int64_t dropItem = 2;
inline constexpr int64_t dropFragment = 3;
inline constexpr int64_t dropEquip = 4;

// Monster skill condition codes.
inline constexpr int64_t condChance = 1;     // a draw of 1-100 below the parameter
inline constexpr int64_t condLowHp = 2;      // HP percentage below the parameter
inline constexpr int64_t condFewAllies = 3;  // fewer than the parameter of its team alive

// Monster skill release stages; 1 is the monster's own attack turn. Which of 2, 3 and 4 is which
// of the other moments is the battle's to say.
inline constexpr int64_t releaseOnAttackTurn = 1;

// One drop entry; badge and item entries drop one.
struct dropEntry {
    int64_t type = 0;
    int64_t id = 0;
    int64_t count = 1;
    int64_t percent = 0;  // 0-100
    bool operator==(const dropEntry&) const = default;
};

// A monster's drop list with the two figures kept beside it.
struct dropList {
    std::vector<dropEntry> entries;
    int64_t weightTotal = 0;     // the sum of the percents
    int64_t combinedChance = 0;  // the chance, in percent, that one roll drops anything
};

// "501,25|502,10" (badges, items: id and percent) or "501,1,25" (fragments, equipment: id, count
// and percent), entries joined by "|"; a percent outside 0-100 does not decode.
std::optional<std::vector<dropEntry>> decodeDrops(std::string_view text, int64_t type,
                                                  std::string* why = nullptr);

// The combined chance of percents in list order: P starts at 1, each entry makes it
// P x (100 - percent) / 100 rounded up to two decimals, and the chance is 100 - P x 100.
// Worked in hundredths, so 15, 10 and 25 give P 0.58 and 42 exactly; an empty list gives 0.
int64_t combinedChance(const std::vector<dropEntry>& entries);

// The entry of a draw r in 1..weightTotal: the first at which r minus the percents so far
// reaches 0 or below. Nothing for an empty list.
std::optional<std::size_t> pickDrop(const std::vector<dropEntry>& entries, int64_t r);

// The whole drop list of a row: `dropBadge`, `dropItem`, `dropFragment`, `dropEquip`, in that
// order. On a fault nothing, with the error naming row and field (printed).
std::optional<dropList> decodeDropList(const templateRow& monster, std::string* error = nullptr);
// The same list decoded once and kept beside the row (made again after the row's `set`): every
// monster of every battle reads it. A row that does not decode is decoded, and its fault printed,
// at each ask, and gives nothing.
const dropList* dropListOf(const templateRow& monster);

// One monster skill: skill id, release limit, release stage, condition code and parameters.
struct skillEntry {
    int64_t id = 0;
    int64_t limit = 0;    // 9999: no practical limit
    int64_t release = 0;  // stage code
    int64_t condType = 0;
    std::vector<double> parms;
    int64_t releaseCnt = 0;
};
// "7001,9999,1,1,30;7002,2,2,2,50": entries of at least four numbers, joined by ";".
std::optional<std::vector<skillEntry>> decodeSkillList(std::string_view text,
                                                       std::string* why = nullptr);
std::optional<std::vector<skillEntry>> skillList(const templateRow& monster,
                                                 std::string* error = nullptr);

// An entry is offered at a stage while its release count is below its limit.
bool eligible(const skillEntry& entry, int64_t stage);
// What a condition looks at. draw is the battle's draw of 1-100 (taken only for a chance
// condition); livingAllies counts the monster itself.
struct conditionInputs {
    int64_t draw = 0;
    double hpPercent = 100;
    int64_t livingAllies = 1;
};
// Whether the entry's condition holds. A condition without its parameter, or of a code the
// monsters do not use, never holds.
bool conditionHolds(const skillEntry& entry, const conditionInputs& inputs);

// "1;4": passive ids joined by ";".
std::optional<std::vector<int64_t>> decodePassive(std::string_view text,
                                                  std::string* why = nullptr);
std::optional<std::vector<int64_t>> passives(const templateRow& monster,
                                             std::string* error = nullptr);

// "3;30": the magic-point drop, count then percent.
struct mpDropValue {
    int64_t count = 0;
    int64_t percent = 0;
    bool operator==(const mpDropValue&) const = default;
};
std::optional<mpDropValue> decodeMpDrop(std::string_view text, std::string* why = nullptr);
std::optional<mpDropValue> mpDrop(const templateRow& monster, std::string* error = nullptr);

// The equipment ids of `dropEquip`, in order; a text that does not decode gives none (printed).
std::vector<int64_t> equipIds(const templateRow& monster);

// The flat bonus of the second level: (lv2 - 1) times the row's hp, atk and def; none at 1.
struct secondLevelBonus {
    int64_t hp = 0;
    int64_t atk = 0;
    int64_t def = 0;
};
secondLevelBonus bonusOf(const templateRow& monster, int64_t lv2);

// The fields of a row that a monster's set-up reads, as the named readings give them, decoded
// once and kept beside the row (made again after the row's `set`): every monster of every battle
// is set up from its row, and read by field name that was most of its set-up.
struct setUpFields {
    int64_t attackRound = 0;                // integer("attack_round")
    int64_t hp = 0, atk = 0, def = 0;       // the second level's steps (bonusOf)
    double gold = 0;                        // number("gold")
    std::string name;                       // text("name")
    std::string circleIcon;                 // circleIconFile
    std::string figure;                     // figureFile
    int64_t animType = 0;                   // integer("animType")
    std::string scale;                      // text("scale")
    int64_t shdowX = 0, shdowY = 0;         // integer("shdow_x"), integer("shdow_y")
    int64_t boss = 0;                       // integer("boss")
    int64_t factions = 0;                   // integer("factions")
    // `hrtanimid` and `skillhurtanimid` as whole numbers; 0 for any other text.
    int64_t hurtAnim = 0, skillHurtAnim = 0;
    // What the base attributes grow from: number("shp"), number("satk"), number("sdef") and the
    // growth line, integer("growId").
    double baseHp = 0, baseAtk = 0, baseDef = 0;
    int64_t growId = 0;
    // `skill_list` and `passive` decoded; nothing when the text does not decode (skillList and
    // passives then say why, at each ask, as they always have).
    std::optional<std::vector<skillEntry>> skills;
    std::optional<std::vector<int64_t>> passives;
};
const setUpFields& setUpFieldsOf(const templateRow& monster);
secondLevelBonus bonusOf(const setUpFields& monster, int64_t lv2);

// The gold one hit pays: (1 + level / 50) x `gold` x min(1, damage / maxHp), rounded up, and at
// most what is left of the gold cap. Worked in whole numbers so that 1.02 x 100 is 102, not 103.
int64_t goldForHit(int64_t level, int64_t gold, int64_t damage, int64_t maxHp, int64_t capLeft);

// "Image/icon_npc_073.png" (battle figure), "Image/icon_circle_073.png" (fighter icon),
// "Monster/icon_monster_073.png" (stage panel), "Image/icon_charm_5.png" (grade frame).
std::string figureFile(const templateRow& monster);
std::string circleIconFile(const templateRow& monster);
std::string panelIconFile(const templateRow& monster);
std::string gradeFrameFile(const templateRow& monster);

}  // namespace common::template_::data::battleMonster
