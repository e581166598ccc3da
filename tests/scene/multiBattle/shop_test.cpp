// The dungeon's shop: the goods of the space's level, asking and buying, the score, and the
// running buffs with their times, levels and ticker.
#include "scene/multiBattle/shop.h"

#include <gtest/gtest.h>

#include "common/template/data/buff.h"
#include "common/template/data/clubLv.h"
#include "common/template/data/multiBattleItem.h"
#include "logic/event.h"
#include "platform/engine/touch.h"
#include "scene/multiBattle/panelFixture.h"

namespace {

namespace shop = scene::multiBattle::shop;
namespace map = scene::multiBattle::main;
namespace mb = logic::multiBattle;
namespace ui = platform::engine::ui;
namespace data = common::template_::data;
using platform::engine::NodePtr;

// Replaces the game tables with a few rows and sets up room 77 with one player, so goods, prices
// and buff levels in the tests can be traced to the rows below. Item 1 has no shop_lv_limit and is
// not among the goods, and 117 stands before 116 although the shop lists them by number.
class multiBattleShop_panel : public support::MultiBattlePanel {
protected:
    void SetUp() override {
        MultiBattlePanel::SetUp();
        std::vector<std::unique_ptr<common::template_::Table>> list;
        list.push_back(support::tableFromObjects(
            support::withoutCheck(data::multiBattleItem::schema()),
            Json::array({{{"id", 1}, {"name", "圣火令"}},
                         {{"id", 100}, {"name", "恢复药"}, {"shop_lv_limit", 1}, {"cost", 80}, {"ico", "5"}},
                         {{"id", 117}, {"name", "镰刀"}, {"shop_lv_limit", 1}, {"cost", 100}, {"ico", "7"}},
                         {{"id", 116}, {"name", "护身烟"}, {"shop_lv_limit", 1}, {"cost", 100}, {"ico", "6"}},
                         {{"id", 102}, {"name", "攻击1"}, {"shop_lv_limit", 2}, {"cost", 50}, {"buffId", 1}},
                         {{"id", 103}, {"name", "攻击2"}, {"shop_lv_limit", 2}, {"cost", 90}, {"buffId", 2}},
                         {{"id", 104}, {"name", "免疫"}, {"shop_lv_limit", 2}, {"cost", 90}, {"ico", "9"}}})));
        // Both buffs belong to group 4 at levels 1 and 2, and items 102 and 103 point to them
        // through buffId. That makes the two items rivals for a single cell.
        list.push_back(support::tableFromObjects(
            support::withoutCheck(data::buff::schema()),
            Json::array({{{"id", 1}, {"group", 4}, {"level", 1}, {"icon", "a1"}},
                         {{"id", 2}, {"group", 4}, {"level", 2}, {"icon", "a2"}}})));
        list.push_back(support::tableFromObjects(support::withoutCheck(data::clubLv::schema()),
                                                 Json::array({{{"id", 1}, {"exp", 0}}, {{"id", 2}, {"exp", 100}}})));
        tables(std::move(list));
        // The room data lives outside the fixture, so a fresh Room is needed to drop buffs left by
        // an earlier test.
        map::roomData() = mb::Room{};
        map::roomData().roomId = 77;
        map::roomData().playerList[1] = mb::Player{};
        map::roomData().playerList[1].charId = 5;
        score(0);
    }
    // Scores are kept per room under the room id as a string, so "77" must match the roomId set
    // above. Writing the value announces nothing; a test that has the shop open pushes
    // ROOM_SCORE_CHANGE afterwards.
    static void score(std::int64_t value) {
        logic::userdata::data().UserInfo.record["roomScoreMap"] = {{"77", value}};
    }
    static std::vector<mb::Buff>& buffs() { return map::roomData().playerList[1].buffList; }
    // Buff ends are points in time in milliseconds, while the synced time is in seconds. At a
    // synced time of 1000, inSeconds(2.5) gives 1002500.
    static double inSeconds(double s) { return (common::system::core::getSyncedTime() + s) * 1000; }
    static std::vector<std::string> cells() {
        std::vector<std::string> out;
        for (const NodePtr& cell : shop::buffCells())
            out.push_back(scene::tool::findChild(cell, "img")->texture() + " " + textOf(cell, "time"));
        return out;
    }
};

TEST_F(multiBattleShop_panel, listsTheGoodsOfTheLevelAndAsksBeforeBuying) {
    put(shop::create());
    std::vector<std::string> names;
    for (const NodePtr& row : shop::itemRows()) names.push_back(textOf(row, "name") + " " + textOf(row, "cost"));
    EXPECT_EQ(names, (std::vector<std::string>{"恢复药 80", "护身烟 100", "镰刀 100"}));
    struct Case {
        std::int64_t score;
        std::string box;
        bool sends;
    };
    // The first item costs 80, so the two scores sit on either side of the limit: 79 is refused
    // and exactly 80 is enough.
    const Case cases[] = {
        {79, "空间积分不足(可通过开宝箱，给主播送礼获得)", false},
        {80, "是否确认消耗80空间积分购买？", true},
    };
    for (const Case& c : cases) {
        score(c.score);
        logic::event::pushEvent("ROOM_SCORE_CHANGE");
        EXPECT_EQ(shop::widget().at("score_bg/score")->obj->text(), std::to_string(c.score));
        boxes.clear();
        // Clearing the last box keeps the okFunc of an earlier case from being run for this one.
        lastBox = {};
        actions();
        ui::testing::tap(*shop::itemRows().front());
        ASSERT_EQ(boxes, (std::vector<std::string>{c.box}));
        if (lastBox.okFunc) lastBox.okFunc();
        const auto sent = actions();
        if (c.sends) {
            EXPECT_EQ(sent, (std::vector<Json>{Json{{"action", "buy"}, {"itemTmpId", 100}}}));
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(multiBattleShop_panel, aPotionBoughtShowsNoCell) {
    put(shop::create());
    // Item 104 has no buffId either and still gets a cell in other tests, so a missing buff row is
    // not what hides the potion. The difference here is its end of -1.
    map::onMultiBattleBuySucceed(mb::Buff{100, -1});
    EXPECT_TRUE(shop::buffCells().empty());
    EXPECT_FALSE(shop::tickerRunning());
}

// Level 2 has 2.5 seconds left and level 1 has 30. After two ticks 0.5 remains, shown as 00:00
// with the cell still there. The third tick passes the end, and level 1 appears with 27 seconds
// left, having run on while hidden.
TEST_F(multiBattleShop_panel, theHigherLevelHidesTheLowerUntilItEnds) {
    buffs() = {mb::Buff{102, inSeconds(30)}, mb::Buff{103, inSeconds(2.5)}, mb::Buff{999, inSeconds(30)}};
    put(shop::create());
    EXPECT_EQ(cells(), (std::vector<std::string>{"buff_icon/iocn_buff_a2.png 00:02"}))
        << "a buff without an item row is not shown";
    EXPECT_TRUE(shop::tickerRunning());
    advance(1);
    advance(1);
    EXPECT_EQ(cells(), (std::vector<std::string>{"buff_icon/iocn_buff_a2.png 00:00"}));
    advance(1);
    EXPECT_EQ(cells(), (std::vector<std::string>{"buff_icon/iocn_buff_a1.png 00:27"}));
}

// With 65.5 seconds to go, 65 ticks leave 0.5 and the cell stays. The 66th passes the end, removes
// the cell and, as it was the last one, stops the ticker.
TEST_F(multiBattleShop_panel, aBuffCountsDownAndGoesOnTheTickAfterItsEnd) {
    buffs() = {mb::Buff{104, inSeconds(65.5)}};
    put(shop::create());
    EXPECT_EQ(cells(), (std::vector<std::string>{"item/icon_item_9.png 01:05"}));
    for (int s = 0; s < 65; ++s) advance(1);
    EXPECT_EQ(cells().size(), 1u);
    advance(1);
    EXPECT_TRUE(cells().empty());
    EXPECT_FALSE(shop::tickerRunning());
}

// Five buffs of the same item give five cells, since item 104 names no buff group to merge them
// by. A column fills from y 90 down to 0 in steps of 30, and the fifth cell starts the next one at
// x 133.
TEST_F(multiBattleShop_panel, cellsStandInColumnsOfFour) {
    for (int i = 0; i < 5; ++i) buffs().push_back(mb::Buff{104, inSeconds(100)});
    put(shop::create());
    std::vector<std::pair<double, double>> places;
    for (const NodePtr& cell : shop::buffCells()) places.emplace_back(cell->position().x, cell->position().y);
    EXPECT_EQ(places, (std::vector<std::pair<double, double>>{{0, 90}, {0, 60}, {0, 30}, {0, 0}, {133, 90}}));
}

// Fractions are cut off, not rounded, and negative times count as 0. Just minutes and seconds are
// shown, so a full hour wraps round to 00:00.
TEST_F(multiBattleShop_panel, timeStrings) {
    const std::pair<double, const char*> cases[] = {
        {-3, "00:00"}, {0, "00:00"}, {0.5, "00:00"}, {65.5, "01:05"}, {3599, "59:59"}, {3600, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(shop::getTimeString(seconds), text) << seconds;
}

}  // namespace
