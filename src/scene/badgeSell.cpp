// The older badge sale screen; see badgeSell.h.
#include "scene/badgeSell.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/consume.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badgeSimpleInfo.h"
#include "scene/badge_info.h"
#include "scene/buy.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/tool_utils.h"

namespace scene::badgeSell {
namespace {

namespace core = common::system::core;
namespace badgeData = common::template_::data::badge;
namespace userdata = logic::userdata;
namespace action = platform::engine::action;
using badgeGrid::child;
using badgeGrid::kEffectTime;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

// The screen height the layout was drawn for; the difference to the actual height is added to the
// scroll list and the backdrop.
constexpr double kDesignHeight = 960;
constexpr double kCell = 120;
constexpr double kItemGap = 8;
constexpr double kItemAreaWidth = 540;

badgeGrid::Grid& grid() { return state().grid; }
// The open grid's timers and listeners, its lookups and its back action.
kit::Screen& screen() { return badgeGrid::screenOf<grid, onBack>(); }

// Marking, unmarking and a lock refresh all price a badge through this lookup, which keeps the
// running total consistent. A badge without a record or template row counts as 0.
std::int64_t goldOf(std::int64_t id) {
    const templateRow* row = badgeRecord::templateOf(id);
    return row ? row->integer("gold") : 0;
}
// The level of the owned badge id, 0 when not owned.
std::int64_t lvOf(std::int64_t id) {
    const Json* record = badgeRecord::recordOf(id);
    return record ? badgeRecord::levelOf(*record).lv : 0;
}
// The first equipment the badge wears, or 0.
std::int64_t firstEquip(std::int64_t id) {
    const Json* record = badgeRecord::recordOf(id);
    if (!record) return 0;
    // The server field may be an array or an object keyed by slot. In an object, slot "1" is
    // preferred to "0", and a value that is not a whole number gives 0 without trying the next
    // slot.
    const Json list = record->value("equipList", Json());
    if (list.is_array() && !list.empty()) return wholeNumber(list.front()).value_or(0);
    if (list.is_object()) {
        for (const char* slot : {"1", "0"}) {
            if (list.contains(slot)) return wholeNumber(list.at(slot)).value_or(0);
        }
    }
    return 0;
}

// The confirmation panel.
kit::Popup& panel() {
    static kit::Popup p;
    return p;
}

// The names and nesting here are the paths that `screen().at` looks up elsewhere, such as
// "layout/num" or "top_bar/char_num", so renaming a node means changing those lookups too.
WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("Label", WidgetDesc::of("Label"));
    WidgetDesc ticker = WidgetDesc::of("Layout");
    ticker.add("label", WidgetDesc::of("Label"));
    WidgetDesc topBar = WidgetDesc::of("Layout");
    topBar.add("char_num", WidgetDesc::of("Label"))
        .add("layout", ticker)
        .add("btn_change", WidgetDesc::of("Button"))
        .add("bg", WidgetDesc::of("ImageView"));
    WidgetDesc bar = WidgetDesc::of("Layout");
    bar.add("text1", WidgetDesc::of("Label"))
        .add("text2", WidgetDesc::of("Label"))
        .add("num", WidgetDesc::of("Label"))
        .add("total", WidgetDesc::of("Label"))
        .add("btn", WidgetDesc::of("Button").func(kit::onRelease([] { onSell(); })));
    return WidgetDesc::root()
        .add("back", WidgetDesc::of("ImageView"))
        .add("top", top)
        .add("back_btn", WidgetDesc::of("Button").func(screen().back).effect("system_02"))
        .add("guide", WidgetDesc::of("ImageView").add("img", WidgetDesc::of("ImageView")))
        .add("top_bar", topBar)
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", badgeGrid::scrollBackTree())
        .add("badge_tmp", WidgetDesc::of("ImageView"))
        .add("layout", bar);
}

// The tip line in the top bar, from the right.
const badgeGrid::Ticker kTicker{
    [] { return screen().at("top_bar/layout/label"); }, badgeList::tips, {330, 20}, 20};

// Shows the running count and gold kept in the state. Whoever changes either value has to call
// this afterwards, as nothing recomputes them from the marks.
void writeBar() {
    const State& s = state();
    if (const ui::WidgetPtr num = screen().at("layout/num"))
        num->setText(std::to_string(s.count) + "/" + std::to_string(kMaxMarks));
    if (const ui::WidgetPtr total = screen().at("layout/total"))
        total->setText(std::to_string(s.total));
}

void writeCount() {
    if (const ui::WidgetPtr count = screen().at("top_bar/char_num")) count->setText(countText());
}

// Draws one scroll cell from its entry, which holds a badge id or `kCapacityCell`. It runs again
// on the same cell through `redraw`, so it must undo whatever an earlier drawing left behind.
void fillCell(const ui::WidgetPtr& cell, std::any& entry) {
    const std::int64_t* idp = std::any_cast<std::int64_t>(&entry);
    if (!cell || !idp) return;
    const std::int64_t id = *idp;
    const bool capacity = id == kCapacityCell;
    // Everything is hidden first and only the parts this entry needs are shown again. Without this
    // a badge that was just unmarked would keep its overlay.
    for (const NodePtr& part : cell->children()) part->setVisible(false);
    if (const ui::WidgetPtr add = child(cell, "add_icon")) add->setVisible(capacity);
    if (capacity) return;
    const Json* record = badgeRecord::recordOf(id);
    const templateRow* row = badgeRecord::templateOf(id);
    // A badge whose record or template row is gone leaves a blank cell.
    if (!record || !row) return;
    for (const char* name :
         {"Image_17", "quality", "quality_num", "lv", "lv_Image", "badge_tmp", "nature_icon"})
        if (const ui::WidgetPtr part = child(cell, name)) part->setVisible(true);
    if (const ui::WidgetPtr level = child(cell, "lv")) level->setText(std::to_string(lvOf(id)));
    if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "nature_icon")))
        frame->loadTexture(badgeData::elementFrame(row->integer("factions")));
    if (const ui::WidgetPtr stars = child(cell, "quality_num"))
        stars->setText(std::to_string(row->integer("quality")));
    if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "badge_tmp")))
        picture->loadTexture(badgeData::circleIcon(*row));
    const ui::WidgetPtr overlay = child(cell, "disable_layout");
    const ui::WidgetPtr overlayLabel = child(overlay, "label");
    // Team membership takes precedence over a sale mark: both use the same overlay, but only the
    // team case shows the label on it.
    if (inTeam(id)) {
        if (overlay) overlay->setVisible(true);
        if (overlayLabel) {
            overlayLabel->setVisible(true);
            overlayLabel->setText(kInTeamText);
        }
    } else if (badgeMarks::isDisabled(id)) {
        if (overlay) overlay->setVisible(true);
        if (overlayLabel) overlayLabel->setVisible(false);
    }
    // A badge serving a role blinks its mark.
    if (const ui::WidgetPtr mark = child(cell, "img_1")) {
        // Stops the earlier blink before starting another, otherwise each redraw of the cell would
        // stack one more action on the mark.
        mark->stopAllActions();
        if (badgeMarks::of(id).roleId > 0) badgeGrid::blink(mark);
    }
}

// Refreshes a single cell without rebuilding the list. It relies on the `handleId` that
// `buildList` assigned; a badge with no marks or with handle 0 has no cell and is skipped.
void redraw(std::int64_t id) {
    const badgeGrid::Grid& g = state().grid;
    const badgeMarks::Marks* m = badgeMarks::find(id);
    if (!g.scroll || !m || m->handleId == 0) return;
    g.scroll->updateItem(static_cast<int>(m->handleId), std::any(id));
}

void shake(std::int64_t id) { badgeGrid::shake(state().grid, id); }

// Copies the player's lock table into the marks of every owned badge, clearing the flag where the
// lock is gone. Taps and the lock refresh read the marks, so this has to run before them.
void markLocks() {
    auto& user = userdata::data();
    for (const auto& [id, record] : user.BadgeList) {
        (void)record;
        badgeMarks::of(id).isLocked = user.badgeLockHash.count(id) > 0;
    }
}

// The list from the records (badges away on exploration left out) and the grid from the list,
// with the capacity cell last.
void buildList() {
    badgeGrid::Grid& g = state().grid;
    // Exploring badges are filtered by their mark, so `create` has to set `isExplore` before the
    // first call here.
    g.list = badgeGrid::owned("badgeSell", badgeMarks::isExplore, {});
    // The stable sort keeps badges that compare equal in the order they were gathered, so
    // rebuilding from the same records does not shuffle them.
    std::ranges::stable_sort(g.list, sort::badgeSortFunc);
    writeCount();
    // When the grid cannot be emptied the new list and the count stand, but no places are numbered
    // and no cells are made.
    if (!badgeGrid::empty(g)) return;
    badgeGrid::numberPlaces(g.list);
    for (const std::int64_t id : g.list) {
        badgeMarks::Marks& m = badgeMarks::of(id);
        m.sellId = m.index;
        // Cells are filled in list order, so a badge's 1-based place also serves as its
        // scroll-list id. The capacity cell is appended after the badges and shifts none of them:
        // with three badges it is the fourth cell.
        m.handleId = m.index;
    }
    std::vector<std::any> cells = badgeGrid::entriesOf(g.list);
    cells.emplace_back(kCapacityCell);
    badgeGrid::fill(g, cells);
}

void slide(std::string_view path, platform::engine::Vec2 by, bool in) {
    badgeGrid::slide(screen().at(path), by, in);
}

// Drops the sale, exploration and lock flags of owned badges. The `find` check avoids making
// entries for badges that have none, and `isEquip`, the places and the role are left as they are.
void clearMarks() {
    for (const auto& [id, record] : userdata::data().BadgeList) {
        (void)record;
        if (!badgeMarks::find(id)) continue;
        badgeMarks::Marks& m = badgeMarks::of(id);
        m.isDisabled = false;
        m.isExplore = false;
        m.isLocked = false;
    }
}

WidgetDesc panelTree() {
    WidgetDesc result = WidgetDesc::of("ImageView");
    result.add("ok_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onResultOk(); })))
        .add("cancel_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onResultCancel(); })))
        .add("item_layout", WidgetDesc::of("Layout"))
        .add("item_tmp", WidgetDesc::of("ImageView"));
    return WidgetDesc::root().add("layout", WidgetDesc::of("ImageView")).add("result_layout", result);
}

// The ids the confirmation panel is showing. They are a copy of the sale list, so what
// `onResultOk` sends is what the player saw, even if `sellList` changes in the meantime.
std::vector<std::int64_t>& panelItems() {
    static std::vector<std::int64_t> ids;
    return ids;
}

void openPanel() {
    kit::Popup& p = panel();
    // The popup object is reused for each confirmation, so one still open is closed before its
    // fields are set again.
    kit::close(p);
    p.layout = kAlertLayout;
    p.name = "badge_sell_alert";
    p.z = kAlertZOrder;
    p.dimmer = "layout";
    p.panel = "result_layout";
    // The back action counts as a cancel and leaves the sale marks in place.
    p.back = kit::onRelease([] { onResultCancel(); });
    p.panelEntrance = [](const NodePtr& node) {
        // Unfolds downwards from a line, overshoots a little and settles.
        node->setScale(1, 0);
        node->runAction(action::sequence(
            {action::easeOut(action::scaleTo(kPanelGrowSeconds, 1, kPanelOvershoot), 2),
             action::scaleTo(kPanelSettleSeconds, 1, 1)}));
    };
    if (!kit::open(p, panelTree())) return;
    // Taken only after the popup has opened, so a failed opening leaves the earlier ids untouched.
    panelItems() = state().sellList;
    const ui::WidgetPtr result = kit::need(p.widget, "result_layout");
    const ui::WidgetPtr area = kit::need(p.widget, "result_layout/item_layout");
    const ui::WidgetPtr templ = kit::need(p.widget, "result_layout/item_tmp");
    if (!result || !area || !templ) return;
    const std::size_t n = panelItems().size();
    // Has to come before the loop: it hides the template, sizes the box for all items and yields
    // the measures that `centre` works from.
    const PanelFrame frame = sizePanel(result, area, templ, n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int64_t id = panelItems()[k];
        const ui::WidgetPtr item = templ->clone();
        // The clone copies the template's hidden state, set by `sizePanel`, so it has to be shown
        // explicitly.
        item->setVisible(true);
        item->setName("item_" + std::to_string(k + 1));
        item->setPosition(frame.centre(k + 1));
        if (const templateRow* t = badgeRecord::templateOf(id)) {
            // Inside this branch `frame` is the item's picture and hides the panel measures of the
            // same name; the position is therefore set above.
            if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(item))
                frame->loadTexture(badgeData::elementFrame(t->integer("factions")));
            if (const ui::WidgetPtr stars = child(item, "quality_num"))
                stars->setText(std::to_string(t->integer("quality")));
            if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(child(item, "img")))
                picture->loadTexture(badgeData::circleIcon(*t));
        }
        if (const ui::WidgetPtr label = child(item, "label"))
            label->setText("Lv " + std::to_string(lvOf(id)));
        area->addChild(item);
    }
}

Json quickCardInfo(std::int64_t id) { return badgeRecord::pageInfo(id); }

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return badgeGrid::isOpen(state().grid); }

bool inTeam(std::int64_t id) { return sort::inTeam(id); }

std::string countText() { return "幻神数量：" + std::to_string(state().grid.list.size()); }

// Builds the screen hidden and returns its root, or null when the layout does not load. The order
// matters: flags are cleared, then set from the records, then the scroll list is made, and only
// then can `buildList` filter, number and fill. `onEnter` makes the root visible.
NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget) {
    State& s = state();
    // One state serves the screen, so an open one is torn down before its fields are overwritten.
    if (isOpen()) exit();
    s.host = parentModule;
    s.onlyWidget = onlyWidget;
    const NodePtr root = badgeGrid::load(s.grid, screen().life, parent, kLayout, tree(), kZOrder);
    if (!root) return nullptr;
    subWidget().this_ = root;
    if (const ui::WidgetPtr title = screen().at("top/Label")) title->setText(kTitle);

    // Removes flags left by another badge screen. As `isDisabled` is the sale mark here, this is
    // also what makes the zero count and total below correct.
    clearMarks();
    for (const std::int64_t id : badgeList::exploringIds()) {
        // Checking ownership first keeps `of` from making marks for ids that are not in
        // `BadgeList`.
        if (badgeRecord::recordOf(id)) badgeMarks::of(id).isExplore = true;
    }
    markLocks();
    badgeGrid::markRoles();
    // The capacity cell answers a tap and a long press alike.
    badgeGrid::makeScroll(
        s.grid, {.rowNum = kRowNum,
                 .top = 0,
                 .left = 10,
                 .bottom = 0,
                 .heightOffset = globals::state().Screen.height - kDesignHeight,
                 .width = kCell,
                 .height = kCell,
                 .draw = fillCell,
                 .tap = badgeGrid::byId([](std::int64_t id) {
                     // The capacity cell's id belongs to no badge, so it is routed to the purchase
                     // before any badge lookup.
                     id == kCapacityCell ? onBuy() : badgetClick(id);
                 }),
                 .longPress = badgeGrid::byId([](std::int64_t id) {
                     id == kCapacityCell ? onBuy() : onLongPress(id);
                 })});
    buildList();
    if (const ui::WidgetPtr back = screen().at("back")) {
        const auto size = back->contentSize();
        // Stretches the backdrop by the same amount as the scroll list: on a screen 1136 high it
        // grows by 176.
        back->setContentSize(size.width,
                             size.height + globals::state().Screen.height - kDesignHeight);
    }
    s.count = 0;
    s.total = 0;
    writeBar();
    // Stays hidden until `onEnter`, so the layout is not seen standing in place before it slides
    // in.
    root->setVisible(false);
    screen().life.once([] { badgeGrid::tickerRound(kTicker, 0); }, 0.3);
    // These listeners belong to the screen's `life`, which `exit` ends, so they do not need to be
    // removed one by one.
    screen().life.listen("BADGE_MAX_CNT_CHANGE", [](const std::vector<Json>&) { writeCount(); });
    screen().life.listen("BADGE_LOCK_REFRESH", [](const std::vector<Json>&) { onLockRefresh(); });
    screen().life.listen("ON_BADGE_UNEQUIP_SUCCEED",
                  [](const std::vector<Json>&) { alert::create(kUnequippedText); });
    badgeGrid::takeTouches(s.grid);
    backList::setBackScene(screen().back);
    return root;
}

// Shows the root and slides the parts in, with `func` handed to the title's entrance. On a closed
// screen `func` still runs at once, so a caller waiting for the transition is not left hanging.
void onEnter(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    state().grid.this_->setVisible(true);
    tool::setBackButtonAndEnter(screen().at("top"), screen().at("top/Label"), std::move(func));
    for (const char* path : {"top_bar", "back", "scroll", "scroll_bg"}) slide(path, {0, 900}, true);
    slide("back_btn", {-640, 0}, true);
    slide("guide", {-640, 0}, true);
    main::hideBottomPanel();
    main::hideTopPanel();
}

// Plays the way out only; the nodes and the state remain until `exit`. `func` runs once in each
// case: at once on a closed screen, after the title has moved away, or directly when there is no
// title to animate.
void onExit(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr top = screen().at("top")) {
        top->runAction(action::sequence(
            {action::easeIn(action::moveBy(kEffectTime, {0, 200}), 2), action::callFunc([func] {
                 if (func) func();
             })}));
    } else if (func) {
        func();
    }
    if (const ui::WidgetPtr view = screen().at("scroll"))
        view->runAction(action::fadeOut(kEffectTime));
    for (const char* path : {"top_bar", "back", "scroll", "scroll_bg"}) slide(path, {0, 900}, false);
    slide("back_btn", {-640, 0}, false);
    slide("guide", {-640, 0}, false);
}

// Tears the screen down and does nothing when it is already closed, so `create` and `reset` may
// call it freely. Timers and listeners end first, so none of them can fire into a grid that is
// being emptied.
void exit() {
    State& s = state();
    if (!isOpen()) return;
    screen().life.exit();
    badgeGrid::empty(s.grid);
    clearMarks();
    subWidget().this_.reset();
    badgeGrid::drop(s.grid);
    s.host.reset();
    s.grid.parent.reset();
    badgeGrid::endExit(s.grid, screen().back);
}

void onBack() { badgeGrid::leaveThroughExit<isOpen, onExit, exit>(screen().back, state().host); }

// Toggles a badge's sale mark. The refusals run in a fixed order: a badge in a team or locked is
// ignored after the sound, one wearing equipment leads to the unequip question, and one serving a
// role only shakes.
void badgetClick(std::int64_t id) {
    State& s = state();
    if (!isOpen() || !badgeRecord::recordOf(id)) return;
    AudioEngine::playEffect("system_16");
    if (inTeam(id) || badgeMarks::isLocked(id)) return;
    // Any id other than 0 means the badge wears something. Agreeing just sends the unequip
    // request; the badge is not marked, so the player has to tap it again afterwards.
    if (const std::int64_t equip = firstEquip(id)) {
        alert::Options options;
        options.okStr = "卸载";
        options.cancelStr = "取消";
        options.okFunc = [id, equip] { core::call(logic::interface::badgeUnEquip, id, equip); };
        options.cancelFunc = [] {};
        alert::create(kEquippedText, std::move(options));
        return;
    }
    if (badgeMarks::of(id).roleId > 0) {
        shake(id);
        return;
    }
    badgeMarks::Marks& m = badgeMarks::of(id);
    // The limit applies only to adding a mark. With `kMaxMarks` reached, tapping a marked badge
    // still takes its mark off.
    if (!m.isDisabled && s.count >= kMaxMarks) {
        shake(id);
        return;
    }
    // The mark, the count and the total move together. From 2 badges worth 500, marking one worth
    // 300 gives 3 and 800; tapping it again returns to 2 and 500.
    m.isDisabled = !m.isDisabled;
    s.count += m.isDisabled ? 1 : -1;
    s.total += m.isDisabled ? goldOf(id) : -goldOf(id);
    writeBar();
    redraw(id);
}

// Opens the small card with two actions: toggling the mark and going to the detail page. The first
// goes through `badgetClick`, so the same refusals and limit apply as for a tap.
void onLongPress(std::int64_t id) {
    State& s = state();
    if (!isOpen() || !badgeRecord::recordOf(id)) return;
    // The button's wording is settled when the card opens, from the mark at that moment.
    const std::string name = badgeMarks::isDisabled(id) ? "取消" : "选择";
    badgeSimpleInfo::create(
        quickCardInfo(id), [id] { badgetClick(id); },
        [id] {
            State& st = state();
            // The card's action runs later, when the screen may have closed or the badge may have
            // gone, so both are checked again and the record is read afresh.
            if (!isOpen()) return;
            const Json info = badgeRecord::pageInfo(id);
            if (info.is_null()) return;
            // The grid is hidden, not destroyed, while the detail page is up; its list is still
            // needed by `getBadgeInfoByIndex` for paging.
            st.grid.this_->setVisible(false);
            main::hideTopPanel();
            badgeGrid::openPage(st.grid, info, getBadgeInfoByIndex, onCloseBadgeInfo, false,
                                st.onlyWidget);
        },
        name, "", std::any());
    (void)s;
}

void onBuy() {
    if (isOpen()) badgeGrid::buyPlaces();
}

// Rebuilds the sale list from the marks, so it follows the order of `BadgeList` and not the order
// of the taps. An empty selection gets a notice and no panel.
void onSell() {
    State& s = state();
    if (!isOpen()) return;
    s.sellList.clear();
    for (const auto& [id, record] : userdata::data().BadgeList) {
        (void)record;
        if (badgeMarks::isDisabled(id)) s.sellList.push_back(id);
    }
    if (s.sellList.empty()) {
        alert::create(kNoneMarkedText);
        return;
    }
    openPanel();
}

// Sends the ids and closes the panel. The badges stay in the records and in the grid until
// `onSellBadgeSucceed` removes them. A call with the panel closed sends nothing.
void onResultOk() {
    if (!kit::isOpen(panel())) return;
    Json ids = Json::array();
    for (const std::int64_t id : panelItems()) ids.push_back(id);
    core::call(logic::interface::sellBadge, ids);
    kit::close(panel());
}

void onResultCancel() { kit::close(panel()); }

bool panelOpen() { return kit::isOpen(panel()); }

NodePtr panelBox() { return panelOpen() ? kit::need(panel().widget, "result_layout") : nullptr; }

std::vector<std::int64_t> panelIds() { return panelOpen() ? panelItems() : std::vector<std::int64_t>{}; }

// Counts the items in each row of the open panel, top row first. Items of a row get their height
// from the same calculation and so share an exact `y`, and the map is ordered from the greatest
// down.
std::vector<int> panelRows() {
    std::vector<int> rows;
    if (!panelOpen()) return rows;
    const ui::WidgetPtr area = kit::need(panel().widget, "result_layout/item_layout");
    if (!area) return rows;
    std::map<double, int, std::greater<>> byY;
    for (const NodePtr& item : area->children()) ++byY[item->position().y];
    for (const auto& [y, n] : byY) rows.push_back(n);
    return rows;
}

// Gives the middle of item `k`, counted from 1; 0 would wrap around in the unsigned subtraction.
// Heights are measured from the bottom edge: with items 100 high in two rows, `h` is 208, the
// first row sits at 158 and the second at 50.
platform::engine::Vec2 PanelFrame::centre(std::size_t k) const {
    const auto column = static_cast<double>((k - 1) % kItemsPerRow + 1);
    const auto row = static_cast<double>((k - 1) / kItemsPerRow + 1);
    return {column * gap + (column - 1) * itemW + itemW / 2,
            h - (row - 1) * (kItemGap + itemH) - itemH / 2};
}

// Hides the template and fits the panel to `n` items, which must be at least 1; `onSell` turns an
// empty list away beforehand. Two rows of items 100 high need 2 * 100 + 8 = 208, which makes the
// outer box 423 high.
PanelFrame sizePanel(const ui::WidgetPtr& result, const ui::WidgetPtr& area,
                     const ui::WidgetPtr& templ, std::size_t n) {
    PanelFrame frame;
    templ->setVisible(false);
    // Rounds up in whole numbers before the conversion, so one item beyond a full row opens
    // another row.
    const auto rows = static_cast<double>((n + kItemsPerRow - 1) / kItemsPerRow);
    frame.itemW = templ->contentSize().width;
    frame.itemH = templ->contentSize().height;
    frame.h = rows * frame.itemH + (rows - 1) * kItemGap;
    result->setContentSize(600, 215 + frame.h);
    area->setContentSize(kItemAreaWidth, frame.h);
    // The width left over by a full row is shared equally between the gaps, including the one at
    // each edge, which makes one gap more than there are items.
    frame.gap = (kItemAreaWidth - kItemsPerRow * frame.itemW) / (kItemsPerRow + 1);
    return frame;
}

void onSellBadgeSucceed(const Json& idList) {
    State& s = state();
    if (!isOpen()) return;
    // A set, so an id listed twice is handled once; entries that are not whole numbers are passed
    // over.
    std::set<std::int64_t> sold;
    if (idList.is_array()) {
        for (const Json& entry : idList) {
            if (const auto id = wholeNumber(entry)) sold.insert(*id);
        }
    }
    for (const std::int64_t id : sold) userdata::data().BadgeList.erase(id);
    // Has to follow the erasing, because it judges marks by what is still in `BadgeList`, and to
    // precede the rebuild, which numbers the remaining badges.
    badgeMarks::prune();
    buildList();
    s.count = 0;
    s.total = 0;
    writeBar();
    writeCount();
}

// Brings the lock flags up to date and withdraws the sale mark of any badge that is now locked,
// taking its gold off the total. With 3 marked for 800, locking one worth 300 leaves 2 and 500.
void onLockRefresh() {
    State& s = state();
    if (!isOpen()) return;
    markLocks();
    for (const auto& [id, record] : userdata::data().BadgeList) {
        (void)record;
        badgeMarks::Marks& m = badgeMarks::of(id);
        if (m.isLocked && m.isDisabled) {
            m.isDisabled = false;
            s.count -= 1;
            s.total -= goldOf(id);
        }
    }
    // Redraws all cells after the marks are settled, so a badge unmarked above loses its overlay.
    buildList();
    writeBar();
}

Json getBadgeInfoByIndex(std::int64_t index) { return badgeGrid::pageAt(state().grid, index); }

void onCloseBadgeInfo() { badgeGrid::pageClosed(state().grid); }

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    // Filled in on the first call only. Later calls return the same object, so the `this_` that
    // `create` stored is kept.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& host,
                           const std::vector<std::any>& args) {
            // The first extra argument is `onlyWidget`; when it is absent or of another type,
            // false is used.
            return create(parent, host, kit::argAt<bool>(args, 0).value_or(false));
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

// Returns the unit to its starting state whether or not the screen is open. Since `exit` stops
// early on a closed screen, the timers, lists and sums are cleared here again, along with the
// panel and the stored widget trees, which `exit` does not handle itself.
void reset() {
    exit();
    kit::close(panel());
    screen().life.exit();
    panelItems().clear();
    panel().widget = tool::WidgetDesc{};
    state().grid.list.clear();
    state().sellList.clear();
    state().count = 0;
    state().total = 0;
    state().grid.widget = tool::WidgetDesc{};
}

TAVO_RESET(reset);

}  // namespace scene::badgeSell
