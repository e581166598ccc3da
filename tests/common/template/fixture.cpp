#include "common/template/fixture.h"

namespace tablesupport {

using namespace common::template_;

std::unique_ptr<Table> makeTable(const Schema& schema, const std::string& rowsJson) {
    Json fields = Json::array();
    for (const Field& field : schema.fields) fields.push_back(std::string(field.name));
    const std::string text = R"({"fields": )" + fields.dump() + R"(, "rows": )" + rowsJson + "}";
    std::string error;
    std::unique_ptr<Table> table = parseTable(schema, text, "fixture", &error);
    EXPECT_TRUE(table) << error;
    return table;
}

std::unique_ptr<Table> makeRows(const Schema& schema, const Json& objects) {
    Json rows = Json::array();
    for (const Json& object : objects) {
        Json row = Json::array();
        for (const Field& field : schema.fields) {
            const auto value = object.find(std::string(field.name));
            row.push_back(value == object.end() ? blankValue(field.type) : *value);
        }
        rows.push_back(std::move(row));
    }
    return makeTable(schema, rows.dump());
}

void TablesTest::install(std::unique_ptr<Table> a, std::unique_ptr<Table> b,
                         std::unique_ptr<Table> c, std::unique_ptr<Table> d,
                         std::unique_ptr<Table> e) {
    data::gametemplate::Registry registry;
    registry.add(std::move(a));
    registry.add(std::move(b));
    registry.add(std::move(c));
    registry.add(std::move(d));
    registry.add(std::move(e));
    data::gametemplate::adopt(std::move(registry));
}

}  // namespace tablesupport
