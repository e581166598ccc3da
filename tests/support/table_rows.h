// A data table for tests from a few rows written as objects of the fields that matter: every field
// an object leaves out holds its blank value ("" for a text, 0 for a number), and the table goes
// through the real loader's checks. Header only: the programs that use it link the tables.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/template/loader.h"
#include "platform/json.h"

namespace support {

inline Json blankValue(common::template_::FieldType type) {
    return type == common::template_::FieldType::text ? Json("") : Json(0);
}

// The schema without its whole-table check, for a fixture that holds what the check refuses (a
// registry put together by other means than the loader could), so that a reader's own guard shows.
inline common::template_::Schema withoutCheck(const common::template_::Schema& schema) {
    return {schema.name, schema.fields};
}

inline std::unique_ptr<common::template_::Table> tableFromObjects(
    const common::template_::Schema& schema, const Json& objects) {
    Json fields = Json::array();
    for (const common::template_::Field& field : schema.fields)
        fields.push_back(std::string(field.name));
    Json rows = Json::array();
    for (const Json& object : objects) {
        Json row = Json::array();
        for (const common::template_::Field& field : schema.fields) {
            const auto value = object.find(std::string(field.name));
            row.push_back(value == object.end() ? blankValue(field.type) : *value);
        }
        rows.push_back(std::move(row));
    }
    std::string error;
    std::unique_ptr<common::template_::Table> table = common::template_::parseTable(
        schema, Json{{"fields", fields}, {"rows", rows}}.dump(), "fixture", &error);
    EXPECT_TRUE(table) << error;
    return table;
}

}  // namespace support
