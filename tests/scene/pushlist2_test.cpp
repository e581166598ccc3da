#include "scene/pushlist2.h"

#include <gtest/gtest.h>

#include "common/db.h"
#include "scene/othersFixture.h"

namespace list2 = scene::pushlist2;
namespace others = handler::others;
using logic::userdata::data;

namespace {

using pushlist2_list = support::OthersScreensFixture;

TEST_F(pushlist2_list, addToListKeepsTenOrWhatItHeldAbove) {
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {9, 10}, {10, 10}, {12, 12}};
    for (const auto& [before, after] : cases) {
        data().announceList = numbered(1, before);
        list2::addToList(Json{{"n", 99}});
        EXPECT_EQ(static_cast<int>(data().announceList.size()), after) << before;
        EXPECT_EQ(data().announceList.back(), (Json{{"n", 99}}));
    }
}

TEST_F(pushlist2_list, opensOnlyOverARunningSceneAndListsNewestFirst) {
    EXPECT_FALSE(list2::create());
    EXPECT_FALSE(list2::shown());

    ASSERT_TRUE(logic::db::startDatabases());
    runMainScene();
    data().announceList = numbered(1, 3);
    ASSERT_TRUE(list2::create());
    ASSERT_TRUE(list2::shown());
    EXPECT_EQ(Json(*list2::shown()),
              Json(std::vector<Json>{Json{{"n", 3}}, Json{{"n", 2}}, Json{{"n", 1}}}));
    list2::addToList(Json{{"n", 4}});  // redrawn while open
    EXPECT_EQ(list2::shown()->front(), (Json{{"n", 4}}));
}

TEST_F(pushlist2_list, backButtonRefreshesTheCountsAndCloses) {
    ASSERT_TRUE(logic::db::startDatabases());
    record({"REFRESH_SETTING_NUM"});
    runMainScene();
    ASSERT_TRUE(list2::create());
    list2::onBack();
    EXPECT_FALSE(list2::shown());
    EXPECT_EQ(events, std::vector<std::string>{"REFRESH_SETTING_NUM"});
}

TEST_F(pushlist2_list, enteringTheChatRoomOpensTheList) {
    ASSERT_TRUE(logic::db::startDatabases());
    runMainScene();
    others::onEnterChatRoom({Json()});
    EXPECT_TRUE(list2::shown());
}

}  // namespace
