/*
 * Checks how a star condition is worded, tested and counted. The texts are built from counter rows
 * that the fixture installs, while the direction test and the counting work without a table.
 * Counts live in a map keyed by counter id, where a missing key means the counter was never
 * touched.
 */
#include "common/template/data/battleCount.h"

#include <gtest/gtest.h>

#include "common/template/fixture.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::battleCount;
using tablesupport::makeTable;

// Rows are given by column position: id, name, unit, direction. Counter 13 has no row, which the
// tests for a missing text depend on.
class battleCount_texts : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeTable(schema(), R"([
            [1, "总回复", "点", 1],
            [2, "总伤害", "点", 1],
            [4, "火属性元素连线", "次", 1],
            [19, "战斗结束时，所有幻神HP百分比", "%", 1],
            [20, "战斗结束时回合数", "个", 2]
        ])"));
    }
};

TEST_F(battleCount_texts, judgementTexts) {
    struct Case {
        int64_t done, total, counter, limit;
        const char* tip;
    };
    // Direction 1 puts "达到" between name and limit, direction 2 puts "小于"; `judgementText` leaves
    // that word out.
    const Case cases[] = {
        {1, 2, 2, 5000, "1/2 总伤害达到5000点"},
        {2, 2, 20, 10, "2/2 战斗结束时回合数小于10个"},
        {1, 2, 19, 50, "1/2 战斗结束时，所有幻神HP百分比达到50%"},
        {2, 2, 4, 3, "2/2 火属性元素连线达到3次"},
    };
    for (const Case& c : cases) EXPECT_EQ(tipText(c.done, c.total, c.counter, c.limit), c.tip);
    EXPECT_FALSE(tipText(1, 2, 13, 2000));  // no row: no tip
    EXPECT_EQ(judgementText(2, 5000), "总伤害5000点");
    EXPECT_EQ(judgementText(20, 10), "战斗结束时回合数10个");
    EXPECT_FALSE(judgementText(13, 2000));
}

TEST(battleCount_rules, directionOfTheTest) {
    struct Case {
        int64_t direction;
        double value, limit;
        bool met;
    };
    // Both directions accept the limit itself. An unknown direction such as 3 is never met, even
    // when value and limit are equal.
    const Case cases[] = {
        {atLeast, 5000, 5000, true}, {atLeast, 4999, 5000, false}, {atLeast, 9000, 5000, true},
        {atMost, 10, 10, true},      {atMost, 11, 10, false},      {atMost, 1, 10, true},
        {3, 10, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(met(c.direction, c.value, c.limit), c.met)
            << c.direction << " " << c.value << " " << c.limit;
    }
}

TEST(battleCount_rules, countingSumsRoundedUpOrKeepsTheLargest) {
    starCountMap counts;
    EXPECT_TRUE(addStarCountMap(counts, 1, 120.2));  // a heal of 120.2 counts 121
    EXPECT_TRUE(addStarCountMap(counts, 1, 10));
    EXPECT_EQ(counts.at(1), 131);
    EXPECT_TRUE(updateStarCountMapMax(counts, 13, 900));
    EXPECT_TRUE(updateStarCountMapMax(counts, 13, 1300));
    // The return value tells whether the map changed, so a smaller or equal value gives false.
    EXPECT_FALSE(updateStarCountMapMax(counts, 13, 1000));  // nothing stored, no hook
    EXPECT_FALSE(updateStarCountMapMax(counts, 13, 1300));
    EXPECT_EQ(counts.at(13), 1300);
    // Presence must be tested apart from size: compared with a default of 0, a first value of 0
    // would not count as larger and would be lost.
    EXPECT_TRUE(updateStarCountMapMax(counts, 19, 0));  // an absent counter takes even 0
    EXPECT_EQ(counts.count(2), 0u);                     // never counted: absent
}

}  // namespace
