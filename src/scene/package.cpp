// The item bag; see package.h.
#include "scene/package.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/countLv_player.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/bagCheck.h"
#include "scene/badgeGrid.h"
#include "scene/badgeMarks.h"
#include "scene/badge_info.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/skillAlert.h"
#include "scene/sortSetting.h"
#include "scene/team2.h"

namespace scene::package {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
constexpr double kSlide = 1000;
constexpr double kTopBarSlide = 200;
// Cell parts that drawCell hides before painting. drawPiece turns some back on, while others, such
// as "lv" and "quality", stay hidden in the bag.
constexpr const char* kDecorations[] = {"nature_icon", "badge_tmp", "lv_Image", "lv",
                                        "quality",     "Image_17",  "quality_num", "badge_num",
                                        "img_1",       "img_2",     "img_3",  "mask"};

// Kept outside State, so the chosen order survives closing and reopening the bag; only reset()
// puts it back to kByGrade.
std::int64_t& order() {
    static std::int64_t o = packageCells::kByGrade;
    return o;
}

// Built once, on first use. Its `back` handler is the one given to the back button and to
// backList, which is how exit and onBack find the entry to remove.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

// The pointer form of any_cast gives null for an empty host or one of another type, so such a host
// answers false instead of throwing.
bool hostIsHub(const std::any& host) {
    const auto* module = std::any_cast<sceneManager::SceneModule*>(&host);
    return module && *module == sceneManager::Scene(sceneManager::SceneType::mainScene);
}

// Compares addresses: the host must be that very module object, not an equal copy.
bool hostIs(const std::any& host, const sceneManager::SubWidgetModule& module) {
    const auto* pointer = std::any_cast<sceneManager::SubWidgetModule*>(&host);
    return pointer && *pointer == &module;
}

WidgetDesc tree() {
    WidgetDesc countBar = WidgetDesc::of("Layout");
    countBar.add("char_num", WidgetDesc::of("Label"));
    return frameTree(screen(), onSort, std::move(countBar));
}

// A null widget, or one that is not an ImageView, is left alone.
void setTexture(const ui::WidgetPtr& widget, const std::string& file) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(widget)) image->loadTexture(file);
}

// setBadgeInfo: the decorations hidden, then the add cell's button or the item's picture.
void drawCell(const ui::WidgetPtr& cell, std::int64_t sellId) {
    if (!cell) return;
    // Everything is hidden first because drawPiece only turns parts on. Without this, a cell that
    // showed a stack of 5 would keep its "5" when repainted with a single item.
    for (const char* name : kDecorations) kit::showChild(cell, name, false);
    for (const char* name : {"btn_down", "btn_buy"}) {
        kit::showChild(cell, name, false);
        if (const ui::WidgetPtr button = kit::childOf(cell, name)) button->setTouchEnabled(false);
    }
    const std::optional<packageCells::Cell> item = packageCells::at(state().cells, sellId);
    // An id with no item behind it is drawn as the add cell. With 12 items buildGrid asks for 13
    // cells, and the extra one ends up here.
    if (!item) {
        offerAdd(kit::childOf(cell, "btn_buy"), buyPackageFunc);
        return;
    }
    drawPiece(cell, *item);
}

void sortLabels() {
    setSortLabel(screen(), sortSetting::labelOf(sortSetting::sortConfig().package, order()));
}

// Rebuilds the cells from the player's current equipment list in the current order. Runs on
// opening and after a sort change; `s.cells` must be filled before setTotal, since drawCell reads
// it.
void buildGrid() {
    State& s = state();
    s.cells = packageCells::build(gamedata::table("equip"),
                                  logic::userdata::data().UserInfo.equipList(), order());
    refreshBadgeNum();
    if (s.list) s.list->setTotal(s.cells.size + 1);  // the add cell last
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

std::int64_t sortType() { return order(); }

NodePtr create(const NodePtr& parent, const std::any& host) {
    // A bag still open is closed first, which also takes its back entry off and clears its state
    // before the new one is written.
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.host = host;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZ);
    screen().life.attach(s.this_);
    screen().setText("topBar/label", "道具一览");
    // The grid must exist before buildGrid, which skips setTotal when there is no list and would
    // leave the grid without cells.
    s.list = makeGrid(screen(), drawCell, badgetClick);
    sortLabels();
    buildGrid();
    // Stays hidden until onEnter shows it and starts the slides.
    s.this_->setVisible(false);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(true);
    for (const char* name : {"BADGE_MAX_CNT_CHANGE", "ITEM_MAX_CNT_CHANGE"})
        screen().life.listen(name, [](const std::vector<Json>&) { refreshBadgeNum(); });
    screen().life.listen(sortSetting::kSortChanged, [](const std::vector<Json>& args) {
        // An event without arguments, or whose first argument yields no whole number, leaves the
        // order as it is.
        const auto type = args.empty() ? std::nullopt : common::template_::wholeNumber(args[0]);
        if (type) onSortSettingChangeWithType(*type);
    });
    backList::setBackScene(screen().back);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    // With no bag open, passIfClosed deals with `func` and nothing below runs, so state().this_ is
    // not null on the next line.
    if (screen().passIfClosed(func)) return;
    state().this_->setVisible(true);
    main::hideTopPanel();
    main::hideBottomPanel();
    screen().setShown("topBar/guide_btn", false);
    tool::setBackButtonAndEnter(screen().at("topBar"), screen().at("topBar/label"), std::move(func));
    for (const char* path : {"main_bg", "main_list"})
        badgeGrid::slide(screen().at(path), {0, -kSlide}, true);
}

// Plays the leaving slides and schedules `func` for kEffectTime later. It does not tear the bag
// down itself: that is exit()'s work, which onBack passes in as `func` when no host takes over.
void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    badgeGrid::slide(screen().at("topBar"), {0, -kTopBarSlide}, false);
    screen().life.once(screen().hideThen(std::move(func)), badgeGrid::kEffectTime);
    badgeGrid::slide(screen().at("main_list"), {0, -kSlide}, false, badgeGrid::kEffectTime, false);
    badgeGrid::slide(screen().at("main_bg"), {0, kSlide}, false, badgeGrid::kEffectTime, false);
}

// Stops the timers and listeners and clears the module's root even when the bag is closed; the
// rest needs an open bag. The hub is told last, when the state is already empty and isOpen()
// answers false.
void exit() {
    State& s = state();
    screen().life.exit();
    subWidget().this_ = nullptr;
    if (!isOpen()) return;
    badgeMarks::clearFlags();
    // onBack may already have taken the entry off, hence the check.
    if (screen().backOnStack()) backList::removeList(screen().back);
    s.list.reset();
    screen().dropRoot();
    // The bag opens no badge page itself; one left open over it goes with it.
    if (badge_info::isOpen()) badge_info::exit();
    // Moved out before the state is replaced, because the host is still needed to decide whether
    // the hub is told.
    const std::any host = std::exchange(s.host, {});
    s = State{};
    if (hostIsHub(host)) main::onCloseBadgeInfo();
}

void onBack() {
    if (!isOpen()) return;
    // A copy, not a reference: switching the sub screen can run exit(), which empties the state's
    // host.
    const std::any host = state().host;
    backList::removeList(screen().back);
    // Three ways out: the hub goes to its homepage, the team screen to its own sub screen, and for
    // any other host the bag slides out and closes itself.
    if (hostIsHub(host)) {
        main::createSubWidget(main::widgetModule("homepage"));
    } else if (hostIs(host, team2::subWidget())) {
        team2::createSubWidget(nullptr);
    } else {
        core::print("package: the host cannot take the bag back; it closes itself");
        onExit([] { exit(); });
    }
}

// Writes owned and maximum places, for example "数量12/50". Runs with each grid build and whenever
// one of the two maximum-count events arrives.
void refreshBadgeNum() {
    screen().setText("main_list/top_bar/char_num",
                     "数量" + std::to_string(logic::countLv::getPackageNum()) + "/" +
                         std::to_string(logic::userdata::data().UserInfo.itemMaxCnt()));
}

void onSort() {
    // The choice is not read here: it comes back through the kSortChanged listener, which calls
    // onSortSettingChangeWithType.
    if (isOpen()) sortSetting::create(&sortSetting::sortConfig().package);
}

void onSortSettingChangeWithType(std::int64_t type) {
    if (!isOpen()) return;
    // Set before the two calls below, as both the label and the cells are worked out from order().
    order() = type;
    sortLabels();
    buildGrid();
}

void badgetClick(std::int64_t sellId) {
    const std::optional<packageCells::Cell> item = packageCells::at(state().cells, sellId);
    // The add cell has no item, so a click on it ends here; its button has its own listener. For a
    // real item the template id is passed on, not the cell's position.
    if (!isOpen() || !item) return;
    AudioEngine::playEffect("system_16");
    skillAlert::create(Json(item->tid), "equip");
}

void buyPackageFunc() {
    if (isOpen()) bagCheck::buyItemPlaces();
}

// Two independent marks: gray shading for a disabled badge, and the mask for one in exceptList. A
// badge can carry both.
void showTitleEffectCurrent(const ui::WidgetPtr& cell, std::int64_t badgeId) {
    if (!cell) return;
    const char* shader = badgeMarks::isDisabled(badgeId) ? platform::engine::kShaderGray
                                                         : platform::engine::kShaderNormal;
    for (const char* name : {"img_1", "img_2", "img_3", "badge_icon", "badge_tmp", "nature_icon"}) {
        if (const ui::WidgetPtr part = kit::childOf(cell, name)) part->setShaderKey(shader);
    }
    kit::showChild(cell, "mask", isInTeam(badgeId));
}

bool isInTeam(std::int64_t badgeId) {
    const std::vector<std::int64_t>& except = state().exceptList;
    // Id 0 never counts as being in the team, even if the list holds a 0.
    return badgeId != 0 && std::ranges::find(except, badgeId) != except.end();
}

void onCloseBadgeInfo() {
    if (isOpen()) state().this_->setVisible(true);
}

// One static object, so its address can serve as the module's identity, the way hostIs compares
// team2's.
sceneManager::SubWidgetModule& subWidget() {
    static sceneManager::SubWidgetModule module = kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

// Unlike exit(), this neither tells the hub nor closes a badge page, and it also restores the
// default sort order.
void reset() {
    screen().life.exit();
    if (screen().backOnStack()) backList::removeList(screen().back);
    screen().dropRoot();
    state() = State{};
    order() = packageCells::kByGrade;
}

// Builds the tree whose paths the other functions look up, such as "main_list/top_bar/char_num";
// renaming a node here means changing those paths too. The caller supplies the sort handler and
// the contents of "top_bar".
tool::WidgetDesc frameTree(const kit::Screen& screen, void (*onSort)(), tool::WidgetDesc countBar) {
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("back_btn", WidgetDesc::of("Button").func(screen.back).effect("system_02"))
        .add("guide_btn", WidgetDesc::of("Button"))
        .add("label", WidgetDesc::of("Label"));
    WidgetDesc sortBtn = WidgetDesc::of("Button").func(kit::onRelease(onSort));
    sortBtn.add("text", WidgetDesc::of("Label")).add("text2", WidgetDesc::of("Label"));
    WidgetDesc scrollBg = WidgetDesc::of("ImageView");
    scrollBg.add("scroll_bar", WidgetDesc::of("ImageView"));
    WidgetDesc list = WidgetDesc::of("Layout");
    list.add("sort_btn", sortBtn)
        .add("top_bar", std::move(countBar))
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", scrollBg)
        .add("badgelist_bg", WidgetDesc::of("ImageView"));
    return WidgetDesc::root()
        .add("topBar", top)
        .add("main_bg", WidgetDesc::of("ImageView"))
        .add("main_list", list)
        .add("badge_tmp", WidgetDesc::of("ImageView"));
}

std::shared_ptr<widget::countedList::CountedList> makeGrid(
    const kit::Screen& screen, std::function<void(const ui::WidgetPtr& cell, std::int64_t sellId)> paint,
    std::function<void(std::int64_t sellId)> itemClick,
    std::function<void(std::int64_t sellId)> itemLongPress) {
    // On a 1136 high screen this is 176: the list and backgrounds grow by 176 and the bars above
    // move up by as much. The moves add to the current positions, so running this twice on one
    // root would shift them twice.
    const double extra = globals::state().Screen.height - kDesignHeight;
    for (const char* path : {"main_list/badgelist_bg", "main_list", "main_bg"})
        badgeGrid::grow(screen.at(path), extra);
    for (const char* path : {"main_list/top_bar", "main_list/sort_btn", "topBar"}) {
        if (const ui::WidgetPtr node = screen.at(path))
            node->setPosition(node->position().x, node->position().y + extra);
    }
    const ui::WidgetPtr cellTemplate = screen.at("badge_tmp");
    // Serves only as the pattern for the cells, so it is not shown itself.
    if (cellTemplate) cellTemplate->setVisible(false);
    widget::countedList::Config config;
    config.rowNum = kPerRow;
    config.left = kLeftMargin;
    config.heightOffset = extra;
    config.width = kCellWidth;
    config.height = kCellHeight;
    config.paint = std::move(paint);
    config.itemClick = std::move(itemClick);
    config.itemLongPress = std::move(itemLongPress);
    return widget::countedList::create(
        std::dynamic_pointer_cast<ui::ScrollView>(screen.at("main_list/scroll")),
        screen.at("main_list/scroll_bg/scroll_bar"), screen.at("main_list/scroll_bg"),
        cellTemplate, std::move(config));
}

// Only turns parts on, so the cell must have been cleared first, as drawCell does.
void drawPiece(const ui::WidgetPtr& cell, const packageCells::Cell& item) {
    for (const char* name : {"nature_icon", "Image_17", "badge_tmp"}) kit::showChild(cell, name, true);
    setTexture(kit::childOf(cell, "nature_icon"), "Image/huanshenkuang5.png");
    const common::template_::Table* equip = gamedata::table("equip");
    const common::template_::templateRow* row = equip ? equip->find(item.tid) : nullptr;
    const std::string icon = row ? row->text("icon") : "";
    // An item with no template row or an empty icon gets "item/icon_item_100.png"; an icon "205"
    // gives "item/icon_item_205.png".
    setTexture(kit::childOf(cell, "badge_tmp"),
               "item/icon_item_" + (icon.empty() ? std::string("100") : icon) + ".png");
    // A single item shows no number; a stack of 3 shows "3".
    if (item.num > 1) {
        kit::showChild(cell, "badge_num", true);
        kit::setChildText(cell, "badge_num", std::to_string(item.num));
    }
}

void offerAdd(const ui::WidgetPtr& button, void (*buy)()) {
    if (!button) return;
    button->setVisible(true);
    button->setTouchEnabled(true);
    // The handler is a plain function pointer, copied into the listener, so nothing has to outlive
    // the call. Only a release on the button triggers it.
    button->addTouchEventListener([buy](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) buy();
    });
}

void setSortLabel(const kit::Screen& screen, const std::string& label) {
    for (const char* path : {"main_list/sort_btn/text", "main_list/sort_btn/text2"}) {
        const ui::WidgetPtr text = screen.at(path);
        if (!text) continue;
        text->setText(label);
        // Measured after setText, since the width depends on the new label. A label twice as wide
        // as kLabelWidth is scaled to 0.5; one that fits goes back to 1, undoing an earlier
        // shrink.
        const double width = text->contentSize().width;
        text->setScale(width > kLabelWidth ? kLabelWidth / width : 1);
    }
}

TAVO_RESET(reset);

}  // namespace scene::package
