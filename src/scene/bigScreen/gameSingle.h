// The practice dice table: the player alone against the computer player "会长" on a room's big
// screen, nothing staked and nothing sent to the server.
//
// Its rules, as the client applies them where it judges a round itself: the round's standing call,
// recording a call, counting the dice for a face (1s wild until a call of the round names 1), the
// verdict of an open, and the computer player's answer to a call by its strategy. Random draws
// come from the source in the State record, so tests can script them.
//
// Its screen (gameSingle_table.cpp): one instance of the shared dice table screen with its own
// table record, which deals the dice, runs the player's turn (call, open once the computer player
// has called, the call made for the player when the clock on the device runs out) and the
// computer player's (a move 3 to 6 s later), judges the open and sets up the next round. The room
// scene opens it through its practice entry and exits it when it takes the big screen away; its
// back button hands the page back to the room's table list.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/bigScreen/tableScreen.h"

namespace scene::bigScreen::gameSingle {

// A whole number from low to high, both included, drawn uniformly.
using Draw = std::function<int(int low, int high)>;
// The engine's source of cosmetic randomness (random::intIn).
Draw engineDraw();

// One seat's record at the practice table (`dicePlayer`).
struct DicePlayer {
    std::int64_t charId = 0;  // minus the seat: -1 the player, -2 the computer player
    std::string name;
    int seat = 0;
    std::vector<int> list;  // the five faces, in the order drawn
    int strategy = 1;       // 1 to 6, read for the computer player only
    int count = 0;          // written by the judge: this seat's dice that counted
};

// What the judge hands the table's end of round, in this order.
struct GameEnd {
    double time = 0;  // milliseconds
    std::int64_t winner = 0, loser = 0;
    std::vector<DicePlayer> playerInfo;
    std::string openerName, callerName;
    int lastCnt = 0, lastPoint = 0;
    int total = 0;
};

struct State {
    int userLimit = 2;  // S: several of the computer player's thresholds are multiples of it
    std::vector<DicePlayer> playerInfo;
    // The round: the standing caller (by charId), its count and face, whether a call has named 1,
    // and the lowest count the player may call next.
    std::optional<std::int64_t> lastCall;
    int lastCnt = 2;
    int lastPoint = 6;
    bool callOne = false;
    int calledCnt = 3;

    Draw draw = engineDraw();
    std::function<void(const GameEnd& end)> onGameEnd;
    std::function<double()> nowMs;  // none: the synced clock
};

// The round state as a new round starts: no standing call, S of 6, 1s wild, S + 1 to call.
void newRound(State& s);
// A call made: the standing call is the caller's, and a call of 1 ends the 1s' wildness.
void recordCall(State& s, std::int64_t callerId, int cnt, int p);
// Whether a call bids more than the standing call: a higher count, or the same count with a
// higher face. The practice table refuses a call that does not.
bool isRaise(const State& s, int cnt, int p);

// How many of the faces count for face f: f itself, and 1 while 1s are wild; each die once.
int countFor(const std::vector<int>& list, int f, bool callOne);
// Judges the open by `opener`: writes every count, then hands the verdict to onGameEnd. Nothing
// (printed) without a standing call.
void countGameResult(State& s, const DicePlayer& opener);

// The computer player's answer to the standing call c of face p: a call (count and face), or an
// open.
struct Move {
    int kind = 2;  // 1 a call, 2 an open
    int count = 0;
    int face = 0;
    bool operator==(const Move&) const = default;
};
Move countNextCall(State& s, const DicePlayer& player, int c, int p);

// ---- The practice table ----------------------------------------------------------------------

// The computer player's name, and how long it thinks before a move (whole seconds, drawn).
inline constexpr const char* kComputerName = "会长";
inline constexpr int kThinkLeast = 3, kThinkMost = 6;

struct Practice {
    tableScreen::Screen screen;  // its data and selfInfo mirror the rules' two records
    State rules;
    bool running = false;  // from the ready button to the verdict
};
Practice& practice();

// The table in the room's big-screen area; its root, or none (printed).
platform::engine::NodePtr create(const platform::engine::NodePtr& parent);
// A round set up: both seats dealt five dice and a strategy, the round state anew, the normal
// bar, the computer player seated without a head, no drink; flag true leaves the re-layout out.
void refresh(bool flag = false);
// The ready button: the round starts at once, the player to call first.
void onReady();
void onStartGame(double last, const std::vector<Json>& list, int seat, int userCnt);
// A call at the table (the player's charId -1, the computer player's -2): recorded as the standing
// call, shown, and the computer player's answer scheduled when its seat n is next.
void onUserCall(double time, std::int64_t charId, int cnt, int p, int n);
// The player's open, once the computer player has called.
void onOpen();
// The judge's verdict: the results, slower than at the networked table, with no drinks panel.
void onGameEnd(const GameEnd& end);
// The back button: the table closes and the room asks for its table list.
void onBack();
void onChangeGame();
void exit();
bool isOpen();

// As at the networked table; nothing calls them here (no server message reaches this table).
void onUserGameReady(std::int64_t charId);
void onUserGameCancaleReady(std::int64_t charId);
void onStartGameTimeout(std::int64_t time);
void onGameTimeOut();
void callOwner();
void startSelfRound(double startTime);
int getCurrectSeatByCharId(std::int64_t charId);

void reset();

}  // namespace scene::bigScreen::gameSingle
