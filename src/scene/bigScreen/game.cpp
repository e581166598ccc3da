/*
 * Server messages arrive as raw JSON argument lists; the handlers here record them, check them,
 * and only then change the one Screen kept in state(). Presses and the clock go the other way,
 * through the hooks built in networkedTable() and on to move(), which addresses the current room.
 * The message handlers rely on an open screen having both data and selfInfo, so setData and
 * setSelfInfo come before create. Handlers that start, restart or end a turn call endChecks first,
 * so that a time-out check still pending from the earlier turn finds its series number outdated.
 */
#include "scene/bigScreen/game.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/popup.h"
#include "common/template/templateRow.h"
#include "logic/roomAction.h"
#include "logic/shader.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/chat.h"

namespace scene::bigScreen::game {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
using tableScreen::Player;
using tableScreen::Screen;

// A clock at 0 asks the server to judge the turn at most this often in a row, once a second.
constexpr int kChecksInSeries = 5;

struct GameState {
    // Holds messages that were ignored or refused too, since receive stores them before any test;
    // only reset empties it.
    std::vector<Received> received;
    tableScreen::Screen screen;
    // Each restart or stop of the clock opens a new generation; a pending check of an older one
    // does nothing.
    int checkSeries = 0;
};

// A function-local static is built on first use, so the state exists whenever a handler or the
// reset first asks for it.
GameState& state() {
    static GameState s;
    return s;
}

void receive(const char* name, const std::vector<Json>& args) {
    core::print(name, args.size());
    state().received.push_back({name, args});
}

// ---- Checking a message ---------------------------------------------------------------------------

std::optional<std::int64_t> whole(const std::vector<Json>& args, std::size_t i) {
    // An index past the end gives nullopt, just as a wrong type does, so handlers can read every
    // position first and judge the message in one condition afterwards.
    return i < args.size() ? common::template_::wholeNumber(args[i]) : std::nullopt;
}
// Seats count from 1: with a userLimit of 5, seats 1 to 5 pass and 0 or 6 fail. Without a table
// record nothing passes. The handlers also use it for player counts, which have the same range.
bool seatOk(std::int64_t seat) {
    const Screen& s = state().screen;
    return s.data && seat >= 1 && seat <= s.data->userLimit;
}
// A hand is exactly five dice, each a whole number from 1 to 6: [1,1,3,6,2] passes, while four
// dice or a 0 among them fail the whole hand.
bool facesOk(const Json& list) {
    if (!list.is_array() || list.size() != 5) return false;
    return std::all_of(list.begin(), list.end(), [](const Json& f) {
        const auto face = common::template_::wholeNumber(f);
        return face && *face >= 1 && *face <= 6;
    });
}
// A message that fails its check changes nothing; the print says which and why.
bool refused(const char* name, const std::vector<Json>& args, const char* why) {
    core::print(std::string("dice table: ") + name + " ignored, " + why, Json(args));
    return true;
}
// Table messages matter only while the table screen is open.
bool closed() { return !tableScreen::isOpen(state().screen); }

// ---- Moves ----------------------------------------------------------------------------------------

std::optional<std::int64_t> roomId(const char* what) {
    // The room is read anew for each request and not kept, so a move goes to the room that is
    // current when it is sent.
    const auto& room = logic::userdata::data().currentRoom;
    if (!room) {
        core::print(std::string("dice table: ") + what + " without a current room, not sent");
        return std::nullopt;
    }
    return room->id;
}

void move(Json record) {
    const std::string name = record.value("action", "");
    if (const auto id = roomId(name.c_str())) logic::roomAction::gameAction(*id, record);
}

// The cast gives null when the node is missing or is no ImageView; the old caption then stays.
void caption(const char* file) {
    if (const auto image = std::dynamic_pointer_cast<tableScreen::ui::ImageView>(
            scene::kit::need(state().screen.widget, "bottom_normal_bar/read_bg/img")))
        image->loadTexture(file);
}

// The owner's press starts the game; for anyone else it toggles between ready and cancelReady.
// Readyflag and the caption change at the press, without waiting for an answer, while the mark on
// a seat changes only when the readiness message arrives.
void onReadyPress() {
    Screen& s = state().screen;
    if (s.OwnFlag) {
        move({{"action", "startGame"}});
    } else if (!s.Readyflag) {
        move({{"action", "ready"}});
        s.Readyflag = true;
        caption("bigScreen/text008.png");
    } else {
        move({{"action", "cancelReady"}});
        s.Readyflag = false;
        caption("bigScreen/text006.png");
    }
}

// ---- Turn clock's time-out checks -----------------------------------------------------------------

// Any restart or stop of the clock ends the running series of checks.
void endChecks() { ++state().checkSeries; }

// One link of a chain that schedules itself. With the limit at 5, requests go out with sent 0 to
// 4, one second apart; the link that gets sent 5 only prints and ends the chain.
void check(int series, int sent) {
    GameState& g = state();
    // The scheduled callback carries the series number it was created under. Once endChecks has
    // raised the counter it no longer matches, so nothing has to be unscheduled from the root.
    if (series != g.checkSeries || closed()) return;
    if (sent == kChecksInSeries) {
        core::print("dice table: the turn's time-out checks went unanswered", kChecksInSeries);
        return;
    }
    move({{"action", "timeOutCheck"}});
    g.screen.root->runAction(action::sequence(
        {action::delay(1), action::callFunc([series, sent] { check(series, sent + 1); })}));
}

// The clock reached 0: a new series at once.
void onExpired() {
    // Raising the counter before reading it gives this chain a number of its own: if series 3 is
    // still pending, the new chain runs as 4 and the old one stops at its next link. Without it,
    // two chains would send side by side.
    endChecks();
    check(state().checkSeries, 0);
}

// The clock label hidden and stopped, and no checks.
void stopClock() {
    endChecks();
    if (const auto label = scene::kit::need(state().screen.widget, "top/time")) {
        label->stopAllActions();
        label->setVisible(false);
    }
}

// ---- Leaving --------------------------------------------------------------------------------------

void leave() {
    // Without a current room nothing is sent, but the screen still closes and the room list still
    // opens, so the player is not held at the table.
    if (const auto id = roomId("leaving the table")) logic::roomAction::exitGame(*id);
    exit();
    scene::chat::initRoomList(false, true);
}

// Back between rounds: the player declares ready anew; one who cannot pay must leave.
void onBackAtTable(bool nomoney) {
    Screen& s = state().screen;
    // With the flag cleared, the next press of a player who is not the owner sends ready and not
    // cancelReady.
    s.Readyflag = false;
    if (!nomoney) return;
    popup::MessageBox box;
    box.okStr = "离开";
    box.okFunc = [] { leave(); };
    popup::messageBox("亲~您拥有的钻石或金币不足以进行下一场游戏，请补给后再来哦~", std::move(box));
}

// Role is keyed by display slot, so finding a character means a walk through the views. The
// pointer refers into Role: use it at once and do not keep it across an erase or a rebuild.
tableScreen::SeatView* viewOf(std::int64_t charId) {
    for (auto& [slot, view] : state().screen.Role)
        if (view.data.charId == charId) return &view;
    return nullptr;
}

}  // namespace

// ---- Table messages -------------------------------------------------------------------------------

void onUserEnterGameRoom(const std::vector<Json>& args) {
    receive("onUserEnterGameRoom", args);
    if (closed()) return;
    Screen& s = state().screen;
    const std::optional<Player> p = args.empty() ? std::nullopt : tableScreen::playerOf(args[0]);
    if (!p) {
        refused("onUserEnterGameRoom", args, "no player record");
        return;
    }
    // The player's own entry is skipped; that seat record comes through setSelfInfo.
    if (p->charId == s.selfInfo->charId) return;
    if (!seatOk(p->seat)) {
        refused("onUserEnterGameRoom", args, "a seat outside the table");
        return;
    }
    // The message names a seat of the table, while Role is keyed by the slot on this player's
    // screen; getCurrectSeat translates, and a result below 1 means there is no slot to draw in.
    const int slot = tableScreen::getCurrectSeat(s, p->seat);
    if (slot < 1) {
        refused("onUserEnterGameRoom", args, "a seat not shown");
        return;
    }
    // Whoever still occupies the slot is taken off the screen and out of Role before the newcomer
    // is drawn, so one slot never holds two views.
    if (const auto old = s.Role.find(slot); old != s.Role.end()) {
        tableScreen::remove(old->second);
        s.Role.erase(old);
    }
    tableScreen::createRole(s, slot, *p);
    auto& players = s.data->playerInfo;
    // Dropping records that match either the character or the seat keeps one record for each of
    // them. This list must stay in step with Role, because onChangeGameOwner throws the views away
    // and redraws the seats from the table's record.
    std::erase_if(players, [&](const Player& q) { return q.charId == p->charId || q.seat == p->seat; });
    players.push_back(*p);
}

void onUserExitGameRoom(const std::vector<Json>& args) {
    receive("onUserExitGameRoom", args);
    if (closed()) return;
    Screen& s = state().screen;
    const Json record = args.empty() ? Json() : args[0];
    const auto charId = common::template_::wholeField(record, "charId");
    const auto seat = common::template_::wholeField(record, "seat");
    if (!charId || !seat || !seatOk(*seat)) {
        refused("onUserExitGameRoom", args, "no whole character id or a seat outside the table");
        return;
    }
    // The record is removed by character id, the view by the slot of the seat. Each removal
    // tolerates a missing entry, so an exit for somebody already gone changes nothing.
    std::erase_if(s.data->playerInfo, [&](const Player& q) { return q.charId == *charId; });
    const int slot = tableScreen::getCurrectSeat(s, static_cast<int>(*seat));
    if (const auto view = s.Role.find(slot); view != s.Role.end()) {
        tableScreen::remove(view->second);
        s.Role.erase(view);
    }
}

void onChangeGameOwner(const std::vector<Json>& args) {
    receive("onChangeGameOwner", args);
    if (closed()) return;
    const auto owner = whole(args, 0);
    if (!owner) {
        refused("onChangeGameOwner", args, "no whole character id");
        return;
    }
    Screen& s = state().screen;
    s.data->ownerId = *owner;
    // The seats are rebuilt from the table's record: only the new owner shows the mark.
    for (auto& [slot, view] : s.Role) tableScreen::remove(view);
    s.Role.clear();
    tableScreen::refresh(s);
}

namespace {
// A player's readiness: the mark on that player's seat.
void readiness(const char* name, const std::vector<Json>& args, bool flag) {
    // The message name is passed in so that the record and any refusal carry the name that really
    // arrived, although two messages share this body.
    receive(name, args);
    if (closed()) return;
    const auto charId = whole(args, 0);
    if (!charId) {
        refused(name, args, "no whole character id");
        return;
    }
    // A character without a seat view is passed over silently. Readyflag is not touched here; it
    // belongs to the player's own presses and to the return between rounds.
    if (tableScreen::SeatView* view = viewOf(*charId)) tableScreen::ready(*view, flag);
}
}  // namespace

void onUserGameReady(const std::vector<Json>& args) { readiness("onUserGameReady", args, true); }
void onUserGameCancaleReady(const std::vector<Json>& args) {
    readiness("onUserGameCancaleReady", args, false);
}

void onStartGameTimeout(const std::vector<Json>& args) {
    receive("onStartGameTimeout", args);
    if (closed()) return;
    const auto time = whole(args, 0);
    // The value is in milliseconds, with -1 as the one permitted negative: it stops the clock. 0
    // is a valid time, and -2 is refused.
    if (!time || (*time < 0 && *time != -1)) {
        refused("onStartGameTimeout", args, "no time");
        return;
    }
    if (*time == -1) {
        stopClock();
        return;
    }
    Screen& s = state().screen;
    endChecks();
    s.loading.reset();  // the countdown drives only the label
    // startTimeHanler is given seconds here: 15000 becomes 15.0.
    tableScreen::startTimeHanler(s, static_cast<double>(*time) / 1000);
}

void onStartGame(const std::vector<Json>& args) {
    receive("onStartGame", args);
    if (closed()) return;
    const auto last = whole(args, 0), seat = whole(args, 2), count = whole(args, 3);
    // The order matters: the size is tested before args[1] is touched, and each optional before it
    // is dereferenced. The player count goes through seatOk because it too must lie between 1 and
    // userLimit.
    if (!last || args.size() < 2 || !facesOk(args[1]) || !seat || !seatOk(*seat) || !count ||
        !seatOk(*count)) {
        refused("onStartGame", args, "a time, five faces, a seat and a player count wanted");
        return;
    }
    endChecks();
    // The time is handed over undivided, unlike in onStartGameTimeout, where it is turned into
    // seconds first. The same goes for the times given to userCall.
    tableScreen::roundStart(state().screen, static_cast<double>(*last), args[1].get<std::vector<Json>>(),
                            static_cast<int>(*seat), static_cast<int>(*count));
}

void onUserCall(const std::vector<Json>& args) {
    receive("onUserCall", args);
    if (closed()) return;
    const auto time = whole(args, 0), charId = whole(args, 1), cnt = whole(args, 2), point = whole(args, 3),
               seat = whole(args, 4);
    // Only the form of a call is checked: a count of 0 passes, a face of 0 or 7 does not. Whether
    // the call beats the previous one is not tested here.
    if (!time || !charId || !cnt || *cnt < 0 || !point || *point < 1 || *point > 6 || !seat ||
        !seatOk(*seat)) {
        refused("onUserCall", args, "a time, a caller, a count, a face and a seat wanted");
        return;
    }
    endChecks();
    tableScreen::userCall(state().screen, static_cast<double>(*time), *charId, *cnt, *point,
                          static_cast<int>(*seat));
}

void onGameEnd(const std::vector<Json>& args) {
    receive("onGameEnd", args);
    if (closed()) return;
    namespace tpl = common::template_;
    // Names are optional: a missing or non-string element becomes an empty string and does not
    // fail the message.
    const auto text = [&](std::size_t i) {
        return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : std::string();
    };
    // Accepts true or any number other than 0; a missing element, null or a string counts as
    // false.
    const auto flag = [&](std::size_t i) {
        return i < args.size() && (args[i] == Json(true) || (args[i].is_number() && args[i] != Json(0)));
    };
    tableScreen::EndPlane end;
    const auto win = whole(args, 1), lose = whole(args, 2), callCnt = whole(args, 6),
               callPoint = whole(args, 7), cnt = whole(args, 8);
    // Reading starts with the size test, so args[3] is touched only when it exists. At most five
    // rows are accepted, and an empty list passes.
    bool sound = win && lose && callCnt && callPoint && cnt && args.size() > 3 && args[3].is_array() &&
                 args[3].size() <= 5;
    if (sound) {
        // One bad row fails the whole message. The rows gathered so far sit in the local end, so
        // the screen has not changed when the message is refused.
        for (const Json& row : args[3]) {
            const auto charId = tpl::wholeField(row, "charId"), count = tpl::wholeField(row, "count");
            if (!charId || !count || !facesOk(row.value("list", Json()))) {
                sound = false;
                break;
            }
            end.allPlayer.push_back({*charId, *count, row["list"].get<std::vector<Json>>()});
        }
    }
    if (!sound) {
        refused("onGameEnd", args, "a winner, a loser, result rows and whole counts wanted");
        return;
    }
    end.win = *win;
    end.lose = *lose;
    end.callName = text(4);
    end.beCallName = text(5);
    end.callCnt = *callCnt;
    end.callPoint = *callPoint;
    end.cnt = *cnt;
    // Elements 9 and 10 are not read. A message that stops before 11 leaves both flags false.
    end.leave = flag(11);
    end.nomoney = flag(12);

    Screen& s = state().screen;
    endChecks();
    // The opener's clip plays on the other clients; the player's own played at the press.
    for (const auto& [slot, view] : s.Role)
        if (!end.callName.empty() && view.data.name == end.callName)
            AudioEngine::playEffect(std::string("dhs/") + (view.data.sex == 1 ? "man" : "girl") + "/open");
    tableScreen::roundEnd(s, end);
}

// Only recorded; the screen does not change.
void onGameTimeOut(const std::vector<Json>& args) { receive("onGameTimeOut", args); }

void onResumeGame(const std::vector<Json>& args) {
    receive("onResumeGame", args);
    if (closed()) return;
    // With eight values guaranteed, args[1] can be indexed in the checks below without a size test
    // of its own.
    if (args.size() < 8) {
        refused("onResumeGame", args, "fewer than eight values");
        return;
    }
    const auto last = whole(args, 0), userCnt = whole(args, 2), caller = whole(args, 3),
               callCnt = whole(args, 4), callPoint = whole(args, 5), lastAction = whole(args, 6),
               seat = whole(args, 7);
    if (!last || !facesOk(args[1]) || !userCnt || !seatOk(*userCnt) || !caller || !callCnt ||
        *callCnt < 0 || !callPoint || *callPoint < 1 || *callPoint > 6 || !lastAction || !seat ||
        !seatOk(*seat)) {
        refused("onResumeGame", args, "a time, five faces, counts, a caller, a face and a seat wanted");
        return;
    }
    Screen& s = state().screen;
    endChecks();
    if (s.table.gameStatus) s.table.gameStatus(true);
    // The replayed call below restarts the clock from the last action; the round's start time
    // alone would run out at once and send a check for a turn already judged.
    s.lastTime = static_cast<double>(*last) / 1000;
    // The count of players in the round comes from the message and can be smaller than the table's
    // userLimit.
    s.curUserCnt = static_cast<int>(*userCnt);
    s.calledCnt = *callCnt;
    s.canOpen = false;
    tableScreen::setBottom(s, 1);
    // The buttons are switched off for everybody first and come back on below only if the turn's
    // seat is the player's own.
    tableScreen::setGameBtnEnabled(s, false);
    for (auto& [slot, view] : s.Role) tableScreen::ready(view, false);
    if (const auto layout = std::dynamic_pointer_cast<tableScreen::ui::Layout>(s.root)) layout->doLayout();
    tableScreen::setNumPlane(s, args[1].get<std::vector<Json>>(), true);
    tableScreen::setLoading(s, static_cast<int>(*seat));
    if (*seat == s.selfInfo->seat) {
        tableScreen::setGameBtnEnabled(s, true);
        // setGameBtnEnabled has just switched the game buttons on, so the open button has to be
        // darkened and closed to touch after it, not before.
        if (const auto open = scene::kit::need(s.widget, "bottom_game_bar/open_bg/open_btn")) {
            open->setBright(false);
            open->setTouchEnabled(false);
        }
        // Starting values for the player's own choice, set before the call is replayed: with five
        // players, six dice showing 6.
        s.PointCnt = *userCnt + 1;
        s.Point = 6;
    }
    // Keep this last: the standing call is played onto the dice, buttons and turn prepared above,
    // with the time of the last action and not the round's start.
    tableScreen::userCall(s, static_cast<double>(*lastAction), *caller, *callCnt, *callPoint,
                          static_cast<int>(*seat));
}

// 0 can stand for "no view" because display slots begin at 1; onUserEnterGameRoom refuses anything
// lower.
int getCurrectSeatByCharId(std::int64_t charId) {
    for (const auto& [slot, view] : state().screen.Role)
        if (view.data.charId == charId) return slot;
    return 0;
}

namespace {
// The 0 test must come before Role[slot], since indexing a map with a missing key adds an empty
// entry. A bad id and a character who is not shown both end there.
void headShader(const std::vector<Json>& args, const char* key) {
    const auto charId = whole(args, 0);
    const int slot = charId ? getCurrectSeatByCharId(*charId) : 0;
    if (slot == 0) return;
    if (const auto& image = state().screen.Role[slot].image) image->setShaderKey(key);
}
}  // namespace

void onUserDisconnectInGame(const std::vector<Json>& args) {
    headShader(args, logic::shader::ShaderPositionTextureGray);
}
void onUserReconnectInGame(const std::vector<Json>& args) {
    headShader(args, logic::shader::ShaderPositionTextureColor);
}

// What the networked table supplies: its moves go to the server under the room's id, and the
// room's services are the room scene's.
tableScreen::Table networkedTable() {
    // Each hook reads the state when it is called, not when the table is built, so the result can
    // be made before any screen exists.
    tableScreen::Table t;
    t.call = [](std::int64_t count, std::int64_t face) {
        move({{"action", "call"}, {"cnt", count}, {"point", face}});
    };
    t.open = [] { move({{"action", "open"}}); };
    t.ready = onReadyPress;
    t.back = leave;
    t.expired = onExpired;
    t.loadHead = [](const tableScreen::ui::WidgetPtr& image, std::int64_t charId, bool tappable) {
        // The room loads the head and makes a tap open the player's card; a head that takes no
        // tap waits for the room's own picture loading.
        if (tappable) scene::chat::checkDownload(image, charId);
    };
    t.drinksPanel = true;
    t.backAtTable = onBackAtTable;
    // getSyncedTime counts in seconds, the unit that lastTime is kept in after its division by
    // 1000.
    t.clock = [] { return core::getSyncedTime(); };
    t.gameStatus = [](bool running) { scene::chat::state().gameStatus = running; };
    t.floatChat = scene::chat::onFloatChat;
    t.allTouchEnable = scene::chat::AllTouchEnable;
    return t;
}

// Only stores the parsed record; what is on screen changes with the next refresh.
void setData(const Json& table) { state().screen.data = tableScreen::tableOf(table); }
void refresh(bool flag) { tableScreen::refresh(state().screen, flag); }
void setSelfInfo(const Json& selfInfo) { state().screen.selfInfo = tableScreen::playerOf(selfInfo); }

platform::engine::NodePtr create(const platform::engine::NodePtr& parent, tableScreen::Table table) {
    tableScreen::Screen& s = state().screen;
    // The hooks are in place before the screen is built, so it can use them while building.
    // Raising the series also silences checks left over from an earlier screen.
    s.table = std::move(table);
    endChecks();
    return tableScreen::create(s, parent);
}
void exit() {
    endChecks();
    tableScreen::exit(state().screen);
}
tableScreen::Screen& screen() { return state().screen; }

// Handlers are found by these strings, so a key must keep the message's exact spelling,
// onUserGameCancaleReady included. The table is built once, and the returned reference stays
// valid.
const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onUserEnterGameRoom", &onUserEnterGameRoom},
        {"onUserExitGameRoom", &onUserExitGameRoom},
        {"onStartGame", &onStartGame},
        {"onChangeGameOwner", &onChangeGameOwner},
        {"onUserGameReady", &onUserGameReady},
        {"onUserGameCancaleReady", &onUserGameCancaleReady},
        {"onGameEnd", &onGameEnd},
        {"onUserCall", &onUserCall},
        {"onGameTimeOut", &onGameTimeOut},
        {"onStartGameTimeout", &onStartGameTimeout},
        {"onResumeGame", &onResumeGame},
    };
    return table;
}

const std::vector<Received>& received() { return state().received; }

void reset() {
    GameState& s = state();
    tableScreen::reset(s.screen);
    s.received.clear();
    s.checkSeries = 0;
}

TAVO_RESET(reset);

}  // namespace scene::bigScreen::game
