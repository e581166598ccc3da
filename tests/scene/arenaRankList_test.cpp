// The boards of the board screen: what each is, and how the server's pages land on them: the own
// row of the world and the leaderboards, the paging and its end, the friends' order, rows that
// are not what they should be, and the request flag that a refusal frees.
#include "scene/arenaRankList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fresh_platform.h"

namespace {

namespace ranks = scene::arenaRankList;

class arenaRankList_boards : public support::FreshPlatform {
protected:
    static Json rows(int n, int firstRank = 0) {
        Json all = Json::array();
        for (int i = 0; i < n; ++i) all.push_back({{"charId", 100 + i}, {"rank", firstRank + i}});
        return all;
    }
    static std::vector<Json> ranksOf(const ranks::Board& b) {
        std::vector<Json> out;
        for (const Json& row : *b.ranklist) out.push_back(row.at("rank"));
        return out;
    }
    static ranks::Board& world() { return ranks::boards().at("pvpWorld"); }
};

TEST_F(arenaRankList_boards, theSevenBoardsAndTheirStrips) {
    EXPECT_EQ(ranks::boards().size(), 7U);
    const ranks::Board& friends = ranks::boards().at("pvpFriend");
    EXPECT_FALSE(friends.page);
    EXPECT_EQ(friends.interface, "getFriendPvpRankList");
    EXPECT_EQ(ranks::boards().at("lvExp").parms, (std::vector<std::string>{"active"}));
    EXPECT_EQ(ranks::boards().at("questEnd").itemHeight, 230);
    EXPECT_EQ(ranks::boards().at("activity").freshenTime, 1);
    for (const auto& [key, b] : ranks::boards()) {
        SCOPED_TRACE(key);
        // Each board's button in its strip shows that board.
        const ranks::TabInfo& strip = ranks::rankTabInfo().at(b.tab);
        ASSERT_LE(static_cast<std::size_t>(b.btnId), strip.buttons.size());
        EXPECT_EQ(strip.buttons[static_cast<std::size_t>(b.btnId) - 1].second, key);
        EXPECT_EQ(ranks::rankInfo().at(key).at("key"), key);
    }
}

TEST_F(arenaRankList_boards, theWorldBoardsOwnRowEndsItWhenThePageIsShortOrTheRankIsGiven) {
    struct Case {
        const char* what;
        int count;
        Json ownRank;
        Json ownRowRank;
        bool ends;
        std::size_t held;
        Json lastRank;
    };
    const Case cases[] = {
        {"10 rows, no own row or rank: not ended", 10, nullptr, nullptr, false, 10, 10},
        {"7 rows and an own row: the own row eighth", 7, nullptr, 41, true, 8, 42},
        {"10 rows, own rank given: ended, own row last", 10, 5, 41, true, 11, 42},
        {"10 rows, own rank false: not ended", 10, false, 41, false, 10, 10},
        {"own rank -1 numbers 1", 3, 5, -1, true, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ranks::reset();
        const Json own = c.ownRowRank.is_null() ? Json() : Json{{"charId", 9}, {"rank", c.ownRowRank}};
        ranks::onGetPvpRankList({rows(c.count), c.ownRank, own});
        ASSERT_TRUE(world().ranklist);
        EXPECT_EQ(world().ranklist->size(), c.held);
        EXPECT_EQ(world().endPage, c.ends);
        EXPECT_EQ(world().ranklist->back().at("rank"), c.lastRank);
        EXPECT_EQ(world().pageIndex, 2) << "the next page to ask for";
    }
}

TEST_F(arenaRankList_boards, pagesAddUpWithTheirNumbersAndAnEmptyPageEnds) {
    ranks::onGetPvpRankList({rows(10, 0)});
    ranks::onGetPvpRankList({rows(12, 10)});  // more than ten rows are kept and numbered
    ASSERT_EQ(world().ranklist->size(), 22U);
    EXPECT_EQ(world().ranklist->at(10).at("page"), 2);
    EXPECT_EQ(world().ranklist->at(21).at("rank"), 22);
    EXPECT_EQ(world().pageIndex, 3);
    EXPECT_FALSE(world().endPage);
    ranks::onGetPvpRankList({Json::array()});
    EXPECT_TRUE(world().endPage);
    EXPECT_EQ(world().pageIndex, 3);
}

TEST_F(arenaRankList_boards, rowsFromTheServerThatAreNotWhatTheyShouldBe) {
    // A rank that is no whole number takes the row's place; a row that is no record is left out.
    ranks::onGetPvpRankList(
        {Json::array({{{"charId", 1}, {"rank", 0}}, {{"charId", 2}, {"rank", "第二"}}, 7,
                      {{"charId", 3}}})});
    EXPECT_EQ(ranksOf(world()), (std::vector<Json>{1, 2, 3}));

    // Rows that are no list: none; with an own row, the own row is the page's only row.
    ranks::reset();
    ranks::onGetPvpRankList({"none", nullptr, {{"charId", 9}, {"rank", 3}}});
    ASSERT_EQ(world().ranklist->size(), 1U);
    EXPECT_EQ(world().ranklist->at(0).at("charId"), 9);
    EXPECT_TRUE(world().endPage);
}

TEST_F(arenaRankList_boards, theFriendsBoardIsOrderedByArenaExperienceAndReplacedByEachAnswer) {
    ranks::onGetPvpFriendList({Json::array({{{"charId", 1}, {"pvpExp", 300}, {"rank", 0}},
                                            {{"charId", 2}, {"pvpExp", 900}, {"rank", 1}},
                                            {{"charId", 3}, {"pvpExp", 500}, {"rank", 2}}})});
    const ranks::Board& friends = ranks::boards().at("pvpFriend");
    ASSERT_EQ(friends.ranklist->size(), 3U);
    std::vector<Json> ids;
    for (const Json& row : *friends.ranklist) ids.push_back(row.at("charId"));
    EXPECT_EQ(ids, (std::vector<Json>{2, 3, 1}));
    EXPECT_EQ(ranksOf(friends), (std::vector<Json>{1, 2, 3}));
    EXPECT_FALSE(friends.ranklist->at(0).contains("page")) << "not paged";

    ranks::onGetPvpFriendList({Json::array({{{"charId", 4}, {"pvpExp", 10}}})});
    ASSERT_EQ(friends.ranklist->size(), 1U);
    EXPECT_EQ(friends.ranklist->at(0).at("charId"), 4);
}

TEST_F(arenaRankList_boards, theLeaderboardAnswerGoesToItsBoardByName) {
    ranks::onGetRankListSucceed("charm", 1, rows(3), nullptr, nullptr);
    ranks::onGetRankListSucceed("active", 1, rows(3), nullptr, nullptr);
    ranks::onGetRankListSucceed("vip", 1, rows(10), true, {{"charId", 9}, {"rank", 20}});
    for (const auto& [key, b] : ranks::boards()) {
        if (key == "lvExp" || key == "vipExp") continue;
        EXPECT_FALSE(b.ranklist) << key << ": nothing for another name";
    }
    EXPECT_EQ(ranks::boards().at("lvExp").ranklist->size(), 3U);
    EXPECT_FALSE(ranks::boards().at("lvExp").endPage) << "a short page without an own row";
    const ranks::Board& wealth = ranks::boards().at("vipExp");
    ASSERT_EQ(wealth.ranklist->size(), 11U) << "the last-page mark brings the own row";
    EXPECT_EQ(wealth.ranklist->back().at("rank"), 21);
    EXPECT_TRUE(wealth.endPage);
}

TEST_F(arenaRankList_boards, aRefusedLeaderboardPageFreesTheRequest) {
    ranks::requestOut() = true;
    ranks::onGetRankListFailed();
    EXPECT_FALSE(ranks::requestOut());
    ranks::requestOut() = true;
    ranks::onGetPvpFriendList({Json::array()});
    EXPECT_FALSE(ranks::requestOut()) << "rows for any board free it";
}

}  // namespace
