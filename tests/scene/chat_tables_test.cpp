// The room scene's table pages: the table list asked for and counted for the badges, the game
// page's and the big screen's content slots with the dungeon and dice screens swapped in and out,
// the lobby's shorter top bar, replies racing each other and replies with the scene down.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "logic/multiBattle.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/bigScreen/createRoom.h"
#include "scene/bigScreen/game.h"
#include "scene/bigScreen/gameSingle.h"
#include "scene/bigScreen/roomList.h"
#include "scene/kit.h"
#include "scene/multiBattle/createRoom.h"
#include "scene/multiBattle/roomInfo.h"
#include "scene/multiBattle/roomList.h"
#include "sceneManagerFixture.h"
#include "support/room_state.h"
#include "support/table_rows.h"

namespace {

namespace chat = scene::chat;
namespace sceneManager = scene::sceneManager;
namespace ui = platform::engine::ui;
namespace gt = common::template_::data::gametemplate;
namespace dice = scene::bigScreen;
namespace dungeon = scene::multiBattle;
using chat::TableContent;
using logic::userdata::data;
using logic::userdata::GameTable;

// The ids differ so that the room belongs to another player; the list requests checked below carry
// 42, not 7.
constexpr std::int64_t kMe = 7;
constexpr std::int64_t kOwner = 42;
// This comes to 558: 382 grown by the 176 that 1136 has over 960. Both page areas and the panels
// inside them are measured against it.
constexpr double kAreaHeight = 382 + 1136 - 960;

// One row per kind given, ids and table numbers from 1.
std::vector<GameTable> tablesOf(const std::vector<std::int64_t>& kinds) {
    // The kinds go into gameType unchanged: {1, 2} gives table 1 of kind 1 and table 2 of kind 2,
    // and an empty input gives an empty list. Numbering restarts with each call, so rows of two
    // calls put into one list can share an id.
    std::vector<GameTable> rows;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        GameTable t;
        t.id = static_cast<std::int64_t>(i + 1);
        t.gameType = kinds[i];
        t.tableId = t.id;
        // Item 9 is the one item row that SetUp installs.
        t.itemId = 9;
        rows.push_back(std::move(t));
    }
    return rows;
}

class ChatTables : public support::SceneFixture {
protected:
    // The base set-up runs first. The templates, the player and the room are then in place before
    // a test calls enterRoom, because entering the scene already sends requests for the current
    // room.
    void SetUp() override {
        SceneFixture::SetUp();
        gt::Registry registry;
        registry.add(support::tableFromObjects(
            common::template_::data::item::schema(),
            Json::array({{{"id", 9}, {"name", "啤酒"}, {"icon", "009"}, {"gold", 800}, {"type", 3}, {"use", 2}}})));
        registry.add(support::tableFromObjects(common::template_::data::exp::schema(),
                                               Json::array({{{"id", 1}, {"lv", 1}, {"exp", 0}, {"active", 100}}})));
        gt::adopt(std::move(registry));
        data().UserInfo.setId(kMe);
        data().UserInfo.setName("Me");
        data().currentRoom = support::roomWithId(kOwner, "room");
    }
    void enterRoom() {
        sceneManager::change(sceneManager::SceneType::chatScene);
        // The extra 0.1 s carries the clock past the end of the fade, so the checks see a finished
        // scene change rather than one still under way.
        advance(sceneManager::kFadeSeconds + 0.1);
    }
    void leaveRoom() {
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(sceneManager::kFadeSeconds + 0.1);
    }
    // The room with its creation request answered.
    void enterRoomWith(const std::vector<std::int64_t>& kinds) {
        // The order matters: the entry sends its own list request, the reply answers it, and the
        // last call empties the sent frames. A later sentListAsks() therefore counts from zero.
        enterRoom();
        reply(kinds);
        sentListAsks();
    }
    static void reply(const std::vector<std::int64_t>& kinds) {
        // The handler takes no argument, so the rows have to be stored before it is called.
        data().gameList = tablesOf(kinds);
        chat::onGetRoomList();
    }
    // The table list requests sent since the last look.
    int sentListAsks() {
        // Looking is destructive: every sent frame is dropped, not just the list requests, so a
        // second call in a row returns 0. Each list request found is also checked for its full
        // parameters.
        int asks = 0;
        for (const auto& frame : host().sent) {
            const Json e = Json::parse(frame.text);
            // The function name is tested first because not every call has a second parameter to
            // read.
            if (e["functionName"] == "roomAction" && e["parameters"][1] == "getGameList") {
                EXPECT_EQ(e["parameters"], Json::array({kOwner, "getGameList", "{}"}));
                ++asks;
            }
        }
        host().sent.clear();
        return asks;
    }
    static ui::WidgetPtr at(const std::string& path) { return chat::detail::screen().at(path); }
    // The room's floating bars leave the table pages with its hideBottom, which the room lacks
    // yet; until then they would cover the bottom bars of the screens on those pages.
    static void floatingBarsOff() { at("float_main_layout")->setVisible(false); }
    static ui::WidgetPtr below(const std::string& path, const std::string& name) {
        return scene::kit::findDescendant(at(path), name);
    }
    // The big-screen button's badge.
    static ui::WidgetPtr diceBadge() {
        // The search narrows to btn_new first, since the gift button in the same floating layout
        // has a num_bg of its own.
        return scene::kit::findDescendant(below("float_main_layout", "btn_new"), "num_bg");
    }
    static std::size_t diceRows() {
        std::size_t n = 0;
        // Null slots are skipped, so the result is the number of rows built. The list must be
        // open, as its pointer is followed without a check.
        for (const auto& slot : dice::roomList::list()->slots) n += slot != nullptr;
        return n;
    }
    // The calls of a name in the room's log of pending operations, with their arguments.
    static std::vector<Json> logged(const std::string& name) {
        std::vector<Json> out;
        for (const auto& call : chat::state().log.received)
            if (call.name == name) out.push_back(Json(call.args));
        return out;
    }
    // The slot's content stands on its page's area at depth 2, its lower left corner at the
    // area's origin (the dungeon list) or at the screen's (the screens laid out for all of it).
    static void expectOnPage(const chat::TableSlot& slot, const std::string& area) {
        const bool panel = slot.module == TableContent::dungeonList;
        // A fatal assertion leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(slot.this_);
        EXPECT_EQ(slot.this_->parent(), at(area).get());
        EXPECT_EQ(slot.this_->localZOrder(), 2);
        EXPECT_EQ(slot.this_->position().x, 0);
        // A full-screen module is moved down by the area's own height on the screen: in an area at
        // y = 200 it stands at -200, and the two cancel out to 0. The dungeon list is laid out for
        // the area itself and stays at 0.
        EXPECT_EQ(slot.this_->position().y, panel ? 0 : -at(area)->position().y);
        EXPECT_EQ(slot.this_->anchorPoint().x, 0);
        EXPECT_EQ(slot.this_->anchorPoint().y, 0);
    }
    // A dice table the player sat down at, as the entry's answer hands it over.
    static void seatedAtDiceTable() {
        // The same record serves twice, as the entry for the player in the table's playerInfo,
        // keyed by the id as text, and as the player's own info. The tests call this before
        // enterGameRoom, which takes no table data itself.
        const Json me = {{"charId", kMe}, {"name", "Me"}, {"seat", 1}, {"sex", 1}};
        dice::game::setData({{"ownerId", kOwner}, {"tableId", 3}, {"itemId", 9}, {"userLimit", 2},
                             {"playerInfo", {{std::to_string(kMe), me}}}});
        dice::game::setSelfInfo(me);
    }
};

using chat_tables = ChatTables;

TEST_F(chat_tables, theSetUpAsksForBothListsAndTheReplyPutsThemOnTheirPages) {
    enterRoom();
    // One request serves both lists, so the entry sends a single frame and not one per page.
    EXPECT_EQ(sentListAsks(), 1);
    EXPECT_FALSE(chat::tables().scroll1.this_) << "the slots wait for the reply";
    // The log is emptied here so that the exact comparison below sees the calls made by the reply
    // alone, without those of the entry.
    chat::state().log = {};
    reply({1, 2});
    const chat::Tables& t = chat::tables();
    EXPECT_EQ(t.scroll1.module, TableContent::dungeonList);
    EXPECT_EQ(t.bigScreen.module, TableContent::diceList);
    expectOnPage(t.scroll1, "game_layout");
    expectOnPage(t.bigScreen, "bigscreen_layout");
    // The slot holds the same list object that the module hands out, not a second one.
    EXPECT_EQ(t.scroll1.scroll, dungeon::roomList::list());
    EXPECT_EQ(t.bigScreen.scroll, dice::roomList::list());
    for (const char* area : {"game_layout", "bigscreen_layout"}) {
        EXPECT_EQ(at(area)->contentSize().height, kAreaHeight) << area;
        EXPECT_EQ(below(area, "panel")->contentSize().height, kAreaHeight) << area;
        EXPECT_EQ(at(area)->contentSize().width, 640) << area;
    }
    EXPECT_EQ(chat::state().log.calls, std::vector<std::string>{"showBottom"})
        << "the dungeon list brings the floating bars back";
    EXPECT_EQ(chat::state().selectedPage, 1) << "both pages stay parked";
}

TEST_F(chat_tables, theBadgesCountTheTablesOfEachKind) {
    // A null text stands for a hidden badge, so one field gives both the expected visibility and
    // the expected number.
    struct Case {
        std::vector<std::int64_t> kinds;
        const char* dungeon;  // the game page's badge, none: hidden
        const char* dice;     // the big-screen button's badge
    };
    // In {1, 2, 1, 0, 3} the single 2 gives the dungeon badge "1" and the two 1s give the dice
    // badge "2", while 0 and 3 count for neither. The cases share one scene, so each also shows
    // that the figures of the case before it are replaced: "2" has to vanish when {3} follows.
    const std::vector<Case> cases = {
        {{2, 2}, "2", nullptr},
        {{3}, nullptr, nullptr},
        {{1, 2, 1, 0, 3}, "1", "2"},
        {{}, nullptr, nullptr},
    };
    enterRoom();
    for (const Case& c : cases) {
        SCOPED_TRACE(Json(c.kinds).dump());
        reply(c.kinds);
        const ui::WidgetPtr dungeonBadge = below("middle_layout", "num_bg");
        const ui::WidgetPtr badge = diceBadge();
        // Both badges must exist before their visibility is read through the pointers.
        ASSERT_TRUE(dungeonBadge && badge);
        EXPECT_EQ(dungeonBadge->isVisible(), c.dungeon != nullptr);
        if (c.dungeon) {
            EXPECT_EQ(scene::kit::findDescendant(dungeonBadge, "num_atlas")->text(), c.dungeon);
        }
        EXPECT_EQ(badge->isVisible(), c.dice != nullptr);
        if (c.dice) {
            EXPECT_EQ(scene::kit::findDescendant(badge, "num_atlas")->text(), c.dice);
        }
    }
    // A table opening: the dice badge pulses.
    data().gameList->push_back(tablesOf({1})[0]);
    // The last case left the list empty, so the added row takes the dice count from 0 to 1 and the
    // hidden badge has to appear.
    chat::onPushRoomList();
    const ui::WidgetPtr badge = diceBadge();
    EXPECT_TRUE(badge->isVisible());
    advance(0.3);
    EXPECT_GT(badge->scaleX(), 1.0);
}

TEST_F(chat_tables, eachPageAsksToRebuildOnlyTheListItsSlotHolds) {
    enterRoomWith({1, 2});
    // No reply is given between the two page switches, so the flags can be read as each request
    // left them. The second request also clears the flag set by the first.
    chat::onSelected(2);
    EXPECT_EQ(sentListAsks(), 1);
    EXPECT_TRUE(chat::tables().needRefreshMultiBattleRoomList);
    EXPECT_FALSE(chat::tables().needRefreshBigScreenRoomList);
    chat::onSelected(5);
    EXPECT_EQ(sentListAsks(), 1);
    EXPECT_FALSE(chat::tables().needRefreshMultiBattleRoomList);
    EXPECT_TRUE(chat::tables().needRefreshBigScreenRoomList);

    // The networked table on the big screen: page 5 asks to rebuild nothing and the table stays.
    floatingBarsOff();
    // The seat data goes in before the table opens, and the table then replaces the dice list that
    // the slot held.
    seatedAtDiceTable();
    chat::enterGameRoom();
    const chat::Tables& t = chat::tables();
    ASSERT_EQ(t.bigScreen.module, TableContent::diceTable);
    EXPECT_EQ(t.bigScreen.this_, dice::game::screen().root);
    expectOnPage(t.bigScreen, "bigscreen_layout");
    EXPECT_FALSE(dice::roomList::isOpen()) << "the list the table replaced has closed";
    // The slot holds a table, so returning to page 5 sets neither flag. The single request is
    // still sent, because its reply keeps the badges up to date.
    chat::onSelected(1);
    chat::onSelected(5);
    EXPECT_EQ(sentListAsks(), 1);
    EXPECT_FALSE(t.needRefreshMultiBattleRoomList);
    EXPECT_FALSE(t.needRefreshBigScreenRoomList);
    const platform::engine::NodePtr table = t.bigScreen.this_;
    // Two rows of kind 1 raise the dice badge from "1" to "2", while the same table node must
    // remain in the slot.
    reply({1, 1, 2});
    EXPECT_EQ(t.bigScreen.this_, table) << "the table stays";
    EXPECT_EQ(dice::game::screen().root, table);
    EXPECT_EQ(scene::kit::findDescendant(diceBadge(), "num_atlas")->text(),
              "2")
        << "the badges follow";
}

TEST_F(chat_tables, aClosedTableRebuildsTheShownDiceListAndUnderThePickerOnlyTheBadge) {
    enterRoomWith({1, 1});
    ASSERT_EQ(diceRows(), 2u);
    // The stored list is edited in place and the push handler called on it, which leaves the row
    // with id 2. No request is involved.
    std::erase_if(*data().gameList, [](const GameTable& row) { return row.id == 1; });
    chat::onPushRoomList();
    EXPECT_EQ(diceRows(), 1u) << "the list shows without the closed table";

    // The list's create control: the picker takes the list's place.
    const platform::engine::NodePtr list = chat::tables().bigScreen.this_;
    ASSERT_TRUE(ui::testing::tap(*scene::kit::need(dice::roomList::widget(), "bottom_bar/create_bg/create_btn")));
    EXPECT_EQ(chat::tables().bigScreen.module, TableContent::dicePicker);
    EXPECT_FALSE(dice::roomList::isOpen());
    EXPECT_FALSE(list->parent()) << "the list's root has left the page";
    expectOnPage(chat::tables().bigScreen, "bigscreen_layout");
    EXPECT_EQ(at("bigscreen_layout")->contentSize().height, kAreaHeight) << "the area keeps its size";

    // With no tables left the badge must hide, yet the picker has to survive: a push rebuilds the
    // dice list only where the slot shows that list.
    data().gameList->clear();
    chat::onPushRoomList();
    EXPECT_TRUE(dice::createRoom::isOpen());
    EXPECT_FALSE(dice::roomList::isOpen()) << "no list is rebuilt under the picker";
    EXPECT_FALSE(diceBadge()->isVisible());
}

TEST_F(chat_tables, thePickersPracticeChoiceOpensThePracticeTableAndItsBackBringsTheListAgain) {
    enterRoomWith({1});
    chat::onNew("pushDown");
    EXPECT_EQ(chat::tables().bigScreen.module, TableContent::diceList) << "only the release counts";
    // The same control reports both the press and the release, and acting on both would open the
    // picker twice.
    chat::onNew("releaseUp");
    ASSERT_EQ(chat::tables().bigScreen.module, TableContent::dicePicker);

    // Tiles are counted from 0, so tile(1) is the second one. An index past the end throws.
    const auto tile = [](std::size_t i) {
        return std::dynamic_pointer_cast<ui::Widget>(dice::createRoom::list()->slots.at(i));
    };
    // The choice is made on the tile's "lb" part and only then confirmed with the create button,
    // which opens the practice table in the picker's place.
    ASSERT_TRUE(ui::testing::press(ui::testing::centreOf(*scene::kit::findDescendant(tile(1), "lb"))));
    ui::testing::release();
    ASSERT_TRUE(ui::testing::tap(*scene::kit::need(dice::createRoom::widget(), "bottom_bar/create_bg/create_btn")));
    const chat::Tables& t = chat::tables();
    ASSERT_EQ(t.bigScreen.module, TableContent::practiceTable);
    EXPECT_FALSE(dice::createRoom::isOpen());
    EXPECT_TRUE(dice::gameSingle::isOpen());
    expectOnPage(t.bigScreen, "bigscreen_layout");
    EXPECT_EQ(sentListAsks(), 0) << "the practice table sends nothing";

    // The way back goes through a request: back sends it with the dice flag set, and the reply
    // then puts the list into the slot.
    dice::gameSingle::onBack();
    EXPECT_EQ(sentListAsks(), 1);
    EXPECT_TRUE(t.needRefreshBigScreenRoomList);
    reply({1});
    EXPECT_EQ(t.bigScreen.module, TableContent::diceList);
    EXPECT_FALSE(dice::gameSingle::isOpen());
}

TEST_F(chat_tables, theDungeonLobbyShortensTheTopBarUntilTheListReplyTakesItsPlace) {
    enterRoomWith({2});
    chat::onSelected(2);
    floatingBarsOff();
    // The log starts empty here, so the hideBottom found below comes from opening the wizard.
    chat::state().log = {};
    chat::createMultiBattleRoom();
    const chat::Tables& t = chat::tables();
    EXPECT_EQ(t.scroll1.module, TableContent::dungeonWizard);
    EXPECT_TRUE(dungeon::createRoom::isOpen());
    EXPECT_FALSE(dungeon::roomList::isOpen());
    expectOnPage(t.scroll1, "game_layout");
    EXPECT_EQ(chat::state().log.calls.back(), "hideBottom");

    // The wizard's last page: the lobby, creating, in the wizard's place; its cancel brings the
    // wizard back.
    for (int page = 1; page <= 3; ++page) {
        ASSERT_TRUE(ui::testing::tap(*scene::kit::need(dungeon::createRoom::widget(), "bottom/next_btn")));
        advance(1);
    }
    ASSERT_EQ(t.scroll1.module, TableContent::dungeonLobby);
    EXPECT_TRUE(dungeon::roomInfo::isCreating());
    EXPECT_FALSE(dungeon::createRoom::isOpen());
    ASSERT_TRUE(ui::testing::tap(*scene::kit::need(dungeon::roomInfo::widget(), "bottom/cancel_btn")));
    EXPECT_EQ(t.scroll1.module, TableContent::dungeonWizard);
    EXPECT_FALSE(dungeon::roomInfo::isOpen());

    logic::multiBattle::Room joined;
    joined.roomId = 5;
    joined.status = 0;
    joined.ownerId = kOwner;
    // The player joins while the wizard still fills the slot, so the lobby has to replace it and
    // show the joined room, number 5, instead of one being created.
    chat::enterMultiBattleRoom(joined);
    EXPECT_EQ(t.scroll1.module, TableContent::dungeonLobby);
    EXPECT_FALSE(dungeon::createRoom::isOpen()) << "the wizard closed first";
    EXPECT_TRUE(dungeon::roomInfo::isOpen());
    EXPECT_EQ(dungeon::roomInfo::roomData().roomId, 5);
    expectOnPage(t.scroll1, "game_layout");
    EXPECT_EQ(chat::state().middleLayoutOffset, 148);
    EXPECT_TRUE(chat::state().isTopChanged) << "the top bar shortened";
    EXPECT_EQ(chat::state().log.calls.back(), "hideBottom");

    // Leaving the table: the lobby asks for the dungeon list, whose reply closes the lobby.
    chat::state().log = {};
    // The first argument asks for the dungeon list and the second for the dice list. Only the
    // dungeon side is asked for, and the top bar gets its length back once the reply has closed
    // the lobby.
    chat::initRoomList(true, false);
    reply({2});
    EXPECT_FALSE(dungeon::roomInfo::isOpen());
    EXPECT_EQ(t.scroll1.module, TableContent::dungeonList);
    EXPECT_FALSE(chat::state().isTopChanged) << "the top bar back";
}

TEST_F(chat_tables, twoRequestsInFlightEachReplyRebuildsWhatTheLatestAsked) {
    enterRoomWith({1, 2});
    // The picker and the wizard fill the two slots before the requests go out. The second request
    // replaces the first one's flags, so both replies rebuild the dice list and neither touches
    // the wizard. The flags also outlast the first reply, or the second would build nothing.
    chat::createGameRoom();
    chat::createMultiBattleRoom();
    chat::initRoomList(true, false);
    chat::initRoomList(false, true);
    for (int replyNo = 1; replyNo <= 2; ++replyNo) {
        SCOPED_TRACE(replyNo);
        // Holding the old root keeps its memory in use, so a new list cannot get the same address
        // and pass for the old one.
        const platform::engine::NodePtr before = chat::tables().bigScreen.this_;
        reply({1, 2});
        EXPECT_EQ(chat::tables().bigScreen.module, TableContent::diceList);
        EXPECT_NE(chat::tables().bigScreen.this_, before) << "a new list";
        EXPECT_EQ(chat::tables().scroll1.module, TableContent::dungeonWizard) << "the wizard stays";
        EXPECT_FALSE(dice::createRoom::isOpen());
    }
}

TEST_F(chat_tables, withTheSceneDownRepliesOnlyStoreAndTheExitClosedEveryContent) {
    enterRoomWith({1, 2});
    chat::createMultiBattleRoom();
    chat::createGameRoom();
    // The wizard's root is kept past the teardown to show that it was detached from the page and
    // not merely dropped from the slot.
    const platform::engine::NodePtr wizard = chat::tables().scroll1.this_;
    leaveRoom();
    EXPECT_FALSE(chat::tables().scroll1.this_);
    EXPECT_FALSE(chat::tables().bigScreen.this_);
    EXPECT_FALSE(wizard->parent());
    for (const bool open : {dungeon::roomList::isOpen(), dungeon::createRoom::isOpen(),
                            dungeon::roomInfo::isOpen(), dice::roomList::isOpen(),
                            dice::createRoom::isOpen(), dice::gameSingle::isOpen()}) {
        EXPECT_FALSE(open);
    }

    // From here each entry point is called with no scene to draw in. None may open a module or
    // fill a slot.
    chat::initRoomList(true, true);
    reply({1, 1, 2});
    chat::onPushRoomList();
    seatedAtDiceTable();
    chat::enterGameRoom();
    chat::createGameRoom();
    chat::enterSingleGameRoom();
    EXPECT_EQ(data().gameList->size(), 3u) << "the list is stored";
    // The count is still the 1 from the {1, 2} reply, although the stored list now has two dice
    // tables.
    EXPECT_EQ(chat::tables().bigScreenRoomCount, 1) << "and not counted";
    EXPECT_FALSE(chat::tables().bigScreen.this_);
    EXPECT_FALSE(dice::roomList::isOpen());
    EXPECT_FALSE(dice::game::screen().root);
    EXPECT_FALSE(dice::createRoom::isOpen());
    EXPECT_FALSE(dice::gameSingle::isOpen());
    EXPECT_FALSE(dungeon::roomList::isOpen());
}

// The big screen with two dice tables in its list.
TEST_F(chat_tables, picture_theBigScreenWithTheDiceList) {
    enterRoomWith({1, 2, 1});
    chat::onSelected(5);
    // This answers the request that opening page 5 has just sent, so the dice list is rebuilt on
    // the shown page with one row for each of the two tables of kind 1.
    reply({1, 2, 1});
    EXPECT_EQ(diceRows(), 2u);
}

}  // namespace
