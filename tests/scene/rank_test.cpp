// The old charm and new-player boards: the pages handed in keep their rows in arrival order with
// their page, an empty page counts nothing, and the charm grade each row shows.
#include "scene/rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/charmExp.h"
#include "common/template/data/gametemplate.h"
#include "support/fresh_platform.h"
#include "support/table_rows.h"

namespace {

namespace rank = scene::rank;

class rank_rows : public support::FreshPlatform {};

TEST_F(rank_rows, pagesKeepTheirRowsInArrivalOrderAndAnEmptyPageCountsNothing) {
    rank::addBtnList(Json::array({{{"charId", 5}}, {{"charId", 3}}}));
    rank::addBtnList(Json::array());
    rank::addBtnList(Json::array({{{"charId", 9}}, 7}));  // a row that is not a record is left out
    rank::addBtnList(Json("nothing"));
    ASSERT_EQ(rank::state().btnList.size(), 3U);
    EXPECT_EQ(rank::state().charm_page, 2);
    std::vector<int> ids, pages;
    for (const Json& row : rank::state().btnList) {
        ids.push_back(row.at("charId").get<int>());
        pages.push_back(row.at("page").get<int>());
    }
    EXPECT_EQ(ids, (std::vector<int>{5, 3, 9}));
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 2}));
    // The new-player board counts on its own.
    rank::addNewUserList(Json::array({{{"charId", 1}}}));
    EXPECT_EQ(rank::state().newuser_page, 1);
    EXPECT_EQ(rank::state().newUserList.at(0).at("page"), 1);
    EXPECT_EQ(rank::state().charm_page, 2);
}

TEST_F(rank_rows, closingEmptiesBothBoardsAndTheirCounters) {
    rank::addBtnList(Json::array({{{"charId", 5}}}));
    rank::addNewUserList(Json::array({{{"charId", 6}}}));
    rank::subWidget().exit();
    EXPECT_TRUE(rank::state().btnList.empty());
    EXPECT_TRUE(rank::state().newUserList.empty());
    EXPECT_EQ(rank::state().charm_page, 0);
    EXPECT_EQ(rank::state().newuser_page, 0);
    rank::addBtnList(Json::array({{{"charId", 7}}}));
    EXPECT_EQ(rank::state().btnList.at(0).at("page"), 1);
}

TEST_F(rank_rows, theCharmGradeOfARow) {
    Json levels = Json::array();
    for (int lv = 1; lv <= 8; ++lv)
        levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 300 * (lv - 1)}});
    common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(common::template_::data::charmExp::schema()), levels));
    struct Case {
        const char* what;
        Json row;
        std::int64_t level;
        std::string letter;
    };
    const Case cases[] = {
        {"no charmExp", Json::object(), 1, "F"},
        {"not a whole number", {{"charmExp", "lots"}}, 1, "F"},
        {"level 2", {{"charmExp", 300}}, 2, "E"},
        {"the top level", {{"charmExp", 2100}}, 8, "SS"},
        {"past the top", {{"charmExp", 99999}}, 8, "SS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rank::charmLevelOf(c.row), c.level);
        EXPECT_EQ(rank::gradeLetter(rank::charmLevelOf(c.row)), c.letter);
    }
    const rank::RowTexts texts =
        rank::rowTexts({{"charName", "阿"}, {"charmExp", 2100}, {"score", 42}, {"rank", 9}}, 2);
    EXPECT_EQ(texts.name, "阿");
    EXPECT_EQ(texts.grade, "SS");
    EXPECT_EQ(texts.charmImg, "7");
    EXPECT_EQ(texts.score, "42");
    EXPECT_EQ(texts.caption, "魅力值增长");
    EXPECT_EQ(texts.place, "3") << "the place by arrival, not the server's rank";
    EXPECT_EQ(rank::rowTexts(Json::object(), 0).charmImg, "0");
    EXPECT_EQ(rank::gradeLetter(7), "S");
    EXPECT_EQ(rank::gradeLetter(0), "");
    EXPECT_EQ(rank::gradeLetter(9), "");
}

}  // namespace
