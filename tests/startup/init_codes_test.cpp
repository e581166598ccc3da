/*
 * Checks the base 9 number codes, which return an empty optional for input they refuse, and the
 * escaping of strings.
 */
#include "startup/init.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

TEST(init_codes, base9ConversionBothWaysAndItsRefusals) {
    const std::vector<std::pair<std::int64_t, std::int64_t>> pairs = {
        {0, 0}, {8, 8}, {9, 10}, {80, 88}, {81, 100}, {31935610, 66074371}};
    // The code is the base 9 digits read as a decimal number: 80 is 8*9+8, so 88.
    for (const auto& [n, code] : pairs) {
        EXPECT_EQ(init::to9(n), code) << n;
        EXPECT_EQ(init::from9(code), n) << code;
    }
    // The invitation code of a character and back.
    const std::int64_t charId = 10234;
    const auto code = init::to9(31935610 - charId);
    ASSERT_TRUE(code);
    EXPECT_EQ(31935610 - *init::from9(*code), charId);

    // Negatives are refused, as are codes holding a 9. The largest int64 needs twenty base 9
    // digits, too many for an int64 code.
    EXPECT_FALSE(init::to9(-1));
    EXPECT_FALSE(init::from9(19));
    EXPECT_FALSE(init::from9(90));
    EXPECT_FALSE(init::from9(-5));
    EXPECT_FALSE(init::to9(std::numeric_limits<std::int64_t>::max()));
}

TEST(init_codes, encodeStringEscapesQuotesBackslashesAndControls) {
    EXPECT_EQ(init::encodeString("a\\b\"c'd\ne\tf"), "a\\\\b\\\"c\\'d\\ne\\tf");
    EXPECT_EQ(init::encodeString("名字"), "名字");
}

}  // namespace
