// The item bag's cells from the counts: how an entry fills its cells, the orders of the sort
// menu, ids without a row, and a bag at the bound of a million pieces for each of 200 entries.
#include "scene/packageCells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/template/data/equip.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace {

namespace cells = scene::packageCells;

// Equipment 1-4 of levels 1-4 (stack 0); materials 501 and 502 (level 0, stack 99); and, for the
// large bag, materials 1001-1200.
std::unique_ptr<common::template_::Table> equipTable() {
    Json rows = Json::array();
    for (int id = 1; id <= 4; ++id)
        rows.push_back({{"id", id}, {"group", 1}, {"lv", id}, {"stack", 0}});
    for (int id : {501, 502}) rows.push_back({{"id", id}, {"group", 0}, {"lv", 0}, {"stack", 99}});
    for (int id = 1001; id <= 1200; ++id)
        rows.push_back({{"id", id}, {"group", 0}, {"lv", 0}, {"stack", 99}});
    return support::tableFromObjects(
        support::withoutCheck(common::template_::data::equip::schema()), rows);
}

// Each cell as "tid" or "tid×num" for more than one piece.
std::vector<std::string> shown(const cells::Cells& c) {
    std::vector<std::string> out;
    for (std::int64_t i = 1; i <= c.size; ++i) {
        const cells::Cell cell = *cells::at(c, i);
        out.push_back(std::to_string(cell.tid) + (cell.num > 1 ? "x" + std::to_string(cell.num) : ""));
    }
    return out;
}

TEST(packageCells_counts, anEntryFillsItsStacksAndAPieceOfEquipmentACellEach) {
    const auto equip = equipTable();
    struct Case {
        const char* name;
        logic::userdata::IdCountMap bag;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"250 of stack 99", {{501, 250}}, {"501x99", "501x99", "501x52"}},
        {"198 of stack 99", {{501, 198}}, {"501x99", "501x99"}},
        {"99 of stack 99", {{501, 99}}, {"501x99"}},
        {"one piece shows no count", {{501, 1}}, {"501"}},
        {"three of stack 0", {{2, 3}}, {"2", "2", "2"}},
        {"a count of none", {{501, 0}, {2, -1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cells::Cells built = cells::build(equip.get(), c.bag, cells::kByGrade);
        EXPECT_EQ(shown(built), c.shown);
        EXPECT_FALSE(cells::at(built, built.size + 1)) << "the add cell is not an item cell";
        EXPECT_FALSE(cells::at(built, 0));
    }
}

TEST(packageCells_counts, theOrdersOfTheMenuWithLargerIdsFirstWithinAGroup) {
    const auto equip = equipTable();
    const logic::userdata::IdCountMap bag = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {501, 1}, {502, 1}};
    struct Case {
        std::int64_t order;
        std::vector<std::string> shown;
    };
    for (const Case& c : {Case{cells::kByGrade, {"4", "3", "2", "1", "502", "501"}},
                          Case{cells::kEquipFirst, {"4", "3", "2", "1", "502", "501"}},
                          Case{cells::kMaterialFirst, {"502", "501", "4", "3", "2", "1"}}}) {
        EXPECT_EQ(shown(cells::build(equip.get(), bag, c.order)), c.shown) << c.order;
    }
    // Grade first puts a level-1 piece after a level-2 one whatever their ids.
    const cells::Cells grade = cells::build(equip.get(), {{1, 1}, {2, 1}}, cells::kByGrade);
    EXPECT_EQ(cells::at(grade, 1)->sortNum, 2 + 2 * 10000);
}

TEST(packageCells_counts, idsWithoutARowMakeNoCellAndArePrintedOnce) {
    const auto equip = equipTable();
    platform::engine::CapturedLines printed;
    const cells::Cells built = cells::build(equip.get(), {{77, 5}, {78, 1}, {1, 1}}, 1);
    EXPECT_EQ(shown(built), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(printed.contains("without an equip row make no cell: 77, 78"));
}

TEST(packageCells_counts, twoHundredEntriesAtTheBoundAreCountedWithoutACellEach) {
    const auto equip = equipTable();
    logic::userdata::IdCountMap bag;
    for (int id = 1001; id <= 1200; ++id) bag[id] = logic::userdata::kHeldMax;
    const cells::Cells built = cells::build(equip.get(), bag, cells::kByGrade);
    const std::int64_t perEntry = (logic::userdata::kHeldMax + 98) / 99;  // 10102
    EXPECT_EQ(built.runs.size(), 200u);
    EXPECT_EQ(built.size, 200 * perEntry);
    // The largest id first; the last cell holds what the full ones leave.
    EXPECT_EQ(*cells::at(built, 1), (cells::Cell{1, 1200, 99, 1200, false}));
    EXPECT_EQ(*cells::at(built, built.size),
              (cells::Cell{built.size, 1001, logic::userdata::kHeldMax - (perEntry - 1) * 99, 1001,
                           false}));
    EXPECT_EQ(cells::at(built, perEntry + 1)->tid, 1199);
}

// The sale screen's cells: worn pieces of equipment apart and first, each wearing badge once.
TEST(packageCells_worn, asManyPiecesAreWornAsBadgesWearThemAndWornOnesComeFirst) {
    const auto equip = equipTable();
    logic::userdata::IdRecordMap badges;
    badges[10] = Json{{"id", 10}, {"equipList", Json::array({2, 2})}};  // two slots, one badge
    badges[11] = Json{{"id", 11}, {"equipList", Json{{"1", 2}, {"2", 0}}}};
    badges[12] = Json{{"id", 12}, {"equipList", Json::array({0, 501})}};
    badges[13] = Json{{"id", 13}};
    const cells::WornCounts worn = cells::wornCounts(badges);
    EXPECT_EQ(worn, (cells::WornCounts{{2, 2}, {501, 1}}));
    // Worn marks as "*": three pieces of 2 worn by two badges, a level-4 piece after them, and
    // the stack of 501 never worn although a badge names it.
    const auto marked = [](const cells::Cells& c) {
        std::vector<std::string> out;
        for (std::int64_t i = 1; i <= c.size; ++i) {
            const cells::Cell cell = *cells::at(c, i);
            out.push_back(std::to_string(cell.tid) + (cell.worn ? "*" : "") +
                          (cell.num > 1 ? "x" + std::to_string(cell.num) : ""));
        }
        return out;
    };
    const cells::Cells built =
        cells::build(equip.get(), {{2, 3}, {4, 1}, {501, 100}}, cells::kByGrade, worn);
    EXPECT_EQ(marked(built), (std::vector<std::string>{"2*", "2*", "4", "2", "501x99", "501"}));
    EXPECT_EQ(cells::at(built, 1)->sortNum, 2 + 2 * 10000 + cells::kWornKey);
    // More wearing badges than pieces: every piece is worn, none more.
    EXPECT_EQ(marked(cells::build(equip.get(), {{2, 1}}, cells::kByGrade, worn)),
              (std::vector<std::string>{"2*"}));
    // A million pieces of one piece of equipment cost two runs.
    const cells::Cells big =
        cells::build(equip.get(), {{2, logic::userdata::kHeldMax}}, cells::kByGrade, worn);
    EXPECT_EQ(big.runs.size(), 2u);
    EXPECT_EQ(big.size, logic::userdata::kHeldMax);
    EXPECT_FALSE(cells::at(big, big.size)->worn);
}

}  // namespace
