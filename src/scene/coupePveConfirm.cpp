/*
 * Runs the lobby where a host and a guest put together a paired battle, two badges and one role
 * per side. Openers set questId, mine and isCoupe in the shared state, then create() loads the
 * layout, draws the first view and registers the listeners. Buttons mostly just send calls to the
 * server; events come back later, and their handlers update the state and redraw. mine tells host
 * from guest. isCoupe decides whether edits go to the pairing record or to the player's own team
 * 8. Leaving through exit() while isCoupe is set also cancels the pairing.
 */
#include "scene/coupePveConfirm.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/bagCheck.h"
#include "client/popup.h"
#include "platform/engine/action.h"
#include "scene/adjutant_select.h"
#include "logic/countLv_player.h"
#include "scene/backList.h"
#include "scene/inviteAlert.h"
#include "scene/invite_friend.h"
#include "scene/roleinfo2.h"
#include "scene/badgeChoose.h"
#include "scene/battleChapter.h"
#include "scene/chat.h"
#include "scene/kit.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/sceneManager.h"
#include "scene/teamConfirm.h"
#include "scene/teamGroup2.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::coupePveConfirm {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace ui = platform::engine::ui;
namespace of = guide::openFunction;
namespace iface = logic::interface;
namespace action = platform::engine::action;
namespace badgeData = common::template_::data::badge;
using logic::userdata::data;
using common::template_::templateRow;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/coupe_pve_confirm2";
constexpr int kDepth = 100;
// These four are hidden together before the fitting ones are shown, so a new bottom button belongs
// in this list or it will stay visible across state changes.
constexpr const char* kBottomButtons[] = {"ready", "cancle", "begin", "invite"};

// The open lobby's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // Built on the first call and kept for the whole run, so successive openings share this one
    // object. That is why exit() has to end its life and drop its root before the next load.
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

// Declared early because tree() binds it to the side buttons, while its body needs helpers that
// come later.
void onChange();

// The names carry both side and slot, so side 2, slot 3 is wish_2_3. drawRole() builds the same
// names, and the two must change together.
WidgetDesc wishes(int side) {
    WidgetDesc box = WidgetDesc::of("ImageView");
    for (int i = 1; i <= 4; ++i) {
        box.add("wish_" + std::to_string(side) + "_" + std::to_string(i),
                WidgetDesc::of("ImageView").add("name", WidgetDesc::of("Label")));
    }
    return box;
}

// The nesting here gives the paths used in the rest of the code, for example team_container/btn_1
// or activeBg/lb_time. Renaming or moving an entry means changing those strings too.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub().noSizeChange();
    WidgetDesc team = WidgetDesc::of("Layout");
    for (int side = 1; side <= 2; ++side) {
        const std::string n = std::to_string(side);
        // Both side buttons share one handler without a side argument: it works on the player's
        // own side, and the drawing code enables just that side's button.
        team.add("head_" + n, WidgetDesc::of("ImageView"))
            .add("name_" + n, WidgetDesc::of("Label"))
            .add("btn_" + n, WidgetDesc::of("Button").func(kit::onRelease([] { onChange(); })))
            .add("wishes_" + n, wishes(side));
    }
    team.add("lab", WidgetDesc::of("Label"));
    root.add("team_container", std::move(team));
    WidgetDesc slots = WidgetDesc::of("Layout");
    for (int i = 1; i <= 4; ++i) {
        slots.add("charBg_" + std::to_string(i),
                  WidgetDesc::of("ImageView")
                      .add("head", WidgetDesc::of("ImageView"))
                      .add("add", WidgetDesc::of("ImageView"))
                      .add("layout", WidgetDesc::of("Layout")
                                         .add("star", WidgetDesc::of("Label"))
                                         .add("lv_num", WidgetDesc::of("Label"))));
    }
    root.add("team_tmp", std::move(slots));
    root.add("activeBg", WidgetDesc::of("ImageView")
                             .add("lb_nowActive", WidgetDesc::of("Label"))
                             .add("lb_totalActive", WidgetDesc::of("Label"))
                             .add("progressBar", WidgetDesc::of("LoadingBar"))
                             .add("lb_time", WidgetDesc::of("Label")));
    // The back button uses the same action object that create() registers with backList and exit()
    // removes, so both ways of going back run onBack().
    root.add("top_bar", WidgetDesc::of("ImageView")
                            .add("name", WidgetDesc::of("Label"))
                            .add("back_btn", WidgetDesc::of("Button")
                                                 .func(screen().back)
                                                 .effect("system_02")));
    root.add("begin", WidgetDesc::of("Button").func(kit::onRelease(onStart)))
        .add("invite", WidgetDesc::of("Button").func(kit::onRelease(onInvite)))
        .add("ready", WidgetDesc::of("Button").func(kit::onRelease(onReady)))
        .add("cancle", WidgetDesc::of("Button").func(kit::onRelease(onNotReady)))
        .add("danren", WidgetDesc::of("Button").func(kit::onRelease(onStyle)))
        .add("shuangren", WidgetDesc::of("Button"));
    return root;
}

// A path without a widget is skipped silently, so callers need no check of their own.
void show(std::string_view path, bool shown) {
    if (const ui::WidgetPtr w = screen().at(path)) w->setVisible(shown);
}

// Touch and brightness change together, so a button that takes no taps also looks disabled.
void enable(std::string_view path, bool on) {
    if (const ui::WidgetPtr w = screen().at(path)) {
        w->setTouchEnabled(on);
        w->setBright(on);
    }
}

// Tells whether the player's data holds a room, whichever scene is on screen. inRoomScene() asks
// the other question, whether the room's scene is showing; the two can differ, so pick the one the
// decision depends on.
bool inRoom() {
    return data().currentRoom.has_value();
}

bool inRoomScene() {
    return sceneManager::currentScene() == sceneManager::SceneType::chatScene;
}

// Null when the player is in no room, rather than an id of 0.
Json roomId() { return inRoom() ? Json(data().currentRoom->id) : Json(); }

// Team 8's four badge ids and its blessing role, the first of its roles (0 for none), as every
// invitation carries them.
struct CoupeTeam {
    // Starting from four zeros keeps the array at four entries however short the stored list is:
    // [7, 9] becomes [7, 9, 0, 0].
    Json badges = Json::array({0, 0, 0, 0});
    Json role = 0;
};

// Looks the team up with find() so that a mere read adds no entry to newTeamList. A missing or
// malformed team gives the zero defaults.
CoupeTeam coupeTeam() {
    CoupeTeam team;
    const auto found = data().newTeamList.find(kCoupeTeam);
    if (found == data().newTeamList.end() || !found->second.is_object()) return team;
    const Json badges = found->second.value("badgeList", Json());
    if (badges.is_array()) {
        for (std::size_t i = 0; i < 4 && i < badges.size(); ++i) team.badges[i] = badges[i];
    }
    const Json roles = found->second.value("roleList", Json());
    if (roles.is_array() && !roles.empty()) team.role = roles[0];
    return team;
}

// Clears the slate before showMineState(), which only turns things on. Called in the opposite
// order, this would hide what had just been shown.
void initButtons() {
    show("team_container/btn_1", false);
    show("team_container/btn_2", false);
    for (const char* name : kBottomButtons) show(name, false);
}

// The host gets begin and invite together with its own team 8. The guest gets ready and cannot use
// danren, so onStyle() is reached from the host's lobby.
void showMineState() {
    if (state().mine) {
        for (const char* name : {"begin", "invite"}) {
            show(name, true);
            enable(name, true);
        }
        showMyTeam();
    } else {
        enable("danren", false);
        show("ready", true);
    }
}

// Shows only `name` of the four bottom buttons.
void onlyButton(const char* name) {
    for (const char* each : kBottomButtons) show(each, false);
    show(name, true);
}

// Status texts share the label that showTeam() fills with the guest's name. Callers that do both
// must call showTeam() first, or the name overwrites the status.
void readyText(const char* text) {
    show("team_container/name_2", true);
    screen().setText("team_container/name_2", text);
}

void onBadgeChooseClick(const Json& badge);
void onUpdateStoneList(const Json& role);

// A listener that runs only while the lobby is open, given the event's first argument.
logic::event::Listener withFirst(void (*fn)(const Json&)) {
    return [fn](const std::vector<Json>& args) {
        if (isOpen()) fn(args.empty() ? Json() : args[0]);
    };
}

logic::event::Listener plain(void (*fn)()) {
    return [fn](const std::vector<Json>&) {
        if (isOpen()) fn();
    };
}

// The listeners belong to the screen's life, which exit() ends, so they have to be registered
// again on each opening.
void listen() {
    kit::ScreenLife& l = screen().life;
    l.listen("ON_INVITE_FRIEND", withFirst(onInviteFriend));
    l.listen("ON_INVITE_COUPE_SUCCEED", plain(onInviteSucceed));
    l.listen("ON_REPOSE_COUPE_BATTLE", withFirst(onReposeCoupeBattle));
    l.listen("ON_ENTER_READY_COUPE", plain(onEnterReadyCoupe));
    l.listen("ON_REPOSE_COUPE_SUCCEED", plain(onReposeSucceed));
    // Both ready events carry the same boolean and lead to the same redraw.
    l.listen("ON_READY_COUPE", withFirst(onReadyCoupe));
    l.listen("ON_CHANGE_COUPE_READY", withFirst(onReadyCoupe));
    l.listen("ON_CANCEL_COUPE", plain(onCancelCoupe));
    l.listen("ON_UPDATE_COUPE_TEAM", plain(showTeam));
    // While paired the panel follows the pairing record, not team 8.
    const auto ownTeam = [] {
        if (!state().isCoupe) showMyTeam();
    };
    l.listen("ON_UPDATE_TEAM_EIGHT", plain(ownTeam));
    l.listen("UPDATE_ROLE_WISH_LIST", plain(ownTeam));
    l.listen("BADGE_CHOOSE_CLIKE", withFirst(onBadgeChooseClick));
    l.listen("UPDATE_LEADER_OF_CURRENT_PAGE", withFirst(onUpdateStoneList));
    l.listen("OPEN_FUNCTION_CHANGE", plain(onOpenFunctionChange));
    l.listen("ACTIVE_CHANGE", plain(onChangeActive));
    // timeStringChange() checks neither the open state nor the argument's type, so both checks are
    // made here.
    l.listen("ACTIVE_TIME_CHANGE", [](const std::vector<Json>& args) {
        if (isOpen() && !args.empty() && args[0].is_string())
            timeStringChange(args[0].get<std::string>());
    });
}

// The host screen shows `m` (none: its own list again) in the lobby's place: the point list, or
// the hub for the guest's lobby it opened.
void hostShows(SubWidgetModule* m) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing. This lets
    // the host be tried first as a sub-screen module and then as a scene.
    const auto* module = std::any_cast<SubWidgetModule*>(&state().host);
    if (module && *module == &battleChapter::subWidget()) {
        battleChapter::createSubWidget(m);
        return;
    }
    const auto* scene = std::any_cast<sceneManager::SceneModule*>(&state().host);
    if (scene && *scene && *scene == sceneManager::Scene(sceneManager::SceneType::mainScene)) {
        main::createSubWidget(m);
        return;
    }
    // The room holds the guest's lobby in its pane and has no list of its own to go back to:
    // returning closes the pane as the room's own close does.
    if (scene && *scene && *scene == sceneManager::Scene(sceneManager::SceneType::chatScene) &&
        !m) {
        chat::exitCoupe();
        return;
    }
    core::print("coupePveConfirm: the lobby has no host screen to return to; nothing done");
}

// Hiding keeps the root and the state alive. The lobby still counts as open and can be shown again
// when a covering screen closes.
void hideRoot() {
    if (state().this_) state().this_->setVisible(false);
}

// The creation arguments of a sub-screen: arg when given, else onlyWidget and sizeAdd2.
std::vector<std::any> childArgs(const std::optional<std::any>& arg) {
    // A given argument replaces both defaults. onChange() passes just sizeAdd2, so its picker is
    // created with one argument and not two.
    if (arg) return {*arg};
    return {std::any(state().onlyWidget), std::any(state().sizeAdd2)};
}

// ---- The team panel ---------------------------------------------------------------------------

// What this opening has said about server data it cannot draw.
kit::SaidOnce& said() {
    // Outlives a single opening, so create() clears it; otherwise a message printed in an earlier
    // opening could be held back in the next one.
    static kit::SaidOnce once;
    return once;
}

// Slots count from 1: slotPath(3, "head") gives team_tmp/charBg_3/head, and without a child the
// path is that of the slot itself.
std::string slotPath(int slot, const char* child = nullptr) {
    std::string path = "team_tmp/charBg_" + std::to_string(slot);
    if (child) path += std::string("/") + child;
    return path;
}

// A badge of the pairing record: an object whose `id` and `tid` are whole numbers; anything else
// the server sends in a slot is an empty slot.
bool isBadgeRecord(const Json& value) {
    // A 0 written by onBadgeChooseClick(), as padding or for a badge taken down, is not an object
    // and so counts as empty as well.
    return value.is_object() &&
           common::template_::wholeNumber(value.value("id", Json())).has_value() &&
           common::template_::wholeNumber(value.value("tid", Json())).has_value();
}

// The pairing record's four slots, entries that are not badge records (and missing ones) empty.
std::vector<Json> pairedSlots() {
    // The result has four entries even without a pairing record, so callers index it without a
    // size check. Entries 0 and 1 are the host's, 2 and 3 the guest's.
    std::vector<Json> slots(4, Json());
    const Json& coupe = data().coupeData;
    if (!coupe.is_object()) return slots;
    const auto list = coupe.find("badgeList");
    if (list == coupe.end() || !list->is_array()) return slots;
    for (std::size_t i = 0; i < 4 && i < list->size(); ++i) {
        if (isBadgeRecord((*list)[i])) slots[i] = (*list)[i];
    }
    return slots;
}

// The buff name of a role's template ("" for a buff row without a name); nothing when the
// template has no blessing buff. A template without a row counts as row 1.
std::optional<std::string> buffName(const Json& tid) {
    // A tid that is not a whole number takes the same fallback as one without a row.
    const std::optional<std::int64_t> id = common::template_::wholeNumber(tid);
    const templateRow* role = id ? gamedata::row("role", *id) : nullptr;
    if (!role) role = gamedata::row("role", 1);
    if (!role || role->integer("singleBuff") == 0) return std::nullopt;
    const templateRow* buff = gamedata::row("buff", role->integer("singleBuff"));
    return buff ? buff->text("name") : std::string();
}

// One role column: the photo in the head (tapping it opens the card where `tappable`), the wishes
// of its four slots. A role that is not a record with a whole `charId` draws no head and no wish.
void drawRole(int side, const Json& role, bool tappable) {
    const std::string n = std::to_string(side);
    // The wishes are hidden before any early return, so a role with fewer wishes, or no role at
    // all, leaves none of the previous role's on screen.
    for (int i = 1; i <= 4; ++i) show("team_container/wishes_" + n + "/wish_" + n + "_" +
                                          std::to_string(i), false);
    const ui::WidgetPtr head = screen().at("team_container/head_" + n);
    if (!head) return;
    const std::optional<std::int64_t> charId =
        role.is_object() ? common::template_::wholeNumber(role.value("charId", Json()))
                         : std::nullopt;
    if (!charId || *charId == 0) {
        head->setVisible(false);
        head->setTouchEnabled(false);
        return;
    }
    head->setVisible(true);
    head->setTouchEnabled(tappable);
    // The listener holds just the id. The card's record is built at the moment of the tap, from
    // the data as it is then.
    head->addTouchEventListener([id = *charId](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
        // The card opens over the lobby, in the lobby's parent.
        roleinfo2::create(state().parent, roleCardRecord(id), roleinfo2::Opener{onCloseRoleInfo, {}});
    });
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(head))
        tool::loadRemotePhoto(screen().life.listeners, image, *charId);
    const Json wishes = role.value("equipList", Json());
    if (!wishes.is_array()) return;
    // Only the four wish slots exist: entries past them are not drawn.
    for (std::size_t i = 0; i < 4 && i < wishes.size(); ++i) {
        const Json& wish = wishes[i];
        // Skipping leaves this wish hidden from the loop at the top, and the later entries keep
        // their own positions instead of moving up.
        if (!wish.is_object()) continue;
        const std::string path =
            "team_container/wishes_" + n + "/wish_" + n + "_" + std::to_string(i + 1);
        show(path, true);
        const auto tid = common::template_::wholeNumber(wish.value("tid", Json()));
        const templateRow* row = tid ? gamedata::row("wish", *tid) : nullptr;
        if (!row) continue;
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(screen().at(path)))
            image->loadTexture("item/icon_type_" + row->text("res") + ".png");
        const auto lv = common::template_::wholeNumber(wish.value("lv", Json()));
        // A level that is not a whole number is written as 0, so the text ends in "Lv0".
        screen().setText(path + "/name", row->text("name") + "Lv" + std::to_string(lv.value_or(0)));
    }
}

void goBadgeChoose(int slot);

// Slots change owner when the view switches between team 8 and a pairing, so the listener is set
// or taken away on each redraw.
void setBadgeTouch(int slot, bool own) {
    const ui::WidgetPtr widget = screen().at(slotPath(slot));
    if (!widget) return;
    widget->setTouchEnabled(own);
    if (!own) {
        widget->addTouchEventListener({});
        return;
    }
    // The ready flag is read at the time of the tap, because it can change after the slot was
    // drawn. Slots 3 and 4 are the guest's, so a ready guest must cancel before changing a badge,
    // while the host's slots 1 and 2 are not held back.
    widget->addTouchEventListener([slot](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
        const Json& coupe = data().coupeData;
        const Json ready = coupe.is_object() ? coupe.value("ready", Json()) : Json();
        if (slot >= 3 && ready.is_boolean() && ready.get<bool>()) {
            popup::messageBox("请先取消准备");
            return;
        }
        goBadgeChoose(slot);
    });
}

// Draws one slot from a badge record. No record, a tid of 0 and a tid without a template row all
// leave row null and share the empty-slot branch.
void showBadge(const Json& record, int slot, bool own) {
    const ui::WidgetPtr widget = screen().at(slotPath(slot));
    if (!widget) return;
    if (const ui::WidgetPtr add = screen().at(slotPath(slot, "add"))) {
        // A redraw can come in the middle of a fade. Stopping the old action and restoring full
        // opacity keeps loops from piling up and the marker from staying half faded. One loop
        // lasts three seconds: two of waiting, then half a second out and half a second in.
        add->stopAllActions();
        add->setOpacity(255);
        add->setVisible(own);
        if (own) {
            add->runAction(action::repeatForever(action::sequence(
                {action::delay(2), action::fadeOut(0.5), action::fadeIn(0.5)})));
        }
    }
    const templateRow* row = nullptr;
    const std::optional<std::int64_t> tid =
        record.is_object() ? common::template_::wholeNumber(record.value("tid", Json()))
                           : std::nullopt;
    if (tid && *tid != 0) {
        row = gamedata::row("badge", *tid);
        if (!row) {
            said().print("coupePveConfirm: badge template " + std::to_string(*tid) +
                      " has no row; its slot is drawn empty");
        }
    }
    const ui::WidgetPtr head = screen().at(slotPath(slot, "head"));
    const ui::WidgetPtr layout = screen().at(slotPath(slot, "layout"));
    if (!row) {
        if (head) head->setVisible(false);
        if (layout) layout->setVisible(false);
        // An empty own slot stays visible so that it can be tapped to choose a badge. The other
        // player's empty slot disappears.
        widget->setVisible(own);
        return;
    }
    widget->setVisible(true);
    if (head) {
        head->setVisible(true);
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(head))
            image->loadTexture("Image/icon_npc_" + row->text("img") + ".png");
    }
    if (layout) layout->setVisible(true);
    const common::template_::Table* table = gamedata::table("badge");
    // Without the badge table, quality stands for both numbers, so the stars are drawn as all lit.
    const badgeData::stars stars =
        table ? badgeData::starsOf(*table, *row)
              : badgeData::stars{row->integer("quality"), row->integer("quality")};
    screen().setText(slotPath(slot, "layout/star"),
                     tool::getStarStr(static_cast<int>(stars.lit), static_cast<int>(stars.total)));
    // Missing experience counts as 0, so a badge record without it still gets a level from
    // getBadgeLv().
    const std::int64_t exp =
        common::template_::wholeNumber(record.value("exp", Json())).value_or(0);
    const logic::countLv::levelResult lv = logic::countLv::getBadgeLv(
        *tid, exp, record.value("breakTime", Json()), record.value("limitBreak", Json()));
    screen().setText(slotPath(slot, "layout/lv_num"), std::to_string(lv.lv));
}

// The own badge of team 8 as a record to draw; an id that is not owned draws an empty slot.
Json ownedBadge(const Json& id) {
    const std::optional<std::int64_t> key = common::template_::wholeNumber(id);
    if (!key || *key == 0) return Json();
    const auto found = data().BadgeList.find(*key);
    return found == data().BadgeList.end() ? Json() : found->second;
}

// Whether the chooser offers the take-down entry for the slot: the slot holds a badge and its
// side holds two.
bool checkCanDown(int slot) {
    // With slots [a, b, empty, c], slot 1 may be emptied because its side holds two. Slot 4 may
    // not, since that would leave its side without a badge.
    const std::vector<Json> slots = pairedSlots();
    const std::size_t first = slot <= 2 ? 0 : 2;
    const int held = (slots[first].is_null() ? 0 : 1) + (slots[first + 1].is_null() ? 0 : 1);
    return held >= 2 && !slots[static_cast<std::size_t>(slot - 1)].is_null();
}

void goBadgeChoose(int slot) {
    // The chooser's answer carries a badge but no slot, so the slot is remembered here for
    // onBadgeChooseClick(). canDown is likewise set before the chooser is created.
    state().selectedTeamIndex = slot;
    badgeChoose::state().canDown = checkCanDown(slot);
    createSubWidget(&badgeChoose::subWidget(), true);
}

// The player's side as the server takes it: the four ids with the own side's two first, and the
// own side's role (0 for none).
struct OwnSide {
    Json badges;
    Json role;
};

// For slots with ids 11, 12, 21 and 22, the host sends [11, 12, 0, 0] and the guest [21, 22, 0,
// 0]. The guest's pair moves to the front because the array starts with the sender's own side.
OwnSide getBadgeAndSlave() {
    const std::vector<Json> slots = pairedSlots();
    const std::size_t first = state().mine ? 0 : 2;
    const auto idOf = [](const Json& badge) {
        return badge.is_null() ? Json(0) : badge.value("id", Json(0));
    };
    OwnSide side{Json::array({idOf(slots[first]), idOf(slots[first + 1]), 0, 0}), 0};
    const Json& coupe = data().coupeData;
    const Json role = coupe.is_object() ? coupe.value(state().mine ? "master" : "invite", Json())
                                        : Json();
    if (role.is_object()) {
        if (const auto id = common::template_::wholeNumber(role.value("charId", Json())))
            side.role = *id;
    }
    return side;
}

// The same lineup goes out twice, once to the pairing and once as team 8, so a choice made while
// paired is also saved to the player's own team. Team 8 takes two roles, hence the 0 in second
// place.
void sendOwnSide(const OwnSide& side) {
    core::call(iface::updateCoupePveTeam, side.badges, side.role);
    core::call(iface::literal::updateTeam, kCoupeTeam, side.badges, Json::array({side.role, 0}));
}

// The role picker for the own side, with the lobby's exit effect.
void onChange() {
    if (!isOpen()) return;
    adjutant_select::state().selfId = coupeTeam().role;
    createSubWidget(&adjutant_select::subWidget(), false, std::any(state().sizeAdd2));
}

// Takes the chosen role from an event. A charId that is not a whole number becomes 0, which means
// no role.
void onUpdateStoneList(const Json& role) {
    if (!isOpen() || !role.is_object()) return;
    const Json charId = common::template_::wholeNumber(role.value("charId", Json()))
                            ? role["charId"]
                            : Json(0);
    if (state().isCoupe) {
        // This is a reference into the shared player data, so the edit lands there directly.
        // Values of the wrong type are replaced by empty objects first, because they are then
        // indexed by key.
        Json& coupe = data().coupeData;
        if (!coupe.is_object()) coupe = Json::object();
        Json& own = coupe[state().mine ? "master" : "invite"];
        if (!own.is_object()) own = Json::object();
        own["equipList"] = role.value("equipList", Json::array());
        OwnSide side = getBadgeAndSlave();
        // getBadgeAndSlave() reads the charId still held in the pairing record, and only equipList
        // was updated above. Without this line the previous role would be sent.
        side.role = charId;
        sendOwnSide(side);
        return;
    }
    Json& team = data().newTeamList[kCoupeTeam];
    if (!team.is_object()) team = Json::object();
    // The list is filled up to two entries so that index 0 exists. Only that first role is
    // replaced; the second goes back to the server as it was.
    Json& roles = team["roleList"];
    if (!roles.is_array()) roles = Json::array();
    while (roles.size() < 2) roles.push_back(0);
    roles[0] = charId;
    core::call(iface::literal::updateTeam, kCoupeTeam, team.value("badgeList", Json::array()),
               roles);
}


// Puts the chosen badge into the slot remembered by goBadgeChoose(). An id of 0 is a valid choice
// and empties the slot; anything without a whole id is ignored.
void onBadgeChooseClick(const Json& badge) {
    if (!isOpen()) return;
    const int slot = state().selectedTeamIndex;
    // create() sets the index to 0, so a badge event that arrives before a slot was picked stops
    // here.
    if (slot < 1 || slot > 4) return;
    const std::optional<std::int64_t> id =
        badge.is_object() ? common::template_::wholeNumber(badge.value("id", Json()))
                          : std::nullopt;
    if (!id) {
        core::print("coupePveConfirm: the chosen badge is not a record, ignored", badge);
        return;
    }
    if (state().isCoupe) {
        Json& coupe = data().coupeData;
        if (!coupe.is_object()) coupe = Json::object();
        Json& list = coupe["badgeList"];
        if (!list.is_array()) list = Json::array();
        while (list.size() < 4) list.push_back(0);
        // The pairing record keeps the whole badge, because pairedSlots() accepts only records
        // with id and tid. For slot 3 that is entry 2.
        list[static_cast<std::size_t>(slot - 1)] = *id == 0 ? Json(0) : badge;
        sendOwnSide(getBadgeAndSlave());
        return;
    }
    Json& team = data().newTeamList[kCoupeTeam];
    if (!team.is_object()) team = Json::object();
    Json& list = team["badgeList"];
    if (!list.is_array()) list = Json::array();
    while (list.size() < 4) list.push_back(0);
    // Team 8 keeps just the id; ownedBadge() finds the record again when the slot is drawn.
    list[static_cast<std::size_t>(slot - 1)] = *id;
    core::call(iface::literal::updateTeam, kCoupeTeam, list, team.value("roleList", Json::array()));
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

// The root node is the test for an open lobby. Handlers ask it first, since an event or the answer
// to an alert can arrive after the lobby has closed.
bool isOpen() { return state().this_ != nullptr; }

// Builds the record for the role card in one of three ways: from the user's own info, from a
// recruited role, or, for an id that is neither, from the bare id with needGetSimpleUserInfo set.
Json roleCardRecord(std::int64_t charId) {
    const logic::userdata::UserInfoRecord& user = data().UserInfo;
    if (charId == user.id()) {
        Json record{{"index", charId}, {"roleTid", user.tid()}, {"isLogin", 1},
                    {"masterId", charId}, {"badgeTid", 0}};
        for (const char* field : {"activeExp", "fansCount", "believer", "roomId", "sign", "sex",
                                  "createTime", "recruitOpen", "voiceFile"}) {
            // Optional fields are copied only when present, so the card's record has no null
            // entries for them.
            const auto found = user.record.find(field);
            if (found != user.record.end()) record[field] = *found;
        }
        return record;
    }
    // 0 is nobody: a stray entry under it is no recruited role.
    const Json* role = charId != 0 ? logic::userdata::roleByCharId(charId) : nullptr;
    if (!role || !role->is_object()) {
        return Json{{"masterId", charId}, {"needGetSimpleUserInfo", true}};
    }
    return Json{{"index", charId},
                {"roleTid", role->value("tid", Json())},
                {"roleId", role->value("id", Json())},
                {"masterId", charId},
                {"charId", charId},
                {"needGetSimpleUserInfo", true},
                {"badgeTid", 0}};
}

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setTouchEnabled>();
}

// Opens the lobby. The layout has to be loaded before the drawing calls, because they look widgets
// up by path and skip those they don't find.
NodePtr create(const NodePtr& parent, const std::any& host, std::optional<bool> onlyWidget,
               std::optional<double> sizeAdd2) {
    if (isOpen()) {
        // The opener set the fields for this opening: closing the old one must not reset them.
        const State kept = state();
        exit();
        state().questId = kept.questId;
        state().mine = kept.mine;
        state().isCoupe = kept.isCoupe;
    }
    State& s = state();
    s.parent = parent;
    s.host = host;
    s.onlyWidget = onlyWidget.value_or(false);
    s.sizeAdd2 = sizeAdd2.value_or(0);
    s.selectedTeamIndex = 0;
    said().clear();
    screen().load(kLayout, tree(), parent, subWidget(), kDepth, s.onlyWidget);
    s.open = true;
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(&subWidget()), {}, onExit,
                onEnter);
    s.slot.touches = setTouchEnabled;
    // The same 0.3 that the slide effects in onEnter() and onExit() use.
    s.slot.returnDelay = 0.3;
    if (s.sizeAdd2 != 0) {
        // The lobby moves up; its bottom buttons keep their place on screen.
        const auto up = [](const NodePtr& node, double by) {
            node->setPosition(node->position().x, node->position().y + by);
        };
        up(s.this_, s.sizeAdd2);
        for (const char* name : {"begin", "invite", "ready", "cancle", "danren", "shuangren"}) {
            // The buttons are children of the root, so they rise with it. With sizeAdd2 at 50, the
            // root goes up 50 and the buttons down 50 inside it, a net move of 0.
            if (const ui::WidgetPtr w = screen().at(name)) up(w, -s.sizeAdd2);
        }
    }
    // Runs before showMineState(), which for a host draws team 8 right away.
    teamGroup2::checkTeamListLegal(kCoupeTeam);
    initButtons();
    showMineState();
    if (const auto point = common::template_::wholeNumber(s.questId)) {
        if (const auto* row = gamedata::row("battlePoint", *point))
            screen().setText("top_bar/name", row->text("name"));
    }
    listen();
    // The listeners just registered report later changes only, so stamina and the guide hints get
    // their first drawing from these two direct calls.
    onChangeActive();
    onOpenFunctionChange();
    backList::setBackScene(screen().back);
    return s.this_;
}

// Brings the top bar and both team panels in; func travels with the title's effect.
void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    main::showTopPanelOnly();
    state().this_->setVisible(true);
    screen().enterTitle("top_bar", "top_bar/name", std::move(func));
    for (const char* name : {"team_container", "team_tmp"}) {
        const ui::WidgetPtr w = screen().at(name);
        if (!w) continue;
        tool::createEnterEffect(w, {640, 0, false, true}, 0.3);
    }
}

void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    // Runs after the slide, so the root isn't hidden while still moving. whileOpen ties it to this
    // opening, since the lobby may be closed in the meantime.
    const std::function<void()> done = screen().whileOpen([func = std::move(func)] {
        hideRoot();
        main::showBottomPanel();
        main::showTabPanel();
        if (func) func();
    });
    if (const ui::WidgetPtr bar = screen().at("top_bar"))
        tool::createExitEffect(bar, {0, -200, true, false}, 0.3, true);
    if (const ui::WidgetPtr slots = screen().at("team_tmp"))
        tool::createExitEffect(slots, {640, 0, true, false}, 0.3, true);
    if (const ui::WidgetPtr team = screen().at("team_container")) {
        tool::createExitEffect(team, {640, 0, true, false}, 0.3, true, done);
    } else {
        // Without the team panel there is no effect to carry the callback, so it runs at once;
        // otherwise the caller would never hear back.
        done();
    }
}

// Closes the lobby and returns the opener's flags to their defaults, host and unpaired. An opener
// must therefore set them after a close and before create().
void exit() {
    State& s = state();
    screen().life.exit();
    kit::clear(s.slot);
    screen().dropRoot();
    subWidget().this_.reset();
    s.open = false;
    s.parent.reset();
    s.host.reset();
    s.mine = true;
    // Must come before the flag is cleared on the next line. Code that ends the pairing in some
    // other way clears isCoupe first, so that no cancel is sent from here.
    if (s.isCoupe) core::call(iface::cancelCoupePve);
    s.isCoupe = false;
    backList::removeList(screen().back);
}

void createSubWidget(SubWidgetModule* m, bool noEffect, std::optional<std::any> arg) {
    State& s = state();
    if (!isOpen()) {
        core::print("coupePveConfirm: createSubWidget while the lobby is closed; nothing done");
        return;
    }
    // The arguments go into the slot before it is filled, because the sub-screen is created from
    // them.
    s.slot.args = childArgs(arg);
    kit::fill(s.slot, m, noEffect);
}

void setTouchEnabled(bool flag) {
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
        root->setTouchEnabled(flag);
}

// Brings the lobby back after a screen that covered it, and sets the panels around it to suit.
void onCloseBadgeInfo() {
    if (!isOpen()) return;
    state().this_->setVisible(true);
    main::hideBottomPanel();
    main::hideTabPanel();
    main::showTopPanel();
}

void onCloseRoleInfo() {
    if (!isOpen()) return;
    main::showTopPanel();
    main::hideBottomPanel();
    state().this_->setVisible(true);
}

void onBack() {
    if (!isOpen()) return;
    // Taken when back is pressed, so the answer to the alert leads out of the place where the
    // question was asked.
    const bool room = inRoomScene();
    // An unpaired lobby has nothing to lose and closes without a question.
    if (!state().isCoupe) {
        hostShows(nullptr);
        return;
    }
    alert::Options ask;
    ask.okFunc = [room] {
        // The lobby may have closed while the alert was up, so this is checked again.
        if (!isOpen()) return;
        if (state().mine) {
            hostShows(nullptr);
        } else if (room) {
            chat::exitCoupe();
        } else {
            main::onHome("releaseUp");
        }
    };
    ask.okStr = "确认";
    ask.cancelStr = "返回";
    alert::create(kBackQuestion, std::move(ask));
}

// Normally opens the friend list. While the guide step is unfinished and the player is in a room,
// the invitation is sent straight away with the room's id instead.
void onInvite() {
    if (!isOpen()) return;
    if (!of::isGuideFinished(kSecondPveFinish) && inRoom()) {
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kSecondPveInviteBtn));
        // Clears any friend chosen earlier. onInviteSucceed() then finds no record and returns
        // before it shows the waiting alert or sets isCoupe.
        state().inviteData = Json();
        const CoupeTeam team = coupeTeam();
        core::call(iface::inviteCoupePveForGuide, state().questId, roomId(), team.badges,
                   team.role);
        return;
    }
    createSubWidget(&invite_friend::subWidget(), true);
}

void onInviteFriend(const Json& friendRecord) {
    if (!isOpen()) return;
    if (!friendRecord.is_object()) {
        core::print("coupePveConfirm: the chosen friend is not a record, ignored", friendRecord);
        return;
    }
    // Kept because the success event is handled without arguments: onInviteSucceed() takes the
    // friend's id and name from here.
    state().inviteData = friendRecord;
    const CoupeTeam team = coupeTeam();
    core::call(iface::inviteCoupePve, state().questId, friendRecord.value("charId", Json()),
               team.badges, team.role);
}

void onInviteSucceed() {
    if (!isOpen()) return;
    if (state().mine) of::checkDialogue(kSecondPveAfterInvite);
    const Json& invited = state().inviteData;
    if (!invited.is_object()) return;
    inviteAlert::create(Json{{"charId", invited.value("charId", Json())},
                             {"charName", invited.value("charName", Json())},
                             {"pveId", state().questId}},
                        inviteAlert::kWaiting);
    // Set once the invitation is out, before the friend has answered. From here on, back asks for
    // confirmation, exit() cancels on the server, and changes to team 8 no longer redraw the
    // panel.
    state().isCoupe = true;
}

void onReposeCoupeBattle(const Json& answer) {
    if (!isOpen()) return;
    // After an answer of 1 the lobby no longer counts as paired, so closing it sends no
    // cancelCoupePve and back asks nothing. Other answers leave the flag alone.
    if (common::template_::wholeNumber(answer) == 1) state().isCoupe = false;
}

void onEnterReadyCoupe() {
    if (!isOpen()) return;
    // Announces that the waiting alert is over before the paired team is drawn.
    logic::event::pushEvent("ON_INVITE_ALERT_EXIT");
    showTeam();
    onlyButton("begin");
    readyText(kPreparing);
}

void onReposeSucceed() {
    if (!isOpen()) return;
    showTeam();
    // onInviteSucceed() sets this flag for the inviting side. Here no invitation was sent from
    // this lobby, so it is set separately.
    state().isCoupe = true;
    readyText(kPreparing);
    initButtons();
    showMineState();
}

void onReadyCoupe(const Json& status) {
    if (!isOpen()) return;
    // Anything other than a boolean true counts as not ready.
    const bool ready = status.is_boolean() && status.get<bool>();
    readyText(ready ? kReadyText : kPreparing);
    // The guest's button flips between ready and cancle. The host sees the status text change and
    // keeps its buttons.
    if (!state().mine) onlyButton(ready ? "cancle" : "ready");
}

void onCancelCoupe() {
    if (!isOpen()) return;
    // Cleared before leaving, so that an exit() that follows does not cancel a pairing that is
    // already over.
    state().isCoupe = false;
    // The host keeps the lobby and goes back to its own team 8. The guest has no lobby of its own,
    // so it leaves the room's pane or goes home.
    if (state().mine) {
        onlyButton("invite");
        showMyTeam();
        return;
    }
    if (inRoomScene()) {
        chat::exitCoupe();
    } else {
        main::onHome("releaseUp");
    }
}

void onStart() {
    if (!isOpen()) return;
    // Nothing is sent when this check says no. It is given a way to open a sub-screen inside the
    // lobby.
    if (!bagCheck::roomForSpoils({isOpen, [](SubWidgetModule* m) { createSubWidget(m); }}))
        return;
    // On quest 2, with the guide step still unfinished, a player who is in a room leaves it before
    // the battle starts.
    if (common::template_::wholeNumber(state().questId) == 2 &&
        !of::isGuideFinished(kSecondPveFinish) && inRoom()) {
        logic::roomAction::leave(data().currentRoom->id);
    }
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kSecondPveFinish));
    // The server decides whether the pairing, the guest's ready flag and the stamina allow it.
    core::call(iface::startCoupePve);
}

// Only sends the wish. Text and buttons change in onReadyCoupe(), when the ready event arrives.
void onReady() {
    if (isOpen()) core::call(iface::readyForCoupePve, true);
}

void onNotReady() {
    if (isOpen()) core::call(iface::readyForCoupePve, false);
}

// teamConfirm opens in the host screen, in place of the lobby and not inside it. A paired player
// would lose the pairing by that, so the question comes first.
void onStyle() {
    if (!isOpen()) return;
    if (!state().isCoupe) {
        hostShows(&teamConfirm::subWidget());
        return;
    }
    alert::Options ask;
    ask.okFunc = [] {
        if (isOpen()) hostShows(&teamConfirm::subWidget());
    };
    ask.okStr = "确认";
    ask.cancelStr = "返回";
    alert::create(kStyleQuestion, std::move(ask));
}

void onChangeActive() {
    if (!isOpen()) return;
    const logic::userdata::UserInfoRecord& info = data().UserInfo;
    const std::int64_t level = logic::countLv::getActiveLv(info.activeExp()).lv;
    // A level without a stamina cap gives 0, which the bar below must not divide by.
    const std::int64_t cap = logic::countLv::staminaCap(level).value_or(0);
    screen().setText("activeBg/lb_nowActive", std::to_string(info.active()));
    screen().setText("activeBg/lb_totalActive", "/" + std::to_string(cap));
    if (const auto bar = kit::needAs<ui::LoadingBar>(state().widget, "activeBg/progressBar")) {
        // 45 of 60 gives 45 * 100.0 / 60 = 75. Multiplying by a double first keeps the fraction
        // that integer division would drop.
        bar->setPercent(cap > 0 ? static_cast<double>(info.active()) * 100.0 /
                                      static_cast<double>(cap)
                                : 0);
    }
}

// Does not check that the lobby is open; the listener in listen() has done so.
void timeStringChange(const std::string& text) {
    state().lbTime = text;
    screen().setText("activeBg/lb_time", text);
}

void onOpenFunctionChange() {
    if (!isOpen()) return;
    of::checkOptions finish;
    finish.rotate = 180;
    finish.handScale = 1.5;
    of::checkAndShowFunction(kSecondPveFinish, screen().at("begin"), finish);
    of::checkOptions invite;
    // Only the release counts. Without this test, the other touch phases of one tap would call
    // onInvite() as well.
    invite.callback = [](const std::string& event) {
        if (event == "releaseUp") onInvite();
    };
    of::checkAndShowFunction(kSecondPveInviteBtn, screen().at("invite"), invite);
}

// Draws the unpaired view: the player on side 1 with team 8, and side 2 cleared of whatever a
// pairing left there.
void showMyTeam() {
    if (!isOpen()) return;
    show("team_container/btn_1", true);
    enable("team_container/btn_1", true);
    screen().setText("team_container/name_1", data().UserInfo.name());
    screen().setText("team_container/name_2", kNotInvited);
    show("team_container/name_2", false);
    for (const char* name : {"team_container/head_2", "team_container/btn_2"}) {
        show(name, false);
        enable(name, false);
    }
    // A pairing may have left listeners on slots 3 and 4. All four are cleared, then 1 and 2 are
    // given back to the player below.
    for (int slot = 1; slot <= 4; ++slot) setBadgeTouch(slot, false);
    const CoupeTeam own = coupeTeam();
    const auto id = common::template_::wholeNumber(own.role);
    const auto recruited = id ? data().RoleList.find(*id) : data().RoleList.end();
    Json role;
    if (recruited != data().RoleList.end() && recruited->second.is_object()) {
        role = recruited->second;
        // RoleList holds the id as its key, and drawRole() draws nothing without charId, so the id
        // is added to this copy of the role.
        role["charId"] = *id;
        if (const auto buff = buffName(role.value("tid", Json())))
            screen().setText("team_container/lab", *buff);
    } else {
        screen().setText("team_container/lab", "");
    }
    drawRole(1, role, true);
    drawRole(2, Json(), false);
    const auto team = data().newTeamList.find(kCoupeTeam);
    const Json badges = team != data().newTeamList.end() && team->second.is_object()
                            ? team->second.value("badgeList", Json())
                            : Json();
    for (int slot = 1; slot <= 2; ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot - 1);
        // A list of [7, 0] draws badge 7 in slot 1, if it is owned, and an empty slot with the
        // pulsing add marker in slot 2.
        showBadge(badges.is_array() && i < badges.size() ? ownedBadge(badges[i]) : Json(), slot,
                  true);
        setBadgeTouch(slot, true);
    }
    showBadge(Json(), 3, false);
    showBadge(Json(), 4, false);
}

// Draws the paired view from coupeData. The record's ids decide which side is the player's own,
// not state().mine.
void showTeam() {
    if (!isOpen()) return;
    const Json& coupe = data().coupeData;
    if (!coupe.is_object()) return;
    const auto self = data().UserInfo.id();
    const bool host = common::template_::wholeNumber(coupe.value("masterId", Json())) == self;
    const bool guest = common::template_::wholeNumber(coupe.value("inviteId", Json())) == self;
    // A record that names the player on neither side is not drawn, and the panel stays as it was.
    if (!host && !guest) return;
    const std::vector<Json> slots = pairedSlots();
    for (int slot = 1; slot <= 4; ++slot) {
        // For the host this is true for slots 1 and 2, for the guest the comparison flips and
        // gives 3 and 4.
        const bool own = (slot <= 2) == host;
        showBadge(slots[static_cast<std::size_t>(slot - 1)], slot, own);
        setBadgeTouch(slot, own);
    }
    const char* own = host ? "team_container/btn_1" : "team_container/btn_2";
    show(own, true);
    enable(own, true);
    // Both heads are shown here first; drawRole() at the end hides one again if its side has no
    // valid role.
    show("team_container/head_1", true);
    show("team_container/head_2", true);
    const auto textOf = [](const Json& v) { return v.is_string() ? v.get<std::string>() : ""; };
    screen().setText("team_container/name_1", textOf(coupe.value("masterName", Json())));
    show("team_container/name_2", true);
    screen().setText("team_container/name_2", textOf(coupe.value("inviteName", Json())));
    const Json master = coupe.value("master", Json());
    const Json invite = coupe.value("invite", Json());
    std::string label;
    const auto add = [&label](const Json& role) {
        if (!role.is_object()) return;
        const auto buff = buffName(role.value("tid", Json()));
        if (!buff) return;
        label += (label.empty() ? "" : "+") + *buff;
    };
    // The guest's buff comes first: with A for the host and B for the guest the label reads "B+A".
    // A role without a buff adds neither a name nor a plus sign.
    add(invite);
    add(master);
    screen().setText("team_container/lab", label);
    drawRole(1, master, host);
    drawRole(2, invite, guest);
}

void reset() {
    // A reset between runs ends no pairing on the server.
    state().isCoupe = false;
    // Has to run while the state still holds the slot and the parent; replacing the state first
    // would leave exit() nothing to clean up.
    exit();
    screen().life.exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::coupePveConfirm
