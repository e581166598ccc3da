#include "common/template/growUpFunc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/console.h"

namespace {

namespace growUpFunc = logic::growUpFunc;
using platform::engine::CapturedLines;

TEST(growUpFunc_func0, levelMinusOne) {
    EXPECT_EQ(growUpFunc::func0(1, ""), 0);
    EXPECT_EQ(growUpFunc::func0(5, "not read"), 4);
    EXPECT_EQ(growUpFunc::func0(150, "1;1;1"), 149);
}

TEST(growUpFunc_func1, steppedSumOfWholeParts) {
    struct Case {
        const char* baseList;
        int64_t lv;
        int64_t expected;
    };
    const std::vector<Case> cases = {
        // Every term below 1 adds nothing, at any level.
        {"12;0.6;40", 1, 0},
        {"12;0.6;40", 2, 0},
        {"12;0.6;40", 150, 0},
        // A term of 2.9996 is cut to 2.999 and adds 2 a step.
        {"2.9996;0;1", 1, 0},
        {"2.9996;0;1", 2, 2},
        {"2.9996;0;1", 3, 4},
        // 30 / i: 30, 15, 10, 7.5, 6, 5, 4.285...: the whole parts sum to 77 by level 8.
        {"30;1;0", 4, 55},
        {"30;1;0", 8, 77},
        {" 30 ; 1 ; 0 ", 8, 77},
        {"30;1;0", 0, 0},
        {"30;1;0", -3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(growUpFunc::func1(c.lv, c.baseList), c.expected) << c.baseList << " lv " << c.lv;
    }
}

TEST(growUpFunc_func1, unusableParametersArePrintedAndGrowNothing) {
    CapturedLines printed;
    for (const char* baseList : {"", "1;2", "1;2;3;4", "a;b;c", "1;0;0", "1;-1;1"}) {
        printed.clear();
        EXPECT_EQ(growUpFunc::func1(10, baseList), 0) << baseList;
        EXPECT_TRUE(printed.contains("growUpFunc.func1: funcBase")) << baseList;
    }
}

TEST(growUpFunc_func1, aLevelAboveTheHighestIsRefusedWithoutWalkingToIt) {
    CapturedLines printed;
    ASSERT_EQ(growUpFunc::maxLevel(), 150);  // no level table loaded: the shipped highest
    EXPECT_GT(growUpFunc::func1(150, "30;1;0"), 77);  // the highest level itself is computed
    EXPECT_FALSE(printed.contains("growUpFunc.func1"));
    for (const int64_t lv : {int64_t{151}, int64_t{1'000'000'000'000}, INT64_MAX}) {
        printed.clear();
        EXPECT_EQ(growUpFunc::func1(lv, "300;1;0"), 0) << lv;
        EXPECT_TRUE(printed.contains("above the highest 150")) << lv;
    }
}

// An ask below, at or above an earlier one, on texts asked in turns, gives what a first ask would;
// a step that is not finite refuses every level from it on and none below it.
TEST(growUpFunc_func1, askedAgainInAnyOrder) {
    struct Ask {
        const char* baseList;
        int64_t lv;
        int64_t expected;
        bool refused;
    };
    // 1 / (3 - i): 0.5, 1, then a zero divisor at the third step (level 4).
    const std::vector<Ask> asks = {
        {"30;1;0", 8, 77, false},  {"30;1;0", 4, 55, false},  {"1;-1;3", 3, 1, false},
        {"30;1;0", 9, 80, false},  {"1;-1;3", 4, 0, true},    {"1;-1;3", 2, 0, false},
        {"1;-1;3", 3, 1, false},   {"1;-1;3", 150, 0, true},  {"30;1;0", 1, 0, false},
        {"30;1;0", 8, 77, false},  {"2.9996;0;1", 3, 4, false}, {"2.9996;0;1", 2, 2, false},
    };
    CapturedLines printed;
    for (const Ask& ask : asks) {
        printed.clear();
        EXPECT_EQ(growUpFunc::func1(ask.lv, ask.baseList), ask.expected)
            << ask.baseList << " lv " << ask.lv;
        EXPECT_EQ(printed.contains("gives no finite step at level 4"), ask.refused)
            << ask.baseList << " lv " << ask.lv;
    }
}

TEST(growUpFunc_byName, functionsByTheirNames) {
    EXPECT_EQ(growUpFunc::byName("func0"), &growUpFunc::func0);
    EXPECT_EQ(growUpFunc::byName("func1"), &growUpFunc::func1);
    EXPECT_EQ(growUpFunc::byName("func2"), nullptr);
    EXPECT_EQ(growUpFunc::byName(""), nullptr);
}

}  // namespace
