// The badge list; see badgeList2.h.
#include "scene/badgeList2.h"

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
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/tool_utils.h"

namespace scene::badgeList2 {
namespace {

namespace userdata = logic::userdata;
namespace action = platform::engine::action;
using badgeGrid::child;
using badgeGrid::kEffectTime;
using common::template_::templateRow;
using tool::WidgetDesc;

// Reference screen height. Whatever the real screen has beyond it becomes `extra` in create: a
// height of 1136 gives 1136 - 960 = 176.
constexpr double kDesignHeight = 960;
constexpr int kRowNum = 4;
constexpr double kCell = 135;
constexpr double kSlide = 640;

badgeGrid::Grid& grid() { return state().grid; }
// The open grid's timers and listeners, its lookups and its back action.
kit::Screen& screen() { return badgeGrid::screenOf<grid, onBack>(); }

// The names given here are the paths the rest of the code looks up, such as "bottom_bar/char_num"
// or "top/label", so renaming a node means changing its lookups too. The back button gets the same
// `screen().back` that create hands to backList.
WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("Button");
    top.add("label", WidgetDesc::of("Label"));
    return WidgetDesc::root()
        .add("top", top)
        .add("back_btn", WidgetDesc::of("Button").func(screen().back).effect("system_02"))
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", badgeGrid::scrollBackTree())
        .add("badge_tmp", WidgetDesc::of("ImageView"))
        .add("bottom_bar", badgeGrid::countBarTree());
}

// The tip line along the bottom, from the right.
const badgeGrid::Ticker kTicker{
    [] { return screen().at("bottom_bar/layout/label"); }, badgeList::tips, {405, 18}, 18};

// The scroll list's draw callback. A missing cell, or an entry that yields no badge, leaves
// everything as it was. Every property is set on each draw, whichever way it goes, so nothing from
// an earlier draw of the cell remains.
void setBadgeInfo(const ui::WidgetPtr& cell, std::any& entry) {
    const std::optional<badgeGrid::CellBadge> badge = badgeGrid::cellBadge(entry);
    if (!cell || !badge) return;
    const auto [id, record, row] = *badge;
    for (const char* name : {"Image_17", "quality", "quality_num", "lv", "badge_tmp", "nature_icon"})
        if (const ui::WidgetPtr part = child(cell, name)) part->setVisible(true);
    const auto lv = badgeRecord::levelOf(*record);
    if (const ui::WidgetPtr level = child(cell, "lv")) level->setText(std::to_string(lv.lv));
    // The frame picture follows the template's `factions` value: 3 loads
    // "Image/huanshenkuang3.png".
    if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "nature_icon")))
        frame->loadTexture("Image/huanshenkuang" + std::to_string(row->integer("factions")) + ".png");
    if (const ui::WidgetPtr stars = child(cell, "quality_num"))
        stars->setText(std::to_string(row->integer("quality")));
    if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "badge_tmp")))
        picture->loadTexture("Image/icon_circle_" + row->text("img") + ".png");
    // Drawing only ever raises this flag. It stays raised in the shared marks until create or exit
    // lowers it, so a badge that becomes free while the picker is open remains grey until then.
    if (state().linkToExplore && isBusy(id)) badgeMarks::of(id).isDisabled = true;
    const bool grey = badgeMarks::isDisabled(id);
    // A blink started by an earlier draw would go on running on the cell, so actions are stopped
    // before the marks are hidden. The blink for a serving badge is started again at the end.
    for (const char* name : {"img_1", "img_2", "img_3"}) {
        if (const ui::WidgetPtr mark = child(cell, name)) {
            mark->stopAllActions();
            mark->setVisible(false);
        }
    }
    // The normal shader is set explicitly as well, otherwise a cell once drawn grey would stay
    // grey for its next badge.
    for (const char* name : {"img_1", "img_2", "img_3", "badge_icon", "badge_tmp", "nature_icon"}) {
        if (const ui::WidgetPtr part = child(cell, name))
            part->setShaderKey(grey ? platform::engine::kShaderGray : platform::engine::kShaderNormal);
    }
    if (roleOf(id) > 0) badgeGrid::blink(child(cell, "img_1"));
}

// The order matters: the list is sorted before its places are numbered, and the cells are filled
// last because drawing them reads the marks.
void buildList() {
    badgeGrid::Grid& g = state().grid;
    // No filter is passed for ids or for template rows, unlike the older grid, which excludes
    // exploring badges and unlisted types.
    g.list = badgeGrid::owned("badgeList2", {}, {});
    std::ranges::stable_sort(g.list, sort::badgeSortFunc);
    // Written before the early return below, so the count is right even when no cells can be
    // filled.
    refreshBadgeNum();
    if (!badgeGrid::empty(g)) return;
    badgeGrid::numberPlaces(g.list);
    // Copies the place just given by numberPlaces, so it has to follow that call.
    for (const std::int64_t id : g.list) badgeMarks::of(id).sellId = badgeMarks::of(id).index;
    badgeGrid::fill(g, badgeGrid::entriesOf(g.list));
}

// The bottom bar and the back button slide in from the left and leave the same way, unhurried.
void slide(std::string_view path, bool in) {
    badgeGrid::slide(screen().at(path), {-kSlide, 0}, in, kEffectTime, false);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return badgeGrid::isOpen(state().grid); }

// Works from the live exploration and team data on every call and caches nothing, so it can be
// asked again at the moment of a tap.
bool isBusy(std::int64_t id) {
    const std::vector<std::int64_t> exploring = badgeList::exploringIds();
    if (std::ranges::find(exploring, id) != exploring.end()) return true;
    for (const auto& [teamId, slots] : userdata::data().teamInfo) {
        (void)teamId;
        for (const auto& [slot, entry] : slots) {
            // Only slots 1 to 3 count: a badge found under slot 0 or 4 is not busy on that
            // account.
            if (slot >= 1 && slot <= 3 && entry.badge == id) return true;
        }
    }
    return false;
}

// Uses find, which may return null, so a badge without marks simply gives 0. The role is the one
// last written to the marks, not worked out here.
std::int64_t roleOf(std::int64_t id) {
    const badgeMarks::Marks* marks = badgeMarks::find(id);
    return marks ? marks->roleId : 0;
}

// Only one list exists at a time, so an open one is closed first. That exit also clears
// `linkToExplore`, so picker mode has to be set while no list is open. The root is returned
// hidden; onEnter shows it.
NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    if (isOpen()) exit();
    // Stored after the possible exit above, which resets the host.
    s.host = parentModule;
    const NodePtr root = badgeGrid::load(s.grid, screen().life, parent, kLayout, tree());
    // Lowers the flags for all owned badges before any cell is drawn, since setBadgeInfo never
    // lowers them.
    for (const auto& [id, record] : userdata::data().BadgeList) {
        (void)record;
        badgeMarks::of(id).isDisabled = false;
    }
    // Must come before buildList, as the cells read the role from the marks to decide whether to
    // blink.
    badgeGrid::markRoles();
    // The title bar and the back button keep their distance from the top of the screen. The list
    // raises its view by its top margin and grows it by the margin and the height offset: the
    // layout puts the view that margin below the bottom bar, so that it ends up on the bar and
    // reaches the title bar.
    const double extra = globals::state().Screen.height - kDesignHeight;
    for (const char* path : {"top", "back_btn"}) {
        if (const ui::WidgetPtr node = screen().at(path))
            node->setPosition(node->position().x, node->position().y + extra);
    }
    // On a screen 1136 high, `extra` is 176 and the height offset 176 + 120 = 296. On one 960 high
    // it is just 120.
    badgeGrid::makeScroll(s.grid, {.rowNum = kRowNum,
                                   .top = 200,
                                   .left = 55,
                                   .bottom = 50,
                                   .heightOffset = extra + 120,
                                   .width = kCell,
                                   .height = kCell,
                                   .draw = setBadgeInfo,
                                   .tap = badgeGrid::byId(badgetClick)});
    buildList();
    root->setVisible(false);
    screen().life.once([] { badgeGrid::tickerRound(kTicker, 0); }, 0.3);
    // A capacity change rewrites only the count; the list and its cells are not rebuilt.
    screen().life.listen("BADGE_MAX_CNT_CHANGE",
                         [](const std::vector<Json>&) { refreshBadgeNum(); });
    badgeGrid::takeTouches(s.grid);
    backList::setBackScene(screen().back);
    subWidget().this_ = root;
    return root;
}

// On a closed list nothing happens and `func` is not called, in contrast to onExit.
void onEnter(std::function<void()> func) {
    if (!isOpen()) return;
    if (const ui::WidgetPtr view = screen().at("scroll")) {
        // Starts the list fully transparent, so that the fade-in has something to fade from.
        view->setOpacity(0);
        view->runAction(action::fadeIn(kEffectTime));
    }
    state().grid.this_->setVisible(true);
    tool::setBackButtonAndEnter(screen().at("top"), screen().at("top/label"), std::move(func));
    slide("bottom_bar", true);
    slide("back_btn", true);
    main::hideTopPanel();
}

// `func` runs on every path: at once when the list is closed or has no title bar, otherwise after
// the title bar has moved up. The list is only hidden here; exit is what takes it down.
void onExit(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    state().grid.this_->stopAllActions();
    if (const ui::WidgetPtr top = screen().at("top")) {
        top->runAction(action::sequence(
            {action::easeIn(action::moveBy(kEffectTime, {0, 200}), 2), action::callFunc([func] {
                 // The list may have been closed while the title bar was moving, so the root is
                 // touched only if it is still open.
                 if (isOpen()) state().grid.this_->setVisible(false);
                 if (func) func();
             })}));
    } else if (func) {
        func();
    }
    if (const ui::WidgetPtr view = screen().at("scroll"))
        view->runAction(action::fadeOut(kEffectTime));
    slide("bottom_bar", false);
    slide("back_btn", false);
}

// May be called on a closed list, where it only clears the module's root. Otherwise timers and
// listeners stop first, so none of them can fire on a grid that is being taken apart.
void exit() {
    State& s = state();
    subWidget().this_ = nullptr;
    if (!isOpen()) return;
    screen().life.exit();
    badgeGrid::empty(s.grid);
    for (const auto& [id, record] : userdata::data().BadgeList) {
        (void)record;
        // The find check limits this to badges that already have marks.
        if (badgeMarks::find(id)) badgeMarks::of(id).isDisabled = false;
    }
    badgeGrid::drop(s.grid);
    s.linkToExplore = false;
    s.host.reset();
    badgeGrid::endExit(s.grid, screen().back);
}

// The exploration screen takes the list back through its own child slot.
void onBack() { badgeGrid::leaveThroughExit<isOpen, onExit, exit>(screen().back, state().host); }

// In picker mode a tap reports the id and leaves; otherwise it opens the detail page.
void badgetClick(std::int64_t id) {
    State& s = state();
    if (!isOpen()) return;
    if (s.linkToExplore) {
        // Asks the live data instead of the grey flag, so a badge that became busy after its cell
        // was drawn is refused too.
        if (isBusy(id)) return;
        logic::event::pushEvent("BADGE_SELECTED", {Json(id)});
        onBack();
        return;
    }
    const Json info = badgeRecord::pageInfo(id);
    // Checked before the sound and the hiding, so a badge without a page record leaves the list on
    // screen.
    if (info.is_null()) return;
    AudioEngine::playEffect("system_16");
    s.grid.this_->setVisible(false);
    main::hideBottomPanel();
    badgeGrid::openPage(s.grid, info, getBadgeInfoByIndex, onCloseBadgeInfo, true);
}

// Counts the ids in the grid's list, so it has to run after the list is replaced; the capacity
// event calls it as well.
void refreshBadgeNum() {
    if (const ui::WidgetPtr count = screen().at("bottom_bar/char_num"))
        count->setText(badgeGrid::countText("幻神数量", state().grid.list.size()));
}

Json getBadgeInfoByIndex(std::int64_t index) { return badgeGrid::pageAt(state().grid, index); }

// Undoes what badgetClick did before opening the page: the bottom panel comes back, then the grid
// closes its page.
void onCloseBadgeInfo() {
    main::showBottomPanel();
    badgeGrid::pageClosed(state().grid);
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    // Built once and kept across openings; create and exit change only its `this_`.
    static ::scene::sceneManager::SubWidgetModule module =
        kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

void reset() {
    // Comes before the state is replaced, because it needs the grid that the old state still
    // holds.
    badgeGrid::forget(state().grid, screen().life, subWidget());
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::badgeList2
