// The "others" handlers of the player's progress: campaign points, personality, guide, rank list.
#include "handler/others.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scene/guide/core.h"
#include "handler/othersFixture.h"
#include "scene/arenaRankList.h"

namespace {

using namespace othersTest;

// ---- Campaign lists, personality, guide, rank ----

TEST_F(others_handlers, pointListsAreRebuiltWithNumberKeys) {
    // The 99 stands for an older list and must be gone afterwards. The text "2" among the new
    // points becomes a number.
    data().pveClear = {99};
    others::onGetPointClearList({Json::array({1, "2", 3})});
    EXPECT_EQ(data().pveClear, (logic::userdata::IdSet{1, 2, 3}));
    data().pveJudge = {{99, "1"}};
    // Only the keys become numbers. The values stay text, so "001" keeps its leading zeros.
    others::onGetPointJudgeList({Json{{"1", "110"}, {"12", "001"}}});
    EXPECT_EQ(data().pveJudge, (std::map<std::int64_t, std::string>{{1, "110"}, {12, "001"}}));
}

TEST_F(others_handlers, personalityAndGuideAnswersReachTheirOwners) {
    // The first value goes to the personality and the second to tid.
    others::onSetPersonality({4, 2003});
    EXPECT_EQ(data().UserInfo.personality(), 4);
    EXPECT_EQ(data().UserInfo.tid(), 2003);
    // The list comes first and the single success adds 12 to it. Both "10002" and "12" arrive as
    // text and are held as numbers.
    others::onGetGuideFinishList({Json::array({1, "10002"})});
    others::onSetGuideSucceed({"12"});
    EXPECT_EQ(guide::core::finishList(), (std::set<long long>{1, 12, 10002}));
}

TEST_F(others_handlers, rankListIsHandedOnWhole) {
    record({"LOADINGMIN_CHANGE"});
    others::onGetRankListSucceed({"vip", 2, Json::array({Json{{"rank", 11}}}), 5, nullptr});
    // The wealth board holds the row, ranked from 1.
    const auto& held = scene::arenaRankList::boards().at("vipExp").ranklist;
    ASSERT_TRUE(held);
    ASSERT_EQ(held->size(), 1u);
    // The row came with rank 11 and is held with 12, one higher.
    EXPECT_EQ(held->at(0).value("rank", Json()), 12);
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE true"});
}

}  // namespace
