// Small tables for the tests of the data-table units: a schema of a few fields, tables built from
// JSON texts, and a fixture that starts every test with an empty registry and index.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/template/data/gametemplate.h"
#include "common/template/gamedata.h"
#include "common/template/loader.h"
#include "support/fresh_platform.h"

namespace tablesupport {

// A table of the fields given, rows as JSON lists; fails the test when the text does not load.
std::unique_ptr<common::template_::Table> makeTable(const common::template_::Schema& schema,
                                                    const std::string& rowsJson);

// A table of the schema from rows written as objects of the fields that matter; every field an
// object leaves out holds its blank value (0, or "" for a text).
std::unique_ptr<common::template_::Table> makeRows(const common::template_::Schema& schema,
                                                   const Json& objects);

class TablesTest : public support::FreshPlatform {
protected:
    // Puts the tables in place as the registry (nothing else is registered).
    void install(std::unique_ptr<common::template_::Table> a,
                 std::unique_ptr<common::template_::Table> b = nullptr,
                 std::unique_ptr<common::template_::Table> c = nullptr,
                 std::unique_ptr<common::template_::Table> d = nullptr,
                 std::unique_ptr<common::template_::Table> e = nullptr);
};

}  // namespace tablesupport
