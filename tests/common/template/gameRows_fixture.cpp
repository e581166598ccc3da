/*
 * Loads the packaged tables before each test and hands out tables and rows by reference, so test
 * bodies can chain calls without a null check.
 */
#include "common/template/gameRows_fixture.h"

namespace tablesupport {

using namespace common::template_;

void GameRowsTest::SetUp() {
    TablesTest::SetUp();
    std::string error;
    ASSERT_TRUE(gamedata::load(&error)) << error;
}

const Table& GameRowsTest::table(const char* name) { return *gamedata::table(name); }

const templateRow& GameRowsTest::row(const char* name, int64_t id) {
    const templateRow* found = gamedata::row(name, id);
    EXPECT_NE(found, nullptr) << name << " " << id;
    // Static, so the returned reference outlives the call.
    static const templateRow none;
    return found ? *found : none;
}

std::vector<int64_t> ids(const std::vector<const templateRow*>& rows) {
    std::vector<int64_t> out;
    for (const templateRow* r : rows) out.push_back(r->id());
    return out;
}

}  // namespace tablesupport
