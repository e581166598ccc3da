/*
 * Checks the fields that initTemplate derives from the tables, and the faults that teamplateCheck
 * finds in battle points. Each test installs its points first, since both functions work on the
 * adopted tables, then reads either the rows or the captured console lines.
 */
#include "startup/init.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "init_tables_fixture.h"
#include "platform/engine/console.h"

namespace {

using platform::engine::CapturedLines;
using init_tables = initTest::GameStartTables;

// Monsters 1 and 2 and the boss of point 10 all drop 501, yet 10 is listed once. Point 11 has only
// monster 3, which drops nothing, so 11 appears in no list.
TEST_F(init_tables, anEquipmentIsListedOncePerPointAndOncePerDungeonStage) {
    install(
        Json::array({point(10, "1,1,1,10|2,1,1,10", "1,1,1,1,1,10"), point(11, "3,1,1,10", "")}));
    init::initTemplate();
    EXPECT_EQ(field("equip", 501, "pointList"), Json::array({10}));
    EXPECT_EQ(field("equip", 502, "pointList"), Json::array({10}));
    // A stone that no point drops gets an empty pointList, while a row that no dungeon names has
    // no multiList at all.
    EXPECT_EQ(field("magicStone", 1, "pointList"), Json::array());
    // Each stage names 501 three times and is listed once.
    EXPECT_EQ(field("equip", 501, "multiList"), Json::array({1, 2, 3}));
    EXPECT_EQ(field("magicStone", 1, "multiList"), Json::array({1, 2}));
    EXPECT_EQ(field("equip", 502, "multiList"), "absent");
    EXPECT_EQ(field("magicStone", 2, "multiList"), "absent");

    init::initTemplate();  // a second run gives the same lists
    EXPECT_EQ(field("equip", 501, "multiList"), Json::array({1, 2, 3}));
}

// Point 19 is sound and adds no line. In point 20 the short first monster entry ends the check of
// that list, so monster 9 behind it is not reported; in point 21 the entry that is not a number
// does not end it, and monster 9 is.
TEST_F(init_tables, thePointCheckNamesEachFault) {
    Json bad = point(20, "1,1,1|9,1,1,1", "1,2,1,1,1,1");
    bad["linkPercent"] = "15,15,x,15,13";
    Json shortReward = point(21, "1,a,1,1|9,1,1,1", "1,1,7,1,1,1");
    shortReward["reward"] = "1;3,1001";
    shortReward["linkPercent"] = "15,15";
    install(Json::array({point(19, "1,1,1,1", ""), bad, shortReward}));
    CapturedLines lines;
    EXPECT_FALSE(init::teamplateCheck());
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{
                  "check battlePoint...",
                  "check Failed @20 monsterList [1] parmater length error",
                  "check Failed @20 boss [1] parmater length error ,monster cnt is 2 need "
                  "parmater 10 current 6",
                  "check Failed @20 linkPercent parmaters can not convert to number",
                  "check Failed @21 monsterList [1] parmater can not convert to number",
                  "check Failed @21 monsterList [2] monster not exist int battleMonster tid[9]",
                  "check Failed @21 boss [1] monster not exist int battleMonster tid[7]",
                  "check Failed @21 linkPercent parmaters cnt error need 5",
                  "check Failed @21 reward error type not vali",
                  "end of battlePoint",
              }));
}

// A boss entry needs 2 + 4 * count parts. A count of 2^62 makes that about 2^64, past a 64-bit
// integer, so the need is reported as a floating-point number.
TEST_F(init_tables, aBossCountTooLargeToReckonIsALengthFault) {
    install(Json::array({point(40, "1,1,1,1", "1,4611686018427387904,1,1,1,1")}));
    CapturedLines lines;
    EXPECT_FALSE(init::teamplateCheck());
    EXPECT_EQ(lines.lines().at(1),
              "check Failed @40 boss [1] parmater length error ,monster cnt is "
              "4611686018427387904 need parmater 1.844674407371e+19 current 6");
}

TEST_F(init_tables, aShortRewardAloneDoesNotFailTheCheck) {
    Json onlyReward = point(30, "1,1,1,1", "");
    onlyReward["reward"] = "7";
    install(Json::array({onlyReward}));
    EXPECT_TRUE(init::teamplateCheck());
}

}  // namespace
