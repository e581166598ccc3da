#include "scene/badgeEquip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "common/template/countLv.h"
#include "logic/teamData.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/effect.h"
#include "scene/main.h"
#include "scene/team2.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::badgeEquip {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace badgeData = common::template_::data::badge;
namespace action = platform::engine::action;
namespace grid = scene::badgeList;
namespace countLv = logic::countLv;
using common::template_::templateRow;
using common::template_::wholeNumber;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr platform::engine::Color3 kGrey{128, 128, 128};
constexpr platform::engine::Color3 kWhite{255, 255, 255};
constexpr double kEnter = 0.3;
constexpr int kSlots = 3;

struct Settings {
    int teamId = 1;
    int posId = 1;
    bool backRole = false;
    std::int64_t firstRoleId = 0;
};
Settings& settings() {
    static Settings s;
    return s;
}
bool& forcedOpen() {
    static bool open = false;
    return open;
}
std::map<std::int64_t, Figures>& shown() {
    static std::map<std::int64_t, Figures> m;
    return m;
}
std::map<std::int64_t, RoleMark>& roleMarks() {
    static std::map<std::int64_t, RoleMark> m;
    return m;
}
kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

const backList::backHandler& backHandler() {
    static const backList::backHandler handler = kit::onRelease([] { onBack(); });
    return handler;
}

ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

void setText(const ui::WidgetPtr& widget, const std::string& text) {
    if (widget) widget->setText(text);
}

std::int64_t numberOf(const Json& record, const char* key) {
    return record.is_object() ? wholeNumber(record.value(key, Json())).value_or(0) : 0;
}
Json fieldOf(const Json& record, const char* key) {
    return record.is_object() ? record.value(key, Json()) : Json();
}

// The team's slots as they stand now; a team without an entry has none.
std::map<std::int64_t, logic::userdata::TeamSlot>* teamSlots() {
    auto& teams = data().teamInfo;
    const auto found = teams.find(settings().teamId);
    return found == teams.end() ? nullptr : &found->second;
}
const logic::userdata::TeamSlot* slotOf(int slot) {
    const auto* slots = teamSlots();
    if (!slots) return nullptr;
    const auto found = slots->find(slot);
    return found == slots->end() ? nullptr : &found->second;
}
const Json* heldRole(std::int64_t key) {
    const auto found = data().RoleList.find(key);
    return found == data().RoleList.end() ? nullptr : &found->second;
}
const Json* ownedBadge(std::int64_t id) {
    if (id <= 0) return nullptr;
    const auto found = data().BadgeList.find(id);
    return found == data().BadgeList.end() ? nullptr : &found->second;
}
const templateRow* badgeRow(const Json& badge) { return gd::row("badge", numberOf(badge, "tid")); }
// The slot's badge when the player owns it.
std::int64_t ownedSlotBadge(const logic::userdata::TeamSlot& slot) {
    return slot.badge && ownedBadge(*slot.badge) ? *slot.badge : 0;
}

Page* currentPage() {
    State& s = state();
    return s.current < s.pages.size() ? &s.pages[s.current] : nullptr;
}

ui::WidgetPtr pageAt(const Page& page, const std::string& path) {
    if (!page.panel) return nullptr;
    NodePtr node = page.panel;
    std::string_view rest = path;
    while (node && !rest.empty()) {
        const auto cut = rest.find('/');
        const std::string name(rest.substr(0, cut));
        node = tool::findChild(node, name);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return std::dynamic_pointer_cast<ui::Widget>(node);
}

// ---- The grid and the finish button --------------------------------------------------------------

void refreshSortButton() {
    const auto button = at("sort_btn");
    if (!button) return;
    const bool complete = teamComplete();
    button->setBright(complete);
    button->setTouchEnabled(complete);
    button->setColor(complete ? kWhite : kGrey);
}

void refreshGrid() {
    if (grid::isOpen()) grid::refreshBadgeList();
}

// ---- A page's parts ------------------------------------------------------------------------------

std::string passiveName(const Json& entry) {
    if (!entry.is_string()) return "无";
    const std::string text = entry.get<std::string>();
    const auto cut = text.find(':');
    const auto id = wholeNumber(Json(text.substr(0, cut)));
    const templateRow* row = id ? gd::row("passive", *id) : nullptr;
    return row ? row->text("name") : "无";
}

void showRoleFigures(const Page& page, const Json& role) {
    setText(pageAt(page, "char/name"), role.value("name", std::string()));
    setText(pageAt(page, "char/lv_num"),
            "Lv." + std::to_string(countLv::getRoleLv(numberOf(role, "exp")).lv));
    const auto charm = countLv::getCharmLv(numberOf(role, "charmExp")).lv;
    const auto parentCharm = countLv::getCharmLv(numberOf(role, "parentCharmExp")).lv;
    setText(pageAt(page, "char/charm"),
            tool::getStarStr(static_cast<int>(charm), static_cast<int>(parentCharm)));
    const countLv::baseAttribute own = countLv::getHeldRoleBaseAttribute(role);
    setText(pageAt(page, "char/atk_num"), std::to_string(own.atk));
    setText(pageAt(page, "char/def_num"), std::to_string(own.def));
    setText(pageAt(page, "char/phy_num"), std::to_string(own.hp));

    const Json skills = fieldOf(role, "passiveSkill");
    for (std::size_t n = 0; n < 5; ++n) {
        const Json entry = skills.is_array() && n < skills.size() ? skills[n] : Json();
        setText(pageAt(page, "info/skill_panel/skill_" + std::to_string(n + 1)), passiveName(entry));
    }

    // The player's own roles carry the player's fans.
    std::int64_t fans = numberOf(role, "fans");
    if (numberOf(role, "owner") == 0) {
        fans = data().UserInfo.number("fansCount");
        if (Json* held = const_cast<Json*>(heldRole(page.roleKey))) (*held)["fans"] = fans;
    }
    setText(pageAt(page, "info/prop_panel/info_fans/text"), std::to_string(fans));

    const auto icon = std::dynamic_pointer_cast<ui::ImageView>(pageAt(page, "char/member_icon"));
    if (!icon) return;
    const std::int64_t owner = numberOf(role, "owner");
    const bool initial = numberOf(role, "id") == data().UserInfo.number("initRoleId") &&
                         data().UserInfo.number("initRoleId") != 0;
    if (!initial && owner == 0) {
        const templateRow* row = gd::row("role", numberOf(role, "tid"));
        const std::vector<std::string> images = row ? tool::spliteText(row->text("img"))
                                                    : std::vector<std::string>();
        const auto n = static_cast<std::size_t>(charm);
        if (n >= 1 && n <= images.size()) icon->loadTexture("role/card_role_" + images[n - 1] + ".jpg");
    } else {
        tool::loadRemotePhoto(life().listeners, icon, owner != 0 ? owner : numberOf(role, "charId"));
    }
}

// The worn badge's labels, shown only while a badge is worn.
void showBadgeInfo(const Page& page) {
    const Json* badge = ownedBadge(page.badgeId);
    const templateRow* row = badge ? badgeRow(*badge) : nullptr;
    const bool worn = page.badgeIcon != nullptr;
    for (const char* name : {"badge_name", "nature", "skill", "nature_text", "skill_text"}) {
        if (const auto w = pageAt(page, std::string("info/") + name)) w->setVisible(worn);
    }
    if (!worn || !row) return;
    setText(pageAt(page, "info/badge_name"), row->text("name"));
    setText(pageAt(page, "info/nature"), badgeData::elementName(row->integer("factions")));
    const std::int64_t skillId = row->integer("skill");
    const templateRow* skill = skillId > 0 ? gd::row("skill", skillId) : nullptr;
    if (const auto label = pageAt(page, "info/skill")) {
        label->setText(skill ? skill->text("name") : "无");
        label->setScale(1);
        const double width = label->contentSize().width;
        if (width > 130) label->setScale(130 / width);
    }
}

Figures statsOf(const Page& page) {
    const Json* badge = ownedBadge(page.badgeId);
    const Json* role = heldRole(page.roleKey);
    if (!badge || !role || !page.badgeIcon) return {};
    const countLv::baseAttribute own = countLv::getHeldRoleBaseAttribute(*role);
    const countLv::badgeAttribute b = countLv::getBadgeBaseAttributeByInfo(*badge);
    const auto with = [](std::int64_t badgeValue, std::int64_t roleValue) {
        return static_cast<std::int64_t>(std::ceil(static_cast<double>(badgeValue) *
                                                   (1 + static_cast<double>(roleValue) / 10000)));
    };
    return {with(b.atk, own.atk), with(b.def, own.def), with(b.hp, own.hp)};
}

void floatChange(const ui::WidgetPtr& row, const ui::WidgetPtr& label, const char* title,
                 std::int64_t delta) {
    if (!row || !label || delta == 0) return;
    const auto place = label->position();
    const platform::engine::Vec2 start{place.x - 100, place.y};
    const bool rise = delta > 0;
    const platform::engine::Vec2 end{start.x, rise ? start.y + 100 : start.y};
    effect::createTextEffect(row, 32, start, end, 0.7, title,
                             rise ? "wood_num.png" : "fire_num.png", 25, 32,
                             (rise ? ":" : ";") + std::to_string(std::llabs(delta)));
}

void refreshStats(const Page& page) {
    const Figures now = statsOf(page);
    const struct {
        const char* path;
        const char* title;
        std::int64_t value;
        std::int64_t Figures::*field;
    } rows[] = {{"info/prop_panel/info_atk", "text/text_e_001.png", now.atk, &Figures::atk},
                {"info/prop_panel/info_def", "text/text_e_002.png", now.def, &Figures::def},
                {"info/prop_panel/info_hp", "text/text_e_003.png", now.hp, &Figures::hp}};
    const auto last = shown().find(page.roleKey);
    for (const auto& row : rows) {
        const ui::WidgetPtr holder = pageAt(page, row.path);
        const ui::WidgetPtr label = pageAt(page, std::string(row.path) + "/text");
        setText(label, std::to_string(row.value));
        if (last != shown().end())
            floatChange(holder, label, row.title, row.value - last->second.*row.field);
    }
    shown()[page.roleKey] = now;
}

void removeIcon(Page& page) {
    if (page.badgeIcon) page.badgeIcon->removeFromParent();
    page.badgeIcon.reset();
    page.badgeId = 0;
}

void showWorn(Page& page, std::int64_t badgeId) {
    removeIcon(page);
    const Json* badge = ownedBadge(badgeId);
    const auto templ = at("badge_tmp");
    const auto holder = pageAt(page, "char/badge_pos");
    if (!badge || !templ || !holder) return;
    const templateRow* row = badgeRow(*badge);
    const ui::WidgetPtr icon = templ->clone();
    icon->setVisible(true);
    icon->setTouchEnabled(true);
    if (row) {
        if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(icon))
            frame->loadTexture(badgeData::elementFrame(row->integer("factions")));
        setText(std::dynamic_pointer_cast<ui::Widget>(tool::findChild(icon, "quality_num")),
                std::to_string(row->integer("quality")));
        if (const auto picture =
                std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(icon, "icon")))
            picture->loadTexture(badgeData::circleIcon(*row));
    }
    const auto lv = countLv::getBadgeLv(numberOf(*badge, "tid"), numberOf(*badge, "exp"),
                                        fieldOf(*badge, "breakTime"), fieldOf(*badge, "limitBreak"));
    setText(std::dynamic_pointer_cast<ui::Widget>(tool::findChild(icon, "lv")),
            std::to_string(lv.lv));
    icon->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) onTakeOff();
    });
    holder->addChild(icon);
    page.badgeIcon = icon;
    page.badgeId = badgeId;
}

void showTab(Page& page, bool skills) {
    page.skillTab = skills;
    if (const auto panel = pageAt(page, "info/prop_panel")) panel->setVisible(!skills);
    if (const auto panel = pageAt(page, "info/skill_panel")) panel->setVisible(skills);
    const auto dim = [](const ui::WidgetPtr& tab, bool shownTab) {
        if (!tab) return;
        tab->setBright(!shownTab);
        tab->setTouchEnabled(!shownTab);
    };
    dim(pageAt(page, "info/prop_btn"), !skills);
    dim(pageAt(page, "info/skill_btn"), skills);
}

void buildPages() {
    State& s = state();
    const auto view = kit::needAs<ui::PageView>(s.widget, "role_page");
    const auto templ = at("role_panel_tmp");
    std::size_t first = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const logic::userdata::TeamSlot* held = slotOf(slot);
        if (!held) continue;
        const Json* role = heldRole(held->role);
        if (!role) continue;
        if (slot == settings().posId) first = s.pages.size();
        Page page;
        page.slot = slot;
        page.roleKey = held->role;
        page.roleId = numberOf(*role, "id");
        if (templ && view) {
            page.panel = templ->clone();
            page.panel->setVisible(true);
            page.panel->setPosition(0, 0);
            view->addPage(std::static_pointer_cast<ui::Layout>(page.panel));
        }
        s.pages.push_back(page);
        Page& made = s.pages.back();
        const std::size_t index = s.pages.size() - 1;
        if (const auto tab = pageAt(made, "info/prop_btn")) {
            tab->addTouchEventListener([index](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) showSkills(index, false);
            });
        }
        if (const auto tab = pageAt(made, "info/skill_btn")) {
            tab->addTouchEventListener([index](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) showSkills(index, true);
            });
        }
        showRoleFigures(made, *role);
        showTab(made, false);
        if (const std::int64_t badge = ownedSlotBadge(*held)) showWorn(made, badge);
        showBadgeInfo(made);
        refreshStats(made);
    }
    if (view) {
        view->addEventListener([](const std::string& event, ui::PageView& pages) {
            if (event == "onPage") showPage(static_cast<std::size_t>(pages.currentPageIndex()));
        });
    }
    showPage(first);
}

void markAtCreate() {
    for (const auto& [id, record] : data().BadgeList) {
        badgeMarks::Marks& m = badgeMarks::of(id);
        m.isDisabled = false;
        m.isExplore = false;
        m.roleId = 0;
    }
    roleMarks().clear();
    for (const std::int64_t id : grid::exploringIds()) {
        if (ownedBadge(id)) badgeMarks::of(id).isExplore = true;
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        const logic::userdata::TeamSlot* held = slotOf(slot);
        if (!held || !heldRole(held->role)) continue;
        RoleMark& mark = roleMarks()[held->role];
        mark.pos = slot;
        if (held->badge) mark.badgeId = *held->badge;
        if (held->badge && ownedBadge(*held->badge)) {
            badgeMarks::Marks& m = badgeMarks::of(*held->badge);
            m.isDisabled = true;
            m.roleId = held->role;
        }
    }
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub();
    root.add("top", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("back_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onBack(); }))
                             .effect("system_02"));
    root.add("sort_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onBack(); })));
    root.add("guide", WidgetDesc::of("Button").func(kit::onRelease([] {
        guide::core::checkAndOpenGuide(guide::conf::EVENT::openBadgeEquip, {}, true);
    })));
    root.add("role_page", WidgetDesc::of("PageView"));
    const auto arrow = [] {
        const auto light = [] {
            return WidgetDesc::of("ImageView").add("light", WidgetDesc::of("ImageView"));
        };
        return WidgetDesc::of("Layout").add("img1", light()).add("img2", light());
    };
    root.add("jt_effect", WidgetDesc::of("Layout").add("left", arrow()).add("right", arrow()));
    root.add("role_panel_tmp", WidgetDesc::of("Layout"));
    root.add("badge_tmp", WidgetDesc::of("ImageView"));
    return root;
}

// Where leaving returns: the older team editor with backRole, else the host's own view.
void leave() {
    State& s = state();
    backList::removeList(backHandler());
    s.backPushed = false;
    ::scene::sceneManager::SubWidgetModule* target = settings().backRole ? s.host.editor : nullptr;
    if (settings().backRole && !target) core::print("badgeEquip: the host names no team editor");
    if (s.host.createSubWidget) {
        const auto call = s.host.createSubWidget;
        call(target);
    } else {
        onExit([] { exit(); });
    }
}

// The first slot whose held role has no owned badge, or 0.
int firstUnpaired() {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const logic::userdata::TeamSlot* held = slotOf(slot);
        if (held && heldRole(held->role) && ownedSlotBadge(*held) == 0) return slot;
    }
    return 0;
}

Host hostFrom(const std::any& parentModule) {
    if (const Host* given = std::any_cast<Host>(&parentModule)) return *given;
    Host host;
    if (const auto* hub = std::any_cast<::scene::sceneManager::SubWidgetModule*>(&parentModule);
        hub && *hub == &team2::subWidget()) {
        host.createSubWidget = [](::scene::sceneManager::SubWidgetModule* m) {
            team2::createSubWidget(m);
        };
        host.editor = team2::widgetID("teamgroup");
    } else if (const auto* back = std::any_cast<std::function<void()>>(&parentModule)) {
        const std::function<void()> close = *back;
        host.createSubWidget = [close](::scene::sceneManager::SubWidgetModule*) {
            if (close) close();
        };
    }
    return host;
}

}  // namespace

void setTeamId(int id) { settings().teamId = id; }
int teamId() { return settings().teamId; }
void setPosId(int id) { settings().posId = id; }
int posId() { return settings().posId; }
void setBackRole(bool flag) { settings().backRole = flag; }
bool backRole() { return settings().backRole; }
void setFirstRoleId(std::int64_t roleId) { settings().firstRoleId = roleId; }
std::int64_t firstRoleId() { return settings().firstRoleId; }

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr || forcedOpen(); }
void setOpen(bool open) { forcedOpen() = open; }

std::optional<RoleMark> roleMark(std::int64_t roleKey) {
    const auto found = roleMarks().find(roleKey);
    if (found == roleMarks().end()) return std::nullopt;
    return found->second;
}

const std::map<std::int64_t, Figures>& lastShown() { return shown(); }

NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget) {
    State& s = state();
    if (s.this_) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    s.host = hostFrom(parentModule);
    s.onlyWidget = onlyWidget;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder, onlyWidget);
    if (!s.this_) return nullptr;
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    s.this_->setVisible(false);
    if (const auto templ = at("role_panel_tmp")) templ->setVisible(false);
    if (const auto templ = at("badge_tmp")) templ->setVisible(false);

    markAtCreate();
    buildPages();

    grid::settings() = grid::Settings{true, false, false};
    grid::Host host;
    host.this_ = s.this_;
    host.badgetClick = [](std::int64_t id) { badgetClick(id); };
    grid::create(parent, std::move(host), kGridOffset, onlyWidget);
    grid::setBadgeListBtn("");
    if (grid::state().grid.this_) grid::state().grid.this_->setVisible(false);

    backList::setBackScene(backHandler());
    s.backPushed = true;
    refreshSortButton();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    main::hideTopPanel();
    s.this_->setVisible(true);
    if (grid::state().grid.this_) grid::state().grid.this_->setVisible(true);
    if (const ui::WidgetPtr bar = at("top")) {
        tool::setBackButtonAndEnter(bar, at("top/label"), std::move(func));
    } else if (func) {
        func();
    }
    const auto from = [](const char* path, double dx, double dy) {
        const ui::WidgetPtr node = at(path);
        if (!node) return;
        const auto place = node->position();
        node->setPosition(place.x + dx, place.y + dy);
        node->runAction(action::easeOut(action::moveTo(kEnter, place), 2));
    };
    from("sort_btn", -300, 0);
    from("role_page", 0, -640);
    from("back_btn", 0, -640);
    from("guide", -450, -640);
    grid::onEnter(kEnter);
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr bar = at("top")) {
        bar->runAction(action::sequence(
            {action::easeIn(action::moveBy(kEnter, {0, -200}), 2),
             action::callFunc([func = std::move(func)] {
                 if (func) func();
             })}));
    } else if (func) {
        func();
    }
    const auto away = [](const char* path, double dx, double dy) {
        if (const ui::WidgetPtr node = at(path))
            node->runAction(action::easeIn(action::moveBy(kEnter, {dx, dy}), 2));
    };
    away("sort_btn", -300, 0);
    away("role_page", 0, -640);
    away("back_btn", 0, -640);
    away("guide", -450, -640);
    grid::onExit(kEnter);
}

void exit() {
    State& s = state();
    settings().backRole = false;
    if (!s.this_) return;
    WidgetDesc* arrows = s.widget.at("jt_effect");
    if (arrows) tool::refreshJtEffect(*arrows, std::nullopt);
    life().exit();
    main::showTopPanel();
    if (s.backPushed) backList::removeList(backHandler());
    s.backPushed = false;
    for (Page& page : s.pages) {
        if (page.panel) page.panel->removeFromParent();
    }
    s.pages.clear();
    grid::exit();
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->stopAllActions();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.parentModule.reset();
    s.parent.reset();
    s.host = {};
    s.current = 0;
    roleMarks().clear();
}

void badgetClick(std::int64_t badgeId) {
    State& s = state();
    Page* page = currentPage();
    if (!s.this_ || !page || !ownedBadge(badgeId)) return;
    auto* slots = teamSlots();
    if (!slots) return;
    auto found = slots->find(page->slot);
    if (found == slots->end()) return;
    logic::userdata::TeamSlot& slot = found->second;
    if (slot.badge && *slot.badge > 0) {
        removeIcon(*page);
        if (ownedBadge(*slot.badge)) {
            badgeMarks::Marks& old = badgeMarks::of(*slot.badge);
            old.isDisabled = false;
            old.roleId = 0;
        }
    }
    slot.badge = badgeId;
    badgeMarks::Marks& picked = badgeMarks::of(badgeId);
    picked.roleId = slot.role;
    picked.isDisabled = true;
    data().teamInfoTmp[settings().teamId][slot.role] = badgeId;
    logic::teamData::saveTeamTmpInfo(settings().teamId, slot.role, badgeId);
    showWorn(*page, badgeId);
    roleMarks()[slot.role].badgeId = badgeId;
    showBadgeInfo(*page);
    refreshStats(*page);
    refreshGrid();
    refreshSortButton();
    logic::teamData::teamChangeSave();
}

void onTakeOff() {
    State& s = state();
    Page* page = currentPage();
    if (!s.this_ || !page || !page->badgeIcon) return;
    if (page->slot == 1) {
        alert::create(kLeaderText);
        return;
    }
    const std::int64_t badgeId = page->badgeId;
    if (auto* slots = teamSlots()) {
        if (auto found = slots->find(page->slot); found != slots->end()) found->second.badge.reset();
    }
    roleMarks()[page->roleKey].badgeId = 0;
    badgeMarks::Marks& m = badgeMarks::of(badgeId);
    m.roleId = 0;
    m.isDisabled = false;
    removeIcon(*page);
    refreshGrid();
    showBadgeInfo(*page);
    refreshStats(*page);
    refreshSortButton();
    // The layout is saved at once, so that memory, the local copy and the server agree; the
    // remembered badge of the role in this team stays.
    logic::teamData::teamChangeSave();
}

void onBack() {
    if (!state().this_) return;
    if (firstUnpaired() == 0) {
        leave();
        return;
    }
    alert::Options options;
    options.okStr = "离开";
    options.cancelStr = "继续操作";
    options.okFunc = [] {
        if (!state().this_) return;
        // Slot 1 holds the leader: a team is never left without one. The change is saved, so
        // the local copy and the server follow memory.
        bool changed = false;
        if (auto* slots = teamSlots()) {
            for (int slot = 2; slot <= kSlots; ++slot) {
                const auto found = slots->find(slot);
                if (found == slots->end()) continue;
                if (heldRole(found->second.role) && ownedSlotBadge(found->second) == 0) {
                    slots->erase(found);
                    changed = true;
                }
            }
        }
        if (changed) logic::teamData::teamChangeSave();
        leave();
    };
    options.cancelFunc = [] {};
    alert::create(kLeaveText, std::move(options));
}

void showPage(std::size_t index) {
    State& s = state();
    if (!s.this_ || s.pages.empty()) return;
    s.current = std::min(index, s.pages.size() - 1);
    if (const auto view = kit::needAs<ui::PageView>(s.widget, "role_page");
        view && view->currentPageIndex() != static_cast<int>(s.current))
        view->scrollToPage(static_cast<int>(s.current));
    if (WidgetDesc* arrows = s.widget.at("jt_effect"))
        tool::refreshJtEffect(*arrows, static_cast<int>(s.current) + 1,
                              static_cast<int>(s.pages.size()));
}

void showSkills(std::size_t index, bool skills) {
    State& s = state();
    if (!s.this_ || index >= s.pages.size()) return;
    showTab(s.pages[index], skills);
}

Figures shownStats(std::size_t index) {
    const State& s = state();
    if (index >= s.pages.size()) return {};
    const Page& page = s.pages[index];
    const auto read = [&page](const char* path) -> std::int64_t {
        const ui::WidgetPtr label = pageAt(page, path);
        return label ? wholeNumber(Json(label->text())).value_or(0) : 0;
    };
    return {read("info/prop_panel/info_atk/text"), read("info/prop_panel/info_def/text"),
            read("info/prop_panel/info_hp/text")};
}

bool teamComplete() {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const logic::userdata::TeamSlot* held = slotOf(slot);
        if (!held) continue;
        if (held->role == 0 || !heldRole(held->role) || ownedSlotBadge(*held) == 0) return false;
    }
    return true;
}

void onEquipBadge(std::int64_t roleId, std::int64_t badgeId) {
    if (!state().this_) return;
    Json* role = logic::userdata::roleById(roleId);
    if (!role || !ownedBadge(badgeId)) {
        core::print("badgeEquip: a pairing answer names a role or badge not held (role", roleId,
                    "badge", badgeId, "); nothing changed");
        return;
    }
    const std::int64_t key = numberOf(*role, "charId");
    roleMarks()[key].badgeId = badgeId;
    badgeMarks::Marks& m = badgeMarks::of(badgeId);
    m.roleId = key;
    m.isDisabled = true;
    refreshGrid();
    Page* page = currentPage();
    if (!page) return;
    if (page->badgeIcon) {
        const ui::WidgetPtr icon = page->badgeIcon;
        const auto place = icon->position();
        icon->runAction(action::sequence(
            {action::moveTo(0.05, {place.x + 20, place.y}),
             action::moveTo(0.05, {place.x - 20, place.y}), action::moveTo(0.05, place)}));
        return;
    }
    showWorn(*page, badgeId);
    showBadgeInfo(*page);
    refreshStats(*page);
}

void onUnequipBadge(std::int64_t roleId, std::int64_t badgeId, std::function<void()> func) {
    if (!state().this_) return;
    if (!logic::userdata::roleById(roleId) || !ownedBadge(badgeId)) {
        core::print("badgeEquip: a pairing answer names a role or badge not held (role", roleId,
                    "badge", badgeId, "); nothing changed");
        return;
    }
    Page* page = currentPage();
    if (!page || !page->badgeIcon) return;
    removeIcon(*page);
    roleMarks()[page->roleKey].badgeId = 0;
    badgeMarks::Marks& m = badgeMarks::of(badgeId);
    m.roleId = 0;
    m.isDisabled = false;
    showBadgeInfo(*page);
    refreshStats(*page);
    refreshGrid();
    if (func) func();
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>& args) {
            return create(parent, parentModule, kit::argAt<bool>(args, 0).value_or(false));
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

void reset() {
    exit();
    life().exit();
    forcedOpen() = false;
    settings() = {};
    shown().clear();
    roleMarks().clear();
    state() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeEquip
