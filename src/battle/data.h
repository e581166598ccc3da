// The campaign battle's two stores and the headless walk that replays a battle from them.
//
// The journal: every own move of a campaign battle, in order, as a row of `BattleActionV2` in the
// client's file database, and a small key-value table of a running battle's status
// (`BattleRunningStatus`). Statements are not run one by one: each joins a pending batch that one
// flush runs in one transaction, at most 1 s after its first statement (`execNow` flushes at
// once). The resume file "pveTmp.obj" in the writable folder holds the battle's start record,
// enciphered by the host. This unit owns the pending batch, the handle of its scheduled flush and
// the cache of the status table. The campaign mode writes and clears the stores; the login's
// resume check reads them.
//
// The walk (`walkBattle`) plays a battle's play list without drawing, feeding moves at the points
// where the rules wait for one. It touches no database: the battle server replays a request's
// moves with it, the resume check the journal's, and tests play live through it.
//
//   battle::data::battleDbInit();                        // once the file database is open
//   battle::data::addUserAction(1, moveJsonText);        // flushed within 1 s
//   battle::data::walkFeed feed{.next = ..., .recovery = true};
//   battle::data::walkResult r = battle::data::walkBattle(*bf, feed);
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/core.h"
#include "platform/json.h"

namespace battle::data {

// ---- The pending batch ------------------------------------------------------------------------

// The statement and its values join the pending batch; the flush is scheduled.
void exec(const std::string& statement, std::vector<Json> values = {});
// Schedules the flush 1 s ahead unless one is scheduled.
void startDelay();
// The flush: runs the pending batch in one transaction. A statement the database rejects rolls
// the whole batch back (reported with the statement, never its values). False then. A batch the
// database cannot take (not open, or a commit it refuses) stays pending for the next flush;
// after a refused commit that flush is scheduled.
bool execAllSql();
// Flushes what is pending at once, cancelling the scheduled flush.
void execNow();
// How many statements wait for the flush (tests).
size_t pendingCount();

// ---- The journal and the status table --------------------------------------------------------

// Creates both tables when missing and reads the status table. False (printed) when the file
// database is not open or refuses.
bool battleDbInit();

struct userActionRow {
    int64_t id = 0;
    int64_t type = 0;
    std::string param;  // the move's JSON text, as stored
};

void addUserAction(int64_t type, const std::string& param);
// Flushes, then starts the table anew (ids start again from 1).
void clearUserAction();
// The rows in id order, read at once. A row whose type is not a whole number reads as type 0.
std::vector<userActionRow> readAllUserAction();

// The status keys by name and code.
namespace runningInfoKey {
inline constexpr int64_t hasBattle = 1;
inline constexpr int64_t battleEnd = 2;
inline constexpr int64_t battleId = 3;
inline constexpr int64_t round = 4;
inline constexpr int64_t playedAction = 5;
}  // namespace runningInfoKey
// The key code of a status name, or nothing for a name that is not one.
std::optional<int64_t> runningInfoCode(const std::string& name);

using runningInfo = std::map<std::string, std::string>;  // name -> value as text
// Batches the write of one status value when it differs from the cached one. An unknown name is
// refused (printed).
void setRunningInfo(const std::string& name, const std::string& value);
const runningInfo& getRunningInfo();  // reads the table at once and caches it
void clearRunningInfo();              // flushes, then starts the table anew

// ---- The resume file --------------------------------------------------------------------------

// Who the resume file belongs to: the logged-in character and the running script bundle. The
// client fills it at start; an empty function reads as 0.
struct resumeOwner {
    std::function<int64_t()> charId;
    std::function<int64_t()> scriptsVersion;
};
void setResumeOwner(resumeOwner owner);
const resumeOwner& installedResumeOwner();

// The writable folder followed by "pveTmp.obj".
std::string jsonFileName();
// Replaces the file with the host's enciphered form of {scriptsVersion, charId, info, startAnim,
// endAnim, gold}. False (printed, nothing written) when the host cannot encipher.
bool writeBattleJson(const Json& info, const Json& startAnim, const Json& endAnim,
                     const Json& gold);
// The stored object, or nothing: no file or an empty one; the file of another character or
// bundle, or one that does not decipher or decode (emptied, printed). With no cipher key set the
// file is kept (a settings fault, printed) and reads as nothing.
std::optional<Json> readBattleJson();
// Leaves the file in place, empty.
void clearBattleJson();

// Forgets the batch (without running it), the cache and the owner (tests).
void reset();

// ---- The walk ---------------------------------------------------------------------------------

// Where the moves come from. `next` gives the next move as it came from outside (a journal row's
// JSON, a request's move, or a test player's), or nothing when none is left. `at` is the wait
// command the walk stands on, or nullptr at the end of a list (a hint turn that opened a move
// without a wait, or after a move that pushed nothing). Every move is decoded by the pipeline's
// decoder of outside moves. `recovery` true: the moves are replayed (validated and applied, never
// handed to the sender); false: they are played live and handed to the sender.
// A move that its feeder holds already read (the battle server's checked request): the walk
// takes it in place, without a copy of its JSON or a second decoding. Either points into the
// feeder's storage, which outlives the walk: `action`, the move decoded, when the feeder has it,
// else `move`, its JSON, which the walk decodes. A feeder that holds every move's path in one
// block gives the action without its path and the path in `path` (the action's own `list` is
// then empty): the walk puts the two together in its own move record, whose path keeps its room.
struct heldMove {
    const Json* move = nullptr;
    const core::battleAction* action = nullptr;
    std::span<const conf::Cell> path;
};

struct walkFeed {
    std::function<std::optional<Json>(core::battleField& bf, const view::ViewCommand* at)> next;
    // In place of `next` when set: the next held move, or one with neither field when none is
    // left.
    std::function<heldMove(core::battleField& bf, const view::ViewCommand* at)> nextHeld;
    bool recovery = true;
};

enum class walkOutcome {
    ended,      // missionCompleted or missionFailed was reached
    waiting,    // stopped at waitAllAction or showLoseSelect with no move (cursor on it)
    listEnd,    // stopped at a list's end with no move (cursor on the last rule step's first command)
    mismatch,   // a fed move was refused or did not fit (cursor on the wait it was fed at)
    bound,      // the bound on rule steps was reached
    error,      // the battle failed (a fighter thread, or a handler of the walk)
};

struct walkResult {
    walkOutcome outcome = walkOutcome::error;
    // The kind the walk stopped on: missionCompleted / missionFailed when ended, waitAllAction /
    // showLoseSelect when waiting.
    std::optional<view::Kind> stoppedAt;
    int64_t steps = 0;  // rule steps run: clock steps, input steps, wave ends and fed moves
    int64_t fed = 0;    // moves taken from the feed
    // The number (from 1) of the fed move that was refused or did not fit; 0 when none was.
    int64_t refusedMove = 0;
    // What was refused (mismatch: "move 12 (swap): " and the reason), or what failed (error).
    std::string why;
};

std::string_view outcomeName(walkOutcome outcome);

// Walks the play list of `bf` from its cursor. Stops as `walkResult` says.
walkResult walkBattle(core::battleField& bf, walkFeed& feed);

}  // namespace battle::data
