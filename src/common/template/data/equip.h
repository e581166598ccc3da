// The equipment templates and the materials they are composed of, read through the data root as
// "equip". Here too: the recipe decoder, the composition list, the check before a composition and
// its texts, where a material can be won, the cells of the bag and the sale list (counted, never
// one element per cell), and sale gold.
// The game start adds `pointList` and `multiList` to the rows (common/template/equipSources.h and
// init); readers take a missing list as empty. The load check refuses a recipe or a `getten` that
// names no row.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::equip {

// The table's fields in position order.
const Schema& schema();

// The player's bag (`UserInfo.equipList`): count by template id.
using bagList = std::map<int64_t, int64_t>;

// One recipe entry: an equipment-table id and how many of it are consumed.
struct ingredient {
    int64_t id = 0;
    int64_t count = 0;
    bool operator==(const ingredient&) const = default;
};
// `compose`: entries "id,count" joined by ";" ("" none). Nothing when an entry is not two whole
// numbers.
std::optional<std::vector<ingredient>> decodeCompose(std::string_view text,
                                                     std::string* why = nullptr);
// The row's recipe; a fault is printed and gives none.
std::vector<ingredient> composeOf(const templateRow& row);
// `getten`: the id whose bag entry lists the recipe; 0 (materials) for none.
int64_t gettenOf(const templateRow& row);

// One line of the composition list; marked when a material of the recipe is short.
struct composable {
    const templateRow* row = nullptr;
    bool materialShort = false;
};
// The rows whose `getten` id has an entry in the bag (any count), by id, that are equipment
// (`group` not 0) and whose `limit` is 0 or at most the team-dungeon progress.
std::vector<composable> composeList(const Table& equip, const bagList& bag,
                                    int64_t multiBattleClear);

inline constexpr const char* goldShortText = "亲～金币不足了，请补充后再来哦～";
inline constexpr const char* materialShortText = "亲～材料不足了，通过关卡有一定几率获得材料哦～";

// The check before a composition: `composeGold` at hand, then every recipe entry held at least
// its count (with both short only the gold is named). ok gives the confirmation "确认消耗『name×count, ...』制作该装备吗？" in text; the
// other verdicts give their message.
enum class verdict { ok, goldShort, materialShort };
struct composeCheck {
    verdict result = verdict::ok;
    std::string text;
};
composeCheck checkCompose(const Table& equip, const templateRow& row, const bagList& bag,
                          int64_t gold);

// Where a piece or material can be won: the first three of the sorted `pointList` ("前往" when at
// most the campaign progress, else "未开放") and of the sorted `multiList` ("可攻打" when at most
// the team-dungeon progress, else "未开放").
struct source {
    int64_t id = 0;
    std::string label;
    bool operator==(const source&) const = default;
};
struct sources {
    std::vector<source> points;
    std::vector<source> stages;
};
sources whereToGet(const templateRow& row, int64_t pvePointClear, int64_t multiBattleClear);

// The cells count pieces fill, counted without making them (a count may be a million): cells of
// `stack` and one of the rest, ⌈count / stack⌉; with `stack` 0 a cell each; none for no pieces.
int64_t cellCount(int64_t count, int64_t stack);
// The pieces in the n-th of those cells (from 1): `stack` in every full cell, the rest in the
// last, 1 with `stack` 0; 0 outside the cells.
int64_t piecesOfCell(int64_t count, int64_t stack, int64_t n);
// The bag's cells in id order; ids without a row are skipped (printed), as are empty counts.
struct bagCell {
    const templateRow* row = nullptr;
    int64_t count = 0;
};
std::vector<bagCell> bagCells(const Table& equip, const bagList& bag);
// The gold a sale of count pieces brings: `gold` each. Past 2^53 either way it saturates there
// (printed): a sale never reads as bringing less, or other, than the bound.
int64_t saleGold(const templateRow& row, int64_t count);
// A sale's running total plus one more sale's gold, held within ±2^53 the same way.
int64_t addSaleGold(int64_t total, int64_t gold);

}  // namespace common::template_::data::equip
