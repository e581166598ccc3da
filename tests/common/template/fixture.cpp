/*
 * Builds small tables from JSON and puts them in place as the registry that row lookups read.
 */
#include "common/template/fixture.h"

#include "support/table_rows.h"

namespace tablesupport {

using namespace common::template_;

std::unique_ptr<Table> makeTable(const Schema& schema, const std::string& rowsJson) {
    // The field names come from the schema in its own order, so a row's values must be listed in
    // that order.
    Json fields = Json::array();
    for (const Field& field : schema.fields) fields.push_back(std::string(field.name));
    const std::string text = R"({"fields": )" + fields.dump() + R"(, "rows": )" + rowsJson + "}";
    std::string error;
    std::unique_ptr<Table> table = parseTable(schema, text, "fixture", &error);
    // This check does not stop the test, so a text that fails to load still returns null to the
    // caller.
    EXPECT_TRUE(table) << error;
    return table;
}

std::unique_ptr<Table> makeRows(const Schema& schema, const Json& objects) {
    return support::tableFromObjects(schema, objects);
}

void TablesTest::install(std::unique_ptr<Table> a, std::unique_ptr<Table> b,
                         std::unique_ptr<Table> c, std::unique_ptr<Table> d,
                         std::unique_ptr<Table> e) {
    // A new registry replaces the old one whole; a second install does not add to the first.
    data::gametemplate::Registry registry;
    registry.add(std::move(a));
    registry.add(std::move(b));
    registry.add(std::move(c));
    registry.add(std::move(d));
    registry.add(std::move(e));
    data::gametemplate::adopt(std::move(registry));
}

}  // namespace tablesupport
