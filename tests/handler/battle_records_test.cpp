// The records the battle handlers keep in the player state: the special stages, the opened ticket
// chapters, the battle keys; values that must be numbers and are not are printed and left out.
#include "handler/battle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/pve.h"
#include "handler/battleFixture.h"
#include "scene/battlequest.h"
#include "platform/engine/console.h"

namespace {

using namespace battleHandlerTest;
using logic::userdata::IdCountMap;
using platform::engine::CapturedLines;

// Feeds the record-keeping handlers good, mixed and unusable values and compares the player state
// afterwards. The state is filled with a known entry first, which shows whether a message replaces
// a record, adds to it or leaves it alone. A single bad entry is dropped while its neighbours are
// kept, but a message of the wrong shape as a whole changes nothing. The campaign result tests
// check that a rejected result is printed and moves no screen.
TEST_F(battleHandler_records, specialStagesAreReadIntoNumbers) {
    struct Case {
        const char* name;
        Json received;
        std::optional<std::int64_t> zodiac;
        std::optional<std::int64_t> expireTime;
        IdCountMap point;
        std::vector<std::string> printed;
    };
    // In the case of bad values, the point "x" has no numeric id and "8" has no numeric count, so
    // both are dropped and only 9 with 2 remains. A point of the wrong shape leaves an empty map,
    // while the zodiac beside it is still taken.
    const std::vector<Case> cases = {
        {"texts become numbers",
         Json{{"zodiac", "3"}, {"expireTime", "1700000000000"}, {"point", {{"12", "2"}, {"7", 1}}}},
         3,
         1700000000000,
         {{7, 1}, {12, 2}},
         {}},
        {"numbers stay numbers",
         Json{{"zodiac", 5}, {"expireTime", 99}, {"point", {{"4", 2}}}},
         5,
         99,
         {{4, 2}},
         {}},
        {"an empty point", Json{{"zodiac", 1}, {"point", Json::object()}}, 1, std::nullopt, {}, {}},
        {"an empty point sent as a list", Json{{"point", Json::array()}}, {}, {}, {}, {}},
        {"values that are no numbers are left out",
         Json{{"zodiac", "狮子"},
              {"expireTime", Json::object()},
              {"point", {{"x", 2}, {"8", "二"}, {"9", 2}}}},
         std::nullopt,
         std::nullopt,
         {{9, 2}},
         {"zodiac: not a number", "expireTime: not a number", "entry not a number"}},
        {"a point that is no record", Json{{"zodiac", 2}, {"point", "1,2"}}, 2, {}, {},
         {"not a record"}},
    };
    for (const Case& c : cases) {
        // None of the expected maps holds 100, so each case also proves that the old points are
        // replaced and not merged. The zodiac and time are left from the case before, which shows
        // that a missing one is cleared.
        data().pveSpecialInfo.point = {{100, 1}};  // from an earlier message
        // Made anew for each case and before the handler runs, so a line printed by an earlier
        // case cannot satisfy this one.
        CapturedLines out;
        handlers::onGetPveSpecialInfo({c.received});
        const logic::userdata::PveSpecialInfo& held = data().pveSpecialInfo;
        EXPECT_EQ(held.zodiac, c.zodiac) << c.name;
        EXPECT_EQ(held.expireTime, c.expireTime) << c.name;
        EXPECT_EQ(held.point, c.point) << c.name;
        // Only the expected lines are looked for, and further output does not fail the case.
        for (const std::string& line : c.printed) EXPECT_TRUE(out.contains(line)) << c.name;
    }
}

TEST_F(battleHandler_records, specialStagesThatAreNoRecordChangeNothing) {
    data().pveSpecialInfo.zodiac = 4;
    // The list is open so that a refresh would have a screen to reach, and still nothing may be
    // noted.
    setChapterListOpen(true);
    CapturedLines out;
    handlers::onGetPveSpecialInfo({"zodiac=3"});
    // A message without parameters is handled like one of the wrong shape and does not read past
    // the empty list.
    handlers::onGetPveSpecialInfo({});
    EXPECT_EQ(data().pveSpecialInfo.zodiac, 4);
    collectScreenCalls();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(out.contains("onGetPveSpecialInfo: not a record"));
}

TEST_F(battleHandler_records, ticketChaptersAreReplacedWhole) {
    struct Case {
        const char* name;
        Json received;
        IdCountMap held;
    };
    // The seeded chapter 1001 tells the cases apart. It disappears with every record or empty
    // list, even one with bad entries, where only 9 with 7 is kept. It survives only when the
    // message is no record at all.
    const std::vector<Case> cases = {
        {"a chapter left out is closed", Json{{"1002", "1700"}, {"1003", 1800}},
         {{1002, 1700}, {1003, 1800}}},
        {"an empty record closes all", Json::object(), {}},
        {"an empty list closes all", Json::array(), {}},
        {"entries that are no numbers are left out", Json{{"1002", "soon"}, {"一", 5}, {"9", 7}},
         {{9, 7}}},
        {"no record changes nothing", Json("1002"), {{1001, 10}}},
    };
    for (const Case& c : cases) {
        data().pveChapterInfo = {{1001, 10}};
        handlers::getBuyPveChapter({c.received});
        EXPECT_EQ(data().pveChapterInfo, c.held) << c.name;
    }
}

TEST_F(battleHandler_records, aBoughtTicketIsRecordedOnlyWithANumericIdAndTime) {
    struct Case {
        const char* name;
        handlers::Args args;
        IdCountMap held;
    };
    // A purchase adds to the map, unlike the full list above: 1001 stays beside the new 1002.
    // Buying 1001 again replaces its time of 10 with 20. If either the id or the time is unusable,
    // nothing is written.
    const std::vector<Case> cases = {
        {"both given", {1002, 5000}, {{1001, 10}, {1002, 5000}}},
        {"both as texts", {"1002", "5000"}, {{1001, 10}, {1002, 5000}}},
        {"an earlier time is replaced", {1001, 20}, {{1001, 20}}},
        {"without time", {1002}, {{1001, 10}}},
        {"without either", {}, {{1001, 10}}},
        {"a time that is no number", {1002, "later"}, {{1001, 10}}},
        {"an id that is no number", {"第二章", 5000}, {{1001, 10}}},
    };
    for (const Case& c : cases) {
        data().pveChapterInfo = {{1001, 10}};
        handlers::onBuyPveChapterSucceed(c.args);
        EXPECT_EQ(data().pveChapterInfo, c.held) << c.name;
    }
}

TEST_F(battleHandler_records, battleKeysAreStoredWhenTheyAreNumbers) {
    // One key comes as a number and the other as text, and both end as numbers.
    handlers::onPullBattleKeySucceed({1000, "2000"});
    EXPECT_EQ(data().UserInfo.battleKey1Time(), 1000);
    EXPECT_EQ(data().UserInfo.battleKey2Time(), 2000);
    CapturedLines out;
    handlers::onPullBattleKeySucceed({"x", 3000});
    // The keys are judged separately: the bad first value leaves 1000 in place while the second
    // still moves from 2000 to 3000.
    EXPECT_EQ(data().UserInfo.battleKey1Time(), 1000);
    EXPECT_EQ(data().UserInfo.battleKey2Time(), 3000);
    EXPECT_TRUE(out.contains("battleKey1Time: not a number"));
}

TEST_F(battleHandler_records, aCampaignResultThatIsNoRecordIsPrintedAndGoesNoFurther) {
    // A text, a null and a list stand for the shapes that are not records. The list shows that
    // being valid JSON with content is not enough.
    for (const Json& info : {Json("ok"), Json(), Json::array({1})}) {
        CapturedLines out;
        handlers::onBattleEndSucceed({info, 1, 0, 0});
        EXPECT_TRUE(out.contains("onBattleEndSucceed: the result is not a record")) << info;
    }
    // Checked after the loop, so it covers all three shapes at once.
    EXPECT_TRUE(calls.empty());
}

// An answer to no report of ours (no battle started, or its answer already taken) moves no point
// and opens no screen.
TEST_F(battleHandler_records, aCampaignResultWithNoBattleUnderwayIsPrintedAndGoesNoFurther) {
    ::battle::pve::clearBattleStores();
    CapturedLines out;
    // The result itself is a proper record, so the missing battle is the only reason left to stop
    // it.
    handlers::onBattleEndSucceed({Json{{"pveId", 2}, {"result", 1}}, 1, 0, 0});
    // Gives a delayed step time to show itself before the output and the calls are checked.
    advance(1.1);
    EXPECT_TRUE(out.contains("onBattleEndSucceed: no campaign battle is under way, ignored"));
    EXPECT_FALSE(out.contains("== battle result")) << "the result goes no further";
    EXPECT_TRUE(calls.empty());
}

}  // namespace
