// The whole-table load checks of the dungeon maps, bosses, shop levels and dated quests: a small
// file that breaks one rule is refused whole, naming the file, the row and the field; a sound one
// loads.
#include <gtest/gtest.h>

#include "common/template/data/multiBattle.h"
#include "common/template/data/multiBattlePoint.h"
#include "common/template/data/multiBattleShopLv.h"
#include "common/template/data/quest.h"
#include "common/template/tableCheck_fixture.h"

namespace {

using namespace common::template_;
using namespace tablecheck;

// Most map cases start from dungeonMap's sound 3 x 3 row and replace one field through its last
// argument, so the other fields stay valid and the expected error points at the replaced one. The
// row number in an error is the 1-based position in the file, and the number in brackets is the
// row's own id.
TEST(tableCheck_dungeon, eachBrokenRuleRefusesTheFileNamingRowAndField) {
    // Cells count from 1: in "000,010,000" the single 1 is (2, 2), so a chest or boss there is
    // refused, while (4, 1) is past a width of 3. Chest 1 is doubled because row 1 already places
    // its default chest "1,3,1". The chain cases want next_id to be the id of the following row
    // and 0 on the last, and the split chapter keeps its chain 2, 3, 0 sound so that the chapter
    // rule is the one reported.
    expectRefused({
        {"a wall grid short of a row", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 0, 1, {{"wall_flag", "000,010"}})}),
         "row 1 (id 1), field wall_flag: 2 rows, the map has 3"},
        {"a wall grid of other characters", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 0, 1, {{"wall_flag", "000,0x0,000"}})}),
         "row 1 (id 1), field wall_flag: row 2 is not 3 characters \"0\" or \"1\""},
        {"a start cell outside", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 0, 1, {{"born_pos", "4,1"}})}),
         "row 1 (id 1), field born_pos: (4, 1) lies outside the map"},
        {"a chest on a wall", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 0, 1, {{"chest_pos", "1,2,2"}})}),
         "row 1 (id 1), field chest_pos: (2, 2) is a wall"},
        {"a boss on a wall", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 0, 1, {{"boss_pos", "1,2,2"}})}),
         "row 1 (id 1), field boss_pos: (2, 2) is a wall"},
        {"four goals", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 0, 1, {{"finish_condition", "3,1,1|3,2,1|3,3,1|3,4,1"}})}),
         "row 1 (id 1), field finish_condition: 4 goals, at most 3"},
        {"a chest placed twice", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 2, 1), dungeonMap(2, 0, 1, {{"chest_pos", "1,3,1"}})}),
         "row 2 (id 2), field chest_pos: chest 1 is placed twice"},
        {"a chain that skips", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 3, 1), dungeonMap(2, 0, 1)}),
         "row 1 (id 1), field next_id: 3 where the chain wants 2"},
        {"a chain that does not end", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 2, 1), dungeonMap(2, 3, 1)}),
         "row 2 (id 2), field next_id: 3 where the chain wants 0"},
        {"a chapter split", data::multiBattle::schema(),
         Json::array({dungeonMap(1, 2, 1), dungeonMap(2, 3, 2), dungeonMap(3, 0, 1)}),
         "row 3 (id 3), field chapter_id: chapter 1 is not consecutive"},
        {"a boss condition of four goals", data::multiBattlePoint::schema(),
         Json::array({Json{{"id", 1}, {"condition", "2,1,4|2,2,5|1,3001,20|3,1001,6"}}}),
         "row 1 (id 1), field condition: 4 goals, at most 3"},
        {"shop levels that fall", data::multiBattleShopLv::schema(),
         levels({{1, 0}, {2, 10000}, {3, 5000}}),
         "row 3 (id 3), field exp: 5000 does not rise above level 2's 10000"},
        {"a dated quest that does not read", data::quest::schema(),
         Json::array({Json{{"id", 500}, {"timeType", 2}, {"timeParam", "2015-11-26 00:00"}}}),
         "row 1 (id 500), field timeParam: \"2015-11-26 00:00\" is not two dates "
         "\"YYYY-MM-DD HH:MM\" joined by \";\""},
    });
}

// The near misses of the refusals above: two maps chained 1 to 2 to 0 whose chapter rises from 1
// to 2, with default chests 1 and 2 that do not collide.
TEST(tableCheck_dungeon, soundTablesLoad) {
    // The quest rows show that the form of timeParam depends on timeType: type 2 takes two dates,
    // with 24:00 accepted as an hour, and type 1 takes a plain number. Their ids run 500 then 1,
    // so quest ids need not rise.
    expectAccepted({
        // A start cell may stand on a wall.
        {data::multiBattle::schema(),
         Json::array({dungeonMap(1, 2, 1, {{"born_pos", "2,2|1,1"}}), dungeonMap(2, 0, 2)})},
        {data::quest::schema(),
         Json::array(
             {Json{
                  {"id", 500}, {"timeType", 2}, {"timeParam", "2015-11-26 00:00;2015-12-02 24:00"}},
              Json{{"id", 1}, {"timeType", 1}, {"timeParam", "604800"}}})},
    });
}

}  // namespace
