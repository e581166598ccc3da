// The point list's pieces that need no screen: the helper list's filter and order, the cost text.
#include "scene/battleChapter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace {

namespace tmpl = common::template_;
namespace battleChapter = scene::battleChapter;

// Badge 50 may stand in a team; badge 10 is a strengthening material.
class battleChapter_helpers : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl::data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            tmpl::data::badge::schema(),
            Json::array({{{"id", 50}, {"growID", "1,1"}, {"badgeType", 1}},
                         {{"id", 10}, {"growID", "1,1"}, {"badgeType", 2}}})));
        // The registry is moved into the global template data, so before each test the badge table
        // holds exactly these two rows.
        tmpl::data::gametemplate::adopt(std::move(registry));
    }

    // The defaults describe a helper that passes the filter, so each test spoils only the part it
    // is about.
    static Json helper(const std::string& name, bool isFriend, std::int64_t tid = 50) {
        return {{"charName", name},
                {"isFriend", isFriend},
                {"badge", {{"tid", tid}, {"exp", 0}}},
                {"leader", {{"charId", 1}, {"owner", 0}}}};
    }
    static std::vector<std::string> names(const Json& list) {
        std::vector<std::string> out;
        for (const Json& entry : list) out.push_back(entry["charName"].get<std::string>());
        return out;
    }
};

// N is dropped for its null leader and C because badge 10 is a material. A and B remain, and the
// friend B moves to the front.
TEST_F(battleChapter_helpers, friendsFirstAndOnlyTeamBadgesWithALeader) {
    Json nullLeader = helper("N", true);
    nullLeader["leader"] = nullptr;
    const Json list = Json::array({helper("A", false), helper("B", true), nullLeader,
                                   helper("C", true, 10)});
    EXPECT_EQ(names(battleChapter::orderHelpers(list)), (std::vector<std::string>{"B", "A"}));
}

// The ordering is stable: B and D keep their order among the friends, as A and C do among the
// others.
TEST_F(battleChapter_helpers, eachGroupKeepsTheOrderReceived) {
    const Json list = Json::array({helper("A", false), helper("B", true), helper("C", false),
                                   helper("D", true)});
    EXPECT_EQ(names(battleChapter::orderHelpers(list)),
              (std::vector<std::string>{"B", "D", "A", "C"}));
}

// A missing leader, a missing badge or an element that is no object drops only that entry, never
// the whole list. T stays, since a text in isFriend merely counts as no friend.
TEST_F(battleChapter_helpers, brokenEntriesAreDroppedAndAnUnknownBadgeIsPrinted) {
    Json noLeader = helper("L", true);
    noLeader.erase("leader");
    Json noBadge = helper("M", true);
    noBadge.erase("badge");
    Json textFriend = helper("T", false);
    textFriend["isFriend"] = "true";  // not a flag: counts as no friend
    platform::engine::CapturedLines printed;
    const Json list = Json::array({noLeader, noBadge, helper("U", true, 99), 7, textFriend});
    EXPECT_EQ(names(battleChapter::orderHelpers(list)), (std::vector<std::string>{"T"}));
    // The message counts from one: U has index 2 and is named helper 3.
    EXPECT_TRUE(printed.contains("battleChapter: helper 3 lends badge 99, which has no row"));
    // A value that is not an array, such as null or an object, gives an empty list.
    EXPECT_TRUE(battleChapter::orderHelpers(nullptr).empty());
    EXPECT_TRUE(battleChapter::orderHelpers(Json::object()).empty());
}

// Whole numbers are written without a decimal point even though the cost can be fractional; only a
// real half, as in 5 / 2 = 2.5, shows one.
TEST(battleChapter_cost, aHalvedOddCostKeepsItsHalf) {
    EXPECT_EQ(battleChapter::costText(30), "30");
    EXPECT_EQ(battleChapter::costText(15), "15");
    EXPECT_EQ(battleChapter::costText(2.5), "2.5");
    EXPECT_EQ(battleChapter::costText(0), "0");
}

}  // namespace
