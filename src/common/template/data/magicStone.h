// The magic stones (ids 1-256, in lines of levels by `group`) and their materials (5001-5071),
// read through the data root as "magicStone". Here too: the display name, the decoders of the
// ingredient list and of the progress gates, the rule that offers a line, the lists of lines and
// of a line's levels, the composable rows and the team slots' rules. The load check refuses an id
// outside the two ranges, a line whose levels do not run on consecutive ids, a level above 1
// that does not start with the level below, a level that does not end with the line's key
// material, an ingredient that names no row and a gate text other than "0" or two whole numbers.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/data/equip.h"
#include "common/template/loader.h"

namespace common::template_::data::magicStone {

// The table's fields in position order.
const Schema& schema();

// The player's stone bag (`stoneList`): count by id.
using stoneBag = std::map<int64_t, int64_t>;

// Materials carry `cost` -1 (and `lv` 0).
bool isMaterial(const templateRow& row);
// A stone as `name` + " Lv" + `lv`; a material by its `name`.
std::string displayName(const templateRow& row);

// `compose`: "id,count" entries joined by ";", the encoding of the equipment recipes.
using equip::ingredient;
std::vector<ingredient> composeOf(const templateRow& row);

// `limit`: "0" (never offered) or the gates single;multi (0 for no gate).
struct gates {
    bool never = false;
    int64_t single = 0;  // a campaign point: `pvePointClear` at least this
    int64_t multi = 0;   // a dungeon stage: `multiBattleClear` at least this
    bool operator==(const gates&) const = default;
};
std::optional<gates> decodeLimit(std::string_view text, std::string* why = nullptr);

// Whether a line is offered, judged on its level-1 row: the bag holds an entry (any count) for
// `getten` (never for "0"), `limit` is not "0", and both gates pass.
bool offered(const templateRow& levelOne, const stoneBag& bag, int64_t pvePointClear,
             int64_t multiBattleClear);

// The list of lines: each line's level-1 row once, by ascending `group`.
std::vector<const templateRow*> lineList(const Table& stones);
// A line's levels shown: level 1 when the bag holds its `getten`, every higher level when the bag
// holds the level below (id - 1); ascending `lv`.
std::vector<const templateRow*> levelList(const Table& stones, int64_t group, const stoneBag& bag);
// Rows that can be composed: stones with an ingredient list.
bool composable(const templateRow& row);

// Whether a stone may join a team's placed stones: their `cost` with its own stays within the
// insight budget, and no placed stone shares both its `group` and its `type`. Placed ids without
// a row are left out (printed).
bool canPlace(const Table& stones, const std::vector<int64_t>& placed, int64_t stone,
              int64_t insightBudget);

}  // namespace common::template_::data::magicStone
