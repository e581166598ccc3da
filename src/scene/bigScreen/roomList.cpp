/*
 * Shows the current room's dice tables as a scrolling list built from the user data's game list.
 * create loads the layout, wraps its scroll view and calls initRoomList, which sorts the tables
 * and clones one template row for each. Releasing a row sends a join request for its table and
 * changes nothing on the list itself. A single static State holds the root, the widget tree and
 * the list; a non-null root means open, and the handlers test that before they act. exit undoes
 * create in order and does no harm when nothing is open.
 */
#include "scene/bigScreen/roomList.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/bigScreen/tableScreen.h"
#include "scene/chat.h"
#include "scene/kit.h"

namespace scene::bigScreen::roomList {
namespace {

namespace core = common::system::core;
namespace gt = common::template_;
namespace ui = platform::engine::ui;
namespace scrollList = widget::scrollList;
using logic::userdata::data;
using platform::engine::NodePtr;
using tool::WidgetDesc;

struct State {
    NodePtr root;
    WidgetDesc widget;
    std::shared_ptr<scrollList::ScrollList> list;
    kit::ScreenLife life;
};

State& state() {
    static State s;
    return s;
}

// Null while the list is closed, so callers test the result.
ui::WidgetPtr at(std::string_view path) { return isOpen() ? kit::need(state().widget, path) : nullptr; }

// Wraps a plain function so that it runs on release, and only while the list is still open.
backList::backHandler released(void (*fn)()) {
    return kit::onRelease([fn] {
        if (isOpen()) fn();
    });
}

void onBack() { chat::onSelected(1); }
void onCreate() { chat::createGameRoom(); }
void onChat() { chat::onFloatChat(); }

WidgetDesc tree() {
    const auto button = [](const char* bg, const char* name, const char* effect, void (*fn)()) {
        return std::make_pair(bg, WidgetDesc::of("Layout").add(
                                      name, WidgetDesc::of("Button").effect(effect).func(released(fn))));
    };
    WidgetDesc bar = WidgetDesc::of("Layout");
    for (auto [bg, desc] : {button("back_bg", "back_btn", "system_02", onBack),
                            button("create_bg", "create_btn", "system_01", onCreate),
                            button("chat_bg", "chat_btn", "system_01", onChat)})
        bar.add(bg, std::move(desc));
    WidgetDesc row = WidgetDesc::of("Layout");
    row.add("icon1", WidgetDesc::of("ImageView"))
        .add("icon2", WidgetDesc::of("ImageView"))
        .add("table_num", WidgetDesc::of("LabelAtlas"))
        .add("bear_image", WidgetDesc::of("ImageView"));
    for (int i = 1; i <= kHeadSlots; ++i) row.add("image" + std::to_string(i), WidgetDesc::of("ImageView"));
    WidgetDesc root = WidgetDesc::root();
    root.add("char_info", tableScreen::ownPanelTree())
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")))
        .add("bottom_bar", std::move(bar))
        .add("game_btn", std::move(row));
    return root;
}

ui::WidgetPtr child(const NodePtr& parent, const std::string& name) {
    return parent ? tool::findChild(parent, name) : nullptr;
}

// Makes a row from the hidden template. A part that the layout lacks is skipped, so the row still
// appears without it.
NodePtr buildRow(const ui::WidgetPtr& templ, const logic::userdata::GameTable& table, std::int64_t tableId) {
    const ui::WidgetPtr row = templ->clone();
    row->setVisible(true);
    if (const ui::WidgetPtr number = child(row, "table_num")) number->setText(std::to_string(tableId));
    if (const ui::WidgetPtr icon = child(row, "icon2")) icon->setVisible(false);
    // A drink without an item row keeps the template's picture.
    const auto itemId = gt::wholeNumber(table.itemId);
    if (const gt::templateRow* item = itemId ? gt::gamedata::row("item", *itemId) : nullptr) {
        if (const auto drink = std::dynamic_pointer_cast<ui::ImageView>(child(row, "bear_image")))
            drink->loadTexture("item/icon_item_" + item->text("icon") + ".png");
    }
    // The head pictures are collected in order and hidden, so unused places stay empty. A missing
    // picture keeps its null entry, which holds the numbering steady.
    std::vector<ui::WidgetPtr> heads;
    for (int i = 1; i <= kHeadSlots; ++i) {
        const ui::WidgetPtr slot = child(row, "image" + std::to_string(i));
        if (slot) slot->setVisible(false);
        heads.push_back(slot);
    }
    std::size_t next = 0;
    if (table.userMap.is_object()) {
        for (const auto& [key, player] : table.userMap.items()) {
            // Map keys are strings, so the key is wrapped in Json to pass through the same whole
            // number check as other ids.
            const auto charId = gt::wholeNumber(Json(key));
            if (!charId) {
                core::print("dice table list: a player whose id is not a whole number left out", tableId, key);
                continue;
            }
            if (next >= heads.size()) {
                core::print("dice table list: a table of more than five players; five shown", tableId);
                break;
            }
            // A place is used up only by a player with a valid id. With one bad key between two
            // good ones, the good ones take image1 and image2.
            const ui::WidgetPtr slot = heads[next++];
            if (!slot) continue;
            slot->setVisible(true);
            chat::checkDownload(slot, *charId);
        }
    }
    row->setTouchEnabled(true);
    row->addTouchEventListener([tableId](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
        // The room is read at the moment of release, not when the row was built, since it may be
        // gone by then.
        const auto& room = data().currentRoom;
        if (!room) {
            core::print("dice table list: no current room, the join not sent", tableId);
            return;
        }
        logic::roomAction::send(room->id, "enterGame", Json::array({Json{{"tableId", tableId}}}));
    });
    return row;
}

// The room's dice tables by ascending number; a table whose number is not a whole number is left
// out (printed).
std::vector<std::pair<std::int64_t, const logic::userdata::GameTable*>> diceTables() {
    std::vector<std::pair<std::int64_t, const logic::userdata::GameTable*>> tables;
    for (const auto& table : *data().gameList) {
        if (table.gameType != kDiceGameType) continue;
        const auto id = gt::wholeNumber(table.tableId);
        if (!id) {
            core::print("dice table list: a table without a whole table number left out", table.tableId);
            continue;
        }
        tables.emplace_back(*id, &table);
    }
    // Tables with equal numbers keep the order of the game list.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return tables;
}

void showBottom(bool flag) {
    // Touch goes off along with visibility, for each button separately.
    if (const ui::WidgetPtr bar = at("bottom_bar")) bar->setVisible(flag);
    for (const char* button : {"bottom_bar/back_bg/back_btn", "bottom_bar/create_bg/create_btn",
                               "bottom_bar/chat_bg/chat_btn"})
        if (const ui::WidgetPtr w = at(button)) w->setTouchEnabled(flag);
}

}  // namespace

bool isOpen() { return state().root != nullptr; }
const tool::WidgetDesc& widget() { return state().widget; }
const std::shared_ptr<scrollList::ScrollList>& list() { return state().list; }

Created create() {
    // A second create closes the first list before it builds a new one.
    if (isOpen()) exit();
    State& s = state();
    s.widget = tree();
    s.root = tool::loadWidget(kLayout, s.widget, nullptr);
    if (!s.root) return {};
    s.life.attach(s.root);
    // The template stays hidden; buildRow makes each clone visible.
    if (const ui::WidgetPtr templ = kit::need(s.widget, "game_btn")) templ->setVisible(false);
    if (const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll")) {
        s.list = scrollList::create(view, kit::need(s.widget, "scroll_bg/scroll_bar"),
                                    kit::need(s.widget, "scroll_bg"), kRowHeight, kRowLeft, true, "", 1,
                                    chat::scrollHost());
    }
    // Runs after the list is built, because initRoomList returns at once without one.
    initRoomList();
    s.life.listen("FLOAT_CHAT_SHOW", [](const std::vector<Json>& args) {
        // Only a first argument of exactly true hides the bar. No argument, false or another value
        // shows it.
        if (isOpen()) showBottom(!(!args.empty() && args[0] == Json(true)));
    });
    for (const char* name : {"ACTIVE_CHANGE", "GOLD_CHANGE", "DIAMONDS_CHANGE"})
        s.life.listen(name, [](const std::vector<Json>&) {
            if (isOpen()) tableScreen::drawOwnPanel(state().widget);
        });
    tableScreen::drawOwnPanel(s.widget);
    return {s.root, s.list};
}

void initRoomList() {
    State& s = state();
    if (!isOpen() || !s.list || !s.list->obj || !data().gameList) return;
    const ui::WidgetPtr templ = kit::need(s.widget, "game_btn");
    if (!templ) return;
    // The rows are rebuilt whole, so the old ones go first. Positions are worked out once after
    // the last row.
    s.list->clear();
    for (const auto& [id, table] : diceTables()) s.list->pushItem(buildRow(templ, *table, id), true);
    s.list->resetAllChildPostion(true);
}

void exit() {
    State& s = state();
    // The listeners end before the widgets they draw on are released. The list is emptied while
    // its scroll view still hangs under the root.
    s.life.exit();
    if (s.list) s.list->clear();
    s.list.reset();
    if (s.root) {
        s.root->removeFromParent();
        tool::cleanWidgetRef(s.widget);
        s.root.reset();
    }
    s.widget = {};
}

void reset() { exit(); }

TAVO_RESET(reset);

}  // namespace scene::bigScreen::roomList
