/*
 * Turns plain records into a template table for tests: it lays them out in the schema's field
 * order, writes them as table text and reads that back through parseTable.
 */
#include "logic/countLv_fixture.h"

#include <string>


namespace formulasupport {

using namespace common::template_;

std::unique_ptr<Table> table(const Schema& schema, const Json& rows) {
    Json fields = Json::array();
    for (const std::string_view field : schema.fields) fields.push_back(std::string(field));
    Json values = Json::array();
    for (const Json& record : rows) {
        Json row = Json::array();
        for (const Field& field : schema.fields) {
            const auto found = record.find(field.name);
            // A field the record leaves out gets its type's blank value.
            row.push_back(found == record.end() ? blankValue(field.type) : *found);
        }
        values.push_back(std::move(row));
    }
    const Json file = {{"fields", fields}, {"rows", values}};
    std::string error;
    std::unique_ptr<Table> loaded = parseTable(schema, file.dump(), "fixture", &error);
    // Not fatal: after a failure the null table is still returned.
    EXPECT_TRUE(loaded) << error;
    return loaded;
}

}  // namespace formulasupport
