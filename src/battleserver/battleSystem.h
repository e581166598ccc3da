// The battle server's message and timer layer: its one connection to the game server, the
// handlers of the messages the game server sends, the timer list in milliseconds of the host
// clock, the guarded call and the error printer, and the server's own log lines. Owns the
// connection state (connecting, with the retry timer running, or connected), the handler map,
// the timer list and the print function kept at load; the host calls its entry points (L_*), one
// at a time, on the server's one thread.
//
// Only envelopes of the current game-server connection are served: anyone may connect to the
// listening port. The real host discards what such a link sends unread; an envelope a host hands
// over anyway is ignored (logged once per link), as is the close of such a link.
//
//     battleSystem::load(battleConfig::settings());        // connects and starts the retries
//     battleSystem::registerHandler("pveBattle", [](const std::vector<Json>& args) { ... });
//     battleSystem::callClient("onEndPveBattle", {charId, accountId, record});
//     battleSystem::schedule([] { ... }, 1000);             // every second of the host clock
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battleserver/battleConfig.h"
#include "common/system/core.h"
#include "platform/engine/console.h"
#include "platform/json.h"

namespace battleSystem {

// A message handler: the envelope's `parameters` in order (none when absent or empty).
using Handler = std::function<void(const std::vector<Json>& args)>;

// One timer of the list, as schedule returns it.
struct TimerRecord {
    std::function<void()> func;
    std::int64_t next = 0;          // due time, milliseconds of the host clock
    std::int64_t scheduleTime = 0;  // period; after each run it is due again one period later
    bool finish = false;            // set by a one-shot timer when it has run
};
using Timer = std::shared_ptr<TimerRecord>;

struct State {
    battleConfig::Settings settings;
    std::optional<int> connection;  // the current game-server connection
    std::optional<int> connecting;  // a connect asked for and not yet answered
    std::map<std::string, Handler> rpcHandler;
    std::vector<Timer> timeHandlerList;
    Timer retryTimer;                     // runs while not connected
    std::set<int> ignoredLinks;           // links already logged as not the game server
    bool silenced = false;                // the shared modules print nothing
    platform::engine::LineSink oldPrint;  // the sink found then: the server's own lines
};
const State& state();

// ---- Log lines and errors ----------------------------------------------------------------------

// The server's own log line (the shared modules print nothing on the server). A line too long to
// print is cut, never dropped: its start stays, with its length.
void logTexts(const std::vector<std::string>& texts);
template <typename... Args>
void log(const Args&... args) {
    logTexts(std::vector<std::string>{common::system::core::detail::printText(args)...});
}

// A value as a log line shows it (an id, a refused number): its JSON text, past 64 characters the
// first 64 and its length in bytes, so that a huge id neither floods the log nor hides the rest.
inline constexpr std::size_t kShownCharacters = 64;
std::string shown(const Json& value);

// The error printer: a line of 40 "-", the banner with the message and a line break, the stack,
// a line of 40 "-". `__G__TRACKBACK__` is the same function.
void L_onError(const std::string& message);
void __G__TRACKBACK__(const std::string& message);

// Runs the function; an error goes to the handler with the message followed by the extra values
// (only the message when there are none), or to __G__TRACKBACK__ without a handler.
using ErrorHandler =
    std::function<void(const std::string& message, const std::vector<Json>& extra)>;
void xpcall(const std::function<void()>& function, const ErrorHandler& handler = {},
            const std::vector<Json>& extra = {});

// ---- Messages ----------------------------------------------------------------------------------

// Sends {functionName, parameters} on the game-server connection; `parameters` is always sent.
// Logged and dropped while there is no connection.
void callClient(std::string_view name, Json::array_t parameters = {});
// Makes the function the one handler of the name; a later registration replaces it.
void registerHandler(const std::string& name, Handler handler);

// ---- Timers ------------------------------------------------------------------------------------

// A repeating timer, first due one period from now.
Timer schedule(std::function<void()> func, std::int64_t periodMilliseconds);
// False, changing nothing, when the record is not in the list.
bool unSchedule(const Timer& record);
// A one-shot timer: when due it sets finish, leaves the list, then runs the function.
void performWithDelay(std::function<void()> func, std::int64_t delayMilliseconds);

// ---- Connection --------------------------------------------------------------------------------

// Starts the retry timer when none runs.
void reConnect();

// ---- Entry points the host calls ---------------------------------------------------------------

void L_onRPC(int kind, int id, Json& envelope);  // takes the parameters
std::string L_encode(const Json& value);
Json L_decode(const std::string& text);  // discarded when not JSON
void L_onTick();
void L_onConnectedNC(int id);
void L_onCloseNC(int id);

// ---- Load and reset ----------------------------------------------------------------------------

// Hands the host the entry points and the server's error printer to the runtime core, connects to
// the game server and starts the retry timer.
void load(const battleConfig::Settings& settings);
// Keeps the line sink in force as the server's print and puts a silent one in its place: from
// here on the shared modules print nothing and only the server's own lines are printed.
void silenceSharedPrint();
// Forgets everything and puts the line sink back as load found it (tests).
void reset();

}  // namespace battleSystem
