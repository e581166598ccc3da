/*
 * Turns rows written as JSON objects into the text of a data file, hands it to parseTable and
 * checks what comes back. The two expectations drive this: for each case they call fileOf, which
 * adds the columns a row leaves out, then test the returned pointer and, for a refusal, the error
 * text. The row makers supply objects with just the fields a check reads. Nothing is kept between
 * calls, so cases do not affect one another.
 */
#include "common/template/tableCheck_fixture.h"

#include "support/table_rows.h"

namespace tablecheck {

using namespace common::template_;

void expectRefused(const std::vector<refusal>& cases) {
    for (const refusal& c : cases) {
        std::string error;
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and `what` tells
        // which case failed.
        EXPECT_EQ(parseTable(c.schema, fileOf(c.schema, c.rows), "t.json", &error), nullptr)
            << c.what;
        // The whole message is compared, so a changed word, row number or field name in a load
        // check fails here.
        EXPECT_EQ(error, std::string("data file t.json: ") + c.expected) << c.what;
    }
}

void expectAccepted(const std::vector<sound>& cases) {
    for (const sound& c : cases) {
        std::string error;
        // A sound case has no name, so the loader's error serves as the failure message.
        EXPECT_NE(parseTable(c.schema, fileOf(c.schema, c.rows), "t.json", &error), nullptr)
            << error;
    }
}

std::string fileOf(const Schema& schema, const Json& objects) {
    Json fields = Json::array();
    // Names and row values both follow the order of schema.fields, which is what pairs a value
    // with its column.
    for (const Field& field : schema.fields) fields.push_back(std::string(field.name));
    Json rows = Json::array();
    for (const Json& object : objects) {
        Json row = Json::array();
        // The loop runs over the schema's fields, not the object's keys: a misspelt key is dropped
        // silently and its column gets the blank value.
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

Json badge(int id, const char* growId, int next) {
    return {{"id", id}, {"growID", growId}, {"nextBadge", next}};
}

Json piece(int id, const char* compose, const char* getten) {
    return {{"id", id}, {"compose", compose}, {"getten", getten}};
}

Json day(int id, int month, int dayOfMonth) {
    return {{"id", id}, {"month", month}, {"day", dayOfMonth}, {"rewardId", 110}};
}

Json calendar(int leftOut, int monthLeftOut) {
    Json rows = Json::array();
    for (int id = 1; id <= 180; ++id) {
        // Id 31 gives (30 / 15 + 10) % 12 + 1 = 1, January, and id 180 gives (11 + 10) % 12 + 1 =
        // 10, October.
        const int month = ((id - 1) / 15 + 10) % 12 + 1;  // ids 1-15 are November's
        // The default 0 leaves nothing out, since ids and months both start at 1.
        if (id == leftOut || month == monthLeftOut) continue;
        rows.push_back(day(id, month, (id - 1) % 15 + 1));
    }
    return rows;
}

Json vipLevels(std::initializer_list<std::tuple<int, int, int>> idLvExp) {
    Json rows = Json::array();
    for (const auto& [id, lv, exp] : idLvExp)
        rows.push_back({{"id", id}, {"lv", lv}, {"exp", exp}});
    return rows;
}

Json growthLines(Json more) {
    Json rows = Json::array();
    for (int p = 1; p <= 5; ++p) rows.push_back({{"id", 10 + p}, {"type", 2}, {"preference", p}});
    for (Json& line : more) rows.push_back(std::move(line));
    return rows;
}

Json roleRow(int id, int preference, int single, int twice, const char* img) {
    return {{"id", id},
            {"preferenceId", preference},
            {"singleBuff", single},
            {"doubleBuff", twice},
            {"img", img}};
}

Json goods(int id, int use, int gold, int diamonds) {
    return {{"id", id}, {"use", use}, {"gold", gold}, {"diamonds", diamonds}};
}

Json bundle(int id, const char* items) { return {{"id", id}, {"itemList", items}}; }

Json rowsOfIds(const std::vector<int>& ids) {
    Json rows = Json::array();
    for (const int id : ids) rows.push_back({{"id", id}});
    return rows;
}

Json stoneRow(int id, int group, int lv, const char* compose, const char* getten,
              const char* limit) {
    return {{"id", id},
            {"group", group},
            {"lv", lv},
            {"compose", compose},
            {"getten", getten},
            {"limit", limit},
            {"cost", lv == 0 ? -1 : 15}};
}

Json stoneLine(Json more) {
    // The two materials take rows 1 and 2, so the first given stone is row 3 in an error.
    Json rows = Json::array({stoneRow(5001, 5001, 0, ""), stoneRow(5040, 5005, 0, "")});
    for (Json& row : more) rows.push_back(std::move(row));
    return rows;
}

Json dungeonMap(int id, int next, int chapter, Json more) {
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
    // Must come after the defaults are set: update overwrites the keys that `more` names and keeps
    // the others.
    map.update(more);
    return map;
}

}  // namespace tablecheck
