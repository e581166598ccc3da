/*
 * Reads wish rows by level: the passive in the slot, the upgrade cost, the battle counts and the
 * icon. One row is well formed and the other has a bad second entry in two of its lists, which
 * shows that a fault anywhere in a list voids the whole list and prints a line.
 */
#include "common/template/data/wish.h"

#include <gtest/gtest.h>

#include "common/template/data/passive.h"
#include "common/template/fixture.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::wish;
using tablesupport::makeRows;

class wish_rows : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        Json passives = Json::array();
        for (int64_t level = 1; level <= 10; ++level) {
            // Levels 1 to 10 become ids 6010 to 6019, the same ids that wish 2 lists below.
            passives.push_back({{"id", 6009 + level}, {"group", 6001}, {"level", level}});
        }
        // Wish 2 has ten passives but nine costs, one for each step between levels, and six battle
        // counts.
        install(makeRows(schema(), Json::parse(R"([
                    {"id": 2, "passiveList": "6010,6011,6012,6013,6014,6015,6016,6017,6018,6019",
                     "spNeed": "2,4,4,8,8,10,10,12,14",
                     "battleCnt": "2,100;2,200;2,300;2,400;2,500;2,600", "res": "002"},
                    {"id": 3, "passiveList": "6010,x", "spNeed": "2", "battleCnt": "1,100;1"}
                ])")),
                makeRows(data::passive::schema(), passives));
    }
    const templateRow& row(int64_t id) { return *gamedata::row("wish", id); }
};

TEST_F(wish_rows, aWishSlotByItsLevel) {
    EXPECT_EQ(passiveAt(row(2), 1), 6010);
    EXPECT_EQ(passiveAt(row(2), 10), 6019);
    // Levels count from 1, so both 0 and 11 fall outside the ten entries.
    EXPECT_FALSE(passiveAt(row(2), 11));
    EXPECT_FALSE(passiveAt(row(2), 0));
    EXPECT_EQ(highestLevel(row(2)), 10);
    EXPECT_EQ(upgradeCost(row(2), 1), 2);
    // The ninth cost pays for the step from level 9 to 10.
    EXPECT_EQ(upgradeCost(row(2), 9), 14);
    EXPECT_FALSE(upgradeCost(row(2), 10));  // the highest level: no step
    EXPECT_EQ(battleCntAt(row(2), 1), (battleCntEntry{2, 100}));
    EXPECT_EQ(battleCntAt(row(2), 6), (battleCntEntry{2, 600}));
    EXPECT_EQ(battleCntAt(row(2), 7), (battleCntEntry{2, 600}));  // above six: the sixth
    EXPECT_EQ(battleCntAt(row(2), 10), (battleCntEntry{2, 600}));
    EXPECT_EQ(iconFile(row(2)), "item/icon_type_002.png");
}

TEST_F(wish_rows, faultyListsGiveNothingAndArePrinted) {
    platform::engine::CapturedLines lines;
    // Level 1 would be the sound entry 6010, but the "x" after it spoils the list.
    EXPECT_FALSE(passiveAt(row(3), 1));
    EXPECT_FALSE(battleCntAt(row(3), 1));
    // The whole output is compared, so an extra line or another order fails too.
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{"wish 3 passiveList: \"x\" is not a whole number",
                                        "wish 3 battleCnt: entry 2 holds 1 numbers, 2 wanted"}));
}

}  // namespace
