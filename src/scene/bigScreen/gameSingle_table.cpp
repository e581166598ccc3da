// The practice table's screen: its table record for the shared dice table screen, the set-up of a
// round, both players' turns and the results. The rules it applies are in gameSingle.cpp.
#include <string>
#include <utility>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/resets.h"
#include "scene/bigScreen/gameSingle.h"
#include "scene/chat.h"
#include "scene/tool.h"

namespace scene::bigScreen::gameSingle {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace ui = tableScreen::ui;

// Number of faces drawn for a seat in deal.
constexpr int kDice = 5;
constexpr std::int64_t kUser = -1;

// The device's own clock: nothing at this table is the server's.
double nowSeconds() { return platform::engine::Director::instance().now(); }
// onUserCall, onStartGame and GameEnd take milliseconds, while the screen's clock runs in seconds.
// Second 12.5 goes out as 12500, and the shared screen divides it by 1000 again.
double nowMs() { return nowSeconds() * 1000; }

tableScreen::Screen& screen() { return practice().screen; }
State& rules() { return practice().rules; }

// Gives null while the table is closed, so callers test the result before they touch the widget.
ui::WidgetPtr at(std::string_view path) {
    return screen().root ? kit::need(screen().widget, path) : nullptr;
}
void shown(std::string_view path, bool flag) {
    if (const ui::WidgetPtr w = at(path)) w->setVisible(flag);
}

tableScreen::Player userRecord() {
    const auto& user = logic::userdata::data().UserInfo;
    tableScreen::Player self;
    self.charId = kUser;
    self.name = user.name();
    self.seat = 1;
    self.sex = static_cast<int>(user.sex());
    return self;
}

// Steps 1 and 2 of a set-up: both seats dealt, the player's named after the user, the round anew.
void deal() {
    // The order of the records matters: index 0 is seat 1 with charId -1, index 1 is seat 2 with
    // charId -2. ownDice, onOpen and refresh pick the seats by these positions.
    State& r = rules();
    r.userLimit = 2;
    r.playerInfo.clear();
    for (int seat = 1; seat <= r.userLimit; ++seat) {
        DicePlayer p;
        p.charId = -seat;
        p.name = kComputerName;
        p.seat = seat;
        for (int i = 0; i < kDice; ++i) p.list.push_back(r.draw(1, 6));
        p.strategy = r.draw(1, 6);
        r.playerInfo.push_back(std::move(p));
    }
    const tableScreen::Player self = userRecord();
    // The loop gave both seats the computer player's name, so seat 1 is renamed here.
    r.playerInfo[0].name = self.name;
    newRound(r);

    // The screen gets its own seat records without dice or strategy.
    tableScreen::DiceTable table;
    table.userLimit = r.userLimit;
    for (const DicePlayer& p : r.playerInfo) {
        tableScreen::Player seated;
        seated.charId = p.charId;
        seated.name = p.name;
        seated.seat = p.seat;
        if (p.charId == kUser) seated.sex = self.sex;
        table.playerInfo.push_back(std::move(seated));
    }
    screen().data = std::move(table);
    screen().selfInfo = self;
}

std::vector<Json> ownDice() {
    std::vector<Json> list;
    for (int f : rules().playerInfo.at(0).list) list.emplace_back(f);
    return list;
}

// The player's call, from the call button, the picker or the clock: only a raise is taken.
void userCalls(std::int64_t cnt, std::int64_t p) {
    // While the player's own call stands it is the computer player's turn, so a further call is
    // dropped. Before the first call lastCall is empty, which does not equal kUser, so that call
    // passes.
    if (!practice().running || rules().lastCall == kUser) return;
    if (!isRaise(rules(), static_cast<int>(cnt), static_cast<int>(p))) {
        core::print("practice table: a call that does not raise the standing call refused", cnt, p);
        return;
    }
    onUserCall(nowMs(), kUser, static_cast<int>(cnt), static_cast<int>(p), 2);
}

// The clock reached 0 on the player's turn: the call the wheels or the last call offer is made,
// and never one that does not raise.
void onExpired() {
    tableScreen::Screen& s = screen();
    if (!practice().running || rules().lastCall == kUser) return;
    tableScreen::hideCallUp(s);
    // With 3 of face 4 standing, a choice of 3 of face 2 is no raise, so 4 of face 4 is called
    // instead.
    if (!isRaise(rules(), static_cast<int>(s.PointCnt), static_cast<int>(s.Point))) {
        s.PointCnt = rules().lastCnt + 1;
        s.Point = rules().lastPoint;
    }
    userCalls(s.PointCnt, s.Point);
}

// The computer player in seat n answers the standing call cnt of face p.
void computerMove(int n, int cnt, int p) {
    State& r = rules();
    // This runs seconds after it was scheduled, so the round and the seat are checked again.
    if (!practice().running || n < 1 || n > static_cast<int>(r.playerInfo.size())) return;
    const DicePlayer player = r.playerInfo[static_cast<std::size_t>(n - 1)];
    const Move move = countNextCall(r, player, cnt, p);
    if (move.kind == 1) {
        // The turn passes to the next seat and wraps at the last: seat 2 of 2 gives 2 % 2 + 1 = 1,
        // the player.
        onUserCall(nowMs(), player.charId, move.count, move.face, n % r.userLimit + 1);
        return;
    }
    AudioEngine::playEffect("dhs/girl/open");
    countGameResult(r, player);
}

tableScreen::Table practiceTable() {
    tableScreen::Table t;
    t.call = userCalls;
    t.open = onOpen;
    t.ready = onReady;
    t.back = onBack;
    t.expired = onExpired;
    t.clock = nowSeconds;
    t.gameStatus = [](bool running) { scene::chat::state().gameStatus = running; };
    t.floatChat = scene::chat::onFloatChat;
    t.allTouchEnable = scene::chat::AllTouchEnable;
    // The shared screen calls this in place of its own refresh, with true on opening and with
    // false after the results, so each new round is dealt here.
    t.setUp = [](bool flag) { refresh(flag); };
    // The picker asks this for the pair its wheels rest on and dims the call button when the
    // answer is no.
    t.mayCall = [](std::int64_t cnt, std::int64_t p) {
        return isRaise(rules(), static_cast<int>(cnt), static_cast<int>(p));
    };
    t.practice = true;
    return t;
}

}  // namespace

Practice& practice() {
    static Practice p;
    return p;
}

platform::engine::NodePtr create(const platform::engine::NodePtr& parent) {
    Practice& p = practice();
    p.running = false;
    // The callbacks have to be in place before tableScreen::create, which already runs setUp and
    // so deals the first round.
    p.screen.table = practiceTable();
    p.rules.nowMs = nowMs;
    p.rules.onGameEnd = onGameEnd;
    // The screen opens on a table and an own seat; its set-up deals them anew.
    p.screen.data = tableScreen::DiceTable{};
    p.screen.data->userLimit = 2;
    p.screen.selfInfo = userRecord();
    return tableScreen::create(p.screen, parent);
}

void refresh(bool flag) {
    tableScreen::Screen& s = screen();
    if (!s.root) return;
    deal();
    tableScreen::setBottom(s, 2);
    if (const auto caption = std::dynamic_pointer_cast<ui::ImageView>(at("bottom_normal_bar/read_bg/img")))
        caption->loadTexture("bigScreen/text005.png");
    if (const ui::WidgetPtr button = at("bottom_normal_bar/read_bg/read_btn")) button->setTouchEnabled(true);
    shown("bottom_normal_bar/owner_btn", false);

    // With the player in seat 1 of 2, seat 2 is the first one after it and lands in slot 2, the
    // single entry of the two-seat map.
    const int slot = tableScreen::getCurrectSeat(s, 2);
    // createRole overwrites the slot's record without taking the old copy off the tab, so a
    // leftover seat is removed first.
    if (const auto old = s.Role.find(slot); old != s.Role.end()) {
        tableScreen::remove(old->second);
        s.Role.erase(old);
    }
    tableScreen::createRole(s, slot, s.data->playerInfo.at(1));

    shown("bear_bg", false);
    if (const ui::WidgetPtr w = at("top/tabid")) w->setText("个人场");
    if (const ui::WidgetPtr w = at("top/member_num")) w->setText(std::to_string(s.data->userLimit) + "人场");
    if (const ui::WidgetPtr w = at("top/bear")) w->setText("酒水:无");
    if (!flag)
        if (const auto layout = std::dynamic_pointer_cast<ui::Layout>(s.root)) layout->doLayout();
}

void onReady() {
    if (!isOpen() || practice().running) return;
    tool::buttonSound("releaseUp", "system_51");
    // Seat 1 begins. The two seats passed on also make the picker's counts start at 2 + 1 = 3.
    onStartGame(nowMs(), ownDice(), 1, rules().userLimit);
}

void onStartGame(double last, const std::vector<Json>& list, int seat, int userCnt) {
    if (!isOpen()) return;
    // Set before the clock starts, because userCalls and onExpired ignore everything while no
    // round is running.
    practice().running = true;
    tableScreen::roundStart(screen(), last, list, seat, userCnt);
}

void onUserCall(double time, std::int64_t charId, int cnt, int p, int n) {
    tableScreen::Screen& s = screen();
    if (!s.root) return;
    // Recorded before it is shown, so the picker and an expiring clock compare later choices with
    // this call and not with the one before it.
    recordCall(rules(), charId, cnt, p);
    tableScreen::userCall(s, time, charId, cnt, p, n);
    // When the next seat is the player's own, the computer player has just called, and the table
    // waits for a button or the clock.
    if (n == s.selfInfo->seat) return;
    const double delay = rules().draw(kThinkLeast, kThinkMost);
    // The answer hangs on the root, so onGameEnd and exit cancel it together with the root's other
    // actions.
    s.root->runAction(action::sequence(
        {action::delay(delay), action::callFunc([n, cnt, p] { computerMove(n, cnt, p); })}));
}

void onOpen() {
    // canOpen is off from the start of a round and after the player's own call; a call by the
    // other seat turns it on.
    if (!isOpen() || !practice().running || !screen().canOpen) return;
    countGameResult(rules(), rules().playerInfo.at(0));
}

void onGameEnd(const GameEnd& end) {
    tableScreen::Screen& s = screen();
    if (!s.root) return;
    practice().running = false;
    // A pending move, voice clip or clock tick of the round ends with it.
    s.root->stopAllActions();
    // The clock's ticks run on the label itself, so stopping the root's actions does not reach
    // them.
    if (const ui::WidgetPtr label = at("top/time")) label->stopAllActions();
    tableScreen::EndPlane plane;
    for (const DicePlayer& p : end.playerInfo) {
        tableScreen::DiceResultRow row;
        row.charId = p.charId;
        row.count = p.count;
        for (int f : p.list) row.list.emplace_back(f);
        plane.allPlayer.push_back(std::move(row));
    }
    plane.win = end.winner;
    plane.lose = end.loser;
    // callName is the player who opened, beCallName the one whose call was opened.
    plane.callName = end.openerName;
    plane.beCallName = end.callerName;
    plane.callCnt = end.lastCnt;
    plane.callPoint = end.lastPoint;
    plane.cnt = end.total;
    tableScreen::roundEnd(s, plane);
}

void onBack() {
    exit();
    scene::chat::initRoomList(false, true);
}

void onChangeGame() {}

void exit() {
    practice().running = false;
    tableScreen::exit(screen());
}

bool isOpen() { return tableScreen::isOpen(screen()); }

void onUserGameReady(std::int64_t charId) {
    // A slot of 0 means that no seat has this id, and the test then skips the call.
    if (const int slot = getCurrectSeatByCharId(charId)) tableScreen::ready(screen().Role[slot], true);
}
void onUserGameCancaleReady(std::int64_t charId) {
    if (const int slot = getCurrectSeatByCharId(charId)) tableScreen::ready(screen().Role[slot], false);
}
void onStartGameTimeout(std::int64_t time) {
    tableScreen::Screen& s = screen();
    const ui::WidgetPtr label = at("top/time");
    if (!label) return;
    if (time < 0) {
        label->stopAllActions();
        label->setVisible(false);
        return;
    }
    // Without a bar, tick leaves the ring and the face pictures alone and counts on the label
    // only. The time is a deadline in milliseconds: 90000 becomes second 90.
    s.loading.reset();
    tableScreen::startTimeHanler(s, static_cast<double>(time) / 1000);
}
void onGameTimeOut() { core::print("practice table: onGameTimeOut"); }
void callOwner() { tableScreen::callOwner(screen()); }
void startSelfRound(double startTime) { tableScreen::startSelfRound(screen(), startTime); }
int getCurrectSeatByCharId(std::int64_t charId) {
    for (const auto& [slot, view] : screen().Role)
        if (view.data.charId == charId) return slot;
    return 0;
}

void reset() {
    Practice& p = practice();
    // The screen closes first; the new State then drops the round and the callbacks, which create
    // sets again.
    tableScreen::reset(p.screen);
    p.rules = State{};
    p.running = false;
}

TAVO_RESET(reset);

}  // namespace scene::bigScreen::gameSingle
