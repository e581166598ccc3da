#include "common/template/loader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/template/data/battleCount.h"
#include "common/template/data/gametemplate.h"
#include "common/template/fixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"

namespace {

using namespace common::template_;

const Schema counters{"counter", {"id", "desc", "type"}};

class loader_files : public tablesupport::TablesTest {};

TEST_F(loader_files, brokenFileIsRefusedNamingFileAndRow) {
    struct Case {
        const char* fault;
        const char* text;
        const char* expected;  // the error after "data file t.json: "
    };
    const Case cases[] = {
        {"not JSON", R"({"fields": ["id", "desc", "type"], "rows": [[1, "a", 1],)", "not JSON"},
        {"not an object", R"([[1, "a", 1]])", "not a JSON object"},
        {"no rows", R"({"fields": ["id", "desc", "type"]})", "no \"rows\" list"},
        {"fields of another table", R"({"fields": ["id", "type", "desc"], "rows": []})",
         "field 2 is \"type\", the table has \"desc\""},
        {"a field short", R"({"fields": ["id", "desc"], "rows": []})",
         "declares 2 fields, the table has 3"},
        {"row too short", R"({"fields": ["id", "desc", "type"], "rows": [[1, "a", 1], [2, "b"]]})",
         "row 2: has 2 values, the table declares 3 fields"},
        {"row too long", R"({"fields": ["id", "desc", "type"], "rows": [[1, "a", 1, 9]]})",
         "row 1: has 4 values"},
        {"row not a list", R"({"fields": ["id", "desc", "type"], "rows": [{"id": 1}]})",
         "row 1: not a list of values"},
        {"empty row", R"({"fields": ["id", "desc", "type"], "rows": [[1, "a", 1], []]})",
         "row 2: no id"},
        {"missing id", R"({"fields": ["id", "desc", "type"], "rows": [[null, "a", 1]]})",
         "row 1: field id is neither a number nor a text"},
        {"id of text", R"({"fields": ["id", "desc", "type"], "rows": [["7", "a", 1]]})",
         "row 1: id \"7\" is not a positive whole number"},
        {"id zero", R"({"fields": ["id", "desc", "type"], "rows": [[0, "a", 1]]})",
         "row 1: id 0 is not a positive whole number"},
        {"id with a fraction", R"({"fields": ["id", "desc", "type"], "rows": [[1.5, "a", 1]]})",
         "row 1: id 1.5 is not"},
        {"repeated id",
         R"({"fields": ["id", "desc", "type"], "rows": [[1, "a", 1], [2, "b", 1], [1, "c", 2]]})",
         "row 3: id 1 repeats row 1"},
        {"value of another kind", R"({"fields": ["id", "desc", "type"], "rows": [[1, true, 1]]})",
         "row 1: field desc is neither a number nor a text"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(parseTable(counters, c.text, "t.json", &error), nullptr) << c.fault;
        EXPECT_EQ(error.rfind("data file t.json: ", 0), 0u) << c.fault << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.fault << ": " << error;
    }
}

TEST_F(loader_files, soundFileKeepsNumbersAndTextsAsTheyAre) {
    std::string error;
    const auto table = parseTable(
        counters,
        R"({"fields": ["id", "desc", "type"], "rows": [[20, "回合数", 2], [3, "0.43", 1]]})",
        "t.json", &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->find(20)->text("desc"), "回合数");
    EXPECT_EQ(table->find(3)->text("desc"), "0.43");
    EXPECT_DOUBLE_EQ(table->find(3)->number("desc"), 0.43);
}

TEST_F(loader_files, updatedCopyInTheWritableFolderComesFirst) {
    const Schema& schema = data::battleCount::schema();
    const std::string updated =
        R"({"fields": ["id", "desc", "count", "type"], "rows": [[1, "updated", "点", 1]]})";
    ASSERT_TRUE(platform::engine::writeFile(writable + "update/data/battleCount.json", updated));
    std::string error;
    const auto table = loadTable(schema, &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->size(), 1u);
    EXPECT_EQ(table->find(1)->text("desc"), "updated");
}

TEST_F(loader_files, oneBrokenTableStopsTheWholeLoadAndKeepsWhatWasThere) {
    ASSERT_TRUE(platform::engine::writeFile(writable + "update/data/buff.json", R"({"fields": [)"));
    platform::engine::CapturedLines printed;
    std::string error;
    EXPECT_FALSE(data::gametemplate::load(&error));
    EXPECT_NE(error.find("data/buff.json: not JSON"), std::string::npos) << error;
    EXPECT_TRUE(printed.contains("data tables not loaded: data file "));
    // Nothing half-loaded: the tables read before the broken one are not in place either.
    EXPECT_TRUE(data::gametemplate::gameTemplate().empty());
    EXPECT_EQ(data::gametemplate::gameTemplate()["badge"], nullptr);
}

TEST_F(loader_files, missingFileIsNamed) {
    platform::engine::setResourceRoot(support::makeTempFolder("no-data"));
    std::string error;
    EXPECT_FALSE(data::gametemplate::load(&error));
    EXPECT_EQ(error, "data file data/badge.json: missing");
}

TEST_F(loader_files, registryHoldsTheTablesInLoadOrder) {
    const auto& schemas = data::gametemplate::schemas();
    ASSERT_EQ(schemas.size(), 55u);
    EXPECT_EQ(schemas.front()->name, "badge");
    EXPECT_EQ(schemas[12]->name, "battlePoint");
    EXPECT_EQ(schemas.back()->name, "financing");
    std::set<std::string_view> names;
    for (const Schema* schema : schemas) {
        names.insert(schema->name);
        ASSERT_FALSE(schema->fields.empty()) << schema->name;
        EXPECT_EQ(schema->fields.front(), "id") << schema->name;
        std::set<std::string_view> fields(schema->fields.begin(), schema->fields.end());
        EXPECT_EQ(fields.size(), schema->fields.size()) << schema->name << " repeats a field";
    }
    EXPECT_EQ(names.size(), 55u);
}

}  // namespace
