/*
 * Checks that the random draws repeat for a given seed and stay within their ends, integers
 * including both ends and reals leaving out the upper one.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/console.h"
#include "support/fresh_platform.h"

namespace {

namespace random = platform::engine::random;

class random_draws : public support::FreshPlatform {};

// Reseeds, then takes integer and real draws in turn, so the comparison also covers how the two
// kinds share one sequence.
std::vector<double> drawsAfterSeed(std::uint64_t seed) {
    random::seed(seed);
    std::vector<double> draws;
    for (int i = 0; i < 20; ++i) {
        draws.push_back(random::intIn(-45, 45));
        draws.push_back(random::realIn(0.001, 1));
    }
    return draws;
}

TEST_F(random_draws, theSameSeedGivesTheSameDraws) {
    EXPECT_EQ(drawsAfterSeed(1767000000), drawsAfterSeed(1767000000));
    // Neighbouring seeds must already give different draws.
    EXPECT_NE(drawsAfterSeed(1767000000), drawsAfterSeed(1767000001));
}

TEST_F(random_draws, drawsStayWithinTheirEndsAndReachBoth) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random::intIn(-3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 3);
        seen.insert(value);
        const double real = random::realIn(-300, 300);
        ASSERT_GE(real, -300);
        ASSERT_LT(real, 300);
    }
    // From -3 to 3 there are 7 integers, so all of them came up, both ends included.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(random::intIn(5, 5), 5);
    EXPECT_EQ(random::intIn(INT32_MIN, INT32_MIN), INT32_MIN);
    const int wide = random::intIn(INT32_MIN, INT32_MAX);
    (void)wide;  // the full range must not overflow the span
    platform::engine::CapturedLines printed;
    // With the ends the wrong way round the first one comes back, and a line is printed.
    EXPECT_EQ(random::intIn(9, 2), 9);
    EXPECT_TRUE(printed.contains("random intIn"));
}

}  // namespace
