/*
 * Turns the teammates' JSON into a page view with one page per occupied seat. create copies the
 * data and binds the layout; initView then clones the page template for seats 1 to 4 in order,
 * fills each clone through buildPage, fillBadge and fillRole, and opens on the player's own page.
 * A page's index is its position in seats, not its seat number, so the arrows, the indicator and
 * the opening page all work from that list. The data, seats and listeners live in one optional
 * State, which exit drops.
 */
#include "scene/multiBattle/team.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/skill.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/userdata.h"
#include "platform/engine/widget.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/multiBattle/main.h"
#include "scene/tool_remote.h"

namespace scene::multiBattle::team {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using common::template_::wholeNumber;
using platform::engine::NodePtr;
using tool::WidgetDesc;

// Indexed by seat - 1, so the seat must be 1 to 4; initView passes buildPage no other.
constexpr const char* kSquadNames[] = {"第一分队", "第二分队", "第三分队", "第四分队"};

// seats turns a page index into a seat: with players in seats 1 and 3 it is {1, 3}, and page 1 is
// seat 3. life holds the listeners used for loading the role pictures.
struct State {
    NodePtr root;
    WidgetDesc widget;
    Json data;
    std::vector<int> seats;
    kit::ScreenLife life;
};

std::optional<State>& state() {
    static std::optional<State> s;
    return s;
}

WidgetDesc tree() {
    const auto button = [](std::function<void()> fn) {
        return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn))).effect("system_02");
    };
    // The badge template ends up inside the page template, so cloning a page also clones a badge
    // template. buildPage works with the one in its clone, not with the one bound here.
    WidgetDesc badge = WidgetDesc::of("Layout");
    badge.add("frame", WidgetDesc::of("ImageView"))
        .add("icon", WidgetDesc::of("ImageView"))
        .add("lv", WidgetDesc::of("Label"))
        .add("hp_bar", WidgetDesc::of("LoadingBar"))
        .add("dead", WidgetDesc::of("Label"))
        .add("sp", WidgetDesc::of("Label"))
        .add("sp_bar", WidgetDesc::of("LoadingBar"));
    WidgetDesc page = WidgetDesc::of("Layout");
    page.add("team_name", WidgetDesc::of("Label"))
        .add("name", WidgetDesc::of("Label"))
        .add("seat_img", WidgetDesc::of("ImageView"))
        .add("badge_layout", WidgetDesc::of("Layout").add("badge_tmp", std::move(badge)));
    for (const char* role : {"role1", "role2"}) {
        page.add(role, WidgetDesc::of("Layout")
                           .add("head", WidgetDesc::of("ImageView"))
                           .add("default", WidgetDesc::of("ImageView"))
                           .add("skill", WidgetDesc::of("Label")));
    }
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("page_view", WidgetDesc::of("PageView"))
        .add("page_tmp", std::move(page))
        .add("page_index", WidgetDesc::of("LabelAtlas"))
        .add("left_btn", button([] {
                 // The view is looked up at the tap, not captured, because this tree is built
                 // before the state holds it. On page 0 the tap does nothing.
                 const auto view = std::dynamic_pointer_cast<ui::PageView>(
                     state() ? kit::need(state()->widget, "page_view") : nullptr);
                 if (view && view->currentPageIndex() > 0) view->scrollToPage(view->currentPageIndex() - 1);
             }))
        .add("right_btn", button([] {
                 const auto view = std::dynamic_pointer_cast<ui::PageView>(
                     state() ? kit::need(state()->widget, "page_view") : nullptr);
                 // With 3 pages the last index is 2, and 2 + 1 < 3 fails, so a tap there does
                 // nothing.
                 if (view && view->currentPageIndex() + 1 < static_cast<int>(state()->seats.size()))
                     view->scrollToPage(view->currentPageIndex() + 1);
             }))
        .add("back_btn", button(onBack));
    return root;
}

ui::WidgetPtr at(std::string_view path) {
    return state() ? kit::need(state()->widget, path) : nullptr;
}

// The bound tree holds the templates' widgets, so those of a cloned page or badge are searched by
// name under the clone. A null parent gives null, which lets calls be nested without tests between
// them.
ui::WidgetPtr child(const NodePtr& parent, const std::string& name) {
    return parent ? kit::findDescendant(parent, name) : nullptr;
}

void setText(const NodePtr& parent, const std::string& name, const std::string& text) {
    if (const ui::WidgetPtr w = child(parent, name)) w->setText(text);
}

void setTexture(const NodePtr& parent, const std::string& name, const std::string& path) {
    if (const auto view = std::dynamic_pointer_cast<ui::ImageView>(child(parent, name))) view->loadTexture(path);
}

// The bar takes a percentage: 30 of 120 gives 25.
void setBar(const NodePtr& parent, const std::string& name, double value, double max) {
    // A maximum of 0 or less gives an empty bar.
    const double percent = max > 0 ? value / max * 100 : 0;
    if (const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(child(parent, name))) bar->setPercent(percent);
}

// An absent key, a value that is not a number and a record that is not an object all read as 0. A
// badge without an HP entry therefore shows as dead with empty bars.
double numberOf(const Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key) || !record[key].is_number()) return 0;
    return record[key].get<double>();
}

// A list that is too short or not an array gives one shared null, so callers can hold a reference
// either way.
const Json& at(const Json& list, std::size_t i) {
    static const Json none;
    return list.is_array() && i < list.size() ? list[i] : none;
}

// badge and hp must come from the same index of their lists. A badge whose tid has no table row
// keeps its cell and its place, but with the parts hidden.
void fillBadge(const NodePtr& cell, const Json& badge, const Json& hp, int seat) {
    const std::optional<std::int64_t> tid = badge.is_object() && badge.contains("tid") ? wholeNumber(badge["tid"]) : std::nullopt;
    const auto* row = tid ? common::template_::gamedata::row("badge", *tid) : nullptr;
    if (!row) {
        core::print("multiBattle team: seat " + std::to_string(seat) + " has a badge without a row; its cell is empty");
        for (const ui::WidgetPtr& w : {child(cell, "frame"), child(cell, "icon"), child(cell, "lv"),
                                       child(cell, "hp_bar"), child(cell, "dead"), child(cell, "sp"),
                                       child(cell, "sp_bar")}) {
            if (w) w->setVisible(false);
        }
        return;
    }
    setTexture(cell, "frame", "Image/huanshenkuang" + std::to_string(row->integer("factions")) + ".png");
    setTexture(cell, "icon", "Image/icon_circle_" + row->text("img") + ".png");
    // value needs an object, and badge is known to be one here: the row was found by a tid read
    // from it.
    const auto level = logic::countLv::getBadgeLv(*tid, static_cast<std::int64_t>(numberOf(badge, "exp")),
                                                  badge.value("breakTime", Json()),
                                                  badge.value("limitBreak", Json()));
    setText(cell, "lv", std::to_string(level.lv));
    const double hpNow = numberOf(hp, "hp");
    setBar(cell, "hp_bar", hpNow, numberOf(hp, "hpMax"));
    // HP of exactly 0 counts as dead; the cell then shows its label and a grey icon.
    const bool dead = hpNow <= 0;
    if (const ui::WidgetPtr label = child(cell, "dead")) label->setVisible(dead);
    if (const ui::WidgetPtr icon = child(cell, "icon"))
        icon->setShaderKey(dead ? platform::engine::kShaderGray : platform::engine::kShaderNormal);
    // The label shows whole SP and the bar the exact value: 12.7 of 50 reads "12" and fills 25.4
    // percent.
    const double sp = numberOf(hp, "sp");
    setText(cell, "sp", std::to_string(static_cast<std::int64_t>(sp)));
    setBar(cell, "sp_bar", sp, getSpMax(badge));
}

void fillRole(const NodePtr& slot, const Json& role) {
    // null and an empty object both mean an empty slot, which shows the default picture in place
    // of the head.
    const bool present = role.is_object() && !role.empty();
    const auto head = std::dynamic_pointer_cast<ui::ImageView>(child(slot, "head"));
    if (head) head->setVisible(present);
    if (const ui::WidgetPtr fallback = child(slot, "default")) fallback->setVisible(!present);
    if (!present) {
        setText(slot, "skill", "未装备");
        return;
    }
    const std::optional<std::int64_t> charId = role.contains("charId") ? wholeNumber(role["charId"]) : std::nullopt;
    // The load uses the listeners in the panel's life, which exit ends. Without a readable charId
    // the head stays visible with the picture it has.
    if (head && charId) tool::loadRemoteImage(state()->life.listeners, head, *charId);
    setText(slot, "skill", logic::countLv::getDescFromWish(role));
}

void buildPage(const std::shared_ptr<ui::PageView>& view, const ui::WidgetPtr& templ, int seat,
               const Json& entry) {
    const auto page = std::dynamic_pointer_cast<ui::Layout>(templ->clone());
    if (!page) return;
    page->setVisible(true);
    setText(page, "team_name", kSquadNames[seat - 1]);
    setText(page, "name", entry.value("charName", std::string()));
    setTexture(page, "seat_img", "tvUI/biaoqian0" + std::to_string(seat) + ".png");
    const ui::WidgetPtr badgeTmp = child(page, "badge_tmp");
    // Hidden in this page's clone; the cells below are made from it and shown one by one.
    if (badgeTmp) badgeTmp->setVisible(false);
    // The ids in team.badgeList decide which cells exist, while the entry's own badgeList and
    // hpList hold the details under the same index.
    const Json ids = entry.contains("team") && entry["team"].is_object() ? entry["team"].value("badgeList", Json()) : Json();
    const Json badges = entry.value("badgeList", Json());
    const Json hps = entry.value("hpList", Json());
    if (ids.is_array() && badgeTmp) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const auto id = wholeNumber(ids[i]);
            // A skipped id still uses up its index. For ids 5, 0, 9 the cells stand at offsets 0
            // and 210 and read entries 0 and 2 of the detail lists.
            if (!id || *id <= 0) continue;
            const ui::WidgetPtr cell = badgeTmp->clone();
            cell->setVisible(true);
            cell->setPosition(badgeTmp->position().x + kBadgeStep * static_cast<double>(i), badgeTmp->position().y);
            if (const ui::WidgetPtr layout = child(page, "badge_layout")) layout->addChild(cell);
            fillBadge(cell, at(badges, i), at(hps, i), seat);
        }
    }
    const Json roles = entry.value("roleList", Json());
    for (int slot = 1; slot <= 2; ++slot) {
        Json role;
        // Roles come as an array read from index 0 or as an object with keys "1" and "2". Any
        // other shape leaves role null, and both slots show as empty.
        if (roles.is_array()) role = at(roles, static_cast<std::size_t>(slot - 1));
        else if (roles.is_object()) role = roles.value(std::to_string(slot), Json());
        fillRole(child(page, "role" + std::to_string(slot)), role);
    }
    view->addPage(page);
}

void showIndicator(int index) {
    // A non-null indicator means the panel is open, so the state can be read here without another
    // test.
    if (const ui::WidgetPtr indicator = at("page_index"))
        indicator->setText(getPageValue(index, static_cast<int>(state()->seats.size())));
}

}  // namespace

NodePtr create(const Json& data) {
    exit();
    state().emplace();
    // Copied, because initView reads it in a later call, when the caller's own may be gone.
    state()->data = data;
    state()->widget = tree();
    state()->root = tool::loadWidget(kLayout, state()->widget, nullptr, std::nullopt, true);
    // life needs the root, so it can be attached only after the layout is loaded.
    state()->life.attach(state()->root);
    if (const ui::WidgetPtr templ = at("page_tmp")) templ->setVisible(false);
    return state()->root;
}

// Meant to run once after create; a second call would add the pages and the listener again.
void initView() {
    if (!state()) return;
    const auto view = std::dynamic_pointer_cast<ui::PageView>(at("page_view"));
    const ui::WidgetPtr templ = at("page_tmp");
    if (!view || !templ) return;
    view->setTouchEnabled(true);
    view->setBoundary(kBounce);
    const Json& data = state()->data;
    if (data.is_object()) {
        // This pass only reports bad keys; the loop below builds the pages. Comparing with
        // to_string also reports a spelling such as "01", which the lookup by "1" would not find.
        for (const auto& [key, entry] : data.items()) {
            const auto seat = wholeNumber(Json(key));
            if (!seat || *seat < 1 || *seat > 4 || std::to_string(*seat) != key) {
                core::print("multiBattle team: seat key \"" + key + "\" is not 1-4; left out");
            }
        }
        // Counting the seats puts the pages in seat order whatever the order of the JSON's keys,
        // and an empty seat gets no page.
        for (int seat = 1; seat <= 4; ++seat) {
            const std::string key = std::to_string(seat);
            if (!data.contains(key) || !data[key].is_object()) continue;
            buildPage(view, templ, seat, data[key]);
            state()->seats.push_back(seat);
        }
    }
    // An index into seats: for seats {2, 4} and the player in seat 4 it becomes 1. It stays 0 when
    // the player is not among the entries.
    int first = 0;
    const std::int64_t own = logic::userdata::data().UserInfo.charId();
    for (std::size_t i = 0; i < state()->seats.size(); ++i) {
        const Json& entry = data[std::to_string(state()->seats[i])];
        if (entry.contains("charId") && wholeNumber(entry["charId"]) == own) first = static_cast<int>(i);
    }
    view->scrollToPage(first);
    // Set by hand, because the listener that follows page changes is added only after this first
    // scroll.
    showIndicator(view->currentPageIndex());
    view->addEventListener([](const std::string& event, ui::PageView& pages) {
        // Testing the state makes an event that comes after exit harmless to showIndicator, which
        // would find no panel.
        if (event == "onPage" && state()) showIndicator(pages.currentPageIndex());
    });
}

// getPageValue(1, 4) gives "1011", and no pages give an empty text. page_index is a LabelAtlas, so
// the digits pick its glyphs.
std::string getPageValue(int index, int pageTotal) {
    std::string out;
    for (int i = 0; i < pageTotal; ++i) out += i == index ? '0' : '1';
    return out;
}

// A badge whose tid or row cannot be found also gives 0, which setBar draws as an empty bar.
double getSpMax(const Json& badge) {
    const std::optional<std::int64_t> tid = badge.is_object() && badge.contains("tid") ? wholeNumber(badge["tid"]) : std::nullopt;
    const auto* row = tid ? common::template_::gamedata::row("badge", *tid) : nullptr;
    if (!row) return 0;
    const std::optional<std::int64_t> level = badge.contains("skillLv") ? wholeNumber(badge["skillLv"]) : std::nullopt;
    // A skillLv that is missing or not a whole number is taken as level 1.
    const auto info = common::template_::data::skill::badgeSkill(*row, level ? level : std::optional<std::int64_t>(1));
    return info ? static_cast<double>(info->cost) : 0;
}

void onBack() { main::exitPanel(); }

// life ends first, so the listeners go before the widgets they would fill are cleared and
// detached.
void exit() {
    if (!state()) return;
    state()->life.exit();
    tool::cleanWidgetRef(state()->widget);
    if (state()->root) state()->root->removeFromParent();
    state().reset();
}

bool isOpen() { return state().has_value(); }

const WidgetDesc& widget() {
    static const WidgetDesc none;
    return state() ? state()->widget : none;
}

std::vector<int> pageSeats() { return state() ? state()->seats : std::vector<int>{}; }

void reset() { exit(); }

TAVO_RESET(reset);

}  // namespace scene::multiBattle::team
