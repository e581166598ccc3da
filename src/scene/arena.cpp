/*
 * Shows the player's arena rank, team badges, wishes and buff, and sends the request for a random
 * opponent. One State record is shared throughout; its `this_` tells whether the hub is open, and
 * late callbacks test it. Choosing a role slot re-reads the team and redraws what depends on it.
 * Sub-screens share one slot filled by createSubWidget, and the hub comes back when one leaves. A
 * pairing runs from onStart through the request record and returns through
 * onGetRandomBattleSucceed or onGetRandomBattleFailed. create has to run before the slides,
 * because it records the resting places they use.
 */
#include "scene/arena.h"

#include "common/system/core.h"
#include "battle/pvp.h"
#include "common/template/data/role.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/arenaConfirm.h"
#include "scene/arenaRewardList.h"
#include "scene/badge_info.h"
#include "scene/kit_screen.h"
#include "scene/roleinfo2.h"
#include "scene/main.h"
#include "scene/teamGroup2.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::arena {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
constexpr double kScreenSlide = 640;  // how far the arena's screens slide in and out
namespace gd = common::template_::gamedata;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr double kCellStep = 105;  // a badge cell's slot width in the team row
constexpr double kCellLeft = 5;

std::int64_t wholeOrZero(const Json& side, const char* key) {
    if (!side.is_object()) return 0;
    const auto it = side.find(key);
    return it == side.end() ? 0 : wholeNumber(*it).value_or(0);
}

void onBack() {
    // The arena closes nothing itself here: it asks main to switch to the city screen, and without
    // that module the tap has no effect.
    if (SubWidgetModule* city = main::widgetModule("bigCity")) main::createSubWidget(city);
}

// The open hub's listeners and timers, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // Bound once to the State's own root and tree fields, which is why `load` in create fills
    // `s.this_`, and why reset assigns a new State in place rather than replacing the object.
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

// One pairing request at a time: the start button takes no tap until the answer, the refusal
// or the request record's limit and box. The record's own timer runs out even while a
// sub-screen hides the hub.
kit::Request& pairing() {
    static kit::Request request;
    request.spinner = false;  // the start waits without the spinner, as it always has
    return request;
}

void onStart() {
    // The test stands before the event, so a tap during a pending request sends neither the click
    // event nor a second request.
    if (kit::waiting(pairing())) return;
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kArenaJoinBtn));
    kit::send(pairing(), "getRandomPvpBattle",
              [] { core::call(logic::interface::getRandomPvpBattle); });
}

void requestAnswered() { kit::answered(pairing()); }

void onTab(const std::string& tab) {
    if (tab == "battle") {
        // Battle is the hub itself, so going back to it means emptying the slot, and with an empty
        // slot there is nothing to do.
        if (state().slot.child) createSubWidget(nullptr);
    } else if (tab == "rank") {
        createSubWidget(widgetID("arenaRankList"));
    } else if (tab == "reward") {
        createSubWidget(widgetID("arenaRewardList"));
    }
}

void onHead();

WidgetDesc button(std::function<void()> fn) {
    return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn)));
}

WidgetDesc badgeCell() {
    return WidgetDesc::of("ImageView")
        .add("icon", WidgetDesc::of("ImageView"))
        .add("frame", WidgetDesc::of("ImageView"))
        .add("lv", WidgetDesc::of("Label"))
        .add("quality", WidgetDesc::of("LabelAtlas"));
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainFullSize(kBottomEmptyHeight).mainSub();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("top_bar", WidgetDesc::of("ImageView")
                            .add("back_btn", button(onBack))
                            .add("label", WidgetDesc::of("Label")));
    WidgetDesc panel = WidgetDesc::of("Layout");
    panel.add("name", WidgetDesc::of("Label"))
        .add("winlose", WidgetDesc::of("Label"))
        .add("pvpCnt", WidgetDesc::of("Label"))
        .add("needCnt", WidgetDesc::of("Label"))
        .add("bar", WidgetDesc::of("LoadingBar"))
        .add("start_btn", button(onStart))
        .add("team_btn", button([] { createSubWidget(widgetID("teamGroup")); }))
        .add("badgeList", WidgetDesc::of("Layout").add("badge_tmp", badgeCell()))
        .add("head", WidgetDesc::of("ImageView"))
        .add("btn_1", button([] { selectRole(1); }))
        .add("btn_2", button([] { selectRole(2); }))
        .add("bottom", WidgetDesc::of("ImageView").add("text", WidgetDesc::of("Label")));
    // The names wish_1 to wish_4 are rebuilt in onChangeEquipSkill, so both loops must cover the
    // same range.
    for (int i = 1; i <= 4; ++i) {
        panel.add("wish_" + std::to_string(i),
                  WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    }
    root.add("main_panel", std::move(panel));
    return root;
}

// This bar is loaded as a separate child of the parent, not under the hub's root, so it stays up
// while a sub-screen hides the hub, and exit has to remove it by itself.
WidgetDesc bottomTree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    for (const char* tab : {"battle", "rank", "reward"})
        root.add(tab, button([name = std::string(tab)] { onTab(name); }));
    return root;
}

void showRecord() {
    const logic::userdata::UserInfoRecord& user = logic::userdata::data().UserInfo;
    const ArenaRecord record = arenaRecord(user.pvpExp(), user.pvpWin(), user.pvpLose());
    screen().setText("main_panel/name", record.name);
    screen().setText("main_panel/winlose", record.winlose);
    screen().setText("main_panel/pvpCnt", record.pvpCnt);
    screen().setText("main_panel/needCnt", record.needCnt);
    if (const auto bar = kit::needAs<ui::LoadingBar>(state().widget, "main_panel/bar"))
        bar->setPercent(record.percent);
}

void checkStart() {
    // Runs once from create and again on OPEN_FUNCTION_CHANGE. The callback leads to the same
    // onStart as the button, whose waiting test keeps two taps from becoming two requests.
    if (!state().this_) return;
    guide::openFunction::checkOptions options;
    options.callback = [](const std::string& event) {
        if (event == "releaseUp") onStart();
    };
    guide::openFunction::checkAndShowFunction(kArenaJoinBtn, screen().at("main_panel/start_btn"),
                                              options);
}


// The selected slot's character id in the team's `roleList`; 0 when the slot holds none.
std::int64_t selectedCharId() {
    const Json& team = state().team;
    if (!team.is_object()) return 0;
    const auto roles = team.find("roleList");
    if (roles == team.end() || !roles->is_array()) return 0;
    // Slots count from 1 and selectRole keeps the number at 1 or 2, so the index is 0 or 1 and the
    // subtraction cannot wrap round.
    const std::size_t at = static_cast<std::size_t>(state().selectedRole - 1);
    return at < roles->size() ? wholeNumber((*roles)[at]).value_or(0) : 0;
}

// The role of the selected slot, or null.
const Json* selectedRole() {
    // The pointer looks into the shared RoleList, so it is for use at once and not for keeping:
    // erasing the role would leave it dangling.
    const std::int64_t id = selectedCharId();
    if (id == 0) return nullptr;
    const auto& roles = logic::userdata::data().RoleList;
    const auto role = roles.find(id);
    return role != roles.end() && role->second.is_object() ? &role->second : nullptr;
}

// Slot i of the role's `equipList` (a list from slot 1, or an object by "1".."4"); null when the
// slot holds no wish record.
const Json* wishOf(const Json& role, int slot) {
    const auto held = role.find("equipList");
    if (held == role.end()) return nullptr;
    const Json* entry = nullptr;
    // The length test comes first, so slot 4 of a list of three gives null instead of reading past
    // its end.
    if (held->is_array() && held->size() >= static_cast<std::size_t>(slot))
        entry = &(*held)[static_cast<std::size_t>(slot - 1)];
    if (held->is_object()) {
        const auto found = held->find(std::to_string(slot));
        if (found != held->end()) entry = &*found;
    }
    return entry && entry->is_object() ? entry : nullptr;
}

// The cell draws on two sources: the owned record gives the experience and break fields for the
// level, the badge row gives frame, quality and icon. A null row yields an empty name part or
// quality 0; addTeamMember skips such badges beforehand.
void fillBadgeCell(const ui::WidgetPtr& cell, const Json& badge) {
    const std::int64_t tid = wholeNumber(badge.value("tid", Json())).value_or(0);
    const std::int64_t exp = wholeNumber(badge.value("exp", Json())).value_or(0);
    const logic::countLv::levelResult lv = logic::countLv::getBadgeLv(
        tid, exp, badge.value("breakTime", Json()), badge.value("limitBreak", Json()));
    const templateRow* row = gd::row("badge", tid);
    const auto child = [&cell](const char* name) { return tool::findChild(cell, name); };
    if (const ui::WidgetPtr label = child("lv")) label->setText(std::to_string(lv.lv));
    if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(child("frame")))
        frame->loadTexture("Image/huanshenkuang" + (row ? row->text("factions") : "") + ".png");
    if (const ui::WidgetPtr quality = child("quality"))
        quality->setText(std::to_string(row ? row->integer("quality") : 0));
    if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(child("icon")))
        icon->loadTexture("Image/icon_circle_" + (row ? row->text("img") : "") + ".png");
}

}  // namespace

void addTeamMember() {
    State& s = state();
    if (!s.this_) return;
    for (const ui::WidgetPtr& cell : s.badgeCells) cell->removeFromParent();
    s.badgeCells.clear();
    const logic::userdata::UserData& data = logic::userdata::data();
    const auto team = data.newTeamList.find(data.mainTeamId);
    // A copy, so the badges, the photo and the selected role all rest on the same team until the
    // next call; a missing team becomes an empty object and draws no cells.
    s.team = team != data.newTeamList.end() && team->second.is_object() ? team->second
                                                                          : Json::object();
    const ui::WidgetPtr list = screen().at("main_panel/badgeList");
    const ui::WidgetPtr cellTemplate = screen().at("main_panel/badgeList/badge_tmp");
    const auto slots = s.team.find("badgeList");
    if (list && cellTemplate && slots != s.team.end() && slots->is_array()) {
        cellTemplate->setVisible(false);
        for (std::size_t j = 0; j < slots->size() && j < 4; ++j) {
            const std::int64_t id = wholeNumber((*slots)[j]).value_or(0);
            if (id <= 0) continue;
            const auto owned = data.BadgeList.find(id);
            if (owned == data.BadgeList.end() || !owned->second.is_object()) continue;
            const Json tid = owned->second.value("tid", Json());
            if (!gd::row("badge", wholeNumber(tid).value_or(0))) {
                core::print("arena: a team badge without its badge row, its cell left out", tid);
                continue;
            }
            const ui::WidgetPtr cell = cellTemplate->clone();
            cell->setName("badge_" + std::to_string(j + 1));
            cell->setVisible(true);
            // The position follows the slot number, not the count of filled cells: slot one stands
            // at x 5, slot two at 110, slot three at 215, and an empty slot leaves its gap.
            cell->setPosition(kCellStep * static_cast<double>(j) + kCellLeft,
                              cellTemplate->position().y);
            cell->setTouchEnabled(true);
            // The listener keeps the id, not the record, and looks the badge up at the tap; if it
            // has gone by then, nothing opens.
            cell->addTouchEventListener([id](ui::TouchEvent event, const ui::Touch&) {
                if (event != ui::TouchEvent::releaseUp) return;
                const std::optional<Json> page = getBadgeInfo(id);
                if (!page || !state().this_) return;
                main::hideBottomPanel();
                state().this_->setVisible(false);
                // The page closes back onto the arena, which shows itself again.
                badge_info::Opener opener;
                opener.onCloseBadgeInfo = [] { onCloseBadgeInfo(); };
                badge_info::create(state().parent, *page, std::move(opener), false, true);
            });
            fillBadgeCell(cell, owned->second);
            list->addChild(cell);
            s.badgeCells.push_back(cell);
        }
    }
    if (const auto head = kit::needAs<ui::ImageView>(s.widget, "main_panel/head")) {
        // A slot without a role asks for no photo.
        if (const std::int64_t id = selectedCharId(); id != 0)
            tool::loadRemotePhoto(screen().life.listeners, head, id);
    }
    // The wishes and the buff hang on the same selected role, so each team redraw ends by
    // refreshing them.
    onChangeEquipSkill();
}

void onChangeEquipSkill() {
    if (!state().this_) return;
    const Json* role = selectedRole();
    // The role's `dear` value decides how many wish slots are open. Without a role it is 0 and all
    // four pictures stay hidden.
    const std::int64_t open =
        role ? logic::countLv::getOpenSlotFromDear(
                   wholeNumber(role->value("dear", Json())).value_or(0))
                   .slots
             : 0;
    for (int i = 1; i <= 4; ++i) {
        const std::string path = "main_panel/wish_" + std::to_string(i);
        const ui::WidgetPtr wish = screen().at(path);
        if (!wish) continue;
        // Hidden first and shown again just when a wish is found, so nothing of the previously
        // selected role stays behind.
        wish->setVisible(false);
        // A wish in a slot that is not open is left out: with two slots open, pictures 3 and 4
        // stay hidden even if the role carries wishes there.
        const Json* entry = i <= open && role ? wishOf(*role, i) : nullptr;
        const std::int64_t wishId = entry ? wholeNumber(entry->value("id", Json())).value_or(0) : 0;
        if (wishId == 0) continue;
        wish->setVisible(true);
        const templateRow* row = gd::row("wish", wishId);
        const std::string res = row ? row->text("res") : "";
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(wish))
            image->loadTexture(res.empty() ? "item/icon_type_001.png"
                                           : "item/icon_type_" + res + ".png");
        const std::string lv = std::to_string(wholeNumber(entry->value("lv", Json())).value_or(0));
        screen().setText(path + "/label", row ? row->text("name") + " lv" + lv : "");
    }
    // Follows a chain: the role's tid, its template's singleBuff, the buff row's name. A break at
    // any link leaves the text empty, which also wipes the name shown for the role before.
    std::string buffName;
    if (role) {
        const std::int64_t tid = wholeNumber(role->value("tid", Json())).value_or(0);
        const common::template_::Table* roles = gd::table("role");
        const templateRow* tmpl =
            roles ? common::template_::data::role::templateOf(*roles, tid, true) : nullptr;
        const std::int64_t buff = tmpl ? tmpl->integer("singleBuff") : 0;
        if (buff != 0) {
            if (const templateRow* row = gd::row("buff", buff)) buffName = row->text("name");
        }
    }
    screen().setText("main_panel/bottom/text", buffName);
}

void onCloseRoleInfo() {
    if (!state().this_) return;
    state().this_->setVisible(true);
    main::hideTopPanel();
    main::hideBottomPanel();
}

void onCloseBadgeInfo() {
    if (state().this_) state().this_->setVisible(true);
}

namespace {

void onHead() {
    const std::int64_t id = selectedCharId();
    // Asks for a role record as well as an id, although getRoleInfoByIndex could answer for the
    // player's own id without one.
    if (id == 0 || !selectedRole()) return;
    const std::optional<Json> page = getRoleInfoByIndex(id);
    if (!page || !state().this_) return;
    state().this_->setVisible(false);
    roleinfo2::create(state().parent, *page, roleinfo2::Opener{onCloseRoleInfo, {}});
}

}  // namespace

// Turns one side of the server's answer into typed fields. Nothing is rejected: what is not an
// object gives the default record, and a field that is missing or unreadable gives 0, or an empty
// name. The whole object is kept in `record` beside them.
PlayerSide readSide(const Json& side) {
    PlayerSide read;
    if (!side.is_object()) {
        core::print("arena: a pairing side that is not a record, read as empty", side);
        return read;
    }
    read.record = side;
    read.charId = wholeOrZero(side, "charId");
    if (const auto name = side.find("charName"); name != side.end() && name->is_string())
        read.charName = name->get<std::string>();
    read.activeExp = wholeOrZero(side, "activeExp");
    read.pvpExp = wholeOrZero(side, "pvpExp");
    read.pvpWin = wholeOrZero(side, "pvpWin");
    read.pvpLose = wholeOrZero(side, "pvpLose");
    return read;
}

// `into` is the experience gained within the rank and `span` what the rank takes in all: 30 into
// 120 shows 90 still needed and a bar at 25 per cent.
ArenaRecord arenaRecord(std::int64_t pvpExp, std::int64_t pvpWin, std::int64_t pvpLose) {
    const logic::countLv::levelResult lv = logic::countLv::getPvpLv(pvpExp);
    ArenaRecord record;
    if (const templateRow* row = gd::row("pvpExp", lv.lv)) record.name = row->text("name");
    record.winlose = std::to_string(pvpWin) + "胜 " + std::to_string(pvpLose) + "败";
    record.pvpCnt = std::to_string(pvpExp);
    // At the last rank into and span are both 1: nothing more needed, the bar full.
    record.needCnt = "升级所需" + std::to_string(lv.span - lv.into);
    record.percent = lv.span > 0 ? 100.0 * static_cast<double>(lv.into) /
                                       static_cast<double>(lv.span)
                                 : 0;
    return record;
}

std::optional<Json> getBadgeInfo(std::int64_t badgeId) {
    if (badgeId == 0) return std::nullopt;
    const auto& badges = logic::userdata::data().BadgeList;
    const auto owned = badges.find(badgeId);
    if (owned == badges.end()) return std::nullopt;
    const Json& badge = owned->second;
    // value() needs an object; for a record of another kind each field comes out null, and the
    // page still carries the record itself as badgeInfo.
    const auto field = [&badge](const char* key) {
        return badge.is_object() ? badge.value(key, Json()) : Json();
    };
    return Json{{"badgeTid", field("tid")},         {"badgeExp", field("exp")},
                {"badgeBreakTime", field("breakTime")}, {"index", field("index")},
                {"badgeSkillLv", field("skillLv")}, {"badgeId", field("id")},
                {"badgeInfo", badge}};
}

std::optional<Json> getRoleInfoByIndex(std::int64_t id) {
    const logic::userdata::UserData& data = logic::userdata::data();
    const logic::userdata::UserInfoRecord& user = data.UserInfo;
    // The player's own page is built from UserInfo, so it does not need an entry in RoleList;
    // other ids must be found there or there is no page.
    if (data.charId && *data.charId == id) {
        Json page{{"index", id}, {"badgeTid", 0}};
        page["roleTid"] = user.tid();
        page["activeExp"] = user.activeExp();
        page["fansCount"] = user.fansCount();
        page["believer"] = user.believer();
        page["isLogin"] = 1;
        page["roomId"] = user.roomId();
        page["sign"] = user.sign();
        page["sex"] = user.sex();
        page["createTime"] = user.createTime();
        page["recruitOpen"] = user.recruitOpen();
        page["voiceFile"] = user.voiceFile();
        page["masterId"] = user.id();
        return page;
    }
    const auto role = data.RoleList.find(id);
    if (role == data.RoleList.end() || !role->second.is_object()) return std::nullopt;
    const Json& r = role->second;
    return Json{{"index", id},
                {"badgeTid", 0},
                {"roleTid", r.value("tid", Json())},
                {"roleId", r.value("id", Json())},
                {"masterId", r.value("charId", Json())},
                {"charId", r.value("charId", Json())},
                {"needGetSimpleUserInfo", true}};
}

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

// Null for an unknown key. createSubWidget takes null as a return to the hub, so a misspelt key
// would close the open sub-screen.
SubWidgetModule* widgetID(const std::string& key) {
    if (key == "arenaConfirm") return &arenaConfirm::subWidget();
    if (key == "arenaRankList") return main::widgetModule("arenaRankList");
    if (key == "teamGroup") return &teamGroup2::subWidget();
    if (key == "arenaRewardList") return &arenaRewardList::subWidget();
    core::print("arena: no sub-screen", key);
    return nullptr;
}

SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    if (s.this_) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    screen().load("tavo/arena", tree(), parent, subWidget());
    s.this_->setVisible(false);
    s.bottomWidget = bottomTree();
    s.bottom = tool::loadWidget("tavo/arena_bottom", s.bottomWidget, parent, 20);
    // When a sub-screen has left, the team is redrawn and the hub comes back 0.3 s later.
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(&subWidget()), {}, onExit,
                onEnter);
    s.slot.childLeft = addTeamMember;
    s.slot.returnDelay = 0.3;
    // The resting places are read from the fresh layout, before a slide has moved anything;
    // onEnter and onExit start from them.
    if (const ui::WidgetPtr panel = screen().at("main_panel")) s.panelRest = panel->position();
    if (const ui::WidgetPtr bar = screen().at("top_bar")) s.topRest = bar->position();
    if (s.bottom) {
        // The tab bar rests in the hub's bottom strip, which the hub keeps free for it, whatever
        // the screen's height (loadWidget centres it on the screen).
        s.bottom->setPosition(0, s.bottom->contentSize().height * s.bottom->anchorPoint().y);
        const platform::engine::Vec2 rest = s.bottom->position();
        s.bottom->setPosition(rest.x, rest.y - 300);
        s.bottom->runAction(action::moveTo(0.3, rest));
    }
    // Image views take no bound handler: the photo gets its listener here.
    if (const ui::WidgetPtr head = screen().at("main_panel/head")) {
        head->setTouchEnabled(true);
        head->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onHead();
        });
    }
    showRecord();
    main::changeProgressType(2);
    backList::setBackScene(screen().back);
    s.selectedRole = 1;
    selectRole(1);
    setTab("battle");
    // These listeners belong to the screen's life and end with it in exit. The last one repeats
    // checkStart, which is also run once below for the state at opening.
    screen().life.listen("UPDATE_ROLE_WISH_LIST",
                         [](const std::vector<Json>&) { onChangeEquipSkill(); });
    screen().life.listen("UPDATE_TEAM", [](const std::vector<Json>&) { addTeamMember(); });
    screen().life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkStart(); });
    checkStart();
    return s.this_;
}

// `func` is the caller's next step: it runs after the slide, or at once when the layout has no
// panel to slide.
void onEnter(std::function<void()> func) {
    State& s = state();
    main::hideTopPanel();
    main::hideBottomPanel();
    setTab("battle");
    if (!screen().showIfOpen(func)) return;
    if (const ui::WidgetPtr bg = screen().at("bg")) {
        bg->setOpacity(0);
        bg->runAction(action::fadeIn(0.3));
    }
    if (const ui::WidgetPtr bar = screen().at("top_bar")) {
        // onExit moves the bar by 400 relative to where it stands, so it is put back first;
        // otherwise repeated visits would add up.
        bar->setPosition(s.topRest.x, s.topRest.y);
        tool::setBackButtonAndEnter(bar, screen().at("top_bar/label"), {});
    }
    const ui::WidgetPtr panel = screen().at("main_panel");
    if (!panel) {
        if (func) func();
        return;
    }
    // Ends a slide that is still running before the panel is placed 640 to the left, so two moves
    // do not compete for it.
    panel->stopAllActions();
    panel->setPosition(s.panelRest.x - 640, s.panelRest.y);
    panel->runAction(action::sequence({
        action::moveTo(0.3, s.panelRest),
        action::callFunc(screen().whileOpen(std::move(func))),
    }));
}

void onExit(std::function<void()> func) {
    State& s = state();
    const ui::WidgetPtr panel = screen().at("main_panel");
    if (!panel) {
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr bar = screen().at("top_bar"))
        bar->runAction(action::moveBy(0.3, {0, -400}));
    if (const ui::WidgetPtr bg = screen().at("bg")) bg->runAction(action::fadeOut(0.3));
    panel->stopAllActions();
    // The move below is relative, so the panel is set to its resting place first and ends exactly
    // 700 to the left of it.
    panel->setPosition(s.panelRest.x, s.panelRest.y);
    panel->runAction(action::sequence({
        action::moveBy(0.3, {-700, 0}),
        action::callFunc(screen().hideThen(std::move(func))),
    }));
}

void exit() {
    State& s = state();
    // A second call returns here, so exitPvp and the progress change run once for each opening.
    if (!s.this_) return;
    s.team = nullptr;
    s.badgeCells.clear();
    // The pending pairing and the listeners end before the widgets go, and the sub-screen is
    // cleared while the hub's root still exists.
    kit::exit(pairing());
    screen().life.exit();
    core::xpcall([] { kit::clear(state().slot); });
    if (s.bottom) s.bottom->removeFromParent();
    s.bottom.reset();
    tool::cleanWidgetRef(s.bottomWidget);
    screen().dropRoot();
    subWidget().this_.reset();
    backList::removeList(screen().back);
    main::exitPvp();
    main::changeProgressType(1);
}

void setTab(const std::string& tab) {
    State& s = state();
    s.tab = tab;
    if (!s.bottom) return;
    for (const char* name : {"battle", "rank", "reward"}) {
        const ui::WidgetPtr button = kit::need(s.bottomWidget, name);
        if (!button) continue;
        const bool current = tab == name;
        // The current tab loses its bright look and its touch, so it cannot be opened a second
        // time.
        button->setBright(!current);
        button->setTouchEnabled(!current);
    }
}

void selectRole(int index) {
    State& s = state();
    s.selectedRole = index == 2 ? 2 : 1;
    for (int i = 1; i <= 2; ++i) {
        const ui::WidgetPtr button = screen().at("main_panel/btn_" + std::to_string(i));
        if (!button) continue;
        const bool selected = i == s.selectedRole;
        button->setBright(!selected);
        button->setTouchEnabled(!selected);
    }
    addTeamMember();
}

void createSubWidget(SubWidgetModule* m) {
    if (!state().this_) return;
    std::string tab = "battle";
    // Null is tested first: widgetModule can return null, as onBack allows for, and two nulls
    // would match and mark the rank tab for the hub itself. The team and confirmation screens keep
    // the battle tab.
    if (m && m == main::widgetModule("arenaRankList")) tab = "rank";
    if (m && m == &arenaRewardList::subWidget()) tab = "reward";
    setTab(tab);
    kit::fill(state().slot, m);
}

void onGetRandomBattleSucceed(const Json& self, const Json& opponent, const Json& lv) {
    if (!state().this_) {
        // The player left the arena before the answer: nothing opens, the last pairing stays.
        core::print("arena: a pairing after the hub closed, dropped");
        return;
    }
    // Frees the start button before anything else is built on the answer.
    requestAnswered();
    battle::pvp::team1() = self;
    battle::pvp::team2() = opponent;
    // The server's figures replace whatever the client counted itself.
    logic::userdata::UserInfoRecord& user = logic::userdata::data().UserInfo;
    // A count that is absent or does not read as a number leaves the player's own value untouched.
    if (self.is_object()) {
        for (const char* key : {"pvpWin", "pvpLose"}) {
            if (const auto it = self.find(key); it != self.end()) {
                if (const std::optional<std::int64_t> n = wholeNumber(*it)) user.setNumber(key, *n);
            }
        }
    }
    // The data is handed over before the screen opens, so it is there when the screen is built.
    arenaConfirm::initPlayerInfo(self, opponent, lv);
    SubWidgetModule* confirm = widgetID("arenaConfirm");
    // A new pairing can arrive while the confirmation is already up; then its view is refilled in
    // place instead of opening it again.
    if (state().slot.child == confirm) {
        arenaConfirm::initPlayerInfoView();
    } else {
        createSubWidget(confirm);
    }
}

bool pairingWaits() { return kit::waiting(pairing()); }

// Both are told without testing whether the hub is open: the hub's request is released and the
// confirmation screen hears of the refusal.
void onGetRandomBattleFailed() {
    kit::refused(pairing());
    arenaConfirm::onRequestRefused();
}

// Shared slide for screens that pass their own parts. `screen` is asked again at the end, and a
// null root, meaning the screen closed during the 0.3 s, keeps `done` from running.
void slideIn(const ui::WidgetPtr& node, platform::engine::Vec2 rest,
             std::function<NodePtr()> screen, std::function<void()> done) {
    node->stopAllActions();
    node->setPosition(rest.x - kScreenSlide, rest.y);
    node->runAction(action::sequence({
        action::moveTo(0.3, rest),
        action::callFunc([screen = std::move(screen), done = std::move(done)] {
            if (done && screen()) done();
        }),
    }));
}

void slideOut(const ui::WidgetPtr& node, platform::engine::Vec2 rest,
              std::function<NodePtr()> screen, std::function<void()> done) {
    node->stopAllActions();
    node->setPosition(rest.x, rest.y);
    node->runAction(action::sequence({
        action::moveBy(0.3, {-kScreenSlide, 0}),
        action::callFunc([screen = std::move(screen), done = std::move(done)] {
            const NodePtr root = screen();
            if (!root) return;
            // The root is hidden before `done` runs, so whatever `done` opens does not share the
            // view with this screen.
            root->setVisible(false);
            if (done) done();
        }),
    }));
}

void reset() {
    exit();
    // exit returns early when the hub is closed, so the listeners and the request are ended here
    // as well.
    screen().life.exit();
    kit::exit(pairing());
    // Assigned in place, because screen() holds on to this record's fields.
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::arena
