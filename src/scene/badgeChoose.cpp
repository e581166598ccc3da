// The badge picker; see badgeChoose.h.
#include "scene/badgeChoose.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/consume.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/countLv_player.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeCell.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/buy.h"
#include "scene/coupePveConfirm.h"
#include "scene/equipChoose.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "scene/teamConfirm.h"
#include "scene/teamGroup2.h"
#include "scene/tool_utils.h"

namespace scene::badgeChoose {
namespace {

namespace core = common::system::core;
namespace userdata = logic::userdata;
namespace of = guide::openFunction;
using badgeGrid::child;
using badgeGrid::show;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr int kZ = 102;
constexpr double kDesignHeight = 960;
constexpr double kSlide = 1000;
constexpr const char* kTeamEditor = "teamGroup2";  // the editor's name, as the badge card passes it
constexpr std::int64_t kUseMainChoose = 1503;
constexpr std::int64_t kEquipBadgeChoose = 1303;
constexpr std::int64_t kEquipBack = 1307;
constexpr std::int64_t kUseFinish = 15;

badgeGrid::Grid& grid() { return state().grid; }
// The open grid's timers and listeners, its lookups and its back action.
kit::Screen& screen() { return badgeGrid::screenOf<grid, onBack>(); }

// Reports a guide step as done by event name: step 1503 becomes "CLICK_OPEN_FUNCTION_1503".
void pushStep(std::int64_t step) {
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
}

WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("back_btn", WidgetDesc::of("Button").func(screen().back).effect("system_02"))
        .add("guide_btn", WidgetDesc::of("Button"))
        .add("label", WidgetDesc::of("Label"));
    WidgetDesc sortBtn =
        WidgetDesc::of("Button").func(kit::onRelease([] { sortSetting::create(); }));
    sortBtn.add("text", WidgetDesc::of("Label")).add("text2", WidgetDesc::of("Label"));
    WidgetDesc topBar = WidgetDesc::of("Layout");
    topBar.add("char_num", WidgetDesc::of("Label"));
    WidgetDesc list = WidgetDesc::of("Layout");
    list.add("sort_btn", sortBtn)
        .add("top_bar", topBar)
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", badgeGrid::scrollBackTree())
        .add("badgelist_bg", WidgetDesc::of("ImageView"));
    // The nesting here gives the slash paths used throughout, such as
    // "main_list/top_bar/char_num"; moving or renaming a node means changing those paths too.
    return WidgetDesc::root()
        .add("topBar", top)
        .add("main_bg", WidgetDesc::of("ImageView"))
        .add("main_list", list)
        .add("badge_tmp", WidgetDesc::of("ImageView"));
}

// Counts the badges in the grid's list, not the cells, so the take-down and purchase cells do not
// add to the number.
void drawCount() {
    if (const ui::WidgetPtr count = screen().at("main_list/top_bar/char_num"))
        count->setText(badgeList::countText(state().grid.list.size()));
}

bool inExceptList(std::int64_t id) {
    const std::vector<std::int64_t>& except = state().exceptList;
    // Id 0 stands for no badge and never matches, even when the list holds a 0.
    return id != 0 && std::ranges::find(except, id) != except.end();
}

// The guide hand of a step at (50, 50) of a cell, when the step is due.
void hand(const ui::WidgetPtr& cell, std::int64_t step) {
    of::checkOptions options;
    options.fx = 50;
    options.fy = 50;
    of::checkAndShowFunction(step, cell, options);
}

void drawBadge(const ui::WidgetPtr& cell, std::int64_t id) {
    const Json* record = badgeRecord::recordOf(id);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    // Without a record or a template the cell is left exactly as it was.
    if (!row) return;
    const int mode = state().chooseType;
    // This is the reverse of what drawCell does for the other two kinds: the buttons go and the
    // badge parts come back. Both sides set every part they share, so a cell comes out right
    // whatever it showed before. A part added to one list belongs in the other.
    for (const char* name : {"btn_down", "btn_buy"}) show(child(cell, name), false);
    for (const char* name : {"Image_17", "quality", "quality_num", "lv", "lv_Image", "badge_tmp",
                             "nature_icon"})
        show(child(cell, name), true);
    const auto lv = badgeRecord::levelOf(*record);
    badgeCell::paintFace(cell, *row, lv.lv);
    for (const char* name : {"img_1", "img_2", "img_3"}) {
        if (const ui::WidgetPtr mark = child(cell, name)) {
            // Hiding alone would leave an action running on the mark, so it is stopped as well.
            mark->stopAllActions();
            mark->setVisible(false);
        }
    }
    const ui::WidgetPtr mask = child(cell, "mask");
    const auto maskImage = std::dynamic_pointer_cast<ui::ImageView>(child(mask, "image"));
    // Mode 2 masks badges that already wear equipment; modes 1 and 3 mask those in the except
    // list. The picture on the mask follows the same choice.
    const bool masked = mode == 2 ? wearsEquipment(*record) : inExceptList(id);
    show(mask, masked);
    if (masked && maskImage) maskImage->loadTexture(mode == 2 ? kEquipMask : kTeamMask);
    const of::Conf& conf = of::CONF();
    if (mode == 1 && row->id() == conf.BADGE_USE_UP) hand(cell, kUseMainChoose);
    if (mode == 2 && conf.BADGE_EQUIP_BADGE_TEMPLATEID.contains(row->id()))
        hand(cell, kEquipBadgeChoose);
}

void drawCell(const ui::WidgetPtr& cell, std::any& any) {
    // The pointer form of any_cast gives null for a foreign value instead of throwing, so such a
    // cell is skipped.
    const Entry* entry = std::any_cast<Entry>(&any);
    if (!cell || !entry) return;
    if (entry->kind == Entry::badge) {
        drawBadge(cell, entry->id);
        return;
    }
    for (const char* name : {"Image_17", "quality", "quality_num", "lv", "lv_Image", "badge_tmp",
                             "nature_icon", "mask", "img_1", "img_2", "img_3"})
        show(child(cell, name), false);
    const ui::WidgetPtr down = child(cell, "btn_down");
    const ui::WidgetPtr buy = child(cell, "btn_buy");
    const bool purchase = entry->kind == Entry::purchase;
    show(down, !purchase);
    // The take-down image takes no touch, so a tap on it is the cell's tap.
    if (down) down->setTouchEnabled(false);
    show(buy, purchase);
    if (buy) {
        buy->setTouchEnabled(purchase);
        if (purchase) {
            // onTap passes purchase entries over, so buying goes through this button's own
            // listener, and only on release.
            buy->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) onBuy();
            });
        }
    }
}

// Rebuilds everything shown from the owned badges, and serves the first opening, a sort change and
// the return from the equipment screen. The list is selected before the count is drawn, because
// the count reads it. If the grid cannot be emptied, the rebuild stops there with the count
// already renewed.
void buildList() {
    badgeGrid::Grid& g = state().grid;
    badgeMarks::prune();
    badgeGrid::sortLabels(g, "main_list/", badgeList::kLabelWidth);
    g.list = selection(state().chooseType);
    drawCount();
    badgeGrid::numberPlaces(g.list);
    if (!badgeGrid::empty(g)) return;
    std::vector<std::any> entries;
    for (const Entry& entry : cells()) {
        entries.emplace_back(entry);
        // sellId is the badge's 1-based place among the cells, taken after the entry was added.
        // With a take-down cell in front the first badge gets 2, otherwise 1.
        if (entry.kind == Entry::badge)
            badgeMarks::of(entry.id).sellId = static_cast<std::int64_t>(entries.size());
    }
    badgeGrid::fill(g, entries);
}

// True only when the host holds a pointer to this very module. An empty host, or one holding a
// name, gives false.
bool isModule(const std::any& host, const sceneManager::SubWidgetModule& module) {
    const auto* pointer = std::any_cast<sceneManager::SubWidgetModule*>(&host);
    return pointer && *pointer == &module;
}

// The host's own close of its sub-screen. A host the picker does not know (or a stand-in that
// hosts nothing) gets the picker closed in place, so that the player is never left in it.
void closeByHost() {
    const std::any& host = state().host;
    if (isModule(host, coupePveConfirm::subWidget())) {
        coupePveConfirm::createSubWidget(nullptr);
        return;
    }
    if (isModule(host, teamConfirm::subWidget())) {
        teamConfirm::createSubWidget(nullptr);
        return;
    }
    if (isModule(host, teamGroup2::subWidget())) {
        teamGroup2::createSubWidget(nullptr);
        return;
    }
    core::print("badgeChoose: the host cannot close the picker; it closes itself");
    // exit is passed as the callback, so the tree is taken down after the slide has had its time
    // and not while it is moving.
    onExit([] { exit(); });
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return badgeGrid::isOpen(state().grid); }

std::int64_t sortType() { return badgeList::sortType(); }

// Picks the mode: 1 for a team host, 2 for equipping, 3 for the overview. The host is judged
// before parentFrom, so a team host gives 1 even when parentFrom is "equip". The editor's name
// counts only when the host holds a std::string. Other code indexes with the result, so it has to
// stay within 1 to 3.
int modeFor(const std::any& host, const std::string& parentFrom) {
    const auto* name = std::any_cast<std::string>(&host);
    if (isModule(host, coupePveConfirm::subWidget()) || isModule(host, teamConfirm::subWidget()) ||
        isModule(host, teamGroup2::subWidget()) || (name && *name == kTeamEditor))
        return 1;
    return parentFrom == "equip" ? 2 : 3;
}

std::vector<std::int64_t> selection(int mode) {
    // The overview lists the materials too.
    std::vector<std::int64_t> ids = badgeGrid::owned("badgeChoose", {}, [mode](const templateRow& row) {
        return badgeGrid::listedType(row, mode == 3, mode == 3);
    });
    // The sort is stable, so badges that compare equal keep the order in which owned returned
    // them.
    std::ranges::stable_sort(ids, sort::badgeSortFunc);
    return ids;
}

// Gives the cells in display order. With badges 7 and 9, mode 1 with canDown set gives take-down,
// 7, 9; mode 2 gives 7, 9; mode 3 gives 7, 9, purchase.
std::vector<Entry> cells() {
    const State& s = state();
    std::vector<Entry> out;
    if (s.chooseType == 1 && s.canDown) out.push_back({Entry::takeDown, 0});
    for (const std::int64_t id : s.grid.list) out.push_back({Entry::badge, id});
    if (s.chooseType == 3) out.push_back({Entry::purchase, 0});
    return out;
}

bool wearsEquipment(const Json& record) {
    const Json list = record.is_object() ? record.value("equipList", Json()) : Json();
    // Reads a slot, counted from 1, from either form of the list: an array, where slot 1 is
    // element 0, or an object with the keys "1" and "2". A missing or non-numeric slot reads as 0.
    // So [0, 5] counts as wearing equipment, while [0], {"1": 0} and a record without the list do
    // not.
    const auto slot = [&list](int n) -> std::int64_t {
        if (list.is_array())
            return n <= static_cast<int>(list.size()) ? wholeNumber(list[n - 1]).value_or(0) : 0;
        if (list.is_object()) return wholeNumber(list.value(std::to_string(n), Json())).value_or(0);
        return 0;
    };
    return slot(1) != 0 || slot(2) != 0;
}

NodePtr create(const NodePtr& parent, const std::any& host) {
    State& s = state();
    // A picker still open is closed before the new host is stored, since exit clears the host and
    // notifies the old one.
    if (isOpen()) exit();
    s.host = host;
    s.chooseType = modeFor(host, s.parentFrom);
    if (s.chooseType != 2) {
        for (const auto& [id, record] : userdata::data().BadgeList) {
            (void)record;
            // The lookup comes first so that only badges which already have marks are touched.
            if (badgeMarks::find(id)) badgeMarks::of(id).isDisabled = false;
        }
    }
    const NodePtr root = badgeGrid::load(s.grid, screen().life, parent, kLayout, tree(), kZ);
    const char* titles[] = {"队伍选择", "幻神装备", "幻神一览"};
    // The mode is 1 to 3 and the titles are counted from 0, hence the step back by one.
    if (const ui::WidgetPtr title = screen().at("topBar/label"))
        title->setText(titles[s.chooseType - 1]);

    // The height beyond the 960 of the layout: a screen 1136 high gives 176, which the list and
    // its backgrounds grow by and the top parts move up by.
    const double extra = globals::state().Screen.height - kDesignHeight;
    badgeGrid::makeScroll(s.grid, {.left = 10,
                                   .heightOffset = extra,
                                   .width = badgeList::kCellWidth,
                                   .height = badgeList::kCellHeight,
                                   .draw = drawCell,
                                   .tap = [](std::any& any) {
                                       if (const Entry* entry = std::any_cast<Entry>(&any))
                                           onTap(*entry);
                                   },
                                   .longPress = [](std::any& any) {
                                       if (const Entry* entry = std::any_cast<Entry>(&any))
                                           onLongPress(*entry);
                                   },
                                   .under = "main_list/"});
    // The order is set up before buildList, whose selection sorts with badgeSortFunc.
    sort::initBadgeSort(badgeList::sortType());
    buildList();

    for (const char* path : {"main_list/badgelist_bg", "main_list", "main_bg"})
        badgeGrid::grow(screen().at(path), extra);
    // The count strip, the sort button and the title bar keep their distance from the top of the
    // screen: left where the layout puts them, the grown list would run under them.
    for (const char* path : {"main_list/top_bar", "main_list/sort_btn", "topBar"}) {
        if (const ui::WidgetPtr node = screen().at(path))
            node->setPosition(node->position().x, node->position().y + extra);
    }
    // The root stays hidden until onEnter shows it, so opening the picker takes both calls.
    root->setVisible(false);
    badgeGrid::takeTouches(s.grid);

    // These listeners belong to the screen's life, so exit ends them together with its timers.
    badgeGrid::listenSort(screen().life, s.grid, buildList);
    screen().life.listen("BADGE_MAX_CNT_CHANGE", [](const std::vector<Json>&) { drawCount(); });
    const auto backHand = [] {
        if (const ui::WidgetPtr back = screen().at("topBar/back_btn"))
            of::checkAndShowFunction(kEquipBack, back);
    };
    screen().life.listen("OPEN_FUNCTION_CHANGE",
                         [backHand](const std::vector<Json>&) { backHand(); });
    backHand();
    backList::setBackScene(screen().back);
    // The module's root follows the grid's: set here and cleared in exit.
    subWidget().this_ = root;
    return root;
}

// With no open picker this returns without calling func, whereas onExit calls its func at once in
// that case.
void onEnter(std::function<void()> func) {
    if (!isOpen()) return;
    state().grid.this_->setVisible(true);
    tool::setBackButtonAndEnter(screen().at("topBar"), screen().at("topBar/label"),
                                std::move(func));
    for (const char* path : {"main_bg", "main_list"})
        badgeGrid::slide(screen().at(path), {0, -kSlide}, true);
    main::hideTopPanel();
    main::hideBottomPanel();
    show(screen().at("topBar/guide_btn"), false);
}

void onExit(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    state().grid.this_->stopAllActions();
    auto done = [func = std::move(func)] {
        // The picker may have been closed during the wait; then there is no root to hide, and func
        // is left uncalled.
        if (!isOpen()) return;
        state().grid.this_->setVisible(false);
        if (func) func();
    };
    badgeGrid::slide(screen().at("topBar"), {0, -200}, false);
    // The end is timed apart from the bar's move: a bar still landing from its entrance stops
    // its own actions when it lands, and the close must not wait on a move that never ends.
    screen().life.once(std::move(done), badgeGrid::kEffectTime);
    badgeGrid::slide(screen().at("main_bg"), {0, kSlide}, false, badgeGrid::kEffectTime, false);
    badgeGrid::slide(screen().at("main_list"), {0, -kSlide}, false, badgeGrid::kEffectTime, false);
}

void exit() {
    State& s = state();
    // Cleared ahead of the open check, so the module holds no root even when the picker was
    // already closed.
    subWidget().this_ = nullptr;
    if (!isOpen()) return;
    screen().life.exit();
    s.parentFrom.clear();
    badgeGrid::empty(s.grid);
    // Takes back the marks the picker left on owned badges, so that the places numbered by
    // buildList do not outlive its cells.
    for (const auto& [id, record] : userdata::data().BadgeList) {
        (void)record;
        if (!badgeMarks::find(id)) continue;
        badgeMarks::of(id).isDisabled = false;
        badgeMarks::of(id).sellId = 0;
    }
    badgeGrid::drop(s.grid);
    s.canDown = false;
    s.exceptList.clear();
    backList::removeList(screen().back);
    // The host is moved out before the page is closed and is told last, once the picker's fields
    // are cleared. A host that opens the picker again from its callback therefore does not have
    // the new state wiped by the rest of this exit.
    const std::any host = std::exchange(s.host, {});
    badgeGrid::closePage(s.grid);
    s.equipOpen = false;
    if (isModule(host, coupePveConfirm::subWidget())) coupePveConfirm::onCloseBadgeInfo();
    if (isModule(host, teamConfirm::subWidget())) teamConfirm::onCloseBadgeInfo();
    if (isModule(host, teamGroup2::subWidget())) teamGroup2::onCloseBadgeInfo();
}

void onTap(const Entry& entry) {
    if (!isOpen() || entry.kind == Entry::purchase) return;
    const State& s = state();
    if (s.chooseType == 1) {
        // Stays {"id": 0} for the take-down cell, which is how the listener learns that the slot
        // is to be emptied; for a badge the whole record is sent.
        Json picked = Json{{"id", 0}};
        std::int64_t tid = 0;
        if (entry.kind == Entry::badge) {
            const Json* record = badgeRecord::recordOf(entry.id);
            if (!record) return;
            picked = *record;
            // Kept in a local because the record and the picker's state may be gone after
            // closeByHost, and the guide check below still needs it.
            tid = badgeRecord::whole(*record, "tid");
        }
        // The pick goes out before the host closes the picker, so the host's slot is current when
        // it shows itself again.
        logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {picked});
        closeByHost();
        pushStep(kUseMainChoose);
        if (tid == of::CONF().BADGE_USE_UP) of::checkAndShowFunction(kUseFinish);
        return;
    }
    // The take-down cell has a meaning in mode 1 alone; from here on only badges act.
    if (entry.kind != Entry::badge) return;
    if (s.chooseType == 2) {
        pushStep(kEquipBadgeChoose);
        AudioEngine::playEffect("system_16");
        // Set before the equipment screen is created, because onCloseEquipChoose ignores a close
        // while the flag is down. The grid is hidden rather than closed, so it can return with its
        // state.
        state().equipOpen = true;
        state().grid.this_->setVisible(false);
        equipChoose::create(s.grid.parent, {onCloseEquipChoose}, entry.id);
        return;
    }
    // In the overview a tap does the same as a long press: it opens the badge's page.
    onLongPress(entry);
}

void onLongPress(const Entry& entry) {
    if (!isOpen() || entry.kind != Entry::badge) return;
    State& s = state();
    const Json info = badgeRecord::pageInfo(entry.id);
    // Checked before the sound and the hiding, so a badge without page data leaves the picker in
    // view.
    if (info.is_null()) return;
    AudioEngine::playEffect("system_16");
    s.grid.this_->setVisible(false);
    main::hideBottomPanel();
    badgeGrid::openPage(s.grid, info, getBadgeInfoByIndex, onCloseBadgeInfo, true);
}

void onBack() {
    if (!isOpen()) return;
    pushStep(kEquipBack);
    closeByHost();
    // The handler leaves the stack now rather than waiting for exit, which in the closing in place
    // comes only after the slide. Another back key in that time goes to the next entry. When exit
    // removes it again, nothing is found and nothing happens.
    backList::removeList(screen().back);
}

void onBuy() {
    if (isOpen()) badgeGrid::buyPlaces();
}

Json getBadgeInfoByIndex(std::int64_t index) { return badgeGrid::pageAt(state().grid, index); }

void onCloseBadgeInfo() { badgeGrid::pageClosed(state().grid); }

void onCloseEquipChoose() {
    State& s = state();
    // The flag lets one close through for each opening, so a repeated or unexpected call neither
    // shows the grid nor rebuilds it.
    if (!isOpen() || !s.equipOpen) return;
    s.equipOpen = false;
    s.grid.this_->setVisible(true);
    // Equipment may have changed meanwhile, so the cells are redrawn to bring their masks up to
    // date.
    buildList();
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    // Filled once, on the first call, and the same object is returned from then on; isModule
    // relies on such fixed addresses to recognise hosts.
    static ::scene::sceneManager::SubWidgetModule module = [] {
        ::scene::sceneManager::SubWidgetModule m =
            kit::subScreenModule(create, onEnter, onExit, exit);
        m.setTouchEnabled = [](bool flag) {
            // With no open root the cast gives null and the call does nothing.
            if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().grid.this_))
                root->setTouchEnabled(flag);
        };
        return m;
    }();
    return module;
}

void reset() {
    // The grid is let go while the state still holds it; replacing the state first would leave
    // forget an empty grid to work on.
    badgeGrid::forget(state().grid, screen().life, subWidget());
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::badgeChoose
