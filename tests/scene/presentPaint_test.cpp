// The paint pad's picture: its text form both ways, the strokes the pen and the eraser draw, and
// the count of set cells a send accepts.
#include "scene/presentPaint.h"

#include <gtest/gtest.h>

#include "common/db.h"
#include "logic/userdata.h"
#include "support/fresh_platform.h"

namespace {

namespace paint = scene::presentPaint;
using paint::Cell;

// Lists cells from the bottom row up and left to right within a row. Expected lists must be in
// this order, whichever way the stroke was drawn.
std::vector<Cell> setCells(const paint::Grid& grid) {
    std::vector<Cell> cells;
    for (int y = 1; y <= paint::kSide; ++y) {
        for (int x = 1; x <= paint::kSide; ++x) {
            if (grid.at({x, y})) cells.push_back({x, y});
        }
    }
    return cells;
}

// The centre of a cell in the drawing area's points.
double centre(int n) { return (n - 0.5) * paint::kCellSize; }

// The position is (50 - y) * 50 + x, counted from 1, because text runs from the top while y grows
// upwards. Cell (3,49) gives 50 + 3 = 53.
TEST(presentPaint_codec, aCellStandsAtItsRowFromTheTopAndItsColumn) {
    struct Case {
        Cell cell;
        std::size_t position;
    };
    for (const Case& c : {Case{{1, 50}, 1}, Case{{50, 1}, 2500}, Case{{50, 50}, 50},
                          Case{{1, 1}, 2451}, Case{{3, 49}, 53}}) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        EXPECT_EQ(paint::positionOf(c.cell), c.position);
        paint::Grid grid;
        grid.mark(c.cell, true);
        const std::string text = paint::giftPaint(grid);
        ASSERT_EQ(text.size(), paint::kPaintLength);
        // Finding the same index from the front and from the back proves there is exactly one '1'.
        // String indexes start at 0, one below the position.
        EXPECT_EQ(text.find('1'), c.position - 1);
        EXPECT_EQ(text.rfind('1'), c.position - 1);
        EXPECT_EQ(setCells(paint::gridOf(text)), std::vector<Cell>{c.cell}) << "and back";
    }
}

TEST(presentPaint_codec, aSavedTextSetsOnlyWhatItsFirst2500CharactersMark) {
    EXPECT_EQ(paint::gridOf("").count(), 0);
    // The 'x' sets nothing but still takes up its position, so the '1' lands on column 3 of the
    // top row.
    EXPECT_EQ(setCells(paint::gridOf("0x1")), (std::vector<Cell>{Cell{3, 50}})) << "short and odd";
    std::string longer(paint::kPaintLength, '0');
    // These four marks stand past the last cell and must be ignored, not wrapped or written beyond
    // the grid.
    longer += "1111";
    EXPECT_EQ(paint::gridOf(longer).count(), 0);
}

// The straight part is the difference between the two distances. From (5,5) to (3,9) that is 4 - 2
// = 2 steps up, then 2 diagonal ones. The line runs from start to end and includes both.
TEST(presentPaint_draw, aStrokeDrawsStraightAlongTheLongerAxisThenDiagonally) {
    struct Case {
        Cell from, to;
        std::vector<Cell> line;
    };
    const Case cases[] = {
        {{1, 1}, {4, 2}, {{1, 1}, {2, 1}, {3, 1}, {4, 2}}},
        {{5, 5}, {5, 5}, {{5, 5}}},
        {{5, 5}, {3, 9}, {{5, 5}, {5, 6}, {5, 7}, {4, 8}, {3, 9}}},
        {{9, 9}, {6, 6}, {{9, 9}, {8, 8}, {7, 7}, {6, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        EXPECT_EQ(paint::lineBetween(c.from, c.to), c.line);
    }
}

TEST(presentPaint_draw, aTapSetsOneCellAndAStrokeJoinsAcrossTheEdge) {
    paint::Grid grid;
    // The stroke remembers the last cell between touches, which is what lets separate touch points
    // become one line.
    paint::Stroke stroke;
    paint::touch(grid, stroke, paint::kPen, centre(7), centre(7));
    paint::release(stroke);
    EXPECT_EQ(setCells(grid), (std::vector<Cell>{Cell{7, 7}}));

    // Clearing the grid doesn't reset the stroke. The release above did that, so this line starts
    // at (1,1) and not at (7,7).
    grid = {};
    paint::touch(grid, stroke, paint::kPen, centre(1), centre(1));
    paint::touch(grid, stroke, paint::kPen, centre(4), centre(2));
    EXPECT_EQ(setCells(grid), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {4, 2}}));

    // Out of the area and back in elsewhere: the last cell inside joins the new one.
    grid = {};
    // Without this release the stroke would still stand at (4,2) and draw a line from there to
    // (48,10).
    paint::release(stroke);
    paint::touch(grid, stroke, paint::kPen, centre(48), centre(10));
    // This point is past the right edge and the next one below the bottom. Neither sets a cell or
    // replaces the remembered (48,10), so the return at row 12 fills in row 11.
    paint::touch(grid, stroke, paint::kPen, 520, centre(10));
    paint::touch(grid, stroke, paint::kPen, centre(48), -5);
    paint::touch(grid, stroke, paint::kPen, centre(48), centre(12));
    EXPECT_EQ(setCells(grid), (std::vector<Cell>{{48, 10}, {48, 11}, {48, 12}}));

    // After a release the next press starts anew.
    paint::release(stroke);
    paint::touch(grid, stroke, paint::kPen, centre(1), centre(50));
    // Three cells from the last stroke and one new. A line from (48,12) would have added 47.
    EXPECT_EQ(grid.count(), 4);
}

// The block reaches two columns and one row to each side of the touched cell. At (1,1) columns 1
// to 3 and rows 1 to 2 remain, 6 cells; at (25,50) five columns and two rows, 10.
TEST(presentPaint_erase, theEraserClearsAFiveByThreeBlockClippedAtTheEdges) {
    struct Case {
        const char* name;
        Cell at;
        int cleared;
    };
    for (const Case& c : {Case{"inside", {10, 10}, 15}, Case{"at a corner", {1, 1}, 6},
                          Case{"at the top edge", {25, 50}, 10}}) {
        SCOPED_TRACE(c.name);
        // Starting from a full grid makes the number of missing cells equal the number erased.
        paint::Grid grid = paint::gridOf(std::string(paint::kPaintLength, '1'));
        paint::Stroke stroke;
        paint::touch(grid, stroke, paint::kEraser, centre(c.at.x), centre(c.at.y));
        EXPECT_EQ(static_cast<int>(paint::kPaintLength) - grid.count(), c.cleared);
        EXPECT_FALSE(grid.at(c.at));
    }
}

// The limits are checked on the bare count and on the text form, which must agree.
TEST(presentPaint_limits, aSendTakes20To1000SetCells) {
    for (const auto& [cells, accepted] :
         std::vector<std::pair<int, bool>>{{19, false}, {20, true}, {1000, true}, {1001, false}}) {
        EXPECT_EQ(paint::countAccepted(cells), accepted) << cells;
        std::string text(paint::kPaintLength, '0');
        std::fill_n(text.begin(), cells, '1');
        EXPECT_EQ(paint::isSendable(text), accepted) << cells;
    }
    std::string odd(paint::kPaintLength, '0');
    std::fill_n(odd.begin(), 30, '1');
    // Thirty marks are within the limits, so the foreign character alone causes the refusal.
    // Reading a saved text is more lenient and just leaves such a cell unset.
    odd[40] = '2';
    EXPECT_FALSE(paint::isSendable(odd));
    // The count is fine here too, but a drawing to send must have its full length.
    EXPECT_FALSE(paint::isSendable(std::string(30, '1')));
    EXPECT_FALSE(paint::isSendable(std::string(paint::kPaintLength, '1')));
}

// Tests the saved rows without a scene, as saving and reading need just the databases.
class presentPaint_store : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        ASSERT_TRUE(logic::db::startDatabases());
    }
    // Shows the list held in userdata, so readSaved has to run first for it to reflect the table.
    // A value that isn't text appears as "null".
    static std::vector<std::string> savedPaints() {
        std::vector<std::string> paints;
        for (const Json& row : logic::userdata::data().presentPaint)
            paints.push_back(row["paint"].is_string() ? row["paint"].get<std::string>() : "null");
        return paints;
    }
};

TEST_F(presentPaint_store, tenRowsAreKeptTheOldestGoingFirst) {
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(paint::readSaved());
        ASSERT_TRUE(paint::save("p" + std::to_string(i), std::nullopt));
    }
    ASSERT_TRUE(paint::readSaved());
    ASSERT_EQ(savedPaints().size(), 10u);
    // The list already holds ten, so this save must remove p1 to make room.
    ASSERT_TRUE(paint::save("p11", std::nullopt));
    ASSERT_TRUE(paint::readSaved());
    const std::vector<std::string> kept = savedPaints();
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front(), "p2");
    EXPECT_EQ(kept.back(), "p11");
}

TEST_F(presentPaint_store, aLoadedDrawingSentAgainReplacesItsOwnRow) {
    ASSERT_TRUE(paint::save("first", std::nullopt));
    ASSERT_TRUE(paint::save("second", std::nullopt));
    ASSERT_TRUE(paint::readSaved());
    // The id is taken from the loaded list, as it is the table that assigns it.
    const std::int64_t id = logic::userdata::data().presentPaint.front()["id"].get<std::int64_t>();
    // A quote in the drawing's text reaches the table whole: the value is bound.
    ASSERT_TRUE(paint::save("it's changed", id));
    ASSERT_TRUE(paint::readSaved());
    // The changed text stays in front of "second", so the row was replaced in place and not added
    // at the end.
    EXPECT_EQ(savedPaints(), (std::vector<std::string>{"it's changed", "second"}));
}

}  // namespace
