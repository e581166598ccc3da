// The real-time duel: two players of a room fight with their badge teams, each client running the
// same battle from the same start record. Each client plays its own side: its moves go to the
// game server (`pushPKAction`) before they apply; the opponent's moves come back relayed
// (`onPushPKAction`) and join the battle's queue, applied where the battle waits for them. The
// sides link in turn against a turn timer until one side is wiped out; each client reports the
// winner (`endPkBattle`). Owns the seam that names the local player's character id; the battle
// lives in its battle field, which keeps the id it started with.
//
// A turn whose countdown runs out is closed by the acting side's own client only, with an empty
// move that is sent like any other, so both battles stay alike however late it arrives. The other
// client waits past the countdown for `turnWatchdogSlackSeconds`; an opponent silent that long has
// gone, and the duel ends as disconnected (no winner).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/core.h"
#include "platform/json.h"

namespace battle::pk {

// The duel's own record of one battle, held by the battle field (`bf.mode.duel`).
struct duelInfo {
    int64_t localCharId = 0;   // the player this client plays
    int64_t remoteCharId = 0;  // the opponent, whose relayed moves the battle takes
    int64_t winner = 0;        // the winner's character id once the duel has ended; 0: none
    bool reported = false;     // the report has been sent (once per duel)
};
// The duel record of a battle; nullptr for a battle of another mode.
duelInfo* duelOf(core::battleField& bf);
const duelInfo* duelOf(const core::battleField& bf);

// The local player's character id (the player record's `id`); the client installs it at start.
using LocalCharId = std::function<std::optional<int64_t>()>;
void setLocalCharId(LocalCharId localCharId);
const LocalCharId& installedLocalCharId();
void reset();  // forgets the seam (tests)

// Builds the duel of a start record for the player `localCharId` and fills its hooks, its first
// command the loading handshake; nullptr (printed) for a record that does not check (no whole
// `roleIdA`/`roleIdB`, a bad sequence, a side that is not a side record or that the battle
// refuses).
std::shared_ptr<core::battleField> startPkBattle(const Json& info, int64_t localCharId,
                                                 bool needView);
// The duel start: builds the battle for the installed local id, registers the two message
// handlers for it (replacing those of an earlier duel) and opens the battle scene.
void onStartPk(const Json& charId, const Json& info);
void onStartPKBattle(const Json& info, const Json& charId);

// The mode's sender: every local move goes to the server, without its side.
bool netSender(core::battleField& bf, int64_t teamId, core::battleAction& action);
// The loading handshake: this client has loaded the battle.
void loadingEnd(core::battleField& bf, std::function<void()> callBack);

// A relayed move of a duel player: the echo of a local move is ignored, a move of anyone but the
// opponent is dropped (logged), a move that does not decode is dropped (logged); the opponent's
// move joins the queue and applies at once when the battle stands at a wait for it.
void onPushPKAction(core::battleField& bf, const Json& charId, const Json& action);
// Both clients have loaded: the battle goes on.
void onPkLoadingFinish(core::battleField& bf);

// The round flow and the end of the battle.
void endHandler(core::battleField& bf, const std::string& roundName);
void battleEndCallBack(core::battleField& bf);
void leaveSceneCallBack(core::battleField& bf);  // sends the report once

// A turn countdown ran out for side `teamId`: the local side's turn ends with an empty move (an
// empty board position when one is pending, else an empty link); the opponent's turn is given
// `turnWatchdogSlackSeconds` more before the duel ends as disconnected.
void turnTimeout(core::battleField& bf, int64_t teamId);
// The end of a duel whose opponent went silent: no winner, the defeat picture, logged.
void endAsDisconnected(core::battleField& bf);

// Whether the battle stands at a wait for a move of that side: its last command is played and is
// that wait.
bool waitsForMoveOf(const core::battleField& bf, int64_t teamId);

}  // namespace battle::pk
