// The whole-table load checks of the badges, the sign-in calendar, equipment, items, reward bundles
// and magic stones: a small file that breaks one rule is refused whole, naming the file, the row
// and the field; a sound one loads.
#include <gtest/gtest.h>

#include "common/template/data/badge.h"
#include "common/template/data/dailyGift.h"
#include "common/template/data/equip.h"
#include "common/template/data/item.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/randomGift.h"
#include "common/template/data/timeRecover.h"
#include "common/template/data/invite.h"
#include "common/template/data/goldexchange.h"
#include "common/template/data/financing.h"
#include "common/template/data/reward.h"
#include "common/template/tableCheck_fixture.h"

namespace {

using namespace common::template_;
using namespace tablecheck;

// Errors name the row by its position, which differs from the id once a row is left out: without
// id 52, the row of id 53 is row 52. Stones given to stoneLine start at row 3, behind its two
// materials. Where a rule concerns something absent from the whole table, such as a missing month
// or ids that end too early, there is no row to blame and the expected text starts at the field.
TEST(tableCheck_goods, eachBrokenRuleRefusesTheFileNamingRowAndField) {
    // Calendar id 45 is January 15, so its gap shows on the month's last row, id 44; id 52 is
    // February 7, so its gap shows on the next row, id 53. The badge cycle runs 1, 2, 3 and back
    // to 2, and is reported on row 1, where the walk began. A stone of level 2 must open with one
    // of the stone below ("1,1") and close with the key material that level 1 names in getten,
    // here 5040; each stone case bends one part of that recipe, of the id run or of the gate.
    expectRefused({
        {"a growID of one number", data::badge::schema(),
         Json::array({badge(1, "30,1"), badge(2, "30")}),
         "row 2 (id 2), field growID: \"30\" is not two whole numbers joined by \",\""},
        {"a growID of text", data::badge::schema(), Json::array({badge(1, "thirty,1")}),
         "row 1 (id 1), field growID: \"thirty,1\" is not two whole numbers joined by \",\""},
        {"an awakening to no row", data::badge::schema(),
         Json::array({badge(1, "30,1", 2), badge(3, "30,1")}),
         "row 1 (id 1), field nextBadge: names no row 2"},
        {"an awakening cycle", data::badge::schema(),
         Json::array({badge(1, "30,1", 2), badge(2, "30,1", 3), badge(3, "30,1", 2)}),
         "row 1 (id 1), field nextBadge: the awakening chain comes back to 2"},
        {"a calendar id off its rule", data::dailyGift::schema(),
         Json::array({day(1, 11, 1), day(16, 1, 1)}),
         "row 2 (id 16), field id: month 1 day 1 belongs to id 31"},
        {"a sixteenth day", data::dailyGift::schema(), Json::array({day(16, 11, 16)}),
         "row 1 (id 16), field day: 16 is not a day from 1 to 15"},
        {"a thirteenth month", data::dailyGift::schema(), Json::array({day(1, 13, 1)}),
         "row 1 (id 1), field month: 13 is not a month"},
        {"a month without its day 15", data::dailyGift::schema(), calendar(45),
         "row 44 (id 44), field day: month 1 has no day 15 (every month holds days 1 to 15)"},
        {"a month without its day 7", data::dailyGift::schema(), calendar(52),
         "row 52 (id 53), field day: month 2 has no day 7 (every month holds days 1 to 15)"},
        {"a month missing whole", data::dailyGift::schema(), calendar(0, 3),
         "field month: month 3 has no days (every month holds days 1 to 15)"},
        {"a recipe of a missing material", data::equip::schema(),
         Json::array({piece(1, "501,10;505,6", "501"), piece(501, "", "0")}),
         "row 1 (id 1), field compose: names no row 505"},
        {"a recipe entry without a count", data::equip::schema(),
         Json::array({piece(1, "501,10;505", "501"), piece(501, "", "0"), piece(505, "", "0")}),
         "row 1 (id 1), field compose: entry 2 holds 1 numbers, 2 wanted"},
        {"an item outside its ranges", data::item::schema(),
         Json::array({goods(1, 1, 100, 0), goods(68, 0, 0, 0)}),
         "row 2 (id 68), field id: 68 is outside 1-67, 501-511, 1001-1003"},
        {"an offered item without a price", data::item::schema(), Json::array({goods(9, 2, 0, 0)}),
         "row 1 (id 9), field gold: an offered item without a price"},
        {"an offered item priced twice", data::item::schema(), Json::array({goods(1, 1, 10, 10)}),
         "row 1 (id 1), field diamonds: an offered item priced twice"},
        {"a bundle outside the blocks", data::reward::schema(), Json::array({bundle(3, "1,0,5")}),
         "row 1 (id 3), field id: 3 is in no bundle block"},
        {"a bundle entry of two numbers", data::reward::schema(),
         Json::array({bundle(100, "1,0,5;6,1")}),
         "row 1 (id 100), field itemList: entry 2 holds 2 numbers, 3 wanted"},
        {"an empty bundle", data::reward::schema(), Json::array({bundle(100, "")}),
         "row 1 (id 100), field itemList: 0 entries, 1 to 12 wanted"},
        {"a bundle of thirteen", data::reward::schema(),
         Json::array({bundle(100,
                             "1,0,1;1,0,1;1,0,1;1,0,1;1,0,1;1,0,1;1,0,1;1,0,1;1,0,1;1,0,1;"
                             "1,0,1;1,0,1;1,0,1")}),
         "row 1 (id 100), field itemList: 13 entries, 1 to 12 wanted"},
        {"a stone outside the ranges", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(300, 1, 1, "5001,2;5040,1", "5040", "0;1")})),
         "row 3 (id 300), field id: 300 is outside 1-256 and 5001-5071"},
        {"a gate of one number", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5001,2;5040,1", "5040", "7")})),
         "row 3 (id 1), field limit: \"7\" is neither \"0\" nor two whole numbers"},
        {"a line with a gap", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5001,2;5040,1", "5040", "0;1"),
                                stoneRow(3, 1, 2, "1,1;5001,2;5040,1")})),
         "row 4 (id 3), field lv: level 2 of line 1 breaks the run of consecutive ids from level "
         "1"},
        {"a level not starting with the one below", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5001,2;5040,1", "5040", "0;1"),
                                stoneRow(2, 1, 2, "5001,2;1,1;5040,1")})),
         "row 4 (id 2), field compose: does not start with the level below, 1,1"},
        {"a level below taken twice", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5001,2;5040,1", "5040", "0;1"),
                                stoneRow(2, 1, 2, "1,2;5001,2;5040,1")})),
         "row 4 (id 2), field compose: does not start with the level below, 1,1"},
        {"a level ending without the key material", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5001,2;5040,1", "5040", "0;1"),
                                stoneRow(2, 1, 2, "1,1;5040,1;5001,2")})),
         "row 4 (id 2), field compose: does not end with the line's key material 5040"},
        {"a key material other than the recipe's", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5040,2;5001,1", "5040", "0;1")})),
         "row 3 (id 1), field getten: 5040 is not the key material 5001"},
        {"an ingredient of no row", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5002,2;5040,1", "5040", "0;1")})),
         "row 3 (id 1), field compose: names no row 5002"},
        {"an empty recipe inside a line of two levels", data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5001,2;5040,1", "5040", "0;1"),
                                stoneRow(2, 1, 2, "")})),
         "row 4 (id 2), field compose: is empty in line 1 of 2 levels"},
        {"an empty level-1 recipe of a line of two levels", data::magicStone::schema(),
         stoneLine(Json::array(
             {stoneRow(1, 1, 1, "", "0", "0;1"), stoneRow(2, 1, 2, "1,1;5001,2;5040,1")})),
         "row 3 (id 1), field compose: is empty in line 1 of 2 levels"},
        {"a fund step missing", data::financing::schema(), rowsOfIds({1, 2, 4, 5, 6, 7, 8, 9}),
         "row 3 (id 4), field id: id 3 is missing before 4"},
        {"a ninth fund step", data::financing::schema(), rowsOfIds({1, 2, 3, 4, 5, 6, 7, 8, 9}),
         "row 9 (id 9), field id: 9 is beyond 8"},
        {"two exchanges of three", data::goldexchange::schema(), rowsOfIds({1, 2}),
         "field id: ids end at 2, 3 wanted"},
        {"an invitation tier missing", data::invite::schema(),
         rowsOfIds({1, 2, 3, 4, 5, 6, 7, 8, 10}), "row 9 (id 10), field id: id 9 is missing before 10"},
        {"a ticket row beyond the two", data::timeRecover::schema(), rowsOfIds({1, 2, 3}),
         "row 3 (id 3), field id: 3 is beyond 2"},
        {"a prize table of one row", data::randomGift::schema(), rowsOfIds({1}),
         "field id: ids end at 1, 48 wanted"},
        {"a getten of no row", data::equip::schema(),
         Json::array({piece(1, "501,10", "509"), piece(501, "", "0")}),
         "row 1 (id 1), field getten: names no row 509"},
    });
}

// The counterpart of the refusals for tables with a fixed row count: ids must run from 1 to
// exactly that count, so one row fewer or one more is refused. The rows carry nothing but ids,
// which also shows that blank values in the other columns pass these checks.
TEST(tableCheck_goods, soundSmallTablesLoadWithTheirRowCounts) {
    // Builds the ids 1 to `last`, both included, so upTo(3) holds 1, 2 and 3 without a gap.
    const auto upTo = [](int last) {
        std::vector<int> ids;
        for (int id = 1; id <= last; ++id) ids.push_back(id);
        return rowsOfIds(ids);
    };
    // The numbers repeat the limits in the refusal messages, such as "9 is beyond 8" for the fund
    // steps and "3 wanted" for the exchanges. A table whose row count changes needs its number
    // changed here and in those refusals together.
    expectAccepted({
        {data::financing::schema(), upTo(8)},
        {data::goldexchange::schema(), upTo(3)},
        {data::invite::schema(), upTo(10)},
        {data::timeRecover::schema(), upTo(2)},
        {data::randomGift::schema(), upTo(48)},
    });
}

// Shows where the rules stop: each table holds rows close to a refused case that must still load,
// so a check made too strict fails here.
TEST(tableCheck_goods, soundTablesLoad) {
    expectAccepted({
        {data::badge::schema(),
         Json::array({badge(1, "50,503", 2), badge(2, "70,504"), badge(3, "1,1", 2)})},
        {data::dailyGift::schema(), calendar()},
        {data::equip::schema(),
         Json::array({piece(1, "501,10", "501"), piece(501, "", "0"), piece(502, "", "")})},
        {data::item::schema(),
         Json::array({goods(1, 1, 100, 0), goods(30, 0, 0, 50), goods(1003, 3, 0, 0)})},
        {data::reward::schema(), Json::array({bundle(9009, "1,0,5;6,1,2")})},
        {data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5001,2;5040,1", "5040", "0;1"),
                                stoneRow(2, 1, 2, "1,1;5001,2;5040,2"),
                                stoneRow(255, 44, 1, "", "0", "0")}))},
    });
}

}  // namespace
