/*
 * Turns touches into marks on a 50 by 50 grid, converts the grid to and from its text, and keeps
 * sent drawings in a database table. A touch becomes a cell, is joined to the stroke's previous
 * cell by a line, and the tool is applied at each cell of that line. Grid and text share one
 * order, so converting copies index by index. `save` relies on the list `readSaved` left in the
 * player state to pick the row to drop, so `readSaved` must run first.
 */
#include "scene/presentPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/db.h"
#include "common/template/templateRow.h"
#include "logic/userdata.h"

namespace scene::presentPaint {

bool Grid::at(Cell cell) const { return set[positionOf(cell) - 1]; }

void Grid::mark(Cell cell, bool on) { set[positionOf(cell) - 1] = on; }

int Grid::count() const { return static_cast<int>(std::count(set.begin(), set.end(), true)); }

// Rows count down from the top: (1, 50) gives 1, (3, 49) gives 53 and (50, 1) gives 2500. Nothing
// is checked here, so both coordinates must be within 1 to 50; x = 51 on the top row would land on
// (1, 49).
std::size_t positionOf(Cell cell) {
    return static_cast<std::size_t>((kSide - cell.y) * kSide + cell.x);
}

std::string giftPaint(const Grid& grid) {
    std::string text(kPaintLength, '0');
    for (std::size_t i = 0; i < kPaintLength; ++i) {
        if (grid.set[i]) text[i] = '1';
    }
    return text;
}

Grid gridOf(std::string_view paint) {
    Grid grid;
    const std::size_t length = std::min(paint.size(), kPaintLength);
    for (std::size_t i = 0; i < length; ++i) grid.set[i] = paint[i] == '1';
    return grid;
}

bool isSendable(std::string_view paint) {
    if (paint.size() != kPaintLength) return false;
    if (paint.find_first_not_of("01") != std::string_view::npos) return false;
    return countAccepted(static_cast<int>(std::count(paint.begin(), paint.end(), '1')));
}

std::optional<Cell> cellAt(double px, double py) {
    // Rounding up gives a cell its upper edge: 10 falls in cell 1, 10.5 in cell 2 and 500 in cell
    // 50, while 0 gives 0 and is outside.
    const double x = std::ceil(px / kCellSize), y = std::ceil(py / kCellSize);
    if (x < 1 || x > kSide || y < 1 || y > kSide) return std::nullopt;
    return Cell{static_cast<int>(x), static_cast<int>(y)};
}

// From (1, 1) to (6, 3) the distances are 5 and 2: three straight steps reach (4, 1), then two
// diagonal ones pass (5, 2) and end on (6, 3). Equal ends give a single cell.
std::vector<Cell> lineBetween(Cell from, Cell to) {
    std::vector<Cell> line{from};
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const int ax = std::abs(dx), ay = std::abs(dy);
    Cell at = from;
    // Straight along the longer axis for the difference, then diagonally the rest.
    for (int i = 0; i < std::abs(ax - ay); ++i) {
        if (ax > ay) {
            at.x += sx;
        } else {
            at.y += sy;
        }
        line.push_back(at);
    }
    for (int i = 0; i < std::min(ax, ay); ++i) {
        at.x += sx;
        at.y += sy;
        line.push_back(at);
    }
    return line;
}

void apply(Grid& grid, int tool, Cell cell) {
    if (tool == kPen) {
        grid.mark(cell, true);
        return;
    }
    if (tool != kEraser) return;
    // The pen's cell is not clipped, but this block can overhang: at (1, 1) it clears x 1 to 3 and
    // y 1 to 2.
    for (int x = std::max(1, cell.x - 2); x <= std::min(kSide, cell.x + 2); ++x) {
        for (int y = std::max(1, cell.y - 1); y <= std::min(kSide, cell.y + 1); ++y)
            grid.mark({x, y}, false);
    }
}

void touch(Grid& grid, Stroke& stroke, int tool, double px, double py) {
    const std::optional<Cell> cell = cellAt(px, py);
    if (!cell) return;
    // A stroke's first touch has no last cell, so the line runs from the cell to itself. Later
    // touches apply the tool again to the shared cell, which changes nothing.
    for (const Cell& each : lineBetween(stroke.last.value_or(*cell), *cell)) apply(grid, tool, each);
    stroke.last = *cell;
}

void release(Stroke& stroke) { stroke.last.reset(); }

bool countAccepted(int cells) { return cells >= kMinCells && cells <= kMaxCells; }

bool readSaved() {
    std::vector<Json>& saved = logic::userdata::data().presentPaint;
    saved.clear();
    const logic::db::QueryResult read =
        logic::db::query(logic::db::fDB(), "SELECT id, paint FROM PresentPaint ORDER BY id");
    if (!read.ok) return false;
    for (const logic::db::Row& row : read.rows) {
        const auto id = row.find("id");
        const auto text = row.find("paint");
        const auto number =
            id == row.end() ? std::nullopt : common::template_::wholeNumber(Json(id->second));
        // A row with a missing or non-whole id stays in the list with a null id.
        saved.push_back(Json{{"id", number ? Json(*number) : Json()},
                             {"paint", text == row.end() ? Json() : Json(text->second)}});
    }
    return true;
}

bool save(const std::string& paint, std::optional<std::int64_t> selectedId) {
    logic::db::Database& db = logic::db::fDB();
    if (selectedId) {
        return logic::db::exec(db, "UPDATE PresentPaint SET paint = ? WHERE id = ?",
                               {paint, *selectedId});
    }
    const std::vector<Json>& saved = logic::userdata::data().presentPaint;
    if (saved.size() >= kKeptRows) {
        // The front is the oldest because `readSaved` orders by id. If its id is not whole,
        // nothing is deleted and the insert still runs.
        const auto oldest = common::template_::wholeField(saved.front(), "id");
        if (oldest && !logic::db::exec(db, "DELETE FROM PresentPaint WHERE id = ?", {*oldest}))
            return false;
    }
    return logic::db::exec(db, "INSERT INTO PresentPaint(paint) VALUES(?)", {paint});
}

}  // namespace scene::presentPaint
