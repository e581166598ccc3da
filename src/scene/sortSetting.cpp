// The sort menu; see sortSetting.h.
#include "scene/sortSetting.h"

#include <algorithm>
#include <cmath>

#include "common/db.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/json.h"
#include "platform/resets.h"
#include "scene/kit_screen.h"
#include "scene/sceneManager.h"
#include "scene/sort.h"

namespace scene::sortSetting {
namespace {

namespace core = common::system::core;
namespace db = logic::db;
namespace ui = platform::engine::ui;
using tool::WidgetDesc;

// Split evenly: half lies above the first row of buttons and half below the last.
constexpr double kPanelMargin = 120;
constexpr double kTitleAbove = 30;  // the titles stand this far above the panel

// Numbers the labels from 1 in the order given, so a label's position is its choice number. Moving
// a label changes what picking it does.
Menu menu(std::string name, void (*func)(const Choice&), std::vector<std::string> labels) {
    Menu m{std::move(name), func, {}};
    for (std::size_t i = 0; i < labels.size(); ++i)
        m.list.push_back({labels[i], static_cast<std::int64_t>(i + 1)});
    return m;
}

void onChoice(std::size_t index) {
    State& s = state();
    // A handler holds just an index, so it is checked against the entries shown now; after a close
    // `shown` is empty and nothing happens.
    if (index >= s.shown.size() || !s.currentConfig) return;
    // Copied first: closing releases this handler.
    const Choice entry = s.shown[index];
    // `exit` empties the state, so the menu pointer and the comparison below are taken before it.
    // The menu itself lives outside the state and outlasts the close.
    const Menu* config = s.currentConfig;
    // Choices are compared by label, not by type. With no current choice, any pick counts as a
    // change.
    const bool changed = !s.currentType || s.currentType->label != entry.label;
    exit();
    // Runs after the popup has closed, so the menu's function finds the state already cleared.
    // Picking the current choice again just closes.
    if (changed && config->func) config->func(entry);
}

// The saved badge order as it was at opening, written to row 1 of `SortSetting`.
void writeSortSetting(const std::vector<std::int64_t>& keys) {
    std::string text;
    // The keys 2, 1, 5 become "2,1,5"; an empty order becomes an empty text.
    for (const std::int64_t key : keys) text += (text.empty() ? "" : ",") + std::to_string(key);
    // The ids are read first to choose between update and insert. A failed read must stop here,
    // since it would otherwise look like a table without the row and lead to an insert.
    const db::QueryResult rows = db::query(db::fDB(), "SELECT id FROM SortSetting");
    if (!rows.ok) {
        core::print("sortSetting: the saved order could not be read back; not written");
        return;
    }
    const bool hasRow = std::ranges::any_of(rows.rows, [](const db::Row& row) {
        const auto id = row.find("id");
        // Column values are compared as text, hence "1" and not the number.
        return id != row.end() && id->second == "1";
    });
    if (hasRow) {
        // The values follow the order of the placeholders: the text comes first here, the id first
        // in the insert below.
        db::exec(db::fDB(), "UPDATE SortSetting SET setting = ? WHERE id = ?", {text, 1});
    } else {
        db::exec(db::fDB(), "INSERT INTO SortSetting(id, setting) VALUES(?, ?)", {1, text});
    }
}

void onBackground() {
    // Copied before `exit`, which resets the state that holds it. The order taken at opening then
    // replaces the one in userdata, so changes made to it while the menu was open are dropped.
    const std::vector<std::int64_t> copy = state().sortSetting;
    exit();
    logic::userdata::data().sortSetting = copy;
    writeSortSetting(copy);
}

// The names form the paths that `placeButtons`, `create` and `popup` look up, such as
// "sort_layout/btn_tmp"; renaming one here means changing it there too.
WidgetDesc tree() {
    WidgetDesc panel = WidgetDesc::of("Layout");
    WidgetDesc buttonTemplate = WidgetDesc::of("Button");
    buttonTemplate.add("label", WidgetDesc::of("Label").withShadow());
    panel.add("title", WidgetDesc::of("Label"))
        .add("title2", WidgetDesc::of("Label"))
        .add("ok_btn", WidgetDesc::of("Button"))
        .add("priority_btn", WidgetDesc::of("Button"))
        .add("btn_tmp", buttonTemplate)
        .add("bg", WidgetDesc::of("ImageView"));
    return WidgetDesc::root()
        .add("layout", WidgetDesc::of("ImageView"))
        .add("sort_layout", panel);
}

// Needs the opened widget tree and a filled `shown`, so `create` calls it after `kit::open`. If
// the background, panel or button template is missing, no buttons are made.
void placeButtons() {
    State& s = state();
    const ui::WidgetPtr bg = kit::need(popup().widget, "sort_layout/bg");
    const ui::WidgetPtr panel = kit::need(popup().widget, "sort_layout");
    const ui::WidgetPtr buttonTemplate = kit::need(popup().widget, "sort_layout/btn_tmp");
    if (!bg || !panel || !buttonTemplate) return;
    // The template stays in the tree as a hidden pattern; each clone is therefore made visible
    // again below.
    buttonTemplate->setVisible(false);
    const double height = panelHeight(s.shown.size());
    bg->setContentSize(kPanelWidth, height);
    // The panel is 60 taller than the background, and the titles stand at 30, halfway up that
    // extra strip.
    panel->setContentSize(panel->contentSize().width, height + 2 * kTitleAbove);
    for (const char* title : {"sort_layout/title", "sort_layout/title2"}) {
        if (const ui::WidgetPtr label = kit::need(popup().widget, title))
            label->setPosition(label->position().x, height + kTitleAbove);
    }
    for (std::size_t i = 0; i < s.shown.size(); ++i) {
        const ui::WidgetPtr button = buttonTemplate->clone();
        button->setName("btn_" + std::to_string(i + 1));
        button->setVisible(true);
        // The remainder and the quotient are taken as whole numbers before the conversion. With
        // three to a row, index 4 is column 1 of row 1, counted from 0.
        const double column = static_cast<double>(i % kPerRow);
        const double row = static_cast<double>(i / kPerRow);
        // Column 1 sits on the middle of the panel and column 0 one gap to its left. Heights are
        // measured from the bottom, so later rows subtract more; the last row ends up half a
        // margin plus half a gap above the lower edge.
        button->setPosition(kPanelWidth / 2 + (column - 1) * kColumnGap,
                            height - kPanelMargin / 2 - kRowGap / 2 - row * kRowGap);
        if (const ui::WidgetPtr label = kit::childOf(button, "label")) {
            label->setText(s.shown[i].label);
            const double width = label->contentSize().width;
            // Measured after the text is set, and only ever shrunk: a label twice the allowed
            // width gets scale 0.5, a short one keeps its size.
            if (width > kLabelWidth) label->setScale(kLabelWidth / width);
        }
        // The current choice shows dimmed; its release only closes.
        if (i == 0 && s.currentType) {
            // `entriesOf` puts the current choice first, so testing for index 0 is enough to find
            // it.
            button->setColor({128, 128, 128});
        }
        button->setTouchEnabled(true);
        // Captures the index by value, so the handler keeps no hold on the button or the entry;
        // `onChoice` looks the entry up at release.
        button->addTouchEventListener([i](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onChoice(i);
        });
        // The clones hang under the background, not under the panel that holds the template, so
        // the positions above are relative to the background.
        bg->addChild(button);
    }
}

}  // namespace

// Built once on first use and kept for the whole run, so pointers to its menus, such as
// `currentConfig`, stay valid. The badge labels must keep the order of the choices in
// `sort::badgeKey`: the fifth is hit points there as well. The functions named here are this
// namespace's handlers, not the comparisons of the same names in `scene::sort`.
const SortConfig& sortConfig() {
    static const SortConfig config{
        menu("badge", badgeSortFunc,
             {"星级", "属性", "等级", "入手时间", "血量", "攻击力", "防御力"}),
        menu("stone", stoneSortFunc, {"品阶优先", "id优先"}),
        menu("package", packageSortFunc, {"品阶优先", "装备优先", "装备材料优先"}),
        menu("club", clubSortFunc, {"默认", "当日人气", "总人气"})};
    return config;
}

const std::vector<Choice>& badgeChoices() { return sortConfig().badge.list; }

// Types count from 1, so type 3 reads place 2 of the list. Zero, negative and too large types give
// an empty text.
std::string labelOf(const Menu& menu, std::int64_t type) {
    if (type < 1 || type > static_cast<std::int64_t>(menu.list.size())) return "";
    return menu.list[static_cast<std::size_t>(type - 1)].label;
}

std::string badgeLabel(std::int64_t type) { return labelOf(sortConfig().badge, type); }

// The keys are written before the event is pushed, so a listener that sorts again on it reads the
// new ones.
void chooseBadge(std::int64_t type) {
    sort::initBadgeSort(type);
    logic::event::pushEvent(kSortChanged, {Json(type)});
}

void badgeSortFunc(const Choice& entry) { chooseBadge(entry.type); }

// Only announces the choice; no keys are written here, unlike for badges.
void stoneSortFunc(const Choice& entry) {
    logic::event::pushEvent(kSortChanged, {Json(entry.type)});
}

void packageSortFunc(const Choice& entry) {
    logic::event::pushEvent(kSortChanged, {Json(entry.type)});
}

// Pushes no event: the room directory is restarted directly.
void clubSortFunc(const Choice& entry) { sort::initClubSort(entry.type); }

State& state() { return kit::stateOf<State>(); }

// The current choice goes first and its twin in the menu is left out, so seven labels still give
// seven entries. A current choice whose label is not in the menu adds one more.
std::vector<Choice> entriesOf(const Menu& menu, const std::optional<Choice>& current) {
    std::vector<Choice> out;
    if (current) out.push_back(*current);
    for (const Choice& c : menu.list) {
        if (!current || c.label != current->label) out.push_back(c);
    }
    return out;
}

// A part-filled row counts as a full one: with three to a row, seven entries take three rows. No
// entries leave just the margin of 120.
double panelHeight(std::size_t entries) {
    const double rows = std::ceil(static_cast<double>(entries) / kPerRow);
    return rows * kRowGap + kPanelMargin;
}

kit::Popup& popup() {
    static kit::Popup p;
    // The fields are filled on the first call only, so later calls return the popup as it stands,
    // with the widget of an open menu intact.
    static const bool filled = [] {
        p.layout = "tavo/sort_setting";
        p.name = "sortSetting";
        p.z = kZ;
        p.panel = "sort_layout";
        return true;
    }();
    (void)filled;
    return p;
}

// The menu is kept by pointer, so `config` must outlive the popup; null selects the badge menu.
// Answers null when no scene is running or the popup does not open.
NodePtr create(const Menu* config, std::optional<Choice> current,
               std::vector<std::int64_t> teamIdList) {
    if (!sceneManager::runningRoot()) return nullptr;
    // Closes a menu that is still open before the new state is filled, because `exit` would wipe
    // whatever had been stored.
    exit();
    State& s = state();
    s.currentConfig = config ? config : &sortConfig().badge;
    s.currentType = std::move(current);
    s.teamIdList = std::move(teamIdList);
    // The snapshot that `onBackground` puts back and saves.
    s.sortSetting = logic::userdata::data().sortSetting;
    // Depends on the menu and the current choice set above, and must come before `placeButtons`,
    // which lays out `shown`.
    s.shown = entriesOf(*s.currentConfig, s.currentType);
    const NodePtr root = kit::open(popup(), tree());
    if (!root) {
        // The state was filled before opening, so a failed open has to empty it again.
        state() = State{};
        return nullptr;
    }
    placeButtons();
    // The background is the dimmer over the screen: a release outside the buttons lands on it.
    if (const ui::WidgetPtr dimmer = kit::need(popup().widget, "layout")) {
        dimmer->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onBackground();
        });
    }
    return root;
}

void exit() {
    // Does nothing when the menu is closed, which lets `create` call it every time.
    if (!isOpen()) return;
    kit::close(popup());
    state() = State{};
}

void onEnter() {}
void onExit() {}

bool isOpen() { return kit::isOpen(popup()); }

// Unlike `exit`, this does not ask whether the menu is open, so the state is emptied in either
// case.
void reset() {
    kit::close(popup());
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::sortSetting
