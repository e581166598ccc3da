/*
 * Runs the picker for a new dice table: one grid that shows the games first and then the drinks,
 * with a create button whose effect follows the step. create loads the layout and fills the grid
 * by createGameBtn or, when a kind is given, by initBear. A tile press marks the tile, lights the
 * button and stores the next action in state().createAction, which onCreatePress runs. A game of
 * type 2 goes to the single game room, another game leads to initBear, and a chosen drink leads to
 * onCreate, which sends the request for the current room. exit releases the tree, the grid and the
 * listeners but keeps the chosen ids.
 */
#include "scene/bigScreen/createRoom.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "client/AudioEngine.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/item.h"
#include "common/template/gamedata.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/bigScreen/tableScreen.h"
#include "scene/chat.h"
#include "scene/kit.h"

namespace scene::bigScreen::createRoom {
namespace {

namespace core = common::system::core;
namespace gt = common::template_;
namespace ui = platform::engine::ui;
namespace scrollList = widget::scrollList;
using platform::engine::NodePtr;
using tool::WidgetDesc;

// Follows the nesting in tree(): bottom_bar, create_bg, create_btn. offerCreate finds the button
// by this path.
constexpr const char* kCreate = "bottom_bar/create_bg/create_btn";

// An id of -1 means nothing is chosen, which onCreate tests for. An empty createAction makes a
// create press play its sound and nothing else.
struct State {
    NodePtr root;
    WidgetDesc widget;
    std::shared_ptr<scrollList::ScrollList> list;
    kit::ScreenLife life;
    int gameItemID = -1;
    std::int64_t selectItemID = -1;
    int roomMember = 2;
    ui::WidgetPtr selectedTile;  // the tile whose mark shows
    std::function<void()> createAction;  // what create does in the step shown
};

State& state() {
    static State s;
    return s;
}

// Gives null while the screen is closed, so callers only have to test the pointer and need no
// isOpen check of their own.
ui::WidgetPtr at(std::string_view path) { return isOpen() ? kit::need(state().widget, path) : nullptr; }

void click() { AudioEngine::playEffect("system_01"); }

// Brightness and touch change together, so a dimmed button takes no press. Both steps start with
// it off, and a tile press turns it on.
void offerCreate(bool flag) {
    if (const ui::WidgetPtr button = at(kCreate)) {
        button->setBright(flag);
        button->setTouchEnabled(flag);
    }
}

void setTitle(const std::string& text) {
    if (const ui::WidgetPtr title = at("title_bg/title")) title->setText(text);
}

// The tile's mark, and the previous tile's gone.
void mark(const ui::WidgetPtr& tile) {
    State& s = state();
    // The old mark is hidden before the new one is shown. In the other order, pressing the marked
    // tile again would leave it without a mark.
    if (s.selectedTile)
        if (const ui::WidgetPtr old = tool::findChild(s.selectedTile, "selected_img")) old->setVisible(false);
    s.selectedTile = tile;
    if (const ui::WidgetPtr now = tool::findChild(tile, "selected_img")) now->setVisible(true);
}

// The marked tile is let go along with the grid; otherwise the state would keep a removed tile
// alive and the next mark would reach into it. The list is tested because it is absent when the
// layout has no scroll view and after exit.
void clearGrid() {
    State& s = state();
    s.selectedTile = nullptr;
    if (s.list) s.list->clear();
}

void onCreatePress() {
    // The create button has no effect of its own in tree(), unlike the other buttons of the bar,
    // so its sound is played here.
    click();
    // A copy: the drink step the action opens sets the next one.
    if (const std::function<void()> action = state().createAction) action();
}

void onBack() { chat::initRoomList(false, true); }
void onChat() { chat::onFloatChat(); }

// Each handler tests isOpen first, so a press delivered after exit does nothing. Names and nesting
// here are the paths that at() and kit::need look up.
WidgetDesc tree() {
    WidgetDesc bar = WidgetDesc::of("Layout");
    bar.add("back_bg", WidgetDesc::of("Layout").add("back_btn", WidgetDesc::of("Button").effect("system_02").func(kit::onRelease([] {
                                                    if (isOpen()) onBack();
                                                }))))
        .add("create_bg", WidgetDesc::of("Layout").add("create_btn", WidgetDesc::of("Button").func(kit::onRelease([] {
                                                        if (isOpen()) onCreatePress();
                                                    }))))
        .add("select_btn", WidgetDesc::of("Button")
                               .effect("system_01")
                               .func(kit::onRelease([] {
                                   if (isOpen()) selectUp();
                               }))
                               .add("label_1", WidgetDesc::of("Label")))
        .add("chat_bg", WidgetDesc::of("Layout").add("chat_btn", WidgetDesc::of("Button").effect("system_01").func(kit::onRelease([] {
                                                    if (isOpen()) onChat();
                                                }))));
    WidgetDesc seats = WidgetDesc::of("Layout");
    // Makes the buttons "_2" up to the seat limit. n is captured by value, so each button hands
    // its own number to onSelect.
    for (int n = 2; n <= kSeatLimit; ++n)
        seats.add("_" + std::to_string(n), WidgetDesc::of("Button").effect("system_01").func(kit::onRelease([n] {
            if (isOpen()) onSelect(n);
        })));
    // btn_tmp (a drink) and btn_tmp_1 (a game) are templates, not controls: create hides them and
    // tileOf clones them for the grid.
    WidgetDesc root = WidgetDesc::root();
    root.add("char_info", tableScreen::ownPanelTree())
        .add("title_bg", WidgetDesc::of("ImageView").add("title", WidgetDesc::of("Label")))
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")))
        .add("bottom_bar", std::move(bar))
        .add("select_up", std::move(seats))
        .add("btn_tmp", WidgetDesc::of("Layout")
                            .add("bear_img", WidgetDesc::of("ImageView").add("name_lab", WidgetDesc::of("Label")))
                            .add("price_bg", WidgetDesc::of("ImageView")
                                                 .add("price_lab", WidgetDesc::of("Label"))
                                                 .add("diamond_img", WidgetDesc::of("ImageView")))
                            .add("selected_img", WidgetDesc::of("ImageView")))
        .add("btn_tmp_1", WidgetDesc::of("Layout")
                              .add("icon", WidgetDesc::of("ImageView"))
                              .add("selected_img", WidgetDesc::of("ImageView"))
                              .add("btn_info", WidgetDesc::of("Button"))
                              .add("lb", WidgetDesc::of("Label")));
    return root;
}

// A copy of a tile template, shown, with its mark hidden.
ui::WidgetPtr tileOf(const char* templ) {
    const ui::WidgetPtr t = at(templ);
    // A missing template gives null, and both fill loops stop there with the grid as far as it
    // got.
    if (!t) return nullptr;
    const ui::WidgetPtr tile = t->clone();
    // Needed because create has hidden the template the tile is copied from.
    tile->setVisible(true);
    tile->setTouchEnabled(true);
    if (const ui::WidgetPtr selected = tool::findChild(tile, "selected_img")) selected->setVisible(false);
    return tile;
}

void showBottom(bool flag) {
    if (const ui::WidgetPtr bar = at("bottom_bar")) bar->setVisible(flag);
}

// The seat selector and its button stay out of reach: every table is made for five.
void hideSeats() {
    if (const ui::WidgetPtr selector = at("select_up")) {
        selector->setVisible(false);
        // Touch is switched off on the buttons themselves, so they stay dead even if selectUp
        // shows the selector again.
        for (const NodePtr& child : selector->children())
            if (const auto button = std::dynamic_pointer_cast<ui::Widget>(child)) button->setTouchEnabled(false);
    }
    if (const ui::WidgetPtr button = at("bottom_bar/select_btn")) {
        button->setVisible(false);
        button->setTouchEnabled(false);
    }
}

}  // namespace

bool isOpen() { return state().root != nullptr; }
// exit leaves the chosen ids and the seat count as they are, so these getters still give the last
// choice after the screen has closed. createGameBtn clears the game, initBear the drink and the
// seat count.
int gameItemID() { return state().gameItemID; }
std::int64_t selectItemID() { return state().selectItemID; }
int roomMember() { return state().roomMember; }
const tool::WidgetDesc& widget() { return state().widget; }
const std::shared_ptr<scrollList::ScrollList>& list() { return state().list; }

// An open picker is closed first. When the layout does not load, the result is empty and the state
// stays closed, since isOpen goes by the root.
Created create(std::optional<int> kind) {
    if (isOpen()) exit();
    State& s = state();
    s.widget = tree();
    s.root = tool::loadWidget(kLayout, s.widget, nullptr);
    if (!s.root) return {};
    // Has to come before the listeners below, which are registered on this life and end with it in
    // exit.
    s.life.attach(s.root);
    for (const char* templ : {"btn_tmp", "btn_tmp_1"})
        if (const ui::WidgetPtr t = at(templ)) t->setVisible(false);
    // Without the scroll view there is no list, which is why the code that fills or clears the
    // grid tests s.list.
    if (const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll")) {
        s.list = scrollList::create(view, kit::need(s.widget, "scroll_bg/scroll_bar"),
                                    kit::need(s.widget, "scroll_bg"), kRowHeight, kInset, true, "", kColumns,
                                    chat::scrollHost());
    }
    // Only whether a kind is given counts here, not its value: with one the game step is skipped,
    // and gameItemID keeps what it held.
    if (kind)
        initBear();
    else
        createGameBtn();
    hideSeats();
    for (const char* name : {"ACTIVE_CHANGE", "GOLD_CHANGE", "DIAMONDS_CHANGE"})
        s.life.listen(name, [](const std::vector<Json>&) {
            if (isOpen()) tableScreen::drawOwnPanel(state().widget);
        });
    s.life.listen("FLOAT_CHAT_SHOW", [](const std::vector<Json>& args) {
        // The bar hides only when the first argument is true; an event with no argument, or with
        // another value, shows it again.
        if (isOpen()) showBottom(!(!args.empty() && args[0] == Json(true)));
    });
    // The first drawing is done by hand, as the listeners redraw the panel only when a balance
    // changes.
    tableScreen::drawOwnPanel(s.widget);
    return {s.root, s.list};
}

void createGameBtn() {
    State& s = state();
    if (!isOpen()) return;
    // Clears the grid before it is filled, so coming back to this step does not add the games a
    // second time.
    clearGrid();
    s.gameItemID = -1;
    setTitle("请先选择一种游戏");
    offerCreate(false);
    s.createAction = [] { popup::messageBox("请先选择一种游戏"); };
    for (const GameEntry& entry : kGameTb) {
        const ui::WidgetPtr tile = tileOf("btn_tmp_1");
        if (!tile) return;
        if (entry.type == 2)
            if (const ui::WidgetPtr label = tool::findChild(tile, "lb")) label->setText("练习");
        if (const ui::WidgetPtr info = tool::findChild(tile, "btn_info")) info->setTouchEnabled(true);
        const int type = entry.type;
        // The tile holds this listener, so a shared pointer captured in it would be a cycle that
        // keeps the tile alive after the grid is cleared.
        const std::weak_ptr<ui::Widget> weak = tile;
        tile->addTouchEventListener([type, weak](ui::TouchEvent, const ui::Touch&) {
            const ui::WidgetPtr held = weak.lock();
            if (!isOpen() || !held) return;
            click();
            offerCreate(true);
            mark(held);
            state().gameItemID = type;
            // Type 2 needs no drink and goes straight to the single game room. For another type,
            // create opens the drink step in the same grid.
            state().createAction = type == 2 ? std::function<void()>(chat::enterSingleGameRoom)
                                             : std::function<void()>(initBear);
        });
        if (s.list) s.list->pushItem(tile, true);
    }
    if (s.list) s.list->resetAllChildPostion(true);
}

void initBear() {
    State& s = state();
    if (!isOpen()) return;
    // Forgets the drink of an earlier visit, so that onCreate cannot send an id that is not marked
    // in this grid.
    s.selectItemID = -1;
    s.roomMember = 2;
    clearGrid();
    setTitle("请先选择一瓶酒");
    offerCreate(false);
    // When this step was opened by the create button, this line replaces the very function object
    // that started it, which is why onCreatePress runs a copy.
    s.createAction = onCreate;
    std::vector<const gt::templateRow*> drinks;
    // The rows are borrowed from the item table. The tiles take over the texts and the id they
    // need, so no listener holds on to a row.
    if (const gt::Table* items = gt::gamedata::table("item")) drinks = gt::data::item::drinksOf(*items);
    // Drinks priced in gold come first, cheapest first, then the rest by diamonds. Prices of 500
    // gold, 20 diamonds, 100 gold and 5 diamonds end up as 100 gold, 500 gold, 5 diamonds, 20
    // diamonds. The sort is stable, so equal prices keep the order drinksOf gave.
    std::stable_sort(drinks.begin(), drinks.end(), [](const gt::templateRow* a, const gt::templateRow* b) {
        const std::int64_t ga = a->integer("gold"), gb = b->integer("gold");
        if ((ga > 0) != (gb > 0)) return ga > 0;
        if (ga > 0) return ga < gb;
        return a->integer("diamonds") < b->integer("diamonds");
    });
    for (const gt::templateRow* drink : drinks) {
        const ui::WidgetPtr tile = tileOf("btn_tmp");
        if (!tile) return;
        if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(tile, "bear_img")))
            picture->loadTexture("item/icon_item_" + drink->text("icon") + ".png");
        // name_lab sits inside bear_img, one level below the tile's own children, hence the deeper
        // search. The price label and its sign lie inside price_bg in the same way.
        if (const ui::WidgetPtr name = kit::findDescendant(tile, "name_lab")) name->setText(drink->text("name"));
        const std::int64_t gold = drink->integer("gold");
        if (const ui::WidgetPtr price = kit::findDescendant(tile, "price_lab"))
            price->setText(std::to_string(gold > 0 ? gold : drink->integer("diamonds")));
        // The price above is the gold price when there is one and otherwise the diamonds. The
        // template's sign is left alone for diamonds and swapped only for gold.
        if (gold > 0)
            if (const auto sign = std::dynamic_pointer_cast<ui::ImageView>(kit::findDescendant(tile, "diamond_img")))
                sign->loadTexture("tvUI/gold2.png");
        const std::int64_t id = drink->id();
        const std::weak_ptr<ui::Widget> weak = tile;
        tile->addTouchEventListener([id, weak](ui::TouchEvent event, const ui::Touch&) {
            const ui::WidgetPtr held = weak.lock();
            // Acts on the release only, so one press plays one sound and chooses once.
            if (event != ui::TouchEvent::releaseUp || !isOpen() || !held) return;
            click();
            offerCreate(true);
            mark(held);
            state().selectItemID = id;
            state().createAction = onCreate;
        });
        if (s.list) s.list->pushItem(tile, true);
        offerCreate(false);
    }
    if (s.list) s.list->resetAllChildPostion(true);
}

void onCreate() {
    State& s = state();
    // Asks for a drink and sends nothing while none is chosen.
    if (s.selectItemID == -1) {
        popup::MessageBox box;
        box.okStr = "确认";
        popup::messageBox("请先选择一瓶酒", std::move(box));
        return;
    }
    const auto& room = logic::userdata::data().currentRoom;
    // The request is addressed by the room's id, so without a current room it is logged and
    // dropped, and the picker stays open.
    if (!room) {
        core::print("dice table picker: no current room, the creation not sent", s.selectItemID);
        return;
    }
    // The limit sent is the fixed seat limit, not roomMember. The picker does not close itself
    // here.
    logic::roomAction::send(room->id, "createGame",
                            Json::array({1, Json{{"limit", kSeatLimit}, {"itemId", s.selectItemID}}}));
}

void onSelect(int count) {
    State& s = state();
    s.roomMember = count;
    if (const ui::WidgetPtr label = at("bottom_bar/select_btn/label_1")) label->setText(std::to_string(count));
    if (const ui::WidgetPtr selector = at("select_up")) selector->setVisible(false);
}

void selectUp() {
    if (const ui::WidgetPtr selector = at("select_up")) selector->setVisible(true);
}

// Works on a closed picker too, as reset relies on. The listeners end first, and the grid is
// cleared while the list still exists.
void exit() {
    State& s = state();
    s.life.exit();
    clearGrid();
    s.list.reset();
    s.createAction = nullptr;
    if (s.root) {
        s.root->removeFromParent();
        tool::cleanWidgetRef(s.widget);
        // From here on isOpen is false, so at() gives null and late presses are ignored.
        s.root.reset();
    }
    s.widget = {};
}

// Puts back the choices that exit keeps, to the same values State starts with.
void reset() {
    exit();
    state().gameItemID = -1;
    state().selectItemID = -1;
    state().roomMember = 2;
}

TAVO_RESET(reset);

}  // namespace scene::bigScreen::createRoom
