/*
 * Feeds server messages to the quest and activity handlers and checks the player data they leave
 * behind. A test seeds userdata, calls deliver with a message name and its arguments, then reads
 * userdata and the log. The log holds the recorded events with their arguments and the alerts
 * shown, in the order they came. An empty log therefore means that none of the three recorded
 * events was raised.
 */
#include "handler/quest.h"

#include <gtest/gtest.h>

#include "handler/activity.h"
#include "handlerFixture.h"
#include "platform/engine/console.h"

namespace {

namespace userdata = logic::userdata;

// Registers both modules because the activity messages are tested here beside the quest ones.
class quest_handlers : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        registerModule(handler::quest::exports());
        registerModule(handler::activity::exports());
        record({"ON_UPDATE_QUEST_COUNT", "ON_QUEST_FINISH", "LOADINGMIN_CHANGE"});
    }
};

TEST_F(quest_handlers, theFullListReplacesCountersAndClaimsWithNumericKeys) {
    userdata::data().QuestData = {{1, 1}, {99, 5}};
    userdata::data().QuestDataReached = {99};
    // JSON object keys are text, so "12" has to become the number 12 before it can key the
    // counters. The seeded ids 1 and 99 must vanish: the full list replaces and does not merge.
    deliver("onGetQuestCountList", {{{"12", 3}, {"40", 1}}, {40, 41}});
    EXPECT_EQ(userdata::data().QuestData, (userdata::IdCountMap{{12, 3}, {40, 1}}));
    EXPECT_EQ(userdata::data().QuestDataReached, (userdata::IdSet{40, 41}));

    // An empty set of claims may come as [] or as {}; both must clear it.
    for (const Json& none : {Json::array(), Json::object()}) {
        deliver("onGetQuestCountList", {{{"12", 3}}, none});
        EXPECT_TRUE(userdata::data().QuestDataReached.empty()) << none.dump();
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(quest_handlers, anEmptyListOfCountersIsAnEmptyMapAndAListWithEntriesIsRefused) {
    userdata::data().QuestData = {{1, 1}};
    {
        // This capture ends with its block, so the second half starts with fresh lines.
        platform::engine::CapturedLines lines;
        deliver("onGetQuestCountList", {Json::array(), Json::array()});
        EXPECT_TRUE(userdata::data().QuestData.empty());
        EXPECT_FALSE(lines.contains("refused counters"));
    }
    // Seeded again because the accepted empty list has just cleared the map.
    userdata::data().QuestData = {{1, 1}};
    platform::engine::CapturedLines lines;
    // A list entry such as 3 has no id to file it under, so the message is refused and the old
    // counters stay.
    deliver("onGetQuestCountList", {Json::array({3}), Json::array()});
    EXPECT_EQ(userdata::data().QuestData, (userdata::IdCountMap{{1, 1}})) << "kept";
    EXPECT_TRUE(lines.contains("refused counters"));
}

TEST_F(quest_handlers, anUpdateChangesOnlyTheCountersItNames) {
    userdata::data().QuestData = {{5, 2}, {12, 1}};
    deliver("onUpdateQuestCount", {{{"12", 3}}});
    EXPECT_EQ(userdata::data().QuestData, (userdata::IdCountMap{{5, 2}, {12, 3}}));
    EXPECT_EQ(log, (std::vector<std::string>{"ON_UPDATE_QUEST_COUNT"}));
}

TEST_F(quest_handlers, aClaimIsRecordedOnceAndClosesTheSpinnerAtOnce) {
    deliver("onFinishQuestSucceed", {12});
    // The repeat raises both events again, yet the set still holds 12 once.
    deliver("onFinishQuestSucceed", {12});
    EXPECT_EQ(userdata::data().QuestDataReached, (userdata::IdSet{12}));
    EXPECT_EQ(log, (std::vector<std::string>{"ON_QUEST_FINISH [12]", "LOADINGMIN_CHANGE [true]",
                                             "ON_QUEST_FINISH [12]", "LOADINGMIN_CHANGE [true]"}));
}

TEST_F(quest_handlers, aRefusedClaimShowsTheServersTextAndChangesNothing) {
    userdata::data().QuestDataReached = {3};
    deliver("onFinishQuestFailed", {"任务未完成"});
    EXPECT_EQ(userdata::data().QuestDataReached, (userdata::IdSet{3}));
    EXPECT_EQ(log, (std::vector<std::string>{"alert 任务未完成", "LOADINGMIN_CHANGE [true]"}));
}

TEST_F(quest_handlers, malformedListsAreRefusedAndKeepWhatWasHeld) {
    userdata::data().QuestData = {{5, 2}};
    deliver("onGetQuestCountList", {"garbage", {1}});
    // Entries are judged one by one: "x" is no id, "many" is no count and 1e30 is too large for
    // one, while 7 with 4 still lands beside the held 5.
    deliver("onUpdateQuestCount", {{{"x", 1}, {"6", "many"}, {"8", 1e30}, {"7", 4}}});
    EXPECT_EQ(userdata::data().QuestData, (userdata::IdCountMap{{5, 2}, {7, 4}}));
}

TEST_F(quest_handlers, activitiesAreAddedReplacedAndClearedByTheFullList) {
    const Json lottery = {{"running", true}, {"percent", 80}};
    deliver("onGetAllActivityInfo",
            {{{"1", {{"openFlag", true}, {"itemList", {301}}}}, {"5", lottery}}});
    EXPECT_EQ(userdata::data().operatingActivities.size(), 2u);
    EXPECT_EQ(userdata::data().operatingActivities[5], lottery);

    deliver("onUpdateActivityInfo", {3, {{"running", true}}});     // added
    // The id may be a number or numeric text; "5" must reach the record under 5 and not add a
    // fourth.
    deliver("onUpdateActivityInfo", {"5", {{"running", false}}});  // replaced
    EXPECT_EQ(userdata::data().operatingActivities.size(), 3u);
    EXPECT_EQ(userdata::data().operatingActivities[3], (Json{{"running", true}}));
    EXPECT_EQ(userdata::data().operatingActivities[5], (Json{{"running", false}}));

    // The explicit array keeps the empty object as the single argument, since braces around one
    // Json value can be read as a copy of it.
    deliver("onGetAllActivityInfo", Json::array({Json::object()}));
    EXPECT_TRUE(userdata::data().operatingActivities.empty());
    EXPECT_TRUE(log.empty());
}

}  // namespace
