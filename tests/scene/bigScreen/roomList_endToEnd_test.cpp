// A whole game at a two-seat dice table over loopback, from the room's table list and back to it,
// with the stand-in game server's dice tables served beside its room book: the list of the two
// dice tables (the book's dungeon table not among them), the join, ready, the countdown and the
// round, a call from the picker and the owner's answer, the open judged by the stand-in, both
// result panels, leaving, and the list again; then a table created for a drink opens. The room
// scene hosts the screens on its big-screen page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "handler/change.h"
#include "handler/ncFixture.h"
#include "handler/room.h"
#include "logic/roomAction.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/bigScreen/createRoom.h"
#include "scene/bigScreen/game.h"
#include "scene/bigScreen/roomList.h"
#include "scene/chat.h"
#include "scene/chat_shared.h"
#include "scene/kit.h"
#include "support/dice_table.h"
#include "support/room_book.h"
#include "support/table_rows.h"

namespace {

using namespace nctest;
using logic::userdata::data;
namespace game = scene::bigScreen::game;
namespace roomList = scene::bigScreen::roomList;
namespace createRoom = scene::bigScreen::createRoom;
namespace ts = scene::bigScreen::tableScreen;
namespace ui = platform::engine::ui;
namespace gt = common::template_::data::gametemplate;
using support::DiceTableStandIn;

constexpr std::int64_t kSelf = 11, kOwner = 30, kRoom = 77;
constexpr std::int64_t kGold = 5000, kStake = 800;

Json seat(int n, std::int64_t charId, const char* name) {
    return {{"charId", charId}, {"name", name}, {"seat", n}, {"sex", 1}};
}

class bigScreenRoomList_endToEnd : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        for (const auto* table : {&handler::room::exports(), &game::exports(), &handler::change::exports()})
            for (const core::NamedHandler& handler : *table) core::regListner(handler.name, handler.function);
        gt::Registry registry;
        registry.add(support::tableFromObjects(
            common::template_::data::item::schema(),
            Json::array({{{"id", 9}, {"name", "啤酒"}, {"icon", "009"}, {"gold", 800}, {"type", 3}, {"use", 2}}})));
        gt::adopt(std::move(registry));
        data().UserInfo.setId(kSelf);
        data().UserInfo.setName("我");
        data().UserInfo.setGold(kGold);
        logic::userdata::CurrentRoom room;
        room.id = kRoom;
        data().currentRoom = room;

        support::RoomBook::Room booked;
        booked.id = kRoom;
        booked.tables = Json::array({{{"gameType", 2}, {"tableId", 5}, {"userMap", Json::object()}}});
        book.addRoom(booked);
        const support::RoomBook::Member me{kSelf, "我"};
        book.serve(server, me);
        dice.list({{"gameType", 1}, {"tableId", 8}, {"itemId", 9}, {"userMap", {{"41", {{"charId", 41}}}}}});
        dice.list({{"gameType", 1}, {"tableId", 3}, {"itemId", 9}, {"userMap", {{"30", {{"charId", 30}}}}}});
        dice.serve(server, book.roomAction(me));

        const platform::engine::NodePtr scene = platform::engine::Node::create(platform::engine::NodeKind::Scene);
        platform::engine::Director::instance().replaceScene(scene, 0);
    }
    static Json table() {
        return {{"ownerId", kOwner}, {"tableId", 3}, {"itemId", 9}, {"userLimit", 2},
                {"playerInfo", {{"11", seat(1, kSelf, "我")}, {"30", seat(2, kOwner, "庄家")}}}};
    }
    // The room scene on the big screen: its set-up asks for the game list, whose answer puts the
    // dice list on page 5; opening the page asks again and the list is built anew.
    bool openRoom() {
        const platform::engine::NodePtr root = scene::chat::create();
        if (!root) return false;
        platform::engine::Director::instance().runningScene()->addChild(root);
        if (!listShown(nullptr)) return false;
        const platform::engine::NodePtr first = scene::chat::tables().bigScreen.this_;
        scene::chat::onSelected(5);
        // The room's floating bars leave page 5 with its hideBottom, which the room lacks yet; they
        // would take the taps meant for the dice screens' bottom bars.
        if (const auto bars = scene::chat::detail::screen().at("float_main_layout")) bars->setVisible(false);
        return listShown(first);
    }
    // The dice list on page 5 in place of the content given.
    bool listShown(const platform::engine::NodePtr& before) {
        const auto& slot = scene::chat::tables().bigScreen;
        if (!waitFor([&] { return roomList::isOpen() && slot.this_ && slot.this_ != before; })) return false;
        frames(1);
        return true;
    }
    // The room puts the table in the page's content on the entry's answer.
    bool openTableOnEntry() {
        if (!waitFor([] { return game::screen().root != nullptr; })) return false;
        // The server's clock as the stand-in's game keeps it: a second for each of its messages.
        game::screen().table.clock = [] { return 1000.0; };
        return !roomList::isOpen() && !createRoom::isOpen();
    }
    static std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (const auto& slot : roomList::list()->slots)
            if (slot) out.push_back(scene::kit::findDescendant(slot, "table_num")->text());
        return out;
    }
    static bool heard(const std::string& name, std::size_t times = 1) {
        const auto& got = game::received();
        return static_cast<std::size_t>(std::count_if(got.begin(), got.end(), [&](const auto& r) {
                   return r.name == name;
               })) >= times;
    }
    static ui::WidgetPtr at(const std::string& path) { return scene::kit::need(game::screen().widget, path); }
    std::vector<std::string> movesSeen() const {
        std::vector<std::string> out;
        for (const auto& m : dice.moves()) out.push_back(m.subAction + " " + m.args.dump());
        return out;
    }

    support::RoomBook book;
    DiceTableStandIn dice{table(), seat(1, kSelf, "我")};
};

TEST_F(bigScreenRoomList_endToEnd, aWholeGameAtATwoSeatTableAndBackToTheList) {
    ASSERT_TRUE(connectAndOpen());
    dice.playGame({2, 2, 3, 5, 6}, {1, 6, 6, 4, 4}, kGold, kStake);
    ASSERT_TRUE(openRoom());
    EXPECT_EQ(listed(), (std::vector<std::string>{"3", "8"})) << "the book's dungeon table is not listed";
    EXPECT_EQ(data().gameList->size(), 3u);

    const ui::WidgetPtr row = std::dynamic_pointer_cast<ui::Widget>(roomList::list()->slots.at(0));
    ASSERT_TRUE(ui::testing::press(ui::testing::centreOf(*scene::kit::findDescendant(row, "table_num"))));
    ui::testing::release();
    ASSERT_TRUE(openTableOnEntry());
    ts::Screen& s = game::screen();
    ASSERT_EQ(s.Role.size(), 1u);
    EXPECT_EQ(s.Role.begin()->second.data.name, "庄家") << "the owner seated";
    EXPECT_TRUE(s.Role.begin()->second.ready->isVisible()) << "the owner's mark";

    ts::onReady(s);
    ASSERT_TRUE(waitFor([] { return heard("onStartGame"); }));
    EXPECT_TRUE(heard("onStartGameTimeout"));
    EXPECT_TRUE(heard("onUserGameReady"));
    EXPECT_EQ(at("top/time")->text(), "31秒") << "the round's clock after the countdown";
    advance(3.5);  // the roll
    ts::onCall(s);  // the picker opens
    ts::onCall(s);  // and its 3 of 6 is sent
    ASSERT_TRUE(waitFor([] { return heard("onUserCall", 2); }));
    EXPECT_TRUE(s.canOpen) << "the owner called 4 of 6";
    EXPECT_EQ(data().UserInfo.gold(), kGold);
    ts::onOpen(s);
    ASSERT_TRUE(waitFor([] { return heard("onGameEnd"); }));
    ASSERT_TRUE(waitFor([] { return data().UserInfo.gold() == kGold - kStake; }))
        << "the owner's 4 of 6 held: 1 and 3 of them; the stake with onChangeGold";
    ASSERT_EQ(s.endPlaneObj.size(), 2u);

    // Both panels, then between rounds.
    advance(5);
    ASSERT_TRUE(ui::testing::press(ui::testing::centreOf(*at("result_all"))));
    ui::testing::release();
    advance(1);
    EXPECT_TRUE(at("result_all_2")->isVisible());
    ASSERT_TRUE(ui::testing::tap(*at("result_all_2")));
    advance(0.2);
    EXPECT_EQ(at("bottom_normal_bar")->layoutParameter().margin.bottom, -8);
    EXPECT_EQ(at("bottom_normal_bar/read_bg/img")->texture(), "bigScreen/text006.png");

    const platform::engine::NodePtr table = scene::chat::tables().bigScreen.this_;
    const ui::WidgetPtr back = at("bottom_normal_bar/back_bg/back_btn");
    ASSERT_EQ(ui::testing::tap(*back), back.get());
    EXPECT_FALSE(ts::isOpen(s));
    // The leave sends exitGame, and the room asks for the list again at once: wait for both, as a
    // fast run may have both in before the first look.
    ASSERT_TRUE(waitFor([this] {
        const std::vector<std::string> moves = movesSeen();
        return moves.size() >= 2 && moves[moves.size() - 2] == "exitGame []" && moves.back() == "getGameList {}";
    })) << "the last move the stand-in saw: " << movesSeen().back();
    ASSERT_TRUE(listShown(table)) << "the room's table list in the table's place";
    EXPECT_EQ(listed(), (std::vector<std::string>{"3", "8"}));

    EXPECT_EQ(movesSeen(), (std::vector<std::string>{
                               "getGameList {}", "getGameList {}", R"(enterGame [{"tableId":3}])", R"(onGameAction [{"action":"ready"}])",
                               R"(onGameAction [{"action":"call","cnt":3,"point":6}])",
                               R"(onGameAction [{"action":"open"}])", "exitGame []", "getGameList {}"}));
}

TEST_F(bigScreenRoomList_endToEnd, aTableCreatedForADrinkOpensOnItsEntry) {
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(openRoom());
    ASSERT_TRUE(ui::testing::tap(*scene::kit::need(roomList::widget(), "bottom_bar/create_bg/create_btn")));
    ASSERT_TRUE(createRoom::isOpen()) << "the room's picker in the list's place";
    EXPECT_FALSE(roomList::isOpen());
    const auto tile = [](std::size_t i) {
        return std::dynamic_pointer_cast<ui::Widget>(createRoom::list()->slots.at(i));
    };
    const ui::WidgetPtr create = scene::kit::need(createRoom::widget(), "bottom_bar/create_bg/create_btn");
    ASSERT_EQ(ui::testing::tap(*tile(0)), tile(0).get());
    ASSERT_TRUE(ui::testing::tap(*create));
    ASSERT_EQ(ui::testing::tap(*tile(0)), tile(0).get()) << "the drink";
    ASSERT_TRUE(ui::testing::tap(*create));
    ASSERT_TRUE(openTableOnEntry());
    ts::Screen& s = game::screen();
    EXPECT_TRUE(s.OwnFlag) << "the player owns the new table";
    EXPECT_EQ(s.data->itemId, 9);
    EXPECT_EQ(s.data->userLimit, 5);
    EXPECT_EQ(at("top/tabid")->text(), "桌号100");
    EXPECT_EQ(data().gameList->size(), 4u) << "the new table's row came to everybody";
    EXPECT_EQ(dice.moves().back().args, Json::parse(R"([1,{"limit":5,"itemId":9}])"));
}

}  // namespace
