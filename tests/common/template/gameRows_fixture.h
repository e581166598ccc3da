// A fixture over the packaged data set: every test starts with the shipped tables loaded.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/template/fixture.h"
#include "common/template/gamedata.h"

namespace tablesupport {

class GameRowsTest : public TablesTest {
protected:
    void SetUp() override;
    static const common::template_::Table& table(const char* name);
    // The row, failing the test when the table lacks it (an empty row is given back then).
    static const common::template_::templateRow& row(const char* name, int64_t id);
};

// The ids of rows, in their order.
std::vector<int64_t> ids(const std::vector<const common::template_::templateRow*>& rows);

}  // namespace tablesupport
