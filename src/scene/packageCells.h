// The cells of the item bag, computed from the counts: each entry of the equipment bag fills its
// cells (⌈count / stack⌉ of them, or one per piece for stack 0), every cell of an entry keyed
// alike by the order in force, and the entries sorted by the cell order of the sort rules. Only
// the runs of cells are kept, never a record per cell, so a bag at the bound of a million pieces
// per entry costs no more than a small one; a cell is found by its place (its `sellId`), 64-bit.
// Owns nothing; the bag holds its Cells.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "common/template/loader.h"
#include "logic/userdata.h"

namespace scene::packageCells {

// The orders of the bag's sort menu.
inline constexpr std::int64_t kByGrade = 1;      // "品阶优先"
inline constexpr std::int64_t kEquipFirst = 2;   // "装备优先"
inline constexpr std::int64_t kMaterialFirst = 3;  // "装备材料优先"

// The cells of one entry: places first .. first + cells - 1.
struct Run {
    std::int64_t tid = 0;
    std::int64_t count = 0;
    std::int64_t stack = 0;
    std::int64_t sortNum = 0;
    std::int64_t first = 1;
    std::int64_t cells = 0;
    bool worn = false;  // pieces a badge wears (the sale screen's runs only)
};

struct Cells {
    std::vector<Run> runs;  // in display order
    std::int64_t size = 0;  // item cells; the add cell follows at size + 1
};

// One cell as the grid draws it.
struct Cell {
    std::int64_t sellId = 0;
    std::int64_t tid = 0;
    std::int64_t num = 0;  // pieces in this cell
    std::int64_t sortNum = 0;
    bool worn = false;
    bool operator==(const Cell&) const = default;
};

// What a worn piece adds to its key on the sale screen: worn pieces stand first.
inline constexpr std::int64_t kWornKey = 1000000;

// The pieces of each equipment id that badges wear: as many as there are badges holding the id in
// some slot, each badge counted once however many of its slots hold it.
using WornCounts = std::map<std::int64_t, std::int64_t>;
WornCounts wornCounts(const logic::userdata::IdRecordMap& badges);

// A cell's key under an order: the template id, plus the level times 10000 (grade first), or
// 10000 and another 10000 for equipment (equipment first) or for a material (materials first).
std::int64_t sortKey(const common::template_::templateRow& row, std::int64_t order);

// The bag's cells under an order; entries of no pieces make none, and an id without an `equip`
// row makes none (printed once). With worn counts (the sale screen) the worn pieces of a piece of
// equipment (stack 0) form a run of their own, keyed kWornKey higher; stacks are never worn.
Cells build(const common::template_::Table* equip, const logic::userdata::IdCountMap& bag,
            std::int64_t order, const WornCounts& worn = {});

// The item cell at a place (1..size), none elsewhere.
std::optional<Cell> at(const Cells& cells, std::int64_t sellId);

}  // namespace scene::packageCells
