// The team editor and the team check; see teamGroup2.h.
#include "scene/teamGroup2.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/role.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/adjutant_select.h"
#include "scene/arena.h"
#include "scene/backList.h"
#include "scene/badgeChoose.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/equip_mohunji2.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/roleinfo2.h"
#include "scene/team2.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::teamGroup2 {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace iface = logic::interface;
namespace action = platform::engine::action;
namespace of = guide::openFunction;
namespace badgeData = common::template_::data::badge;
namespace roleData = common::template_::data::role;
using common::template_::templateRow;
using common::template_::wholeNumber;
using logic::userdata::data;
using platform::engine::Vec2;
using sceneManager::SubWidgetModule;
using tool::WidgetDesc;

// The height the layout is laid out for. create subtracts it from the screen height: a screen 1136
// high gives 176 extra and the team panel is shifted by that much, while one of 960 or less leaves
// the panel where the layout puts it.
constexpr double kDesignHeight = 960;
constexpr double kEffectTime = 0.3;
constexpr double kBgFadeTime = 0.8;
// One blink of an empty slot's plus picture lasts 3 seconds: 2 at full opacity, half a second out
// and half a second back in.
constexpr double kBlinkWait = 2;
constexpr double kBlinkFade = 0.5;
constexpr double kBarRise = 200;
constexpr double kPanelSlide = 640;
constexpr double kLeaderDrop = 400;
constexpr double kHandScale = 3;
constexpr int kTeamGuide = 2;  // the team pages' trigger
constexpr int kBlessingSlots = 2;
constexpr int kWishSlots = 4;
constexpr double kPageBoundary = 100;  // how far a swipe goes before it turns a team page

// ---- The team check -----------------------------------------------------------------------------

// Whether the player holds the badge and it may stand in a team.
bool isTeamBadge(std::int64_t id) {
    // Four things must hold: the id is a key of BadgeList, its record is an object, its tid reads
    // as a whole number, and the badge table has a row of the team type for it. A held badge whose
    // row is missing therefore counts as unfit, and checkTeamListLegal empties its slot.
    const auto& owned = data().BadgeList;
    const auto found = owned.find(id);
    if (found == owned.end() || !found->second.is_object()) return false;
    const auto tid = wholeNumber(found->second.value("tid", Json()));
    const templateRow* row = tid ? gd::row("badge", *tid) : nullptr;
    return row && row->integer("badgeType") == badgeData::typeTeam;
}

std::optional<std::int64_t> firstTeamBadge() {
    // First means first in the order in which BadgeList is walked, not strongest or newest. Id 0
    // is passed over because 0 marks an empty slot in a team's list.
    for (const auto& [id, record] : data().BadgeList) {
        (void)record;
        if (id != 0 && isTeamBadge(id)) return id;
    }
    return std::nullopt;
}

// One entry of a list of ids: a value that does not read as a whole number, or one that keep()
// refuses, becomes 0; a whole number written another way ("12") is written as a number. Answers
// whether the entry changed.
template <typename Keep>
bool mendEntry(Json& entry, Keep keep) {
    // Zero is a valid entry meaning empty, so keep is not asked about it and a plain 0 counts as
    // unchanged. With a keep that accepts 12: 12 stays and answers false, "12" becomes 12 and
    // answers true, and a text that is no number becomes 0 and answers true.
    const std::optional<std::int64_t> id = wholeNumber(entry);
    if (!id) {
        entry = 0;
        return true;
    }
    if (*id != 0 && !keep(*id)) {
        entry = 0;
        return true;
    }
    if (!entry.is_number_integer()) {
        entry = *id;
        return true;
    }
    return false;
}

// ---- Reading records ----------------------------------------------------------------------------

// Entry i (from 0) of a list of ids; 0 when absent or not a whole number.
std::int64_t idAt(const Json& list, std::size_t i) {
    // Callers pass a slot number less one. A slot number of 0 wraps to the largest size_t, fails
    // the bounds test and reads as 0, the same as an empty slot.
    return list.is_array() && i < list.size() ? wholeNumber(list[i]).value_or(0) : 0;
}

// The team's list under key, made a list of at least n entries (missing ones 0).
Json& listOf(Json& team, const char* key, std::size_t n) {
    // This writes into the record it is given: [7] with n = 2 becomes [7, 0], and a longer list
    // keeps its extra entries. The returned reference points inside the team, so it must not be
    // used after the team's record or this list has been replaced.
    if (!team.is_object()) team = Json::object();
    Json& list = team[key];
    if (!list.is_array()) list = Json::array();
    while (list.size() < n) list.push_back(0);
    return list;
}

const Json* heldBadge(std::int64_t id) {
    return id == 0 ? nullptr : badgeRecord::recordOf(id);
}

const Json* heldRole(std::int64_t charId) {
    if (charId == 0) return nullptr;
    const auto& roles = data().RoleList;
    const auto found = roles.find(charId);
    // The pointer leads into the player's own RoleList, not to a copy, so use it at once and don't
    // keep it past a change to that list.
    return found == roles.end() ? nullptr : &found->second;
}

Json emptyTeam() {
    // Zeros stand for empty places. The badge list has its entries from the start because
    // onBadgeChosen refuses a list too short to hold the chosen slot.
    return Json{{"badgeList", {0, 0, 0, 0}},
                {"stoneList", Json::array()},
                {"roleList", {0, 0}},
                {"slaveRoleId", 0}};
}

void markTeam(std::int64_t teamId) {
    // Each team id is held once, however often the team is edited. exit sends the team as it
    // stands then, so ten changes to team 2 end in one updateTeam call.
    auto& pending = state().needUpdateTeam;
    if (std::ranges::find(pending, teamId) == pending.end()) pending.push_back(teamId);
}

// ---- Widgets ------------------------------------------------------------------------------------

// The open editor's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // Built once, on first use, and kept. The back handler given to the button in tree, registered
    // by create and taken off the back list by onBack and exit is thus one and the same object.
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

ui::WidgetPtr child(const NodePtr& parent, const std::string& name) {
    // Null for a null parent, an unknown name or a node that is not a widget. That lets lookups be
    // nested, as in the head of a slot background on a page, with a single test at the end or none
    // where the helpers below take null.
    return parent ? std::dynamic_pointer_cast<ui::Widget>(parent->childByName(name)) : nullptr;
}

void show(const ui::WidgetPtr& widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

void touches(const ui::WidgetPtr& widget, bool flag) {
    if (widget) widget->setTouchEnabled(flag);
}

void setText(const ui::WidgetPtr& widget, const std::string& text) {
    if (widget) widget->setText(text);
}

void onRelease(const ui::WidgetPtr& widget, std::function<void()> fn) {
    if (!widget) return;
    widget->addTouchEventListener([fn = std::move(fn)](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) fn();
    });
}

void noHandler(const ui::WidgetPtr& widget) {
    if (widget) widget->addTouchEventListener({});
}

void pushStep(std::int64_t step) {
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
}

bool isModule(const std::any& host, const SubWidgetModule& module) {
    // Matches by address, and only when the any holds exactly a SubWidgetModule pointer. any_cast
    // on a pointer answers null for another type instead of throwing, so any kind of opener can be
    // asked about.
    const auto* pointer = std::any_cast<SubWidgetModule*>(&host);
    return pointer && *pointer == &module;
}

WidgetDesc tree() {
    // The names given here become the paths used with screen().at elsewhere, such as
    // "leader_panel/bottom/lab". Renaming a node means changing those paths too, since helpers
    // such as setText and show skip a widget that isn't found without a word.
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("label", WidgetDesc::of("Label"))
        .add("back_btn", WidgetDesc::of("Button").func(screen().back).effect("system_02"))
        .add("guide_btn", WidgetDesc::of("Button").func(backList::makeHandler(
                              [](const backList::TouchArgs& args) { onGuide(args.event); })));
    WidgetDesc indicator = WidgetDesc::of("Layout");
    indicator.add("img_0", WidgetDesc::of("ImageView")).add("img_1", WidgetDesc::of("ImageView"));
    WidgetDesc teamPanel = WidgetDesc::of("Layout");
    teamPanel.add("team_page_tmp", indicator).add("team", WidgetDesc::of("PageView"));
    WidgetDesc leader = WidgetDesc::of("Layout");
    leader.add("lb_duiwu", WidgetDesc::of("Label"))
        .add("page_panel", WidgetDesc::of("Layout"))
        .add("head_1", WidgetDesc::of("ImageView"))
        .add("head_2", WidgetDesc::of("ImageView"));
    // Gives the names wish_1_1 to wish_2_4: first the blessing slot, then the place in the role's
    // equipList. drawRole and drawPanel put the same names together again through slotPath.
    for (int s = 1; s <= kBlessingSlots; ++s) {
        for (int w = 1; w <= kWishSlots; ++w) {
            WidgetDesc wishIcon = WidgetDesc::of("ImageView");
            wishIcon.add("info", WidgetDesc::of("Label"));
            leader.add("wish_" + std::to_string(s) + "_" + std::to_string(w), wishIcon);
        }
        leader.add("layout_wish_" + std::to_string(s), WidgetDesc::of("Layout"));
    }
    WidgetDesc bottom = WidgetDesc::of("ImageView");
    bottom.add("lab", WidgetDesc::of("Label"))
        .add("change_1", WidgetDesc::of("Button").func(kit::onRelease([] { chooseRole(1); })))
        .add("change_2", WidgetDesc::of("Button").func(kit::onRelease([] { chooseRole(2); })));
    leader.add("bottom", bottom);
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"))
        .add("top", top)
        .add("team_panel", teamPanel)
        .add("team_tmp", WidgetDesc::of("Layout"))
        .add("leader_panel", leader);
    return root;
}

// The sub-screen the editor opens for a blessing role's wish skills; it stays visible under it.
SubWidgetModule& wishSkillModule() {
    // Filled in on the first call and kept, so its address is a fixed identity: the hooks set in
    // create compare the open child with it to decide whether the editor hides and whether it
    // plays its entrance again.
    static SubWidgetModule m;
    if (!m.create) {
        m.create = [](const NodePtr& parent, const std::any&, const std::vector<std::any>& args) {
            equip_mohunji2::Opener opener;
            // The wish-skill screen leaves through this call; a null module asks the editor's
            // child slot to give the editor back. The role to show comes as the first argument,
            // put there by openWishSkill.
            opener.createSubWidgetNone = [] { createSubWidget(nullptr); };
            return equip_mohunji2::create(parent, std::move(opener),
                                          kit::argAt<Json>(args, 0).value_or(Json()));
        };
        m.onEnter = [](std::function<void()> func) {
            equip_mohunji2::onEnter();
            if (func) func();
        };
        m.onExit = [](std::function<void()> func) { equip_mohunji2::onExit(std::move(func)); };
        m.exit = [] { equip_mohunji2::exit(); };
    }
    return m;
}

// Every control of the editor on or off: the root, the panels, the buttons, the indicators and
// each page with its slot backgrounds and heads.
void setTouches(bool flag) {
    // Serves the child slot's touches hook, the module's setTouchEnabled and the badge card, which
    // turns everything off on opening and on again when it closes. Visibility is not changed here;
    // showEditor does that.
    State& s = state();
    if (!isOpen()) return;
    touches(std::dynamic_pointer_cast<ui::Widget>(s.this_), flag);
    for (const char* path : {"team_panel", "team_panel/team", "top/back_btn", "top/guide_btn",
                             "leader_panel", "team_panel/team_page_tmp",
                             "leader_panel/page_panel"})
        touches(screen().at(path), flag);
    for (int n = 1; n <= kShownTeams; ++n) {
        const ui::WidgetPtr page = s.pageList[n].team_list;
        touches(page, flag);
        for (int i = 1; i <= kSlots; ++i) {
            const ui::WidgetPtr bg = child(page, "charBg_" + std::to_string(i));
            touches(bg, flag);
            // A head takes touches only while it shows a held badge.
            const ui::WidgetPtr head = child(bg, "head");
            touches(head, flag && head && head->isVisible());
        }
    }
}

void showEditor(bool visible) {
    if (isOpen()) state().this_->setVisible(visible);
}

// ---- Drawing ------------------------------------------------------------------------------------

// The slot's badge picture and its handlers.
void drawSlot(std::int64_t teamId, int slot) {
    State& s = state();
    const ui::WidgetPtr bg = child(s.pageList[teamId].team_list, "charBg_" + std::to_string(slot));
    if (!bg) return;
    const ui::WidgetPtr layout = child(bg, "layout");
    const auto head = std::dynamic_pointer_cast<ui::ImageView>(child(bg, "head"));
    const ui::WidgetPtr add = child(bg, "add");
    // The slot is first put back to empty, so that nothing of a former badge stays. This also
    // hides its stats, and drawing does not bring them back: a caller that redraws the shown team
    // must run fillStats afterwards, as buildPages and onBadgeChosen do.
    show(layout, false);
    if (head) {
        head->setVisible(false);
        head->setTouchEnabled(false);
        // Also what stays on show for a held badge without a template row, since the figure
        // picture is loaded only when the row is found.
        head->loadTexture(kEmptyHead);
        noHandler(head);
    }
    touches(add, false);
    show(add, false);
    // Three outcomes follow. A held badge shows its head, id 0 shows the plus picture, and an id
    // that is not among the held badges shows neither. In all three the background still opens the
    // badge picker.
    const std::int64_t id = idAt(teamRecord(teamId).value("badgeList", Json()), slot - 1);
    const Json* badge = heldBadge(id);
    const templateRow* row = badge ? badgeRecord::templateOf(*badge) : nullptr;
    if (badge && head) {
        head->setVisible(true);
        head->setTouchEnabled(true);
        if (row) head->loadTexture(badgeData::figureImage(*row));
        auto& press = s.presses[teamId][slot];
        // A new press record for each drawing. The listener holds it weakly, so a listener from an
        // earlier drawing, or one left over after exit cleared the presses, fails to lock and does
        // nothing.
        press = std::make_shared<tool::LongPressInfo>();
        const std::weak_ptr<tool::LongPressInfo> weak = press;
        head->addTouchEventListener([teamId, slot, weak](ui::TouchEvent event,
                                                         const ui::Touch& touch) {
            const auto info = weak.lock();
            if (!info || !isOpen()) return;
            // Holding the head opens the badge card, and a release opens the picker. When
            // longPress answers true the release is swallowed, so one hold does not open both; no
            // answer counts as a plain tap.
            const std::optional<bool> long_ = tool::longPress(
                ui::touchEventName(event), touch, info,
                [teamId, slot](tool::LongPressInfo&, const std::string&, const ui::Touch&) {
                    openBadgeCard(teamId, slot);
                });
            if (event != ui::TouchEvent::releaseUp || long_.value_or(false)) return;
            // Takes only the slot: the picker works on the team shown at that moment, whereas the
            // long press names the team the head was drawn for.
            chooseBadge(slot);
            pushStep(kUsePosChoose);
        });
        // Only the badge with this template id asks for the function hint, and it asks for the
        // same step number that a tap on the head reports through pushStep.
        if (badgeRecord::whole(*badge, "tid") == of::CONF().BADGE_USE_DOWN) {
            of::checkOptions options;
            options.handScale = kHandScale;
            of::checkAndShowFunction(kUsePosChoose, head, options);
        }
    } else if (id == 0) {
        show(add, true);
    }
    // The background takes the tap for an empty slot, because the plus picture has its touches
    // switched off above.
    bg->setTouchEnabled(true);
    onRelease(bg, [slot] { chooseBadge(slot); });
}

void drawSlots(std::int64_t teamId) {
    for (int i = 1; i <= kSlots; ++i) drawSlot(teamId, i);
}

// Levels, stars and attributes on the shown page only, fading in from the next frame.
void fillStats() {
    State& s = state();
    if (!isOpen()) return;
    // The badges are read from the shown team alone, but the loop visits all pages so that the
    // stats of the page just left are hidden as well. Call this after currentTeam has changed.
    const std::int64_t current = s.currentTeam;
    const Json badges = teamRecord(current).value("badgeList", Json());
    const common::template_::Table* table = gd::table("badge");
    for (int n = 1; n <= kShownTeams; ++n) {
        for (int i = 1; i <= kSlots; ++i) {
            const ui::WidgetPtr bg =
                child(s.pageList[n].team_list, "charBg_" + std::to_string(i));
            const ui::WidgetPtr layout = child(bg, "layout");
            if (!layout) continue;
            // A fade still waiting or running from an earlier call must be stopped before hiding,
            // or its callback would make the layout visible again on a page that is no longer
            // shown.
            layout->stopAllActions();
            layout->setVisible(false);
            if (n != current) continue;
            const Json* badge = heldBadge(idAt(badges, i - 1));
            if (!badge) continue;
            const std::int64_t tid = badgeRecord::whole(*badge, "tid");
            if (const templateRow* row = gd::row("badge", tid); row && table) {
                // Stars need the template row and the whole table, so without them the star text
                // stays as it was. Level and attributes are worked out from the held record and
                // are written either way.
                const badgeData::stars stars = badgeData::starsOf(*table, *row);
                setText(child(layout, "star"), tool::getStarStr(static_cast<int>(stars.lit),
                                                                static_cast<int>(stars.total)));
            }
            const auto level = badgeRecord::levelOf(*badge);
            setText(child(layout, "lv_num"), std::to_string(level.lv));
            const auto attributes = logic::countLv::getBadgeBaseAttributeByInfo(*badge);
            setText(child(layout, "gong_num"), std::to_string(attributes.atk));
            setText(child(layout, "fang_num"), std::to_string(attributes.def));
            setText(child(layout, "xue_num"), std::to_string(attributes.hp));
            // The layout starts transparent and is made visible by the zero-delay step, then fades
            // in. The callback holds it weakly because the layout owns the action: a strong
            // pointer there would have the layout keep itself alive.
            layout->setOpacity(0);
            layout->runAction(action::sequence(
                {action::delay(0), action::callFunc([weak = std::weak_ptr<ui::Widget>(layout)] {
                     if (const auto l = weak.lock()) l->setVisible(true);
                 }),
                 action::fadeIn(kStatsFade)}));
        }
    }
}

// The single buff's name of a role ("" for none).
std::string buffName(const Json& role) {
    // An empty text comes back when the role table, the role's row, its singleBuff or the buff's
    // row is missing. drawPanel skips such a name, so no stray plus sign appears.
    const common::template_::Table* roles = gd::table("role");
    const templateRow* row =
        roles ? roleData::templateOf(*roles, badgeRecord::whole(role, "tid"), true) : nullptr;
    const std::int64_t buff = row ? row->integer("singleBuff") : 0;
    if (buff == 0) return "";
    const templateRow* buffRow = gd::row("buff", buff);
    return buffRow ? buffRow->text("name") : "";
}

std::string slotPath(const char* name, int blessingSlot) {
    // slotPath("wish_", 2) gives "leader_panel/wish_2"; the callers add "_3" for the third wish
    // icon.
    return std::string("leader_panel/") + name + std::to_string(blessingSlot);
}

// A role in blessing slot s: its photo, its wish icons and its wish strip.
void drawRole(int blessingSlot, const Json& role) {
    // Used for a whole panel by drawPanel and for a single slot by onWishSkillClosed, which passes
    // the role record it was handed. The record is drawn as given and not looked up again in
    // RoleList.
    if (!isOpen() || (blessingSlot != 1 && blessingSlot != 2)) return;
    State& s = state();
    const std::int64_t charId = badgeRecord::whole(role, "charId");
    const auto head =
        std::dynamic_pointer_cast<ui::ImageView>(screen().at(slotPath("head_", blessingSlot)));
    if (head) {
        head->setVisible(true);
        head->setTouchEnabled(true);
        onRelease(head, [blessingSlot] { openRoleCard(blessingSlot); });
        tool::loadRemotePhoto(s.life.listeners, head, charId);
    }
    const Json wishes = role.is_object() ? role.value("equipList", Json()) : Json();
    for (int w = 1; w <= kWishSlots; ++w) {
        const auto icon = std::dynamic_pointer_cast<ui::ImageView>(
            screen().at(slotPath("wish_", blessingSlot) + "_" + std::to_string(w)));
        if (!icon) continue;
        const ui::WidgetPtr info = child(icon, "info");
        icon->setVisible(false);
        setText(info, "");
        // Icons count from 1 and the list from 0. With two entries in equipList, icons 1 and 2 are
        // filled while 3 and 4 get a null here and stay hidden. An entry that is an object but has
        // no row in the wish table leaves its icon visible, with the picture it had and no text.
        const Json wish = wishes.is_array() && static_cast<std::size_t>(w) <= wishes.size()
                              ? wishes[w - 1]
                              : Json();
        if (!wish.is_object()) continue;
        icon->setVisible(true);
        const auto tid = wholeNumber(wish.value("tid", Json()));
        const templateRow* row = tid ? gd::row("wish", *tid) : nullptr;
        if (!row) continue;
        icon->loadTexture("item/icon_type_" + row->text("res") + ".png");
        setText(info, row->text("name") + "Lv" + std::to_string(badgeRecord::whole(wish, "lv")));
        if (info) {
            // Beside the icon, from its right edge.
            info->setAnchorPoint(0, 0.5);
            // The offset is measured from the icon's anchor: with a width of 40, an anchor at 0.5
            // gives 20 and an anchor at 0 gives 40, both at the right edge. The label's own anchor
            // at its left middle then makes it grow away from the icon.
            info->setPosition(icon->contentSize().width * (1 - icon->anchorPoint().x), 0);
        }
    }
    if (const ui::WidgetPtr strip = screen().at(slotPath("layout_wish_", blessingSlot))) {
        // drawPanel turns these strips off first, so the strip of a slot without a role does not
        // answer to taps.
        strip->setTouchEnabled(true);
        onRelease(strip, [blessingSlot] { openWishSkill(blessingSlot); });
    }
}

void drawPanel(std::int64_t teamId) {
    if (!isOpen()) return;
    // Both blessing slots are cleared before anything is drawn, since the loop over RoleList below
    // visits only roles the player holds: a slot whose id is 0 or not held must end up blank.
    for (int b = 1; b <= kBlessingSlots; ++b) {
        const ui::WidgetPtr head = screen().at(slotPath("head_", b));
        show(head, false);
        touches(head, false);
        for (int w = 1; w <= kWishSlots; ++w)
            show(screen().at(slotPath("wish_", b) + "_" + std::to_string(w)), false);
        touches(screen().at(slotPath("layout_wish_", b)), false);
    }
    const Json roles = teamRecord(teamId).value("roleList", Json());
    const std::int64_t first = idAt(roles, 0);
    const std::int64_t second = idAt(roles, 1);
    std::string names;
    for (const auto& [charId, role] : data().RoleList) {
        // The walk goes through RoleList and asks of each role whether it fills a place. The buff
        // names are therefore joined in the order of RoleList, not of the slots: if the role of
        // slot 2 comes first, its name stands before the plus sign.
        int slot = 0;
        if (charId != 0 && charId == first) {
            slot = 1;
        } else if (charId != 0 && charId == second) {
            slot = 2;
        }
        if (slot == 0) continue;
        drawRole(slot, role);
        const std::string name = buffName(role);
        if (name.empty()) continue;
        names += (names.empty() ? "" : "+") + name;
    }
    setText(screen().at("leader_panel/bottom/lab"), names);
}

void retitle() {
    setText(screen().at("leader_panel/lb_duiwu"), "队伍" + std::to_string(state().currentTeam));
}

void markIndicator(std::int64_t teamId, bool current) {
    // The range test has to come before pageList is indexed by the team number.
    if (teamId < 1 || teamId > kShownTeams) return;
    show(child(state().pageList[teamId].page, "img_1"), current);
}

// The shown page became team teamId.
void turnTo(std::int64_t teamId) {
    State& s = state();
    // A turn can be asked for twice, by scrollToTeam's own timer and by the page view's event. The
    // first one to run changes currentTeam, and the second ends here because the team is already
    // shown.
    if (!isOpen() || teamId < 1 || teamId > kShownTeams || teamId == s.currentTeam) return;
    markIndicator(s.currentTeam, false);
    // The old indicator is cleared before this line because it is found through currentTeam; the
    // title and the stats are done after it because they read the new value.
    s.currentTeam = teamId;
    markIndicator(teamId, true);
    data().teamPage = teamId;
    retitle();
    drawPanel(teamId);
    fillStats();
}

void blink(const ui::WidgetPtr& add) {
    if (!add) return;
    add->runAction(action::repeatForever(action::sequence(
        {action::delay(kBlinkWait), action::fadeOut(kBlinkFade), action::fadeIn(kBlinkFade)})));
}

void buildPages() {
    State& s = state();
    // Order matters in what follows. The indicators and pages are made and drawn first, then the
    // stats and the blessing panel of the shown team, and the page-turn listener comes last, by
    // timer. The editor must be loaded and currentTeam settled before this runs.
    retitle();
    const ui::WidgetPtr indicatorTmp = screen().at("team_panel/team_page_tmp");
    const ui::WidgetPtr strip = screen().at("leader_panel/page_panel");
    const ui::WidgetPtr pageTmp = screen().at("team_tmp");
    for (int n = 1; n <= kShownTeams; ++n) {
        if (!indicatorTmp || !strip) break;
        const ui::WidgetPtr indicator = indicatorTmp->clone();
        indicator->setName("page_" + std::to_string(n));
        indicator->setVisible(true);
        indicator->setTouchEnabled(true);
        // Indicators stand side by side, one template width apart: with a width of 30, team 1 is
        // at 0, team 2 at 30 and team 3 at 60.
        indicator->setPosition(indicatorTmp->contentSize().width * (n - 1), 0);
        show(child(indicator, "img_1"), false);
        onRelease(indicator, [n] { scrollToTeam(n); });
        strip->addChild(indicator);
        s.pageList[n].page = indicator;
    }
    for (int n = 1; n <= kShownTeams; ++n) {
        if (!pageTmp || !s.pageView) break;
        const auto page = std::dynamic_pointer_cast<ui::Layout>(pageTmp->clone());
        if (!page) break;
        page->setName("team_" + std::to_string(n));
        page->setVisible(true);
        page->setTouchEnabled(true);
        // The page must be stored before drawSlots runs below, because drawSlot finds the slot
        // backgrounds through pageList.
        s.pageList[n].team_list = page;
        s.pageView->addPage(page);
        for (int i = 1; i <= kSlots; ++i)
            blink(child(child(page, "charBg_" + std::to_string(i)), "add"));
        drawSlots(n);
    }
    fillStats();
    // Scrolling to the first shown page is put off to the scheduler and reads the team when it
    // runs. Pages count from 0, so team 3 is page 2.
    s.life.once(
        [] {
            if (const auto view = state().pageView)
                view->scrollToPage(static_cast<int>(state().currentTeam) - 1);
        },
        0);
    drawPanel(s.currentTeam);
    markIndicator(s.currentTeam, true);
    // Page events are listened to only from kTurnHandlerDelay on, so those raised before then,
    // while the pages are being set up and scrolled into place, do not count as turns by the
    // player.
    s.life.once(
        [] {
            State& st = state();
            if (!st.pageView) return;
            st.turnsAttached = true;
            st.pageView->addEventListener([](const std::string& event, ui::PageView& view) {
                if (event != "onPage") return;
                const std::int64_t team = view.currentPageIndex() + 1;
                if (team == state().currentTeam) return;
                // The turn itself waits kTurnDelay and goes through the screen's timers, so exit
                // cancels it. The team number is captured now, and turnTo checks it again when it
                // runs.
                state().life.once([team] { turnTo(team); }, kTurnDelay);
            });
        },
        kTurnHandlerDelay);
}

void listen() {
    State& s = state();
    // All three go through the screen's life, so exit removes them together. An event without
    // arguments is passed on as a null value, which onBadgeChosen and onRolePicked refuse because
    // it is not an object.
    s.life.listen("BADGE_CHOOSE_CLIKE", [](const std::vector<Json>& args) {
        onBadgeChosen(args.empty() ? Json() : args[0]);
    });
    s.life.listen(adjutant_select::kPickEvent, [](const std::vector<Json>& args) {
        onRolePicked(args.empty() ? Json() : args[0]);
    });
    s.life.listen("UPDATE_STONE_LIST", [](const std::vector<Json>& args) {
        onWishSkillClosed(args.empty() ? Json() : args[0]);
    });
}

// The opener's own close of the editor. An opener the editor does not know gets it closed in
// place (printed), so that the player is never left in it.
void closeByOpener() {
    // A copy on purpose: closing can end in exit, which resets parentModule. The host's function
    // must not be destroyed while it is still running.
    const std::any opener = state().parentModule;
    if (const Host* own = std::any_cast<Host>(&opener); own && own->createSubWidgetNone) {
        own->createSubWidgetNone();
        return;
    }
    if (isModule(opener, team2::subWidget())) {
        team2::createSubWidget(nullptr);
        return;
    }
    if (isModule(opener, arena::subWidget())) {
        arena::createSubWidget(nullptr);
        return;
    }
    core::print("teamGroup2: the opener cannot close the editor; it closes itself");
    onExit([] { exit(); });
}

}  // namespace

// ---- The team check -----------------------------------------------------------------------------

bool checkTeamListLegal(std::int64_t teamId, Json& team) {
    if (!team.is_object()) return false;
    const auto badges = team.find("badgeList");
    if (badges == team.end() || !badges->is_array()) return false;
    bool marked = false;
    bool filled = false;
    for (Json& slot : *badges) {
        // The call stands to the left of the || so that it runs for every entry. Written the other
        // way round, the first mended entry would stop the rest from being looked at.
        marked = mendEntry(slot, isTeamBadge) || marked;
        filled = filled || slot != 0;
    }
    const auto stones = team.find("stoneList");
    if (stones != team.end() && stones->is_array()) {
        const auto& owned = data().stoneList;
        for (Json& stone : *stones)
            marked = mendEntry(stone, [&owned](std::int64_t id) { return owned.contains(id); }) ||
                     marked;
    }
    // An empty list is left alone, as it has no first slot to fill. With [0, 0, 0, 0] and badge 17
    // as the first team badge held, the list becomes [17, 0, 0, 0]; if no team badge is held, it
    // stays all zeros.
    if (!filled && !badges->empty()) {
        // A team without a badge cannot fight: it takes one, and the server hears of it now, so
        // that no battle starts with an empty team on its side.
        if (const auto first = firstTeamBadge()) {
            (*badges)[0] = *first;
            marked = true;
        }
    }
    // Mending and filling are both done by now, so the server gets one call with the final lists
    // however many entries changed. A team that needed no change sends nothing.
    if (marked) {
        core::call(iface::literal::updateTeam, teamId, *badges,
                   team.value("roleList", Json::array()));
    }
    return marked;
}

bool checkTeamListLegal(std::int64_t teamId) {
    auto& teams = data().newTeamList;
    // An unknown team answers false and is not created here, unlike with teamRecord. That keeps
    // the map unchanged in size.
    const auto found = teams.find(teamId);
    if (found == teams.end()) return false;
    return checkTeamListLegal(teamId, found->second);
}

// ---- The editor ---------------------------------------------------------------------------------

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

Json& teamRecord(std::int64_t teamId) {
    // Answers a reference into the player's own team list, so writing through it edits the team
    // directly. An unknown id gains an empty record, which means that even a mere look adds an
    // entry; markTeam is what decides whether it is sent.
    auto& teams = data().newTeamList;
    auto found = teams.find(teamId);
    if (found == teams.end()) found = teams.emplace(teamId, emptyTeam()).first;
    // A record of another shape (the handlers refuse one, a screen may still have written one)
    // reads as an empty team, so that every page draws and nothing of it goes to the server.
    if (!found->second.is_object()) found->second = emptyTeam();
    return found->second;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget) {
    State& s = state();
    // An editor still open is closed first, and this must come before the fields below are set
    // because exit clears them. exit also sends the pending edits and sets currentTeam to 0, so
    // the new opening then starts from the main team.
    if (isOpen()) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder, onlyWidget);
    if (!s.this_) {
        core::print("teamGroup2: the layout did not load; nothing opened");
        return nullptr;
    }
    s.life.attach(s.this_);
    // A child opens over the editor at once (in place of one already open) and the editor comes
    // back as soon as the child has left. The editor stays visible under the wish-skill screen,
    // which also comes back without the editor's entrance.
    kit::attach(s.slot, s.life, s.this_, parent, std::any(&subWidget()), {}, {},
                [](std::function<void()> done) {
                    // Runs when a child has left. After the wish-skill screen the editor never
                    // went away, so only the waiting step is run; after any other child it slides
                    // in again through onEnter.
                    if (state().slot.child == &wishSkillModule()) done();
                    else onEnter(std::move(done));
                });
    s.slot.showList = [](bool shown) {
        // A request to show is always followed. A request to hide is ignored while the child is
        // the wish-skill screen, which is how the editor stays visible beneath it.
        if (shown || state().slot.child != &wishSkillModule()) showEditor(shown);
    };
    s.slot.touches = [](bool on) {
        if (on) showEditor(true);
        setTouches(on);
    };
    s.slot.swapAtOnce = true;
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();
    // Stays hidden until onEnter makes it visible, so the pages can be built and filled without
    // being seen.
    s.this_->setVisible(false);
    s.pageView = kit::needAs<ui::PageView>(s.widget, "team_panel/team");
    if (s.pageView) s.pageView->setBoundary(kPageBoundary);
    s.pageList = {};
    s.presses = {};
    s.turnsAttached = false;
    s.selectedTeamIndex.reset();
    // Only teams 1 to 5 have pages: another team number opens the main team's page (or team 1's).
    const auto shown = [](std::int64_t n) { return n >= 1 && n <= kShownTeams; };
    // A team number from 1 to 5 already in currentTeam wins, then the main team, then team 1. With
    // currentTeam 0, as exit leaves it, and main team 3, page 3 opens; with main team 7, page 1
    // does.
    if (!shown(s.currentTeam)) s.currentTeam = data().mainTeamId;
    if (!shown(s.currentTeam)) s.currentTeam = 1;
    s.needUpdateTeam.clear();
    const double extra = globals::state().Screen.height - kDesignHeight;
    if (const ui::WidgetPtr panel = screen().at("team_panel"); panel && extra > 0) {
        // The team panel keeps its distance from the blessing panel: its top margin grows.
        if (const auto place = tool::getPosition(panel))
            tool::setPosition(panel, *place, {0, -extra});
    }
    if (const ui::WidgetPtr tmp = screen().at("team_tmp")) {
        tmp->setVisible(false);
        tmp->setTouchEnabled(false);
    }
    show(screen().at("team_panel/team_page_tmp"), false);
    core::call(iface::getStoneList);
    // Runs before the missing teams are added and before anything is drawn. The pages thus show
    // mended lists, and the empty records made next are not given a first badge or reported to the
    // server.
    for (auto& [teamId, team] : data().newTeamList) checkTeamListLegal(teamId, team);
    // A team the player state lacks gets an empty record; it goes to the server only if edited.
    for (int n = 1; n <= kShownTeams; ++n) teamRecord(n);
    buildPages();
    listen();
    backList::setBackScene(screen().back);
    subWidget().this_ = s.this_;
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    main::hideTopPanel();
    main::hideBottomPanel();
    main::hideBadgePanel();
    state().this_->setVisible(true);
    tool::setBackButtonAndEnter(screen().at("top"), screen().at("top/label"));
    if (const ui::WidgetPtr bg = screen().at("bg")) {
        bg->setOpacity(0);
        bg->runAction(action::fadeIn(kBgFadeTime));
    }
    // The node's present position is taken as its place of rest: it is moved off by the offset and
    // eased back. From (100, 50) with the offset (-640, 0) it starts at (-540, 50). A missing node
    // still runs done, so the caller's step is not lost.
    const auto slideIn = [](const ui::WidgetPtr& node, Vec2 from, std::function<void()> done) {
        if (!node) {
            if (done) done();
            return;
        }
        const Vec2 rest = node->position();
        node->setPosition(rest.x + from.x, rest.y + from.y);
        node->runAction(action::sequence({action::easeOut(action::moveTo(kEffectTime, rest), 2),
                                          action::callFunc(std::move(done))}));
    };
    slideIn(screen().at("team_panel"), {-kPanelSlide, 0}, {});
    // Only this panel's slide carries the caller's function, so that it runs once and not once per
    // panel.
    slideIn(screen().at("leader_panel"), {0, -kLeaderDrop}, [func = std::move(func)] {
        if (func) func();
    });
}

void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    if (const ui::WidgetPtr panel = screen().at("team_panel"))
        panel->runAction(action::moveBy(kEffectTime, {kPanelSlide, 0}));
    if (const ui::WidgetPtr leader = screen().at("leader_panel"))
        leader->runAction(action::moveBy(kEffectTime, {0, -kLeaderDrop}));
    if (const ui::WidgetPtr bg = screen().at("bg"))
        bg->runAction(action::spawn({action::fadeOut(kEffectTime),
                                     action::moveBy(kEffectTime, {0, -kLeaderDrop})}));
    // The editor is hidden before the caller's function runs, because that function may be exit,
    // which drops this_. Nothing is sent to the server here; that is left to exit.
    auto done = [func = std::move(func)] {
        if (!isOpen()) return;
        state().this_->setVisible(false);
        if (func) func();
    };
    if (const ui::WidgetPtr top = screen().at("top"))
        top->runAction(action::easeIn(action::moveBy(kEffectTime, {0, kBarRise}), 2));
    // The end is timed apart from the bar's move: a bar still landing from its entrance stops
    // its own actions when it lands, and the close must not wait on a move that never ends.
    state().life.once(std::move(done), kEffectTime);
}

void exit() {
    State& s = state();
    // A second call ends here, so the main team and the changed teams are not sent twice.
    if (!isOpen()) return;
    s.multiBattleTeamEdit = false;
    // The team shown last becomes the main team, then every changed team goes as it is now held.
    core::call(iface::setMainTeamId, s.currentTeam);
    for (const std::int64_t teamId : s.needUpdateTeam) {
        const Json& team = teamRecord(teamId);
        core::call(iface::literal::updateTeam, teamId, team.value("badgeList", Json::array()),
                   team.value("roleList", Json::array()));
    }
    // Cleared only after the loop above has read it. The same holds for currentTeam, which is sent
    // as the main team at the top and set to 0 further down.
    s.needUpdateTeam.clear();
    backList::removeList(screen().back);
    // Drops the timers and listeners before the pages and the page view go, so a waiting page turn
    // or a late pick event cannot reach an editor that is being taken down.
    s.life.exit();
    s.selectedTeamIndex.reset();
    kit::clear(s.slot);
    // Zero lies outside teams 1 to 5, so the next create falls back to the main team unless a
    // number is set in between.
    s.currentTeam = 0;
    s.this_->stopAllActions();
    s.this_->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.this_.reset();
    subWidget().this_.reset();
    s.pageView.reset();
    s.pageList = {};
    s.presses = {};
    s.parent.reset();
    s.parentModule.reset();
}

void createSubWidget(SubWidgetModule* m, std::optional<std::any> arg) {
    State& s = state();
    if (!isOpen()) return;
    // Emptied each time, so that the argument of an earlier child, such as the role given to the
    // wish-skill screen, is not handed to the next. A null module opens nothing and brings the
    // editor back.
    s.slot.args.clear();
    if (arg) s.slot.args.push_back(*arg);
    kit::fill(s.slot, m);
}

void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    // Taken off the back list before the close starts, so the editor's back action is no longer
    // registered while it slides out.
    backList::removeList(screen().back);
    closeByOpener();
}

void onGuide(const std::string& event) {
    if (event == "releaseUp") guide::core::checkAndOpenGuide(kTeamGuide, {}, true);
}

void chooseBadge(int slot) {
    State& s = state();
    if (!isOpen() || s.slot.child || slot < 1 || slot > kSlots) return;
    // Holds a slot number from 1, not a team. onBadgeChosen reads it when the pick event arrives,
    // so it has to be set before the picker opens.
    s.selectedTeamIndex = slot;
    const Json badges = teamRecord(s.currentTeam).value("badgeList", Json());
    // With [5, 0, 8, 0], slot 1 may be taken down because two badges are in; slot 2 may not
    // because it is empty. With [5, 0, 0, 0], slot 1 may not either, since the team would be left
    // without a badge. The list of exceptions gets all entries, zeros included.
    int filled = 0;
    std::vector<std::int64_t> except;
    for (std::size_t i = 0; badges.is_array() && i < badges.size(); ++i) {
        const std::int64_t id = idAt(badges, i);
        filled += id != 0 ? 1 : 0;
        except.push_back(id);
    }
    // The take-down entry only where it leaves a badge in the team.
    badgeChoose::state().canDown = filled > 1 && idAt(badges, slot - 1) != 0;
    badgeChoose::state().exceptList = except;
    createSubWidget(&badgeChoose::subWidget());
}

void chooseRole(int blessingSlot) {
    State& s = state();
    if (!isOpen() || s.slot.child) return;
    // Remembers which of the two places the choice is for. The pick arrives later as an event that
    // carries the role alone.
    s.currentRole = blessingSlot;
    createSubWidget(&adjutant_select::subWidget());
}

void openWishSkill(int blessingSlot) {
    State& s = state();
    if (!isOpen() || s.slot.child) return;
    // A place that is empty or whose role is not held opens nothing. Otherwise a copy of the
    // role's record goes along as the argument, and currentRole tells onWishSkillClosed which
    // place to redraw.
    const Json* role = heldRole(idAt(teamRecord(s.currentTeam).value("roleList", Json()),
                                     static_cast<std::size_t>(blessingSlot - 1)));
    if (!role) return;
    s.currentRole = blessingSlot;
    createSubWidget(&wishSkillModule(), std::any(*role));
}

void openBadgeCard(std::int64_t teamId, int slot) {
    State& s = state();
    if (!isOpen() || s.slot.child) return;
    const Json info =
        getBadgeInfo(idAt(teamRecord(teamId).value("badgeList", Json()), slot - 1));
    // Tested before anything is hidden, so a badge that cannot be shown leaves the editor as it
    // was.
    if (info.is_null()) return;
    AudioEngine::playEffect("system_16");
    main::hideBottomPanel();
    // The card is not opened through the child slot, so the editor must hide and lock itself here;
    // onCloseBadgeInfo undoes both. The card goes under the editor's parent because the editor
    // itself is now invisible.
    showEditor(false);
    setTouches(false);
    badge_info::Opener opener;
    opener.onCloseBadgeInfo = [] { onCloseBadgeInfo(); };
    badge_info::create(s.parent, info, std::move(opener), false, true);
}

void openRoleCard(int blessingSlot) {
    State& s = state();
    if (!isOpen()) return;
    const Json record = getRoleInfoByIndex(idAt(teamRecord(s.currentTeam).value("roleList", Json()),
                                                static_cast<std::size_t>(blessingSlot - 1)));
    if (record.is_null()) return;
    // The picker is named as the card's opener: it does nothing while closed, so the editor is as
    // it was when the card closes.
    roleinfo2::create(s.parent, record, adjutant_select::opener(), false);
}

void scrollToTeam(std::int64_t teamId) {
    State& s = state();
    if (!isOpen() || !s.pageView || teamId < 1 || teamId > kShownTeams) return;
    s.pageView->scrollToPage(static_cast<int>(teamId) - 1);
    // The turn is timed here and does not depend on the page view reporting the scroll. The delay
    // matches that of a swipe, so title and panels change at the same pace either way.
    if (teamId != s.currentTeam) s.life.once([teamId] { turnTo(teamId); }, kTurnDelay);
}

void onBadgeChosen(const Json& picked) {
    State& s = state();
    if (!isOpen() || !s.selectedTeamIndex || !picked.is_object()) return;
    const int slot = *s.selectedTeamIndex;
    Json& team = teamRecord(s.currentTeam);
    const Json current = team.value("badgeList", Json());
    // A refusal up to this point changes nothing and keeps the chosen slot, so a later valid pick
    // can still be used.
    if (!current.is_array() || current.size() < static_cast<std::size_t>(slot)) return;
    // One pick, one change: a later stray pick event finds no slot chosen.
    s.selectedTeamIndex.reset();
    Json& badges = team["badgeList"];
    const std::int64_t id = badgeRecord::whole(picked, "id");
    const Json former = badges[slot - 1];
    // If the badge already stands in this team, the two slots trade places, which keeps a badge
    // from appearing twice. From [5, 0, 8, 0] with slot 1 chosen, picking 8 gives [8, 0, 5, 0],
    // picking 9 gives [9, 0, 8, 0], and id 0 gives [0, 0, 8, 0].
    std::optional<std::size_t> holder;
    for (std::size_t i = 0; id != 0 && i < badges.size(); ++i) {
        if (idAt(badges, i) == id) holder = i;
    }
    if (holder) badges[*holder] = former;
    badges[slot - 1] = id;
    drawSlots(s.currentTeam);
    fillStats();
    // The change is so far only in the player's own data; exit sends it to the server.
    markTeam(s.currentTeam);
}

void onRolePicked(const Json& role) {
    State& s = state();
    if (!isOpen() || (s.currentRole != 1 && s.currentRole != 2) || !role.is_object()) return;
    const std::int64_t charId = badgeRecord::whole(role, "charId");
    Json& roles = listOf(teamRecord(s.currentTeam), "roleList", kBlessingSlots);
    const std::size_t mine = static_cast<std::size_t>(s.currentRole - 1);
    const std::size_t other = mine == 0 ? 1 : 0;
    // Keeps one role from filling both places. From [7, 9] with place 1 chosen, picking 9 moves 7
    // to place 2 and gives [9, 7], while picking 4 gives [4, 9]. This must come before the next
    // line overwrites the old id.
    if (idAt(roles, other) == charId) roles[other] = roles[mine];
    roles[mine] = charId;
    drawPanel(s.currentTeam);
    markTeam(s.currentTeam);
}

void onWishSkillClosed(const Json& role) {
    State& s = state();
    if (!isOpen() || (s.currentRole != 1 && s.currentRole != 2)) return;
    // Redraws just the place that was opened, from the record that came with the event. The team's
    // own lists have not changed, so the team is not marked for sending.
    drawRole(s.currentRole, role);
}

Json getRoleInfoByIndex(std::int64_t charId) { return adjutant_select::getRoleInfoByIndex(charId); }

Json getBadgeInfo(std::int64_t badgeId) {
    const Json* badge = heldBadge(badgeId);
    // A null answer tells openBadgeCard not to open. Fields the badge record lacks come out as
    // null below and are not left out.
    if (!badge || !badge->is_object()) return nullptr;
    return Json{{"badgeTid", badge->value("tid", Json())},
                {"badgeExp", badge->value("exp", Json())},
                {"badgeBreakTime", badge->value("breakTime", Json())},
                {"index", badge->value("index", Json())},
                {"badgeSkillLv", badge->value("skillLv", Json())},
                {"badgeId", badgeId},
                {"badgeInfo", *badge}};
}

void onCloseBadgeInfo() {
    if (!isOpen()) return;
    showEditor(true);
    setTouches(true);
}

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    // Set up once; the module's address stays the same and is what the editor passes to its
    // children as their opener. create and exit keep its this_ in step with the open editor.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& opener,
                           const std::vector<std::any>& args) {
            return create(parent, opener, kit::argAt<bool>(args, 0).value_or(false));
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
        module.setTouchEnabled = [](bool flag) { setTouches(flag); };
    }
    return module;
}

void reset() {
    // Unlike exit, this sends nothing: teams still waiting in needUpdateTeam are forgotten along
    // with the rest. It also works when no editor is open, since it tests this_ before touching
    // the node and the other steps only clear fields.
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    s.life.exit();
    s.this_.reset();
    s.pageView.reset();
    s.pageList = {};
    s.presses = {};
    s.parent.reset();
    s.parentModule.reset();
    s.widget = {};
    s.slot = {};
    s.selectedTeamIndex.reset();
    s.needUpdateTeam.clear();
    s.currentTeam = 0;
    s.multiBattleTeamEdit = false;
    s.currentRole = 0;
    s.turnsAttached = false;
}

TAVO_RESET(reset);

}  // namespace scene::teamGroup2
