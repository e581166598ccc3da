// The runtime core: the one road of messages between client and game server, and the global
// services every unit leans on (printing, the guarded call and the error hook, timers in seconds,
// the per-frame host tick, the clock synced with the server, the one-shot photo receiver, restart).
// Owns the handler registry, the synced-clock offset, the photo receiver and the error reporter;
// loaded once by the first script and driven by the engine's loop and the host's entry.
//
// Usage, for units that handle a server message or a host event:
//
//     #include "common/system/core.h"
//     namespace core = common::system::core;
//     core::regListner("onHttpRepose", [](const std::vector<Json>& args) {
//         // args are the envelope's `parameters`, in order; a JSON null stays in its place.
//         // An exception thrown here is printed by the error hook and ends this handler only.
//     });
//     core::call("syncTime");                          // no `parameters` member is sent
//     core::call("setSign", text);                     // any values that convert to Json
//     core::call("x", std::nullopt, 3);                // an absent value travels as null ...
//     core::encryptCall("endPveBattle", report);       // ... the host enciphers the text (mode 1)
//     core::print("loaded", count, std::nullopt);      // "loaded\t3\tnil"
//
// Registering does nothing until setIsClient(true) (the client's first script sets it): a program
// that links these units without being the client gets a registry that stays empty.
#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/scheduler.h"
#include "platform/host/host.h"
#include "platform/json.h"

namespace common::system::core {

// ---- Printing ----------------------------------------------------------------------------------

// Lines longer than this many bytes are replaced by their length.
inline constexpr std::size_t kPrintLimit = 10'000;

// The standard text form of numbers in printed lines: whole values without a fraction ("3"),
// others with up to 14 significant digits.
std::string numberText(double value);

namespace detail {
inline std::string printText(std::string_view text) { return std::string(text); }
inline std::string printText(const std::string& text) { return text; }
inline std::string printText(const char* text) { return text ? std::string(text) : "nil"; }
inline std::string printText(std::nullopt_t) { return "nil"; }
inline std::string printText(std::nullptr_t) { return "nil"; }
inline std::string printText(bool value) { return value ? "true" : "false"; }
template <std::integral T>
requires(!std::same_as<T, bool>) std::string printText(T value) { return std::to_string(value); }
template <std::floating_point T>
std::string printText(T value) {
    return numberText(static_cast<double>(value));
}
// A JSON null is an absent value; a JSON text prints as itself; records and lists as JSON.
std::string printText(const Json& value);
template <typename T>
std::string printText(const std::optional<T>& value) {
    return value ? printText(*value) : std::string("nil");
}
}  // namespace detail

// The texts joined by tabs as one line (or "string too long length:" and the byte length).
std::string printLine(const std::vector<std::string>& texts);
// Prints that line.
void printTexts(const std::vector<std::string>& texts);

// The program's print: every argument in its text form, "nil" for absent values, tab-joined.
// Cold: the battle rules print only what went wrong, and the texts a caller builds for it are then
// kept out of the hot code around the call.
template <typename... Args>
[[gnu::cold]] void print(const Args&... args) {
    printTexts(std::vector<std::string>{detail::printText(args)...});
}

// ---- Guarded call and error hooks --------------------------------------------------------------

using ErrorHandler = std::function<void(const std::string& message)>;

// The error hook: a line of 40 "-", the error line, the call stack, a line of 40 "-"; on "Windows"
// the date and the call stack are appended to "running.log" in the writable folder, which moves to
// "running.log.1" once it would pass kRunningLogCap bytes.
void __G__TRACKBACK__(const std::string& message);
constexpr std::uintmax_t kRunningLogCap = 4 * 1024 * 1024;
// A message from outside refused: the first of its kind (the same text but for its numbers) in a
// second goes to the error hook; the others of that second are counted, and one line after the
// second says how many there were ("N more messages refused in the last second like: ...").
void refuseMessage(const std::string& message);
// A program that has an error printer of its own (the battle server) puts it in the hook's place;
// an empty one restores the hook above.
void setTrackback(ErrorHandler printer);

// Runs the function; an exception goes to the handler (the error hook when none is given). Returns
// nothing: a caller that must know records it inside the function or in its handler.
void xpcall(const std::function<void()>& function, const ErrorHandler& handler = {});

// The host's error report: four lines led by ERROR and a tab.
void L_onError(const std::string& message);

// Stores the error reporter (the account service installs its sender). The hook never calls it.
void onErrorCall(ErrorHandler reporter);
const ErrorHandler& errorCall();

// The severity value that L_onError prints ahead of its lines; "nil" unless the host sets it.
void setERROR(std::optional<std::string> value);

// The call stack as text: the named frames that are running (messages, events, timers), innermost
// first, under "stack traceback:".
std::string traceback();

// Names a frame of the call stack while it lives.
struct TraceFrame {
    explicit TraceFrame(std::string name);
    // A frame whose name is made only when a traceback is printed, by `namer` from `subject`
    // (which must outlive the frame): a battle resumes its fighters hundreds of times a check,
    // so this frame and its end are made here, in the caller, with no call of their own.
    using Namer = std::string (*)(const void* subject);
    TraceFrame(Namer namer, const void* subject) noexcept
        : outer_(innermost_), namer_(namer), subject_(subject) {
        innermost_ = this;
    }
    ~TraceFrame() {
        if (innermost_ == this)
            innermost_ = outer_;
        else
            leaveOutOfTurn();
    }
    TraceFrame(const TraceFrame&) = delete;
    TraceFrame& operator=(const TraceFrame&) = delete;

private:
    friend std::string traceback();
    // Takes a frame that ends while frames made inside it still run out of the chain where it
    // is, so that no frame is left pointing at it.
    void leaveOutOfTurn() noexcept;
    // The running frames are chained through themselves, innermost first: making and dropping
    // a frame touches no list of its own.
    static inline TraceFrame* innermost_ = nullptr;
    TraceFrame* outer_ = nullptr;
    Namer namer_ = nullptr;
    const void* subject_ = nullptr;
    std::string name_;  // the name of a frame without a namer
};

// The folder of "running.log": the writable folder unless set (tests set their own).
void setRunningLogFolder(std::string folder);
// Where the error hook appends.
std::string runningLogPath();

// The text of the exception being handled (inside a catch block).
std::string currentExceptionText();

// ---- Timers ------------------------------------------------------------------------------------

using TimerHandle = platform::engine::TimerHandle;

// A repeating timer; the function receives the seconds since its previous call. 0 = every frame.
TimerHandle schedule(std::function<void(double elapsed)> function, double interval);
void unSchedule(TimerHandle handle);
// A one-shot timer, gone from the scheduler before its function runs. An empty function prints the
// call stack and schedules nothing.
std::optional<TimerHandle> performWithDelay(std::function<void()> function, double delay);

// ---- Synced clock ------------------------------------------------------------------------------

// The local clock in whole seconds (the engine's clock, virtual in tests).
double localTime();
// The latest server time the clock takes: the last millisecond of the year 9999.
inline constexpr double kLatestServerMilliseconds = 253'402'300'799'999.0;
// The heartbeat's answer: the server's time in milliseconds, a whole number from 0 to
// kLatestServerMilliseconds; any other value (a fraction, NaN, 1e303) is printed and the clock
// keeps its last offset.
void onSyncTime(double serverMilliseconds);
double getSyncedTime();
double timeDiff();
bool isToday(double seconds);
// The largest whole unit of the distance between the two times: "1天", "59分", "59秒".
std::string getDiffTime(double seconds, std::optional<double> start = std::nullopt);
// Local midnight of the time's day; 0 for 0.
double timeToDayStart(double seconds);

// ---- Photo receiver, background, restart -------------------------------------------------------

using PhotoReceiver = std::function<void(const Json& record)>;  // record: {"fullPath": path}
void setTakePhotoFuncCallBack(PhotoReceiver receiver);
void onTakePhoto(const Json& id, const Json& path);
void onRemuseFormBackground();
void setAutoLockScreen(bool flag);

// The restart page that iOS opens before quitting (the start-up script sets it).
void setRestartUrl(std::string url);
void __RESTART();
const std::string& appUrl();

// ---- Remote calls ------------------------------------------------------------------------------

using Handler = std::function<void(const std::vector<Json>& args)>;

// A handler module's exported functions: the registration at start wires those whose names stand
// in the message tables.
struct NamedHandler {
    std::string name;
    Handler function;
};
using HandlerTable = std::vector<NamedHandler>;

// One argument of an outgoing call; nothing means an absent value.
using CallArg = std::optional<Json>;

namespace detail {
inline CallArg callArg(std::nullopt_t) { return std::nullopt; }
template <typename T>
CallArg callArg(const std::optional<T>& value) {
    if (!value) return std::nullopt;
    return Json(*value);
}
template <typename T>
CallArg callArg(const T& value) {
    return Json(value);
}
}  // namespace detail

// Sends one envelope: mode 0 plain, 1 enciphered by the host. Trailing absent arguments are dropped
// and absent ones before a value travel as null; with no value at all `parameters` is left out.
void send(std::string_view name, const std::vector<CallArg>& args, int mode);

template <typename... Args>
void call(std::string_view name, const Args&... args) {
    send(name, std::vector<CallArg>{detail::callArg(args)...}, 0);
}
template <typename... Args>
void encryptCall(std::string_view name, const Args&... args) {
    send(name, std::vector<CallArg>{detail::callArg(args)...}, 1);
}

// The host's entry for every server message and host event. A server message that names one of the
// host's own events is refused and printed.
void L_onRPC(const std::string& text,
             platform::host::Origin origin = platform::host::Origin::server);

void setIsClient(bool value);
bool isClient();
void regListner(const std::string& name, Handler handler);
void unRegListener(const std::string& name);
bool hasListener(const std::string& name);
// The registered handler of a name, or nothing (checks of the registration).
const Handler* listener(const std::string& name);
std::size_t listenerCount();

// ---- Load and reset ----------------------------------------------------------------------------

// What the first script does when it loads the core: installs the error hook and the host entry,
// registers onRemuseFormBackground, onTakePhoto and onSyncTime, and with isClient set adds the
// per-frame host tick for the whole run.
void load();
// Back to an unloaded core: empty registry, no offset, no receiver, isClient unset (tests).
void reset();

}  // namespace common::system::core
