// The sale screen's marks: which cells of the supplies grid are marked for sale and with how many
// of their pieces, kept by cell place (`sellId`) beside the counted cells, never in a record per
// cell. The piece counter and the gold total are read from the marks, never kept apart, so they
// always agree with what a sale would send; at most kMostPieces pieces are marked. Owns nothing;
// the sale screen holds its Marks and empties them at every rebuild of its grid.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "common/template/templateRow.h"
#include "scene/packageCells.h"

namespace scene::equipSellMarks {

inline constexpr std::int64_t kMostPieces = 10;

struct Mark {
    const common::template_::templateRow* row = nullptr;  // the cell's `equip` row (its `gold`)
    std::int64_t pieces = 1;                               // chosen for sale
};
using Marks = std::map<std::int64_t, Mark>;  // by sellId: grid order

// The pieces marked, and the gold they bring (checked: it saturates at the sale gold's bound).
std::int64_t counter(const Marks& marks);
std::int64_t total(const Marks& marks);
bool isMarked(const Marks& marks, std::int64_t sellId);

// Marks a cell with one piece; refused (false, nothing marked) at kMostPieces pieces or for a
// cell already marked.
bool mark(Marks& marks, std::int64_t sellId, const common::template_::templateRow& row);
void unmark(Marks& marks, std::int64_t sellId);
// One more piece of a marked cell, while fewer than the cell holds and the counter is below
// kMostPieces; one fewer, while more than one. False when nothing changed.
bool more(Marks& marks, std::int64_t sellId, std::int64_t cellPieces);
bool fewer(Marks& marks, std::int64_t sellId);

// The equipment ids of a sale in grid order, each once per chosen piece.
std::vector<std::int64_t> saleList(const Marks& marks, const packageCells::Cells& cells);

}  // namespace scene::equipSellMarks
