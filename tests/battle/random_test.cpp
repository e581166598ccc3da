/*
 * Checks the number sequence a battle draws from. Draw i, counted from 1, takes the list entry at
 * (i - 1) modulo the list's length and adds i(i + 1). A ranged draw then folds that raw number
 * into the range by its floor remainder. The state is the list and the use count in the Sequence,
 * so the same list and count give the same number again. Setting a list restarts the count, and a
 * refused list leaves the sequence empty.
 */
#include "battle/random.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "battle/battleFixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"

using namespace battle;
using platform::engine::CapturedLines;

namespace {

// Returns a sequence of its own with the count at 0, so draws on one do not move another.
random::Sequence tutorialSequence() {
    random::Sequence s;
    EXPECT_TRUE(random::setSequence(s, std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}, ""));
    return s;
}

}  // namespace

// Draw 1 gives 1 + 1 x 2 = 3. Draw 10 is past the nine entries and wraps to the first: 1 + 10 x 11
// = 111. In the range 1 to 100 that becomes 111 mod 100 + 1 = 12, while 99 becomes 100.
TEST(random_draws, workedExampleOfTheTutorialList) {
    auto raw = tutorialSequence();
    const int64_t expectedRaw[] = {3, 8, 15, 24, 35, 48, 63, 80, 99, 111, 134};
    for (int64_t v : expectedRaw) EXPECT_EQ(random::getNextRandom(raw), v);

    auto ranged = tutorialSequence();
    const int64_t expected[] = {4, 9, 16, 25, 36, 49, 64, 81, 100, 12, 35};
    for (int64_t v : expected) EXPECT_EQ(random::getRandom(ranged, 1, 100), v);
    EXPECT_EQ(random::getUseCnt(ranged), 11);
}

TEST(random_draws, shortListsAndNegativeEntries) {
    struct Case {
        std::vector<int64_t> list;
        int64_t from, to;
        std::vector<int64_t> raw, results;
    };
    // For -5 to 5 the width is 11: -98 has the floor remainder 1, which gives -5 + 1 = -4, and -44
    // has the remainder 0, which gives -5.
    const Case cases[] = {
        // one number n gives n + 2, n + 6, n + 12, n + 20
        {{10}, 1, 1000, {12, 16, 22, 30}, {13, 17, 23, 31}},
        // -7 at draw 1 gives -5, and -5 mod 3 is 1, so the result is 2
        {{-7}, 1, 3, {-5}, {2}},
        // a result that stays negative is still taken as the non-negative remainder
        {{-100, -50}, 0, 9, {-98, -44}, {2, 6}},
        {{-100, -50}, -5, 5, {-98, -44}, {-4, -5}},
    };
    for (const auto& c : cases) {
        // Both kinds of draw use up the count, so each gets its own sequence and the two stay in
        // step.
        random::Sequence raw, ranged;
        ASSERT_TRUE(random::setSequence(raw, c.list, ""));
        ASSERT_TRUE(random::setSequence(ranged, c.list, ""));
        for (size_t i = 0; i < c.raw.size(); ++i) {
            EXPECT_EQ(random::getNextRandom(raw), c.raw[i]) << "draw " << i + 1;
            EXPECT_EQ(random::getRandom(ranged, c.from, c.to), c.results[i]) << "draw " << i + 1;
        }
    }
}

// Draws whose number or range lies near and past 32 bits, negative counts included, give the
// entry at the count's floor remainder plus i(i + 1), and its floor remainder over the range.
TEST(random_draws, countsAndNumbersPastThirtyTwoBits) {
    const std::vector<int64_t> list{5, -3, 1000, 7, random::maxEntry, -random::maxEntry, 42};
    // The % operator rounds toward zero and can leave a negative remainder, which is lifted into
    // range here; b has to be positive. For the count -1 this turns -1 % 7 into 6, so the last
    // entry, 42, is taken. Since i is 0 nothing is added, and the range 1 to 100 gives 43.
    const auto floorRem = [](__int128 a, __int128 b) {
        const __int128 r = a % b;
        return r < 0 ? r + b : r;
    };
    struct Case {
        int64_t count;  // draws already made
        int64_t from, to;
    };
    const int64_t big = int64_t{1} << 32;
    // i(i + 1) passes 2^32 between the counts 65534 and 65536.
    const Case cases[] = {{0, 1, 100},     {6, 0, 1},       {65534, 1, 506},    {65535, 1, 506},
                          {65536, 1, 506}, {-1, 1, 100},    {-9, 1, 100},       {100, 1, big + 3},
                          {100, -big, big}, {2000, 1, 100}, {99999, 3, 9},      {7, 1, big - 1},
                          {1000000, 1, 2},
                          // Past about 3 x 10^9 draws i(i + 1) wraps in 64 bits, as does the
                          // count past the largest number.
                          {3'100'000'000, 1, 100}, {big - 1, 1, 100}, {big, 1, 100},
                          {INT64_MAX, 1, 100}};
    for (const Case& c : cases) {
        random::Sequence s;
        ASSERT_TRUE(random::setSequence(s, list, ""));
        random::setUseCnt(s, c.count);
        // Worked out in 128 bits so that the expected value cannot overflow: for the largest count
        // i is 2^63, and i(i + 1) still fits.
        const __int128 i = static_cast<__int128>(c.count) + 1;
        const auto n = static_cast<__int128>(list.size());
        const auto raw = static_cast<int64_t>(
            list[static_cast<size_t>(floorRem(i - 1, n))] + i * (i + 1));  // taken modulo 2^64
        // The width needs the wider type too, because to - from + 1 can be larger than a 64-bit
        // number holds.
        const __int128 width = static_cast<__int128>(c.to) - c.from + 1;
        const auto expected = static_cast<int64_t>(floorRem(raw, width) + c.from);
        EXPECT_EQ(random::getRandom(s, c.from, c.to), expected) << "after " << c.count;
        // The ranged draw has moved the count on, so it is set back to compare the raw number of
        // the very same draw.
        random::setUseCnt(s, c.count);
        EXPECT_EQ(random::getNextRandom(s), raw) << "after " << c.count;
        // The addition is done unsigned because INT64_MAX + 1 would overflow as a signed number.
        // The count is expected to wrap to the lowest value.
        EXPECT_EQ(random::getUseCnt(s), static_cast<int64_t>(static_cast<uint64_t>(c.count) + 1));
    }
}

TEST(random_draws, aRangeOfOneStillUsesUpADraw) {
    auto s = tutorialSequence();
    EXPECT_EQ(random::getRandom(s, 5, 5), 5);
    EXPECT_EQ(random::getRandom(s, 5, 5), 5);
    EXPECT_EQ(random::getUseCnt(s), 2);
    // Two draws are used up, so this one gives 3 + 3 x 4 = 15, and 15 mod 100 + 1 = 16.
    EXPECT_EQ(random::getRandom(s, 1, 100), 16);  // the third draw, as in the worked example
}

TEST(random_draws, anInvertedRangeDrawsOnceAndGivesItsStart) {
    auto s = tutorialSequence();
    // Capturing has to begin before the draw that prints the message.
    CapturedLines printed;
    EXPECT_EQ(random::getRandom(s, 10, 3), 10);
    EXPECT_EQ(random::getUseCnt(s), 1);
    EXPECT_TRUE(printed.contains("[10,3]")) << printed.joined();
    EXPECT_EQ(random::getRandom(s, 1, 100), 9);  // the second draw
}

// The range covers 2^64 values, a width that 64 bits cannot hold. The raw number is 2 - maxEntry,
// and its remainder, 2^64 + 2 - maxEntry, counted up from INT64_MIN gives the value below.
TEST(random_draws, wideRangesDoNotOverflow) {
    random::Sequence s;
    ASSERT_TRUE(random::setSequence(s, std::vector<int64_t>{-random::maxEntry}, ""));
    const int64_t v = random::getRandom(s, INT64_MIN, INT64_MAX);
    // The raw number's remainder over all 2^64 values, counted from the lowest one.
    EXPECT_EQ(v, INT64_MAX - random::maxEntry + 3);
}

TEST(random_sequence, refusedListsLeaveNothingToDrawFrom) {
    struct Case {
        const char* name;
        Json list;
    };
    const Case cases[] = {
        {"empty", Json::array()},
        {"not a list", Json{{"a", 1}}},
        {"above 2^53", Json::array({1, (int64_t{1} << 53) + 1})},
        {"below -2^53", Json::array({-(int64_t{1} << 53) - 1})},
        {"huge unsigned", Json::array({UINT64_MAX})},
        {"fraction", Json::array({1, 2.5})},
        {"text", Json::array({1, "2"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = tutorialSequence();
        // One draw is made first, so that the count of 0 below shows a reset and not just an
        // untouched sequence.
        random::getRandom(s, 1, 100);
        CapturedLines printed;
        EXPECT_FALSE(random::setSequence(s, c.list, ""));
        EXPECT_TRUE(printed.contains("battle random sequence refused")) << printed.joined();
        // The last battle's numbers are gone: a draw gives nothing from them.
        EXPECT_TRUE(s.sequence.empty());
        EXPECT_EQ(random::getUseCnt(s), 0);
        // An empty sequence gives the raw number 0, and 0 mod 100 + 1 = 1.
        EXPECT_EQ(random::getRandom(s, 1, 100), 1);
    }
}

TEST(random_sequence, acceptedJsonLists) {
    random::Sequence s;
    // Both limits of 2^53 are themselves allowed, and a floating-point number passes when it is
    // whole, as 2.0 is.
    ASSERT_TRUE(random::setSequence(s, Json::array({1, 2.0, -(int64_t{1} << 53), int64_t{1} << 53}),
                                    ""));
    EXPECT_EQ(s.sequence, (std::vector<int64_t>{1, 2, -(int64_t{1} << 53), int64_t{1} << 53}));
    // radnomMax is the length of the list, not its largest entry.
    EXPECT_EQ(s.radnomMax, 4);
}

TEST(random_sequence, aNewListRestartsTheCountAndBattlesAreIndependent) {
    auto first = tutorialSequence();
    auto second = tutorialSequence();
    random::getRandom(first, 1, 100);
    random::getRandom(first, 1, 100);
    EXPECT_EQ(random::getRandom(second, 1, 100), 4);  // untouched by the other battle's draws

    ASSERT_TRUE(random::setSequence(first, std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}, ""));
    EXPECT_EQ(random::getUseCnt(first), 0);
    EXPECT_EQ(random::getRandom(first, 1, 100), 4);

    // The count says how many draws are already made, so 9 makes the next one draw 10.
    random::setUseCnt(first, 9);
    EXPECT_EQ(random::getNextRandom(first), 111);  // draw 10 wraps to the first entry
}

TEST(random_sequence, aDrawFromAnEmptySequenceIsReported) {
    random::Sequence s;
    CapturedLines printed;
    EXPECT_EQ(random::getNextRandom(s), 0);
    // The draw counts even though there was no entry to take.
    EXPECT_EQ(random::getUseCnt(s), 1);
    EXPECT_TRUE(printed.contains("empty")) << printed.joined();
}

class random_record : public support::DebugFileFixture {};

TEST_F(random_record, drawsAreRecordedOnlyWithTheDebugSwitch) {
    const std::string file = writable + "draws.txt";
    random::Sequence s;
    ASSERT_TRUE(random::setSequence(s, std::vector<int64_t>{1, 2}, file));
    random::getRandom(s, 1, 100);
    EXPECT_EQ(read(file), "");

    // Setting the list again puts the count back to 0, so the record starts at draw 1. Each line
    // holds the raw number, the result and the range: 1 + 2 = 3 gives 4 in [1,100], and 2 + 6 = 8
    // gives 3 in [3,3].
    s.debugBattle = true;
    ASSERT_TRUE(random::setSequence(s, std::vector<int64_t>{1, 2}, file));
    random::getRandom(s, 1, 100);
    random::getRandom(s, 3, 3);
    EXPECT_EQ(read(file), "3,4 in [1,100]\n8,3 in [3,3]\n");
}

// A link planted at the record's name is not written through; the draws go on.
TEST_F(random_record, aLinkAtTheRecordIsNotWrittenThrough) {
    const std::string outside = support::makeTempFolder("draws-outside") + "victim";
    ASSERT_TRUE(platform::engine::writeFile(outside, "outside"));
    const std::string file = writable + "draws.txt";
    // The link has to be in place before the sequence is given the record's name, since that call
    // may already touch the file.
    ASSERT_EQ(::symlink(outside.c_str(), file.c_str()), 0);
    random::Sequence s;
    s.debugBattle = true;
    ASSERT_TRUE(random::setSequence(s, std::vector<int64_t>{1, 2}, file));
    EXPECT_EQ(random::getRandom(s, 1, 100), 4);
    EXPECT_EQ(read(outside), "outside");
}
