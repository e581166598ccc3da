// The system announcement list: what addToList keeps in the store, the rows an opening shows
// (the 10 newest in store order, newest on top, with their times), a notice added while open or
// closed, its back control and back key, and a picture.
#include "scene/pushlist2.h"

#include <gtest/gtest.h>

#include "common/db.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "scene/othersFixture.h"
#include "support/pictures.h"

namespace list2 = scene::pushlist2;
namespace others = handler::others;
using logic::userdata::data;

namespace {

// No scene runs at the start of a test here: open() brings up the databases and the main scene,
// and may be called again in a loop.
class pushlist2_list : public support::OthersScreensFixture {
protected:
    // Entries with the texts "1" ... "n", their times running backwards: the rows follow the
    // store's order, not the times.
    static std::vector<Json> notices(int n) {
        std::vector<Json> list;
        for (int i = 1; i <= n; ++i)
            list.push_back(Json{{"context", std::to_string(i)}, {"time", (100 - i) * 1000}});
        return list;
    }
    static std::vector<std::string> rowTexts() {
        std::vector<std::string> texts;
        for (const auto& row : list2::rows()) texts.push_back(row->childByName("text")->text());
        return texts;
    }
    void open() {
        ASSERT_TRUE(logic::db::startDatabases());
        runMainScene();
        ASSERT_TRUE(list2::create());
        advance(0.3);
    }
};

TEST_F(pushlist2_list, addToListKeepsTenOrWhatItHeldAbove) {
    // Below ten the store grows; from ten on each notice added pushes the oldest out and the
    // length stays, even above ten: 12 stay 12 rather than being cut to 10. The front shows it, as
    // 1 gives way to 2.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {9, 10}, {10, 10}, {12, 12}, {30, 30}};
    for (const auto& [before, after] : cases) {
        data().announceList = numbered(1, before);
        list2::addToList(Json{{"n", 99}});
        EXPECT_EQ(static_cast<int>(data().announceList.size()), after) << before;
        EXPECT_EQ(data().announceList.back(), (Json{{"n", 99}}));
        if (before > 0) {
            EXPECT_EQ(data().announceList.front(), (Json{{"n", before >= 10 ? 2 : 1}})) << before;
        }
    }
    EXPECT_FALSE(list2::shown()) << "closed: only the store changes";
}

TEST_F(pushlist2_list, anOpeningShowsTheTenNewestOfTheStoreNewestOnTop) {
    // Has to come before the first open(), which starts a scene.
    EXPECT_FALSE(list2::create()) << "no scene runs";
    struct Case {
        int stored;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{12, {"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}},
                          Case{3, {"3", "2", "1"}}}) {
        SCOPED_TRACE(c.stored);
        data().announceList = notices(c.stored);
        open();
        // With 12 stored, notices 1 and 2 get no row, and the top row's time is that of notice 12:
        // (100 - 12) * 1000 = 88000.
        EXPECT_EQ(rowTexts(), c.rows);
        EXPECT_EQ(list2::rows().front()->childByName("label")->text(),
                  scene::announceList::timeText((100 - c.stored) * 1000));
        // y grows upwards, so the first row is the highest.
        EXPECT_GT(list2::rows().front()->position().y, list2::rows().back()->position().y);
    }
}

TEST_F(pushlist2_list, aNoticeAddedWhileOpenShowsOnTop) {
    data().announceList = notices(30);
    open();
    // The store is above ten, so notice 1 leaves it and it stays at 30. The rows were 30 to 21;
    // the new one goes on top, 21 drops out and 22 becomes the last.
    list2::addToList(Json{{"context", "新公告"}, {"time", 5000}});
    EXPECT_EQ(data().announceList.size(), 30u);
    ASSERT_EQ(list2::rows().size(), 10u);
    EXPECT_EQ(rowTexts().front(), "新公告");
    EXPECT_EQ(rowTexts().back(), "22");
}

TEST_F(pushlist2_list, theBackKeyLeavesAsTheBackControlDoes) {
    record({"REFRESH_SETTING_NUM"});
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "the back key" : "the back control");
        // Cleared before the opening, so an event sent by the opening itself would fail the check
        // below as well.
        events.clear();
        open();
        if (key) {
            scene::backList::goBackScene();
        } else {
            ASSERT_TRUE(platform::engine::ui::testing::tap(*scene::kit::need(list2::widget(), "back_btn")));
        }
        // The event goes out at the press, while the list itself is still moving: at 0.25 s it is
        // there, below its place, and by 0.35 s it is gone.
        EXPECT_EQ(events, std::vector<std::string>{"REFRESH_SETTING_NUM"});
        advance(0.25);
        ASSERT_TRUE(list2::this_());
        EXPECT_LT(list2::this_()->position().y, 0) << "moved down a screen";
        advance(0.1);
        EXPECT_FALSE(list2::this_());
        EXPECT_FALSE(list2::shown());
    }
}

TEST_F(pushlist2_list, enteringTheChatRoomOpensTheList) {
    ASSERT_TRUE(logic::db::startDatabases());
    runMainScene();
    data().announceList = {Json{{"context", "服务器将于今晚22点维护，请提前下线。"}, {"time", 1700000000000}},
                           Json{{"context", "【小明】送出 玫瑰x9"}, {"time", 1700000600000}}};
    // The test never calls create() itself: the handler for entering the chat room has to open the
    // list over the stored notices.
    others::onEnterChatRoom({Json()});
    advance(0.3);
    ASSERT_TRUE(list2::shown());
    EXPECT_EQ(list2::rows().size(), 2u);
    support::savePicture(*scene::sceneManager::scene(), "end");
}

}  // namespace
