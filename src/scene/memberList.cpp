/*
 * Keeps two lists in step: the entries, one per tile and recruited role, and the controls, one per
 * card on screen. create fills the entries once, then buildCards filters out roles standing in the
 * shown team and deals the rest onto the controls in order; refreshTeamId, refreshMemberList and
 * addMemberToTeam go through the same build. A touch runs from the card's handler to the editor,
 * which gets a copy of the entry. The detail page reads records back by display place through
 * getRoleInfoByIndex. Functions other than create do little or nothing while this_ is empty, and
 * exit releases what create set up.
 */
#include "scene/memberList.h"

#include <algorithm>
#include <set>
#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/badgeList.h"
#include "scene/badge_info.h"
#include "scene/main.h"
#include "scene/roleinfo.h"
#include "scene/teamGroup.h"
#include "scene/tool_utils.h"

namespace scene::memberList {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace userdata = logic::userdata;
namespace countLv = logic::countLv;
using tool::WidgetDesc;

constexpr double kTickerDelay = 0.3;
// Distance of the enter and exit slides; both pass it negated as the vertical offset.
constexpr double kSlide = 700;

// Accepts a JSON number in either form: 7 gives 7, and 7.9 is cut toward zero to 7. Strings,
// booleans and null give nullopt, so callers can tell "no number" from a real 0.
std::optional<std::int64_t> whole(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
    return std::nullopt;
}

// Missing key, non-object record and non-numeric value end in the same nullopt; callers pick their
// own default, mostly 0.
std::optional<std::int64_t> field(const Json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    const auto found = record.find(key);
    return found == record.end() ? std::nullopt : whole(*found);
}

// The names here are the paths that at() and create look up, such as "bottom_bar/char_num" and
// "scroll_bg/scroll_bar", so renaming a node means changing both places.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("memberlist_bg", WidgetDesc::of("ImageView"));
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("scroll", WidgetDesc::of("ScrollView"));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("bottom_bar",
             WidgetDesc::of("Layout")
                 .add("char_num", WidgetDesc::of("Label"))
                 .add("layout", WidgetDesc::of("Layout").add("label", WidgetDesc::of("Label"))));
    return root;
}

ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// The change may be negative: on a screen lower than 1050 create passes a negative extra and the
// widget shrinks, but its height stops at 0.
void grow(const ui::WidgetPtr& widget, double by) {
    if (!widget) return;
    const auto size = widget->contentSize();
    widget->setContentSize(size.width, std::max(0.0, size.height + by));
}

// Fixes the order that the rest relies on: equip gets indexMember 1, drop gets 2 and the first
// role 3. Handlers hold a position in this list, so it must not be reordered while cards are up;
// buildCards changes only index and obj.
void makeList() {
    State& s = state();
    s.btnList.clear();
    Entry equip;
    equip.equip = true;
    Entry drop;
    drop.drop = true;
    s.btnList.push_back(equip);
    s.btnList.push_back(drop);
    for (const auto& [charId, role] : userdata::data().RoleList) {
        Entry e;
        e.charId = charId;
        e.id = field(role, "id").value_or(0);
        s.btnList.push_back(e);
    }
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        s.btnList[i].indexMember = static_cast<int>(i + 1);
    }
}

// Tiles have no role record, so a one-flag object stands for them when CardInfo is made. A role
// whose key is no longer in RoleList gives an empty object rather than null.
Json recordOf(const Entry& e) {
    if (e.equip) return Json{{"equip", true}};
    if (e.drop) return Json{{"drop", true}};
    const Json* role = userdata::roleByCharId(e.charId);
    return role ? *role : Json::object();
}

// The badge remembered for the role in the shown team, when it is still held.
Json pickedBadge(const Entry& e) {
    if (!e.isRole()) return nullptr;
    const auto& tmp = userdata::data().teamInfoTmp;
    const auto team = tmp.find(state().TeamId);
    if (team == tmp.end()) return nullptr;
    const auto picked = team->second.find(e.id);
    if (picked == team->second.end()) return nullptr;
    const auto& badges = userdata::data().BadgeList;
    const auto badge = badges.find(picked->second);
    return badge == badges.end() ? Json(nullptr) : badge->second;
}

// Every touch of the card goes to the editor with the entry it shows now.
backList::backHandler handlerFor(std::size_t member) {
    return backList::makeHandler([member](const backList::TouchArgs& args) {
        State& s = state();
        if (member >= s.btnList.size()) return;
        const Entry entry = s.btnList[member];  // the editor may rebuild the strip
        teamGroup::onCharInPage(args.event, args.touch, entry, entry.obj);
    });
}

// Makes the card for an entry that has no control left to reuse. The control is appended to both
// the scroll list and controls, which keeps the two in display order for later builds. When clone
// yields nothing the entry stays without a card.
void newCard(Entry& e, const Json& badge) {
    State& s = state();
    // indexMember counts from 1 while handlerFor wants the position from 0.
    const std::size_t member = static_cast<std::size_t>(e.indexMember - 1);
    auto control = simple::role::clone(simple::role::CardInfo(recordOf(e), badge), nullptr, nullptr,
                                       life().listeners);
    if (!control || !control->obj) return;
    if (e.equip) s.equipObj = control;
    if (e.drop) s.dropObj = control;
    if (!e.isRole()) simple::role::setBright(*control, false);
    control->obj->setShaderKey(platform::engine::kShaderGray);
    control->obj->setScale(kCardScale);
    control->obj->setVisible(true);
    simple::role::updateClickHandler(*control, handlerFor(member));
    e.obj = control;
    if (s.list) s.list->pushItem(control->obj, true);
    s.controls.push_back(control);
}

// Reuses controls by place, not by role. With entries equip, drop, A, B, C and B in the team,
// shown is {0, 1, 2, 4}: C gets index 4 though its indexMember is 5, the fourth control is redrawn
// as C, and the count reads 2. Entries and controls must therefore be paired again on each build.
void buildCards() {
    State& s = state();
    ++s.builds;
    std::set<std::int64_t> inUse;
    const auto& teams = userdata::data().teamInfo;
    if (const auto team = teams.find(s.TeamId); team != teams.end()) {
        for (const auto& [pos, slot] : team->second) {
            // Only places 1 to 3 with a positive role id hide a card; the set holds record ids,
            // matching Entry::id.
            if (pos >= 1 && pos <= 3 && slot.role > 0) inUse.insert(slot.role);
        }
    }
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        Entry& e = s.btnList[i];
        e.index = 0;
        if (e.isRole() && inUse.contains(e.id)) {
            // The control that showed this role is about to show another one, so the entry must
            // let go of it; index 0 also keeps shownAt from finding it.
            e.obj = nullptr;
            continue;
        }
        shown.push_back(i);
        e.index = static_cast<int>(shown.size());
    }
    // Surplus cards go from the end; the others keep their controls.
    while (s.controls.size() > shown.size()) {
        // The copy keeps the control alive after pop_back, until it has left the scroll list and
        // been removed.
        const simple::role::ControlPtr last = s.controls.back();
        s.controls.pop_back();
        if (s.list && last->obj) s.list->removeItem(last->obj);
        simple::role::remove(*last);
    }
    for (std::size_t k = 0; k < shown.size(); ++k) {
        Entry& e = s.btnList[shown[k]];
        const Json badge = pickedBadge(e);
        if (k < s.controls.size()) {
            const simple::role::ControlPtr& control = s.controls[k];
            simple::role::updateInfo(control, simple::role::CardInfo(recordOf(e), badge));
            // The place may have shown a different entry before, so its old handler would report
            // the wrong member.
            simple::role::updateClickHandler(*control, handlerFor(shown[k]));
            e.obj = control;
            if (e.equip) s.equipObj = control;
            if (e.drop) s.dropObj = control;
        } else {
            newCard(e, badge);
        }
    }
    // Laid out once, after removals and additions are both done.
    if (s.list) s.list->resetAllChildPostion(true);
    // The two tiles are not members, so they are taken off the count.
    const std::size_t roles = shown.size() >= 2 ? shown.size() - 2 : 0;
    if (const ui::WidgetPtr count = at("bottom_bar/char_num")) {
        count->setText(std::string(kCountPrefix) + std::to_string(roles));
    }
}

// One round shows one tip and schedules the next through its last action, so the ticker runs
// itself. The index wraps by modulo: with 5 tips, round 5 shows tip 0. Without a label or tips the
// chain ends there.
void tickerRound(std::size_t i) {
    const ui::WidgetPtr label = at("bottom_bar/layout/label");
    const auto& tips = badgeList::tips();
    if (!label || tips.empty()) return;
    const std::size_t n = i % tips.size();
    state().tip = n;
    // Drops what is left of an earlier round, so two chains never move the same label.
    label->stopAllActions();
    const double y = label->position().y;
    label->setPosition(405, y);
    label->setText(tips[n]);
    const double w = label->contentSize().width;
    // The tip eases in from x 405 to 12, rests half a second, then leaves to -w, where its full
    // width has passed the left edge if it is anchored there. The leaving time grows with the
    // width: a tip 240 wide takes 0.5 * 240 / 24 = 5 seconds.
    label->runAction(action::sequence({action::easeOut(action::moveTo(0.3, {12, y}), 2),
                                       action::delay(0.5), action::moveTo(0.5 * w / 24, {-w, y}),
                                       action::callFunc([n] { tickerRound(n + 1); })}));
}

// Looks up by display place, not list position. Hidden entries all carry index 0, hence the demand
// for an index above 0. The pointer is into btnList and is valid only until that list changes.
const Entry* shownAt(std::int64_t index) {
    for (const Entry& e : state().btnList) {
        if (e.index == index && index > 0) return &e;
    }
    return nullptr;
}

// Does nothing while the editor has no root.
void setEditorShown(bool shown) {
    if (const NodePtr editor = teamGroup::state().this_) editor->setVisible(shown);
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

// The slots may come as an array or as an object keyed by slot; iterating either yields the slot
// values. An id of 0 or less never matches, so an empty slot does not make a role with id 0 look
// busy.
bool isExploring(std::int64_t roleId) {
    const Json& explore = userdata::data().UserInfo.field("explore");
    if (!explore.is_object()) return false;
    const Json slots = explore.value("roleList", Json());
    if (!slots.is_array() && !slots.is_object()) return false;
    for (const Json& slot : slots) {
        const auto id = field(slot, "roleId");
        if (id && *id > 0 && *id == roleId) return true;
    }
    return false;
}

// Returns null when the layout does not load. The order matters: the old strip goes first, the
// scroll list must exist before buildCards because newCard pushes into it, and makeList must run
// before buildCards. The entries are gathered only here; later refreshes filter the same list
// again.
NodePtr create(const NodePtr& parent, std::int64_t teamId, bool onlyWidget) {
    State& s = state();
    if (s.this_) exit();
    simple::role::init();
    s.parent = parent;
    s.onlyWidget = onlyWidget;
    s.TeamId = teamId;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder, onlyWidget);
    if (!s.this_) return nullptr;
    life().attach(s.this_);
    // The layout is drawn for a height of 1050. On a 1136 screen extra is 86, added to the root
    // and both backgrounds and handed to the scroll list as its height offset.
    const double extra = globals::state().Screen.height - 1050;
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) {
        grow(root, extra);
        // The editor's lower panel: it stands on the screen's lower edge.
        root->setAnchorPoint(0, 0);
        root->setPosition(0, 0);
    }
    grow(at("memberlist_bg"), extra);
    grow(at("bg"), extra);
    s.dropObj = s.equipObj = nullptr;
    s.controls.clear();
    if (const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll")) {
        s.list = widget::scrollList::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"),
                                            kRowHeight, 0, widget::scrollList::OffsetHeight{extra},
                                            "", kColumns);
    }
    makeList();
    buildCards();
    life().once([] { tickerRound(0); }, kTickerDelay);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    main::hideBottomPanel();
    return s.this_;
}

void refreshTeamId(std::int64_t teamId, bool noChange) {
    State& s = state();
    if (!s.this_) return;
    // Without noChange the same team is rebuilt too, which is how a change inside that team
    // reaches the strip.
    if (noChange && teamId == s.TeamId) return;
    s.TeamId = teamId;
    buildCards();
}

void refreshMemberList() {
    State& s = state();
    if (!s.this_) return;
    // Emptied before the build: newCard hands this same record to clone, so emptying it afterwards
    // would also hit whatever the new cards had put there.
    tool::cleanEventHash(*life().listeners);
    buildCards();
}

namespace {

// The detail page's record of a role entry, shown on the strip or standing in the team.
Json recordFor(const Entry* e) {
    if (!e || !e->isRole()) return nullptr;
    const Json* role = userdata::roleByCharId(e->charId);
    if (!role) return nullptr;
    const userdata::UserInfoRecord& me = userdata::data().UserInfo;
    Json record = {{"roleName", role->value("name", Json(""))},
                   {"charmExp", role->value("charmExp", Json(0))},
                   {"roleExp", role->value("exp", Json(0))},
                   {"parentCharmExp", role->value("parentCharmExp", Json(0))},
                   {"rolePassiveSkill", role->value("passiveSkill", Json::array())},
                   {"roleTid", role->value("tid", Json(0))},
                   {"roleId", e->id},
                   {"masterId", e->charId},
                   {"index", e->index}};
    const std::int64_t owner = field(*role, "owner").value_or(0);
    // Owner 0 means the role's own key identifies the player. With key 500 and owner 77 the record
    // carries masterId 500 and charId 77; with owner 0 both are 500.
    const std::int64_t charId = owner == 0 ? e->charId : owner;
    record["charId"] = charId;
    // True for a role of the player's own other than the initial one.
    record["isNpc"] = charId == me.id() && e->id != me.initRoleId();
    if (charId == me.id()) {
        record["activeExp"] = me.activeExp();
        record["fansCount"] = me.fansCount();
        record["believer"] = me.record.value("believer", Json(0));
        record["isLogin"] = 1;
        record["roomId"] = me.roomId();
        record["sign"] = me.sign();
        record["sex"] = me.sex();
        record["createTime"] = me.record.value("createTime", Json(0));
        record["recruitOpen"] = me.recruitOpen();
        record["voiceFile"] = me.voiceFile();
    } else {
        // Someone else's profile is not held here, so the record asks for it instead of carrying
        // the fields above.
        record["needGetSimpleUserInfo"] = true;
    }
    const auto badgeId = field(*role, "badgeId");
    const auto& badges = userdata::data().BadgeList;
    // A missing, zero or unknown badge id ends at the same end() and gives badgeTid 0 with no
    // badgeInfo key.
    const auto badge = badgeId && *badgeId > 0 ? badges.find(*badgeId) : badges.end();
    if (badge != badges.end()) {
        record["badgeTid"] = badge->second.value("tid", Json(0));
        record["badgeExp"] = badge->second.value("exp", Json(0));
        record["badgeBreakTime"] = badge->second.value("breakTime", Json(0));
        record["badgeInfo"] = badge->second;
    } else {
        record["badgeTid"] = 0;
    }
    return record;
}

}  // namespace

Json getRoleInfoByIndex(std::int64_t index) {
    // Places 1 and 2 are the tiles; the first role card stands at 3.
    if (index <= 2) return nullptr;
    return recordFor(shownAt(index));
}

void showCharInfo(const Entry& entry) {
    State& s = state();
    if (!s.this_) return;
    // Built before anything is hidden, so an entry without a record leaves the strip and editor as
    // they are.
    const Json record = recordFor(&entry);
    if (record.is_null()) return;
    s.this_->setVisible(false);
    setEditorShown(false);
    // Tells exit that the page is up and has to be closed along with the strip.
    s.detailOpen = true;
    // The page pages through the strip's cards, one place back and forth from this one.
    roleinfo::Opener opener;
    opener.onCloseRoleInfo = [] { onCloseRoleInfo(); };
    opener.getRoleInfoByIndex = [](std::int64_t index) { return getRoleInfoByIndex(index); };
    opener.onCloseBadgeInfo = [] { onCloseBadgeInfo(); };
    opener.onClosePlayerInfo = [] { onClosePlayerInfo(); };
    roleinfo::create(s.parent, record, std::move(opener), true, s.onlyWidget);
}

// Shared ending of the three close callbacks: brings back what showCharInfo hid and clears the
// flag, so exit does not close the page a second time.
void onCloseRoleInfo() {
    State& s = state();
    s.detailOpen = false;
    if (s.this_) s.this_->setVisible(true);
    setEditorShown(true);
}
void onCloseBadgeInfo() { onCloseRoleInfo(); }
void onClosePlayerInfo() { onCloseRoleInfo(); }

void addMemberToTeam(const Entry& entry) {
    State& s = state();
    if (!s.this_ || !entry.isRole()) return;
    if (isExploring(entry.id)) {
        alert::create(kExploring);
        return;
    }
    const auto& slots = userdata::data().teamInfo[s.TeamId];
    // The lowest place from 1 to 3 without an entry: with 1 and 3 taken it becomes 2, and it stays
    // 0 when the team is full.
    int free = 0;
    for (int pos = 1; pos <= 3 && !free; ++pos) {
        if (!slots.contains(pos)) free = pos;
    }
    if (!free) {
        core::print("memberList: team", s.TeamId, "has no empty slot; the role stays on the strip");
        return;
    }
    // Matched by indexMember because the caller may hold a copy of the entry. The card is detached
    // before the editor acts, so it takes no further touches for this role; its control stays in
    // controls and the build below deals it out again or drops it.
    for (Entry& e : s.btnList) {
        if (e.indexMember != entry.indexMember) continue;
        if (e.obj) simple::role::updateClickHandler(*e.obj, nullptr);
        e.obj = nullptr;
    }
    teamGroup::GoToTeam(entry.charId, free);
    buildCards();
}

// Changes only the star text, without a build. Entries without a card, or whose control is marked
// removed, are skipped. Both experience values are turned into levels, the second serving as the
// limit; a missing value is passed on as nullopt.
void redrawStars(std::int64_t roleId) {
    for (const Entry& e : state().btnList) {
        if (!e.isRole() || e.id != roleId || !e.obj || e.obj->removeFlag) continue;
        const Json* role = userdata::roleByCharId(e.charId);
        if (!role) continue;
        const auto charm = countLv::getCharmLv(field(*role, "charmExp")).lv;
        const auto limit = countLv::getCharmLv(field(*role, "parentCharmExp")).lv;
        if (const ui::WidgetPtr stars = kit::need(e.obj->desc, "quality_img")) {
            stars->setText(tool::getStarStr(static_cast<int>(charm), static_cast<int>(limit)));
        }
    }
}

void onEnter(double time) {
    State& s = state();
    if (!s.this_) return;
    s.this_->setVisible(true);
    tool::createEnterEffect(s.this_, {0, -kSlide, false, true}, time);
}

// Only starts the slide and the fade; the entries, listeners and list are released by exit.
void onExit(double time) {
    State& s = state();
    if (!s.this_) return;
    tool::createExitEffect(s.this_, {0, -kSlide, true, false}, time, true);
    tool::createEffect(tool::Effect::fadeOut, kit::effect().time(time).noStop(), s.this_);
}

// Does nothing when the strip is closed, so create and reset can call it freely. Listeners and
// timers end before the cards are removed, and the cards before the root that holds them.
void exit() {
    State& s = state();
    if (!s.this_) return;
    s.dropObj = s.equipObj = nullptr;
    simple::role::clean();
    for (auto& [charId, role] : userdata::data().RoleList) {
        if (role.is_object() && role.contains("photoFile")) role.erase("photoFile");
    }
    life().exit();
    for (const auto& control : s.controls) simple::role::remove(*control);
    s.controls.clear();
    for (Entry& e : s.btnList) {
        // A press still being timed would otherwise fire after the strip is gone. Copies of an
        // entry share the same press object, so the reset below reaches them as well.
        if (e.press && e.press->longPressInfo && e.press->longPressInfo->Timer) {
            core::unSchedule(*e.press->longPressInfo->Timer);
        }
        e.press->longPressInfo.reset();
        e.obj = nullptr;
    }
    if (s.list) s.list->clear();
    s.list.reset();
    // this_ is emptied before the node leaves its parent, so isOpen is already false during the
    // removal, while the local pointer keeps the node alive until exit returns.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.parent.reset();
    s.btnList.clear();
    if (s.detailOpen) {
        // Cleared before the call; should closing the page call back into onCloseRoleInfo, this_
        // is empty and the strip is not touched.
        s.detailOpen = false;
        roleinfo::close();
    }
    if (badge_info::isOpen()) badge_info::exit();
}

void reset() {
    exit();
    // exit returns early when no strip is open, so the timers and listeners are cleared here
    // regardless. The fresh State also puts TeamId back to 1.
    life().exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::memberList
