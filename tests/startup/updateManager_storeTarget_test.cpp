/*
 * Checks the choice of the target build for a store version by calling checkIOSCanUpdate directly
 * with a hand-made build list, without any start-up.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "json_print.h"

namespace {

struct StoreCase {
    const char* name;
    Json serverVersion;
    // Needs three elements, as the loop below reads indexes 0 to 2 unchecked.
    std::vector<Json> entryVersions;  // for builds 3001, 3002, 3004
    std::int64_t target;
};
void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

class updateManager_storeTarget : public ::testing::TestWithParam<StoreCase> {};

TEST_P(updateManager_storeTarget, greatestBuildOfTheStoreVersionOrMaxBuild) {
    const StoreCase& c = GetParam();
    std::map<std::int64_t, Json> list;
    const std::int64_t builds[] = {3001, 3002, 3004};
    for (std::size_t i = 0; i < 3; ++i) {
        Json entry = {{"build", builds[i]}, {"engineBuild", 1}};
        // A null leaves the key out, so the case tests an entry without a version.
        if (!c.entryVersions[i].is_null()) entry["appstoreversion"] = c.entryVersions[i];
        list[builds[i]] = entry;
    }
    EXPECT_EQ(updateManager::checkIOSCanUpdate(list, 3004, c.serverVersion), c.target);
}

// For "1.1" builds 3001 and 3002 match and the greater wins. Without a match maxBuild 3004 is the
// answer. A missing version matches a missing one, but the number 1.1 does not match the text
// "1.1".
INSTANTIATE_TEST_SUITE_P(, updateManager_storeTarget,
    ::testing::Values(StoreCase{"matching", "1.1", {"1.1", "1.1", "1.2"}, 3002},
                      StoreCase{"noneMatches", "2.0", {"1.1", "1.1", "1.2"}, 3004},
                      StoreCase{"bothAbsent", Json(), {Json(), "1.1", "1.2"}, 3001},
                      StoreCase{"textIsNotNumber", 1.1, {"1.1", "1.1", "1.2"}, 3004}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
