// Small data tables for the tests of the level and attribute formulas: rows written as records of
// only the fields a test reads, and a fixture that starts every test with no tables and a fresh
// player state.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "common/template/data/gametemplate.h"
#include "common/template/gamedata.h"
#include "common/template/loader.h"
#include "platform/json.h"
#include "support/fresh_platform.h"

namespace formulasupport {

// A table of the schema whose rows are the records of rows ({"id": 1, "exp": 0, ...}); a field a
// record leaves out holds its blank value (0, or "" for a text). Fails the test when the rows do
// not load.
std::unique_ptr<common::template_::Table> table(const common::template_::Schema& schema,
                                                const Json& rows);

// The records of rows first to last, each made by make(id).
template <typename Make>
Json rowsFor(int64_t first, int64_t last, Make make) {
    Json rows = Json::array();
    for (int64_t id = first; id <= last; ++id) rows.push_back(make(id));
    return rows;
}

// A short level table whose level L is reached at step * (L - 1).
inline Json linearLevels(int64_t count, int64_t step) {
    return rowsFor(1, count, [step](int64_t id) {
        return Json{{"id", id}, {"lv", id}, {"exp", step * (id - 1)}};
    });
}

class FormulasTest : public support::FreshPlatform {
protected:
    // Puts exactly these tables in place as the registry.
    template <typename... Tables>
    void install(Tables&&... tables) {
        common::template_::data::gametemplate::Registry registry;
        (registry.add(std::forward<Tables>(tables)), ...);
        common::template_::data::gametemplate::adopt(std::move(registry));
    }
};

}  // namespace formulasupport
