// The whole-table checks of the level curves, badges, the sign-in calendar and equipment: a small
// file that breaks one rule is refused whole, naming the file, the row and the field.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/dailyGift.h"
#include "common/template/data/dear.h"
#include "common/template/data/equip.h"
#include "common/template/data/exp.h"
#include "common/template/data/growUp.h"
#include "common/template/data/item.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/multiBattle.h"
#include "common/template/data/multiBattlePoint.h"
#include "common/template/data/multiBattleShopLv.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/quest.h"
#include "common/template/data/reward.h"
#include "common/template/data/role.h"
#include "common/template/data/roleExp.h"
#include "common/template/data/vip.h"
#include "common/template/loader.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;

// The text of a data file of the schema from rows written as objects (blank fields left out).
std::string fileOf(const Schema& schema, const Json& objects) {
    // The header lists the schema's whole set of fields, so a refusal can't come from a missing
    // column.
    Json fields = Json::array();
    for (const Field& field : schema.fields) fields.push_back(std::string(field.name));
    Json rows = Json::array();
    for (const Json& object : objects) {
        Json row = Json::array();
        // Walking the schema's fields rather than the object's keys keeps each value under its own
        // header. A key that the schema lacks is dropped without a word, so a misspelt name in a
        // case leaves that column blank.
        for (const Field& field : schema.fields) {
            const auto value = object.find(std::string(field.name));
            // The blank depends on the field's type, so a row that leaves a column out still has a
            // value of the right kind there.
            row.push_back(value == object.end() ? support::blankValue(field.type) : *value);
        }
        rows.push_back(std::move(row));
    }
    // The rows go out as text, so the cases pass through the parser as well as the table checks.
    return Json{{"fields", fields}, {"rows", rows}}.dump();
}

// The id is the level itself. Rows keep the order given and nothing is sorted or filled in, so a
// gap such as 1, 2, 4 reaches the check as written.
Json levels(std::initializer_list<std::pair<int, int>> idAndExp) {
    Json rows = Json::array();
    for (const auto& [id, exp] : idAndExp) rows.push_back({{"id", id}, {"exp", exp}});
    return rows;
}

// growId is text holding two whole numbers joined by a comma, and being text it can also hold
// broken forms such as "30" or "thirty,1". A next of 0 ends the awakening chain.
Json badge(int id, const char* growId, int next = 0) {
    return {{"id", id}, {"growID", growId}, {"nextBadge", next}};
}

// compose lists "id,count" pairs joined by ";", and each id must be a row of the same table. This
// is why the recipe cases also add pieces 501 and 505. In getten, "0" and blank both name no row.
Json piece(int id, const char* compose, const char* getten) {
    return {{"id", id}, {"compose", compose}, {"getten", getten}};
}

// The id follows from month and day, with 15 days to a month and the count starting in November.
// November 1 is id 1, December 15 is id 30, January 1 is id 31 and October 15 is id 180. The
// reward is the same for each day, as the calendar cases don't turn on it.
Json day(int id, int month, int dayOfMonth) {
    return {{"id", id}, {"month", month}, {"day", dayOfMonth}, {"rewardId", 110}};
}

// The level is one below the id, so the row with id 1 holds level 0. It is passed separately so
// that a case can break that link.
Json vipLevels(std::initializer_list<std::tuple<int, int, int>> idLvExp) {
    Json rows = Json::array();
    for (const auto& [id, lv, exp] : idLvExp)
        rows.push_back({{"id", id}, {"lv", lv}, {"exp", exp}});
    return rows;
}

// Five personality lines (ids 11-15) and the given lines.
Json growthLines(Json more) {
    // The five lines come first because a table lacking a line for one of the personalities is
    // refused for that alone. A line added by a case therefore lands on row 6.
    Json rows = Json::array();
    for (int p = 1; p <= 5; ++p) rows.push_back({{"id", 10 + p}, {"type", 2}, {"preference", p}});
    for (Json& line : more) rows.push_back(std::move(line));
    return rows;
}

// single and twice must be both 0 or both set. img holds picture names joined by "|" and is either
// blank or has eight of them.
Json roleRow(int id, int preference, int single, int twice, const char* img) {
    return {{"id", id},
            {"preferenceId", preference},
            {"singleBuff", single},
            {"doubleBuff", twice},
            {"img", img}};
}

// An item with use 1 or 2 needs a price in exactly one of the two currencies: 0 and 0 is refused,
// and so is 10 and 10. With use 3, having no price is accepted.
Json goods(int id, int use, int gold, int diamonds) {
    return {{"id", id}, {"use", use}, {"gold", gold}, {"diamonds", diamonds}};
}

// Each entry of items holds three numbers, and entries are joined by ";". A bundle needs between 1
// and 12 of them, so blank text counts as 0 entries and is refused.
Json bundle(int id, const char* items) { return {{"id", id}, {"itemList", items}}; }

// A stone of a line (cost 15) or a material (cost -1).
Json stoneRow(int id, int group, int lv, const char* compose, const char* getten = "0",
              const char* limit = "0") {
    return {{"id", id},
            {"group", group},
            {"lv", lv},
            {"compose", compose},
            {"getten", getten},
            {"limit", limit},
            {"cost", lv == 0 ? -1 : 15}};
}

// Puts the two materials that the recipes use in front of the given stones. Without them a recipe
// would name rows that don't exist and be refused for that instead of the rule being tried. The
// first given stone is therefore row 3 and the second is row 4.
Json stoneLine(Json more) {
    Json rows = Json::array({stoneRow(5001, 5001, 0, ""), stoneRow(5040, 5005, 0, "")});
    for (Json& row : more) rows.push_back(std::move(row));
    return rows;
}

// A 3 x 3 map with a wall in its middle: start cells, one boss and one chest.
Json dungeonMap(int id, int next, int chapter, Json more = Json::object()) {
    // Cells count from 1 to 3 in both directions, and the single "1" in wall_flag makes (2, 2) the
    // wall. In boss_pos and chest_pos the cell is the last two numbers, after a leading number.
    // The chest's leading number is taken from the map's id, so several maps can share a table
    // without placing one chest twice; the case that wants the clash overrides map 2 with "1,3,1".
    Json map{{"id", id},
             {"map_size", "3,3"},
             {"wall_flag", "000,010,000"},
             {"born_pos", "1,1|1,3"},
             {"boss_pos", "1,3,3"},
             {"chest_pos", Json(std::to_string(id) + ",3,1")},
             {"finish_condition", "3,1,1"},
             {"monster_lib", "3001,100"},
             {"reward_list", "4,501,30"},
             {"next_id", next},
             {"chapter_id", chapter}};
    // update replaces the fields named in more and leaves the others alone, so a case breaks one
    // field of an otherwise sound map. Overriding wall_flag with "000,010" leaves map_size at 3,3,
    // and the grid is then one row short.
    map.update(more);
    return map;
}

// The whole message is compared, so a table refused for some reason other than the intended one
// also fails the test. When adding a case, break a single rule or know which fault is reported
// first.
TEST(tableCheck_refusal, eachBrokenRuleRefusesTheFileNamingRowAndField) {
    struct Case {
        const char* what;
        const Schema& schema;
        Json rows;
        const char* expected;  // the error after "data file t.json: "
    };
    // In the awakening cycle, badge 1 leads to 2, 2 to 3 and 3 back to 2. The chain never returns
    // to its start, so comparing with the first badge alone would miss it. The error names row 1,
    // where the walk began, and the badge met twice. The sixteenth day has the id that counting on
    // from November 15 would give, yet it is refused for its day. For the maps, next_id must name
    // the following row and be 0 on the last, so 3 is wrong on map 1 and equally wrong on map 2
    // when no third map follows.
    const Case cases[] = {
        {"a level missing", data::badgeExp::schema(), levels({{1, 0}, {2, 5}, {4, 40}}),
         "row 3 (id 4), field id: level 3 is missing before 4"},
        {"no first level", data::dear::schema(), levels({{2, 10}, {3, 30}}),
         "row 1 (id 2), field id: the first level is 2"},
        {"a first level above 0", data::charmExp::schema(), levels({{1, 7}, {2, 5000}}),
         "row 1 (id 1), field exp: 7 where level 1 starts at 0"},
        {"a level that falls", data::dear::schema(), levels({{1, 0}, {2, 10}, {3, 9}}),
         "row 3 (id 3), field exp: 9 does not rise above level 2's 10"},
        {"a level that stays", data::badgeExp::schema(), levels({{1, 0}, {2, 5}, {3, 5}}),
         "row 3 (id 3), field exp: 5 does not rise above level 2's 5"},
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
        {"a recipe of a missing material", data::equip::schema(),
         Json::array({piece(1, "501,10;505,6", "501"), piece(501, "", "0")}),
         "row 1 (id 1), field compose: names no row 505"},
        {"a recipe entry without a count", data::equip::schema(),
         Json::array({piece(1, "501,10;505", "501"), piece(501, "", "0"), piece(505, "", "0")}),
         "row 1 (id 1), field compose: entry 2 holds 1 numbers, 2 wanted"},
        {"a player level missing", data::exp::schema(), levels({{1, 0}, {3, 300}}),
         "row 2 (id 3), field id: level 2 is missing before 3"},
        {"a role level that falls", data::roleExp::schema(), levels({{1, 0}, {2, 1000}, {3, 900}}),
         "row 3 (id 3), field exp: 900 does not rise above level 2's 1000"},
        {"an arena rank 1 above 0", data::pvpExp::schema(), levels({{1, 1}}),
         "row 1 (id 1), field exp: 1 where level 1 starts at 0"},
        {"a VIP row off its level", data::vip::schema(), vipLevels({{1, 0, 0}, {2, 2, 1000}}),
         "row 2 (id 2), field lv: 2 where the row holds level 1"},
        {"a VIP level that falls", data::vip::schema(),
         vipLevels({{1, 0, 0}, {2, 1, 1000}, {3, 2, 999}}),
         "row 3 (id 3), field exp: 999 does not rise above level 2's 1000"},
        {"a personality without a line", data::growUp::schema(),
         Json::array({Json{{"id", 11}, {"type", 2}, {"preference", 1}}}),
         "field preference: no line of personality 2"},
        {"a personality twice", data::growUp::schema(),
         growthLines(Json::array({Json{{"id", 20}, {"type", 2}, {"preference", 3}}})),
         "row 6 (id 20), field preference: personality 3 already has line 13"},
        {"a personality on a badge line", data::growUp::schema(),
         growthLines(Json::array({Json{{"id", 1}, {"type", 1}, {"preference", 2}}})),
         "row 6 (id 1), field preference: a line of type 1 carries personality 2"},
        {"a growth function that does not exist", data::growUp::schema(),
         growthLines(Json::array({Json{{"id", 1}, {"type", 1}, {"func", 2}}})),
         "row 6 (id 1), field func: 2 is no growth function"},
        {"function 1 without three numbers", data::growUp::schema(),
         growthLines(Json::array({Json{{"id", 1}, {"type", 1}, {"func", 1}, {"funcBase", "1;2"}}})),
         "row 6 (id 1), field funcBase: \"1;2\" is not three numbers joined by \";\""},
        {"a role without a personality", data::role::schema(),
         Json::array({roleRow(1, 1, 3001, 3006, ""), roleRow(2, 0, 0, 0, "")}),
         "row 2 (id 2), field preferenceId: 0 is no personality"},
        {"a role with half a buff pair", data::role::schema(),
         Json::array({roleRow(1, 1, 3001, 0, "")}),
         "row 1 (id 1), field doubleBuff: only one of the two buffs is set"},
        {"a role with seven pictures", data::role::schema(),
         Json::array({roleRow(1, 1, 0, 0, "a|a|a|a|a|a|a")}),
         "row 1 (id 1), field img: 7 pictures, one per charm level (8) wanted"},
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
        {"a getten of no row", data::equip::schema(),
         Json::array({piece(1, "501,10", "509"), piece(501, "", "0")}),
         "row 1 (id 1), field getten: names no row 509"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps the message of one from being taken for that of the
        // next.
        std::string error;
        // A refused table comes back as a null pointer, with no partly filled table. The checks
        // are EXPECTs, so one wrong case does not hide the ones after it.
        EXPECT_EQ(parseTable(c.schema, fileOf(c.schema, c.rows), "t.json", &error), nullptr)
            << c.what;
        // "t.json" is the name handed to parseTable, and it turns up in the prefix shared by the
        // messages.
        EXPECT_EQ(error, std::string("data file t.json: ") + c.expected) << c.what;
    }
}

// The counterpart of the refusals: without it, a check that refused too much would go unnoticed.
TEST(tableCheck_refusal, soundTablesPassEveryCheck) {
    struct Case {
        const Schema& schema;
        Json rows;
    };
    // Several rows mark where a rule ends. Badges 1 and 3 both awaken to 2, so chains may join as
    // long as none comes back on itself. A dated quest may close at 24:00, and a quest of timeType
    // 1 takes a plain number instead of dates. Stone 2 uses two of its key material, so the
    // closing ingredient is matched by id and its count is free. Stone 255 is at level 1 with no
    // recipe, no getten and no gate. Item 30 has a price although its use is 0.
    const Case cases[] = {
        {data::badgeExp::schema(), levels({{1, 0}, {2, 5}, {3, 15}})},
        {data::badge::schema(),
         Json::array({badge(1, "50,503", 2), badge(2, "70,504"), badge(3, "1,1", 2)})},
        {data::dailyGift::schema(),
         Json::array({day(1, 11, 1), day(30, 12, 15), day(31, 1, 1), day(180, 10, 15)})},
        {data::equip::schema(),
         Json::array({piece(1, "501,10", "501"), piece(501, "", "0"), piece(502, "", "")})},
        {data::vip::schema(), vipLevels({{1, 0, 0}, {2, 1, 1000}})},
        // A start cell may stand on a wall.
        {data::multiBattle::schema(),
         Json::array({dungeonMap(1, 2, 1, {{"born_pos", "2,2|1,1"}}), dungeonMap(2, 0, 2)})},
        {data::quest::schema(),
         Json::array(
             {Json{
                  {"id", 500}, {"timeType", 2}, {"timeParam", "2015-11-26 00:00;2015-12-02 24:00"}},
              Json{{"id", 1}, {"timeType", 1}, {"timeParam", "604800"}}})},
        {data::item::schema(),
         Json::array({goods(1, 1, 100, 0), goods(30, 0, 0, 50), goods(1003, 3, 0, 0)})},
        {data::reward::schema(), Json::array({bundle(9009, "1,0,5;6,1,2")})},
        {data::magicStone::schema(),
         stoneLine(Json::array({stoneRow(1, 1, 1, "5001,2;5040,1", "5040", "0;1"),
                                stoneRow(2, 1, 2, "1,1;5001,2;5040,2"),
                                stoneRow(255, 44, 1, "", "0", "0")}))},
        {data::growUp::schema(),
         growthLines(
             Json::array({Json{{"id", 1}, {"type", 1}, {"func", 1}, {"funcBase", "1;1;1"}}}))},
        {data::role::schema(),
         Json::array({roleRow(1, 1, 3001, 3006, "a|a|a|a|a|a|a|a"), roleRow(2, 5, 0, 0, "")})},
    };
    for (const Case& c : cases) {
        std::string error;
        // These cases have no label, so the loader's own error is printed to tell which table
        // failed. Only acceptance is tested here; the parsed values are not looked at.
        EXPECT_NE(parseTable(c.schema, fileOf(c.schema, c.rows), "t.json", &error), nullptr)
            << error;
    }
}

}  // namespace
