/*
 * Checks how a battle point's packed text fields are decoded, how waves, boss groups and stars are
 * worked out from them, and how campaign progress opens points and chapters. The decoder tests
 * pass literal texts and compare both the decoded values and the exact fault messages. The row
 * tests build table rows from JSON, so a fault must also name its table, row and field and appear
 * among the captured console lines. Tests on the shared fixture install a small point table
 * together with its chapter table, because listing points reads the chapter's type as well as the
 * points' prerequisites.
 */
#include "common/template/data/battlePoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/data/battleChapter.h"
#include "common/template/fixture.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::battlePoint;
using tablesupport::makeRows;

// Two main-line chapters, a key chapter and a timed chapter whose later points wait for points of
// the key chapter.
class battlePoint_rows : public tablesupport::TablesTest {
protected:
    // The base set-up runs before the tables are installed. `perPoint` names the point that must
    // be cleared first, and 0 means none. Points 1 to 5 form one chain across chapters 1 and 2,
    // while 1066 and 1067 in chapter 1015 wait for 1060 and 1061 of chapter 1005.
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(schema(), Json::parse(R"([
                    {"id": 1, "groupId": 1, "perPoint": 0},
                    {"id": 2, "groupId": 1, "perPoint": 1},
                    {"id": 3, "groupId": 1, "perPoint": 2},
                    {"id": 4, "groupId": 2, "perPoint": 3},
                    {"id": 5, "groupId": 2, "perPoint": 4},
                    {"id": 1060, "groupId": 1005, "perPoint": 0},
                    {"id": 1061, "groupId": 1005, "perPoint": 1060},
                    {"id": 1065, "groupId": 1015, "perPoint": 0},
                    {"id": 1066, "groupId": 1015, "perPoint": 1060},
                    {"id": 1067, "groupId": 1015, "perPoint": 1061}
                ])")),
                makeRows(data::battleChapter::schema(), Json::parse(R"([
                    {"id": 1, "type": 1}, {"id": 2, "type": 1},
                    {"id": 1005, "type": 3}, {"id": 1015, "type": 2}
                ])")));
    }
    // Folds the order and the new flag into one list: a new point appears as its negated id, so
    // {-2, 1} reads as new point 2 followed by old point 1. This works only while ids are above
    // zero.
    static std::vector<int64_t> ids(const std::vector<listedPoint>& listed) {
        std::vector<int64_t> out;
        for (const listedPoint& point : listed)
            out.push_back(point.row->id() * (point.isNew ? -1 : 1));
        return out;
    }
};

TEST(battlePoint_decode, listTextsDecode) {
    // The last entry has three numbers, and its missing fourth one decodes to 0.
    const auto monsters = decodeMonsterList("1,1,1,106|21,4,4,300|5,2,2");
    ASSERT_TRUE(monsters);
    EXPECT_EQ(*monsters,
              (std::vector<monsterEntry>{{1, 1, 1, 106}, {21, 4, 4, 300}, {5, 2, 2, 0}}));

    // Each group reads as time, monster count n, then n blocks of four numbers. The first group
    // therefore holds 2 + 4 x 4 = 18 numbers and the second 2 + 4 x 1 = 6.
    const auto groups =
        decodeBossList("1,4,2007,1,1,204,2008,1,1,204,2009,1,1,204,2010,1,1,204|2,1,2006,1,1,204");
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ((*groups)[0].time, 1);
    EXPECT_EQ((*groups)[0].monsters.size(), 4u);
    EXPECT_EQ((*groups)[0].monsters[3], (monsterEntry{2010, 1, 1, 204}));
    EXPECT_EQ((*groups)[1].time, 2);
    EXPECT_EQ((*groups)[1].monsters, (std::vector<monsterEntry>{{2006, 1, 1, 204}}));
    // An empty text is a successful decode to an empty list, not a failure, so the optional can be
    // dereferenced.
    EXPECT_TRUE(decodeBossList("")->empty());

    EXPECT_EQ(*decodeLinkPercent("15,15,20,15,13"), (std::array<double, 5>{15, 15, 20, 15, 13}));
    EXPECT_EQ(*decodeStarJudge("19,50;20,10"), (std::vector<starCondition>{{19, 50}, {20, 10}}));
    EXPECT_EQ(*decodeBossMonsterList("26"), (std::set<int64_t>{26}));
    EXPECT_TRUE(decodeBossMonsterList("")->empty());
}

// The third number of a decoded entry depends on the code: 1 and 2 carry an amount and get count
// 0, 3 and 5 stand for a single thing and get count 1, and 6 and 7 state their count in the text.
TEST(battlePoint_decode, rewardTextsTakeTheirCountsByCode) {
    // The first-clear reward: gold, crystals, a badge, an item, stones and equipment by count.
    EXPECT_EQ(*decodeStageRewardList("2,1;1,1500;3,1001;5,22;6,3,4;7,501,2"),
              (std::vector<rewardEntry>{
                  {2, 1, 0}, {1, 1500, 0}, {3, 1001, 1}, {5, 22, 1}, {6, 3, 4}, {7, 501, 2}}));
    // Star rewards may carry a count on any code.
    EXPECT_EQ(*decodeStarReward("1,500|5,501|3,1001,1"),
              (std::vector<rewardEntry>{{1, 500, 0}, {5, 501, 1}, {3, 1001, 1}}));
    // Only the amounts of codes 1 and 2 give a text here; the badge entry gives an empty one.
    EXPECT_EQ(amountText({1, 1000, 0}), "1000金币");
    EXPECT_EQ(amountText({2, 5, 0}), "5魔晶石");
    EXPECT_EQ(amountText({3, 1001, 1}), "");
}

TEST(battlePoint_decode, faultyTextsSayWhy) {
    struct Case {
        const char* field;
        const char* text;
        const char* why;
    };
    // Entries and weights are numbered from 1 in the messages. Two groups of cases guard the
    // arithmetic: a boss count of 4611686018427387904 is 2^62, so 4 x n would wrap to 0 in 64 bits
    // and the two numbers present would seem to fit; and two weights of 9223372036854775807
    // overflow a signed 64-bit sum, so the limit has to be noticed without relying on that sum.
    const Case cases[] = {
        {"monsterList", "1,1,1,106|2,1", "entry 2 holds 2 numbers, 3 or 4 wanted"},
        {"monsterList", "1,1,1,106,7", "entry 1 holds 5 numbers, 3 or 4 wanted"},
        {"monsterList", "1,1,x,106", "entry 1: \"x\" is not a whole number"},
        {"monsterList", "1,1,1.5,106", "entry 1: \"1.5\" is not a whole number"},
        {"bossList", "2,2,2006,1,1,204", "entry 1 holds 6 numbers, 10 wanted"},
        {"bossList", "2", "entry 1 holds 1 numbers, 2 + 4 x n wanted"},
        {"bossList", "2,-1", "entry 1 holds 2 numbers, 2 + 4 x n wanted"},
        {"bossList", "2,4611686018427387904",
         "entry 1 holds 2 numbers, 2 + 4 x 4611686018427387904 wanted"},
        {"linkPercent", "15,15,15,15", "4 weights, 5 wanted"},
        {"linkPercent", "15,15,15,15,a", "weight 5: \"a\" is not a weight"},
        {"starJudge", "19,50;20", "entry 2 holds 1 numbers, 2 wanted"},
        {"reward", "1,1000;7,501", "entry 2 holds 2 numbers, 3 wanted"},
        {"reward", "1,1000;4,3", "entry 2: unknown reward code 4"},
        {"reward", "1", "entry 1 holds 1 numbers, 2 or 3 wanted"},
        {"starReward", "1,500|5", "entry 2 holds 1 numbers, 2 or 3 wanted"},
        {"perference", "1000;x", "weight 2: \"x\" is not a weight"},
        {"perference", "-5", "weight 1: \"-5\" is not a weight"},
        {"perference", "9007199254740992;1", "the weights add up past 2^53"},
        {"perference", "9223372036854775807;9223372036854775807", "the weights add up past 2^53"},
        {"boosMonsterList", "26,b", "entry 1: \"b\" is not a whole number"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the previous case cannot satisfy the
        // comparison.
        std::string why;
        const std::string_view field = c.field;
        // Starts as true so that a case whose field name matches none of the branches below fails
        // instead of passing unnoticed.
        bool decoded = true;
        if (field == "monsterList") decoded = decodeMonsterList(c.text, &why).has_value();
        if (field == "bossList") decoded = decodeBossList(c.text, &why).has_value();
        if (field == "linkPercent") decoded = decodeLinkPercent(c.text, &why).has_value();
        if (field == "starJudge") decoded = decodeStarJudge(c.text, &why).has_value();
        if (field == "reward") decoded = decodeStageRewardList(c.text, &why).has_value();
        if (field == "starReward") decoded = decodeStarReward(c.text, &why).has_value();
        // The 2 is the number of entries the weights belong to; the faults are found whether the
        // text gives one weight or two.
        if (field == "perference") decoded = decodePerference(c.text, 2, &why).has_value();
        if (field == "boosMonsterList") decoded = decodeBossMonsterList(c.text, &why).has_value();
        EXPECT_FALSE(decoded) << c.field << " " << c.text;
        EXPECT_EQ(why, c.why) << c.field << " " << c.text;
    }
}

TEST(battlePoint_decode, perferenceWeighsMissingEntriesOneAndIgnoresTheRest) {
    struct Case {
        const char* text;
        std::size_t entries;
        std::vector<int64_t> weights;
    };
    const Case cases[] = {
        {"1000;", 1, {1000}},              // a trailing ";" adds no weight
        {"1000", 3, {1000, 1, 1}},         // fewer weights than entries
        {"1000;400;7;9", 2, {1000, 400}},  // weights beyond the entries
        {"", 2, {1, 1}},
        {"1000;1000;1000;400", 4, {1000, 1000, 1000, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(*decodePerference(c.text, c.entries), c.weights) << c.text;
}

// Draws count from 1 to the sum of the weights, and each index owns a band as wide as its weight:
// 1 to 1000 gives 0, 1001 to 2000 gives 1, 2001 to 2400 gives 2. The checks sit on the band edges,
// where an off-by-one would show. With no weights there is no index to return.
TEST(battlePoint_decode, aDrawWalksTheWeightsInOrder) {
    const std::vector<int64_t> weights{1000, 1000, 400};
    EXPECT_EQ(pickByWeight(weights, 1), 0u);
    EXPECT_EQ(pickByWeight(weights, 1000), 0u);
    EXPECT_EQ(pickByWeight(weights, 1001), 1u);
    EXPECT_EQ(pickByWeight(weights, 2001), 2u);
    EXPECT_EQ(pickByWeight(weights, 2400), 2u);
    EXPECT_EQ(pickByWeight({0, 5}, 1), 1u);  // a weight of 0 is never drawn
    EXPECT_FALSE(pickByWeight({}, 1));
}

TEST(battlePoint_decode, pointOnesTwoGroupsEnterInTurnAndOnlyTheSecondIsAnnounced) {
    const auto groups =
        *decodeBossList("1,4,2007,1,1,204,2008,1,1,204,2009,1,1,204,2010,1,1,204|2,1,2006,1,1,204");
    // Passed in empty and shared by the calls below: it carries which groups have already entered
    // from one wave to the next.
    std::vector<bool> used;
    const auto first = takeBossGroup(groups, used, 1);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_EQ(first, 0u);
    // The wave number alone does not decide the announcement: this group enters at wave 1 of 2 in
    // silence, while the lone group of the next test is announced at wave 1 of 3.
    EXPECT_FALSE(announcesBoss(groups, *first, 1, 2));
    const auto second = takeBossGroup(groups, used, 2);
    ASSERT_EQ(second, 1u);
    EXPECT_TRUE(announcesBoss(groups, *second, 2, 2));
    EXPECT_FALSE(takeBossGroup(groups, used, 3));  // each group enters once
}

TEST(battlePoint_decode, bossGroupsWaitForTheirWave) {
    // The usual row: one group at the last wave.
    const auto last = *decodeBossList("4,1,25,5,5,800");
    // The group's time is 4, so waves 1 to 3 yield nothing. Those refusals must not mark it as
    // used, or it would be lost at wave 4.
    std::vector<bool> used;
    for (int64_t wave = 1; wave <= 3; ++wave) EXPECT_FALSE(takeBossGroup(last, used, wave)) << wave;
    ASSERT_EQ(takeBossGroup(last, used, 4), 0u);
    EXPECT_TRUE(announcesBoss(last, 0, 4, 4));

    // Two groups due at once: the first enters, the second waits for the next wave.
    const auto both = *decodeBossList("1,1,24,3,3,600|1,1,25,3,3,600");
    // The marks belong to one group list. Without clearing them, group 0 of the new list would
    // count as already taken.
    used.clear();
    EXPECT_EQ(takeBossGroup(both, used, 1), 0u);
    // Group 1 has time 1 yet enters at wave 2, so a group is due from its time onwards, not at
    // that wave alone.
    EXPECT_EQ(takeBossGroup(both, used, 2), 1u);

    // A boss group that enters as the first wave of a longer battle is announced too; one that
    // enters in the middle is not.
    const auto early = *decodeBossList("1,1,24,3,3,600");
    EXPECT_TRUE(announcesBoss(early, 0, 1, 3));
    EXPECT_FALSE(announcesBoss(early, 0, 2, 3));

    // No groups: every wave is drawn and nothing is announced.
    const auto none = *decodeBossList("");
    used.clear();
    for (int64_t wave = 1; wave <= 3; ++wave) EXPECT_FALSE(takeBossGroup(none, used, wave)) << wave;
}

// The result always has the asked length, whatever the text's: a missing text holds no condition,
// and characters beyond the count are ignored.
TEST(battlePoint_decode, starsHeldByTheJudgeText) {
    EXPECT_EQ(starsHeld(std::nullopt, 2), (std::vector<bool>{false, false}));
    EXPECT_EQ(starsHeld("1", 2), (std::vector<bool>{true, false}));  // short: the rest not met
    EXPECT_EQ(starsHeld("01", 2), (std::vector<bool>{false, true}));
    EXPECT_EQ(starsHeld("111", 2), (std::vector<bool>{true, true}));
}

TEST_F(battlePoint_rows, aRowWithABadTextNamesTableRowAndField) {
    auto table = makeRows(schema(), Json::parse(R"([
        {"id": 9, "monsterList": "1,1,1,106", "bossList": "2,2,2006,1,1,204",
         "linkPercent": "15,15,15,15,13", "starJudge": "19,50;20,10", "starReward": "1,1|1,2"},
        {"id": 10, "monsterList": "1,1,1,106", "linkPercent": "15,15,15,15,13",
         "starJudge": "19,50;20,10", "starReward": "1,1", "reward": "1,100"},
        {"id": 11, "monsterList": "1,1,1,106|2,1,1,106", "perference": "1000;",
         "linkPercent": "15,15,20,15,13", "starJudge": "19,50;20,10", "starReward": "1,1|5,501",
         "reward": "1,100;7,501,2", "boosMonsterList": "2"}
    ])"));
    // Capturing begins before the decodes, because each fault is both handed back through `error`
    // and printed.
    platform::engine::CapturedLines lines;
    std::string error;
    EXPECT_FALSE(decodePoint(*table->find(9), &error));
    EXPECT_EQ(error, "battlePoint 9 bossList: entry 1 holds 6 numbers, 10 wanted");
    EXPECT_FALSE(decodePoint(*table->find(10), &error));
    // Each of the two texts decodes by itself here; the fault comes from comparing them, as every
    // star condition needs its own reward entry.
    EXPECT_EQ(error, "battlePoint 10 starReward: 1 entries for 2 star conditions");
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                                 "battlePoint 9 bossList: entry 1 holds 6 numbers, 10 wanted",
                                 "battlePoint 10 starReward: 1 entries for 2 star conditions"}));

    // Row 11 has two monster entries but one weight, so the missing weight becomes 1 and the total
    // is 1000 + 1 = 1001. The absent `bossList` decodes as empty.
    const auto point = decodePoint(*table->find(11));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->perference, (std::vector<int64_t>{1000, 1}));
    EXPECT_EQ(point->perferenceTotal, 1001);
    EXPECT_TRUE(point->bossList.empty());
    EXPECT_EQ(point->boosMonsterList, (std::set<int64_t>{2}));
    // Two judge conditions plus the star for the clear itself.
    EXPECT_EQ(starCount(*table->find(11)), 3u);
}

// The kept decode is made once, made again after the row changes, and a row that does not decode
// keeps nothing: its fault is printed at every ask.
TEST(battlePoint_kept, theKeptDecodeFollowsTheRowAndKeepsNoFault) {
    auto table = makeRows(schema(), Json::parse(R"([
        {"id": 9, "monsterList": "1,1,1,106", "bossList": "2,2,2006,1,1,204",
         "linkPercent": "15,15,15,15,13", "starJudge": "19,50", "starReward": "1,1"},
        {"id": 11, "monsterList": "1,1,1,106|2,1,1,106", "perference": "1000;",
         "linkPercent": "15,15,20,15,13", "starJudge": "19,50", "starReward": "1,1",
         "process": 3, "dropType": 1, "startPlot": 12, "endPlot": 13, "normalBgm": "bgm_02",
         "bossBgm": "bgm_06", "sceneMap": "map1"}
    ])"));
    // Held as a mutable reference because the test later changes this same row through `set`.
    templateRow& row = *table->find(11);
    const pointData* kept = pointDataOf(row);
    ASSERT_TRUE(kept);
    EXPECT_EQ(pointDataOf(row), kept);  // the second ask decodes nothing
    EXPECT_EQ(kept->perferenceTotal, 1001);
    EXPECT_EQ((std::vector<int64_t>{kept->process, kept->dropType, kept->startPlot, kept->endPlot}),
              (std::vector<int64_t>{3, 1, 12, 13}));
    EXPECT_EQ((std::vector<std::string>{kept->normalBgm, kept->bossBgm, kept->sceneMap}),
              (std::vector<std::string>{"bgm_02", "bgm_06", "map1"}));
    // The new list has a single monster entry, so the single weight 7 needs no filling up and the
    // total becomes 7.
    ASSERT_TRUE(row.set("monsterList", Json("3,2,2,50")));
    ASSERT_TRUE(row.set("perference", Json("7")));
    ASSERT_TRUE(row.set("process", Json(5)));
    ASSERT_TRUE(row.set("bossBgm", Json("bgm_07")));
    // The row is asked again after the changes, and the earlier pointer is no longer read.
    const pointData* changed = pointDataOf(row);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->monsterList, (std::vector<monsterEntry>{{3, 2, 2, 50}}));
    EXPECT_EQ(changed->perferenceTotal, 7);
    EXPECT_EQ(changed->process, 5);
    EXPECT_EQ(changed->bossBgm, "bgm_07");

    platform::engine::CapturedLines lines;
    std::string error;
    EXPECT_FALSE(pointDataOf(*table->find(9), &error));
    // Asking without an error string still prints the fault, which is why two lines are expected
    // below.
    EXPECT_FALSE(pointDataOf(*table->find(9)));
    EXPECT_EQ(error, "battlePoint 9 bossList: entry 1 holds 6 numbers, 10 wanted");
    EXPECT_EQ(lines.lines().size(), 2u) << lines.joined();
}

// A row with conditions shows one star more than it has conditions, the first being for the clear.
// Row 5 with progress 5 and "01" counts 1 + 2 = 3 stars and lights 1 + 1 = 2. Row 1001 with
// progress 157 has not reached its own id, so "11" lights only the two condition stars.
TEST(battlePoint_stars, theEntrysStarRowCountsTheClearAndTheHeldConditions) {
    auto table = makeRows(schema(), Json::parse(R"([
        {"id": 5, "starJudge": "19,50;20,10"},
        {"id": 6, "starJudge": ""},
        {"id": 7, "starJudge": "19,50;20,10;21,3"},
        {"id": 1001, "starJudge": "19,50;20,10"}
    ])"));
    struct Case {
        const char* what;
        int64_t id;
        int64_t pvePointClear;
        std::optional<std::string_view> judge;
        std::size_t count;
        std::size_t lit;
    };
    const std::vector<Case> cases = {
        {"cleared, second condition held", 5, 5, "01", 3, 2},
        {"cleared, no judge text: the clear alone", 5, 9, std::nullopt, 3, 1},
        {"not reached yet", 5, 4, std::nullopt, 3, 0},
        {"a short text counts the rest unlit", 7, 7, "1", 4, 2},
        {"a long text is read to the star count", 5, 5, "111111", 3, 3},
        {"no conditions: no star at all", 6, 6, "1", 0, 0},
        // A limited point lies above the main line: its clear star never lights.
        {"limited point, both conditions held", 1001, 157, "11", 3, 2},
    };
    for (const Case& c : cases) {
        const starLine line = starLineOf(*table->find(c.id), c.pvePointClear, c.judge);
        EXPECT_EQ(line.count, c.count) << c.what;
        EXPECT_EQ(line.lit, c.lit) << c.what;
        EXPECT_EQ(line.centres.size(), c.count) << c.what;
    }
    // Three stars stand 32 apart around the middle at 50.
    EXPECT_EQ(starLineOf(*table->find(5), 5, "01").centres, (std::vector<double>{18, 50, 82}));
    // Four stars overlap a little: the gaps are negative, the row stays centred.
    const std::vector<double> four = starLineOf(*table->find(7), 0, "").centres;
    // Four stars stand 25.6 apart, still centred on 50. The steps have no exact binary form, hence
    // the comparison with a tolerance.
    const std::vector<double> expected = {11.6, 37.2, 62.8, 88.4};
    ASSERT_EQ(four.size(), expected.size());
    for (std::size_t i = 0; i < four.size(); ++i) EXPECT_NEAR(four[i], expected[i], 1e-9);
}

// The first character tells whether the main-line progress has reached the point, and the judge
// text follows unchanged. A missing judge text is filled with nine zeros, whereas an empty one
// adds nothing, so the two must not be treated alike.
TEST(battlePoint_stars, theStarTextLeadsWithTheClear) {
    EXPECT_EQ(starText(5, 5, "01"), "101");
    EXPECT_EQ(starText(5, 4, "01"), "001");
    EXPECT_EQ(starText(5, 5, std::nullopt), "1000000000");
    EXPECT_EQ(starText(1001, 157, "11"), "011");
    EXPECT_EQ(starText(5, 5, ""), "1");
}

// The list runs from the newest point to the oldest and ends with the first uncleared one, marked
// new. Chapter 2 stays empty until point 3 is cleared, because point 4 waits for it.
TEST_F(battlePoint_rows, mainLinePointsOpenOneByOne) {
    EXPECT_EQ(ids(listPoints(1, 0, {})), (std::vector<int64_t>{-1}));
    EXPECT_EQ(ids(listPoints(1, 1, {1})), (std::vector<int64_t>{-2, 1}));
    EXPECT_EQ(ids(listPoints(1, 3, {1, 2, 3})), (std::vector<int64_t>{3, 2, 1}));
    EXPECT_TRUE(listPoints(2, 2, {1, 2}).empty());
    EXPECT_EQ(ids(listPoints(2, 3, {1, 2, 3})), (std::vector<int64_t>{-4}));
    EXPECT_EQ(pointCount(1), 3u);
    // Counts all points of the chapter, open or not: nothing has been cleared here, yet the answer
    // is 3.
    EXPECT_EQ(pointCount(1015), 3u);
    EXPECT_EQ(pointCount(99), 0u);
}

TEST_F(battlePoint_rows, sidePointsOpenByTheirPrerequisiteEvenInAnotherChapter) {
    // Point 1065 has no prerequisite and is listed at once, but it is not marked new although it
    // was never cleared.
    EXPECT_EQ(ids(listPoints(1015, 0, {})), (std::vector<int64_t>{1065}));
    EXPECT_EQ(ids(listPoints(1015, 0, {1060})), (std::vector<int64_t>{1066, 1065}));
    EXPECT_EQ(ids(listPoints(1015, 0, {1060, 1061})), (std::vector<int64_t>{1067, 1066, 1065}));
    // The main-line progress does not open side points.
    EXPECT_EQ(ids(listPoints(1005, 157, {})), (std::vector<int64_t>{1060}));
    // An unknown chapter gives an empty list and one printed line instead of stopping the caller.
    platform::engine::CapturedLines lines;
    EXPECT_TRUE(listPoints(77, 0, {}).empty());
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"battleChapter 77: no such chapter"}));
}

// The answer is the chapter of the point after the last cleared one: progress 2 leads to point 3
// in chapter 1, progress 3 to point 4 in chapter 2. With progress 5 there is no point 6, and
// chapter 2 remains.
TEST_F(battlePoint_rows, furthestChapterFollowsTheNextMainLinePoint) {
    EXPECT_EQ(furthestChapter(0), 1);
    EXPECT_EQ(furthestChapter(2), 1);
    EXPECT_EQ(furthestChapter(3), 2);  // point 4 opens chapter 2
    EXPECT_EQ(furthestChapter(5), 2);  // past the last point
}

TEST_F(battlePoint_rows, progressAfterABattle) {
    // One record runs through all the steps below, so each expectation depends on the battles
    // before it and their order matters.
    campaignProgress progress{1, 1, {1}};
    afterBattle(progress, 3, false);  // a loss raises only the battle mark
    EXPECT_EQ(progress.pvePointBattle, 3);
    EXPECT_EQ(progress.pvePointClear, 1);
    EXPECT_EQ(progress.pveClear, (std::set<int64_t>{1}));

    afterBattle(progress, 2, true);
    EXPECT_EQ(progress.pvePointClear, 2);
    EXPECT_EQ(progress.pvePointBattle, 3);  // never lowered
    afterBattle(progress, 1, true);         // replaying an old point lowers nothing
    EXPECT_EQ(progress.pvePointClear, 2);

    afterBattle(progress, 1065, true);  // side points never move the main line
    EXPECT_EQ(progress.pvePointClear, 2);
    EXPECT_EQ(progress.pvePointBattle, 3);
    // Wins are collected for main-line and side points alike. Point 3 is absent because its battle
    // was lost, and the repeated win of point 1 adds nothing to the set.
    EXPECT_EQ(progress.pveClear, (std::set<int64_t>{1, 2, 1065}));

    platform::engine::CapturedLines lines;
    // Even a reported win for an id without a row is not recorded; it only prints a line.
    afterBattle(progress, 404, true);
    EXPECT_EQ(progress.pveClear.count(404), 0u);
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"battlePoint 404: no such point"}));
}

}  // namespace
