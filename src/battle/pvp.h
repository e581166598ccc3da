// The arena battle: the player's badge team against another player's, which the computer plays
// on this client. The sides link in turn, the player first; after 30 turns of the player the side
// with more fighters alive, then more HP, wins. Owns the current pairing (`team1`, `team2`, kept
// from one battle to the next) and the hook through which the arena result screen receives the
// result; the battle itself lives in its battle field. Started by the arena's start answer,
// played by the battle scene (or headless by `playBothSides`, both sides by the computer, for
// the battle server), ended by the scene leaving with the report "endPvpBattle".
//
//   auto bf = pvp::playBothSides(info, fixedShuffle);   // headless: the whole battle
//   if (bf) reply(pvp::arenaOf(*bf)->succeed);
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core.h"
#include "platform/json.h"

namespace battle::pvp {

// How long the board view takes to draw a computer link: the wait before the first tile, then
// each tile in turn. The headless play spends a burst's seconds by these.
inline constexpr double cpuLinkDelay = 0.5;
inline constexpr double cpuTileSeconds = 0.1;

// The arena's own record of one battle, held by the battle field (`bf.mode.arena`) from its
// set-up on. The two JSON fields came over the wire and go back over it as they came.
struct arenaInfo {
    Json pvpId;             // the start record's id, a whole number or a text; echoed back
    int succeed = 0;        // 1 once side 1 has won
    bool reported = false;  // the report has been sent (once per battle)
    Json team1;             // the pairing's player records at the start, for the result screen
    Json team2;
};
// The arena record of a battle; nullptr for a battle of another mode.
arenaInfo* arenaOf(core::battleField& bf);
const arenaInfo* arenaOf(const core::battleField& bf);

// The current pairing's two player records (the player's and the opponent's), stored by the
// arena screen when the pairing arrives; they stay until the next pairing.
Json& team1();
Json& team2();

// The arena result screen's entry; empty: nobody takes the result.
using ResultCallBack = std::function<void(const Json& result)>;
void setResultCallBack(ResultCallBack callBack);
const ResultCallBack& resultCallBack();
void reset();  // forgets the pairing and the result hook (tests)

// One side's team data from a side record: the badge records packed from slot 1 without gaps,
// the blessing roles that are present (`roleList` may be absent), one animation request per
// badge. Nothing (printed) for a record that is not of that shape.
std::optional<role::teamData> resloveTeam(const Json& info, std::vector<role::animEntry>& animList);

// What a start record of two players gives the battle: its random sequence and its two sides.
struct startSides {
    random::Sequence sequence;
    std::vector<role::animEntry> animList;
    std::array<role::teamData, 2> teamData;  // side 1 at index 0
};
// Reads `battleRandomQue` and the side records under `keyA` (side 1) and `keyB` (side 2).
// Nothing, printed as "<what> refused: ...", when the sequence or a side does not check.
std::optional<startSides> readStartSides(const Json& info, const char* keyA, const char* keyB,
                                         const std::string& what);

// Builds the arena battle of a start record and fills its hooks; nullptr (printed) for a record
// that does not check: no pvpId, a bad sequence, a side that is not a side record or that the
// battle refuses (unknown ids, no fighter).
std::shared_ptr<core::battleField> startPvpBattle(const Json& info, bool needView);
// The arena start: builds the battle and opens the battle scene. `second` is not read.
void onStartPvpBattle(const Json& info, const Json& second);

// The round flow, the judgement at the turn limit, and the end of the battle.
void endHandler(core::battleField& bf, const std::string& roundName);
void pvpRoundEnd(core::battleField& bf);
void battleEndCallBack(core::battleField& bf);
// Sends the report once per battle, then hands the result data to the result screen.
void leaveSceneCallBack(core::battleField& bf);
// The arena result data of a battle.
Json resultData(const core::battleField& bf);

// The acting side's link turn once the board has been checked: the battle ends when the check
// ended it; otherwise a board dealt anew is shown and the side links on it in the same turn, and
// the side's moves are opened (`panelTeam`'s panel shown). The duel's turns open the same way.
void openLinkTurn(core::battleField& bf, bool boardHadLink, int64_t panelTeam);

// The computer player of side `teamId` while it is the acting side: a pending board position
// first (the middle of the board), then a ready skill, then a burst at a full gauge, then the best
// link under the arena's score, drawn by the board view (`cpuSelectEffect`) or submitted at once.
// Does nothing on the other side's turn.
void autoFunc(core::battleField& bf, int64_t teamId, const swapLogic::pathShuffle& shuffle);
// The arena's score of a link path: tile types 1 to 4 weigh the side's living fighters of that
// element, the heal tile 1 while one of them is below 70% of its maximum HP, the wildcard 1; a
// tile counts its weight once, five times when strengthened, seven more times as a bomb.
double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& path);
// Submits a move of the acting side (or of `specialTeam`) to the move pipeline.
bool netValidator(core::battleField& bf, core::battleAction& action,
                  std::optional<int64_t> specialTeam = std::nullopt);

// Plays the arena battle of a start record headless to its end, both sides by the computer with
// the given shuffle; the battle field with its outcome (`status`, `arenaOf(bf)->succeed`), or
// nullptr when the record does not check or the battle stood still (printed).
std::shared_ptr<core::battleField> playBothSides(const Json& info,
                                                 const swapLogic::pathShuffle& shuffle);
// Plays a built arena battle on from where its play list stands, both sides by the computer,
// to its end; false (printed) when it stood still before the end.
bool playToEnd(core::battleField& bf, const swapLogic::pathShuffle& shuffle);

}  // namespace battle::pvp
