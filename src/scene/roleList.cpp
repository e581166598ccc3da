/*
 * Builds a grid of role cards from the user data, routes each tap by the mode that is set, and
 * takes the screen down again. create loads the tree and calls buildGrid, which works out the
 * marks, sorts the entries and has addRender make their cards; onEnter then shows the hidden root.
 * onTap finds the entry by record id and leads to the badge assignment, back to the host with an
 * event, or to the profile card. Everything shares one State, and a set this_ is what counts as
 * open. onExit only plays the leaving effects; exit releases the screen.
 */
#include "scene/roleList.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/badgeEquip.h"
#include "scene/badgeList.h"
#include "scene/main.h"
#include "scene/roleinfo2.h"
#include "scene/team.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::roleList {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace userdata = logic::userdata;
namespace countLv = logic::countLv;
using tool::WidgetDesc;

constexpr double kTickerDelay = 0.3;
constexpr double kExitSeconds = 0.3;
constexpr double kScrollRaise = 330;
constexpr double kScrollExtra = 50;
constexpr double kBarShorter = 380;

// Cuts a fraction toward zero, so 3.9 gives 3. Strings, null and other kinds give nullopt, which
// lets a caller tell a missing number from a real 0.
std::optional<std::int64_t> whole(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
    return std::nullopt;
}

std::optional<std::int64_t> field(const Json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    const auto found = record.find(key);
    return found == record.end() ? std::nullopt : whole(*found);
}

// The paths given to `at` further down, such as bottom_bar/layout/label, are spelled from these
// names, so a rename here has to be made there too.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("top_bar", WidgetDesc::of("Button").add(
                            "label", WidgetDesc::of("Label").stroke(std::nullopt, 2)));
    root.add("back_btn", WidgetDesc::of("Button").effect("system_02").func(kit::onRelease([] {
        onBack("releaseUp");
    })));
    root.add("scroll", WidgetDesc::of("ScrollView"));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("bottom_bar",
             WidgetDesc::of("Layout")
                 .add("char_num", WidgetDesc::of("Label"))
                 .add("layout", WidgetDesc::of("Layout").add("label", WidgetDesc::of("Label"))));
    return root;
}

// Gives null once the list is closed, so a late caller such as the ticker stops by testing the
// pointer.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// The role record with the list's marks on a copy, as the card shows it.
Json shownRecord(const Entry& entry) {
    // The role is found by character id, its marks by record id. A role no longer held gives an
    // empty record. isExplore is not passed to the card; onTap checks it instead.
    const Json* role = userdata::roleByCharId(entry.charId);
    Json record = role ? *role : Json::object();
    const Marks m = marksOf(entry.id);
    if (m.inTeamDisabled) record["inTeamDisabled"] = true;
    return record;
}

bool inOlderTeam(std::int64_t id) {
    for (const auto& [team, slots] : userdata::data().teamInfo) {
        for (const auto& [pos, slot] : slots) {
            // Asking for a role above 0 keeps an empty slot from matching an entry whose own id
            // fell back to 0.
            if (pos >= 1 && pos <= 3 && slot.role > 0 && slot.role == id) return true;
        }
    }
    return false;
}

bool exploring(std::int64_t id) {
    const Json& explore = userdata::data().UserInfo.field("explore");
    if (!explore.is_object()) return false;
    const Json slots = explore.value("roleList", Json());
    // The slots may be an array or an object; the loop visits the values in both cases.
    if (!slots.is_array() && !slots.is_object()) return false;
    for (const Json& slot : slots) {
        const auto roleId = field(slot, "roleId");
        if (roleId && *roleId > 0 && *roleId == id) return true;
    }
    return false;
}

// The marks of every role afresh: teamNum from the three-role team, the rest cleared.
void workOutTeamNum() {
    State& s = state();
    // Clearing first takes the old teamNum from a role that has left the team. It wipes the
    // exploration marks too, so this has to run before addRender sets them.
    for (auto& [id, m] : s.marks) m = Marks{};
    const auto& list = userdata::data().Team.list;
    for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
        const auto charId = whole(list[i]);
        if (!charId || *charId == 0) continue;
        const Json* role = userdata::roleByCharId(*charId);
        if (!role) continue;  // a position naming a role not held is skipped
        // The team list holds character ids while marks are keyed by record id. With a list of 7,
        // 0, 9, role 7 gets teamNum 1 and role 9 gets 3: an empty place still counts.
        if (const auto id = field(*role, "id")) s.marks[*id].teamNum = static_cast<int>(i + 1);
    }
}

// Each round queues the next from the end of its own animation, so the ticker needs no repeating
// timer. It ends when the label is gone or there are no tips. The index wraps: with three tips, a
// call with 3 shows the first.
void tickerRound(std::size_t i) {
    const ui::WidgetPtr label = at("bottom_bar/layout/label");
    const auto& tips = badgeList::tips();
    if (!label || tips.empty()) return;
    const std::size_t n = i % tips.size();
    state().tip = n;
    label->stopAllActions();
    label->setPosition(440, 18);
    label->setText(tips[n]);
    const double w = label->contentSize().width;
    // The last move takes longer for a wider tip: at width 240 it lasts 0.5 * 240 / 24 = 5
    // seconds, from x 12 to x -240, where the label has gone by its full width.
    label->runAction(action::sequence({action::easeOut(action::moveTo(0.3, {12, 18}), 2),
                                       action::delay(0.5), action::moveTo(0.5 * w / 24, {-w, 18}),
                                       action::callFunc([n] { tickerRound(n + 1); })}));
}

void onTap(std::int64_t id);

void addRender(Entry& entry) {
    State& s = state();
    // The marks must be set before the card is cloned, since shownRecord copies inTeamDisabled
    // into the record the card is built from.
    if (linkToExplore()) {
        s.marks[entry.id].inTeamDisabled = inOlderTeam(entry.id);
        s.marks[entry.id].isExplore = exploring(entry.id);
    }
    // The tap handler keeps the id and not a reference to the entry, because exit clears btnList;
    // onTap looks the entry up again.
    const std::int64_t id = entry.id;
    entry.control =
        simple::role::clone(simple::role::CardInfo(shownRecord(entry)),
                            kit::onRelease([id] { onTap(id); }), nullptr, life().listeners);
    // An entry whose card could not be made stays in btnList, so places and the count do not
    // shift; later users of control test it for null.
    if (!entry.control || !entry.control->obj) return;
    entry.control->obj->setScale(kCardScale);
    entry.control->obj->setVisible(true);
    if (s.list) s.list->pushItem(entry.control->obj, true);
}

// The pointer leads into btnList and is good only until that vector changes or exit clears it.
const Entry* entryById(std::int64_t id) {
    for (const Entry& e : state().btnList) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

void openProfile(const Entry& entry) {
    State& s = state();
    // Fetched before anything is hidden, so a role that cannot be found leaves the list on screen.
    const Json record = getRoleInfoByIndex(entry.index);
    if (record.is_null()) return;
    if (s.this_) s.this_->setVisible(false);
    main::hideBottomPanel();
    roleinfo2::Opener opener;
    opener.onCloseRoleInfo = [] { onCloseRoleInfo(); };
    opener.getRoleInfoByIndex = [](std::int64_t index) { return getRoleInfoByIndex(index); };
    // Tells exit to take the card down along with the list; onCloseRoleInfo clears it when the
    // card closes first.
    s.cardOpen = true;
    // The card goes under the list's parent, because the list's own root has just been hidden.
    roleinfo2::create(s.parent, record, opener, false);
}

void onTap(std::int64_t id) {
    State& s = state();
    if (!s.this_) return;
    const Entry* entry = entryById(id);
    if (!entry) return;
    AudioEngine::playEffect("system_16");
    if (linkToEquip()) {
        badgeEquip::setFirstRoleId(id);
        team::createSubWidget(team::widgetID("badgeEquip"));
        return;
    }
    if (linkToExplore()) {
        // Read before onBack, because exit clears both of these flags.
        const Marks m = marksOf(id);
        if (m.inTeamDisabled || m.isExplore) return;
        onBack("releaseUp");
        // Pushed after the list has been handed back. The id is this function's own copy, so it
        // stays valid even if onBack has led to exit and the entries are gone.
        logic::event::pushEvent("ROLE_SELECTED", {id});
        return;
    }
    openProfile(*entry);
}

// The first argument is the role's record id. Only the star text of its card is rewritten, with
// both levels worked out from the user data, so that data must be up to date before the event is
// pushed.
void onCharmChange(const std::vector<Json>& args) {
    const auto id = args.empty() ? std::nullopt : whole(args[0]);
    if (!id) return;
    for (Entry& e : state().btnList) {
        if (e.id != *id || !e.control || e.control->removeFlag) continue;
        const Json* role = userdata::roleByCharId(e.charId);
        if (!role) continue;
        const auto charm = countLv::getCharmLv(field(*role, "charmExp")).lv;
        const auto limit = countLv::getCharmLv(field(*role, "parentCharmExp")).lv;
        if (const ui::WidgetPtr stars = kit::need(e.control->desc, "quality_img")) {
            stars->setText(tool::getStarStr(static_cast<int>(charm), static_cast<int>(limit)));
        }
    }
}

void buildGrid() {
    State& s = state();
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll");
    if (view) {
        // The view reaches 330 higher and grows with the screen, keeping its lower edge.
        const double add = (globals::state().Screen.height - 960) + kScrollExtra + kScrollRaise;
        // On a screen 1136 high, add comes to 176 + 50 + 330 = 556.
        const auto size = view->contentSize();
        if (tool::isRelativelyPlaced(*view)) {
            ui::LayoutParameter parameter = view->layoutParameter();
            parameter.margin.top -= kScrollRaise;
            view->setLayoutParameter(parameter);
        }
        view->setContentSize(size.width, size.height + add);
        if (const ui::WidgetPtr bg = at("scroll_bg")) {
            const auto bgSize = bg->contentSize();
            bg->setContentSize(bgSize.width, view->contentSize().height - kBarShorter);
        }
        s.list = widget::scrollList::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"),
                                            kRowHeight, 0, {}, "", kColumns);
    }
    workOutTeamNum();
    s.btnList.clear();
    for (const auto& [charId, role] : userdata::data().RoleList) {
        Entry e;
        e.charId = charId;
        e.id = field(role, "id").value_or(0);
        s.btnList.push_back(e);
    }
    // The places in index, and with them the neighbours the profile card asks for, follow this
    // order.
    std::stable_sort(s.btnList.begin(), s.btnList.end(),
                     [](const Entry& a, const Entry& b) { return a.charId > b.charId; });
    // Three invisible cards are pushed ahead of the real ones, so the first role starts on the
    // second row. They are kept in blanks and not in btnList, so they take no index and are not
    // counted in the total.
    for (int i = 0; i < kColumns; ++i) {
        auto blank = simple::role::clone(simple::role::CardInfo(Json::object()), nullptr, nullptr,
                                         life().listeners);
        if (!blank || !blank->obj) continue;
        blank->obj->setScale(kCardScale);
        blank->obj->setVisible(false);
        if (s.list) s.list->pushItem(blank->obj, true);
        s.blanks.push_back(blank);
    }
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        // Given after the sort; getRoleInfoByIndex relies on place i standing at btnList[i - 1].
        s.btnList[i].index = static_cast<int>(i + 1);
        addRender(s.btnList[i]);
    }
    if (s.list) s.list->resetAllChildPostion(true);
    if (const ui::WidgetPtr count = at("bottom_bar/char_num")) {
        count->setText(std::string(kCountPrefix) + std::to_string(s.btnList.size()));
    }
}

// Wraps a callback so that it runs only while the list open at this moment is still the open one.
// The weak pointer does not keep the root alive, and the comparison with this_ drops a callback
// left from an earlier opening.
std::function<void()> whileOpen(std::function<void()> fn) {
    return [root = std::weak_ptr<platform::engine::Node>(state().this_), fn = std::move(fn)] {
        const NodePtr held = root.lock();
        if (held && held == state().this_ && fn) fn();
    };
}

}  // namespace

State& state() {
    static State s;
    return s;
}

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

bool isOpen() { return state().this_ != nullptr; }

bool& linkToExplore() {
    static bool link = false;
    return link;
}

bool& linkToEquip() {
    static bool link = false;
    return link;
}

Marks marksOf(std::int64_t roleId) {
    const auto& marks = state().marks;
    // A lookup with find adds no entry for a role that has no marks.
    const auto found = marks.find(roleId);
    return found == marks.end() ? Marks{} : found->second;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    if (s.this_) exit();
    simple::role::init();
    s.parent = parent;
    s.parentModule = parentModule;
    s.widget = tree();
    // this_ has to be set before buildGrid, as `at` gives null without it. When loading fails it
    // stays null and the list counts as closed.
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    if (!s.this_) return nullptr;
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    buildGrid();
    life().once([] { tickerRound(0); }, kTickerDelay);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) {
        root->setTouchEnabled(true);  // nothing beneath the list takes touches
    }
    s.this_->setVisible(false);
    life().listen("CHANGE_ROLE_CHARM_EXP", onCharmChange);
    // Kept in State because onBack and exit must hand removeList the handler that was registered.
    s.back = kit::onRelease([] { onBack("releaseUp"); });
    backList::setBackScene(s.back);
    return s.this_;
}

// func runs when the top bar has entered, or at once if the list is closed or has no top bar. It
// is dropped if the list closes while the bar is still moving.
void onEnter(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    const ui::WidgetPtr grid = at("scroll");
    // Made transparent before the root is shown, so the grid does not flash up ahead of its fade.
    if (grid) grid->setOpacity(0);
    s.this_->setVisible(true);
    if (const ui::WidgetPtr bar = at("top_bar")) {
        tool::setBackButtonAndEnter(bar, at("top_bar/label"), whileOpen([func] {
                                        if (func) func();
                                    }));
    } else if (func) {
        func();
    }
    if (grid) tool::createEffect(tool::Effect::fadeIn, kit::effect().time(0.3), grid);
    for (const char* path : {"bottom_bar", "back_btn"}) {
        if (const ui::WidgetPtr node = at(path)) {
            tool::createEnterEffect(node, {-640, 0, false, true}, 0.3);
        }
    }
    main::hideTopPanel();
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    // The host's continuation runs even when the list is let go before the exit has played (a
    // host may exit it meanwhile); it is never held by the list's own nodes or timers.
    if (func) {
        core::performWithDelay(
            [root = std::weak_ptr<platform::engine::Node>(s.this_), func = std::move(func)] {
                // A list created anew within the 0.3 seconds has another root, so an old exit does
                // not hide it.
                if (const NodePtr held = root.lock(); held && held == state().this_) {
                    held->setVisible(false);
                }
                func();
            },
            kExitSeconds);
    }
    if (const ui::WidgetPtr grid = at("scroll")) {
        tool::createEffect(tool::Effect::fadeOut, kit::effect().time(kExitSeconds), grid);
    }
    if (const ui::WidgetPtr bar = at("top_bar")) {
        tool::createExitEffect(bar, {0, -200, true, false}, 0.3, true);
    }
    for (const char* path : {"bottom_bar", "back_btn"}) {
        if (const ui::WidgetPtr node = at(path)) {
            tool::createExitEffect(node, {-640, 0, true, false}, 0.3, true);
        }
    }
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    simple::role::clean();
    // Timers and listeners stop before the cards are removed, so no charm event reaches a card
    // being taken down.
    life().exit();
    if (s.back) backList::removeList(s.back);
    s.back = nullptr;
    if (s.list) s.list->clear();
    s.list.reset();
    for (Entry& e : s.btnList) {
        if (e.control) simple::role::remove(*e.control);
    }
    for (auto& blank : s.blanks) simple::role::remove(*blank);
    s.blanks.clear();
    // teamNum stays for the screens that read it after the list has closed.
    for (auto& [id, m] : s.marks) m.inTeamDisabled = m.isExplore = false;
    // this_ is emptied before the root leaves its parent, so whatever the removal sets off finds
    // the list closed, and a nested exit returns at once.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.parent.reset();
    s.parentModule.reset();
    s.btnList.clear();
    linkToExplore() = false;
    linkToEquip() = false;
    // Closes the card only if a tap in this list opened it. Both cardOpen and this_ are cleared by
    // then, so a call back into onCloseRoleInfo would find no list to show.
    if (s.cardOpen && roleinfo2::isOpen()) {
        s.cardOpen = false;
        roleinfo2::exit(true);
    }
    s.cardOpen = false;
}

void onBack(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_) return;
    // Removed first, so the back key cannot start a second close while the exit effects play.
    if (s.back) backList::removeList(s.back);
    if (linkToEquip()) {
        // One switch of the hub: the list leaves and the assignment takes its place.
        team::createSubWidget(team::widgetID("badgeEquip"));
        return;
    }
    // The pointer form of any_cast gives null when the host passed something else, instead of
    // throwing.
    if (const auto* takeBack = std::any_cast<std::function<void()>>(&s.parentModule);
        takeBack && *takeBack) {
        // Called through a copy, because exit resets parentModule and would destroy the function
        // while it runs.
        const std::function<void()> call = *takeBack;  // the host's close exits the list
        call();
        return;
    }
    core::print("roleList: the host cannot take the list back; it closes itself");
    onExit([] { exit(); });
}

Json getRoleInfoByIndex(std::int64_t index) {
    const State& s = state();
    if (index < 1 || index > static_cast<std::int64_t>(s.btnList.size())) return nullptr;
    const Entry& e = s.btnList[static_cast<std::size_t>(index - 1)];
    const Json* role = userdata::roleByCharId(e.charId);
    if (!role) return nullptr;
    const userdata::UserInfoRecord& me = userdata::data().UserInfo;
    Json record = {{"roleName", role->value("name", Json(""))},
                   {"masterId", e.charId},
                   {"charId", e.charId},
                   {"index", e.index}};
    // The player's own record is filled from the user data at hand; for another role the flag
    // marks that the user details still have to be fetched.
    if (e.charId == me.id()) {
        record["isLogin"] = 1;
        record["roomId"] = me.roomId();
        record["sign"] = me.sign();
        record["sex"] = me.sex();
        record["voiceFile"] = me.voiceFile();
        record["tid"] = me.tid();
    } else {
        record["needGetSimpleUserInfo"] = true;
    }
    const auto badgeId = field(*role, "badgeId");
    const auto& badges = userdata::data().BadgeList;
    // A badge id of 0, a missing one, or one not in BadgeList all end the same way: badgeTid 0 and
    // no badgeInfo.
    const auto badge = badgeId && *badgeId > 0 ? badges.find(*badgeId) : badges.end();
    if (badge != badges.end()) {
        record["badgeTid"] = badge->second.value("tid", Json(0));
        record["badgeInfo"] = badge->second;
    } else {
        record["badgeTid"] = 0;
    }
    return record;
}

void onCloseRoleInfo() {
    State& s = state();
    s.cardOpen = false;
    // Done even when the list has closed in the meantime, so the panel hidden by openProfile comes
    // back either way.
    main::showBottomPanel();
    if (s.this_) s.this_->setVisible(true);
}

void onClosePlayerInfo() { onCloseRoleInfo(); }

sceneManager::SubWidgetModule& subWidget() {
    static sceneManager::SubWidgetModule module;
    // A filled create marks the module as set up. reset empties the module, and the next call
    // fills it again.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>&) { return create(parent, parentModule); };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

void reset() {
    exit();
    State& s = state();
    // exit returns early when the list is closed, so timers, listeners and mode fields are cleared
    // here as well. The fresh State also drops the teamNum marks that exit keeps.
    life().exit();
    s = State{};
    linkToExplore() = false;
    linkToEquip() = false;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::roleList
