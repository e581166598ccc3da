/*
 * Feeds sound and broken table texts to the loader and checks what comes out: a table, or a
 * failure with an error that says where the fault is. Single tables go through parseTable, from a
 * text, or loadTable, from a file; whole sets go through data::gametemplate::load, which fills the
 * shared registry that gameTemplate() returns. A copy under update/data/ in the writable folder is
 * preferred to the one under the resource root, so a test picks its source by where it writes or
 * by moving that root. A broken installed copy gives way to the packaged one, whereas a broken
 * packaged table fails the load.
 */
#include "common/template/loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/template/data/battleCount.h"
#include "common/template/data/gametemplate.h"
#include "common/template/fixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"

namespace {

using namespace common::template_;

const Schema counters{
    "counter",
    {{"id", FieldType::integer}, {"desc", FieldType::text}, {"type", FieldType::integer}}};

class loader_files : public tablesupport::TablesTest {};

TEST_F(loader_files, brokenFileIsRefusedNamingFileAndRow) {
    struct Case {
        const char* fault;
        const char* text;
        const char* expected;  // the error after "data file t.json: "
    };
    // Rows in the messages are counted from 1. The cut-short text is 56 bytes long, so its syntax
    // error is reported at byte 57, one past the end. An empty row gets its own message, "no id",
    // and not the one about the number of values.
    const Case cases[] = {
        {"not JSON", R"({"fields": ["id", "desc", "type"], "rows": [[1, "a", 1],)",
         "not JSON (syntax error at byte 57)"},
        {"not an object", R"([[1, "a", 1]])", "not a JSON object"},
        {"no rows", R"({"fields": ["id", "desc", "type"]})", "no \"rows\" list"},
        {"fields of another table", R"({"fields": ["id", "type", "desc"], "rows": []})",
         "field 2 is not \"desc\""},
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
         "row 1, field id: neither a number nor a text"},
        {"id of text", R"({"fields": ["id", "desc", "type"], "rows": [["7", "a", 1]]})",
         "row 1, field id: a text where a whole number belongs"},
        {"id zero", R"({"fields": ["id", "desc", "type"], "rows": [[0, "a", 1]]})",
         "row 1: id 0 is not a positive whole number"},
        {"id with a fraction", R"({"fields": ["id", "desc", "type"], "rows": [[1.5, "a", 1]]})",
         "row 1, field id: 1.5 is not a whole number"},
        {"repeated id",
         R"({"fields": ["id", "desc", "type"], "rows": [[1, "a", 1], [2, "b", 1], [1, "c", 2]]})",
         "row 3: id 1 repeats row 1"},
        {"value of another kind", R"({"fields": ["id", "desc", "type"], "rows": [[1, true, 1]]})",
         "row 1, field desc: neither a number nor a text"},
        {"number in a text field", R"({"fields": ["id", "desc", "type"], "rows": [[1, 5, 1]]})",
         "row 1, field desc: the number 5 where a text belongs"},
        {"a list in a field", R"({"fields": ["id", "desc", "type"], "rows": [[1, "a", [1]]]})",
         "row 1, field type: neither a number nor a text"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy a
        // later one.
        std::string error;
        EXPECT_EQ(parseTable(counters, c.text, "t.json", &error), nullptr) << c.fault;
        // rfind with position 0 can only match at the start, so this is a prefix test. The
        // expected text is then looked for anywhere, which lets a case give just part of the
        // message, as "row 1: has 4 values" does.
        EXPECT_EQ(error.rfind("data file t.json: ", 0), 0u) << c.fault << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.fault << ": " << error;
    }
}

TEST_F(loader_files, soundFileKeepsNumbersAndTextsAsTheyAre) {
    const Schema figures{"figure",
                         {{"id", FieldType::integer},
                          {"desc", FieldType::text},
                          {"frames", FieldType::integer},
                          {"scale", FieldType::number}}};
    std::string error;
    // Row 20 stands before row 3 and both are found, so find goes by id and not by place. The
    // value -9007199254740992 is -2^53, the limit meant below.
    const auto table = parseTable(figures, R"({"fields": ["id", "desc", "frames", "scale"],
        "rows": [[20, "回合数", 12.0, 0.7], [3, "0.43", -9007199254740992, 2]]})",
                                  "t.json", &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->find(20)->text("desc"), "回合数");
    EXPECT_EQ(table->find(3)->text("desc"), "0.43");
    // number() on a text field reads the number written in the text, so "0.43" gives 0.43 while
    // text() still returns it unchanged.
    EXPECT_DOUBLE_EQ(table->find(3)->number("desc"), 0.43);
    // A whole number written with a fraction part is the whole number; the limit itself fits.
    EXPECT_TRUE(table->find(20)->get("frames")->is_number_integer());
    EXPECT_EQ(table->find(20)->integer("frames"), 12);
    EXPECT_EQ(table->find(3)->integer("frames"), -9007199254740992);
    EXPECT_DOUBLE_EQ(table->find(20)->number("scale"), 0.7);
    EXPECT_DOUBLE_EQ(table->find(3)->number("scale"), 2);
}

// Installed copies of a table that do not hold together, read through the start's own load of
// every table: each is refused whole, named with the reason (the row and field where the reader got
// that far), set aside with its bytes under a name with the time, and the packaged copy of the
// table serves; the next load finds nothing to refuse.
TEST_F(loader_files, unsoundInstalledCopyIsSetAsideAndThePackagedCopyServes) {
    std::string error;
    ASSERT_TRUE(data::gametemplate::load(&error)) << error;
    // A copy of the text, not a view into the table, because the loads below replace the tables
    // while it is still needed for comparison.
    const std::string desc =
        data::gametemplate::gameTemplate()["battleCount"]->find(19)->text("desc");

    const std::string head = R"({"fields": ["id", "desc", "count", "type"], "rows": [)";
    const std::string first = R"([1, "a", "点", 1], )";
    // Takes the last value of row 2 as raw JSON, so the caller chooses between 2, "2" and 12.7.
    // Everything before it is sound, and a refusal can only come from that value.
    auto secondRowType = [&](const std::string& type) {
        return head + first + R"([2, "b", "点", )" + type + "]]}";
    };
    // Breaks off inside row 2. The expected position below is computed from size() because errors
    // count bytes, and a character such as 点 takes more than one.
    const std::string truncated = head + first + R"([2, "b", )";
    // The nesting sits in the type field, where a single list would already be refused as neither
    // a number nor a text; here the depth limit has to be reported instead.
    const std::string deep = head + first + R"([2, "b", "点", )" + std::string(100000, '[') +
                             std::string(100000, ']') + "]]}";
    struct Case {
        std::string fault;
        std::string text;
        std::string expected;  // what follows "<file>: "
    };
    // The numbers step around the limits: 18446744073709551615 is 2^64 - 1, 9223372036854775808 is
    // 2^63, and 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. That
    // one must be refused although int64 could hold it.
    const Case cases[] = {
        {"100,000 levels deep", deep, "nested deeper than 64 levels"},
        {"cut short", truncated,
         "not JSON (syntax error at byte " + std::to_string(truncated.size() + 1) + ")"},
        {"text in an integer field", secondRowType(R"("2")"),
         "row 2, field type: a text where a whole number belongs"},
        {"fraction in an integer field", secondRowType("12.7"),
         "row 2, field type: 12.7 is not a whole number"},
        {"beyond int64", secondRowType("18446744073709551615"),
         "row 2, field type: 18446744073709551615 is a whole number beyond 2^53"},
        {"just past int64", secondRowType("9223372036854775808"),
         "row 2, field type: 9223372036854775808 is a whole number beyond 2^53"},
        {"past 2^53", secondRowType("9007199254740993"),
         "row 2, field type: 9007199254740993 is a whole number beyond 2^53"},
        {"whole float past 2^53", secondRowType("1e23"),
         "row 2, field type: 1e+23 is a whole number beyond 2^53"},
        {"another top-level member", head + first + R"([2, "b", "点", 2]], "comment": "x"})",
         "top-level member 3 is neither \"fields\" nor \"rows\""},
    };
    const std::string folder = writable + "update/data/";
    const std::string file = folder + "battleCount.json";
    for (const Case& c : cases) {
        // Clears the file set aside by the previous case; otherwise the check for a single entry
        // in the folder would fail from the second case on.
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(platform::engine::writeFile(file, c.text)) << c.fault;
        platform::engine::CapturedLines printed;
        ASSERT_TRUE(data::gametemplate::load(&error)) << c.fault << ": " << error;
        // Matched only up to ".broken-", as the time that follows differs from run to run.
        const std::string said = "the installed copy of the data table battleCount is refused "
                                 "(data file " + file + ": " + c.expected + "); set aside as " +
                                 file + ".broken-";
        EXPECT_TRUE(printed.contains(said)) << c.fault;
        EXPECT_TRUE(printed.contains("; the packaged copy is loaded")) << c.fault;
        EXPECT_FALSE(platform::engine::isFileExist(file)) << c.fault;
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            aside.push_back(entry.path().string());
        ASSERT_EQ(aside.size(), 1u) << c.fault;
        EXPECT_EQ(platform::engine::readFile(aside[0]).value_or(""), c.text) << c.fault;
        const Table* counterTable = data::gametemplate::gameTemplate()["battleCount"];
        // The packaged table has 20 rows and the installed texts at most two, so the size tells
        // which copy was loaded.
        EXPECT_EQ(counterTable->size(), 20u) << c.fault;
        EXPECT_EQ(counterTable->find(19)->text("desc"), desc) << c.fault;

        platform::engine::CapturedLines again;
        ASSERT_TRUE(data::gametemplate::load(&error)) << c.fault;
        EXPECT_FALSE(again.contains("is refused")) << c.fault;
    }
    // The same copy made sound is taken.
    ASSERT_TRUE(platform::engine::writeFile(file, secondRowType("2")));
    ASSERT_TRUE(data::gametemplate::load(&error)) << error;
    EXPECT_EQ(data::gametemplate::gameTemplate()["battleCount"]->size(), 2u);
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

// A packaged table that is unsound has nothing to fall back on: the load stops, naming it.
TEST_F(loader_files, oneBrokenPackagedTableStopsTheWholeLoadAndKeepsWhatWasThere) {
    const std::string packaged = support::makeTempFolder("res-broken");
    // Has to run before setResourceRoot, since it copies from the current root. The other tables
    // stay as they were, so buff.json alone decides the outcome.
    std::filesystem::copy(platform::engine::resourceRoot() + "data", packaged + "data",
                          std::filesystem::copy_options::recursive);
    platform::engine::setResourceRoot(packaged);
    ASSERT_TRUE(platform::engine::writeFile(packaged + "data/buff.json", R"({"fields": [)"));
    platform::engine::CapturedLines printed;
    std::string error;
    EXPECT_FALSE(data::gametemplate::load(&error));
    EXPECT_EQ(error.find("data file " + packaged + "data/buff.json: not JSON"), 0u) << error;
    EXPECT_TRUE(printed.contains("data tables not loaded: data file "));
    // Nothing half-loaded: the tables read before the broken one are not in place either.
    EXPECT_TRUE(data::gametemplate::gameTemplate().empty());
    // badge is first in load order, so it is one of the tables read before buff. Looking up an
    // absent name gives null.
    EXPECT_EQ(data::gametemplate::gameTemplate()["badge"], nullptr);
}

TEST_F(loader_files, missingFileIsNamed) {
    platform::engine::setResourceRoot(support::makeTempFolder("no-data"));
    std::string error;
    EXPECT_FALSE(data::gametemplate::load(&error));
    // With no file at all, the first table in load order is the one named.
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
        EXPECT_EQ(schema->fields.front().name, "id") << schema->name;
        EXPECT_EQ(schema->fields.front().type, FieldType::integer) << schema->name;
        // A field converts to its name here, and a repeated name collapses in the set: id, desc,
        // id would give 2 entries against 3 fields.
        std::set<std::string_view> fields(schema->fields.begin(), schema->fields.end());
        EXPECT_EQ(fields.size(), schema->fields.size()) << schema->name << " repeats a field";
    }
    EXPECT_EQ(names.size(), 55u);
}

}  // namespace
