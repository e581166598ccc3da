// The message center over the running hub: which records it lists and in what order, the tab
// filters and badges, what each kind of row says, the swipe distances, the three tap actions
// (delete, the private chat, the follow-back offer), clearing, a message arriving while it is
// open, the banner, and its back control and back key, with a picture of the all tab.
#include "scene/pushlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "friendFixture.h"
#include "message/pushMessage.h"
#include "scene/backList.h"
#include "scene/friendadd.h"
#include "scene/kit.h"
#include "scene/privateChat.h"
#include "scene/push.h"
#include "support/pictures.h"

namespace {

namespace center = scene::pushlist;
namespace cache = message::pushMessage;
namespace ui = platform::engine::ui;
using logic::userdata::data;

constexpr std::int64_t kMe = 10;

// A record as the handlers store it: for the logged-in player, from sender charId.
Json record(std::int64_t messageId, int kind, Json time, std::int64_t charId = 7,
            Json extra = Json::object()) {
    Json entry{{"bePushCharId", kMe}, {"messageId", messageId}, {"mType", kind},
               {"time", std::move(time)}, {"charId", charId}, {"charName", "小明"}};
    for (const auto& [key, value] : extra.items()) entry[key] = value;
    return entry;
}

// Every test starts on the main scene, with the fade of the change played out. The center is then
// driven through its own widgets and checked on both sides: the rows it shows and the records left
// in the table.
class CenterFixture : public friendtest::SocialScreens {
protected:
    void SetUp() override {
        SocialScreens::SetUp();
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        advance(scene::sceneManager::kFadeSeconds + 0.1);
    }
    // A fresh start inside one test (for tables of cases).
    void restart() {
        // Runs the two hooks by hand. The framework's own TearDown() still comes after the test,
        // so each SetUp() keeps its partner.
        TearDown();
        SetUp();
    }
    static void store(const std::vector<Json>& records) {
        // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
        // open().
        for (const Json& r : records) ASSERT_TRUE(cache::addMessage(r)) << r.dump();
    }
    // The center opened and its entrance played.
    void open() {
        ASSERT_TRUE(center::create());
        advance(0.3);
    }
    static std::vector<std::int64_t> shownIds() {
        std::vector<std::int64_t> ids;
        for (const auto& row : center::rows()) ids.push_back(row.record["messageId"].get<std::int64_t>());
        return ids;
    }
    static std::string label(std::size_t row, const char* name) {
        return textIn(std::dynamic_pointer_cast<ui::Widget>(center::rows().at(row).widget), name);
    }
    // The ids of the stored records, as the next opening reads them.
    static std::vector<std::int64_t> storedIds() {
        // The table is read again into pushMessageCache, so a record deleted only in memory would
        // turn up here. This refills the cache even while the center is open. The ids are sorted,
        // so they say nothing of the order.
        cache::readAllMessage();
        std::vector<std::int64_t> ids;
        for (const Json& r : data().pushMessageCache) ids.push_back(r["messageId"].get<std::int64_t>());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static ui::WidgetPtr at(const std::string& path) {
        return scene::kit::need(center::widget(), path);
    }
    static ui::WidgetPtr rowWidget(std::size_t i) {
        return std::dynamic_pointer_cast<ui::Widget>(center::rows().at(i).widget);
    }
};

// ---- What it lists ----------------------------------------------------------------------------

using pushlist_tabs = CenterFixture;

TEST_F(pushlist_tabs, theThirtyNewestShowNewestOnTopAndTheBadgesCountTheWholeCache) {
    // 31 records stored out of time order, some times as texts: "9000" sorts after "10000" as a
    // text but before it as a number.
    std::vector<Json> records;
    for (int id = 31; id >= 1; --id) {
        // Ids divisible by 3 are follow records, those with remainder 1 private ones and the rest
        // kind 5. Of 31 ids that makes 10, 11 and 10, the numbers the badges and tabs are checked
        // against.
        const int kind = id % 3 == 0 ? 4 : id % 3 == 1 ? 2 : 5;
        const Json time = id % 2 ? Json(std::to_string(id * 1000)) : Json(id * 1000);
        records.push_back(record(id, kind, time));
    }
    // The store order becomes 21 down to 1, then 31 down to 22, so neither it nor its reverse is
    // the order by time.
    std::rotate(records.begin(), records.begin() + 10, records.end());
    store(records);
    open();
    EXPECT_EQ(center::selectedTab(), center::kAllTab);
    const std::vector<std::int64_t> shown = shownIds();
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown.front(), 31);
    EXPECT_EQ(shown.back(), 2) << "the oldest has no row";
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    EXPECT_GT(rowWidget(0)->position().y, rowWidget(1)->position().y) << "the newest on top";
    EXPECT_EQ(center::badge(center::kPrivateTab), 11) << "ids 1, 4, ... 31, the oldest too";
    EXPECT_EQ(center::badge(center::kFollowTab), 10);

    struct Case {
        const char* tab;
        int filter;
        std::size_t rows;
    };
    // The private tab has 11 rows, id 1 among them, although the all tab left that record out as
    // the oldest of 31. So the filter has to work on the whole cache before the limit of 30, not
    // on the rows shown before.
    for (const Case c : {Case{"prop_btn_2", center::kPrivateTab, 11},
                         Case{"prop_btn_3", center::kFollowTab, 10},
                         Case{"prop_btn_1", center::kAllTab, 30}}) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(tap(at(c.tab)));
        EXPECT_EQ(center::selectedTab(), c.filter);
        EXPECT_EQ(center::rows().size(), c.rows);
        for (const auto& row : center::rows()) {
            if (c.filter != center::kAllTab) {
                EXPECT_EQ(row.record["mType"], c.filter);
            }
        }
        EXPECT_EQ(center::badge(center::kPrivateTab), 11);
        EXPECT_EQ(center::badge(center::kFollowTab), 10);
    }
}

TEST_F(pushlist_tabs, eachKindOfRowSaysWhoDidWhatAndWhen) {
    const common::template_::Table* items = common::template_::gamedata::table("item");
    // A real item is needed to check that a gift row looks up the name; the unknown id 999999
    // below leaves only the count, ×3. The check for an empty table comes first, as begin() is
    // dereferenced next.
    ASSERT_TRUE(items && !items->data.empty());
    const common::template_::templateRow& item = items->data.begin()->second;
    struct Case {
        int kind;
        Json extra;
        const char *player, *event, *context;
    };
    // The share in kind 6 is a whole number, one for each full hundred: 150 gives 1 and 99 gives
    // 0. In kind 4 isFriend alone decides between the two texts. A null context stands for the
    // item's name with its count.
    const std::vector<Case> cases = {
        {2, {{"context", "在吗"}}, "来自", "的私聊", "在吗"},
        {3, {{"giftId", item.id()}, {"num", 3}}, "玩家", "赠送你", nullptr},  // the item's name
        {3, {{"giftId", 999999}, {"num", 3}}, "玩家", "赠送你", "×3"},
        {4, {{"isFriend", true}}, "玩家", "和你成为好友", "终于可以快乐的玩耍了~"},
        {4, {{"isFriend", false}}, "玩家", "关注了你", "一个人玩游戏好寂寞，我们一起玩吧~"},
        {5, Json::object(), "玩家", "招募了你", "哈哈，终于攒到你了~"},
        {6, {{"num", 150}}, "玩家", "在充值了150钻石", "您额外获得了1点礼物提成"},
        {6, {{"num", 99}}, "玩家", "在充值了99钻石", "您额外获得了0点礼物提成"},
        {7, {{"lv", 3}}, "玩家", "招募的使者升阶至3星", "我好厉害的嘞！"},
    };
    // 12 May 2021, 08:05 local time.
    std::tm when{};
    // tm counts years from 1900 and months from 0, so 121 and 4 are May 2021. With tm_isdst at -1
    // mktime works out summer time itself, and the labels read 08:05 in whatever time zone the
    // test runs.
    when.tm_year = 121, when.tm_mon = 4, when.tm_mday = 12, when.tm_hour = 8, when.tm_min = 5;
    when.tm_isdst = -1;
    const std::int64_t base = static_cast<std::int64_t>(std::mktime(&when)) * 1000;
    std::vector<Json> records;
    // The first case gets the latest time, base + 9 ms, and the last base + 1 ms, so the rows come
    // in the order of the table. The few milliseconds do not change the minute in the label.
    for (std::size_t i = 0; i < cases.size(); ++i)
        records.push_back(record(static_cast<std::int64_t>(i + 1), cases[i].kind,
                                 base + static_cast<std::int64_t>(cases.size() - i), 7,
                                 cases[i].extra));
    // The newest of all: if it did get a row, that row would be the first and every label below
    // would be off by one.
    records.push_back(record(50, 9, base + 100));  // a kind that gets no row
    store(records);
    open();
    ASSERT_EQ(center::rows().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(label(i, "player_label"), c.player);
        EXPECT_EQ(label(i, "name_label"), "小明");
        EXPECT_EQ(label(i, "event_label"), c.event);
        EXPECT_EQ(label(i, "context_label"),
                  c.context ? std::string(c.context) : item.text("name") + "×3");
        EXPECT_EQ(label(i, "time_label"), "05月12日 08时05分");
        EXPECT_EQ(scene::kit::findDescendant(rowWidget(i), "image")->texture(),
                  "tvUI/biaiqnchuo" + std::to_string(c.kind) + ".png");
    }
}

TEST_F(pushlist_tabs, showingARowEmptiesTheUnreadStores) {
    data().announceListAche = {Json{{"context", "公告"}}};
    data().privateMessageListAche[7].messageList = {Json{{"context", "在吗"}}};
    open();  // nothing to show: the stores stay
    EXPECT_EQ(data().announceListAche.size(), 1u);
    center::exit();
    // A record of kind 5 is neither a notice nor a private line, yet its row empties both unread
    // stores: it is enough that any row is shown.
    store({record(1, 5, 1000)});
    open();
    EXPECT_TRUE(data().announceListAche.empty());
    EXPECT_TRUE(data().privateMessageListAche.empty());
}

// ---- Touches on a row -------------------------------------------------------------------------

using pushlist_touch = CenterFixture;

TEST_F(pushlist_touch, aShortDragIsATapALongerOneMovesAndBeyondThreeHundredDeletes) {
    struct Case {
        double drag;
        bool tapped, deleted;
    };
    // The first limit, kMoveDistance, lies between 40 and 60: below it the release is a tap and
    // asks the question. From there to 300 the row moves and springs back, with 300 itself still
    // inside, and at 301 it is deleted without a question.
    for (const Case c : {Case{40, true, false}, Case{60, false, false}, Case{300, false, false},
                         Case{301, false, true}}) {
        SCOPED_TRACE(c.drag);
        restart();
        store({record(1, 5, 1000)});
        open();
        const ui::WidgetPtr row = rowWidget(0);
        const double x = row->position().x;
        const platform::engine::Vec2 from = ui::testing::centreOf(*row);
        ui::testing::press(from);
        ui::touchMoved({from.x - c.drag, from.y});
        // The row follows by the full drag, without the first stretch taken off, and fades by a
        // quarter of it: at 60 it stands 60 to the left with opacity 240, at 300 with 180.
        if (c.drag > center::kMoveDistance) {
            EXPECT_DOUBLE_EQ(row->position().x, x - c.drag) << "drawn where the finger took it";
            EXPECT_DOUBLE_EQ(row->opacity(), 255 - c.drag / 4);
        } else {
            EXPECT_DOUBLE_EQ(row->position().x, x) << "not moving yet";
        }
        ui::testing::release({from.x - c.drag, from.y});
        EXPECT_EQ(boxText(), c.tapped ? center::kDeleteQuestion : "<none>");
        EXPECT_EQ(center::rows().empty(), c.deleted);
        EXPECT_EQ(storedIds().empty(), c.deleted) << "and from the local table";
        if (!c.deleted) {
            EXPECT_DOUBLE_EQ(row->position().x, x) << "back in its place";
            EXPECT_DOUBLE_EQ(row->opacity(), 255);
        }
    }
}

TEST_F(pushlist_touch, confirmingTheQuestionDeletesEveryRecordOfTheMessage) {
    store({record(1, 3, 1000, 7, {{"giftId", 1}, {"num", 1}}), record(2, 5, 2000)});
    open();
    // Record 2 is newer and on top, so index 1 is the gift record 1. The tap only asks; rows and
    // table lose it when onOk() runs.
    ASSERT_TRUE(tap(rowWidget(1)));
    ASSERT_EQ(boxText(), center::kDeleteQuestion);
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->okLabel, "确 认");
    EXPECT_EQ(scene::alert::box()->cancelLabel, "返 回");
    scene::alert::onOk();
    EXPECT_EQ(shownIds(), std::vector<std::int64_t>{2});
    EXPECT_EQ(storedIds(), std::vector<std::int64_t>{2});
}

TEST_F(pushlist_touch, aFollowRowOffersToFollowBackUnlessThePlayerIsFollowedAlready) {
    store({record(1, 4, 1000, 7), record(2, 4, 2000, 8)});
    data().attentionList[8] = Json{{"charId", 8}};
    open();
    // The newest, from player 8, already followed: the row goes at once.
    ASSERT_TRUE(tap(rowWidget(0)));
    EXPECT_EQ(boxText(), center::kAlreadyFriends);
    EXPECT_FALSE(scene::friendadd::this_());
    EXPECT_EQ(shownIds(), std::vector<std::int64_t>{1});
    EXPECT_EQ(storedIds(), std::vector<std::int64_t>{1});
    scene::alert::exit();

    ASSERT_TRUE(tap(rowWidget(0)));
    ASSERT_TRUE(scene::friendadd::this_()) << "the offer for player 7";
    EXPECT_EQ(scene::friendadd::friendId(), 7);
    EXPECT_EQ(shownIds(), std::vector<std::int64_t>{1}) << "the row stays while it shows";
    scene::friendadd::onBack();
    EXPECT_TRUE(shownIds().empty()) << "the offer's end deletes the row";
    EXPECT_TRUE(storedIds().empty());
}

TEST_F(pushlist_touch, aPrivateRowOpensTheChatAndDropsThatSendersPrivateMessages) {
    store({record(1, 2, 1000, 7, {{"context", "一"}}), record(2, 2, 2000, 7, {{"context", "二"}}),
           record(3, 2, 3000, 8, {{"context", "别人"}}), record(4, 4, 4000, 7)});
    open();
    // The rows stand as 4, 3, 2, 1, so index 2 is the later of the two private lines from player
    // 7. Tapping it drops 1 and 2 together, while 3, a private line from player 8, and 4, a follow
    // record of player 7, stay. The private badge falls from 3 to 1.
    ASSERT_EQ(center::rows().at(2).record["messageId"], 2);
    ASSERT_TRUE(tap(rowWidget(2)));
    ASSERT_TRUE(scene::privateChat::isOpen()) << "opened with intimacy 100";
    EXPECT_EQ(scene::privateChat::partnerId(), 7);
    EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{4, 3}));
    EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(center::badge(center::kPrivateTab), 1);
    EXPECT_FALSE(center::this_()->isVisible()) << "hidden behind the chat";

    scene::privateChat::exit();
    ASSERT_TRUE(center::this_()) << "opened anew when the chat closes";
    EXPECT_TRUE(center::this_()->isVisible());
    EXPECT_EQ(center::selectedTab(), center::kAllTab);
    EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{4, 3}));
}

// ---- While it is open -------------------------------------------------------------------------

using pushlist_open = CenterFixture;

TEST_F(pushlist_open, clearingDeletesEverythingEvenWhenThereIsNothing) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty);
        restart();
        if (!empty) store({record(1, 2, 1000), record(2, 4, 2000)});
        open();
        ASSERT_TRUE(tap(at("di/clearBtn")));
        EXPECT_TRUE(center::rows().empty());
        EXPECT_TRUE(storedIds().empty());
        EXPECT_FALSE(center::badge(center::kPrivateTab));
        EXPECT_FALSE(center::badge(center::kFollowTab));
    }
}

TEST_F(pushlist_open, aNewMessageCountsAndGetsARowOnlyOnATabOfItsKind) {
    store({record(1, 4, 1000)});
    open();
    ASSERT_TRUE(tap(at("prop_btn_3")));
    // Storing and announcing are two steps: addMessage() puts the record in the cache and table,
    // and the event tells the open center of it. On the follow tab the private record raises its
    // badge but gets no row.
    ASSERT_TRUE(cache::addMessage(record(2, 2, 2000)));
    logic::event::pushEvent("ADD_PUSH_LIST", {record(2, 2, 2000)});
    EXPECT_EQ(center::badge(center::kPrivateTab), 1);
    EXPECT_EQ(shownIds(), std::vector<std::int64_t>{1});

    ASSERT_TRUE(tap(at("prop_btn_1")));
    // Record 3 is announced but not stored, so its row comes from the event itself. The change of
    // tab just before had built 2, 1 from the cache in order of time; the new row goes to the end
    // although it is the newest.
    logic::event::pushEvent("ADD_PUSH_LIST", {record(3, 5, 3000)});
    EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{2, 1, 3})) << "appended at the end";
    logic::event::pushEvent("ADD_PUSH_LIST", {record(4, 5, "later")});
    logic::event::pushEvent("ADD_PUSH_LIST", {record(5, 12, 5000)});
    EXPECT_EQ(center::rows().size(), 3u) << "no row without a readable time or of another kind";
}

TEST_F(pushlist_open, itClosesAShownBannerAndNoBannerShowsOverIt) {
    scene::push::create("玩家小明关注了你");
    ASSERT_TRUE(scene::push::this_());
    open();
    EXPECT_FALSE(scene::push::this_());
    EXPECT_FALSE(scene::push::create("玩家小红关注了你"));
}

TEST_F(pushlist_open, theBackControlAndTheBackKeyLeaveTheSameWay) {
    std::vector<std::string> events;
    // The two events mark the two ends of the leaving: REFRESH_SETTING_NUM goes out at the press,
    // NEW_PUSH_MESSAGE only when the center is really gone, between 0.25 and 0.35 s later.
    for (const char* name : {"REFRESH_SETTING_NUM", "NEW_PUSH_MESSAGE"}) {
        logic::event::listen(name, [&events, name](const std::vector<Json>&) { events.push_back(name); });
    }
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "the back key" : "the back control");
        events.clear();
        open();
        if (key) {
            scene::backList::goBackScene();
        } else {
            ASSERT_TRUE(tap(at("back_btn")));
        }
        EXPECT_EQ(events, std::vector<std::string>{"REFRESH_SETTING_NUM"});
        advance(0.25);
        ASSERT_TRUE(center::this_()) << "closed 0.3 s after";
        EXPECT_LT(center::this_()->position().y, 0) << "moved down a screen";
        advance(0.1);
        EXPECT_FALSE(center::this_());
        EXPECT_EQ(events, (std::vector<std::string>{"REFRESH_SETTING_NUM", "NEW_PUSH_MESSAGE"}));
    }
}

TEST_F(pushlist_open, pictureOfTheAllTab) {
    const std::int64_t day = 1700000000000;  // mid November 2023
    // The times are 10 minutes, about 67 minutes and 25 hours after the first, so the last row
    // shows another date than the first. Each row is of another kind and sender.
    store({record(1, 2, day, 7, {{"context", "晚上一起打副本吗？"}}),
           record(2, 4, day + 600000, 8, {{"charName", "阿花"}}),
           record(3, 6, day + 4000000, 9, {{"charName", "土豪"}, {"num", 650}}),
           record(4, 7, day + 90000000, 11, {{"charName", "小白"}, {"lv", 4}})});
    open();
    advance(0.5);
    EXPECT_EQ(center::rows().size(), 4u);
    support::savePicture(*scene::sceneManager::scene(), "end");
}

}  // namespace
