// The sale screen; see equipSell.h.
#include "scene/equipSell.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/countLv_player.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/bagCheck.h"
#include "scene/badgeGrid.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badgeSell.h"
#include "scene/badge_info.h"
#include "scene/coupePveConfirm.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/package.h"
#include "scene/skillAlert.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "scene/team2.h"
#include "scene/teamConfirm.h"

namespace scene::equipSell {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace badgeData = common::template_::data::badge;
namespace userdata = logic::userdata;
namespace action = platform::engine::action;
namespace marks = equipSellMarks;
namespace ui = platform::engine::ui;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

// Slide distance of the entrance and exit: main_bg moves by it above its place, the parts in
// kFromBelow below theirs.
constexpr double kSlide = 1000;
constexpr double kSlideSeconds = 0.2;
constexpr double kTabSeconds = 0.3;
constexpr double kTopBarSlide = 200;
constexpr double kTickerDelay = 0.3;
constexpr double kShakeDegrees = 15;
constexpr double kShakeSeconds = 0.1;
// Hidden at the start of each cell drawing, so a part left out of this list would linger from the
// cell's previous look.
constexpr const char* kParts[] = {"nature_icon", "badge_tmp", "badge_icon", "lv_Image",
                                  "lv",          "quality",   "Image_17",   "quality_num",
                                  "btn_down",    "badge_num", "mask"};
constexpr const char* kLights[] = {"img_1", "img_2", "img_3", "img_4"};
// The parts that slide in from below on the entrance and leave that way.
constexpr const char* kFromBelow[] = {"main_list", "btn_sell", "gold_bg", "number_bg"};
// The pop-up's touchable parts, switched on by openPopup and off by hidePopup as one set.
constexpr const char* kPopupParts[] = {"sell_alert", "sell_alert/alert", "sell_alert/alert/jia",
                                       "sell_alert/alert/jian", "sell_alert/alert/confirm"};

// The two orders live outside State, so each tab's sorting survives closing the screen; reset puts
// both back to 1.
std::int64_t& suppliesOrder() {
    static std::int64_t o = 1;
    return o;
}
std::int64_t& badgeOrder() {
    static std::int64_t o = 1;
    return o;
}

// Built once from the root and tree held in State. exit and reset empty State by assigning over
// it, so those members stay where they are.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

kit::Popup& panel() {
    static kit::Popup p;
    return p;
}

bool badges() { return currentType() == kBadges; }

// The names given here are the path parts that later code looks up, such as "gold_bg/gold_num" in
// showFigures or "sell_alert/alert/num" in the pop-up handlers; renaming one means changing both
// ends.
WidgetDesc tree() {
    WidgetDesc ticker = WidgetDesc::of("Layout");
    ticker.add("label", WidgetDesc::of("Label"));
    WidgetDesc countBar = WidgetDesc::of("Layout");
    countBar.add("char_num", WidgetDesc::of("Label")).add("layout", ticker);
    WidgetDesc gold = WidgetDesc::of("ImageView");
    gold.add("gold", WidgetDesc::of("ImageView")).add("gold_num", WidgetDesc::of("Label"));
    WidgetDesc number = WidgetDesc::of("ImageView");
    number.add("label_sell", WidgetDesc::of("Label"))
        .add("sell_num", WidgetDesc::of("Label"))
        .add("btn_cancle", WidgetDesc::of("Button").func(kit::onRelease(onCancelAll)));
    WidgetDesc confirm = WidgetDesc::of("Button").func(kit::onRelease(onConfirm));
    confirm.add("label", WidgetDesc::of("Label"));
    WidgetDesc alertPanel = WidgetDesc::of("ImageView");
    alertPanel.add("title", WidgetDesc::of("Label"))
        .add("jia", WidgetDesc::of("Button").func(kit::onRelease(onPlus)))
        .add("jian", WidgetDesc::of("Button").func(kit::onRelease(onMinus)))
        .add("confirm", confirm)
        .add("num", WidgetDesc::of("Label"));
    WidgetDesc popup = WidgetDesc::of("Layout");
    popup.add("alert", alertPanel);
    WidgetDesc left = WidgetDesc::of("Button").func(kit::onRelease([] { onTab(kSupplies); }));
    left.add("img", WidgetDesc::of("ImageView"));
    WidgetDesc right = WidgetDesc::of("Button").func(kit::onRelease([] { onTab(kBadges); }));
    right.add("img", WidgetDesc::of("ImageView"));
    WidgetDesc tabs = WidgetDesc::of("Layout");
    tabs.add("bg", WidgetDesc::of("ImageView")).add("btn_left", left).add("btn_right", right);
    // The shared frame takes the sort handler and the count bar; the sale's own buttons, figures,
    // pop-up and tabs are then added to the same root.
    WidgetDesc root = package::frameTree(screen(), onSort, std::move(countBar));
    root.add("btn_sell", WidgetDesc::of("Button").func(kit::onRelease(onSell)))
        .add("gold_bg", gold)
        .add("number_bg", number)
        .add("sell_alert", popup)
        .add("bottom", tabs);
    return root;
}

void setTexture(const ui::WidgetPtr& widget, const std::string& file) {
    // The cast gives null for a missing widget or one that is no ImageView, so callers can pass
    // the result of a child lookup unchecked.
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(widget)) image->loadTexture(file);
}

const templateRow* equipRow(std::int64_t tid) {
    const common::template_::Table* equip = gamedata::table("equip");
    return equip ? equip->find(tid) : nullptr;
}

// The cells before the add cell on the shown tab.
std::int64_t itemCells() {
    // With 7 items the cells are 1 to 7 and the add cell is 8. The tap handlers use this count as
    // their upper bound, which keeps the add cell out of marking and long presses.
    const State& s = state();
    return badges() ? static_cast<std::int64_t>(s.btnList.size()) : s.cells.size;
}

// The badge at a place of the badge grid, 0 for none.
std::int64_t badgeAt(std::int64_t sellId) {
    const State& s = state();
    // Places count from 1 while btnList counts from 0, so place 1 reads element 0; both ends are
    // checked before the subtraction is used as an index.
    if (sellId < 1 || sellId > static_cast<std::int64_t>(s.btnList.size())) return 0;
    return s.btnList[static_cast<std::size_t>(sellId - 1)];
}

// The row a cell's gold comes from: the piece's `equip` row or the badge's `badge` row.
const templateRow* rowOf(std::int64_t sellId) {
    if (badges()) return badgeAt(sellId) ? badgeRecord::templateOf(badgeAt(sellId)) : nullptr;
    const std::optional<packageCells::Cell> cell = packageCells::at(state().cells, sellId);
    return cell ? equipRow(cell->tid) : nullptr;
}

// The equipment a badge wears in slot 1, 0 for none.
std::int64_t slotOne(const Json& record) {
    const Json list = record.value("equipList", Json());
    // Points into the local copy above, which therefore has to outlive the read in the return
    // line. The list form uses its first element, the object form its key "1".
    const Json* slot = nullptr;
    if (list.is_array() && !list.empty()) slot = &list.front();
    if (list.is_object() && list.contains("1")) slot = &list.at("1");
    return slot ? wholeNumber(*slot).value_or(0) : 0;
}

void showMask(const ui::WidgetPtr& cell, const char* picture) {
    const ui::WidgetPtr mask = kit::childOf(cell, "mask");
    if (!mask) return;
    // A null picture hides the mask; a picture shows it and is loaded into its "image" child.
    mask->setVisible(picture != nullptr);
    if (picture) setTexture(kit::childOf(mask, "image"), picture);
}

void drawSupplies(const ui::WidgetPtr& cell, const packageCells::Cell& item) {
    package::drawPiece(cell, item);
    // Worn is tested first, so its picture takes precedence over that of a mark. A cell in neither
    // state keeps the mask that drawCell has just hidden.
    if (item.worn) {
        showMask(cell, "text/zb.png");
    } else if (marks::isMarked(state().marks, item.sellId)) {
        showMask(cell, "text/xz.png");
    }
}

void drawBadge(const ui::WidgetPtr& cell, std::int64_t sellId, std::int64_t id) {
    const Json* record = badgeRecord::recordOf(id);
    const templateRow* row = badgeRecord::templateOf(id);
    // Without a record or a template row the cell stays blank, since drawCell has hidden its parts
    // already.
    if (!record || !row) return;
    for (const char* name :
         {"nature_icon", "badge_tmp", "lv", "lv_Image", "quality", "quality_num", "Image_17"})
        kit::showChild(cell, name, true);
    setTexture(kit::childOf(cell, "nature_icon"), badgeData::elementFrame(row->integer("factions")));
    setTexture(kit::childOf(cell, "badge_tmp"), badgeData::circleIcon(*row));
    kit::setChildText(cell, "quality_num", std::to_string(row->integer("quality")));
    const ui::WidgetPtr level = kit::childOf(cell, "lv");
    if (level) {
        level->setText(std::to_string(badgeRecord::levelOf(*record).lv));
        // The "Lv" picture stands just left of the digits, however many there are.
        if (const ui::WidgetPtr mark = kit::childOf(cell, "lv_Image")) {
            // Positions are taken as centres: digits at x 100 and 20 wide have their left edge at
            // 90, so a mark 30 wide is centred at 75. The text is set first because the width
            // depends on it.
            const double left = level->position().x - level->contentSize().width / 2;
            mark->setPosition(left - mark->contentSize().width / 2, mark->position().y);
        }
    }
    // A team badge shows its own picture whether or not it is marked.
    if (badgeMarks::of(id).isEquip) {
        showMask(cell, "text/sz.png");
    } else if (marks::isMarked(state().marks, sellId)) {
        showMask(cell, "text/xz.png");
    }
}

// A cell's look: every part hidden, then the add cell's button or the piece's or badge's picture.
void drawCell(const ui::WidgetPtr& cell, std::int64_t sellId) {
    if (!cell) return;
    // Repainting reuses a cell that has been drawn before, and the drawing below only turns parts
    // on. This reset is what removes the mask of a cell just unmarked.
    for (const char* name : kParts) kit::showChild(cell, name, false);
    for (const char* name : kLights) {
        if (const ui::WidgetPtr light = kit::childOf(cell, name)) {
            // Stopped before hiding, so no running action goes on changing a light that is out of
            // view.
            light->stopAllActions();
            light->setVisible(false);
        }
    }
    // Touch goes off for each cell and is left off for items; the add cell gets its button back
    // through offerAdd below.
    const ui::WidgetPtr add = kit::childOf(cell, "btn_down");
    if (add) add->setTouchEnabled(false);
    if (sellId == itemCells() + 1) {
        package::offerAdd(add, buyPackageFunc);
        return;
    }
    if (badges()) {
        if (const std::int64_t id = badgeAt(sellId)) drawBadge(cell, sellId, id);
        return;
    }
    if (const std::optional<packageCells::Cell> item = packageCells::at(state().cells, sellId))
        drawSupplies(cell, *item);
}

// Both figures are worked out from the marks and not stored, so whoever changes the marks has to
// call this afterwards.
void showFigures() {
    screen().setText("number_bg/sell_num", std::to_string(counter()));
    screen().setText("gold_bg/gold_num", std::to_string(total()));
}

// The label comes from the shown tab's own menu and order; each build calls this, which covers tab
// switches and new orders.
void sortLabels() {
    const sortSetting::Menu& menu =
        badges() ? sortSetting::sortConfig().badge : sortSetting::sortConfig().package;
    package::setSortLabel(screen(),
                          sortSetting::labelOf(menu, badges() ? badgeOrder() : suppliesOrder()));
}

void hidePopup() {
    State& s = state();
    // Clearing popupCell is what makes popupShown false and turns onPlus, onMinus and onConfirm
    // into no-ops. The mark itself stays, with the pieces chosen so far.
    s.popupCell.reset();
    screen().setShown("sell_alert", false);
    for (const char* path : kPopupParts) {
        if (const ui::WidgetPtr part = screen().at(path)) part->setTouchEnabled(false);
    }
}

// Every mark taken off (a rebuild, a tab switch): the counter and the total read 0.
void unmarkAll() {
    State& s = state();
    // The cells are not redrawn here: callers either rebuild the grid or repaint the formerly
    // marked cells themselves.
    s.marks.clear();
    if (s.popupCell) hidePopup();
    showFigures();
}

void drawGrid() {
    State& s = state();
    // The template cell belongs to the layout and is kept out of sight; the list shows the cells.
    if (const ui::WidgetPtr cellTemplate = screen().at("badge_tmp")) cellTemplate->setVisible(false);
    refreshBadgeNum();
    if (s.list) s.list->setTotal(itemCells() + 1);  // the add cell last
}

void buildSupplies() {
    State& s = state();
    sortLabels();
    // Counted before the cells are built, because the build needs the worn counts to tell worn
    // pieces from free ones.
    s.worn = packageCells::wornCounts(userdata::data().BadgeList);
    s.cells = packageCells::build(gamedata::table("equip"), userdata::data().UserInfo.equipList(),
                                  suppliesOrder(), s.worn);
    drawGrid();
}

void buildBadges() {
    State& s = state();
    auto& user = userdata::data();
    sortLabels();
    // Lock flags are copied afresh from the user data on each build, so a change made while the
    // screen is open is picked up by the rebuild in onLockRefresh.
    for (const auto& [id, record] : user.BadgeList) {
        (void)record;
        badgeMarks::of(id).isLocked = user.badgeLockHash.contains(id);
    }
    const std::vector<std::int64_t> exploring = badgeList::exploringIds();
    // Does two jobs: it answers whether a badge is out exploring and records the answer as
    // isExplore, which badgetClick reads to refuse the badge.
    const auto away = [&exploring](std::int64_t id) {
        const bool out = std::ranges::find(exploring, id) != exploring.end();
        badgeMarks::of(id).isExplore = out;
        return out;
    };
    s.btnList = badgeGrid::owned("equipSell", away, {});
    // Collected anew on each build; onSort hands these team badges to the sort menu.
    s.teamIds.clear();
    for (const std::int64_t id : s.btnList) {
        badgeMarks::Marks& m = badgeMarks::of(id);
        m.isDisabled = false;
        m.isEquip = sort::inTeam(id);
        if (m.isEquip) s.teamIds.push_back(id);
    }
    // The remembered order is handed to the sort module once per opening, and must be there before
    // the sort below uses its comparison.
    if (s.firstBadgeBuild) {
        sort::initBadgeSort(badgeOrder());
        s.firstBadgeBuild = false;
    }
    std::ranges::stable_sort(s.btnList, sort::badgeSortFunc);
    // Numbering follows the sort, since a badge's place is its position in the sorted list.
    badgeGrid::numberPlaces(s.btnList);
    drawGrid();
}

void buildShown() {
    if (badges()) {
        buildBadges();
    } else {
        buildSupplies();
    }
}

void rebuild() {
    // Marks are keyed by cell number, not by item. If they outlived a reordering, a mark on cell 3
    // would stand for whatever moved there, so they go before the build.
    unmarkAll();
    buildShown();
}

void setTabs() {
    const bool onBadges = badges();
    struct Tab {
        const char* path;
        bool shown;
    };
    for (const Tab& tab : {Tab{"bottom/btn_left", !onBadges}, Tab{"bottom/btn_right", onBadges}}) {
        const ui::WidgetPtr button = screen().at(tab.path);
        if (!button) continue;
        // The shown tab's button is focused, not bright and takes no touch; the other one is the
        // reverse. This has to run after currentType changes, because it reads the type to choose
        // the title too.
        button->setFocused(tab.shown);
        button->setBright(!tab.shown);
        button->setTouchEnabled(!tab.shown);
    }
    screen().setText("topBar/label", onBadges ? kBadgesTitle : kSuppliesTitle);
}

// The sign for a cell that could not be marked; badgetClick calls it when marks::mark says no.
void shake(std::int64_t sellId) {
    const State& s = state();
    const ui::WidgetPtr cell = s.list ? s.list->widgetOf(sellId) : nullptr;
    if (!cell) return;
    // A second tap may come in mid-shake; stopping and straightening the cell makes each shake
    // start upright.
    cell->stopAllActions();
    cell->setRotation(0);
    // With 0.1 s in all, the cell turns to 15 degrees in 0.025 s, swings to -15 in 0.05 s and
    // returns to 0 in 0.025 s.
    cell->runAction(action::sequence({action::rotateTo(kShakeSeconds / 4, kShakeDegrees),
                                      action::rotateTo(kShakeSeconds / 2, -kShakeDegrees),
                                      action::rotateTo(kShakeSeconds / 4, 0)}));
}

void repaint(std::int64_t sellId) {
    if (state().list) state().list->repaint(sellId);
}

void openPopup(std::int64_t sellId) {
    State& s = state();
    // Remembers which mark the plus and minus buttons change; badgetClick has marked the cell
    // before this runs.
    s.popupCell = sellId;
    const ui::WidgetPtr popup = screen().at("sell_alert");
    if (!popup) return;
    // Over the whole screen, so that it takes every touch until confirmed.
    const auto& size = globals::state().Screen;
    popup->setContentSize(size.width, size.height);
    if (const ui::WidgetPtr box = screen().at("sell_alert/alert"))
        box->setPosition(size.width / 2, size.height / 2);
    popup->setVisible(true);
    for (const char* path : kPopupParts) {
        if (const ui::WidgetPtr part = screen().at(path)) part->setTouchEnabled(true);
    }
    screen().setText("sell_alert/alert/num", "1");
}

std::int64_t popupPieces() {
    const State& s = state();
    if (!s.popupCell) return 0;
    const auto found = s.marks.find(*s.popupCell);
    // Gives 0 when no cell is being asked about or its mark has gone.
    return found == s.marks.end() ? 0 : found->second.pieces;
}

// The result panel: one item per entry of the sale list, four a row, sized by the counter.
WidgetDesc panelTree() {
    WidgetDesc result = WidgetDesc::of("ImageView");
    result.add("ok_btn", WidgetDesc::of("Button").func(kit::onRelease(onResultOk)))
        .add("cancel_btn", WidgetDesc::of("Button").func(kit::onRelease(onResultCancel)))
        .add("item_layout", WidgetDesc::of("Layout"))
        .add("item_tmp", WidgetDesc::of("ImageView"));
    return WidgetDesc::root().add("layout", WidgetDesc::of("ImageView")).add("result_layout", result);
}

void fillPanel(const std::vector<std::string>& icons) {
    const ui::WidgetPtr result = kit::need(panel().widget, "result_layout");
    const ui::WidgetPtr area = kit::need(panel().widget, "result_layout/item_layout");
    const ui::WidgetPtr templ = kit::need(panel().widget, "result_layout/item_tmp");
    if (!result || !area || !templ) return;
    // The frame gives the height of the item area and, through centre, the place of each item.
    const badgeSell::PanelFrame frame =
        badgeSell::sizePanel(result, area, templ, static_cast<std::size_t>(counter()));
    // Measured from the panel's middle: at a height of 400 the area goes to y 125 (200 - 75), the
    // line to 155 (200 - 45) and the buttons to -145 (-200 + 55).
    const double height = kPanelBaseHeight + frame.h;
    // The item area hangs below the panel's top and its line; the buttons stand at its foot. The
    // layout's title names badges only: the items say what is sold.
    area->setPosition(area->position().x, height / 2 - 75);
    kit::showChild(result, "title", false);
    if (const ui::WidgetPtr line = kit::childOf(result, "Image_127"))
        line->setPosition(line->position().x, height / 2 - 45);
    for (const char* name : {"ok_btn", "cancel_btn"}) {
        if (const ui::WidgetPtr button = kit::childOf(result, name))
            button->setPosition(button->position().x, -height / 2 + 55);
    }
    // k counts from 1 for the names and the places, hence the k - 1 when reading the icon.
    for (std::size_t k = 1; k <= icons.size(); ++k) {
        const ui::WidgetPtr item = templ->clone();
        item->setVisible(true);
        item->setName("item_" + std::to_string(k));
        item->setPosition(frame.centre(k));
        kit::showChild(item, "nature_icon", true);
        setTexture(kit::childOf(item, "nature_icon"), "Image/huanshenkuang5.png");
        setTexture(kit::childOf(item, "img"), icons[k - 1]);
        for (const char* name : {"quality", "quality_num", "label"}) kit::showChild(item, name, false);
        area->addChild(item);
    }
}

void openPanel() {
    kit::Popup& p = panel();
    // Any panel still up is closed before its description is filled in again, so there is one at a
    // time.
    kit::close(p);
    p.layout = kPanelLayout;
    p.name = "badge_sell_alert";
    p.z = kPanelZ;
    p.dimmer = "layout";
    p.panel = "result_layout";
    // Unfolds vertically: the height grows from 0 to 1.1 in 0.1 s, then settles at 1 in a further
    // 0.05 s. The width stays at full scale.
    p.panelEntrance = [](const NodePtr& node) {
        node->setScale(1, 0);
        node->runAction(action::sequence({action::easeOut(action::scaleTo(0.1, 1, 1.1), 2),
                                          action::scaleTo(0.05, 1, 1)}));
    };
    if (!kit::open(p, panelTree())) return;
    // The panel stands at the middle of the screen, whatever its height (the shade grows from
    // the screen's foot).
    const auto& size = globals::state().Screen;
    if (const ui::WidgetPtr box = kit::need(p.widget, "result_layout"))
        box->setPosition(size.width / 2, size.height / 2);
    const State& s = state();
    std::vector<std::string> icons;
    if (badges()) {
        for (const std::int64_t id : s.badgeSellList) {
            const templateRow* row = badgeRecord::templateOf(id);
            // A sale entry without a table row still gets a picture, so the panel keeps one item
            // per entry.
            icons.push_back(row ? badgeData::circleIcon(*row) : "Image/icon_circle_1.png");
        }
    } else {
        for (const std::int64_t tid : s.equipSellList) {
            const templateRow* row = equipRow(tid);
            const std::string icon = row ? row->text("icon") : "";
            // A missing row and a row with an empty icon end the same way, as
            // item/icon_item_100.png.
            icons.push_back("item/icon_item_" + (icon.empty() ? std::string("100") : icon) + ".png");
        }
    }
    fillPanel(icons);
}

Json idArray(const std::vector<std::int64_t>& ids) {
    Json out = Json::array();
    for (const std::int64_t id : ids) out.push_back(id);
    return out;
}

void hostBack() {
    // Works on a copy: the host's callback may close this screen, and exit overwrites State, which
    // would destroy the stored function while it is running.
    const std::any host = state().host;
    // any_cast needs the exact type and gives null otherwise. A host has to store a
    // std::function<void()>; a bare lambda put into the any would not match and would fall through
    // to the last branch.
    if (const auto* back = std::any_cast<std::function<void()>>(&host); back && *back) {
        (*back)();
        return;
    }
    // The remaining hosts are recognised by the address of their sub-screen module, so another
    // module ends in the printed fallback.
    const auto* module = std::any_cast<sceneManager::SubWidgetModule*>(&host);
    if (module && *module == &team2::subWidget()) {
        team2::createSubWidget(nullptr);
    } else if (module && *module == &teamConfirm::subWidget()) {
        teamConfirm::createSubWidget(nullptr);
    } else if (module && *module == &coupePveConfirm::subWidget()) {
        coupePveConfirm::createSubWidget(nullptr);
    } else {
        core::print("equipSell: the host cannot take the screen back; it closes itself");
        // exit is passed as the end of the leaving, so the screen is taken down after its slides
        // have had their time.
        onExit([] { exit(); });
    }
}

void openBadgePage(std::int64_t id) {
    State& s = state();
    const Json info = badgeRecord::pageInfo(id);
    // No page without information; leaving here, before anything is hidden, keeps this screen
    // usable.
    if (info.is_null()) return;
    // The screen is hidden and not closed, so marks, order and scroll position are still there
    // when onCloseBadgeInfo shows it again.
    s.this_->setVisible(false);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(false);
    main::hideTopPanel();
    badge_info::Opener opener;
    // Gives no information for any index, so the page gets no further badge from this screen.
    opener.getBadgeInfoByIndex = [](std::int64_t) { return std::optional<badge_info::PageInfo>(); };
    opener.onCloseBadgeInfo = onCloseBadgeInfo;
    // Tells exit that a page opened from here may have to be closed along with the screen.
    s.pageOpen = true;
    badge_info::create(s.parent, info, std::move(opener), false, false);
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

// Kept outside State, so the screen opens again on the tab it was closed on; reset returns it to
// supplies.
int& currentType() {
    static int type = kSupplies;
    return type;
}

std::int64_t suppliesSortType() { return suppliesOrder(); }
std::int64_t badgeSortType() { return badgeOrder(); }

std::int64_t counter() { return marks::counter(state().marks); }
std::int64_t total() { return marks::total(state().marks); }

NodePtr create(const NodePtr& parent, const std::any& host) {
    // A second opening closes the first. This comes before any field is set, because exit replaces
    // the whole State.
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.host = host;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZ);
    // After a failed load this_ is null, so isOpen says false and the public handlers do nothing.
    if (!s.this_) return nullptr;
    screen().life.attach(s.this_);
    // Any value other than the badge tab's is turned into supplies, so the rest of the code deals
    // with two types.
    if (currentType() != kBadges) currentType() = kSupplies;
    s.firstBadgeBuild = true;
    // The list has to exist before buildShown: drawGrid skips the cell total when there is none,
    // and the grid would get no cells.
    s.list = package::makeGrid(screen(), drawCell, badgetClick, onLongPress);
    showFigures();
    // Hidden until onEnter shows it together with the slides.
    s.this_->setVisible(false);
    // The tip ticker starts a little later, through the screen's life; its label is looked up on
    // each use and not held.
    screen().life.once(
        [] {
            static const badgeGrid::Ticker ticker{
                [] { return screen().at("main_list/top_bar/layout/label"); }, badgeList::tips,
                {405, 18}, 18};
            badgeGrid::tickerRound(ticker, 0);
        },
        kTickerDelay);
    for (const char* name : {"BADGE_MAX_CNT_CHANGE", "ITEM_MAX_CNT_CHANGE"})
        screen().life.listen(name, [](const std::vector<Json>&) { refreshBadgeNum(); });
    screen().life.listen("BADGE_LOCK_REFRESH", [](const std::vector<Json>&) { onLockRefresh(); });
    screen().life.listen("ON_BADGE_UNEQUIP_SUCCEED",
                         [](const std::vector<Json>&) { alert::create(kUnequipped); });
    // The first argument carries the new order. An event without one, or with something that isn't
    // a whole number, changes nothing.
    screen().life.listen(sortSetting::kSortChanged, [](const std::vector<Json>& args) {
        const auto type = args.empty() ? std::nullopt : wholeNumber(args[0]);
        if (type) onSortSettingChangeWithType(*type);
    });
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(true);
    buildShown();
    setTabs();
    // Runs after the build and puts the pop-up into its closed state, unseen and without touch.
    hidePopup();
    backList::setBackScene(screen().back);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    // On a closed screen func is handed to passIfClosed and nothing is animated.
    if (screen().passIfClosed(func)) return;
    state().this_->setVisible(true);
    tool::setBackButtonAndEnter(screen().at("topBar"), screen().at("topBar/label"), std::move(func));
    badgeGrid::slide(screen().at("main_bg"), {0, kSlide}, true, kSlideSeconds);
    for (const char* path : kFromBelow)
        badgeGrid::slide(screen().at(path), {0, -kSlide}, true, kSlideSeconds);
    if (const ui::WidgetPtr tabs = screen().at("bottom")) {
        // Half the screen's height less half the bar's: with 960 and 100 the tabs travel 480 - 50
        // = 430. onExit uses the same distance to send them back.
        const double by = globals::state().Screen.height / 2 - tabs->contentSize().height / 2;
        badgeGrid::slide(tabs, {0, -by}, true, kTabSeconds);
    }
    main::hideBottomPanel();
    main::hideTopPanel();
    screen().setShown("topBar/guide_btn", false);
}

void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    // Ends whatever the root is still doing before the leaving starts.
    state().this_->stopAllActions();
    badgeGrid::slide(screen().at("topBar"), {0, -kTopBarSlide}, false);
    // Hiding the root and calling func wait for kEffectTime; the slides below are started in the
    // meantime.
    screen().life.once(screen().hideThen(std::move(func)), badgeGrid::kEffectTime);
    badgeGrid::slide(screen().at("main_bg"), {0, kSlide}, false, kSlideSeconds);
    for (const char* path : kFromBelow)
        badgeGrid::slide(screen().at(path), {0, -kSlide}, false, kSlideSeconds);
    if (const ui::WidgetPtr tabs = screen().at("bottom")) {
        const double by = globals::state().Screen.height / 2 - tabs->contentSize().height / 2;
        badgeGrid::slide(tabs, {0, -by}, false, kTabSeconds);
    }
}

void exit() {
    State& s = state();
    // The life ends and the module forgets its root even when the screen is already closed, so
    // calling exit twice is harmless.
    screen().life.exit();
    subWidget().this_ = nullptr;
    if (!isOpen()) return;
    // The badge records carry nothing of this screen once it has closed.
    badgeMarks::clearFlags();
    // The ids are copied first, so that the marks are not looked up through of() while their own
    // map is being walked.
    std::vector<std::int64_t> ids;
    for (const auto& [id, m] : badgeMarks::all()) {
        (void)m;
        ids.push_back(id);
    }
    for (const std::int64_t id : ids) badgeMarks::of(id).index = 0;
    // onBack may have taken the back action off already, hence the test.
    if (screen().backOnStack()) backList::removeList(screen().back);
    kit::close(panel());
    s.list.reset();
    screen().dropRoot();
    // Read before State is wiped. The page is closed last, when isOpen is already false, so if its
    // closing calls onCloseBadgeInfo, that finds no screen to show.
    const bool page = std::exchange(s.pageOpen, false);
    s = State{};
    if (page && badge_info::isOpen()) badge_info::exit();
}

void onBack() {
    if (!isOpen()) return;
    // Taken off before the host is called, so a second back press no longer reaches this screen
    // while it is leaving.
    backList::removeList(screen().back);
    hostBack();
}

// Turns a tap into a mark or an unmark. Items that may not be sold are sorted out first, then a
// marked cell is unmarked, then a new mark is tried. The figures and the cell are redrawn at the
// end, except for a stack, which waits for the pop-up.
void badgetClick(std::int64_t sellId) {
    State& s = state();
    if (!isOpen() || sellId < 1 || sellId > itemCells()) return;
    const templateRow* row = rowOf(sellId);
    if (badges()) {
        const std::int64_t id = badgeAt(sellId);
        const badgeMarks::Marks& m = badgeMarks::of(id);
        // A team badge ignores the tap without a sound; a locked or exploring one plays the sound
        // but is not marked either.
        if (m.isEquip) return;
        AudioEngine::playEffect("system_16");
        if (m.isLocked || m.isExplore) return;
        const Json* record = badgeRecord::recordOf(id);
        // A badge that wears a piece is not marked; the player is asked whether to take the piece
        // off. After agreeing, the badge still has to be tapped again to be marked.
        if (const std::int64_t equip = record ? slotOne(*record) : 0) {
            alert::Options options;
            options.okStr = "卸载";
            options.cancelStr = "取消";
            // Badge and piece are captured by value, because the answer comes after this function
            // has returned.
            options.okFunc = [id, equip] { core::call(logic::interface::badgeUnEquip, id, equip); };
            options.cancelFunc = [] {};
            alert::create(kUnequipAsk, std::move(options));
            return;
        }
    } else {
        const std::optional<packageCells::Cell> cell = packageCells::at(s.cells, sellId);
        // Worn pieces cannot be marked, which matches the mask that drawSupplies gives them.
        if (!cell || cell->worn) return;
        AudioEngine::playEffect("system_16");
    }
    // Comes before the row test and the pop-up, so a second tap on a stack removes its mark
    // instead of asking for the number again.
    if (marks::isMarked(s.marks, sellId)) {
        marks::unmark(s.marks, sellId);
        showFigures();
        repaint(sellId);
        return;
    }
    if (!row) {
        core::print("equipSell: the cell has no table row; it cannot be sold", sellId);
        return;
    }
    // A refused mark changes neither the figures nor the cell; the shake is the only answer.
    if (!marks::mark(s.marks, sellId, *row)) {
        shake(sellId);
        return;
    }
    // Stackable supplies ask how many pieces to sell. The cell is marked already, but its mask and
    // the new totals appear with onConfirm.
    if (!badges() && row->integer("stack") > 0) {
        openPopup(sellId);
        return;
    }
    showFigures();
    repaint(sellId);
}

void onLongPress(std::int64_t sellId) {
    // Unlike a tap, a long press also works on worn, locked and team items, as it shows
    // information and marks nothing.
    if (!isOpen() || sellId < 1 || sellId > itemCells()) return;
    AudioEngine::playEffect("system_16");
    if (badges()) {
        openBadgePage(badgeAt(sellId));
        return;
    }
    if (const std::optional<packageCells::Cell> cell = packageCells::at(state().cells, sellId))
        skillAlert::create(Json(cell->tid), "equip");
}

void onPlus() {
    State& s = state();
    if (!isOpen() || !s.popupCell) return;
    // The cell is looked up for its num, which marks::more gets along with the mark; the number on
    // show changes when that call reports success.
    const std::optional<packageCells::Cell> cell = packageCells::at(s.cells, *s.popupCell);
    if (cell && marks::more(s.marks, *s.popupCell, cell->num))
        screen().setText("sell_alert/alert/num", std::to_string(popupPieces()));
}

void onMinus() {
    State& s = state();
    if (!isOpen() || !s.popupCell) return;
    // A refusal from marks::fewer leaves the mark and the number on show as they were.
    if (marks::fewer(s.marks, *s.popupCell))
        screen().setText("sell_alert/alert/num", std::to_string(popupPieces()));
}

void onConfirm() {
    State& s = state();
    if (!isOpen() || !s.popupCell) return;
    // Copied first, because hidePopup clears popupCell and the repaint still needs the cell.
    const std::int64_t sellId = *s.popupCell;
    hidePopup();
    showFigures();
    repaint(sellId);
}

bool popupShown() { return isOpen() && state().popupCell.has_value(); }

void onCancelAll() {
    if (!isOpen()) return;
    // The cell numbers are saved before the marks are cleared; afterwards nothing would tell which
    // cells still show a mask.
    std::vector<std::int64_t> marked;
    for (const auto& [sellId, mark] : state().marks) {
        (void)mark;
        marked.push_back(sellId);
    }
    unmarkAll();
    for (const std::int64_t sellId : marked) repaint(sellId);
}

// Gathers the sale and shows it for approval; the request itself goes out in onResultOk. An empty
// sale ends in a notice instead of a panel.
void onSell() {
    State& s = state();
    if (!isOpen()) return;
    // A cancelled panel leaves its lists behind, so they are emptied before being filled from the
    // current marks.
    s.equipSellList.clear();
    s.stoneSellList.clear();
    s.badgeSellList.clear();
    if (badges()) {
        for (const auto& [sellId, mark] : s.marks) {
            (void)mark;
            if (const std::int64_t id = badgeAt(sellId)) s.badgeSellList.push_back(id);
        }
        if (s.badgeSellList.empty()) {
            alert::create(kNoBadges);
            return;
        }
    } else {
        // The cells go along with the marks, because a mark holds a cell number and the sale needs
        // template ids.
        s.equipSellList = marks::saleList(s.marks, s.cells);
        if (s.equipSellList.empty() && s.stoneSellList.empty()) {
            alert::create(kNoPieces);
            return;
        }
    }
    openPanel();
}

void onResultOk() {
    const State& s = state();
    if (!kit::isOpen(panel())) return;
    // If the screen has closed under the panel nothing is sent, but the panel still goes away.
    if (isOpen()) {
        if (badges()) {
            if (!s.badgeSellList.empty())
                core::call(logic::interface::sellBadge, idArray(s.badgeSellList));
        } else {
            if (!s.stoneSellList.empty())
                core::call(logic::interface::sellStone, idArray(s.stoneSellList));
            if (!s.equipSellList.empty())
                core::call(logic::interface::sellEquip, idArray(s.equipSellList));
        }
    }
    // The marks stay until the success handlers clear them, so a sale that doesn't go through
    // keeps the selection.
    kit::close(panel());
}

// Marks and figures are untouched, so the player can go on choosing.
void onResultCancel() { kit::close(panel()); }

bool panelOpen() { return kit::isOpen(panel()); }

NodePtr panelBox() { return panelOpen() ? kit::need(panel().widget, "result_layout") : nullptr; }

NodePtr panelItems() {
    return panelOpen() ? kit::need(panel().widget, "result_layout/item_layout") : nullptr;
}

void onTab(int type) {
    // A tap on the shown tab or an unknown type does nothing and so keeps the marks.
    if (!isOpen() || type == currentType() || (type != kSupplies && type != kBadges)) return;
    // Has to come before the type changes: the repainting looks cells up on the current tab, and
    // the old marks' cell numbers would mean other items on the new one.
    onCancelAll();
    currentType() = type;
    // The two tabs differ in length, so the new one starts at the top instead of at the old scroll
    // position.
    if (const auto view = std::dynamic_pointer_cast<ui::ScrollView>(screen().at("main_list/scroll")))
        view->jumpToTop();
    buildShown();
    setTabs();
}

void onSort() {
    const State& s = state();
    if (!isOpen()) return;
    if (badges()) {
        // The menu gets the order in force as its current choice, and for badges the team's ids as
        // well. The new choice comes back as the kSortChanged event.
        const sortSetting::Menu& menu = sortSetting::sortConfig().badge;
        sortSetting::create(&menu, sortSetting::Choice{sortSetting::labelOf(menu, badgeOrder()), badgeOrder()},
                            s.teamIds);
    } else {
        const sortSetting::Menu& menu = sortSetting::sortConfig().package;
        sortSetting::create(&menu,
                            sortSetting::Choice{sortSetting::labelOf(menu, suppliesOrder()), suppliesOrder()});
    }
}

void onSortSettingChangeWithType(std::int64_t type) {
    if (!isOpen()) return;
    (badges() ? badgeOrder() : suppliesOrder()) = type;
    // The order is stored first, since the build reads it for the label and, on the supplies tab,
    // for the cells.
    rebuild();
}

void onSortSettingChange() {
    if (isOpen()) rebuild();
}

// The add cell's action: it buys places for the bag of the shown tab.
void buyPackageFunc() {
    if (!isOpen()) return;
    if (badges()) {
        bagCheck::buyBadgePlaces();
    } else {
        bagCheck::buyItemPlaces();
    }
}

void refreshBadgeNum() {
    const auto& user = userdata::data().UserInfo;
    // Held count over the limit, so 12 of 50 reads "数量12/50". Limit changes reach it through the
    // listeners set in create.
    const std::string text =
        badges() ? std::to_string(logic::countLv::getBadgeNum()) + "/" + std::to_string(user.badgeMaxCnt())
                 : std::to_string(logic::countLv::getPackageNum()) + "/" + std::to_string(user.itemMaxCnt());
    screen().setText("main_list/top_bar/char_num", "数量" + text);
}

void onLockRefresh() {
    // The rebuild also drops the marks, so a badge marked before it was locked does not stay in
    // the sale.
    if (isOpen() && badges()) rebuild();
}

void onSellEquipSucceed(const Json&) {
    // An answer that arrives after a switch to the badge tab is ignored; going back to supplies
    // builds that tab from the user data anyway.
    if (isOpen() && !badges()) rebuild();
}

void onSellStoneSucceed(const Json&) {
    if (isOpen() && !badges()) rebuild();
}

// Removes the sold badges without sorting again: with 11, 12, 13, 14 in the grid and 12 sold, 13
// and 14 move up to places 2 and 3. As marks go by place, they are all cleared before the grid is
// drawn.
void onSellBadgeSucceed(const Json& idList) {
    State& s = state();
    if (!isOpen() || !badges()) return;
    // A set, so an id named twice in the answer counts once.
    std::set<std::int64_t> sold;
    if (idList.is_array()) {
        for (const Json& entry : idList) {
            const std::optional<std::int64_t> id = wholeNumber(entry);
            if (id && std::ranges::find(s.btnList, *id) != s.btnList.end()) {
                sold.insert(*id);
            } else {
                core::print("equipSell: a sold badge is not in the grid; nothing changes for it", entry);
            }
        }
    }
    // The other cells keep their order; only the places close up.
    std::erase_if(s.btnList, [&sold](std::int64_t id) { return sold.contains(id); });
    // A sold badge no longer has a place; the remaining ones are numbered anew in the next line.
    for (const std::int64_t id : sold) badgeMarks::of(id).index = 0;
    badgeGrid::numberPlaces(s.btnList);
    unmarkAll();
    drawGrid();
}

void onCloseBadgeInfo() {
    State& s = state();
    // Cleared even when the screen has closed, so a later exit doesn't try to close a page that is
    // gone.
    s.pageOpen = false;
    if (!isOpen()) return;
    s.this_->setVisible(true);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(true);
}

sceneManager::SubWidgetModule& subWidget() {
    static sceneManager::SubWidgetModule module = kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

// Returns everything to the starting state whether or not the screen is open. Unlike exit it also
// forgets the tab, both orders and the panel's widget tree.
void reset() {
    screen().life.exit();
    kit::close(panel());
    panel().widget = tool::WidgetDesc{};
    if (screen().backOnStack()) backList::removeList(screen().back);
    screen().dropRoot();
    state() = State{};
    subWidget().this_ = nullptr;
    currentType() = kSupplies;
    suppliesOrder() = 1;
    badgeOrder() = 1;
}

TAVO_RESET(reset);

}  // namespace scene::equipSell
