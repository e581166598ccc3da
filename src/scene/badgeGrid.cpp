// The badge grid screens' shared record and steps; see badgeGrid.h.
#include "scene/badgeGrid.h"

#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/consume.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/badgeCell.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/buy.h"
#include "scene/sortSetting.h"

namespace scene::badgeGrid {
namespace {

namespace action = platform::engine::action;
using common::template_::templateRow;

// One sort choice shared by all screens that use these steps. It lives outside the Grid record, so
// it survives closing a screen; reset puts it back to 1.
std::int64_t& choice() {
    static std::int64_t c = 1;
    return c;
}

// Whether operating activity 3 (double places for the same price) runs.
bool doublePlaces() {
    const auto& activities = logic::userdata::data().operatingActivities;
    const auto found = activities.find(3);
    // A missing entry, or a "running" field that is absent or not a boolean, counts as not
    // running.
    if (found == activities.end() || !found->second.is_object()) return false;
    const Json running = found->second.value("running", Json());
    return running.is_boolean() && running.get<bool>();
}

}  // namespace

bool isOpen(const Grid& grid) { return grid.this_ != nullptr; }

ui::WidgetPtr at(const Grid& grid, std::string_view path) {
    if (!grid.this_) return nullptr;
    return kit::need(grid.widget, path);
}

// Null for a null parent, and also when the child exists but is not a widget.
ui::WidgetPtr child(const ui::WidgetPtr& parent, std::string_view name) {
    return parent ? std::dynamic_pointer_cast<ui::Widget>(parent->childByName(name)) : nullptr;
}

void show(const ui::WidgetPtr& widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

// Changes the height and keeps the width; a negative amount shrinks the widget.
void grow(const ui::WidgetPtr& widget, double by) {
    if (!widget) return;
    const auto size = widget->contentSize();
    widget->setContentSize(size.width, size.height + by);
}

tool::WidgetDesc scrollBackTree() {
    tool::WidgetDesc scrollBg = tool::WidgetDesc::of("ImageView");
    scrollBg.add("scroll_bar", tool::WidgetDesc::of("ImageView"));
    return scrollBg;
}

tool::WidgetDesc countBarTree() {
    tool::WidgetDesc ticker = tool::WidgetDesc::of("Layout");
    ticker.add("label", tool::WidgetDesc::of("Label"));
    tool::WidgetDesc bottom = tool::WidgetDesc::of("Layout");
    bottom.add("char_num", tool::WidgetDesc::of("Label")).add("layout", ticker);
    return bottom;
}

// button is captured by reference and read at the moment of the tap. The caller can fill it after
// the tree is built, as setButton does, but the variable has to outlive the widgets. An empty
// function makes the tap do nothing.
tool::WidgetDesc embeddedTree(const backList::TouchFn& button, bool keepRootSize) {
    using tool::WidgetDesc;
    WidgetDesc bg = WidgetDesc::of("ImageView");
    bg.add("btn", WidgetDesc::of("Button").func(backList::TouchFn(
                      [&button](const backList::TouchArgs& a) {
                          if (button) button(a);
                      })));
    WidgetDesc sortBtn =
        WidgetDesc::of("Button").func(kit::onRelease([] { sortSetting::create(); }));
    sortBtn.add("text", WidgetDesc::of("Label")).add("text2", WidgetDesc::of("Label"));
    WidgetDesc root = WidgetDesc::root();
    if (keepRootSize) root.noSizeChange();
    root.add("badgelist_bg", bg)
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", scrollBackTree())
        .add("badge_tmp", WidgetDesc::of("ImageView"))
        .add("bottom_bar", countBarTree())
        .add("sort_btn", sortBtn);
    return root;
}

NodePtr load(Grid& grid, kit::ScreenLife& life, const NodePtr& parent, const char* layout,
             tool::WidgetDesc tree, std::optional<int> z, bool onlyWidget) {
    grid.parent = parent;
    // The tree moves into the record before loading, so the widgets are bound in the copy that
    // at() searches later.
    grid.widget = std::move(tree);
    grid.this_ = tool::loadWidget(layout, grid.widget, parent, z, onlyWidget);
    life.attach(grid.this_);
    return grid.this_;
}

void takeTouches(const Grid& grid) {
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(grid.this_))
        root->setTouchEnabled(true);
}

void drop(Grid& grid) {
    // The record's pointer is emptied first, so isOpen is already false while the root is taken
    // off its parent.
    const NodePtr root = std::exchange(grid.this_, nullptr);
    if (root) {
        root->stopAllActions();
        root->removeFromParent();
    }
    tool::cleanWidgetRef(grid.widget);
    grid.scroll.reset();
    grid.list.clear();
}

// The order matters: the cells are removed while the scroll still exists, and the marks are
// cleared while the list still names their badges. drop, which comes last, empties both.
void close(Grid& grid, kit::ScreenLife& life) {
    closePage(grid);
    life.exit();
    empty(grid);
    badgeMarks::clearFlags();
    for (const std::int64_t id : grid.list) {
        badgeMarks::of(id).index = 0;
        badgeMarks::of(id).handleId = 0;
    }
    drop(grid);
}

// Either the host closes the screen or closeSelf does, never both. The host counts when it holds a
// non-empty function of exactly that type. The handler goes first, so the back key cannot start a
// second closing.
void leave(const backList::backHandler& handler, const std::any& host, void (*closeSelf)()) {
    backList::removeList(handler);
    const auto* takeBack = std::any_cast<std::function<void()>>(&host);
    if (!takeBack || !*takeBack) {
        closeSelf();
        return;
    }
    // Copied because host may belong to the record that the call empties; the function has to stay
    // alive while it runs.
    const std::function<void()> call = *takeBack;  // the host's close exits the screen and its host
    call();
}

void endExit(Grid& grid, const backList::backHandler& back) {
    backList::removeList(back);
    closePage(grid);
}

// Unlike close, this leaves the record, its list and the badge marks as they are.
void forget(Grid& grid, kit::ScreenLife& life, sceneManager::SubWidgetModule& module) {
    life.exit();
    if (grid.this_) grid.this_->removeFromParent();
    module.this_ = nullptr;
}

// cells.under is put straight in front of the names, so a nested prefix has to end in a slash;
// badge_tmp is looked up at the root without it. If the view is missing no scroll is made, and
// empty, fill and shake then do nothing.
void makeScroll(Grid& grid, const Cells& cells) {
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at(grid, cells.under + "scroll"));
    if (!view) return;
    auto config = std::make_shared<ScrollConfig>();
    config->scroll.rowNum = cells.rowNum;
    config->scroll.emptySize = {cells.top, cells.bottom, cells.left};
    config->scroll.heightOffset = cells.heightOffset;
    config->item.size = {cells.width, cells.height};
    config->func.itemSetFunc = cells.draw;
    config->func.itemClick = cells.tap;
    config->func.itemLongPress = cells.longPress;
    grid.scroll = widget::scrollListV2::create(view, at(grid, cells.under + "scroll_bg/scroll_bar"),
                                               at(grid, cells.under + "scroll_bg"),
                                               at(grid, "badge_tmp"), config);
}

std::function<void(std::any& entry)> byId(void (*answer)(std::int64_t id)) {
    return [answer](std::any& entry) {
        if (const auto* id = std::any_cast<std::int64_t>(&entry)) answer(*id);
    };
}

// Empty for an entry that is no id, a badge no longer owned or one without a template row. The
// result holds pointers, not copies, so it should be used before the badge list changes.
std::optional<CellBadge> cellBadge(const std::any& entry) {
    const auto* id = std::any_cast<std::int64_t>(&entry);
    const Json* record = id ? badgeRecord::recordOf(*id) : nullptr;
    const common::template_::templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    if (!row) return std::nullopt;
    return CellBadge{*id, record, row};
}

// Drawing stops before the cells go, so none is added during the removal. The result tells whether
// there was a scroll at all.
bool empty(Grid& grid) {
    if (!grid.scroll) return false;
    grid.scroll->stopDraw();
    grid.scroll->removeAllItem();
    return true;
}

void fill(Grid& grid, const std::vector<std::any>& entries) {
    if (!grid.scroll) return;
    // Handles count from 1 in the order of the entries, and each fill starts again at 1. Old cells
    // have to be removed first, or two would share a number.
    int handle = 0;
    for (const std::any& entry : entries) grid.scroll->addNewItem(++handle, entry);
    grid.scroll->draw();
}

std::vector<std::any> entriesOf(const std::vector<std::int64_t>& ids) {
    // Each id is stored as std::int64_t, the exact type byId and cellBadge ask for; an entry of
    // another integer type would be ignored there.
    return std::vector<std::any>(ids.begin(), ids.end());
}

std::vector<std::int64_t> owned(const char* who, const std::function<bool(std::int64_t id)>& away,
                                const std::function<bool(const templateRow&)>& keep) {
    std::vector<std::int64_t> ids;
    for (const auto& [id, record] : logic::userdata::data().BadgeList) {
        // Asked before the template lookup, so a badge that is away is passed over without a log
        // line. An empty away or keep means no such filter.
        if (away && away(id)) continue;
        const templateRow* row = badgeRecord::templateOf(record);
        if (!row) {
            common::system::core::print(std::string(who) + ": badge", id,
                                        "has no template row; not listed");
            continue;
        }
        if (!keep || keep(*row)) ids.push_back(id);
    }
    return ids;
}

// Type 1 is listed regardless of the flags, 2 and 3 when their flag is set, and other types not at
// all.
bool listedType(const templateRow& row, bool type2, bool type3) {
    const std::int64_t type = row.integer("badgeType");
    return type == 1 || (type == 2 && type2) || (type == 3 && type3);
}

// Places count from 1, so 0 stays free for "not in the list", the value close writes back.
void numberPlaces(const std::vector<std::int64_t>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        badgeMarks::of(list[i]).index = static_cast<std::int64_t>(i) + 1;
}

void markRoles() {
    auto& user = logic::userdata::data();
    // All roles are wiped before the teams are read, so a badge taken out of its team does not
    // keep the old role.
    for (const auto& [id, record] : user.BadgeList) {
        (void)record;
        badgeMarks::of(id).roleId = 0;
    }
    for (const auto& [teamId, slots] : user.teamInfo) {
        (void)teamId;
        for (const auto& [slot, entry] : slots) {
            // Slots outside 1 to 3 are skipped, and so are entries whose role or badge is no
            // longer owned. If a badge stands in two teams, the one read later wins.
            if (slot < 1 || slot > 3 || !entry.badge) continue;
            if (user.RoleList.count(entry.role) && user.BadgeList.count(*entry.badge))
                badgeMarks::of(*entry.badge).roleId = entry.role;
        }
    }
}

void openPage(Grid& grid, const Json& info, Json (*byIndex)(std::int64_t index),
              void (*onClose)(), bool isEquip, bool onlyWidget) {
    // Remembers that this grid opened the page, so closePage leaves alone a page it did not open.
    grid.pageOpen = true;
    badge_info::create(grid.parent, info, badgeRecord::pagingOpener(byIndex, onClose), true,
                       isEquip, {}, onlyWidget);
}

void pageClosed(Grid& grid) {
    grid.pageOpen = false;
    if (grid.this_) grid.this_->setVisible(true);
}

void closePage(Grid& grid) {
    if (!grid.pageOpen) return;
    // Lowered before the page exits, so a call that comes back here during the exit returns at
    // once.
    grid.pageOpen = false;
    badge_info::exit();
}

Json pageAt(const Grid& grid, std::int64_t index) {
    return badgeRecord::pageInfoAt(grid.list, index);
}

// Shows one tip and starts the next round from its own last action. The label and the tips are
// fetched anew each round, so changed tips are picked up, and the chain ends when the label is
// gone or the list is empty. With three tips, round 3 shows the first again.
void tickerRound(const Ticker& ticker, std::size_t round) {
    const ui::WidgetPtr label = ticker.label();
    const std::vector<std::string>& tips = ticker.tips();
    if (!label || tips.empty()) return;
    const std::size_t n = round % tips.size();
    label->stopAllActions();
    label->setPosition(ticker.from.x, ticker.from.y);
    label->setText(tips[n]);
    const double w = label->contentSize().width;
    label->runAction(action::sequence(
        {action::easeOut(action::moveTo(0.3, {12, ticker.from.y}), 2), action::delay(0.5),
         action::moveTo(0.5 * w / 24, {-w, ticker.outY}),
         action::callFunc([ticker, n] { tickerRound(ticker, n + 1); })}));
}

void blink(const ui::WidgetPtr& mark) {
    if (!mark) return;
    mark->setVisible(true);
    mark->setOpacity(0);
    // After a pause of 0.1 s one blink takes 0.8 s and repeats until the mark's actions are
    // stopped.
    mark->runAction(action::sequence(
        {action::delay(0.1),
         action::repeatForever(action::sequence(
             {action::fadeIn(0.2), action::delay(0.4), action::fadeOut(0.2)}))}));
}

void shake(const Grid& grid, std::int64_t id) {
    if (!grid.scroll) return;
    const badgeMarks::Marks* m = badgeMarks::find(id);
    // handleId 0 means that the badge has no cell in the list, so there is nothing to shake.
    if (!m || m->handleId == 0) return;
    grid.scroll->effectWithObj(static_cast<int>(m->handleId), [](const ui::WidgetPtr& cell) {
        cell->setRotation(0);
        cell->runAction(action::sequence(
            {action::rotateTo(0.1, 15), action::rotateTo(0.1, -15), action::rotateTo(0.1, 0)}));
    });
}

// On the way in, the present position is the resting place and by is the offset the node starts
// from. On the way out, by is the distance it travels. easedOut matters for the way out alone.
void slide(const NodePtr& node, platform::engine::Vec2 by, bool in, double seconds,
           bool easedOut) {
    if (!node) return;
    if (in) {
        const platform::engine::Vec2 rest = node->position();
        node->setPosition(rest.x + by.x, rest.y + by.y);
        node->runAction(action::easeOut(action::moveTo(seconds, rest), 2));
    } else if (easedOut) {
        node->runAction(action::easeIn(action::moveBy(seconds, by), 2));
    } else {
        node->runAction(action::moveBy(seconds, by));
    }
}

std::int64_t sortType() { return choice(); }

// Stores the choice and nothing more; the labels and the grid are not redrawn here.
void setSortType(std::int64_t type) { choice() = type; }

void sortLabels(const Grid& grid, const std::string& under, double maxWidth) {
    const std::string text = sortSetting::badgeLabel(choice());
    for (const char* label : {"sort_btn/text", "sort_btn/text2"})
        badgeCell::fitLabel(at(grid, under + label), text, maxWidth);
}

void listenSort(kit::ScreenLife& life, const Grid& grid, void (*rebuild)()) {
    // The grid is captured by reference and has to outlive the listener. The new type is stored
    // before rebuild runs, so the rebuild sorts by it; an event without a whole number, or for a
    // closed grid, is ignored.
    life.listen(sortSetting::kSortChanged, [&grid, rebuild](const std::vector<Json>& args) {
        const auto type = args.empty() ? std::nullopt : common::template_::wholeNumber(args[0]);
        if (!type || !isOpen(grid)) return;
        choice() = *type;
        rebuild();
    });
}

// slot is the variable the button's tap reads, the one given to embeddedTree. An empty title hides
// and disables the button and leaves slot unchanged.
void setButton(const Grid& grid, std::string_view path, const std::string& title,
               backList::TouchFn handler, backList::TouchFn& slot) {
    const auto button = std::dynamic_pointer_cast<ui::Button>(at(grid, path));
    if (!button) return;
    if (title.empty()) {
        button->setVisible(false);
        button->setTouchEnabled(false);
        return;
    }
    button->setVisible(true);
    button->setTouchEnabled(true);
    button->setTitleText(title);
    slot = std::move(handler);
}

// With an empty prefix, 37 badges and room for 50 this gives "37/50".
std::string countText(const std::string& prefix, std::size_t n) {
    return prefix + std::to_string(n) + "/" +
           std::to_string(logic::userdata::data().UserInfo.badgeMaxCnt());
}

void buyPlaces() {
    // Every owned badge counts, the ones away on exploration too.
    const std::size_t owned = logic::userdata::data().BadgeList.size();
    buy::create("道具包裹扩充", "现有包裹数量",
                countText("", owned),
                std::string("此次操作将增加") + (doublePlaces() ? "10" : "5") + "个包裹容量",
                common::template_::data::consume::bagPlaces, [] {
                    common::system::core::call(logic::interface::buyMaxBadgeCnt);
                });
}

void reset() { choice() = 1; }

TAVO_RESET(reset);

}  // namespace scene::badgeGrid
