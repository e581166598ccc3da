/*
 * Runs the multi-battle lobby screen: players on page 1, stage choice on page 2 and table settings
 * on page 3, above a shared bottom bar. One static Module holds the room record, which outlives an
 * opening, and an optional Lobby, which exists only between create and exit. room.status splits
 * the behaviour: without a value the table is still being created and a picked stage goes straight
 * into the record; with one, stage and settings are sent as actions and the record follows when a
 * handler reports the change. The builders dereference the open lobby, so create must come first,
 * and delayed steps that touch it check that it is still there.
 */
#include "scene/multiBattle/roomInfo.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/multiBattle.h"
#include "common/template/gamedata.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/layoutReader.h"
#include "platform/resets.h"
#include "scene/chat.h"
#include "scene/kit.h"
#include "scene/multiBattle/createRoom.h"
#include "scene/multiBattle/main.h"
#include "scene/teamGroup2.h"
#include "scene/tool_remote.h"

namespace scene::multiBattle::roomInfo {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace maps = common::template_::data::multiBattle;
namespace mb = logic::multiBattle;
namespace ui = platform::engine::ui;
namespace act = platform::engine::action;
using logic::userdata::data;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
// Goes first in the createGame arguments, ahead of the table's record.
constexpr std::int64_t kDungeonGameType = 2;
// The sideways shift that onEdit adds to the root's x and createSubWidget takes off again. Both
// must use the same number, or the lobby comes back out of place.
constexpr double kParked = 6400;

// Ties a row widget to its player, so that rowOf and onUserExitMultiBattle can find it by charId.
// The order in Lobby::rows is the order on screen, top to bottom.
struct Row {
    ui::WidgetPtr widget;
    std::int64_t charId = 0;
};

// One opening of the lobby: everything it shows, made by create and dropped by exit.
struct Lobby {
    NodePtr root;
    WidgetDesc widget;
    std::vector<Row> rows;
    // Counts from 1, while PageView indexes count from 0. It changes in afterPageTurn, when the
    // view reports the turn, not when a tab is pressed.
    int currentPage = 1;
    StageView view = StageView::card;
    // The settings as edited on page 3. They may differ from module().room.setting until onApply
    // has sent them and the change is reported; initSettingView overwrites them from the record.
    mb::Setting working;
    std::shared_ptr<ui::EditBox> field;
    std::string fieldText;  // the field's text as last seen: only a change is copied
    double grown = 0;       // what page 3 added to the page area
    Card card = Card::none;
    // Set by showCard and let go by closeCard.
    std::shared_ptr<ui::PageView> cardPages;
    std::int64_t cardCharId = 0;  // whose squad another player's card shows
    // Set from onEdit until the squad editor has gone. It blocks a second onEdit, which would
    // shift the root by 12800 in all while createSubWidget takes back only 6400.
    bool editing = false;
    tool::EventHashPtr heads = std::make_shared<tool::EventHash>();
};

struct Module {
    // The table's record. exit leaves it in place, so it can be read with the lobby closed.
    mb::Room room;
    // The owner's re-choice of the stage, in three states: no value means none is under way, 0
    // means the old stage was put back and no new one is picked, and above 0 is a stage picked but
    // not yet sent.
    std::optional<std::int64_t> newBattleTmpId;
    // The chapter last pressed, from which buildStageList takes its stages.
    std::int64_t chapterTmpId = 0;
    std::uint64_t openings = 0;  // grows at each create and exit: a late completion sees a new one
    std::optional<Lobby> open;
};

// The static is built on first use, so a call made during the start-up of other static objects
// also finds it ready.
Module& module() {
    static Module m;
    return m;
}

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// The pointer leads into the optional, so it must not be kept across exit or create. Functions
// that dereference it unchecked, such as buildRows and showCard, rely on their callers having made
// sure that the lobby is open.
Lobby* lobby() { return module().open ? &*module().open : nullptr; }

// Runs fn only while the opening that asked for it lasts.
std::function<void()> whileOpen(std::function<void()> fn) {
    // The number is taken when the wrapper is made, not when it runs. If it is 5 then, exit makes
    // it 6 and the next create 7, so the late call finds 7 and does nothing although a lobby is
    // open again.
    const std::uint64_t asked = module().openings;
    return [asked, fn = std::move(fn)] {
        if (module().open && module().openings == asked) fn();
    };
}

// Looks a control up by its path in the description built by tree(), so the parts of the path must
// be names given there. It returns null when the lobby is closed, and callers test for that.
ui::WidgetPtr at(std::string_view path) {
    Lobby* l = lobby();
    return l ? kit::need(l->widget, path) : nullptr;
}

std::int64_t ownCharId() { return data().UserInfo.charId(); }

// A listener for a cloned control: fn on its release.
ui::TouchListener onUp(std::function<void()> fn) {
    return [fn = std::move(fn)](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) fn();
    };
}

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr w = at(path)) w->setText(text);
}

// Sight and touch change together, so that a hidden control does not go on taking presses. Null is
// ignored, since at may return it.
void showTouchable(const ui::WidgetPtr& w, bool on) {
    if (!w) return;
    w->setVisible(on);
    w->setTouchEnabled(on);
}

// Clones of the templates are not in the description tree, so their parts are found by node name
// instead of at. The result is null for a null node, an unknown name or a child that is no Widget.
ui::WidgetPtr childOf(const NodePtr& node, const std::string& name) {
    if (!node) return nullptr;
    return std::dynamic_pointer_cast<ui::Widget>(node->childByName(name));
}

// The list is keyed by seat, so the player has to be searched for by charId. Null means the player
// has no seat. The pointer leads into the record and must not be kept past a change of the list.
const mb::Player* ownPlayer() {
    for (const auto& [seat, player] : module().room.playerList) {
        if (player.charId == ownCharId()) return &player;
    }
    return nullptr;
}

// Quality 3 gives "111". A negative quality is raised to 0 first, as the cast to size_t would
// otherwise ask for an enormous string.
std::string stars(std::int64_t quality) { return std::string(static_cast<std::size_t>(std::max<std::int64_t>(0, quality)), '1'); }

// A row slides in from the left: the n-th (from 1) starts 640 + 100 (n - 1) px away and takes
// touches once it has arrived.
void slideIn(const ui::WidgetPtr& row, int n) {
    // The place found on entry is taken as the rest place, so the row must be positioned before
    // the call. Row 2 starts 740 px to the left; the moves last equally long, so lower rows travel
    // faster and arrive together with the first.
    const platform::engine::Vec2 rest = row->position();
    const bool touch = row->isTouchEnabled();
    row->setPosition(rest.x - (640 + 100.0 * (n - 1)), rest.y);
    row->setTouchEnabled(false);
    // The callback holds the row weakly, so a row removed in mid-slide is not kept alive by its
    // own action.
    const std::weak_ptr<ui::Widget> weak = row;
    row->runAction(act::sequence({
        act::easeOut(act::moveTo(kSlideIn, rest), 2),
        act::callFunc(whileOpen([weak, touch] {
            if (const auto held = weak.lock()) held->setTouchEnabled(touch);
        })),
    }));
}

// The rows slide out to the left and are put back; then runs once the last has finished.
void slideOut(const std::vector<ui::WidgetPtr>& rows, std::function<void()> then) {
    // With no row there is no action to carry the call, so it is made at once; otherwise the next
    // list would never be built.
    if (rows.empty()) {
        then();
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ui::WidgetPtr& row = rows[i];
        const platform::engine::Vec2 rest = row->position();
        // Row 1 travels 1240 px and row 6 travels 740 px in the same time, so the upper rows pull
        // ahead on the way out.
        const int n = static_cast<int>(i) + 1;
        row->setTouchEnabled(false);
        const std::weak_ptr<ui::Widget> weak = row;
        std::vector<platform::engine::ActionPtr> steps = {
            act::easeIn(act::moveTo(kSlideOut, {rest.x - (640 + (7.0 - n) * 100), rest.y}), 2),
            act::callFunc(std::function<void()>([weak, rest] {
                if (const auto held = weak.lock()) held->setPosition(rest);
            })),
        };
        // Runs after the step that restores the position. buildStageCard takes the card's position
        // as its rest place, so the follow-up must not find it off screen. If the lobby closes
        // during the slide, the call is dropped.
        if (i + 1 == rows.size()) steps.push_back(act::callFunc(whileOpen(then)));
        row->runAction(act::sequence(std::move(steps)));
    }
}

// ---- Bottom bar and tabs -----------------------------------------------------------------------

void applyConfirmRule() {
    const mb::Room& room = module().room;
    // Off in two cases: a new table without a stage, and an owner who has put the old stage back
    // without picking another. An optional without a value does not equal 0, so the button stays
    // on when no re-choice is under way, and also once stage 9, say, is picked.
    const bool off = (!room.status && room.battleTmpId == 0) || module().newBattleTmpId == 0;
    if (const ui::WidgetPtr confirm = at("bottom/confirm_btn")) {
        confirm->setEnabled(!off);
        confirm->setBright(!off);
        confirm->setTouchEnabled(!off);
    }
}

void drawBottom() {
    const mb::Room& room = module().room;
    const ui::WidgetPtr cancel = at("bottom/cancel_btn/img");
    const ui::WidgetPtr confirm = at("bottom/confirm_btn/img");
    if (cancel) cancel->setTexture(room.status ? "bigScreen/text007.png" : "bigScreen/text003.png");
    if (confirm) {
        // Four faces: a table being created, the owner, a member who is ready and a member who is
        // not. A member without a seat gets the last one.
        std::string label = "bigScreen/text010.png";
        if (room.status) {
            const mb::Player* own = ownPlayer();
            label = isOwner() ? "bigScreen/text005.png"
                              : own && own->isReady ? "bigScreen/text008.png" : "bigScreen/text006.png";
        }
        confirm->setTexture(label);
    }
    applyConfirmRule();
}

void showBottom(bool shown) {
    if (const ui::WidgetPtr bottom = at("bottom")) bottom->setVisible(shown);
    for (const char* path : {"bottom/cancel_btn", "bottom/confirm_btn", "bottom/chat_btn"}) {
        if (const ui::WidgetPtr button = at(path)) button->setTouchEnabled(shown);
    }
    // Touch has just been turned on for the three buttons. The rule must run after that, or a
    // confirm button that should be off would take presses.
    if (shown) applyConfirmRule();
}

void drawTabs() {
    // The tabs appear only once the table exists; during creation the player stays on the stage
    // page that create turns to.
    const bool waiting = module().room.status.has_value();
    for (int page = 1; page <= 3; ++page) {
        const ui::WidgetPtr tab = at("selected_" + std::to_string(page));
        showTouchable(tab, waiting);
        if (tab) tab->setFocused(page == lobby()->currentPage);
    }
}

std::shared_ptr<ui::PageView> pageView() {
    return lobby() ? kit::needAs<ui::PageView>(lobby()->widget, "pages") : nullptr;
}

void turnTo(int page) {
    if (const auto pages = pageView()) pages->scrollToPage(page - 1);
}

void onTab(int page) {
    Lobby* l = lobby();
    if (!l || page == l->currentPage) return;
    // An unfinished re-choice ends when the page is left or entered. This must come before
    // initPointView, which shows the chapters instead of the card as long as the value is 0.
    module().newBattleTmpId.reset();
    if (page == 2) initPointView(false);
    if (page == 3) initSettingView();
    // Called for the other tabs too: page 3 may need extra height, and leaving it gives that
    // height back.
    checkNeedChangePageViewSize(page == 3);
    turnTo(page);
    // The re-choice dropped above may have been what held the confirm button off.
    applyConfirmRule();
}

void onCancel() {
    if (!isOpen()) return;
    if (!module().room.status) {
        chat::createMultiBattleRoom();
        return;
    }
    popup::messageBox("是否确认退出房间?", {[] { mb::exitGame(); }, {}, "确认", "取消"});
}

void onConfirm() {
    if (!isOpen()) return;
    mb::Room& room = module().room;
    if (!room.status) {
        if (room.battleTmpId == 0) {
            popup::messageBox("请选择要挑战的副本");
            return;
        }
        // The message is addressed by the current room's id. Without one the press ends here with
        // a log line, before a spinner is opened that no answer would close.
        const auto& current = data().currentRoom;
        if (!current) {
            core::print("multiBattle lobby: no current room; the table is not created");
            return;
        }
        Json record = mb::toJson(room.setting, true);
        // The stage belongs to the room and not to its setting, so it is added to the settings'
        // record here.
        record["battleTmpId"] = room.battleTmpId;
        popup::openSpinner();
        logic::roomAction::send(current->id, "createGame", Json::array({kDungeonGameType, record}));
        return;
    }
    if (isOwner()) {
        popup::messageBox("是否确认开始？", {[] {
                                                  popup::openSpinner();
                                                  mb::gameAction(Json{{"action", "startGame"}});
                                              },
                                              {},
                                              "确认",
                                              "取消"});
        return;
    }
    // The same action goes out whether the member is ready or not. onChangeReadyState later brings
    // the new state and redraws the row and the button.
    mb::gameAction(Json{{"action", "readyToBattle"}});
}

// ---- Page 1: the players -----------------------------------------------------------------------

void openOwnCard();

// Used when a row is made and again when the ready state changes. The owner has no ready state to
// show, so the text is emptied and the leader mark appears instead.
void drawRowState(const ui::WidgetPtr& row, const mb::Player& player) {
    const bool owner = player.charId == module().room.ownerId;
    if (const ui::WidgetPtr leader = childOf(row, "leader")) leader->setVisible(owner);
    if (const ui::WidgetPtr state = childOf(row, "state"))
        state->setText(owner ? "" : player.isReady ? "准备完毕" : "未准备");
}

// Clones row_tmp for one player and places it in slot index, counted from 0 at the top: in a list
// of height h, index 2 lies at h - 3 * kRowSpacing. The widget is only added to the list; the
// caller must also record it in Lobby::rows, or it cannot be found or removed later. Null means
// that the template or the list is missing.
ui::WidgetPtr makeRow(const mb::Player& player, std::size_t index) {
    const ui::WidgetPtr tmp = at("row_tmp");
    const ui::WidgetPtr list = at("pages/page1/list");
    if (!tmp || !list) return nullptr;
    auto row = std::static_pointer_cast<ui::Widget>(ui::cloneNode(*tmp));
    row->setName("row_" + std::to_string(player.charId));
    // create hides the template, so the clone is shown explicitly.
    row->setVisible(true);
    row->setPosition(0, list->contentSize().height - kRowSpacing * static_cast<double>(index + 1));
    if (const ui::WidgetPtr name = childOf(row, "name")) name->setText(player.charName);
    if (const ui::WidgetPtr seat = childOf(row, "seat_img"))
        seat->setTexture("tvUI/biaoqian0" + std::to_string(player.seat) + ".png");
    if (const ui::WidgetPtr level = childOf(row, "level"))
        level->setText(std::to_string(logic::countLv::getActiveLv(player.activeExp).lv));
    if (const auto head = std::dynamic_pointer_cast<ui::ImageView>(childOf(row, "head")))
        tool::loadRemoteImage(lobby()->heads, head, player.charId);
    drawRowState(row, player);
    const bool own = player.charId == ownCharId();
    const ui::WidgetPtr edit = childOf(row, "team_edit");
    const ui::WidgetPtr info = childOf(row, "team_info");
    showTouchable(edit, own);
    showTouchable(info, !own);
    if (edit) edit->addTouchEventListener(onUp([] { openOwnCard(); }));
    const std::int64_t charId = player.charId;
    if (info) {
        info->addTouchEventListener(onUp([charId] {
            // The player is looked up again at the press, because onUserResetTeam may have changed
            // the squad since the row was made. If the player has left, nothing is asked for. The
            // spinner stays until onGetTeamInfo closes it.
            for (const auto& [seat, p] : module().room.playerList) {
                if (p.charId != charId) continue;
                popup::openSpinner();
                core::call(logic::interface::getTeamInfo, charId, p.teamId);
            }
        }));
    }
    list->addChild(row);
    return row;
}

void buildRows() {
    Lobby& l = *lobby();
    const ui::WidgetPtr list = at("pages/page1/list");
    // The old widgets leave the list before their records are dropped; without the records they
    // could no longer be found, and the new rows would be drawn over them.
    for (const Row& row : l.rows) row.widget->removeFromParent();
    l.rows.clear();
    const bool waiting = module().room.status.has_value();
    if (list) list->setVisible(waiting);
    if (!waiting) return;
    for (const auto& [seat, player] : module().room.playerList) {
        const ui::WidgetPtr row = makeRow(player, l.rows.size());
        if (!row) continue;
        l.rows.push_back({row, player.charId});
        // The size after the push is the row's number counted from 1, as slideIn expects.
        slideIn(row, static_cast<int>(l.rows.size()));
    }
}

// ---- Squad cards -------------------------------------------------------------------------------

void closeCard() {
    Lobby* l = lobby();
    if (!l) return;
    if (const ui::WidgetPtr card = at("team_group")) showTouchable(card, false);
    if (l->cardPages) {
        // The listener goes first, so that emptying the view cannot reach the own card's handler
        // and send a squad change.
        l->cardPages->addEventListener({});
        l->cardPages->removeAllChildren();
    }
    l->cardPages.reset();
    l->card = Card::none;
}

// One squad page: the two roles' heads and the badges, slot k at 105 (k - 1).
NodePtr squadPage(const std::vector<std::int64_t>& roleCharIds, const Json& badgeIds,
                  const std::function<const Json*(std::int64_t)>& badgeOf) {
    const ui::WidgetPtr tmp = at("squad_tmp");
    if (!tmp) return nullptr;
    auto page = std::static_pointer_cast<ui::Widget>(ui::cloneNode(*tmp));
    page->setVisible(true);
    page->setPosition(0, 0);
    page->setTouchEnabled(true);  // a swipe starts on the page
    for (std::size_t i = 0; i < 2; ++i) {
        const auto head = std::dynamic_pointer_cast<ui::ImageView>(childOf(page, "role" + std::to_string(i + 1)));
        if (!head) continue;
        const std::int64_t charId = i < roleCharIds.size() ? roleCharIds[i] : 0;
        // 0 stands for an empty place and also for an id the caller could not resolve; both get
        // the stock head.
        if (charId == 0) {
            head->loadTexture("role/man_head.png");
        } else {
            tool::loadRemoteImage(lobby()->heads, head, charId);
        }
    }
    const NodePtr badges = page->childByName("badges");
    const ui::WidgetPtr slotTmp = childOf(badges, "badge_tmp");
    // Without usable badges the page is still returned, with its heads alone.
    if (!badges || !slotTmp || !badgeIds.is_array()) return page;
    slotTmp->setVisible(false);
    for (std::size_t k = 0; k < badgeIds.size(); ++k) {
        const std::int64_t id = badgeIds[k].is_number_integer() ? badgeIds[k].get<std::int64_t>() : 0;
        if (id == 0) continue;  // an empty slot keeps its place
        // badgeOf hands out a pointer into the caller's store, which is the player's own badge
        // list or the map made from another player's answer. It must stay valid to the end of this
        // turn of the loop.
        const Json* badge = badgeOf(id);
        const std::int64_t tid = badge ? badge->value("tid", std::int64_t{0}) : 0;
        const auto* row = gamedata::row("badge", tid);
        if (!badge || !row) {
            core::print("multiBattle lobby: badge " + std::to_string(id) + " has no record or row; its slot stays empty");
            continue;
        }
        NodePtr slot = ui::cloneNode(*slotTmp);
        slot->setName("badge_" + std::to_string(k + 1));
        slot->setVisible(true);
        // The offset follows the slot and not the number of badges drawn. With ids [5, 0, 7] the
        // badge with id 7 stands at 2 * kBadgeSpacing and is named badge_3.
        slot->setPosition(kBadgeSpacing * static_cast<double>(k), 0);
        if (const ui::WidgetPtr frame = childOf(slot, "frame"))
            frame->setTexture("Image/huanshenkuang" + row->text("factions") + ".png");
        if (const ui::WidgetPtr icon = childOf(slot, "icon"))
            icon->setTexture("Image/icon_circle_" + row->text("img") + ".png");
        const auto level = logic::countLv::getBadgeLv(tid, badge->value("exp", std::int64_t{0}),
                                                      badge->value("breakTime", Json()),
                                                      badge->value("limitBreak", Json()));
        if (const ui::WidgetPtr lv = childOf(slot, "lv")) lv->setText(std::to_string(level.lv));
        if (const ui::WidgetPtr quality = childOf(slot, "quality")) quality->setText(row->text("quality"));
        badges->addChild(slot);
    }
    return page;
}

// Builds kSquads characters that are '1' except for a '0' at the given squad: squad 2 gives '1',
// then '0', then '1' to the end. An id out of range leaves no '0'.
std::string marker(std::int64_t teamId) {
    std::string out(kSquads, '1');
    if (teamId >= 1 && teamId <= kSquads) out[static_cast<std::size_t>(teamId - 1)] = '0';
    return out;
}

// The result lies in 1..kSquads, so callers can take off 1 and use it as a page index. A player
// without a seat gets squad 1 with no log line.
std::int64_t ownTeamId() {
    const mb::Player* own = ownPlayer();
    const std::int64_t id = own ? own->teamId : 1;
    if (id < 1 || id > kSquads) {
        core::print("multiBattle lobby: squad " + std::to_string(id) + " is no squad; squad 1 shown");
        return 1;
    }
    return id;
}

// Opens the card with no pages in it; the caller adds them. The edit button and the marker belong
// to the own card, and the kick button to another player's card when the owner looks at it. The
// lobby must be open.
void showCard(Card which) {
    Lobby& l = *lobby();
    const ui::WidgetPtr card = at("team_group");
    showTouchable(card, true);
    l.card = which;
    l.cardPages = kit::needAs<ui::PageView>(l.widget, "team_group/pages");
    if (l.cardPages) {
        l.cardPages->addEventListener({});
        l.cardPages->removeAllChildren();
    }
    showTouchable(at("team_group/edit_btn"), which == Card::own);
    if (const ui::WidgetPtr mark = at("team_group/marker")) mark->setVisible(which == Card::own);
    showTouchable(at("team_group/kick_off"), which == Card::other && isOwner());
}

void openOwnCard() {
    if (!isOpen()) return;
    showCard(Card::own);
    Lobby& l = *lobby();
    if (!l.cardPages) return;
    const auto& teams = data().newTeamList;
    for (std::int64_t team = 1; team <= kSquads; ++team) {
        const auto found = teams.find(team);
        // A squad without a record becomes an empty object and still gets a page, which keeps the
        // page index equal to the squad number less 1.
        const Json body = found != teams.end() ? found->second : Json::object();
        std::vector<std::int64_t> heads;
        const Json roles = body.is_object() ? body.value("roleList", Json::array()) : Json::array();
        for (std::size_t i = 0; roles.is_array() && i < roles.size() && i < 2; ++i) {
            const std::int64_t roleId = roles[i].is_number_integer() ? roles[i].get<std::int64_t>() : 0;
            const auto role = data().RoleList.find(roleId);
            // A role that is not found is kept as 0 instead of being skipped, so the second role
            // does not slip into the first place.
            heads.push_back(roleId != 0 && role != data().RoleList.end()
                                ? role->second.value("charId", std::int64_t{0})
                                : 0);
        }
        const Json badges = body.is_object() ? body.value("badgeList", Json::array()) : Json::array();
        NodePtr page = squadPage(heads, badges, [](std::int64_t id) -> const Json* {
            const auto found = data().BadgeList.find(id);
            return found == data().BadgeList.end() ? nullptr : &found->second;
        });
        if (auto layout = std::dynamic_pointer_cast<ui::Layout>(page)) l.cardPages->addPage(layout);
    }
    const std::int64_t teamId = ownTeamId();
    // The current squad is scrolled to before the listener is attached, so that opening the card
    // is not taken for a choice.
    l.cardPages->scrollToPage(static_cast<int>(teamId - 1));
    setText("team_group/marker", marker(teamId));
    l.cardPages->addEventListener([](const std::string& event, ui::PageView& view) {
        if (event != "onPage" || !isOpen()) return;
        const std::int64_t team = view.currentPageIndex() + 1;
        setText("team_group/marker", marker(team));
        for (auto& [seat, player] : module().room.playerList) {
            // The own record is changed at once, without waiting for an answer, so a second event
            // for the same page sends nothing. Coming from squad 1, page index 2 gives team 3 and
            // one resetTeam action with newTeamId 3.
            if (player.charId != ownCharId() || player.teamId == team) continue;
            player.teamId = team;
            mb::gameAction(Json{{"action", "resetTeam"}, {"newTeamId", team}});
        }
    });
}

void onEdit() {
    Lobby* l = lobby();
    if (!l || l->editing) return;
    const std::int64_t teamId = ownTeamId();
    // The editor receives its mode and its squad through shared state, so both are set before it
    // is created.
    teamGroup2::state().multiBattleTeamEdit = true;
    teamGroup2::state().currentTeam = teamId;
    closeCard();
    l->editing = true;
    // The lobby's page goes out of view while the editor shows over the space.
    l->root->setPosition(l->root->position().x + kParked, l->root->position().y);
    const NodePtr host = platform::engine::Director::instance().runningScene();
    // The host's callback leads back to createSubWidget with null, which undoes the shift and
    // opens the card again.
    teamGroup2::create(host, std::any(teamGroup2::Host{[] { createSubWidget(nullptr); }}));
    teamGroup2::onEnter();
}

void onKick() {
    Lobby* l = lobby();
    // cardCharId belongs to another player's card, so nothing is sent from the own card or without
    // one. The row is not touched here; onUserExitMultiBattle is what removes a single row.
    if (!l || l->card != Card::other) return;
    mb::gameAction(Json{{"action", "kickOff"}, {"targetCharId", l->cardCharId}});
    closeCard();
}

// ---- Page 2: the stage -------------------------------------------------------------------------

std::vector<ui::WidgetPtr> listRows() {
    // The list holds chapters or stages, depending on the view. slideOut numbers the rows in the
    // child order returned here.
    std::vector<ui::WidgetPtr> out;
    if (const ui::WidgetPtr list = at("pages/page2/list")) {
        for (const NodePtr& child : list->children()) {
            if (auto w = std::dynamic_pointer_cast<ui::Widget>(child)) out.push_back(w);
        }
    }
    return out;
}

void emptyList() {
    if (const ui::WidgetPtr list = at("pages/page2/list")) list->removeAllChildren();
}


void buildStageCard(bool slide);
void buildStageList();

void buildChapterList(bool slide) {
    lobby()->view = StageView::chapters;
    const ui::WidgetPtr list = at("pages/page2/list");
    const ui::WidgetPtr tmp = at("chapter_tmp");
    // This variable shares its name with the namespace alias. maps::chapterList below still works,
    // because name lookup before :: skips variables.
    const auto* maps = gamedata::table("multiBattle");
    const auto* chapters = gamedata::table("multiBattleChapter");
    if (!list || !tmp || !maps || !chapters) return;
    // A table being created gets a list taller by kCreatingListGrowth. The height must be set
    // before the rows, which are placed downwards from it, and buildStageList later reads it back
    // from the list.
    const double height = at("pages/page2")->contentSize().height - 20 +
                          (module().room.status ? 0 : kCreatingListGrowth);
    list->setContentSize(list->contentSize().width, height);
    int n = 0;
    for (const auto* chapter : maps::chapterList(*maps, *chapters, data().UserInfo.multiBattleClear())) {
        auto row = std::static_pointer_cast<ui::Widget>(ui::cloneNode(*tmp));
        ++n;
        const std::int64_t id = chapter->integer("id");
        row->setName("chapter_" + std::to_string(id));
        row->setVisible(true);
        row->setPosition(0, height - kRowSpacing * n);
        if (const ui::WidgetPtr star = childOf(row, "stars")) star->setText(stars(chapter->integer("quality")));
        if (const ui::WidgetPtr lv = childOf(row, "lv")) lv->setText(chapter->text("lv_limit") + "级及以上");
        row->setTouchEnabled(true);
        row->addTouchEventListener(onUp([id] {
            if (!isOpen()) return;
            // Stored before the slide, since buildStageList runs after it and reads the chapter
            // from the module.
            module().chapterTmpId = id;
            slideOut(listRows(), [] {
                emptyList();
                buildStageList();
            });
        }));
        list->addChild(row);
        // The first view of an opening stands still: create calls initPointView(true), which
        // passes false here.
        if (slide) slideIn(row, n);
    }
}

void buildStageList() {
    lobby()->view = StageView::stages;
    const ui::WidgetPtr list = at("pages/page2/list");
    const ui::WidgetPtr tmp = at("stage_tmp");
    const auto* maps = gamedata::table("multiBattle");
    if (!list || !tmp || !maps) return;
    int n = 0;
    const double height = list->contentSize().height;
    for (const maps::mapLine& line :
         maps::mapList(*maps, module().chapterTmpId, data().UserInfo.multiBattleClear())) {
        const auto* row = line.map;
        if (!row) continue;
        auto entry = std::static_pointer_cast<ui::Widget>(ui::cloneNode(*tmp));
        ++n;
        const std::int64_t id = row->integer("id");
        entry->setName("stage_" + std::to_string(id));
        entry->setVisible(true);
        entry->setPosition(0, height - kRowSpacing * n);
        if (const ui::WidgetPtr icon = childOf(entry, "icon"))
            icon->setTexture("battle/icon_map_" + row->text("ico") + ".png");
        if (const ui::WidgetPtr passed = childOf(entry, "passed")) passed->setVisible(line.cleared);
        if (const ui::WidgetPtr name = childOf(entry, "name")) name->setText(row->text("name"));
        if (const ui::WidgetPtr time = childOf(entry, "time")) time->setText(line.time);
        if (const ui::WidgetPtr goal = childOf(entry, "goal")) goal->setText(row->text("finish_desc"));
        entry->setTouchEnabled(true);
        entry->addTouchEventListener(onUp([id] {
            if (!isOpen()) return;
            // A new table takes the stage straight into its record. For an existing one the stage
            // goes to newBattleTmpId, and only if a reset has set that to 0; without a re-choice
            // the press changes no stage.
            if (!module().room.status) module().room.battleTmpId = id;
            if (module().newBattleTmpId == 0) module().newBattleTmpId = id;
            // slideOut first turns the rows' touch off, so a second press does not start another
            // slide over this one.
            slideOut(listRows(), [] {
                emptyList();
                buildStageCard(true);
                applyConfirmRule();
            });
        }));
        list->addChild(entry);
        slideIn(entry, n);
    }
}

void onCardReset() {
    if (!isOpen()) return;
    // The empty choice is kept in two places. A new table simply loses its stage, while an
    // existing one keeps the old stage in the record and marks the re-choice in newBattleTmpId.
    // Members cannot put the stage back.
    if (!module().room.status) {
        module().room.battleTmpId = 0;
    } else if (isOwner()) {
        module().newBattleTmpId = 0;
    } else {
        return;
    }
    // Done before the slide, so that the confirm button is already off while the card is still
    // moving.
    applyConfirmRule();
    const ui::WidgetPtr card = at("pages/page2/card");
    if (!card) return;
    slideOut({card}, [] {
        showTouchable(at("pages/page2/card"), false);
        emptyList();
        if (const ui::WidgetPtr list = at("pages/page2/list")) list->setVisible(true);
        buildChapterList(true);
        applyConfirmRule();
    });
}

void buildStageCard(bool slide) {
    Lobby& l = *lobby();
    l.view = StageView::card;
    mb::Room& room = module().room;
    if (const ui::WidgetPtr list = at("pages/page2/list")) list->setVisible(false);
    const ui::WidgetPtr card = at("pages/page2/card");
    if (!card) return;
    // A picked stage goes before the recorded one. With 9 picked and 7 in the record the card
    // shows 9; with no value or 0 in newBattleTmpId it shows 7.
    const std::int64_t shown = module().newBattleTmpId.value_or(0) > 0 ? *module().newBattleTmpId
                                                                         : room.battleTmpId;
    const auto* row = shown > 0 ? gamedata::row("multiBattle", shown) : nullptr;
    card->setVisible(row != nullptr);
    const bool resettable = !room.status || isOwner();
    const ui::WidgetPtr reset = at("pages/page2/card/reset_btn");
    if (reset) {
        reset->setVisible(resettable);
        // Touch stays off until the card has arrived: resetTouch turns it on at the end of the
        // slide, or at once when there is none.
        reset->setTouchEnabled(false);
    }
    // Nothing below runs without a row, so an unknown stage is neither shown nor sent.
    if (!row) {
        if (shown > 0) core::print("multiBattle lobby: no dungeon row " + std::to_string(shown));
        return;
    }
    setText("pages/page2/card/name", row->text("name"));
    const auto* chapter = gamedata::row("multiBattleChapter", row->integer("chapter_id"));
    setText("pages/page2/card/stars", stars(chapter ? chapter->integer("quality") : 0));
    setText("pages/page2/card/goal", row->text("finish_desc"));
    setText("pages/page2/card/time", row->text("time_limit") + "分钟");
    setText("pages/page2/card/desc", row->text("desc"));
    if (const ui::WidgetPtr icon = at("pages/page2/card/icon"))
        icon->setTexture("battle/icon_map_" + row->text("ico") + ".png");
    const auto resetTouch = [resettable] {
        if (const ui::WidgetPtr button = at("pages/page2/card/reset_btn")) button->setTouchEnabled(resettable);
    };
    if (slide) {
        const platform::engine::Vec2 rest = card->position();
        card->setPosition(rest.x - 640, rest.y);
        card->runAction(act::sequence({act::easeOut(act::moveTo(kSlideIn, rest), 2),
                                       act::callFunc(whileOpen(resetTouch))}));
    } else {
        resetTouch();
    }
    // The re-choice is sent from here, once its card is drawn. With 7 in the record and 9 picked,
    // newBattleTmpId is cleared and battleTmpId 9 goes out, while the record stays at 7 until
    // applySetting runs. A card shown without a re-choice matches the record and sends nothing.
    if (room.status && isOwner() && shown != room.battleTmpId) {
        module().newBattleTmpId.reset();
        mb::gameAction(Json{{"action", "changeRoomSetting"}, {"battleTmpId", shown}});
    } else if (module().newBattleTmpId.value_or(0) > 0) {
        // The stage already set: nothing to send, and the re-choice is over.
        module().newBattleTmpId.reset();
    }
}

// ---- Page 3: the settings ----------------------------------------------------------------------

void drawSettings() {
    // Draws the working copy and not the record, so choices not yet sent are visible. A type other
    // than 1 or 2 leaves both buttons of its pair unfocused.
    const mb::Setting& s = lobby()->working;
    const auto focus = [](const char* path, bool on) {
        if (const ui::WidgetPtr button = at(path)) button->setFocused(on);
    };
    focus("pages/page3/btn1", s.teamType == 1);
    focus("pages/page3/btn2", s.teamType == 2);
    focus("pages/page3/btn5", s.joinType == 1);
    focus("pages/page3/btn6", s.joinType == 2);
    setText("pages/page3/lv_lbl", createRoom::levelText(s.lvLimit));
    // The password shows to the owner only, masked; a member sees that there is one.
    const std::string psw = isOwner() ? createRoom::passwordText(s.psw)
                                      : s.psw.empty() ? "无密码" : kMemberMask;
    setText("pages/page3/psw_bg/psw_lbl", psw);
}

// field names the member to set, so one function serves the team type, the join type and the level
// limit.
void choose(std::int64_t mb::Setting::*field, std::int64_t value) {
    if (!isOpen()) return;
    if (isOwner()) lobby()->working.*field = value;
    // Pushed for a member's press too. The listener set in create then calls drawSettings, which
    // puts the focus back on the buttons whose values still hold.
    logic::event::pushEvent("TEAMDATA_CHANGE");
}

void onLevelDrop() {
    if (!isOpen() || !isOwner()) return;
    // The pick comes later than the press that opened the list, which is why choose tests again
    // that the lobby is open and the player owns the table.
    createRoom::showLevelList(at("pages/page3/level_list"), [](std::int64_t lvLimit) {
        choose(&mb::Setting::lvLimit, lvLimit);
    });
}

void onApply() {
    if (!isOpen() || !isOwner() || !module().room.status) return;
    const mb::Setting& s = lobby()->working;
    // An unchanged copy is stopped here. Sending does not touch the record; applySetting does that
    // once the change is reported.
    if (s == module().room.setting) {
        popup::messageBox("未做任何更改");
        return;
    }
    // exitType has no control on page 3 and goes out with the value it had in the record.
    mb::gameAction(Json{{"action", "changeRoomSetting"},
                        {"teamType", s.teamType},
                        {"exitType", s.exitType},
                        {"joinType", s.joinType},
                        {"psw", s.psw},
                        {"lvLimit", s.lvLimit}});
}

// ---- Building ----------------------------------------------------------------------------------

WidgetDesc button(std::function<void()> fn) {
    return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn))).effect("system_02");
}

// Names the controls that at() looks up and joins the buttons to their handlers, so a renamed
// entry must be renamed in the paths too. The _tmp entries are templates for cloning, described
// here so that the builders can find them. The page descriptions are moved into their parent and
// must be complete before that.
WidgetDesc tree() {
    using S = mb::Setting;
    WidgetDesc page1 = WidgetDesc::of("Layout");
    page1.add("list", WidgetDesc::of("Layout"));
    WidgetDesc card = WidgetDesc::of("Layout");
    card.add("name", WidgetDesc::of("Label"))
        .add("stars", WidgetDesc::of("LabelAtlas"))
        .add("goal", WidgetDesc::of("Label"))
        .add("time", WidgetDesc::of("Label"))
        .add("desc", WidgetDesc::of("Label"))
        .add("icon", WidgetDesc::of("ImageView"))
        .add("reset_btn", button(onCardReset));
    WidgetDesc page2 = WidgetDesc::of("Layout");
    page2.add("list", WidgetDesc::of("Layout")).add("card", std::move(card));
    WidgetDesc page3 = WidgetDesc::of("Layout");
    page3.add("btn1", button([] { choose(&S::teamType, 1); }))
        .add("btn2", button([] { choose(&S::teamType, 2); }))
        .add("btn5", button([] { choose(&S::joinType, 1); }))
        .add("btn6", button([] { choose(&S::joinType, 2); }))
        .add("lv_lbl", WidgetDesc::of("Label"))
        .add("down_btn", button(onLevelDrop))
        .add("psw_bg", WidgetDesc::of("Layout").add("psw_lbl", WidgetDesc::of("Label")))
        .add("reset_btn", button(onApply))
        .add("level_list", WidgetDesc::of("Layout"));
    WidgetDesc pages = WidgetDesc::of("PageView");
    pages.add("page1", std::move(page1)).add("page2", std::move(page2)).add("page3", std::move(page3));
    WidgetDesc group = WidgetDesc::of("Layout");
    group.add("pages", WidgetDesc::of("PageView"))
        .add("marker", WidgetDesc::of("Label"))
        .add("edit_btn", button(onEdit))
        .add("kick_off", button(onKick))
        .add("back_btn", button(closeCard));
    WidgetDesc bottom = WidgetDesc::of("Layout");
    bottom.add("cancel_btn", button(onCancel).add("img", WidgetDesc::of("ImageView")))
        .add("confirm_btn", button(onConfirm).add("img", WidgetDesc::of("ImageView")))
        .add("chat_btn", button([] {
                 if (isOpen()) chat::onFloatChat();
             }));
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("header", createRoom::headerTree())
        .add("selected_1", button([] { onTab(1); }))
        .add("selected_2", button([] { onTab(2); }))
        .add("selected_3", button([] { onTab(3); }))
        .add("pages", std::move(pages))
        .add("team_group", std::move(group))
        .add("bottom", std::move(bottom))
        .add("row_tmp", WidgetDesc::of("Layout"))
        .add("chapter_tmp", WidgetDesc::of("Layout"))
        .add("stage_tmp", WidgetDesc::of("Layout"))
        .add("squad_tmp", WidgetDesc::of("Layout"));
    return root;
}

// The layout is drawn for a 960 screen: the root takes the whole height, the page area grows by
// the rest and what stands above it moves up.
void fitToScreen() {
    // Sizes and places are changed by adding, so a second call in one opening would stretch the
    // page again. It must also run before the rows are made, because they are placed from the
    // list's height. Screens of 960 or less are left as drawn.
    const double extra = std::max(0.0, globals::state().Screen.height - kDesignHeight);
    if (extra == 0) return;
    const NodePtr& root = lobby()->root;
    root->setContentSize(root->contentSize().width, root->contentSize().height + extra);
    for (const char* path : {"header", "selected_1", "selected_2", "selected_3"}) {
        if (const ui::WidgetPtr w = at(path)) w->setPosition(w->position().x, w->position().y + extra);
    }
    if (const auto pages = pageView()) {
        pages->setContentSize(pages->contentSize().width, pages->contentSize().height + extra);
        for (const NodePtr& page : pages->pages()) {
            page->setContentSize(page->contentSize().width, page->contentSize().height + extra);
            for (const NodePtr& child : page->children())
                child->setPosition(child->position().x, child->position().y + extra);
        }
    }
    if (const ui::WidgetPtr card = at("team_group")) {
        card->setContentSize(card->contentSize().width, card->contentSize().height + extra);
        for (const NodePtr& child : card->children())
            child->setPosition(child->position().x, child->position().y + extra);
    }
    // The list was lifted along with the other children of its page. It is lowered again and made
    // taller, so its lower edge stays and the room is gained. On a screen 1136 high, extra is 176:
    // a list at y 20 went up to 196 and returns to 20, 176 taller.
    if (const ui::WidgetPtr list = at("pages/page1/list")) {
        list->setPosition(list->position().x, list->position().y - extra);
        list->setContentSize(list->contentSize().width, list->contentSize().height + extra);
    }
    if (const ui::WidgetPtr list = at("pages/page2/list")) {
        list->setPosition(list->position().x, list->position().y - extra);
        list->setContentSize(list->contentSize().width, list->contentSize().height + extra);
    }
}

void afterPageTurn(int page) {
    if (!isOpen()) return;
    // Set from the view's own event, so turns made by code move the marked tab just as a press
    // does.
    lobby()->currentPage = page;
    drawTabs();
}

}  // namespace

// ---- Module state ------------------------------------------------------------------------------

bool isOpen() { return module().open.has_value(); }
mb::Room& roomData() { return module().room; }
bool isCreating() { return !module().room.status.has_value(); }
// Gives no during creation even if ownerId is the player's, because there is no table to own yet.
bool isOwner() { return module().room.status && module().room.ownerId == ownCharId(); }
std::optional<std::int64_t>& newBattleTmpId() { return module().newBattleTmpId; }
std::int64_t chapterTmpId() { return module().chapterTmpId; }
// 0 means that the lobby is closed, since open pages count from 1.
int currentPage() { return lobby() ? lobby()->currentPage : 0; }
// A closed lobby gives an empty description, so callers always get something to refer to. The
// reference to an open one ends with the opening and must not be kept.
const tool::WidgetDesc& widget() {
    static const WidgetDesc none;
    return lobby() ? lobby()->widget : none;
}
StageView stageView() { return lobby() ? lobby()->view : StageView::card; }
const mb::Setting& workingCopy() {
    static const mb::Setting none;
    return lobby() ? lobby()->working : none;
}
std::shared_ptr<ui::EditBox> passwordField() { return lobby() ? lobby()->field : nullptr; }
Card openCard() { return lobby() ? lobby()->card : Card::none; }
std::shared_ptr<ui::PageView> cardPages() { return lobby() ? lobby()->cardPages : nullptr; }

std::vector<std::int64_t> rowCharIds() {
    std::vector<std::int64_t> out;
    if (Lobby* l = lobby()) {
        for (const Row& row : l->rows) out.push_back(row.charId);
    }
    return out;
}

ui::WidgetPtr rowOf(std::int64_t charId) {
    if (Lobby* l = lobby()) {
        for (const Row& row : l->rows) {
            if (row.charId == charId) return row.widget;
        }
    }
    return nullptr;
}

// If the table cannot be read, the bound falls back to 1.
std::int64_t unlockBound() {
    const auto* maps = gamedata::table("multiBattle");
    return maps ? maps::nextPlayable(*maps, data().UserInfo.multiBattleClear()) : 1;
}

// ---- Lifecycle ---------------------------------------------------------------------------------

NodePtr create(const mb::Room& room) {
    // An opening still in place is closed completely first. exit leaves module().room alone, so a
    // caller may pass roomData() itself.
    if (isOpen()) exit();
    Module& m = module();
    m.room = room;
    m.newBattleTmpId.reset();
    // Raised before callbacks are wrapped below, so that whileOpen notes this opening's number.
    ++m.openings;
    m.open.emplace();
    Lobby& l = *m.open;
    l.widget = tree();
    l.root = tool::loadWidget(kLayout, l.widget, nullptr, std::nullopt, true);
    // A failed load is caught before the flag, the listeners and the timer are set, so dropping
    // the Lobby is enough to undo it.
    if (!l.root) {
        m.open.reset();
        return nullptr;
    }
    data().isInMultiBattleGame = true;
    life().attach(l.root);
    fitToScreen();
    const auto header = [] { createRoom::drawHeader(lobby()->widget); };
    for (const char* name : {"DIAMONDS_CHANGE", "COUPONS_CHANGE", "MULTI_BATTLE_CNT_CHANGE"}) {
        life().listen(name, [header](const std::vector<Json>&) {
            if (isOpen()) header();
        });
    }
    life().listen("FLOAT_CHAT_SHOW", [](const std::vector<Json>& args) {
        // The bar is hidden only if the first argument is true. With false, another value or no
        // argument it comes back.
        if (isOpen()) showBottom(!(!args.empty() && args[0] == Json(true)));
    });
    life().listen("TEAMDATA_CHANGE", [](const std::vector<Json>&) {
        // During creation initSettingView has not filled the working copy, so there is nothing to
        // draw from.
        if (isOpen() && !isCreating()) drawSettings();
    });
    logic::cdTimer::openMultiBattleCntTimer();
    header();
    // No card is open yet; the call serves to hide the card's layout.
    closeCard();
    showTouchable(at("pages/page3/level_list"), false);
    for (const char* tmp : {"row_tmp", "chapter_tmp", "stage_tmp", "squad_tmp"}) {
        if (const ui::WidgetPtr w = at(tmp)) w->setVisible(false);
    }
    if (const auto pages = pageView()) {
        pages->setBoundary(1e9);  // only the tabs turn the pages
        pages->scrollToPage(0);
        pages->addEventListener([](const std::string& event, ui::PageView& view) {
            if (event == "onPage") afterPageTurn(view.currentPageIndex() + 1);
        });
    }
    l.currentPage = 1;
    buildRows();
    // True makes the first view stand in place at once instead of sliding in.
    initPointView(true);
    initSettingView();
    drawBottom();
    drawTabs();
    // A new table begins with the choice of a stage. The turn is left to the scheduler, so it runs
    // after create has returned and not amid the building, and whileOpen covers an exit in
    // between.
    if (!room.status) {
        platform::engine::Director::instance().scheduler().scheduleOnce(whileOpen([] { turnTo(2); }), 0);
    }
    return l.root;
}

void exit() {
    Module& m = module();
    Lobby* l = lobby();
    if (!l) return;
    // Ends what create started, the listeners' life, the timer and the flag, while the Lobby still
    // exists. Once the opening is moved out below, l leads into an emptied optional and must not
    // be used.
    life().exit();
    logic::cdTimer::closeMultiBattleCntTimer();
    data().isInMultiBattleGame = false;
    tool::cleanEventHash(*l->heads);
    if (l->field) l->field->removeFromParent();
    // The opening is taken out first: taking the root off its page must find the lobby closed.
    std::optional<Lobby> gone = std::move(m.open);
    m.open.reset();
    ++m.openings;
    if (gone->root) {
        gone->root->removeFromParent();
        tool::cleanWidgetRef(gone->widget);
    }
}

void createSubWidget(sceneManager::SubWidgetModule* m) {
    Lobby* l = lobby();
    // Acts only on the return from the editor, which passes null. If a module is handed in, or the
    // lobby is not editing, nothing changes.
    if (m || !l || !l->editing) return;
    // The editor is taken down first, then the lobby is shifted back, and the card comes last so
    // that its pages are built anew from the player's data. whileOpen makes the dereference below
    // valid even if the editor takes time to leave.
    teamGroup2::onExit(whileOpen([] {
        teamGroup2::exit();
        Lobby& open = *lobby();
        open.editing = false;
        open.root->setPosition(open.root->position().x - kParked, open.root->position().y);
        openOwnCard();
    }));
}

// ---- Pages 2 and 3 ------------------------------------------------------------------------------

void initPointView(bool flag) {
    if (!isOpen()) return;
    emptyList();
    // The chapters show when a stage has to be picked: on a new table, or after the owner's reset
    // has put 0 here. Otherwise the card shows. flag is passed on inverted, so onTab's false means
    // that the content slides in.
    const bool choosing = isCreating() || module().newBattleTmpId == 0;
    if (choosing) {
        showTouchable(at("pages/page2/card"), false);
        if (const ui::WidgetPtr list = at("pages/page2/list")) list->setVisible(true);
        buildChapterList(!flag);
    } else {
        buildStageCard(!flag);
    }
    applyConfirmRule();
}

void initSettingView() {
    Lobby* l = lobby();
    if (!l || isCreating()) return;
    const bool owner = isOwner();
    showTouchable(at("pages/page3/reset_btn"), owner);
    // Starts again from the record, so choices that were not sent with onApply are lost when the
    // page is entered anew.
    l->working = module().room.setting;
    showTouchable(at("pages/page3/level_list"), false);
    if (const ui::WidgetPtr down = at("pages/page3/down_btn")) down->setVisible(owner);
    // One field serves the whole opening: later visits find it here and only refill it below.
    // Members get none.
    if (owner && !l->field) {
        // The field starts with the table's password: only what the player types changes it.
        l->field = createRoom::attachPasswordField(at("pages/page3/psw_bg"), [](const std::string& text) {
            Lobby* open = lobby();
            // A report with the same text must not push the event, as that would redraw the page
            // for nothing.
            if (!open || text == open->fieldText) return;
            open->fieldText = text;
            open->working.psw = text;
            logic::event::pushEvent("TEAMDATA_CHANGE");
        });
    }
    if (l->field) {
        l->field->setText(l->working.psw);
        l->fieldText = l->working.psw;
    }
    drawSettings();
}

void checkNeedChangePageViewSize(bool flag) {
    Lobby* l = lobby();
    if (!l) return;
    const auto pages = pageView();
    if (!pages) return;
    const auto grow = [&](double by) {
        pages->setContentSize(pages->contentSize().width, pages->contentSize().height + by);
        l->root->setContentSize(l->root->contentSize().width, l->root->contentSize().height + by);
    };
    if (!flag) {
        // Takes back the stored amount instead of working it out again, since the ownership it
        // came from may have changed in the meantime.
        if (l->grown > 0) grow(-l->grown);
        l->grown = 0;
        return;
    }
    const double need = isOwner() ? kOwnerSettingNeed : 0;
    // grown keeps a repeated call from adding the height twice. A page area that already measures
    // kSettingPageHeight plus the need is left alone.
    if (l->grown == 0 && need > 0 && pages->contentSize().height < kSettingPageHeight + need) {
        grow(need);
        l->grown = need;
    }
}

// ---- The handlers' events -----------------------------------------------------------------------

void onCreateMultiBattleSucceed(const mb::Room& room) {
    if (!isOpen()) return;
    // The record is replaced first because the steps below read it. With its status set, the rows,
    // the settings and the tabs, which were held back during creation, now appear.
    module().room = room;
    buildRows();
    initSettingView();
    drawBottom();
    turnTo(1);
    drawTabs();
}

void onEnterMultiBattleRoomSucceed(const mb::Room& room) {
    // The room opens the lobby for this record on its game page.
    module().room = room;
    chat::enterMultiBattleRoom(room);
}

void onUserEnterMultiBattleRoom(const mb::Player& player) {
    Lobby* l = lobby();
    if (!l) return;
    // A bad seat is refused before it can become a key of the player list.
    if (player.seat < 1 || player.seat > mb::kSeats) {
        core::print("multiBattle lobby: seat " + std::to_string(player.seat) + " is no seat");
        return;
    }
    module().room.playerList[player.seat] = player;
    // The size before the push is the next free slot, so a newcomer goes under the last row
    // whatever the seat. The next buildRows follows the order of the list in the record again.
    if (const ui::WidgetPtr row = makeRow(player, l->rows.size())) l->rows.push_back({row, player.charId});
}

void onExitMultiBattleSucceed() { chat::initRoomList(true, false); }

void onUserExitMultiBattle(const mb::Player& player) {
    Lobby* l = lobby();
    if (!l) return;
    const auto gone = std::find_if(l->rows.begin(), l->rows.end(),
                                   [&](const Row& row) { return row.charId == player.charId; });
    if (gone != l->rows.end()) {
        gone->widget->removeFromParent();
        // erase returns the row after the removed one, and from there the rest moves up by one
        // spacing. If the first of three goes, the others end 1 and 2 spacings below the top,
        // where makeRow puts indexes 0 and 1, so the next newcomer fits beneath them.
        const auto next = l->rows.erase(gone);
        // The rows below close up.
        for (auto below = next; below != l->rows.end(); ++below) {
            below->widget->setPosition(below->widget->position().x,
                                       below->widget->position().y + kRowSpacing);
        }
    }
    auto& seats = module().room.playerList;
    // The seat is cleared only while it still holds this player. Someone else may have been seated
    // there since, and that entry must stay.
    if (const auto seated = seats.find(player.seat); seated != seats.end() && seated->second.charId == player.charId)
        seats.erase(seated);
}

void applySetting(mb::Room& room, const Json& setting) {
    // Accepts a partial change: a key that is missing or of the wrong type leaves its field as it
    // was. An object holding only battleTmpId 9 changes the stage and keeps the password, the
    // types and the level limit.
    if (!setting.is_object()) return;
    const auto whole = [&](const char* key, std::int64_t& into) {
        const auto found = setting.find(key);
        if (found == setting.end()) return;
        if (found->is_number_integer()) {
            into = found->get<std::int64_t>();
        } else {
            core::print(std::string("multiBattle lobby: setting ") + key + " is not a whole number");
        }
    };
    whole("teamType", room.setting.teamType);
    whole("exitType", room.setting.exitType);
    whole("joinType", room.setting.joinType);
    whole("lvLimit", room.setting.lvLimit);
    whole("battleTmpId", room.battleTmpId);
    if (const auto psw = setting.find("psw"); psw != setting.end() && psw->is_string())
        room.setting.psw = psw->get<std::string>();
}

void onChangeMultiBattleSettingSucceed(const Json& setting) {
    if (!isOpen()) return;
    popup::messageBox("房间设置已更改", {{}, {}, "关闭", std::nullopt});
    // Only the record changes here. Pages 2 and 3 read it again when onTab next prepares them.
    applySetting(module().room, setting);
}

void onUserChangeMultiBattleSetting(const Json& setting) { onChangeMultiBattleSettingSucceed(setting); }

void onChangeReadyState(std::int64_t charId, bool isReady) {
    if (!isOpen()) return;
    for (auto& [seat, player] : module().room.playerList) {
        if (player.charId != charId) continue;
        player.isReady = isReady;
        if (const ui::WidgetPtr row = rowOf(charId)) drawRowState(row, player);
    }
    // The player's own state also decides the text on the confirm button.
    if (charId == ownCharId()) drawBottom();
}

void onStartMultiBattle(const mb::Room& room) { main::onEnterMultiBattleRoomSucceed(room); }

void onGetTeamInfo(std::int64_t charId, const Json& slaveCharId1, const Json& slaveCharId2,
                   const Json& teamInfo, const Json& badgeList) {
    // Comes before the test, so that an answer arriving after the lobby has closed still takes the
    // spinner away.
    popup::closeSpinner(true);
    if (!isOpen()) return;
    showCard(Card::other);
    Lobby& l = *lobby();
    if (!l.cardPages) return;
    l.cardCharId = charId;
    const auto idOf = [](const Json& v) { return v.is_number_integer() ? v.get<std::int64_t>() : 0; };
    // The badge map's keys arrive as text: read once as numbers.
    auto badges = std::make_shared<std::map<std::int64_t, Json>>();
    if (badgeList.is_object()) {
        for (const auto& [key, badge] : badgeList.items()) {
            char* end = nullptr;
            const long long id = std::strtoll(key.c_str(), &end, 10);
            // The whole key must be a number: "12" becomes 12, while for "12a" end stops at the
            // 'a' and the badge is skipped. An empty key would pass the test on end, so it is
            // checked separately.
            if (key.empty() || *end != '\0') {
                core::print("multiBattle lobby: badge key " + key + " is not a number");
                continue;
            }
            (*badges)[id] = badge;
        }
    }
    const Json slots = teamInfo.is_object() ? teamInfo.value("badgeList", Json::array()) : Json::array();
    // Another player's card has this one page and no listener, so swiping it sends nothing. The
    // lambda shares the badge map, which keeps the pointers it returns valid while the page is
    // built.
    NodePtr page = squadPage({idOf(slaveCharId1), idOf(slaveCharId2)}, slots,
                             [badges](std::int64_t id) -> const Json* {
                                 const auto found = badges->find(id);
                                 return found == badges->end() ? nullptr : &found->second;
                             });
    if (auto layout = std::dynamic_pointer_cast<ui::Layout>(page)) l.cardPages->addPage(layout);
}

void onUserResetTeam(std::int64_t charId, std::int64_t teamId) {
    if (!isOpen()) return;
    for (auto& [seat, player] : module().room.playerList) {
        // Only the record needs the change: the row's info button reads the squad from it at the
        // press.
        if (player.charId == charId) player.teamId = teamId;
    }
}

void reset() {
    // Must come before the module is overwritten. Dropping an open Lobby by assignment would leave
    // its root on the page and its timer, listeners and flag as they were.
    exit();
    module() = Module{};
}

TAVO_RESET(reset);

}  // namespace scene::multiBattle::roomInfo
