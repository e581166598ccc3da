#include "common/template/data/anim.h"

#include <gtest/gtest.h>

#include "common/template/data/gametemplate.h"
#include "common/template/fixture.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::anim;
using tablesupport::makeTable;

class anim_rows : public tablesupport::TablesTest {};

TEST(anim_decode, pointListDecodesToDelaysCountsAndTheRest) {
    const auto points = decodePointList("6,1|13,1|25");
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 3u);
    EXPECT_DOUBLE_EQ((*points)[0].delay, 6.0 / 24);
    EXPECT_EQ((*points)[0].count, 1);
    EXPECT_EQ((*points)[0].total, 1);
    EXPECT_NEAR((*points)[1].delay, 0.2917, 1e-4);
    EXPECT_EQ((*points)[1].count, 1);
    EXPECT_EQ((*points)[1].total, 2);
    EXPECT_DOUBLE_EQ((*points)[2].delay, 0.5);
    EXPECT_TRUE((*points)[2].rest);
    EXPECT_FALSE((*points)[0].rest);
    // A one-point list is a bare frame taking everything; blanks around parts are ignored.
    const auto once = decodePointList(" 12 ");
    ASSERT_TRUE(once);
    ASSERT_EQ(once->size(), 1u);
    EXPECT_DOUBLE_EQ(once->front().delay, 0.5);
    EXPECT_TRUE(once->front().rest);
}

// Empty pieces are dropped and blanks trimmed wherever they stand, as the list texts are split
// everywhere else.
TEST(anim_decode, emptyPiecesAndBlanksReadAsTheCleanList) {
    const auto clean = decodePointList("6,1|13,1|25");
    ASSERT_TRUE(clean);
    for (const char* text : {"6,1||13,1|25", "|6,1|13,1|25|", " 6 , 1 |\t13,1,|25 ", "6,,1|13,1|25"}) {
        SCOPED_TRACE(text);
        const auto points = decodePointList(text);
        ASSERT_TRUE(points);
        ASSERT_EQ(points->size(), clean->size());
        for (std::size_t i = 0; i < points->size(); ++i) {
            EXPECT_DOUBLE_EQ((*points)[i].delay, (*clean)[i].delay);
            EXPECT_EQ((*points)[i].count, (*clean)[i].count);
            EXPECT_EQ((*points)[i].total, (*clean)[i].total);
            EXPECT_EQ((*points)[i].rest, (*clean)[i].rest);
        }
    }
    // A bare last frame may carry a count, which it ignores; a middle point may not carry three.
    EXPECT_TRUE(decodePointList("6,1|25,4"));
    EXPECT_FALSE(decodePointList("6,1,2|25"));
}

TEST(anim_decode, malformedPointListsGiveNothing) {
    for (const char* text :
         {"", "|", "6|13", "a,1|25", "6,x|25", "13,1|6", "6,-1|25",
          // counts past 2^53, alone or only in their sum
          "6,9007199254740993|25", "6,9223372036854775807|13,9223372036854775807|25",
          "6,4503599627370496|13,4503599627370497|25"}) {
        EXPECT_FALSE(decodePointList(text)) << text;
    }
    const auto limit = decodePointList("6,4503599627370496|13,4503599627370496|25");
    ASSERT_TRUE(limit);
    EXPECT_EQ((*limit)[1].total, int64_t{1} << 53);
}

TEST(anim_decode, hitsLandAtTheirPointsAndTheLastTakesTheRest) {
    struct Case {
        const char* points;
        int64_t hits;
        std::vector<int64_t> landed;
    };
    const Case cases[] = {
        {"8,1|21", 5, {1, 4}},          {"12", 3, {3}},
        {"6,1|13,1|25", 10, {1, 1, 8}},  // a 10-hit attack on a three-point skill list
        {"6,1|13,1|25", 3, {1, 1, 1}},  {"6,1|13,1|25", 1, {1, 0, 0}},
        {"8,2|21", 0, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(landHits(*decodePointList(c.points), c.hits), c.landed) << c.points;
    }
}

TEST_F(anim_rows, fighterTimesComeFromTheBodyRow) {
    // id desc name pngNum scale offsetx offsety runFrame backFrame hurtFrame attackOffset Sound
    // atkFrame atkPoint skillFrame skillPoint skillOffset skillReleaseNum
    install(makeTable(schema(), R"([
        [1, "body", "animation_b_001", 1, 1, 0, -79, 4, 8, 4, 200, "", 30, "12", 31,
         "6,1|13,1|25", 150, 3],
        [2, "broken", "animation_b_002", 1, 1, 0, -79, 0, 8, 4, 200, "", 30, "", 20, "x", 150, 1],
        [3, "huge", "animation_b_003", 1, 1, 0, -79, 0, 8, 4, 200, "", 30, "12", 20,
         "6,9223372036854775807|13,9223372036854775807|25", 150, 1]
    ])"));
    const fighterTimes times = timesOf(*gamedata::row("anim", 1), 2.0);
    EXPECT_DOUBLE_EQ(times.runTime, 4.0 / 24 / 2);
    EXPECT_DOUBLE_EQ(times.hurtTime, 4.0 / 24);
    EXPECT_DOUBLE_EQ(times.preAttackTime, 0.5);
    EXPECT_DOUBLE_EQ(times.preAttackTime + times.endAttackTime, 1.25);
    EXPECT_DOUBLE_EQ(times.preSkillTime, 0.25);
    EXPECT_NEAR(times.preSkillTime + times.endSkillTime, 1.2917, 1e-4);
    EXPECT_EQ(times.skillReleaseNum, 3);
    // A third of the skill lands at each point: 0.25 s, 0.5417 s and 1.0417 s.
    double at = 0;
    std::vector<double> landings;
    for (const hitPoint& point : times.skillPoints) landings.push_back(at += point.delay);
    EXPECT_NEAR(landings[1], 0.5417, 1e-4);
    EXPECT_NEAR(landings[2], 1.0417, 1e-4);
    EXPECT_EQ(landHits(times.skillPoints, times.skillReleaseNum), (std::vector<int64_t>{1, 1, 1}));

    // Broken point lists are printed and fall back to everything at frame 0; run time 0 stays 0.
    platform::engine::CapturedLines printed;
    const fighterTimes broken = timesOf(*gamedata::row("anim", 2));
    EXPECT_TRUE(printed.contains("anim 2: bad atkPoint \"\""));
    EXPECT_TRUE(printed.contains("anim 2: bad skillPoint \"x\""));
    EXPECT_DOUBLE_EQ(broken.runTime, 0);
    EXPECT_DOUBLE_EQ(broken.preAttackTime, 0);
    EXPECT_EQ(landHits(broken.attackPoints, 4), (std::vector<int64_t>{4}));
    // Counts whose sum would overflow are refused the same way, before anything adds them.
    const fighterTimes huge = timesOf(*gamedata::row("anim", 3));
    EXPECT_TRUE(printed.contains("anim 3: bad skillPoint \"6,9223372036854775807|"));
    EXPECT_EQ(landHits(huge.skillPoints, 2), (std::vector<int64_t>{2}));
}

// The row's fields are kept after the first fighter reads them: a row changed afterwards is
// read again, and a point list that does not decode is printed at every ask.
TEST_F(anim_rows, fighterTimesFollowAChangedRow) {
    install(makeTable(schema(), R"([
        [1, "body", "animation_b_001", 1, 1, 0, -79, 4, 8, 4, 200, "", 30, "12", 31,
         "6,1|13,1|25", 150, 3]
    ])"));
    EXPECT_DOUBLE_EQ(timesOf(*gamedata::row("anim", 1)).runTime, 4.0 / 24);
    templateRow* row = data::gametemplate::gameTemplate().find("anim")->find(1);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->set("runFrame", 12));
    ASSERT_TRUE(row->set("atkFrame", 54));
    ASSERT_TRUE(row->set("skillReleaseNum", 2));
    const fighterTimes changed = timesOf(*gamedata::row("anim", 1));
    EXPECT_DOUBLE_EQ(changed.runTime, 12.0 / 24);
    EXPECT_DOUBLE_EQ(changed.preAttackTime + changed.endAttackTime, 54.0 / 24);
    EXPECT_EQ(changed.skillReleaseNum, 2);
    ASSERT_TRUE(row->set("skillPoint", "6,1|x"));
    platform::engine::CapturedLines printed;
    for (int ask = 0; ask < 2; ++ask) {
        const fighterTimes broken = timesOf(*gamedata::row("anim", 1));
        EXPECT_EQ(broken.skillPoints.size(), 1u);
        EXPECT_DOUBLE_EQ(broken.preAttackTime, 0.5);
    }
    EXPECT_EQ(printed.lines().size(), 2u) << printed.joined();
    EXPECT_TRUE(printed.contains("anim 1: bad skillPoint \"6,1|x\""));
}

TEST(anim_decode, bodyAndEffectRowsAreToldApartById) {
    for (int64_t id : {1, 45, 997, 999}) EXPECT_TRUE(isBodyRow(id)) << id;
    for (int64_t id : {0, 46, 996, 2001, 3011, -1}) EXPECT_FALSE(isBodyRow(id)) << id;
}

}  // namespace
