// Small data files for the tests of the whole-table load checks: rows written as objects of the
// fields that matter, a few row makers of the checked tables, and the two expectations (a file
// refused with its error, a file loaded).
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/template/loader.h"
#include "platform/json.h"

namespace tablecheck {

using common::template_::Schema;

// The text of a data file of the schema from rows written as objects (blank fields left out).
std::string fileOf(const Schema& schema, const Json& objects);

// A file that must be refused, and the error after "data file t.json: ".
struct refusal {
    const char* what;
    const Schema& schema;
    Json rows;
    const char* expected;
};
void expectRefused(const std::vector<refusal>& cases);
// Files that must load.
struct sound {
    const Schema& schema;
    Json rows;
};
void expectAccepted(const std::vector<sound>& cases);

// Rows of the checked tables.
Json levels(std::initializer_list<std::pair<int, int>> idAndExp);
Json vipLevels(std::initializer_list<std::tuple<int, int, int>> idLvExp);
Json badge(int id, const char* growId, int next = 0);
Json piece(int id, const char* compose, const char* getten);
Json day(int id, int month, int dayOfMonth);
// The whole sign-in calendar (fifteen days of each month), without the row of id `leftOut` and
// without the days of month `monthLeftOut` (0: none).
Json calendar(int leftOut = 0, int monthLeftOut = 0);
// Five personality lines (ids 11-15) and the given lines.
Json growthLines(Json more);
Json roleRow(int id, int preference, int single, int twice, const char* img);
Json goods(int id, int use, int gold, int diamonds);
Json bundle(int id, const char* items);
// Rows that hold only their ids, for the tables whose ids must run 1 to their row count.
Json rowsOfIds(const std::vector<int>& ids);
// A stone of a line (cost 15) or, at level 0, a material (cost -1).
Json stoneRow(int id, int group, int lv, const char* compose, const char* getten = "0",
              const char* limit = "0");
// The materials 5001 and 5040 and the given stones.
Json stoneLine(Json more);
// A 3 x 3 map with a wall in its middle: start cells, one boss and one chest of its own id.
Json dungeonMap(int id, int next, int chapter, Json more = Json::object());

}  // namespace tablecheck
