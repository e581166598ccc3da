// The "others" handlers of the player's progress: campaign points, personality, guide, rank list.
#include "handler/others.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "handler/othersFixture.h"

namespace {

using namespace othersTest;

// ---- Campaign lists, personality, guide, rank ----

TEST_F(others_handlers, pointListsAreRebuiltWithNumberKeys) {
    data().pveClear = {99};
    others::onGetPointClearList({Json::array({1, "2", 3})});
    EXPECT_EQ(data().pveClear, (logic::userdata::IdSet{1, 2, 3}));
    data().pveJudge = {{99, "1"}};
    others::onGetPointJudgeList({Json{{"1", "110"}, {"12", "001"}}});
    EXPECT_EQ(data().pveJudge, (std::map<std::int64_t, std::string>{{1, "110"}, {12, "001"}}));
}

TEST_F(others_handlers, personalityAndGuideAnswersReachTheirOwners) {
    others::onSetPersonality({4, 2003});
    EXPECT_EQ(data().UserInfo.personality(), 4);
    EXPECT_EQ(data().UserInfo.tid(), 2003);
    std::vector<std::string> guide;
    others::screens().onSetGuideSucceed = [&](const Json& id) { guide.push_back(id.dump()); };
    others::screens().onGetGuideFinishList = [&](const Json& list) {
        guide.push_back(list.dump());
    };
    others::onSetGuideSucceed({"12"});
    others::onGetGuideFinishList({Json::array({1, 2})});
    EXPECT_EQ(guide, (std::vector<std::string>{"\"12\"", "[1,2]"}));
}

TEST_F(others_handlers, rankListIsHandedOnWhole) {
    record({"LOADINGMIN_CHANGE"});
    Json seen;
    others::screens().onGetRankListSucceed = [&](const Json& a, const Json& b, const Json& c,
                                                 const Json& d, const Json& e) {
        seen = Json::array({a, b, c, d, e});
    };
    others::onGetRankListSucceed({"vip", 2, Json::array({Json{{"rank", 11}}}), 5, nullptr});
    EXPECT_EQ(seen, Json::array({"vip", 2, Json::array({Json{{"rank", 11}}}), 5, nullptr}));
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE true"});
}

}  // namespace
