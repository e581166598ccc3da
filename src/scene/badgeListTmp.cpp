// The older badge grid; see badgeListTmp.h.
#include "scene/badgeListTmp.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/badgeChoose.h"
#include "scene/badgeCell.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/equipChoose.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "scene/tool_utils.h"

namespace scene::badgeListTmp {
namespace {

using badgeGrid::child;
using badgeGrid::show;
using common::template_::templateRow;

constexpr int kZ = 106;
// Screen height at which the grid does not grow, given no offset and no equipment mode; create
// adds the difference to the root, the background and the list.
constexpr double kBaseHeight = 850;
constexpr double kEquipExtra = 90;
constexpr double kSlide = 1000;

badgeGrid::Grid& grid() { return state().grid; }
// The open grid's timers and listeners and its lookups.
kit::Screen& screen() { return badgeGrid::screenOf<grid>(); }

// Level, frame, stars and picture, reloaded on every draw; the equipment overlay while choosing
// for equipment; no other mark.
void drawCell(const ui::WidgetPtr& cell, std::any& entry) {
    const std::optional<badgeGrid::CellBadge> badge = badgeGrid::cellBadge(entry);
    if (!cell || !badge) return;
    const Json* record = badge->record;
    const templateRow* row = badge->row;
    const auto lv = badgeRecord::levelOf(*record);
    badgeCell::paintFace(cell, *row, lv.lv);
    // Cells may still carry a running action from before, so each mark is stopped and then hidden;
    // none is shown again here.
    for (const char* name : {"img_1", "img_2", "img_3", "img_4", "streng_material",
                             "upgrade_material", "upgrade_enable"}) {
        if (const ui::WidgetPtr mark = child(cell, name)) {
            mark->stopAllActions();
            mark->setVisible(false);
        }
    }
    const ui::WidgetPtr overlay = child(cell, "disable_layout");
    const auto image = std::dynamic_pointer_cast<ui::ImageView>(child(overlay, "image"));
    // Both conditions are needed: outside the equipment choice a badge wearing equipment shows no
    // overlay. The overlay is set on every draw, shown or hidden, so a reused cell does not keep
    // the previous badge's.
    const bool equipped = settings().isToEquip && badgeChoose::wearsEquipment(*record);
    show(overlay, equipped);
    show(image, equipped);
    if (equipped && image) image->loadTexture(kEquipImage);
    show(child(overlay, "label"), false);
}

// Rebuilds everything from the current records, host and settings. It runs on create, on a sort
// change, on a refresh and when the equipment choice closes.
void buildList() {
    badgeGrid::Grid& g = state().grid;
    badgeMarks::prune();
    badgeGrid::sortLabels(g, "", badgeList::kLabelWidth);
    g.list = selection(state().host, settings());
    // Counts all listed badges, including those that get no cell below: with 12 listed and 2 of
    // them serving a role, the text says 12 while 10 cells appear, unless `isStreng` is set.
    if (const ui::WidgetPtr count = screen().at("bottom_bar/char_num"))
        count->setText(badgeList::countText(g.list.size()));
    // Numbers the whole list, not just the cells, and paging in the detail page uses that same
    // list, so it can reach badges without a cell.
    badgeGrid::numberPlaces(g.list);
    if (!badgeGrid::empty(g)) return;
    // A badge serving a role gets no cell unless the host strengthens.
    std::vector<std::any> cells;
    for (const std::int64_t id : g.list) {
        if (!hasCell(id, settings())) continue;
        cells.emplace_back(id);
        // Taken after the append, so it is the cell's position counted from 1. For a list A, B, C
        // where B is skipped, A gets 1 and C gets 2; B's handle is not written here.
        badgeMarks::of(id).handleId = static_cast<std::int64_t>(cells.size());
    }
    badgeGrid::fill(g, cells);
}

// The grid and its host are hidden and shown together around a page. Either may be absent, as a
// host need not supply a root.
void showRoots(bool shown) {
    const State& s = state();
    if (s.grid.this_) s.grid.this_->setVisible(shown);
    if (s.host.this_) s.host.this_->setVisible(shown);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

Settings& settings() { return state().settings; }

bool isOpen() { return badgeGrid::isOpen(state().grid); }

// Depends only on its arguments, the user's records and the sort choice. View 3 lists nothing. An
// empty view equals neither 2 nor 3, so such a host gets the plain type filter and the usual
// order.
std::vector<std::int64_t> selection(const badgeList::Host& host, const Settings& settings) {
    if (host.view == 3) return {};
    const std::vector<std::int64_t> exploring = badgeList::exploringIds();
    // The two conditions point opposite ways: the first is true for a badge to leave out, the
    // second for a template row to keep. View 2 also drops rows whose `nextBadge` is 0 or less, as
    // they have nothing to turn into.
    std::vector<std::int64_t> ids = badgeGrid::owned(
        "badgeListTmp",
        [&exploring](std::int64_t id) { return std::ranges::find(exploring, id) != exploring.end(); },
        [&host, &settings](const templateRow& row) {
            return badgeGrid::listedType(row, settings.isBadgeType2, settings.isBadgeType3) &&
                   !(host.view == 2 && row.integer("nextBadge") <= 0);
        });
    // Stable, so badges that compare equal keep the order in which they were collected.
    std::ranges::stable_sort(ids, host.view == 2 ? sort::badgeEvoSortFunc : sort::badgeSortFunc);
    return ids;
}

// With `isStreng` off, a badge whose marked role is 7 gets no cell, while one with role 0 or
// without marks does. With it on, every badge does.
bool hasCell(std::int64_t id, const Settings& settings) {
    const badgeMarks::Marks* marks = badgeMarks::find(id);
    return settings.isStreng || !marks || marks->roleId <= 0;
}

namespace {

Json getBadgeInfoByIndex(std::int64_t index) { return badgeGrid::pageAt(state().grid, index); }

void onCloseBadgeInfo() {
    State& s = state();
    // The flag is cleared and both roots are shown before the host's callback, so the host acts on
    // a grid that is back on screen.
    s.grid.pageOpen = false;
    showRoots(true);
    if (s.host.onCloseBadgeInfo) s.host.onCloseBadgeInfo();
}

// Any badge, whatever its flags: the equipment choice while choosing for equipment, else the
// detail page.
void onTap(std::int64_t id) {
    State& s = state();
    if (!isOpen()) return;
    // Looked up first: hiding the roots for a badge without a record would leave nothing on screen
    // and no page whose closing brings them back.
    const Json info = badgeRecord::pageInfo(id);
    if (info.is_null()) return;
    AudioEngine::playEffect("system_16");
    showRoots(false);
    if (settings().isToEquip) {
        // Lets onCloseEquipChoose tell a close it is waiting for from a stray one. The choice is
        // opened on the grid's parent, since the grid's own root has just been hidden.
        s.equipOpen = true;
        equipChoose::create(s.grid.parent, {onCloseEquipChoose}, id);
        return;
    }
    badgeGrid::openPage(s.grid, info, getBadgeInfoByIndex, onCloseBadgeInfo, true, s.onlyWidget);
}

void showInfo(std::int64_t) {}

// Clears host, target, button handler and flags but carries the settings over. Hosts write those
// before create, and create itself calls exit when a grid is open, so dropping them here would
// lose what was just written.
void exit() {
    badgeGrid::close(state().grid, screen().life);
    const Settings kept = state().settings;
    state() = State{};
    state().settings = kept;
}

NodePtr create(const NodePtr& parent, badgeList::Host host, double offsetY, bool onlyWidget) {
    State& s = state();
    // Comes before the new host is stored, since exit replaces the whole state. The reference `s`
    // stays valid because the state is assigned in place.
    if (isOpen()) exit();
    s.host = std::move(host);
    s.onlyWidget = onlyWidget;
    s.target.reset();
    s.entered = false;
    // The root keeps the layout's size and grows with its background below: fitted to the screen
    // by the loader as well, it grew twice on a tall screen and stood taller than the screen.
    const NodePtr root =
        badgeGrid::load(s.grid, screen().life, parent, badgeList::kLayout,
                        badgeGrid::embeddedTree(s.btnHandler, true), kZ, onlyWidget);
    const double extra = settings().isToEquip ? kEquipExtra : 0;
    // On a screen 1136 high with no offset this is 1136 - 850 = 286, and 376 in equipment mode.
    const double growth = globals::state().Screen.height - kBaseHeight + offsetY + extra;
    badgeGrid::grow(screen().at("badgelist_bg"), growth);
    badgeGrid::grow(std::dynamic_pointer_cast<ui::Widget>(root), growth);
    // The equipment mode's extra height goes below the grid: its top stays where it was.
    if (extra > 0) {
        // Growing by `extra` lifts the top edge by the share above the anchor, so the root goes
        // down by that much: 45 of the 90 for an anchor at 0.5, all 90 for one at 0, nothing for
        // one at 1.
        const double below = extra * (1 - root->anchorPoint().y);
        root->setPosition(root->position().x, root->position().y - below);
    }
    // The action and sort buttons stand above the list's upper edge, which moves with its height.
    for (const char* path : {"badgelist_bg/btn", "sort_btn"}) {
        if (const ui::WidgetPtr button = screen().at(path))
            button->setPosition(button->position().x, button->position().y + growth);
    }
    show(screen().at("bottom_bar/layout"), false);  // no tip line here

    // A long press is answered, and does nothing.
    badgeGrid::makeScroll(s.grid, {.left = 10,
                                   .heightOffset = growth,
                                   .width = badgeList::kCellWidth,
                                   .height = badgeList::kCellHeight,
                                   .draw = drawCell,
                                   .tap = badgeGrid::byId(onTap),
                                   .longPress = badgeGrid::byId(showInfo)});
    // Has to precede buildList, whose selection sorts with the shared sort functions. The choice
    // itself is kept by badgeList and outlives this grid.
    sort::initBadgeSort(badgeList::sortType());
    buildList();
    badgeGrid::takeTouches(s.grid);
    badgeGrid::listenSort(screen().life, s.grid, buildList);
    main::hideBottomPanel();
    return root;
}

void setBadgeListBtn(const std::string& title, backList::TouchFn handler) {
    badgeList::setButton(state(), title, std::move(handler));
}

// Does nothing on a closed grid. Calling it without a target clears the old one, and the list is
// rebuilt either way.
void refreshBadgeList(std::optional<std::int64_t> target) {
    badgeList::retarget(state(), target, buildList);
}

void shakeBadge(std::int64_t id) { badgeGrid::shake(state().grid, id); }

// Entered once until it leaves: a second entrance does not slide the grid again.
void onEnter(double seconds) {
    // The `entered` flag is reset by onExit, create and exit, so the grid can slide in again after
    // any of them.
    State& s = state();
    if (!isOpen() || s.entered) return;
    s.entered = true;
    badgeGrid::slide(s.grid.this_, {0, -kSlide}, true, seconds);
}

// Only slides the grid down by 1000; the grid stays open, with its list and listeners, until exit
// is called.
void onExit(double seconds) {
    State& s = state();
    if (!isOpen()) return;
    s.entered = false;
    badgeGrid::slide(s.grid.this_, {0, -kSlide}, false, seconds);
}

}  // namespace

const badgeList::Calls& calls() {
    // The entries are matched to the fields of Calls by position. Several share a signature, such
    // as onTap, showInfo and shakeBadge, or onEnter and onExit, so a swap would compile and call
    // the wrong function.
    static const badgeList::Calls table{create,           setBadgeListBtn, refreshBadgeList,
                                        onTap,            showInfo,        getBadgeInfoByIndex,
                                        onCloseBadgeInfo, shakeBadge,      onEnter,
                                        onExit,           exit};
    return table;
}

// Handed to the equipment choice by onTap. A second call, or one after the grid has closed, is
// ignored. The list is rebuilt because the choice may have changed which badges wear equipment,
// and the overlays depend on that.
void onCloseEquipChoose() {
    State& s = state();
    if (!isOpen() || !s.equipOpen) return;
    s.equipOpen = false;
    showRoots(true);
    buildList();
}

// Unlike exit, this drops the settings too. Timers and listeners end first, while the state they
// refer to still exists.
void reset() {
    screen().life.exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::badgeListTmp
