#include "scene/announceList.h"

#include <gtest/gtest.h>

#include "scene/othersFixture.h"

namespace board = scene::announceList;
using logic::userdata::data;

namespace {

class AnnounceListTest : public support::OthersScreensFixture {};
using announceList_board = AnnounceListTest;

TEST_F(announceList_board, addToListKeepsThirty) {
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {29, 30}, {30, 30}, {35, 35}};
    for (const auto& [before, after] : cases) {
        data().announceList = numbered(1, before);
        board::addToList(Json{{"n", 99}});
        EXPECT_EQ(static_cast<int>(data().announceList.size()), after) << before;
        EXPECT_EQ(data().announceList.back(), (Json{{"n", 99}}));
    }
}

TEST_F(announceList_board, pagesAreDrawnOnlyWhileTheBoardIsOpen) {
    data().announceListAche = {Json{{"n", 1}}};
    board::createTop(Json{{"n", 1}}, false);
    board::createBottom(Json{{"n", 1}});
    EXPECT_FALSE(board::board());
    EXPECT_EQ(data().announceListAche.size(), 1u);

    board::create();
    board::createTop(Json{{"n", 1}}, false);
    board::createTop(Json(numbered(2, 3)), true);
    ASSERT_EQ(board::board()->topPages.size(), 3u);
    board::updateTopList();
    EXPECT_TRUE(board::board()->topPages.empty());
}

TEST_F(announceList_board, lowerListSkipsTickerOnlyLinesAndClearsTheUnseenCount) {
    board::create();
    data().announceListAche = {Json{{"n", 1}}, Json{{"n", 2}}};
    board::createBottom(Json{{"cost", 5}, {"context", "只在跑马灯"}});
    EXPECT_TRUE(board::board()->bottom.empty());
    EXPECT_EQ(data().announceListAche.size(), 2u);
    board::createBottom(Json{{"cost", 1}, {"context", "普通"}});
    EXPECT_EQ(board::board()->bottom.size(), 1u);
    EXPECT_TRUE(data().announceListAche.empty());
}

}  // namespace
