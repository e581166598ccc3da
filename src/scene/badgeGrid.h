// What the badge grid screens share (the grid a host embeds, the older grid, the badge list, the
// sale screen and the picker): the record of a grid that is open — its root, bound tree, listed
// badge ids, scroll list and the detail page opened over it — and the steps every one of them takes
// the same way on it: loading and dropping the root, building and refilling the scroll list and
// reading a cell's badge, opening and closing the detail page, the back through the host and the
// reset between runs, the tip ticker, a cell mark's blink and a cell's shake, the
// slides in and out, the sort choice with its labels and its event, the action button, the count
// and the purchase of more places. Each screen keeps one `Grid` in its own state and calls these;
// where screens differ they pass the difference (a path, a distance, a callback). Owns the sort
// choice, kept for the whole run and shared by every grid and the picker.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/json.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "scene/kit_screen.h"
#include "scene/tool.h"
#include "widget/scrollListV2.h"

namespace scene::badgeGrid {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;
using ScrollConfig = widget::scrollListV2::scrollListV2Config;

// A grid screen while it is open; all empty while closed.
struct Grid {
    NodePtr parent;
    NodePtr this_;
    tool::WidgetDesc widget;
    std::vector<std::int64_t> list;  // listed badge ids in display order
    std::shared_ptr<widget::scrollListV2::ScrollListV2> scroll;
    bool pageOpen = false;  // the detail page opened from this grid
};

// The screen record of a grid screen over the Grid that grid answers (its root and tree), made on
// the first call; back, when given, is its back action on a release.
template <Grid& (*grid)()>
kit::Screen& screenOf() {
    static kit::Screen parts(grid().this_, grid().widget);
    return parts;
}
template <Grid& (*grid)(), void (*back)()>
kit::Screen& screenOf() {
    static kit::Screen parts(grid().this_, grid().widget, kit::onRelease(back));
    return parts;
}

bool isOpen(const Grid& grid);
// The bound widget at path; null while the grid is closed.
ui::WidgetPtr at(const Grid& grid, std::string_view path);
// The direct child name of parent as a widget; null without a parent or such a child.
ui::WidgetPtr child(const ui::WidgetPtr& parent, std::string_view name);
void show(const ui::WidgetPtr& widget, bool visible);
// The widget's height grown by `by` points.
void grow(const ui::WidgetPtr& widget, double by);

// The tree of "tavo/badgeList", the layout of the grids a host embeds: the action button calling
// `button` (kept by the screen), the sort button opening the sort dialog, the list, the count and
// the ticker. With keepRootSize the loader leaves the root's size alone.
tool::WidgetDesc embeddedTree(const backList::TouchFn& button, bool keepRootSize);
// The parts of it the badge list shares: the list's background with its bar ("scroll_bg"), and the
// bottom bar with the count ("char_num") and the ticker ("layout/label").
tool::WidgetDesc scrollBackTree();
tool::WidgetDesc countBarTree();
// Loads layout with tree onto parent (z and onlyWidget as tool::loadWidget takes them), and ties
// the screen's timers and listeners to the new root. Answers the root.
NodePtr load(Grid& grid, kit::ScreenLife& life, const NodePtr& parent, const char* layout,
             tool::WidgetDesc tree, std::optional<int> z = std::nullopt, bool onlyWidget = false);
// The root takes touches, so a tap between the cells does not reach the screen below.
void takeTouches(const Grid& grid);
// Removes the root from its parent (its actions stopped) and forgets the tree, the scroll list and
// the list; the parent is kept.
void drop(Grid& grid);
// The embedded grids' close: the page opened from them, the screen's timers and listeners, the
// scroll list, the hosts' flags and the listed badges' places and cells, then the root.
void close(Grid& grid, kit::ScreenLife& life);
// The back of a grid screen: its back handler leaves the back-key stack, then a host that takes
// the screen back through its own child slot (it hands a function for that as the host) closes
// it; under any other host the screen closes itself with closeSelf.
void leave(const backList::backHandler& handler, const std::any& host, void (*closeSelf)());
// The back of a screen that closes itself by its leaving, then its exit: nothing while it is
// closed, else leave.
template <bool (*isOpen)(), void (*onExit)(std::function<void()> func), void (*exit)()>
void leaveThroughExit(const backList::backHandler& handler, const std::any& host) {
    if (!isOpen()) return;
    leave(handler, host, [] { onExit([] { exit(); }); });
}
// The end of a grid screen's exit: its back action leaves the back-key stack, then the detail
// page opened from the grid closes.
void endExit(Grid& grid, const backList::backHandler& back);
// A grid screen's reset between runs: its timers and listeners end, its root leaves the parent
// and its module forgets the root.
void forget(Grid& grid, kit::ScreenLife& life, sceneManager::SubWidgetModule& module);

// How a grid lays out its scroll list and answers its cells. `under` prefixes the paths of the
// list's parts ("scroll", "scroll_bg", "scroll_bg/scroll_bar"); the template cell is "badge_tmp".
struct Cells {
    int rowNum = 5;
    std::optional<double> top = {}, left = {}, bottom = {};  // the list's margins
    double heightOffset = 0;
    double width = 0, height = 0;
    std::function<void(const ui::WidgetPtr& cell, std::any& entry)> draw = {};
    std::function<void(std::any& entry)> tap = {};
    std::function<void(std::any& entry)> longPress = {};  // none: a long press does nothing
    std::string under = {};
};
// Builds the scroll list over the layout's scroll view; none when the layout has no view.
void makeScroll(Grid& grid, const Cells& cells);
// A cell answer that reads the entry as a badge id.
std::function<void(std::any& entry)> byId(void (*answer)(std::int64_t id));
// The owned badge a cell's entry names, with its template row; none for an entry that is not a
// badge id, or names a badge not held or one whose template has no row.
struct CellBadge {
    std::int64_t id = 0;
    const Json* record = nullptr;
    const common::template_::templateRow* row = nullptr;
};
std::optional<CellBadge> cellBadge(const std::any& entry);
// Stops drawing and empties the scroll list; false when there is none.
bool empty(Grid& grid);
// Adds entries to the emptied scroll list in order (handles 1, 2, ...), then draws.
void fill(Grid& grid, const std::vector<std::any>& entries);
// The entries for a list of badge ids.
std::vector<std::any> entriesOf(const std::vector<std::int64_t>& ids);

// Every owned badge with a template row, in key order: a badge `away` says is passed over, one
// without a row is left out (printed under `who`), the rest listed when `keep` says so.
std::vector<std::int64_t> owned(const char* who, const std::function<bool(std::int64_t id)>& away,
                                const std::function<bool(const common::template_::templateRow&)>& keep);
// Whether a template's badge type is listed: type 1 always, 2 and 3 when asked for.
bool listedType(const common::template_::templateRow& row, bool type2, bool type3);
// Each listed badge's mark `index`: its place from 1.
void numberPlaces(const std::vector<std::int64_t>& list);
// The role each owned badge serves in the older team layout (0 for none), into its marks.
void markRoles();

// Opens the detail page for the record on the grid's parent, paging through the grid with byIndex
// and closing with onClose.
void openPage(Grid& grid, const Json& info, Json (*byIndex)(std::int64_t index),
              void (*onClose)(), bool isEquip, bool onlyWidget = false);
// The page closes: the grid shown again.
void pageClosed(Grid& grid);
// Closes the page opened from the grid, if one is.
void closePage(Grid& grid);
// The page record of the grid's index-th listed badge; null outside 1..n.
Json pageAt(const Grid& grid, std::int64_t index);

// One round of the tip ticker on the label `label` gives: in from `from` to x 12 at from's
// height, a hold, out to the left at 48 points a second to height `outY`; the next round shows the
// next of `tips`. The chain lives on the label and ends with it.
struct Ticker {
    ui::WidgetPtr (*label)();
    const std::vector<std::string>& (*tips)();
    platform::engine::Vec2 from;
    double outY = 0;
};
void tickerRound(const Ticker& ticker, std::size_t round);
// A mark shown from zero opacity, blinking from 0.1 s on until the cell is drawn again.
void blink(const ui::WidgetPtr& mark);
// Shakes the badge's cell when it is on screen; nothing otherwise.
void shake(const Grid& grid, std::int64_t id);
// The grids' time for a part's slide and fade.
inline constexpr double kEffectTime = 0.3;
// A node in by `by` (put there, then back to its place easing out) or out by it (easing in when
// `easedOut`) in seconds.
void slide(const NodePtr& node, platform::engine::Vec2 by, bool in, double seconds = kEffectTime,
           bool easedOut = true);

// The sort choice in force (1-7).
std::int64_t sortType();
void setSortType(std::int64_t type);
// The choice's name on the sort button's two labels at under+"sort_btn/text" and "text2".
void sortLabels(const Grid& grid, const std::string& under, double maxWidth);
// A sort choice made on the sort dialog: while the grid is open, the choice is taken and the grid
// rebuilt.
void listenSort(kit::ScreenLife& life, const Grid& grid, void (*rebuild)());
// A title shows the action button at path calling handler (kept in `slot`); "" hides it.
void setButton(const Grid& grid, std::string_view path, const std::string& title,
               backList::TouchFn handler, backList::TouchFn& slot);
// prefix, n, "/" and the capacity.
std::string countText(const std::string& prefix, std::size_t n);
// The spend dialog for more badge places.
void buyPlaces();

void reset();

}  // namespace scene::badgeGrid
