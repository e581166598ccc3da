// The room scene's table games: the room's open tables asked for and counted for the page
// badges, and the content slots of the game page (the dungeon tables' list, wizard and lobby)
// and of the big screen (the dice tables' list, picker, networked table and practice table). The
// table screens belong to their own units; the room only swaps them in and out of its pages and
// rebuilds the shown list when a table opens or closes. The room handlers and the table screens
// call these operations by name.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <string>

#include "client/globals.h"
#include "common/system/core.h"
#include "logic/roomAction.h"
#include "platform/resets.h"
#include "scene/bigScreen/createRoom.h"
#include "scene/bigScreen/game.h"
#include "scene/bigScreen/gameSingle.h"
#include "scene/bigScreen/roomList.h"
#include "scene/kit.h"
#include "scene/multiBattle/createRoom.h"
#include "scene/multiBattle/roomInfo.h"
#include "scene/multiBattle/roomList.h"
#include "scene/tool_utils.h"

namespace scene::chat {

namespace {

using namespace detail;

constexpr double kDesignHeight = 960;
constexpr double kAreaHeight = 382;
constexpr double kLobbyTopShortening = 148;
constexpr int kContentDepth = 2;
constexpr std::int64_t kDiceGame = 1;
constexpr std::int64_t kDungeonGame = 2;

ui::WidgetPtr below(std::string_view parent, const char* name) {
    const ui::WidgetPtr area = screen().at(parent);
    return area ? kit::findDescendant(area, name) : nullptr;
}

// The module exit of what a slot holds.
void exitModule(TableContent module) {
    switch (module) {
        case TableContent::dungeonList: multiBattle::roomList::exit(); break;
        case TableContent::dungeonWizard: multiBattle::createRoom::exit(); break;
        case TableContent::dungeonLobby: multiBattle::roomInfo::exit(); break;
        case TableContent::diceList: bigScreen::roomList::exit(); break;
        case TableContent::dicePicker: bigScreen::createRoom::exit(); break;
        case TableContent::diceTable: bigScreen::game::exit(); break;
        case TableContent::practiceTable: bigScreen::gameSingle::exit(); break;
        case TableContent::none: break;
    }
}

void closeSlot(TableSlot& slot) {
    if (!slot.this_) return;
    const TableSlot held = slot;
    slot = TableSlot{};
    common::system::core::xpcall([&held] { exitModule(held.module); });
    held.this_->removeFromParent();
    changeTopSize(false);
}

// The content into the page's area, its lower left corner at the area's origin. Only the dungeon
// list is a panel of the area's size; the other screens are laid out for the whole screen, so
// their corner goes to the screen's, and they still move with their page. A content that did not
// come (its screen refused, printed) leaves the slot empty.
void put(TableSlot& slot, std::string_view area, const NodePtr& root, TableContent module,
         std::shared_ptr<widget::scrollList::ScrollList> scroll = nullptr) {
    const ui::WidgetPtr page = screen().at(area);
    if (!root || !page) {
        exitModule(module);
        return;
    }
    const bool wholeScreen = module != TableContent::dungeonList;
    root->setAnchorPoint(0, 0);
    root->setPosition(0, wholeScreen ? -page->position().y : 0);
    if (root->parent() == page.get()) {
        root->setLocalZOrder(kContentDepth);
    } else {
        if (root->parent()) root->removeFromParent();
        page->addChild(root, kContentDepth);
    }
    slot = TableSlot{root, std::move(scroll), module};
}

void showArea(std::string_view path, double height) {
    const ui::WidgetPtr area = screen().at(path);
    if (!area) return;
    const double tall = height + globals::state().Screen.height - kDesignHeight;
    area->setVisible(true);
    area->setTouchEnabled(true);
    area->setContentSize(area->contentSize().width, tall);
    if (const ui::WidgetPtr panel = below(path, "panel")) {
        panel->setContentSize(panel->contentSize().width, tall);
    }
}

void recount() {
    Tables& t = tables();
    t.multiBattleRoomCount = 0;
    t.bigScreenRoomCount = 0;
    const auto& list = logic::userdata::data().gameList;
    if (!list) return;
    for (const logic::userdata::GameTable& row : *list) {
        if (row.gameType == kDungeonGame) ++t.multiBattleRoomCount;
        if (row.gameType == kDiceGame) ++t.bigScreenRoomCount;
    }
}

}  // namespace

Tables& tables() {
    static Tables t;
    return t;
}

// ---- The table list ------------------------------------------------------------------------------

void initRoomList(bool rebuildDungeonList, bool rebuildDiceList) {
    Tables& t = tables();
    t.needRefreshMultiBattleRoomList = rebuildDungeonList;
    t.needRefreshBigScreenRoomList = rebuildDiceList;
    logic::roomAction::send(roomId(), "getGameList");
}

void askRoomTables(int page) {
    const Tables& t = tables();
    if (page == 2) initRoomList(t.scroll1.module == TableContent::dungeonList, false);
    if (page == 5) initRoomList(false, t.bigScreen.module == TableContent::diceList);
}

void onGetRoomList() {
    if (!isOpen()) return;
    recount();
    refreshMiddleLayout();
    showRoomList();
    createBigScreemRoomList();
}

void onPushRoomList() {
    if (!isOpen()) return;
    recount();
    refreshMiddleLayout();
    const Tables& t = tables();
    if (t.scroll1.module == TableContent::dungeonList) multiBattle::roomList::initRoomList();
    if (t.bigScreen.module == TableContent::diceList) bigScreen::roomList::initRoomList();
}

void showGameLayout(double height) { showArea(kGameArea, height); }
void showBigScreenLayout(double height) { showArea(kBigScreenArea, height); }

// ---- Page 2: the dungeon tables ------------------------------------------------------------------

void exitList() { closeSlot(tables().scroll1); }

void showRoomList() {
    if (!isOpen() || !tables().needRefreshMultiBattleRoomList) return;
    exitList();
    showGameLayout(kAreaHeight);
    const multiBattle::roomList::Created made = multiBattle::roomList::create();
    put(tables().scroll1, kGameArea, made.root, TableContent::dungeonList, made.list);
    showBottom();
}

void createMultiBattleRoom() {
    if (!isOpen()) return;
    exitList();
    put(tables().scroll1, kGameArea, multiBattle::createRoom::create(), TableContent::dungeonWizard);
    hideBottom();
}

void enterMultiBattleRoom(const logic::multiBattle::Room& data) {
    if (!isOpen()) return;
    exitList();
    state().middleLayoutOffset = kLobbyTopShortening;
    changeTopSize(true);
    put(tables().scroll1, kGameArea, multiBattle::roomInfo::create(data), TableContent::dungeonLobby);
    hideBottom();
}

// ---- Page 5: the dice tables ---------------------------------------------------------------------

void exitBigScreenList() { closeSlot(tables().bigScreen); }

void createBigScreemRoomList() {
    if (!isOpen() || !tables().needRefreshBigScreenRoomList) return;
    exitBigScreenList();
    showBigScreenLayout(kAreaHeight);
    const bigScreen::roomList::Created made = bigScreen::roomList::create();
    put(tables().bigScreen, kBigScreenArea, made.root, TableContent::diceList, made.list);
}

void createGameRoom() {
    if (!isOpen()) return;
    exitBigScreenList();
    const bigScreen::createRoom::Created made = bigScreen::createRoom::create();
    put(tables().bigScreen, kBigScreenArea, made.root, TableContent::dicePicker, made.list);
}

// The table screens attach themselves to the parent they are given: the page's area, since moving
// a running screen would stop its timers.
void enterGameRoom() {
    if (!isOpen()) return;
    exitBigScreenList();
    put(tables().bigScreen, kBigScreenArea,
        bigScreen::game::create(screen().at(kBigScreenArea)), TableContent::diceTable);
    showBigScreenLayout(kAreaHeight);
}

void enterSingleGameRoom() {
    if (!isOpen()) return;
    exitBigScreenList();
    put(tables().bigScreen, kBigScreenArea,
        bigScreen::gameSingle::create(screen().at(kBigScreenArea)), TableContent::practiceTable);
}

void onNew(const std::string& event) {
    if (event == "releaseUp") createGameRoom();
}

// The room's teardown: both slots closed, then the list modules and the picker, which may have
// outlived a slot.
void closeTableSlots() {
    exitList();
    exitBigScreenList();
    multiBattle::roomList::exit();
    bigScreen::roomList::exit();
    bigScreen::createRoom::exit();
    bigScreen::gameSingle::exit();
}

namespace {
void resetTables() { tables() = Tables{}; }
}  // namespace

TAVO_RESET(resetTables);

}  // namespace scene::chat
