/*
 * Turns the game list held in the user data into touchable rows of a scroll view. create loads the
 * layout, hides the row template, wraps the scroll view and calls initRoomList, which filters and
 * sorts the tables and has buildRow clone the template for each. A released tap ends in enterGame,
 * either directly or by way of askPassword. What is shown hangs on one State whose root doubles as
 * the open flag, so initRoomList and the row listeners test it before they act.
 */
#include "scene/multiBattle/roomList.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/multiBattle.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/chat.h"
#include "scene/kit.h"

namespace scene::multiBattle::roomList {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace scrollList = widget::scrollList;
using logic::userdata::data;
using platform::engine::NodePtr;
using tool::WidgetDesc;

// isOpen looks at the root alone, so exit has to drop the root together with the tree and the
// list.
struct State {
    NodePtr root;
    WidgetDesc widget;
    std::shared_ptr<scrollList::ScrollList> list;
};

State& state() {
    static State s;
    return s;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")))
        .add("item", WidgetDesc::of("Layout"));
    return root;
}

ui::WidgetPtr child(const NodePtr& parent, const std::string& name) {
    return parent ? tool::findChild(parent, name) : nullptr;
}

// The row's text for the table number: the atlas shows digits only.
std::string numberText(const Json& tableId) {
    if (const auto whole = common::template_::wholeNumber(tableId)) return std::to_string(*whole);
    return "";
}

// Asks for the password in the box's text-field form; OK sends whatever was typed.
void askPassword(const Json& tableId) {
    alert::Options options;
    options.title = "输入密码";
    options.input = true;
    options.okStr = "确认";
    options.cancelStr = "取消";
    // The field is looked up when OK is pressed, and a missing one sends an empty password. The
    // table number is held by value because the rows may be rebuilt while the box is open.
    options.okFunc = [tableId] {
        const auto field = alert::textInput();
        logic::multiBattle::enterGame(tableId, field ? field->text() : "");
    };
    options.cancelFunc = [] {};
    alert::create("需要输入密码", std::move(options));
    if (const auto field = alert::textInput()) {
        field->setInputFlag(ui::EditBoxInputFlag::password);
    }
}

// Parts that the layout lacks are skipped one by one, so a row still works as a tap target without
// them.
NodePtr buildRow(const ui::WidgetPtr& templ, const logic::userdata::GameTable& table) {
    const ui::WidgetPtr row = templ->clone();
    row->setVisible(true);
    if (const ui::WidgetPtr number = child(row, "num")) number->setText(numberText(table.tableId));
    if (const ui::WidgetPtr icon = child(row, "game_icon")) icon->setVisible(true);
    for (const char* dice : {"dice_icon", "drink"}) {
        if (const ui::WidgetPtr hidden = child(row, dice)) hidden->setVisible(false);
    }
    std::vector<ui::WidgetPtr> heads;
    for (int i = 1; i <= kHeadSlots; ++i) {
        const ui::WidgetPtr slot = child(row, "head" + std::to_string(i));
        if (slot) slot->setVisible(false);
        // A missing slot is kept as a null entry, so heads[0] stays head1 even when the layout has
        // gaps.
        heads.push_back(slot);
    }
    std::size_t next = 0;
    if (table.userMap.is_object()) {
        for (const auto& [key, player] : table.userMap.items()) {
            const auto charId = common::template_::wholeNumber(Json(key));
            if (!charId) {
                core::print("roomList: table " + numberText(table.tableId) +
                            " seats a player whose id is not a whole number; left out");
                continue;
            }
            // A table seats four: a fifth key is the server's fault and shows nothing.
            if (next >= static_cast<std::size_t>(logic::multiBattle::kSeats)) {
                core::print("roomList: table " + numberText(table.tableId) +
                            " lists more than four players; four shown");
                break;
            }
            // The index moves on before the null test, so a player whose slot is missing still
            // uses up that place, while one left out for a bad id uses none: keys 12, x and 30
            // fill head1 and head2.
            const ui::WidgetPtr slot = heads[next++];
            if (!slot) continue;
            slot->setVisible(true);
            chat::checkDownload(slot, *charId);
        }
    }
    row->setTouchEnabled(true);
    const bool locked = !table.psw.empty();
    // The listener outlives this call and the table is only a reference into the game list, so it
    // keeps its own copies of the number and the lock state.
    const Json tableId = table.tableId;
    row->addTouchEventListener([tableId, locked](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
        if (locked) {
            askPassword(tableId);
        } else {
            logic::multiBattle::enterGame(tableId, "");
        }
    });
    return row;
}

// The room's dungeon tables, lowest number first (a number that is no whole number last).
std::vector<const logic::userdata::GameTable*> dungeonTables() {
    // The pointers lead into the game list itself: the caller must have checked that the list
    // exists and must finish with them before it changes.
    std::vector<const logic::userdata::GameTable*> tables;
    for (const auto& table : *data().gameList) {
        if (table.gameType == kDungeonGameType) tables.push_back(&table);
    }
    std::stable_sort(tables.begin(), tables.end(), [](const auto* a, const auto* b) {
        const auto x = common::template_::wholeNumber(a->tableId);
        const auto y = common::template_::wholeNumber(b->tableId);
        // With a whole number on one side only, that side comes first; with none on either side
        // the two count as equal and the stable sort keeps their list order.
        if (!x || !y) return x.has_value() && !y.has_value();
        return *x < *y;
    });
    return tables;
}

}  // namespace

bool isOpen() { return state().root != nullptr; }
const tool::WidgetDesc& widget() { return state().widget; }
const std::shared_ptr<scrollList::ScrollList>& list() { return state().list; }

Created create() {
    if (isOpen()) exit();
    State& s = state();
    s.widget = tree();
    s.root = tool::loadWidget(kLayout, s.widget, nullptr, std::nullopt, true);
    // The template stays hidden in the layout; buildRow switches each clone visible again.
    if (const ui::WidgetPtr templ = kit::need(s.widget, "item")) templ->setVisible(false);
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll");
    if (view) {
        s.list = scrollList::create(view, kit::need(s.widget, "scroll_bg/scroll_bar"),
                                    kit::need(s.widget, "scroll_bg"), kRowHeight, kRowLeft, true,
                                    "", 1, chat::scrollHost());
    }
    initRoomList();
    return {s.root, s.list};
}

void initRoomList() {
    State& s = state();
    if (!isOpen() || !s.list || !s.list->obj || !data().gameList) return;
    const ui::WidgetPtr templ = kit::need(s.widget, "item");
    if (!templ) return;
    ui::ScrollView& view = *s.list->obj;
    // The top of the content, measured from the bottom of the view.
    const double top = view.innerContainer()->position().y + view.innerSize().height;
    s.list->clear();
    for (const auto* table : dungeonTables()) s.list->pushItem(buildRow(templ, *table), true);
    s.list->resetAllChildPostion(true);
    const double height = view.innerSize().height;
    // The lowest inner position, at which the top of the content meets the top of the view. The
    // cap at 0 covers content shorter than the view and keeps the lower limit of the clamp from
    // passing the upper one.
    const double bottom = std::min(0.0, view.contentSize().height - height);
    // Example: view 600 high, content 1050, inner y -345, so top is 705, which is 105 scrolled
    // down. If the content grows to 1155, y becomes -450, still 105 above the lower limit of -555.
    // If it shrinks to 630, 705 - 630 = 75 is clamped to 0, the end of the list.
    view.setInnerPosition({view.innerContainer()->position().x,
                           std::clamp(top - height, bottom, 0.0)});
}

// Also runs when nothing is open, as reset calls it without a test. The root is only let go here,
// not taken off its parent.
void exit() {
    State& s = state();
    if (s.list) s.list->clear();
    s.list.reset();
    if (s.root) {
        tool::cleanWidgetRef(s.widget);
        s.root.reset();
    }
    s.widget = {};
}

void reset() { exit(); }

TAVO_RESET(reset);

}  // namespace scene::multiBattle::roomList
