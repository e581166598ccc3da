/*
 * Shows the player's teams as swipeable pages before a battle, lets badges and blessing roles be
 * changed in place, and sends the start request. Edits go straight into the player's team records,
 * while needUpdateTeam collects the numbers of the edited teams; sendTeams sends them when the
 * screen closes or a battle starts. Pickers open in this screen's slot and answer through events
 * that create listens for, and the handlers redraw what changed. currentTeam ties it together: the
 * page handler sets it, the edits write to it and the start names it. Handlers return early while
 * this_ is null.
 */
#include "scene/teamConfirm.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "client/umeng.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/countLv_player.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/adjutant_select.h"
#include "scene/alert.h"
#include "scene/bagCheck.h"
#include "scene/backList.h"
#include "scene/badgeChoose.h"
#include "scene/badgeMarks.h"
#include "scene/badge_info.h"
#include "scene/battleChapter.h"
#include "scene/chat.h"
#include "scene/coupePveConfirm.h"
#include "scene/equip_mohunji2.h"
#include "scene/friendChoose.h"
#include "scene/kit_screen.h"
#include "scene/loadingMin.h"
#include "scene/main.h"
#include "scene/roleinfo.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "scene/teamGroup2.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::teamConfirm {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace of = guide::openFunction;
namespace iface = logic::interface;
namespace action = platform::engine::action;
namespace badgeData = common::template_::data::badge;
using common::template_::templateRow;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
// The x offset of the team container's slide, used both for the entrance and for the exit.
constexpr double kSlide = 640;
constexpr double kPageBoundary = 100;  // how far a swipe goes before it turns a page
constexpr const char* kEmptyHead = "tavo/Default/image.png";

// The open screen's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // Built on the first call and reused by later openings. onBack is wrapped once here, so the
    // places that set or remove the back handler in backList all name the same one.
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

std::optional<std::int64_t> whole(const Json& value) {
    return common::template_::wholeNumber(value);
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainFullSize().mainSub();
    root.add("top_bar", WidgetDesc::of("ImageView")
                            .add("name", WidgetDesc::of("Label").stroke(std::nullopt, 2))
                            .add("back_btn", WidgetDesc::of("Button")
                                                 .func(screen().back)
                                                 .effect("system_02")));
    WidgetDesc area = WidgetDesc::of("Layout");
    // k is the side of a blessing role and w one of its four wishes, so "wish_2_3" is the third
    // wish of the second role. FuLeadInfo composes the same names for its lookups.
    for (int k = 1; k <= 2; ++k) {
        const std::string n = std::to_string(k);
        area.add("head_" + n, WidgetDesc::of("ImageView").add("top", WidgetDesc::of("ImageView")));
        for (int w = 1; w <= 4; ++w) {
            area.add("wish_" + n + "_" + std::to_string(w),
                     WidgetDesc::of("ImageView").add("name", WidgetDesc::of("Label")));
        }
        area.add("layout_" + n, WidgetDesc::of("Layout"));
    }
    area.add("team", WidgetDesc::of("Label")).add("Image_58", WidgetDesc::of("ImageView"));
    root.add("team_container",
             WidgetDesc::of("Layout")
                 .add("pageview", WidgetDesc::of("PageView"))
                 .add("page_panel", WidgetDesc::of("Layout"))
                 .add("page_tmp", std::move(area))
                 .add("bottom", WidgetDesc::of("Layout")
                                    .add("lab", WidgetDesc::of("Label"))
                                    .add("btn_1", WidgetDesc::of("Button").func(
                                                      kit::onRelease(onChange1)))
                                    .add("btn_2", WidgetDesc::of("Button").func(
                                                      kit::onRelease(onChange2)))));
    root.add("bottom_bar",
             WidgetDesc::of("Layout")
                 .add("begin", WidgetDesc::of("Button").func(
                                   backList::makeHandler([](const backList::TouchArgs& args) {
                                       // Passes the raw event on, since onConfirm filters for
                                       // "releaseUp" itself; the handlers wrapped in
                                       // kit::onRelease take no event.
                                       onConfirm(args.event);
                                   })))
                 .add("activeBg", WidgetDesc::of("ImageView")
                                      .add("progressBar", WidgetDesc::of("LoadingBar"))
                                      .add("lb_nowActive", WidgetDesc::of("Label"))
                                      .add("lb_totalActive", WidgetDesc::of("Label"))
                                      .add("lb_time", WidgetDesc::of("Label")))
                 .add("danren", WidgetDesc::of("Button").add("text", WidgetDesc::of("Label")))
                 .add("shuangren", WidgetDesc::of("Button")
                                       .func(kit::onRelease(onStyle))
                                       .add("text", WidgetDesc::of("Label"))));
    root.add("team_page_tmp", WidgetDesc::of("Layout"));
    root.add("team_tmp", WidgetDesc::of("Layout"));
    return root;
}

// The start request out: one at a time, the spinner, and the limit's box.
kit::Request& startWait() {
    // Static, so it outlives an opening. That is why create, exit and reset each call kit::exit on
    // it.
    static kit::Request request;
    return request;
}

// A delay of 0 puts fn off to the next frame. It is wrapped in whileOpen because the screen may
// close before then.
void nextFrame(std::function<void()> fn) {
    screen().life.once(screen().whileOpen(std::move(fn)), 0);
}

void hideRoot() {
    if (state().this_) state().this_->setVisible(false);
}

// ---- The opener ---------------------------------------------------------------------------------

const Opener* openerRecord() { return std::any_cast<Opener>(&state().host); }

// The host is either an Opener record or a module pointer. any_cast on a pointer gives null for
// another type instead of throwing, so the two forms can be tried in turn.
bool hostIs(const SubWidgetModule& module) {
    const auto* host = std::any_cast<SubWidgetModule*>(&state().host);
    return host && *host == &module;
}

// The opener shows m (none: its own screen again) in this screen's place.
void toHost(SubWidgetModule* m) {
    // A record ends the search even when its createSubWidget is empty; the known modules and the
    // printed line are for hosts that are not records.
    if (const Opener* opener = openerRecord()) {
        if (opener->createSubWidget) opener->createSubWidget(m);
        return;
    }
    if (hostIs(friendChoose::subWidget())) {
        friendChoose::createSubWidget(m);
        return;
    }
    if (hostIs(battleChapter::subWidget())) {
        battleChapter::createSubWidget(m);
        return;
    }
    core::print("teamConfirm: the opener has no slot to return to; nothing done");
}

// False for a module host as well as for a record without the flag.
bool compositionOpener() {
    const Opener* opener = openerRecord();
    return opener && opener->composition;
}

// The main scene's panels as the screen wants them while it shows.
void panelsForScreen() {
    main::showTopPanel();
    if (compositionOpener()) {
        main::hideBottomPanel();
        main::showBadgePanel(2);
    }
}

// ---- Teams --------------------------------------------------------------------------------------

// The record of team n as the player state holds it now (the editor's: a team 1 to 5 the server
// did not send, or one that is not a record, is an empty one, sent only once edited).
Json& teamRecord(std::int64_t team) { return teamGroup2::teamRecord(team); }

// The list field of a team, made an array of at least size entries (missing ones 0).
Json& listOf(Json& team, const char* field, std::size_t size) {
    // operator[] creates a missing field, and anything that is not an array is replaced. With size
    // 4, [7] becomes [7, 0, 0, 0]; a longer list is not cut. The result refers into the record, so
    // a write through it edits the player's team.
    Json& list = team[field];
    if (!list.is_array()) list = Json::array();
    while (list.size() < size) list.push_back(0);
    return list;
}

// Gives 0 for a place beyond the end, a value that is not a whole number and a list that is not an
// array, so 0 uniformly means an empty place.
std::int64_t idAt(const Json& list, std::size_t i) {
    if (!list.is_array() || i >= list.size()) return 0;
    return whole(list[i]).value_or(0);
}

// Null for id 0, for an id missing from BadgeList and for an entry that is not an object. The
// pointer refers into BadgeList, so callers look the badge up again instead of keeping it across
// frames.
const Json* ownedBadge(std::int64_t id) {
    if (id == 0) return nullptr;
    const auto found = data().BadgeList.find(id);
    return found == data().BadgeList.end() || !found->second.is_object() ? nullptr : &found->second;
}

std::string slotName(int slot) { return "charBg_" + std::to_string(slot); }

// An empty path gives the slot's background itself. The result is null while the team's page is
// not built or lacks the child, so every caller has to test it.
ui::WidgetPtr slotChild(std::int64_t team, int slot, const std::string& path) {
    const auto found = state().pageList.find(team);
    if (found == state().pageList.end() || !found->second.team_list) return nullptr;
    ui::WidgetPtr node = kit::findDescendant(found->second.team_list, slotName(slot));
    if (!node || path.empty()) return node;
    return kit::findDescendant(node, path);
}

// What the close and the start send: the main team, then each changed team once.
void sendTeams() {
    // The main team goes out even when nothing was edited. The list is not emptied here: onConfirm
    // and exit do that after the call, so a start followed by the close does not send the same
    // edits twice.
    const std::int64_t current = state().currentTeam;
    core::call(iface::setMainTeamId, current);
    for (const std::int64_t n : state().needUpdateTeam) {
        // listOf pads short lists, so the update carries at least four badges and two roles, with
        // 0 for the empty places.
        Json& team = teamRecord(n);
        core::call(iface::literal::updateTeam, n, listOf(team, "badgeList", 4),
                   listOf(team, "roleList", 2));
    }
}

// ---- Slots and the badge picker -----------------------------------------------------------------

Json badgePageRecord(std::int64_t id, const Json& badge) {
    // badge must be an object, because value throws on other types; ownedBadge sees to that. A
    // field the badge lacks goes in as null.
    return Json{{"badgeTid", badge.value("tid", Json())},
                {"badgeExp", badge.value("exp", Json())},
                {"badgeBreakTime", badge.value("breakTime", Json())},
                {"index", badgeMarks::of(id).index},
                {"badgeSkillLv", badge.value("skillLv", Json())},
                {"badgeId", id},
                {"badgeInfo", badge}};
}

void openBadgePage(std::int64_t id) {
    // The id was bound when the slot was drawn, and the badge may have gone since, so it is looked
    // up at the press.
    const Json* badge = ownedBadge(id);
    if (!isOpen() || !badge) return;
    AudioEngine::playEffect("system_16");
    main::hideBottomPanel();
    // The root stays hidden and its touches off until onCloseBadgeInfo turns both back.
    hideRoot();
    setTouchEnabled(false);
    badge_info::Opener opener;
    opener.onCloseBadgeInfo = [] { onCloseBadgeInfo(); };
    badge_info::create(state().parent, badgePageRecord(id, *badge), std::move(opener), false, true);
}

void goBadgeChoose(int slot) {
    if (!isOpen()) return;
    State& s = state();
    // Kept for onBadgeChooseClick, which writes the chosen badge into this slot of the current
    // team.
    s.selectedTeamIndex = slot;
    const Json& badges = listOf(teamRecord(s.currentTeam), "badgeList", 4);
    int held = 0;
    for (std::size_t i = 0; i < 4; ++i) held += idAt(badges, i) != 0 ? 1 : 0;
    // Set only when this slot holds a badge and at least one other does too: with [5, 6, 0, 0]
    // slot 1 qualifies, with [5, 0, 0, 0] no slot does.
    if (held > 1 && idAt(badges, static_cast<std::size_t>(slot - 1)) != 0)
        badgeChoose::state().canDown = true;
    // Refilled with exactly four entries in slot order, 0 for an empty slot.
    badgeChoose::state().exceptList.clear();
    for (std::size_t i = 0; i < 4; ++i) badgeChoose::state().exceptList.push_back(idAt(badges, i));
    createSubWidget(&badgeChoose::subWidget());
}

// The slots' badges and touches refer to the page's team and slot only: a tap on another team's
// page (after a swipe that has not settled) acts on that page's slot of the current team, as the
// picker always works on the current team.
void bindSlotHead(std::int64_t team, int slot, std::int64_t badgeId) {
    const ui::WidgetPtr head = slotChild(team, slot, "head");
    if (!head) return;
    // slotChild has just found this page, so the index does not create a new entry.
    auto& presses = state().pageList[team].presses;
    if (presses.size() < 4) presses.resize(4);
    auto& press = presses[static_cast<std::size_t>(slot - 1)];
    // A new record for each binding, shared by the page entry and the listener, so a press begun
    // on the former badge does not carry over to the new one.
    press = std::make_shared<tool::LongPressInfo>();
    head->addTouchEventListener([press, slot, badgeId](ui::TouchEvent event, const ui::Touch& t) {
        if (!isOpen()) return;
        const std::string name = ui::touchEventName(event);
        const std::optional<bool> held = tool::longPress(
            name, t, press, [badgeId](tool::LongPressInfo&, const std::string&, const ui::Touch&) {
                openBadgePage(badgeId);
            });
        // A held press has already opened the badge page, so its release must not open the picker
        // as well. An empty result counts as not held.
        if (name != "releaseUp" || held == true) return;
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kBadgeUsePosChoose));
        goBadgeChoose(slot);
    });
}

// ---- Blessing roles -----------------------------------------------------------------------------

const Json* roleOf(std::int64_t charId) {
    if (charId == 0) return nullptr;
    const Json* role = logic::userdata::roleByCharId(charId);
    return role && role->is_object() ? role : nullptr;
}

// The blessing buff's name of a role's template; a template without a row counts as row 1.
std::optional<std::string> buffName(const Json& tid) {
    const std::optional<std::int64_t> id = whole(tid);
    const templateRow* role = id ? gamedata::row("role", *id) : nullptr;
    if (!role) role = gamedata::row("role", 1);
    // A role with singleBuff 0 has no blessing name, and showFuLeadInfo then leaves it out of the
    // label.
    if (!role || role->integer("singleBuff") == 0) return std::nullopt;
    const templateRow* buff = gamedata::row("buff", role->integer("singleBuff"));
    return buff ? buff->text("name") : std::string();
}

Json roleCardRecord(std::int64_t charId, const Json& role) {
    return Json{{"roleTid", role.value("tid", Json())}, {"roleId", role.value("id", Json())},
                {"masterId", charId},                  {"charId", charId},
                {"needGetSimpleUserInfo", true}};
}

std::string areaPath(const std::string& child) { return "team_container/page_tmp/" + child; }

// Draws one blessing role on side k (1 or 2): head, wishes and the strip that opens the wish
// screen. showLeaderInfos has hidden both sides and turned off their touches beforehand, so a side
// that gets no call stays blank and dead to taps.
void FuLeadInfo(std::int64_t charId, const Json& role, int k) {
    const std::string n = std::to_string(k);
    if (const ui::WidgetPtr head = screen().at(areaPath("head_" + n))) {
        head->setVisible(true);
        head->setTouchEnabled(true);
        head->addTouchEventListener([charId](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
            // Looked up again at the tap, since the record that was drawn may have been replaced
            // or removed by then.
            const Json* current = roleOf(charId);
            if (!current) return;
            roleinfo2::Opener opener;
            opener.onCloseRoleInfo = [] { onCloseRoleInfo(); };
            roleinfo2::create(state().parent, roleCardRecord(charId, *current), std::move(opener));
        });
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(head))
            tool::loadRemotePhoto(screen().life.listeners, image, charId);
    }
    const Json wishes = role.value("equipList", Json());
    for (int w = 1; w <= 4; ++w) {
        const std::string path = areaPath("wish_" + n + "_" + std::to_string(w));
        // Every place is hidden and cleared before its wish is looked at, so a role with two
        // wishes leaves places 3 and 4 blank instead of showing those of the role drawn before.
        screen().setShown(path, false);
        screen().setText(path + "/name", "");
        if (!wishes.is_array() || static_cast<std::size_t>(w) > wishes.size()) continue;
        const Json& wish = wishes[static_cast<std::size_t>(w - 1)];
        if (!wish.is_object()) continue;
        screen().setShown(path, true);
        const std::optional<std::int64_t> tid = whole(wish.value("tid", Json()));
        const templateRow* row = tid ? gamedata::row("wish", *tid) : nullptr;
        if (!row) continue;
        const ui::WidgetPtr icon = screen().at(path);
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(icon))
            image->loadTexture("item/icon_type_" + row->text("res") + ".png");
        const std::int64_t lv = whole(wish.value("lv", Json())).value_or(0);
        screen().setText(path + "/name", row->text("name") + "Lv" + std::to_string(lv));
        // The name starts at the icon's right edge.
        if (const ui::WidgetPtr name = screen().at(path + "/name"); name && icon) {
            // The distance from the icon's anchor point to its right edge: a width of 40 gives 20
            // with anchor 0.5 and 40 with anchor 0. The name's own anchor x of 0 makes the text
            // run rightwards from there.
            const double width = icon->contentSize().width;
            name->setAnchorPoint(0, 0.5);
            name->setPosition(width * (1 - icon->anchorPoint().x), name->position().y);
        }
    }
    if (const ui::WidgetPtr strip = screen().at(areaPath("layout_" + n))) {
        strip->setTouchEnabled(true);
        strip->addTouchEventListener([charId, k](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
            const Json* current = roleOf(charId);
            if (!current) return;
            // Tells updateLeaderOfCurrentPage which side a role that comes back belongs to.
            state().currentRole = k;
            // A copy, so adding charId does not alter the player's own role record.
            Json record = *current;
            record["charId"] = charId;
            createSubWidget(&wishScreen(), std::any(record));
        });
    }
}

void showFuLeadInfo(std::int64_t role1, std::int64_t role2) {
    std::string label;
    // Walks the role list instead of looking up the two ids, so the names in the label follow the
    // list's order and not that of the sides. Two names A and B give "A+B"; with no blessing role
    // the label is emptied.
    for (const auto& [charId, role] : data().RoleList) {
        // An empty place is passed in as 0, so a role listed under 0 must be skipped or it would
        // match that place.
        if (!role.is_object() || charId == 0) continue;
        // Side 1 is tested first, so a role named on both sides is drawn on side 1 alone.
        const int k = charId == role1 ? 1 : charId == role2 ? 2 : 0;
        if (k == 0) continue;
        FuLeadInfo(charId, role, k);
        if (const auto buff = buffName(role.value("tid", Json())))
            label += (label.empty() ? "" : "+") + *buff;
    }
    screen().setText("team_container/bottom/lab", label);
}

// ---- Pages --------------------------------------------------------------------------------------

void clearPages() {
    State& s = state();
    // The strip entries are children of page_panel and have to be removed one by one; the team
    // pages go with the page view's children below.
    for (auto& [n, entry] : s.pageList) {
        (void)n;
        if (entry.page) entry.page->removeFromParent();
    }
    s.pageList.clear();
    if (const ui::WidgetPtr view = screen().at("team_container/pageview"))
        view->removeAllChildren();
}

void markCurrent(std::int64_t team, bool on) {
    const auto found = state().pageList.find(team);
    if (found == state().pageList.end() || !found->second.page) return;
    if (const ui::WidgetPtr mark = kit::findDescendant(found->second.page, "img_1"))
        mark->setVisible(on);
}

void turnedTo(std::int64_t team) {
    State& s = state();
    // The old mark has to go before currentTeam changes, as it is found through that number.
    // showTitleInfo comes after the change, because it draws the details of the current team and
    // hides those of the others.
    markCurrent(s.currentTeam, false);
    s.currentTeam = team;
    markCurrent(team, true);
    data().teamPage = team;
    screen().setText(areaPath("team"), "队伍" + std::to_string(team));
    showLeaderInfos(team);
    showTitleInfo();
}

// The page view shows team's page: it becomes the current team 0.05 s later.
void pageShown(std::int64_t team) {
    // The team is compared twice: here to ignore the page that is already current, and again after
    // the delay, when another step may have turned to it in the meantime.
    if (!isOpen() || team == state().currentTeam) return;
    screen().life.once(screen().whileOpen([team] {
                    if (team != state().currentTeam) turnedTo(team);
                }),
                0.05);
}

void installPageHandler() {
    const auto view = kit::needAs<ui::PageView>(state().widget, "team_container/pageview");
    if (!view) return;
    view->setBoundary(kPageBoundary);
    view->addEventListener([](const std::string& event, ui::PageView& pages) {
        // The page view counts from 0 and teams count from 1; scrollToTeam takes the 1 off again.
        if (event == "onPage") pageShown(pages.currentPageIndex() + 1);
    });
}

void scrollToTeam(std::int64_t team) {
    const auto view = kit::needAs<ui::PageView>(state().widget, "team_container/pageview");
    if (!view) return;
    view->scrollToPage(static_cast<int>(team - 1));
}

void blink(const ui::WidgetPtr& add) {
    // Stopping first keeps a second call from stacking another loop on the same widget. One round
    // lasts 3 s: 2 s of waiting, then half a second each for fading out and in.
    add->stopAllActions();
    add->setOpacity(255);
    add->runAction(action::repeatForever(
        action::sequence({action::delay(2), action::fadeOut(0.5), action::fadeIn(0.5)})));
}

}  // namespace

// The wish-skill screen as this screen's sub-screen: it closes through this screen's
// createSubWidget(nil).
SubWidgetModule& wishScreen() {
    static SubWidgetModule module;
    // Lambdas fit equip_mohunji2's own signatures to those of a SubWidgetModule. They are set
    // while create is empty, which is the case at the first call and again after reset has blanked
    // the module.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any&,
                           const std::vector<std::any>& args) {
            equip_mohunji2::Opener opener;
            opener.createSubWidgetNone = [] { createSubWidget(nullptr); };
            // The first argument is the role record that FuLeadInfo hands to createSubWidget;
            // without one the screen gets null.
            return equip_mohunji2::create(parent, std::move(opener),
                                          kit::argAt<Json>(args, 0).value_or(Json()));
        };
        module.onEnter = [](std::function<void()> func) {
            // This onEnter takes no callback, so func runs right after it.
            equip_mohunji2::onEnter();
            if (func) func();
        };
        module.onExit = [](std::function<void()> func) { equip_mohunji2::onExit(std::move(func)); };
        module.exit = [] { equip_mohunji2::exit(); };
    }
    return module;
}

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setTouchEnabled>();
}

// Redraws one slot from nothing: the details, head and old listener go first, and the head returns
// only for a badge the player owns. The details stay hidden until showTitleInfo shows them, so a
// caller that redraws the current team has to run that afterwards.
void showOne(std::int64_t team, int slot, std::int64_t badgeId) {
    const ui::WidgetPtr background = slotChild(team, slot, "");
    if (!background) return;
    if (const ui::WidgetPtr layout = slotChild(team, slot, "layout")) layout->setVisible(false);
    const ui::WidgetPtr head = slotChild(team, slot, "head");
    const ui::WidgetPtr add = slotChild(team, slot, "add");
    if (head) {
        head->setVisible(false);
        head->setTouchEnabled(false);
        // Drops the former listener, which has the previous badge's id bound into it.
        head->addTouchEventListener({});
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(head))
            image->loadTexture(kEmptyHead);
    }
    if (add) {
        // The add mark takes no touches itself; a tap on an empty slot is answered by the listener
        // on the background.
        add->setTouchEnabled(false);
        add->setVisible(badgeId == 0);
    }
    if (const Json* badge = ownedBadge(badgeId); badge && head) {
        head->setVisible(true);
        head->setTouchEnabled(true);
        const std::optional<std::int64_t> tid = whole(badge->value("tid", Json()));
        if (const templateRow* row = tid ? gamedata::row("badge", *tid) : nullptr) {
            if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(head))
                image->loadTexture("Image/icon_npc_" + row->text("img") + ".png");
        }
        // tid is optional, and an empty one never equals the constant, so a badge without a
        // template id gets no guide hand.
        if (tid == kBadgeUseDown) {
            of::checkOptions hand;
            hand.handScale = 3;
            of::checkAndShowFunction(kBadgeUsePosChoose, head, hand);
        }
        bindSlotHead(team, slot, badgeId);
    } else if (badgeId != 0) {
        const std::string line = "teamConfirm: team " + std::to_string(team) + " slot " +
                                 std::to_string(slot) + " holds badge " +
                                 std::to_string(badgeId) +
                                 " that the player does not own; drawn empty";
        // Said once an opening: the slots are drawn again on every edit and rebuild.
        if (state().printed.insert(line).second) core::print(line);
    }
    background->setTouchEnabled(true);
    background->addTouchEventListener([slot](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp && isOpen()) goBadgeChoose(slot);
    });
}

void showTitleInfo() {
    State& s = state();
    for (const auto& [team, entry] : s.pageList) {
        (void)entry;
        // Star and level are shown on the current page alone, so the other pages' details are
        // hidden first.
        if (team == s.currentTeam) continue;
        for (int slot = 1; slot <= 4; ++slot) {
            if (const ui::WidgetPtr layout = slotChild(team, slot, "layout"))
                layout->setVisible(false);
        }
    }
    const Json& badges = listOf(teamRecord(s.currentTeam), "badgeList", 4);
    const common::template_::Table* table = gamedata::table("badge");
    for (int slot = 1; slot <= 4; ++slot) {
        const Json* badge = ownedBadge(idAt(badges, static_cast<std::size_t>(slot - 1)));
        const ui::WidgetPtr layout = slotChild(s.currentTeam, slot, "layout");
        // A slot without an owned badge is passed over; showOne has already hidden its details.
        if (!badge || !layout) continue;
        const std::optional<std::int64_t> tid = whole(badge->value("tid", Json()));
        const templateRow* row = tid ? gamedata::row("badge", *tid) : nullptr;
        if (row) {
            // Without the badge table the quality stands for both numbers, so quality 3 gives 3
            // lit out of 3.
            const badgeData::stars stars =
                table ? badgeData::starsOf(*table, *row)
                      : badgeData::stars{row->integer("quality"), row->integer("quality")};
            if (const ui::WidgetPtr star = kit::findDescendant(layout, "star")) {
                star->setText(tool::getStarStr(static_cast<int>(stars.lit),
                                               static_cast<int>(stars.total)));
            }
        }
        const logic::countLv::levelResult lv = logic::countLv::getBadgeLv(
            tid.value_or(0), whole(badge->value("exp", Json())).value_or(0),
            badge->value("breakTime", Json()), badge->value("limitBreak", Json()));
        if (const ui::WidgetPtr number = kit::findDescendant(layout, "lv_num"))
            number->setText(std::to_string(lv.lv));
        // Shown from the next frame, fading in.
        layout->setVisible(false);
        // initTeam can rebuild the pages before the next frame comes. The weak pointer then finds
        // nothing, and the discarded widget is not kept alive by the waiting step.
        const std::weak_ptr<ui::Widget> weak = layout;
        nextFrame([weak] {
            const ui::WidgetPtr held = weak.lock();
            if (!held) return;
            held->setVisible(true);
            // Starts from 0, otherwise the details would flash at full strength before the fade.
            held->setOpacity(0);
            held->runAction(action::fadeIn(0.5));
        });
    }
}

void showLeaderInfos(std::int64_t team) {
    if (!isOpen()) return;
    // One area serves all teams, so both sides are blanked before drawing. Otherwise a team with
    // one role or none would keep the heads, wishes and touch strips of the team shown before.
    for (int k = 1; k <= 2; ++k) {
        const std::string n = std::to_string(k);
        if (const ui::WidgetPtr head = screen().at(areaPath("head_" + n))) {
            head->setVisible(false);
            head->setTouchEnabled(false);
        }
        for (int w = 1; w <= 4; ++w)
            screen().setShown(areaPath("wish_" + n + "_" + std::to_string(w)), false);
        if (const ui::WidgetPtr strip = screen().at(areaPath("layout_" + n)))
            strip->setTouchEnabled(false);
    }
    const Json& roles = listOf(teamRecord(team), "roleList", 2);
    showFuLeadInfo(idAt(roles, 0), idAt(roles, 1));
}

// Throws the pages away and builds them from the two templates again. It is also the direct answer
// to the wish and stone list events, so it can run at any time while the screen is open;
// currentTeam survives, and the view is scrolled back to it.
void initTeam() {
    if (!isOpen()) return;
    State& s = state();
    clearPages();
    const ui::WidgetPtr strip = screen().at("team_page_tmp");
    const ui::WidgetPtr pageTemplate = screen().at("team_tmp");
    const auto view = kit::needAs<ui::PageView>(s.widget, "team_container/pageview");
    const ui::WidgetPtr panel = screen().at("team_container/page_panel");
    if (!strip || !pageTemplate || !view || !panel) return;
    int shown = 0;
    for (std::int64_t n = 1; n <= maxTeamCnt; ++n) {
        PageEntry& entry = s.pageList[n];
        entry.page = strip->clone();
        entry.page->setVisible(true);
        // Entries stand kStripPitch apart, the first at 0 and the third at twice the pitch.
        entry.page->setPosition(kStripPitch * shown, 0);
        entry.page->setTouchEnabled(true);
        entry.page->addTouchEventListener([n](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp && isOpen()) scrollToTeam(n);
        });
        if (const ui::WidgetPtr mark = kit::findDescendant(entry.page, "img_1"))
            mark->setVisible(false);
        panel->addChild(entry.page);
        ++shown;
        const auto page = std::dynamic_pointer_cast<ui::Layout>(pageTemplate->clone());
        if (!page) continue;
        page->setVisible(true);
        page->setTouchEnabled(true);
        // Must be set before the slots are drawn, because slotChild finds them through team_list.
        entry.team_list = page;
        view->addPage(page);
        const Json& badges = listOf(teamRecord(n), "badgeList", 4);
        for (int slot = 1; slot <= 4; ++slot) {
            if (const ui::WidgetPtr add = slotChild(n, slot, "add")) blink(add);
            showOne(n, slot, idAt(badges, static_cast<std::size_t>(slot - 1)));
        }
    }
    showTitleInfo();
    const std::int64_t current = s.currentTeam;
    // On the first build the scroll runs a frame later and the page handler is installed after 0.1
    // s, so page events raised while the pages are added and scrolled do not yet change the
    // current team.
    nextFrame([current] { scrollToTeam(current); });
    showLeaderInfos(current);
    markCurrent(current, true);
    screen().setText(areaPath("team"), "队伍" + std::to_string(current));
    screen().life.once(screen().whileOpen(installPageHandler), 0.1);
}

void insertUpdateTeam(std::int64_t team) {
    // Each number stands once, in the order of first edits, since sendTeams makes one update call
    // per entry.
    auto& list = state().needUpdateTeam;
    if (std::find(list.begin(), list.end(), team) == list.end()) list.push_back(team);
}

NodePtr create(const NodePtr& parent, const std::any& parentModule,
               std::optional<bool> onlyWidget, std::optional<double> sizeAdd2) {
    if (isOpen()) {
        // The opener set the fields for this opening: closing the old one keeps them.
        const State kept = state();
        // exit clears data and also runs the former opener's close callback, so both fields are
        // put back from a copy taken before the call.
        exit();
        state().questId = kept.questId;
        state().data = kept.data;
    }
    State& s = state();
    s.onlyWidget = onlyWidget.value_or(false);
    s.sizeAdd2 = sizeAdd2.value_or(0);
    // A page outside the five (a stale or foreign value) falls back to the main team, then to 1.
    if (s.currentTeam < 1 || s.currentTeam > maxTeamCnt) s.currentTeam = data().mainTeamId;
    if (s.currentTeam < 1 || s.currentTeam > maxTeamCnt) s.currentTeam = 1;
    s.pageList.clear();
    s.needUpdateTeam.clear();
    s.selectedTeamIndex.reset();
    // A start left waiting by an earlier opening would otherwise make onConfirm turn away every
    // press.
    kit::exit(startWait());
    s.printed.clear();
    s.parent = parent;
    s.host = parentModule;
    const templateRow* tpl = gamedata::row("battlePoint", s.questId);
    if (!tpl) {
        core::print("teamConfirm: point " + std::to_string(s.questId) +
                    " has no battlePoint row; its name is empty and the server judges the start");
    }
    s.pointName = tpl ? tpl->text("name") : std::string();

    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kDepth, s.onlyWidget);
    if (!s.this_) return nullptr;
    s.open = true;
    subWidget().this_ = s.this_;
    // Comes before the listeners and delayed steps below, which all hang on this life.
    screen().life.attach(s.this_);
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(&subWidget()), {}, onExit,
                // The wish-skill screen covers the screen without its entrance: it comes back
                // at once.
                [](std::function<void()> done) {
                    if (state().slot.child == &wishScreen()) done();
                    else onEnter(std::move(done));
                });
    s.slot.touches = setTouchEnabled;
    s.slot.returnDelay = 0.3;
    // The root moves up and the bar's bottom margin shrinks by the same amount, so a bar aligned
    // to the bottom keeps its place on the screen: with 50 the root's y gains 50 and the margin
    // loses 50.
    if (s.sizeAdd2 != 0) {
        s.this_->setPosition(s.this_->position().x, s.this_->position().y + s.sizeAdd2);
        if (const ui::WidgetPtr bar = screen().at("bottom_bar")) {
            ui::LayoutParameter parameter = bar->layoutParameter();
            parameter.margin.bottom -= s.sizeAdd2;
            bar->setLayoutParameter(parameter);
        }
    }
    if (const ui::WidgetPtr templ = screen().at("team_tmp")) {
        // The template itself stays out of sight and dead to touches; initTeam switches both on
        // for each page it clones.
        templ->setVisible(false);
        templ->setTouchEnabled(false);
    }
    screen().setShown("team_page_tmp", false);

    // The check may mend records in place and send them; it reads each team once, 8 included.
    std::vector<std::int64_t> teams;
    // The numbers are copied first because the check receives the records by reference and may
    // change them, and the walk must not depend on iterators into a map being altered.
    for (const auto& [n, record] : data().newTeamList) {
        (void)record;
        teams.push_back(n);
    }
    for (const std::int64_t n : teams) teamGroup2::checkTeamListLegal(n, data().newTeamList[n]);
    // Asks for every team that gets a page, so each has a record before initTeam reads them.
    for (std::int64_t n = 1; n <= maxTeamCnt; ++n) teamRecord(n);

    initTeam();
    const double taller = globals::state().Screen.height - kDesignHeight;
    // A screen 1136 high is 176 taller than the design, so the margin grows by 88. A shorter
    // screen changes nothing.
    if (taller > 0) {
        if (const ui::WidgetPtr container = screen().at("team_container")) {
            ui::LayoutParameter parameter = container->layoutParameter();
            parameter.margin.bottom += taller / 2;
            container->setLayoutParameter(parameter);
        }
    }
    setTouchEnabled(true);
    backList::setBackScene(screen().back);
    screen().setText("top_bar/name", s.pointName);

    kit::ScreenLife& l = screen().life;
    // Fits a function without parameters to the listener's form: the event's arguments are
    // dropped, and nothing runs while the screen is closed.
    const auto plain = [](void (*fn)()) {
        return [fn](const std::vector<Json>&) {
            if (isOpen()) fn();
        };
    };
    // An event without arguments gives null, which the receivers turn away by type: the badge and
    // role handlers want an object, the time listener a string.
    const auto first = [](const std::vector<Json>& args) {
        return args.empty() ? Json() : args[0];
    };
    l.listen("OPEN_FUNCTION_CHANGE", plain(onOpenFunctionChange));
    l.listen("BADGE_CHOOSE_CLIKE",
             [first](const std::vector<Json>& args) { onBadgeChooseClick(first(args)); });
    l.listen("UPDATE_LEADER_OF_CURRENT_PAGE",
             [first](const std::vector<Json>& args) { updateLeaderOfCurrentPage(first(args)); });
    l.listen("UPDATE_ROLE_WISH_LIST", plain(initTeam));
    l.listen("UPDATE_STONE_LIST", plain(initTeam));
    l.listen("ACTIVE_CHANGE", plain(onChangeActive));
    l.listen("ACTIVE_TIME_CHANGE", [first](const std::vector<Json>& args) {
        const Json text = first(args);
        if (isOpen() && text.is_string()) timeStringChange(text.get<std::string>());
    });
    l.listen("ON_UPDATE_TEAM_OTHER", [first](const std::vector<Json>& args) {
        if (const auto team = whole(first(args))) resetCurrentTeam(*team);
    });
    // The listeners answer later changes only, so the stamina bar and the guide steps are brought
    // up to date once by hand.
    onChangeActive();
    onOpenFunctionChange();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    // While the screen is closed func is left to passIfClosed and no widget is touched; the lines
    // below rely on this_ being set.
    if (screen().passIfClosed(func)) return;
    main::showTopPanelOnly();
    if (compositionOpener()) main::showBadgePanel(2);
    state().this_->setVisible(true);
    screen().enterTitle("top_bar", "top_bar/name", std::move(func));
    if (const ui::WidgetPtr container = screen().at("team_container"))
        tool::createEnterEffect(container, {kSlide, 0, false, true}, 0.3);
}

void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    const std::function<void()> done = screen().whileOpen(std::move(func));
    if (const ui::WidgetPtr bar = screen().at("top_bar"))
        tool::createExitEffect(bar, {0, -200, true, false}, 0.3, true);
    if (const ui::WidgetPtr container = screen().at("team_container")) {
        // done goes with this slide and not with the title bar's, so it is not run twice. Without
        // a container it is called directly, or the caller would be left waiting.
        tool::createExitEffect(container, {kSlide, 0, true, false}, 0.3, true, done);
    } else if (done) {
        done();
    }
}

void exit() {
    State& s = state();
    // Read before this_ is emptied, because the last step still needs to know. A call while the
    // screen is closed sends no team and leaves the two info cards alone.
    const bool wasOpen = isOpen();
    // Comes first, while the current team and the list of edited teams are still in place.
    if (wasOpen) sendTeams();
    screen().life.exit();
    const Opener* opener = openerRecord();
    // A copy of the callback, so it stays valid even if running it replaces the host that holds
    // the original.
    const std::function<void()> onClose = opener ? opener->onCloseTeamConfirm : nullptr;
    if (s.this_) {
        clearPages();
        // this_ is emptied before the root leaves its parent, so whatever the removal sets off
        // sees the screen as closed; the local pointer keeps the root alive until then.
        const NodePtr root = std::exchange(s.this_, nullptr);
        root->removeFromParent();
    }
    if (onClose) onClose();
    kit::clear(s.slot);
    s.needUpdateTeam.clear();
    s.data = nullptr;
    s.selectedTeamIndex.reset();
    kit::exit(startWait());
    tool::cleanWidgetRef(s.widget);
    subWidget().this_.reset();
    s.open = false;
    s.parent.reset();
    s.host.reset();
    backList::removeList(screen().back);
    if (wasOpen) {
        roleinfo::close();
        badge_info::exit();
    }
}

namespace {

// The creation arguments of a sub-screen: the info when given, else onlyWidget and sizeAdd2.
std::vector<std::any> childArgs(const std::optional<std::any>& info) {
    if (info) return {*info};
    return {std::any(state().onlyWidget), std::any(state().sizeAdd2)};
}

}  // namespace

void createSubWidget(SubWidgetModule* m, std::optional<std::any> info) {
    State& s = state();
    if (!isOpen()) {
        core::print("teamConfirm: createSubWidget while the screen is closed; nothing done");
        return;
    }
    if (m && s.slot.child && info) {
        // Over an open sub-screen, one given its info is made and entered beside it at once.
        if (!m->create) return;
        // This path goes round the slot, whose child remains the sub-screen that was hosted first.
        if (NodePtr made = m->create(s.parent, &subWidget(), childArgs(info)))
            m->this_ = std::move(made);
        if (m->onEnter) m->onEnter({});
        return;
    }
    // Set before fill, so the new sub-screen is created with the arguments of this call and not
    // with those of the last.
    s.slot.args = childArgs(info);
    kit::fill(s.slot, m);
}

void setTouchEnabled(bool flag) {
    if (!isOpen()) return;
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
        root->setTouchEnabled(flag);
    // Besides the root these six controls are switched by path. The slots and strip entries are
    // not among them and keep their own setting.
    for (const char* path : {"bottom_bar/begin", "bottom_bar/shuangren", "top_bar/back_btn",
                             "team_container/pageview", "team_container/bottom/btn_1",
                             "team_container/bottom/btn_2"}) {
        if (const ui::WidgetPtr w = screen().at(path)) w->setTouchEnabled(flag);
    }
}

void onBadgeChooseClick(const Json& badge) {
    State& s = state();
    // goBadgeChoose must have noted a slot first; without one the event has no target and is
    // ignored.
    if (!isOpen() || !s.selectedTeamIndex) return;
    // A missing id ends the call, whereas an id of 0 is accepted and empties the slot.
    const std::optional<std::int64_t> id =
        badge.is_object() ? whole(badge.value("id", Json())) : std::nullopt;
    if (!id) return;
    Json& badges = listOf(teamRecord(s.currentTeam), "badgeList", 4);
    const int slot = *s.selectedTeamIndex;
    if (slot < 1 || static_cast<std::size_t>(slot) > badges.size()) return;
    const std::size_t target = static_cast<std::size_t>(slot - 1);
    // A copy, since the place is overwritten before its old value is needed for the swap.
    const Json before = badges[target];
    bool swapped = false;
    // A badge already in the team trades places, so it never stands twice: from [5, 6, 0, 0] with
    // slot 1, id 6 gives [6, 5, 0, 0] and id 9 gives [9, 6, 0, 0]. Id 0 skips the search, because
    // several slots may hold 0 at once.
    for (std::size_t i = 0; i < badges.size() && *id != 0; ++i) {
        if (idAt(badges, i) == *id) {
            badges[target] = *id;
            badges[i] = before;
            swapped = true;
            break;
        }
    }
    if (!swapped) badges[target] = *id;
    // A swap changes two slots, so all four are redrawn. That hides their details, which
    // showTitleInfo then brings back.
    for (int k = 1; k <= 4; ++k)
        showOne(s.currentTeam, k, idAt(badges, static_cast<std::size_t>(k - 1)));
    showTitleInfo();
    insertUpdateTeam(s.currentTeam);
}

void updateLeaderOfCurrentPage(const Json& role) {
    State& s = state();
    if (!isOpen() || !role.is_object()) return;
    const std::optional<std::int64_t> charId = whole(role.value("charId", Json()));
    if (!charId || s.currentRole < 1 || s.currentRole > 2) return;
    Json& roles = listOf(teamRecord(s.currentTeam), "roleList", 2);
    const std::size_t mine = static_cast<std::size_t>(s.currentRole - 1);
    // The two places are 0 and 1: side 1 gives mine 0 and other 1, side 2 the reverse.
    const std::size_t other = 1 - mine;
    // A role taken from the other side changes places with this one: from [11, 12] on side 1, role
    // 12 gives [12, 11], while a role 13 gives [13, 12].
    if (idAt(roles, other) == *charId) {
        roles[other] = roles[mine];
        roles[mine] = *charId;
        showLeaderInfos(s.currentTeam);
    } else {
        roles[mine] = *charId;
        showLeaderInfos(s.currentTeam);
    }
    insertUpdateTeam(s.currentTeam);
}

void resetCurrentTeam(std::int64_t team) {
    State& s = state();
    // A team without a page is ignored. The redraw follows a change made elsewhere, so the team is
    // not added to needUpdateTeam.
    if (!isOpen() || !s.pageList.contains(team)) return;
    const Json& badges = listOf(teamRecord(team), "badgeList", 4);
    for (int k = 1; k <= 4; ++k) showOne(team, k, idAt(badges, static_cast<std::size_t>(k - 1)));
    if (team == s.currentTeam) {
        showTitleInfo();
        showLeaderInfos(team);
    }
}

void onChangeActive() {
    if (!isOpen()) return;
    const logic::userdata::UserInfoRecord& info = data().UserInfo;
    const std::int64_t level = logic::countLv::getActiveLv(info.activeExp()).lv;
    const std::int64_t cap = logic::countLv::staminaCap(level).value_or(0);
    screen().setText("bottom_bar/activeBg/lb_nowActive", std::to_string(info.active()));
    screen().setText("bottom_bar/activeBg/lb_totalActive", "/" + std::to_string(cap));
    if (const auto bar =
            kit::needAs<ui::LoadingBar>(state().widget, "bottom_bar/activeBg/progressBar")) {
        // 30 of 120 gives 25. A level without a cap counts as cap 0 and shows an empty bar instead
        // of dividing by zero.
        bar->setPercent(cap > 0 ? static_cast<double>(info.active()) * 100.0 /
                                      static_cast<double>(cap)
                                : 0);
    }
}

void timeStringChange(const std::string& text) {
    screen().setText("bottom_bar/activeBg/lb_time", text);
}

void onOpenFunctionChange() {
    if (!isOpen()) return;
    for (const std::int64_t dialog : {kBeforeTeamConfirmDialog, kAfterRoleChooseDialog,
                                      kBadgeUseAfterDialog}) {
        of::checkAndShowFunction(dialog);
    }
    of::checkOptions duet;
    duet.fx = -90;
    // A tap on the guide's overlay takes the same way as the button itself; onStyle pushes the
    // step's click event, and so does onChange1 for the button below.
    duet.callback = [](const std::string& event) {
        if (event == "releaseUp") onStyle();
    };
    of::checkAndShowFunction(kDuetBattleBtn, screen().at("bottom_bar/shuangren"), duet);
    of::checkOptions change;
    change.callback = [](const std::string& event) {
        if (event == "releaseUp") onChange1();
    };
    of::checkAndShowFunction(kRoleChangeBtn, screen().at("team_container/bottom/btn_1"), change);
    // All three steps point at the same button, and startBattle pushes the click for all three
    // when a start goes out without a room.
    for (const std::int64_t finish : {kPveFinish, kThirdPveFinish, kFourthPveFinish}) {
        of::checkOptions hand;
        hand.rotate = 180;
        hand.handScale = 1.5;
        of::checkAndShowFunction(finish, screen().at("bottom_bar/begin"), hand);
    }
}

namespace {

void openPicker(int k) {
    if (!isOpen()) return;
    State& s = state();
    // Noted before the picker opens, since updateLeaderOfCurrentPage puts the chosen role on this
    // side.
    s.currentRole = k;
    const Json& roles = listOf(teamRecord(s.currentTeam), "roleList", 2);
    // The role now on that side, or 0 when it is empty; set ahead of the creation so that the
    // picker finds it.
    adjutant_select::state().selfId = idAt(roles, static_cast<std::size_t>(k - 1));
    createSubWidget(&adjutant_select::subWidget(), std::any(s.sizeAdd2));
}

}  // namespace

void onChange1() {
    if (!isOpen()) return;
    // Only the first side's button carries a guide step, so the click is pushed here and not in
    // openPicker.
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kRoleChangeBtn));
    openPicker(1);
}

void onChange2() { openPicker(2); }

void onStyle() {
    if (!isOpen()) return;
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kDuetBattleBtn));
    // The lobby opened from here is the host's: a guest's lobby still open in the room's pane
    // closes first (cancelling its pairing) so that its side does not carry over.
    if (coupePveConfirm::isOpen()) coupePveConfirm::exit();
    // Both fields are set after the exit above, so closing the former lobby cannot undo them.
    coupePveConfirm::state().questId = state().questId;
    coupePveConfirm::state().mine = true;
    toHost(&coupePveConfirm::subWidget());
}

void onBack() {
    if (!isOpen()) return;
    // The page in view becomes the main team. The call to the server is left to sendTeams, which
    // exit runs.
    data().mainTeamId = state().currentTeam;
    backList::removeList(screen().back);
    // Asks the opener for its own screen again; this function does not close the screen itself.
    toHost(nullptr);
}

void onCloseRoleInfo() {
    if (!isOpen()) return;
    panelsForScreen();
    state().this_->setVisible(true);
}

void onCloseBadgeInfo() {
    if (!isOpen()) return;
    panelsForScreen();
    state().this_->setVisible(true);
    // Undoes the switch-off in openBadgePage. The role card is opened without one, so
    // onCloseRoleInfo has no such step.
    setTouchEnabled(true);
}

// ---- The start ----------------------------------------------------------------------------------

namespace {

// The guide's gates: the text of the first unfinished lesson this start needs, or none.
std::optional<std::string> guideGate() {
    const std::int64_t clear = data().UserInfo.pvePointClear();
    if (!of::isGuideFinished(kBadgeUseFinish) && clear >= 2) {
        // The texts go in a fixed order: with two or more points cleared and the badge-use lesson
        // open, the lottery lesson is named first, then badge creation, and the line-up itself
        // when both are done.
        if (!of::isGuideFinished(kLotteryFinish)) return "请先完成「都市-珍宝岛抽卡」引导";
        if (!of::isGuideFinished(kBadgeCreateFinish)) return "请先完成「都市-幻神学院幻神制造」引导";
        return "请先完成「队伍编辑-幻神上阵」引导";
    }
    // This gate holds for one case alone: exactly one point cleared and a start on point 2.
    if (clear == 1 && state().questId == 2 && !of::isGuideFinished(kSecondPveFinish))
        return "请先完成「双人模式」引导";
    return std::nullopt;
}

// The room's id when the start goes to the room: in a room and on the room's scene.
std::optional<Json> roomOfStart() {
    const auto& room = data().currentRoom;
    if (!room || room->id <= 0) return std::nullopt;
    const Json id = room->id;
    // Being in a room is not enough: a start from any other scene goes out as an ordinary one.
    if (sceneManager::currentScene() != sceneManager::SceneType::chatScene) return std::nullopt;
    return id;
}

void startBattle(const std::optional<Json>& room) {
    const State& s = state();
    // A start for a room names the room and pushes no guide clicks; an ordinary one pushes the
    // three finish steps and then calls the server interface.
    if (room) {
        logic::roomAction::newPveBattleForRoom(s.questId, s.currentTeam, room->get<std::int64_t>());
        return;
    }
    for (const std::int64_t step : {kPveFinish, kThirdPveFinish, kFourthPveFinish})
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
    core::call(iface::newPveBattle, s.questId, s.currentTeam);
}

}  // namespace

void onConfirm(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    State& s = state();
    // The waiting start, the guide and the bag are checked before anything is sent, so a press
    // stopped by one of them leaves the edits in needUpdateTeam for later.
    if (kit::waiting(startWait())) {
        core::print("teamConfirm: a start is waiting for its answer; the press sends nothing");
        return;
    }
    if (const std::optional<std::string> gate = guideGate()) {
        alert::create(*gate);
        return;
    }
    if (!bagCheck::roomForSpoils({isOpen, [](SubWidgetModule* m) { createSubWidget(m); }}))
        return;
    const std::optional<Json> room = roomOfStart();
    chat::hideVideo();
    data().mainTeamId = s.currentTeam;
    // The start names just a team number, so the edited line-ups have to reach the server ahead of
    // it.
    sendTeams();
    s.needUpdateTeam.clear();
    const Json& team = teamRecord(s.currentTeam);
    // A missing or unreadable id becomes 0, for which roleOf gives null, and the tiredness check
    // is then skipped.
    const std::int64_t goddessId = whole(team.value("slaveRoleId", Json())).value_or(0);
    if (const Json* goddess = roleOf(goddessId)) {
        const double percent =
            logic::countLv::getRoleTiredPercent(logic::countLv::getCurrentTired(*goddess));
        // Exactly 0 percent stops the start; any other value lets it through.
        if (percent == 0) {
            core::print("teamConfirm: the team's goddess", goddessId, "is too tired to start");
            return;
        }
    }
    // One start per press, with or without a goddess: the spinner covers the screen and `begin`
    // waits for the answer, a refusal or the limit's box.
    kit::send(startWait(), "newPveBattle", [&room] { startBattle(room); });
    umeng::umengStartLevel(std::to_string(s.questId));
}

void onStartAnswered() { kit::answered(startWait()); }

void onStartRefused() { kit::refused(startWait()); }

bool startWaits() { return kit::waiting(startWait()); }

// Goes through onConfirm as a release, so the same checks apply as for a press on the button.
void onStart() { onConfirm("releaseUp"); }

void shuangren() { onStyle(); }

void reset() {
    // The steps are spelled out here because exit would send the teams and run the opener's close
    // callback.
    kit::exit(startWait());
    screen().life.exit();
    // Between runs nothing is sent: the root only leaves its parent.
    if (state().this_) state().this_->removeFromParent();
    // Comes after the root is gone and before the state is replaced, so the back key no longer
    // leads to this screen.
    backList::removeList(screen().back);
    state() = State{};
    subWidget() = {};
    wishScreen() = {};
}

TAVO_RESET(reset);

}  // namespace scene::teamConfirm
