// The sale screen's marks over counted cells: the cap of ten pieces, a stack's chosen pieces, the
// counter and the gold read from the marks, and the sale's list in grid order.
#include "scene/equipSellMarks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/template/checkedProduct.h"
#include "common/template/data/equip.h"
#include "support/table_rows.h"

namespace {

namespace marks = scene::equipSellMarks;
namespace cells = scene::packageCells;

// Material 501 (stack 99, 20 gold a piece) and equipment 7 (stack 0, 300 gold).
std::unique_ptr<common::template_::Table> equipTable() {
    return support::tableFromObjects(
        support::withoutCheck(common::template_::data::equip::schema()),
        Json::array({{{"id", 501}, {"group", 0}, {"lv", 0}, {"stack", 99}, {"gold", 20}},
                     {{"id", 7}, {"group", 1}, {"lv", 1}, {"stack", 0}, {"gold", 300}}}));
}

class equipSellMarks_marks : public ::testing::Test {
protected:
    std::unique_ptr<common::template_::Table> equip = equipTable();
    // 501 first under the materials-first order: cells 1-3 (99, 99, 52), then 7 at 4 and 5.
    cells::Cells grid = cells::build(equip.get(), {{501, 250}, {7, 2}}, cells::kMaterialFirst);
    marks::Marks m;
    const common::template_::templateRow& row(std::int64_t tid) { return *equip->find(tid); }
};

TEST_F(equipSellMarks_marks, aStackOfThreeAndTwoPiecesSellInGridOrderAndTapOffWhole) {
    ASSERT_EQ(cells::at(grid, 1)->tid, 501);
    ASSERT_EQ(cells::at(grid, 4)->tid, 7);
    ASSERT_TRUE(marks::mark(m, 5, row(7)));
    ASSERT_TRUE(marks::mark(m, 1, row(501)));
    EXPECT_TRUE(marks::more(m, 1, 99));
    EXPECT_TRUE(marks::more(m, 1, 99));
    ASSERT_TRUE(marks::mark(m, 4, row(7)));
    EXPECT_EQ(marks::saleList(m, grid), (std::vector<std::int64_t>{501, 501, 501, 7, 7}));
    EXPECT_EQ(marks::counter(m), 5);
    EXPECT_EQ(marks::total(m), 3 * 20 + 2 * 300);
    // Tapped again, the stack takes its three pieces and their gold off.
    marks::unmark(m, 1);
    EXPECT_EQ(marks::counter(m), 2);
    EXPECT_EQ(marks::total(m), 600);
    EXPECT_FALSE(marks::mark(m, 4, row(7))) << "marked already";
}

TEST_F(equipSellMarks_marks, tenPiecesStopMarkingAndPlusStopsAtTheCellAndAtTen) {
    ASSERT_TRUE(marks::mark(m, 2, row(501)));
    // Plus stops at the cell's pieces...
    EXPECT_TRUE(marks::more(m, 2, 2));
    EXPECT_FALSE(marks::more(m, 2, 2));
    EXPECT_TRUE(marks::fewer(m, 2));
    EXPECT_FALSE(marks::fewer(m, 2)) << "never below one";
    // ...and at a counter of ten.
    while (marks::more(m, 2, 99)) {
    }
    EXPECT_EQ(marks::counter(m), marks::kMostPieces);
    EXPECT_FALSE(marks::mark(m, 4, row(7))) << "an eleventh piece: the cell shakes instead";
    EXPECT_FALSE(marks::isMarked(m, 4));
    EXPECT_TRUE(marks::fewer(m, 2));
    EXPECT_TRUE(marks::mark(m, 4, row(7)));
    EXPECT_EQ(marks::counter(m), 10);
}

TEST_F(equipSellMarks_marks, aTotalPastTheBoundSaturates) {
    const auto rich = support::tableFromObjects(
        support::withoutCheck(common::template_::data::equip::schema()),
        Json::array({{{"id", 9}, {"group", 1}, {"lv", 1}, {"stack", 0},
                      {"gold", common::template_::kLargestProduct / 2 + 1}}}));
    ASSERT_TRUE(marks::mark(m, 1, *rich->find(9)));
    ASSERT_TRUE(marks::mark(m, 2, *rich->find(9)));
    EXPECT_EQ(marks::total(m), common::template_::kLargestProduct);
}

}  // namespace
