// The battle server's start and its request handlers: reads the settings, puts the host in
// place, loads the message and timer layer (which connects to the game server), silences the
// shared modules, turns the battle diagnostics off, loads the data tables, listens on its port and
// registers its handlers; then runs the host's loop until SIGTERM or SIGINT. A stop is prompt
// whatever is in hand: the loop ends after its round, and a round still busy 300 ms after the
// signal (a long check) is abandoned unanswered, with a last line that says so. The program's main
// is run(). Owns the stop request and the port listened on; its handlers log what they receive.
#pragma once
#include <atomic>
#include <optional>
#include <string>

#include "battleserver/battleConfig.h"
#include "platform/json.h"

namespace battleInit {

// The program: options, settings, the real host, the start, the loop. 0 after a signal, 1 when
// the settings or the tables are unsound, 2 for an unknown option.
int run(int argc, char** argv);

// Has the allocator keep the memory a check frees for the next check. A check holds about
// 130 kB at its most, near the allocator's default threshold for handing the heap's top back to
// the system, so by default every check grew the heap and shrank it again (two system calls and
// fresh pages to fault in). The heap now keeps up to 8 MiB of free top; what it holds stays
// flat over any number of checks. run() sets it before the start.
void keepFreedMemory();

// The start with the settings already read and the host in place; false (logged) when the data
// tables do not load or LISTENPORT cannot be listened on.
bool start(const battleConfig::Settings& settings);
// The last step of the start: listens on LISTENPORT and registers the handlers; false (logged)
// when the port cannot be listened on.
bool main();

// The port listened on, once main has run (nothing when it could not listen).
std::optional<int> listeningPort();

// The handlers of the game server's messages.
void registerServerSucceed();
void registerServerFailed();
// The campaign check: the whole request is checked before anything is built (a refusal is logged
// with both ids and gets no reply), then the battle is replayed with the request's moves and
// `onEndPveBattle` is sent with the outcome.
void pveBattle(const Json& charId, const Json& accountId, const Json& parm,
               const Json& actionList);
// The arena check: the start record checked alike, then the arena played headless with both
// sides by the computer on a shuffle stream of this request's own, and `onEndPvpBattle` sent with
// {pvpId, succeed}: succeed 1 when the requesting player's side (side 1) won.
void pvpBattle(const Json& charId, const Json& accountId, const Json& parm);

// What SIGTERM and SIGINT set.
std::atomic<bool>& stopRequested();
// The end of the run: every link closed, then the last line.
void stop();

// Forgets the start (tests): the layer, the host entries, the line sink.
void reset();

}  // namespace battleInit
