// The whole-table checks of the level curves, badges, the sign-in calendar and equipment: a small
// file that breaks one rule is refused whole, naming the file, the row and the field.
#include <gtest/gtest.h>

#include <string>

#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/dailyGift.h"
#include "common/template/data/dear.h"
#include "common/template/data/equip.h"
#include "common/template/loader.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;

// The text of a data file of the schema from rows written as objects (blank fields left out).
std::string fileOf(const Schema& schema, const Json& objects) {
    Json fields = Json::array();
    for (const Field& field : schema.fields) fields.push_back(std::string(field.name));
    Json rows = Json::array();
    for (const Json& object : objects) {
        Json row = Json::array();
        for (const Field& field : schema.fields) {
            const auto value = object.find(std::string(field.name));
            row.push_back(value == object.end() ? support::blankValue(field.type) : *value);
        }
        rows.push_back(std::move(row));
    }
    return Json{{"fields", fields}, {"rows", rows}}.dump();
}

Json levels(std::initializer_list<std::pair<int, int>> idAndExp) {
    Json rows = Json::array();
    for (const auto& [id, exp] : idAndExp) rows.push_back({{"id", id}, {"exp", exp}});
    return rows;
}

Json badge(int id, const char* growId, int next = 0) {
    return {{"id", id}, {"growID", growId}, {"nextBadge", next}};
}

Json piece(int id, const char* compose, const char* getten) {
    return {{"id", id}, {"compose", compose}, {"getten", getten}};
}

Json day(int id, int month, int dayOfMonth) {
    return {{"id", id}, {"month", month}, {"day", dayOfMonth}, {"rewardId", 110}};
}

TEST(tableCheck_refusal, eachBrokenRuleRefusesTheFileNamingRowAndField) {
    struct Case {
        const char* what;
        const Schema& schema;
        Json rows;
        const char* expected;  // the error after "data file t.json: "
    };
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
        {"a getten of no row", data::equip::schema(),
         Json::array({piece(1, "501,10", "509"), piece(501, "", "0")}),
         "row 1 (id 1), field getten: names no row 509"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(parseTable(c.schema, fileOf(c.schema, c.rows), "t.json", &error), nullptr)
            << c.what;
        EXPECT_EQ(error, std::string("data file t.json: ") + c.expected) << c.what;
    }
}

TEST(tableCheck_refusal, soundTablesPassEveryCheck) {
    struct Case {
        const Schema& schema;
        Json rows;
    };
    const Case cases[] = {
        {data::badgeExp::schema(), levels({{1, 0}, {2, 5}, {3, 15}})},
        {data::badge::schema(),
         Json::array({badge(1, "50,503", 2), badge(2, "70,504"), badge(3, "1,1", 2)})},
        {data::dailyGift::schema(), Json::array({day(1, 11, 1), day(30, 12, 15), day(31, 1, 1),
                                                 day(180, 10, 15)})},
        {data::equip::schema(),
         Json::array({piece(1, "501,10", "501"), piece(501, "", "0"), piece(502, "", "")})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_NE(parseTable(c.schema, fileOf(c.schema, c.rows), "t.json", &error), nullptr)
            << error;
    }
}

}  // namespace
