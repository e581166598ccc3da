// The sale screen's marks; see equipSellMarks.h.
#include "scene/equipSellMarks.h"

#include "common/template/data/equip.h"

namespace scene::equipSellMarks {

namespace equipData = common::template_::data::equip;

// Summed afresh from the marks on every call, so no running count has to be kept in step; no marks
// gives 0.
std::int64_t counter(const Marks& marks) {
    std::int64_t n = 0;
    for (const auto& [sellId, mark] : marks) {
        (void)sellId;
        n += mark.pieces;
    }
    return n;
}

std::int64_t total(const Marks& marks) {
    std::int64_t gold = 0;
    for (const auto& [sellId, mark] : marks) {
        (void)sellId;
        // A mark without a row adds no gold, though its pieces still count in counter().
        if (mark.row) gold = equipData::addSaleGold(gold, equipData::saleGold(*mark.row, mark.pieces));
    }
    return gold;
}

bool isMarked(const Marks& marks, std::int64_t sellId) { return marks.contains(sellId); }

bool mark(Marks& marks, std::int64_t sellId, const common::template_::templateRow& row) {
    // The cap is on pieces across all marks, not on cells: marks of 4 and 6 pieces already refuse
    // a third cell.
    if (isMarked(marks, sellId) || counter(marks) >= kMostPieces) return false;
    // Only the row's address is kept, so the row must outlive the mark.
    marks[sellId] = Mark{&row, 1};
    return true;
}

void unmark(Marks& marks, std::int64_t sellId) { marks.erase(sellId); }

bool more(Marks& marks, std::int64_t sellId, std::int64_t cellPieces) {
    const auto found = marks.find(sellId);
    if (found == marks.end() || found->second.pieces >= cellPieces ||
        counter(marks) >= kMostPieces)
        return false;
    ++found->second.pieces;
    return true;
}

bool fewer(Marks& marks, std::int64_t sellId) {
    const auto found = marks.find(sellId);
    // Stops at one piece; only unmark() takes the mark away.
    if (found == marks.end() || found->second.pieces <= 1) return false;
    --found->second.pieces;
    return true;
}

std::vector<std::int64_t> saleList(const Marks& marks, const packageCells::Cells& cells) {
    std::vector<std::int64_t> out;
    for (const auto& [sellId, mark] : marks) {
        const auto cell = packageCells::at(cells, sellId);
        if (!cell) continue;
        // One entry per piece: 3 pieces of tid 7 append 7, 7, 7.
        out.insert(out.end(), static_cast<std::size_t>(mark.pieces), cell->tid);
    }
    return out;
}

}  // namespace scene::equipSellMarks
