// The dice table list and the creation picker of a room's big screen: the rows (dice tables only,
// by number, their drinks and heads), joining by a release, the bar under the floating chat, and
// the picker's two steps with their create button, the drinks' order and the creation sent.
#include "scene/bigScreen/roomList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/popup.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/bigScreen/createRoom.h"
#include "scene/chat.h"
#include "scene/kit.h"
#include "scene/toolFixture.h"
#include "support/pictures.h"
#include "support/table_rows.h"

namespace {

namespace roomList = scene::bigScreen::roomList;
namespace createRoom = scene::bigScreen::createRoom;
namespace ui = platform::engine::ui;
namespace gt = common::template_::data::gametemplate;
using logic::userdata::data;
using logic::userdata::GameTable;

// The id is Json so that a test can pass a string or a fraction as well as a whole number. Each
// seated id becomes a userMap entry keyed by its decimal text: 31 gives "31" with a charId of 31.
// Without further arguments the table is of game type 1 with drink 9 and nobody seated.
GameTable table(Json tableId, std::int64_t gameType = 1, Json itemId = 9, std::vector<std::int64_t> seated = {}) {
    GameTable t;
    t.gameType = gameType;
    t.tableId = std::move(tableId);
    t.itemId = std::move(itemId);
    for (const std::int64_t charId : seated) t.userMap[std::to_string(charId)] = {{"charId", charId}};
    return t;
}

// Sets up a room with known drinks, money and id, and reads back what the list or the picker drew,
// sent and asked of the room. The three suites named below are aliases of this one fixture, so a
// change to SetUp reaches every test here.
class DiceLists : public support::ToolFixture {
protected:
    // The base fixture comes first. Templates, popups and user values then go in before a test
    // creates its screen, because the rows, prices and money labels are drawn from them.
    void SetUp() override {
        ToolFixture::SetUp();
        gt::Registry registry;
        // By id the gold prices run 14000, 900000, 500 and the diamond prices 5, 3, so an order by
        // price cannot be mistaken for an order by id. Row 30 has type 1 and must stay out of the
        // picker's drinks. There is no row 99, which the list test relies on.
        registry.add(support::tableFromObjects(
            common::template_::data::item::schema(),
            Json::array({{{"id", 9}, {"name", "啤酒"}, {"icon", "009"}, {"gold", 14000}, {"type", 3}, {"use", 2}},
                         {{"id", 10}, {"name", "果酒"}, {"icon", "010"}, {"diamonds", 5}, {"type", 3}, {"use", 2}},
                         {{"id", 11}, {"name", "红酒"}, {"icon", "011"}, {"gold", 900000}, {"type", 3}, {"use", 2}},
                         {{"id", 12}, {"name", "香槟"}, {"icon", "012"}, {"diamonds", 3}, {"type", 3}, {"use", 2}},
                         {{"id", 13}, {"name", "白酒"}, {"icon", "013"}, {"gold", 500}, {"type", 3}, {"use", 2}},
                         {{"id", 30}, {"name", "玫瑰"}, {"icon", "030"}, {"diamonds", 1}, {"type", 1}, {"use", 1}}})));
        registry.add(support::tableFromObjects(common::template_::data::exp::schema(),
                                               Json::array({{{"id", 1}, {"lv", 1}, {"exp", 0}, {"active", 100}}})));
        gt::adopt(std::move(registry));
        popup::Screens popups;
        popups.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            boxes.push_back(text + "|" + box.okStr.value_or(""));
        };
        popups.openSpinner = [this](bool) { ++spinners; };
        popup::install(std::move(popups));
        auto& user = data().UserInfo;
        user.setActive(37);
        user.setGold(1234);
        user.setDiamonds(56);
        data().currentRoom.emplace();
        data().currentRoom->id = 77;
        parent = stagedRoot();
        // The room's call log lives outside the fixture; emptied here, it makes roomCalls() report
        // what this test caused.
        scene::chat::state().log = {};
    }
    // One frame runs after the root is attached, and what creation sent is then dropped, so
    // takeSent starts from the test's own actions. A failed ASSERT returns from this helper alone;
    // the test body goes on after it.
    void openList() {
        const roomList::Created made = roomList::create();
        ASSERT_TRUE(made.root);
        ASSERT_TRUE(made.list);
        parent->addChild(made.root);
        frames(1);
        host().sent.clear();
    }
    void openPicker() {
        const createRoom::Created made = createRoom::create();
        ASSERT_TRUE(made.root);
        parent->addChild(made.root);
        frames(1);
        host().sent.clear();
    }
    static std::vector<ui::WidgetPtr> rows(const std::shared_ptr<widget::scrollList::ScrollList>& list) {
        std::vector<ui::WidgetPtr> out;
        // Empty slots are left out, so an index into the result counts filled rows and can differ
        // from the slot's own index.
        for (const auto& slot : list->slots)
            if (slot) out.push_back(std::dynamic_pointer_cast<ui::Widget>(slot));
        return out;
    }
    static ui::WidgetPtr in(const ui::WidgetPtr& row, const std::string& name) {
        const ui::WidgetPtr found = scene::kit::findDescendant(row, name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static std::vector<std::string> numbers() {
        std::vector<std::string> out;
        for (const auto& row : rows(roomList::list())) out.push_back(in(row, "table_num")->text());
        return out;
    }
    // The room operations sent since the last look: "operation argument-text".
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& frame : host().sent) {
            const Json e = Json::parse(frame.text, nullptr, false);
            // Frames for other server functions are passed over, so an empty result means that no
            // room operation went out, not that nothing did.
            if (e.value("functionName", "") != "roomAction") continue;
            EXPECT_EQ(e["parameters"][0], 77);
            // The third parameter is itself JSON text, so key order and spacing count in a
            // comparison: joining table 2 reads enterGame [{"tableId":2}].
            out.push_back(e["parameters"][1].get<std::string>() + " " + e["parameters"][2].get<std::string>());
        }
        host().sent.clear();
        return out;
    }
    static std::vector<std::string> roomCalls() {
        std::vector<std::string> out;
        for (const auto& call : scene::chat::state().log.received)
            out.push_back(call.name + (call.args.empty() ? "" : " " + Json(call.args).dump()));
        return out;
    }
    static ui::WidgetPtr listAt(const std::string& path) { return scene::kit::need(roomList::widget(), path); }
    static ui::WidgetPtr pickerAt(const std::string& path) { return scene::kit::need(createRoom::widget(), path); }
    static bool usable(const ui::WidgetPtr& w) { return w->isBright() && w->isTouchEnabled(); }

    platform::engine::NodePtr parent;
    std::vector<std::string> boxes;
    int spinners = 0;
};

using bigScreenRoomList_rows = DiceLists;
using bigScreenRoomList_bar = DiceLists;
using bigScreenCreateRoom_steps = DiceLists;

TEST_F(bigScreenRoomList_rows, diceTablesOnlyByNumberWithTheirDrinks) {
    // Of the six, 3 is of game type 2, "x" is no number and 2.5 no whole one, so three rows
    // remain. Table 5 asks for drink 99, which has no item row, and 12 stands first so that the
    // expected order shows the sorting.
    data().gameList = std::vector<GameTable>{table(12), table(3, 2), table(5, 1, 99), table("x"), table(2.5),
                                             table(4)};
    openList();
    EXPECT_EQ(numbers(), (std::vector<std::string>{"4", "5", "12"}));
    const auto all = rows(roomList::list());
    EXPECT_EQ(in(all[0], "bear_image")->texture(), "item/icon_item_009.png");
    EXPECT_EQ(in(all[1], "bear_image")->texture(), in(listAt("game_btn"), "bear_image")->texture())
        << "no item row: the template's picture";
    EXPECT_FALSE(in(all[0], "icon2")->isVisible());
    EXPECT_EQ(all[0]->position().x, roomList::kRowLeft);
    EXPECT_EQ(all[0]->position().y - all[1]->position().y, roomList::kRowHeight);
    // The 790 grows by the screen height beyond 960: 1136 - 960 = 176, which gives 966.
    EXPECT_EQ(roomList::list()->obj->contentSize().height, 790 + 1136 - 960);
    EXPECT_EQ(listAt("char_info/gold_atlas")->text(), "1234");

    // Without dice tables the list is empty and create still asks for the picker.
    for (const auto& list : {std::vector<GameTable>{}, std::vector<GameTable>{table(1, 2), table(2, 2)}}) {
        // First no tables, then two of game type 2. Both have to clear what was shown, since
        // initRoomList runs again on the open screen.
        data().gameList = list;
        roomList::initRoomList();
        EXPECT_TRUE(rows(roomList::list()).empty());
    }
    // The room puts the picker in the list's place (tests/scene/chat_tables_test.cpp); nothing is
    // sent for it.
    ASSERT_TRUE(ui::testing::tap(*listAt("bottom_bar/create_bg/create_btn")));
    EXPECT_TRUE(takeSent().empty());

    // A table opening while the list shows: the room asks for the rows anew.
    data().gameList = std::vector<GameTable>{table(8), table(6)};
    roomList::initRoomList();
    EXPECT_EQ(numbers(), (std::vector<std::string>{"6", "8"}));
}

TEST_F(bigScreenRoomList_rows, headsFromTheSeatedPlayersAndARowReleaseJoins) {
    data().gameList = std::vector<GameTable>{table(1, 1, 9, {31, 32, 33}), table(2, 1, 9, {41, 42, 43, 44, 45, 46})};
    openList();
    const auto shown = [](const ui::WidgetPtr& row) {
        std::vector<bool> out;
        for (int i = 1; i <= roomList::kHeadSlots; ++i) out.push_back(in(row, "image" + std::to_string(i))->isVisible());
        return out;
    };
    const auto all = rows(roomList::list());
    EXPECT_EQ(shown(all[0]), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(shown(all[1]), (std::vector<bool>(5, true))) << "five of six";
    // One lookup for each head shown, row by row: 3 + 5 = 8. Player 46, the sixth at table 2, has
    // no slot and is not looked up.
    EXPECT_EQ(roomCalls(), (std::vector<std::string>{"checkDownload [31]", "checkDownload [32]", "checkDownload [33]",
                                                     "checkDownload [41]", "checkDownload [42]", "checkDownload [43]",
                                                     "checkDownload [44]", "checkDownload [45]"}));
    scene::chat::state().log = {};

    // tap returns the widget that took the touch, so the comparison shows that the head itself
    // gets it and not the row behind it. image2 is the second head, player 32.
    ASSERT_EQ(ui::testing::tap(*in(all[0], "image2")), in(all[0], "image2").get());
    EXPECT_EQ(roomCalls(), std::vector<std::string>{"openProfile [32]"});
    EXPECT_TRUE(takeSent().empty()) << "a head's tap joins nothing";

    // The press lands on a label inside the row, and the request is looked for after the release.
    // Index 1 is the second row, hence table 2.
    ASSERT_TRUE(ui::testing::press(ui::testing::centreOf(*in(all[1], "table_num"))));
    ui::testing::release();
    EXPECT_EQ(takeSent(), std::vector<std::string>{R"(enterGame [{"tableId":2}])"});
    EXPECT_EQ(spinners, 0);
}

TEST_F(bigScreenRoomList_rows, theListAndThePickerDoNothingBeforeTheyAreCreated) {
    data().gameList = std::vector<GameTable>{table(1)};
    // No screen is created here although a table is ready in gameList, so these calls meet a
    // missing screen rather than missing data and must return without opening one.
    roomList::initRoomList();
    createRoom::initBear();
    createRoom::createGameBtn();
    EXPECT_FALSE(roomList::isOpen());
    EXPECT_FALSE(createRoom::isOpen());
}

TEST_F(bigScreenRoomList_bar, theFloatingChatHidesTheBarAndItsButtons) {
    data().gameList = std::vector<GameTable>{table(1)};
    openList();
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {true});
    EXPECT_FALSE(listAt("bottom_bar")->isVisible());
    for (const char* b : {"bottom_bar/back_bg/back_btn", "bottom_bar/create_bg/create_btn", "bottom_bar/chat_bg/chat_btn"})
        EXPECT_FALSE(listAt(b)->isTouchEnabled()) << b;
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {false});
    EXPECT_TRUE(listAt("bottom_bar")->isVisible());
    ASSERT_TRUE(ui::testing::tap(*listAt("bottom_bar/chat_bg/chat_btn")));
    EXPECT_FALSE(listAt("bottom_bar")->isVisible()) << "the room's chat bar opened over the list";
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {false});

    // The value is set before the event is pushed, because the label is redrawn from UserInfo when
    // the event arrives.
    data().UserInfo.setGold(99);
    logic::event::pushEvent("GOLD_CHANGE");
    EXPECT_EQ(listAt("char_info/gold_atlas")->text(), "99");
    roomList::exit();
    for (const char* event : {"ACTIVE_CHANGE", "GOLD_CHANGE", "DIAMONDS_CHANGE", "FLOAT_CHAT_SHOW"})
        EXPECT_EQ(logic::event::listenerCount(event), 0u) << event;
}

TEST_F(bigScreenRoomList_rows, picture_theListWithTwoTables) {
    data().gameList = std::vector<GameTable>{table(2, 1, 10, {31, 32}), table(1, 1, 9, {41})};
    openList();
    support::savePicture(*platform::engine::Director::instance().runningScene(), "twoTables");
}

TEST_F(bigScreenCreateRoom_steps, theGameStepOpensThePracticeTableWithoutARequest) {
    openPicker();
    EXPECT_EQ(pickerAt("title_bg/title")->text(), "请先选择一种游戏");
    EXPECT_FALSE(usable(pickerAt("bottom_bar/create_bg/create_btn")));
    EXPECT_FALSE(pickerAt("select_up")->isVisible());
    EXPECT_FALSE(pickerAt("bottom_bar/select_btn")->isVisible() || pickerAt("bottom_bar/select_btn")->isTouchEnabled());
    const auto tiles = rows(createRoom::list());
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(in(tiles[0], "lb")->text(), in(pickerAt("btn_tmp_1"), "lb")->text());
    EXPECT_EQ(in(tiles[1], "lb")->text(), "练习");
    // -1 means that no game is chosen yet, which goes with the disabled create button.
    EXPECT_EQ(createRoom::gameItemID(), -1);

    const auto touch = [](const ui::WidgetPtr& tile) {
        ASSERT_TRUE(ui::testing::press(ui::testing::centreOf(*in(tile, "lb"))));
        ui::testing::release();
    };
    touch(tiles[0]);
    EXPECT_TRUE(in(tiles[0], "selected_img")->isVisible());
    // One choice holds at a time: taking the second tile has to remove the mark from the first,
    // and the id becomes that of the practice game.
    touch(tiles[1]);
    EXPECT_FALSE(in(tiles[0], "selected_img")->isVisible());
    EXPECT_TRUE(in(tiles[1], "selected_img")->isVisible());
    EXPECT_EQ(createRoom::gameItemID(), 2);
    EXPECT_TRUE(usable(pickerAt("bottom_bar/create_bg/create_btn")));
    // The room puts the practice table in the picker's place (the room's own tests).
    ASSERT_TRUE(ui::testing::tap(*pickerAt("bottom_bar/create_bg/create_btn")));
    EXPECT_TRUE(takeSent().empty());

    ASSERT_TRUE(ui::testing::tap(*pickerAt("bottom_bar/back_bg/back_btn")));
    EXPECT_EQ(takeSent(), std::vector<std::string>{"getGameList {}"});
    EXPECT_TRUE(scene::chat::tables().needRefreshBigScreenRoomList);
    EXPECT_TRUE(createRoom::isOpen()) << "the list replaces the picker on the room's answer";
}

TEST_F(bigScreenCreateRoom_steps, theDrinkStepListsGoldFirstAndCreatesForFive) {
    openPicker();
    const auto first = rows(createRoom::list());
    ASSERT_TRUE(ui::testing::press(ui::testing::centreOf(*in(first[0], "lb"))));
    ui::testing::release();
    ASSERT_TRUE(ui::testing::tap(*pickerAt("bottom_bar/create_bg/create_btn")));
    EXPECT_EQ(pickerAt("title_bg/title")->text(), "请先选择一瓶酒");
    EXPECT_FALSE(usable(pickerAt("bottom_bar/create_bg/create_btn"))) << "disabled on entering the step";
    // The list is read again because the drink step has replaced its tiles; the earlier vector
    // still holds those of the game step.
    const auto drinks = rows(createRoom::list());
    std::vector<std::string> names, prices, signs;
    for (const auto& tile : drinks) {
        names.push_back(in(tile, "name_lab")->text());
        prices.push_back(in(tile, "price_lab")->text());
        signs.push_back(in(tile, "diamond_img")->texture());
    }
    // Gold drinks come first by rising price (500, 14000, 900000), then the diamond drinks (3, 5).
    // Six item rows give five tiles, as row 30 is not of type 3.
    EXPECT_EQ(names, (std::vector<std::string>{"白酒", "啤酒", "红酒", "香槟", "果酒"}));
    EXPECT_EQ(prices, (std::vector<std::string>{"500", "14000", "900000", "3", "5"}));
    const std::string diamond = in(pickerAt("btn_tmp"), "diamond_img")->texture();
    EXPECT_EQ(signs, (std::vector<std::string>{"tvUI/gold2.png", "tvUI/gold2.png", "tvUI/gold2.png", diamond, diamond}));
    EXPECT_EQ(in(drinks[1], "bear_img")->texture(), "item/icon_item_009.png");

    // onCreate is called directly because the disabled button would not pass a tap on. Without a
    // chosen drink it shows the message and sends nothing.
    createRoom::onCreate();
    EXPECT_EQ(boxes, std::vector<std::string>{"请先选择一瓶酒|确认"});
    EXPECT_TRUE(takeSent().empty());
    // Tile 3 is chosen first and tile 1 after it, so the mark has to move and the id to end as 9,
    // the second gold drink.
    for (const std::size_t i : {std::size_t{3}, std::size_t{1}}) {
        ASSERT_EQ(ui::testing::tap(*drinks[i]), drinks[i].get()) << i;
    }
    EXPECT_FALSE(in(drinks[3], "selected_img")->isVisible());
    EXPECT_TRUE(in(drinks[1], "selected_img")->isVisible());
    EXPECT_EQ(createRoom::selectItemID(), 9);
    // Two taps give two equal requests: the picker stays open and its button usable after the
    // first.
    ASSERT_TRUE(ui::testing::tap(*pickerAt("bottom_bar/create_bg/create_btn")));
    ASSERT_TRUE(ui::testing::tap(*pickerAt("bottom_bar/create_bg/create_btn")));
    EXPECT_EQ(takeSent(), (std::vector<std::string>(2, R"(createGame [1,{"limit":5,"itemId":9}])")));
    EXPECT_TRUE(createRoom::isOpen());
    support::savePicture(*platform::engine::Director::instance().runningScene(), "drinkStep");
}

}  // namespace
