// The badge grid; see badgeList.h.
#include "scene/badgeList.h"

#include <algorithm>
#include <map>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "scene/tool_utils.h"

namespace scene::badgeList {
namespace {

namespace gd = common::template_::gamedata;
namespace userdata = logic::userdata;
using badgeGrid::child;
using badgeGrid::show;
using common::template_::templateRow;

// Subtracted from the screen height in create to get how much taller the list is made: a screen
// 1136 high with offsetY 0 gives 286, one 850 high gives 0 and leaves the layout as it is.
constexpr double kBaseHeight = 850;
constexpr int kZ = 100;
constexpr int kRowNum = 5;
constexpr double kLeftMargin = 10;
constexpr double kTickerDelay = 0.3;
constexpr double kSlide = 700;  // entrance and leave distance

// A named function because screenOf takes it as a template argument. exit and reset assign a new
// State in place, so the grid keeps its address for the whole run.
badgeGrid::Grid& grid() { return state().grid; }
// The open grid's timers and listeners and its lookups.
kit::Screen& screen() { return badgeGrid::screenOf<grid>(); }

// What a cell shows, so a recycled cell reloads only what differs.
struct Shown {
    // -1 stands for "nothing loaded yet", so a cell's first draw differs from a row's 0 or more
    // and loads its textures.
    std::int64_t factions = -1;
    std::int64_t quality = -1;
    std::string img;
};
// Keyed by the cell's address, which is compared and never followed. exit and reset clear it: a
// later cell made at the same address would otherwise pass for one already painted and keep the
// layout's pictures.
std::map<const ui::Widget*, Shown>& shown() {
    static std::map<const ui::Widget*, Shown> m;
    return m;
}


// Whether the badge's skill level has reached its limit. With two skills the limits are joined
// less one, as both count from a shared first level: limits 10 and 5 give 10 + 5 - 1 = 14, so
// level 13 can still rise and 14 cannot.
bool skillAtCap(const Json& targetRecord, const templateRow& targetRow) {
    const templateRow* first = gd::row("skill", targetRow.integer("skill"));
    std::int64_t cap = first ? first->integer("lvLimit") : 0;
    if (const std::int64_t second = targetRow.integer("skill2"); second != 0) {
        const templateRow* row = gd::row("skill", second);
        cap += (row ? row->integer("lvLimit") : 0) - 1;
    }
    return badgeRecord::whole(targetRecord, "skillLv") >= cap;
}

// A skill without a row belongs to no group, so two badges whose skills both lack one do not
// match.
bool sameSkillGroup(const templateRow& a, const templateRow& b) {
    const templateRow* sa = gd::row("skill", a.integer("skill"));
    const templateRow* sb = gd::row("skill", b.integer("skill"));
    return sa && sb && sa->integer("group") == sb->integer("group");
}

// The tip ticker along the bottom, from the right.
const badgeGrid::Ticker kTicker{[] { return screen().at("bottom_bar/layout/label"); }, tips,
                                {460, 20}, 18};

namespace of = guide::openFunction;
constexpr std::int64_t kStrengFinish = 2;      // the strengthen guide's group
constexpr std::int64_t kEvolutionFinish = 7;   // the awakening guide's group
constexpr std::int64_t kStrengMainChoose = 205;
constexpr std::int64_t kStrengMaterialChoose = 206;
constexpr std::int64_t kEvolutionMainChoose = 703;
constexpr platform::engine::Vec2 kHandAt{50, 50};

// The hand of a step on a cell 0.1 s later, while the badge is still not disabled and the cell
// still shows it (a recycled cell, a closed grid: nothing).
void handLater(const ui::WidgetPtr& cell, std::int64_t id, std::int64_t step) {
    // Held weakly, so the waiting timer does not keep a cell alive after its list is gone; lock
    // then answers null and the step is dropped.
    const std::weak_ptr<ui::Widget> weak = cell;
    screen().life.once([weak, id, step] {
        const ui::WidgetPtr held = weak.lock();
        if (!held || !isOpen() || badgeMarks::isDisabled(id)) return;
        // The handle is looked up when the timer fires, not when it is set: a rebuild in between
        // renumbers the entries, and scrolling may have given this cell to another badge. Only
        // when the badge's present entry still sits on this very cell does the hand appear.
        const badgeMarks::Marks* m = badgeMarks::find(id);
        const auto shownEntry = m ? state().grid.scroll->entry(static_cast<int>(m->handleId)) : nullptr;
        if (!shownEntry || shownEntry->obj != held) return;
        of::checkOptions options;
        options.fx = kHandAt.x;
        options.fy = kHandAt.y;
        of::checkAndShowFunction(step, held, options);
    }, 0.1);
}

// The workshop's guide hands on a cell.
void guideHands(const ui::WidgetPtr& cell, std::int64_t id, std::int64_t tid) {
    const Host& host = state().host;
    if (!host.view) return;
    // A recycled cell may still carry the hand of the badge it showed before, so that one goes
    // before any new one is considered.
    if (of::guideRecord* g = of::guideOf(*cell); g && g->removeHandFunc) g->removeHandFunc();
    const of::Conf& conf = of::CONF();
    const bool disabled = badgeMarks::isDisabled(id);
    if (!of::isGuideFinished(kStrengFinish) && host.view == 1) {
        // In view 1 a main badge gets its hand only while it is not disabled. The material badge
        // differs: once disabled, it sends the step's event (CLICK_OPEN_FUNCTION_206, the same one
        // onTap sends) instead of pointing at the cell again.
        if (conf.BADGE_STRENG_MAIN.contains(tid) && !disabled) {
            handLater(cell, id, kStrengMainChoose);
        } else if (tid == conf.BADGE_STRENG_MATERIAL) {
            if (disabled) {
                logic::event::pushEvent("CLICK_OPEN_FUNCTION_" +
                                        std::to_string(kStrengMaterialChoose));
            } else {
                handLater(cell, id, kStrengMaterialChoose);
            }
        }
    } else if (!of::isGuideFinished(kEvolutionFinish) && host.view == 2) {
        if (conf.BADGE_EVOLUTION_MAIN.contains(tid) && !disabled)
            handLater(cell, id, kEvolutionMainChoose);
    }
}

// Paints a badge onto a cell (also a recycled one).
void drawCell(const ui::WidgetPtr& cell, std::any& entry) {
    // An entry that names no drawable badge leaves the cell as it was. Otherwise everything the
    // cell shows is set anew, since it may come from another badge: level, face, material marks,
    // guide hand, overlay and blinking marks.
    const std::optional<badgeGrid::CellBadge> badge = badgeGrid::cellBadge(entry);
    if (!cell || !badge) return;
    const auto [id, record, row] = *badge;
    const Host& host = state().host;

    const auto lv = badgeRecord::levelOf(*record);
    // Only what differs from the cell's last badge is loaded again; paintFace would load it all.
    if (const auto atlas = std::dynamic_pointer_cast<ui::LabelAtlas>(child(cell, "lv")))
        tool::setAtlasLvPos(child(cell, "lv_Image"), atlas, lv.lv);

    // operator[] makes a blank record for a cell not met before. The reference stays good through
    // the draw because map entries do not move.
    Shown& was = shown()[cell.get()];
    const std::int64_t factions = row->integer("factions");
    const std::int64_t quality = row->integer("quality");
    const std::string img = row->text("img");
    if (was.factions != factions) {
        if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "nature_icon")))
            frame->loadTexture("Image/huanshenkuang" + std::to_string(factions) + ".png");
        was.factions = factions;
    }
    if (was.quality != quality) {
        if (const auto stars =
                std::dynamic_pointer_cast<ui::LabelAtlas>(child(cell, "quality_num")))
            stars->setString(std::to_string(quality));
        was.quality = quality;
    }
    if (was.img != img) {
        if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "badge_tmp")))
            picture->loadTexture("Image/icon_circle_" + img + ".png");
        was.img = img;
    }

    const std::int64_t badgeType = row->integer("badgeType");
    // These follow the host's view as well as the badge, so they are set on every draw and stay
    // out of the Shown comparison.
    show(child(cell, "streng_material"), host.view == 1 && badgeType == 2);
    show(child(cell, "upgrade_material"), host.view == 1 && badgeType == 3);
    const auto& ready = userdata::data().evoEnableHash;
    show(child(cell, "upgrade_enable"), host.view == 2 && ready && ready->contains(id));

    guideHands(cell, id, row->id());

    // The overlay and its image are set in steps, later ones winning: hidden or shown by the
    // disabled flag, then the lock, then the team mark. A locked badge that is also in the team
    // therefore ends with the team image.
    const ui::WidgetPtr overlay = child(cell, "disable_layout");
    const auto overlayImage = std::dynamic_pointer_cast<ui::ImageView>(child(overlay, "image"));
    for (const char* name : {"img_1", "img_2", "img_3", "img_4"}) {
        const ui::WidgetPtr mark = child(cell, name);
        if (!mark) continue;
        // A blink left by the cell's last badge would go on changing the mark, so it is stopped
        // before the mark is hidden; the switch below then starts at most one.
        mark->stopAllActions();
        mark->setVisible(false);
    }
    show(overlayImage, false);
    show(overlay, badgeMarks::isDisabled(id));
    if (badgeMarks::isLocked(id)) {
        show(overlay, true);
        show(overlayImage, true);
        if (overlayImage) overlayImage->loadTexture(kLockImage);
    }
    switch (markFor(id, state().target)) {
        case Mark::none: break;
        case Mark::inTeam:
            show(overlay, true);
            show(overlayImage, true);
            if (overlayImage) overlayImage->loadTexture(kTeamImage);
            break;
        case Mark::limitBreak: badgeGrid::blink(child(cell, "img_4")); break;
        case Mark::skill: badgeGrid::blink(child(cell, "img_3")); break;
        case Mark::sameElement: badgeGrid::blink(child(cell, "img_2")); break;
    }
}

// Rebuilds everything that depends on the selection; create, a sort choice and a new target all
// end here. The grid's list is replaced before the cells are drawn, because paging and the places
// read it.
void buildList() {
    badgeGrid::Grid& g = state().grid;
    badgeMarks::prune();
    badgeGrid::sortLabels(g, "", kLabelWidth);
    g.list = selection(state().host, settings());
    if (const ui::WidgetPtr count = screen().at("bottom_bar/char_num"))
        count->setText(countText(g.list.size()));
    // Clears place and handle on every marked badge, not just the listed ones: a badge that
    // dropped out of the selection would otherwise keep a handle that now belongs to another
    // entry. 0 means not in the list, as handles start at 1.
    for (auto& [id, marks] : badgeMarks::all()) {
        (void)marks;
        badgeMarks::of(id).index = 0;
        badgeMarks::of(id).handleId = 0;
    }
    badgeGrid::numberPlaces(g.list);
    // Without isStreng the list stays empty; only the count counts.
    if (!badgeGrid::empty(g) || !settings().isStreng) return;
    // fill hands out handles 1, 2, ... in this same order, so they can be written ahead, and are
    // in place when fill draws: a list of 40, 17, 93 gets handles 1, 2, 3. Adding entries in
    // another order would break this pairing.
    for (std::size_t i = 0; i < g.list.size(); ++i)
        badgeMarks::of(g.list[i]).handleId = static_cast<std::int64_t>(i) + 1;
    badgeGrid::fill(g, badgeGrid::entriesOf(g.list));
}

}  // namespace

// Kept apart from State so the settings outlive a closed grid: exit leaves them alone and only
// reset puts back the defaults.
Settings& settings() {
    static Settings s;
    return s;
}

// Replaced as a whole by exit and reset but never moved, so a reference taken before exit, as in
// create, stays valid and sees the emptied state.
State& state() {
    static State s;
    return s;
}

bool isOpen() { return badgeGrid::isOpen(state().grid); }

std::int64_t sortType() { return badgeGrid::sortType(); }

void setSortType(std::int64_t type) { badgeGrid::setSortType(type); }

// Badge ids out on exploration. Missing data gives an empty list; slots holding 12, 0 and
// something that is not an object give just 12, with one line printed for the last.
std::vector<std::int64_t> exploringIds() {
    std::vector<std::int64_t> ids;
    const Json& explore = userdata::data().UserInfo.field("explore");
    if (!explore.is_object()) return ids;
    const auto slots = explore.find("roleList");
    if (slots == explore.end() || !slots->is_structured()) return ids;
    for (const Json& slot : *slots) {
        const auto id = slot.is_object()
                            ? common::template_::wholeNumber(slot.value("badgeId", Json()))
                            : std::nullopt;
        if (!id) {
            common::system::core::print(
                "badgeList: an exploration slot's badge id does not read; skipped");
            continue;
        }
        // 0 marks a slot with no badge in it.
        if (*id != 0) ids.push_back(*id);
    }
    return ids;
}

// The owned badges this host may list, in display order. Exploring badges are left out whatever
// the view; view 2 further needs a next badge to evolve into, view 3 a group.
std::vector<std::int64_t> selection(const Host& host, const Settings& settings) {
    const std::vector<std::int64_t> exploring = exploringIds();
    std::vector<std::int64_t> ids = badgeGrid::owned(
        "badgeList",
        [&exploring](std::int64_t id) { return std::ranges::find(exploring, id) != exploring.end(); },
        [&host, &settings](const templateRow& row) {
            if (!badgeGrid::listedType(row, settings.isBadgeType2, settings.isBadgeType3))
                return false;
            if (host.view == 2 && row.integer("nextBadge") <= 0) return false;
            return !(host.view == 3 && row.integer("groupId") <= 0);
        });
    const auto order = host.view == 2   ? sort::badgeEvoSortFunc
                       : host.view == 3 ? sort::badgeBreakSortFunc
                                        : sort::badgeSortFunc;
    // Stable, so badges the comparison holds equal keep the key order that owned gives them and do
    // not swap places between rebuilds.
    std::ranges::stable_sort(ids, order);
    return ids;
}

// The first match wins, from the team down to a shared element, so a cell carries one mark at
// most. Without a target, or on the target itself, there is none.
Mark markFor(std::int64_t id, std::optional<std::int64_t> target) {
    if (!target || *target == id) return Mark::none;
    if (sort::inTeam(id)) return Mark::inTeam;
    const Json* record = badgeRecord::recordOf(id);
    const Json* targetRecord = badgeRecord::recordOf(*target);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    const templateRow* targetRow = targetRecord ? badgeRecord::templateOf(*targetRecord) : nullptr;
    if (!row || !targetRow) return Mark::none;
    // Group 0 means no group; without the check against it, two ungrouped badges would match. For
    // a target in group 7, another badge of group 7 is marked while limitBreak is 0 to 4; at 5 the
    // skill test decides.
    const std::int64_t group = targetRow->integer("groupId");
    if (row->integer("groupId") == group && group > 0 &&
        badgeRecord::whole(*targetRecord, "limitBreak") < 5)
        return Mark::limitBreak;
    // A badge with a nonzero skillPercent counts for any target's skill, whatever its own group,
    // but neither kind is marked once the target's skill is at its limit.
    if ((sameSkillGroup(*row, *targetRow) || row->integer("skillPercent") != 0) &&
        !skillAtCap(*targetRecord, *targetRow))
        return Mark::skill;
    if (row->integer("factions") == targetRow->integer("factions")) return Mark::sameElement;
    return Mark::none;
}

std::string countText(std::size_t n) { return badgeGrid::countText("数量", n); }

// Opens the grid on parent. A grid still open is closed first, and the host is stored only
// afterwards, because exit wipes the whole State.
NodePtr create(const NodePtr& parent, Host host, double offsetY, bool onlyWidget) {
    State& s = state();
    if (isOpen()) exit();
    s.host = std::move(host);
    s.onlyWidget = onlyWidget;
    s.target.reset();
    // The root keeps the layout's size here and grows with its background below: grown by the
    // loader as well, it would stand taller than the panel it shows, and the invisible band above
    // the panel would take the touches meant for the host's title bar.
    const NodePtr root = badgeGrid::load(s.grid, screen().life, parent, kLayout,
                                         badgeGrid::embeddedTree(s.btnHandler, true), kZ, onlyWidget);

    // One amount serves the background, the root, the two buttons and the scroll list, so they
    // stay aligned. A screen of 1136 with offsetY -20 gives 266.
    s.grow = globals::state().Screen.height - kBaseHeight + offsetY;
    badgeGrid::grow(screen().at("badgelist_bg"), s.grow);
    badgeGrid::grow(std::dynamic_pointer_cast<ui::Widget>(root), s.grow);
    // The action and sort buttons stand above the list's upper edge, which moves with the list's
    // height: left where the layout puts them, a taller list would run over them.
    for (const char* path : {"badgelist_bg/btn", "sort_btn"}) {
        if (const ui::WidgetPtr button = screen().at(path))
            button->setPosition(button->position().x, button->position().y + s.grow);
    }

    // Must come before buildList, which fills this list and stops after the count when there is
    // none.
    badgeGrid::makeScroll(s.grid, {.rowNum = kRowNum,
                                   .left = kLeftMargin,
                                   .heightOffset = s.grow,
                                   .width = kCellWidth,
                                   .height = kCellHeight,
                                   .draw = drawCell,
                                   .tap = badgeGrid::byId(onTap),
                                   .longPress = badgeGrid::byId(showInfo)});

    // The sort choice is handed over before buildList, whose selection does the sorting.
    sort::initBadgeSort(sortType());
    buildList();

    badgeGrid::takeTouches(s.grid);
    badgeGrid::listenSort(screen().life, s.grid, buildList);
    screen().life.once([] { badgeGrid::tickerRound(kTicker, 0); }, kTickerDelay);
    main::hideBottomPanel();
    return root;
}

const std::vector<std::string>& tips() {
    static const std::vector<std::string> texts = {
        "1、长按战宠或使者头像可打开详情菜单。",
        "2、捕获的魔灵只能作为材料使用，无法配对使者参战！"};
    return texts;
}

void shakeBadge(std::int64_t id) { badgeGrid::shake(state().grid, id); }

// Entrance and leave use the same offset: up from 700 below, and back down by it. onExit only
// moves the root; the grid stays open until exit runs.
void onEnter(double seconds) { badgeGrid::slide(state().grid.this_, {0, -kSlide}, true, seconds); }

void onExit(double seconds) { badgeGrid::slide(state().grid.this_, {0, -kSlide}, false, seconds); }

// The handler is kept in the grid's own btnHandler, the slot the tree was built with, so a new one
// takes effect without reloading the layout.
void setButton(Embedded& grid, const std::string& title, backList::TouchFn handler) {
    badgeGrid::setButton(grid.grid, "badgelist_bg/btn", title, std::move(handler),
                         grid.btnHandler);
}

// The target is stored before build because drawing reads it for each cell's mark. On a closed
// grid nothing is kept.
void retarget(Embedded& grid, std::optional<std::int64_t> target, void (*build)()) {
    if (!badgeGrid::isOpen(grid.grid)) return;
    grid.target = target;
    build();
}

void setBadgeListBtn(const std::string& title, backList::TouchFn handler) {
    setButton(state(), title, std::move(handler));
}

void refreshBadgeList(std::optional<std::int64_t> target) { retarget(state(), target, buildList); }

// The order of the checks is the rule. Exploring badges do nothing; team badges do nothing while
// another badge is the target, though the target itself passes; a disabled badge goes to the
// host's separate callback even when locked; a locked one stops there.
void onTap(std::int64_t id) {
    const State& s = state();
    AudioEngine::playEffect("system_16");
    if (badgeMarks::isExplore(id)) return;
    if (s.target && *s.target != id && sort::inTeam(id)) return;
    if (badgeMarks::isDisabled(id)) {
        if (s.host.badgeDisabledClick) s.host.badgeDisabledClick(id);
        return;
    }
    if (badgeMarks::isLocked(id)) return;
    if (s.host.badgetClick) s.host.badgetClick(id);
    if (s.host.view) {
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_205");
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_206");
        logic::event::pushEvent("STRENG_GUIDE_CHANGE");
    }
}

// Hides the grid and its host behind the detail page; onCloseBadgeInfo shows both again, so the
// two must change together.
void showInfo(std::int64_t id) {
    State& s = state();
    const Json info = badgeRecord::pageInfo(id);
    if (!isOpen() || info.is_null()) return;
    show(std::dynamic_pointer_cast<ui::Widget>(s.grid.this_), false);
    if (s.host.this_) s.host.this_->setVisible(false);
    badgeGrid::openPage(s.grid, info, getBadgeInfoByIndex, onCloseBadgeInfo, true);
}

Json getBadgeInfoByIndex(std::int64_t index) { return badgeGrid::pageAt(state().grid, index); }

// The host's callback comes last, when the grid and the host are visible again.
void onCloseBadgeInfo() {
    State& s = state();
    badgeGrid::pageClosed(s.grid);
    if (s.host.this_) s.host.this_->setVisible(true);
    if (s.host.onCloseBadgeInfo) s.host.onCloseBadgeInfo();
}

// Shows a template as a page without an owned badge. root points at the caller's slot, not at the
// node: it is read again when the page closes, so the slot must outlive the page, while the node
// in it may be replaced or cleared meanwhile.
void showTemplatePage(std::int64_t tid, const NodePtr& parent, const NodePtr* root, bool isEquip,
                      bool onlyWidget) {
    if (!*root) return;
    (*root)->setVisible(false);
    if (isOpen() && state().grid.this_) state().grid.this_->setVisible(false);
    // A badge with no progress: everything but the template id is zero and nothing is equipped.
    const Json record{{"tid", tid},   {"exp", 0},    {"breakTime", 0}, {"limitBreak", 0},
                      {"skillLv", 0}, {"atkAdd", 0}, {"defAdd", 0},    {"hpAdd", 0},
                      {"equipList", Json::array()}};
    const Json page{{"badgeTid", tid},   {"badgeExp", 0},      {"badgeBreakTime", 0},
                    {"badgeSkillLv", 0}, {"badgeInfo", record}};
    badge_info::Opener opener;
    // There is no list behind this page, so every index answers nothing.
    opener.getBadgeInfoByIndex = [](std::int64_t) { return std::nullopt; };
    opener.onCloseBadgeInfo = [root] {
        onCloseBadgeInfo();
        if (*root) (*root)->setVisible(true);
    };
    badge_info::create(parent, page, std::move(opener), false, isEquip, {}, onlyWidget);
}

// While the grid is closed the choice is not taken at all.
void onSortChanged(std::int64_t type) {
    if (!isOpen()) return;
    setSortType(type);
    buildList();
}

// close runs first because it needs the grid's list to clear the marks of the listed badges; State
// is emptied last, dropping host, target and button handler with it.
void exit() {
    // A page opened from the grid goes with it.
    badgeGrid::close(state().grid, screen().life);
    shown().clear();
    state() = State{};
}

// Ends the timers before the state they read is emptied. Unlike exit it also puts the settings
// back to their defaults.
void reset() {
    screen().life.exit();
    shown().clear();
    state() = State{};
    settings() = Settings{};
}

TAVO_RESET(reset);

}  // namespace scene::badgeList
