// The goddesses' wishes: each level stands for one passive skill.
// Rows are read through the data root (common/template/gamedata.h) as "wish". Here too: the
// decoders of `passiveList`, `spNeed` and `battleCnt`, and what a wish slot (`wishSkill`: wish id
// and level) gives at its level: its passive, the cost of its next step, its combat-power entry,
// its highest level. Team building, the battle scene and the wish-slot and team screens read
// these; the table itself is never written.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::wish {

// The table's fields in position order.
const Schema& schema();

inline constexpr int64_t lowestLevel = 1;

// One combat-power entry of `battleCnt`.
struct battleCntEntry {
    int64_t code = 0;
    int64_t value = 0;
    bool operator==(const battleCntEntry&) const = default;
};

// "6000,6001,...": whole numbers joined by ",".
std::optional<std::vector<int64_t>> decodePassiveList(std::string_view text,
                                                      std::string* why = nullptr);
// "2,4,4,8,...": whole numbers joined by ",".
std::optional<std::vector<int64_t>> decodeSpNeed(std::string_view text, std::string* why = nullptr);
// "1,100;1,200;...": entries of a code and a value joined by ";".
std::optional<std::vector<battleCntEntry>> decodeBattleCnt(std::string_view text,
                                                           std::string* why = nullptr);

// The passive id a wish gives at level lv (entry lv of `passiveList`, from 1). Nothing for a
// level without an entry, or a list that does not decode (printed, naming row and field).
std::optional<int64_t> passiveAt(const templateRow& wish, int64_t lv);
// The SP the step from lv to lv + 1 costs; nothing at the highest level.
std::optional<int64_t> upgradeCost(const templateRow& wish, int64_t lv);
// The combat-power entry at lv: entry lv, the last entry above the entries' count.
std::optional<battleCntEntry> battleCntAt(const templateRow& wish, int64_t lv);
// The highest level: the passive `level` of the last entry of `passiveList`; the entries' count
// when that passive has no row.
int64_t highestLevel(const templateRow& wish);

// The wish's icon "item/icon_type_" + `res` + ".png".
std::string iconFile(const templateRow& wish);

}  // namespace common::template_::data::wish
