// The arena check's shuffle stream: fixed by the request alone, apart for different requests,
// fair within its range, and a shuffle that only reorders.
#include "battleserver/battleShuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using battle::swapLogic::Pos;

// The stream comes in by value, so drawing advances a copy and the caller's stream stays where it
// was.
std::vector<uint64_t> firstNumbers(battleShuffle::stream s, int count) {
    std::vector<uint64_t> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(battleShuffle::next(s));
    return numbers;
}

TEST(battleShuffle_stream, theSameRequestGivesTheSameStreamAndAnotherRequestAnother) {
    const std::vector<int64_t> sequence = {17, 4021, 99, 5};
    const auto reference = firstNumbers(battleShuffle::seed(3, sequence), 8);
    EXPECT_EQ(firstNumbers(battleShuffle::seed(3, sequence), 8), reference);
    struct Case {
        const char* name;
        Json pvpId;
        std::vector<int64_t> sequence;
    };
    // Every case departs from the reference seed in one respect. The text "3" against the number 3
    // shows that the type of the id counts, and the appended 0 that the length of the sequence
    // counts.
    for (const Case& other :
         {Case{"another pvpId", 4, sequence}, Case{"the pvpId as a text", "3", sequence},
          Case{"one number changed", 3, {17, 4021, 98, 5}},
          Case{"two numbers swapped", 3, {4021, 17, 99, 5}},
          Case{"one number more", 3, {17, 4021, 99, 5, 0}}, Case{"no sequence", 3, {}}})
        EXPECT_NE(firstNumbers(battleShuffle::seed(other.pvpId, other.sequence), 8), reference)
            << other.name;
}

TEST(battleShuffle_stream, uniformStaysInItsRangeAndReachesEveryNumber) {
    struct Case {
        int64_t from;
        int64_t to;
    };
    // 1 to 1 is the smallest range, and 0 to 35 has the smallest share per number: 4000 / 36 =
    // 111, halved to 55, so each number must come up at least 56 times. The seed is fixed, so the
    // counts are the same on each run.
    for (const Case& range : {Case{1, 1}, Case{1, 6}, Case{-3, 3}, Case{0, 35}}) {
        battleShuffle::stream s = battleShuffle::seed(11, {1, 2, 3});
        std::map<int64_t, int> seen;
        for (int i = 0; i < 4000; ++i) {
            const int64_t value = battleShuffle::uniform(s, range.from, range.to);
            ASSERT_GE(value, range.from);
            ASSERT_LE(value, range.to);
            ++seen[value];
        }
        // With the two bounds checked above, the number of distinct values proves that none was
        // missed: -3 to 3 must give 3 - (-3) + 1 = 7.
        EXPECT_EQ(static_cast<int64_t>(seen.size()), range.to - range.from + 1) << range.from;
        // Roughly even: no number gets less than half its share.
        for (const auto& [value, count] : seen)
            EXPECT_GT(count, 4000 / static_cast<int>(seen.size()) / 2) << value;
    }
    // A range whose end lies below its start gives the start: 5 to 2 yields 5.
    battleShuffle::stream s = battleShuffle::seed(11, {1});
    EXPECT_EQ(battleShuffle::uniform(s, 5, 2), 5);
}

TEST(battleShuffle_stream, aShuffleReordersTheTilesAloneAndAlikeForTheSameStream) {
    std::vector<Pos> tiles;
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 3; ++col) tiles.push_back({row, col});
    // Shuffling advances the stream it is given, so comparing two shuffles takes two streams from
    // the same seed.
    battleShuffle::stream first = battleShuffle::seed(8, {5, 6});
    battleShuffle::stream second = battleShuffle::seed(8, {5, 6});
    std::vector<Pos> a = tiles;
    std::vector<Pos> b = tiles;
    battleShuffle::shuffle(first, a);
    battleShuffle::shuffle(second, b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, tiles);
    auto byPlace = [](const Pos& x, const Pos& y) {
        return std::pair(x.row, x.col) < std::pair(y.row, y.col);
    };
    // Sorting by row, then column restores the order in which the tiles were built, so equality
    // here means no tile was lost, doubled or altered.
    std::sort(a.begin(), a.end(), byPlace);
    EXPECT_EQ(a, tiles);
    std::vector<Pos> none;
    battleShuffle::shuffle(first, none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
