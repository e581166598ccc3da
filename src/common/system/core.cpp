/*
 * Passes messages between the client and its server or host, and provides printing, error reports,
 * guarded timers and a clock set from server time. After load has installed the error hook and the
 * message entry, incoming text reaches L_onRPC, which checks it and hands its values to the
 * handler registered under the functionName; send builds the envelope for the other direction.
 * Exceptions from those handlers and from timers made here are caught by xpcall and reported with
 * the open TraceFrames as the stack. The registry, clock offset and refusal counts share one
 * CoreState. setIsClient(true) must precede load, because registration does nothing without it.
 */
#include "common/system/core.h"
#include "platform/resets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"

namespace common::system::core {
namespace {

// The refusals of one kind within a second: the first is reported in full, the rest counted.
struct RefusalWindow {
    // Also serves as the identity of the window: a summary timer compares it to see whether its
    // window is still the open one.
    double start = 0;    // the director's clock at the first
    // Counts only the refusals after the first, so 0 means that nothing is left to summarize.
    std::int64_t more = 0;
    std::string first;   // its text, "" while no window is open
    // Set once a summary timer exists, so that a flood of refusals starts one timer per window and
    // not one per message.
    bool summaryDue = false;
};

struct CoreState {
    bool isClient = false;
    std::map<std::string, Handler> registry;
    ErrorHandler errorCall;
    ErrorHandler trackback;  // the program's own error printer, in place of the hook
    std::optional<std::string> ERROR;
    // Seconds to add to the local clock to get server time; while it is 0, before the first sync,
    // the synced clock equals the local one.
    double timeDiff = 0;
    PhotoReceiver takePhotoFunc;
    std::string appUrl;
    std::string restartUrl;
    std::string runningLogFolder;
    // Held so that a second load does not start a second tick and reset can stop the first.
    std::optional<TimerHandle> tickHandle;
    std::map<std::string, RefusalWindow> refusals;  // by kind
};

CoreState& state() {
    static CoreState s;
    return s;
}

// The result has to fit into 127 characters; strftime returns 0 for a longer one, and the text is
// then empty.
std::string localTimeText(const char* format, std::time_t when) {
    std::tm parts{};
    localtime_r(&when, &parts);
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, length);
}

std::tm localParts(double seconds) {
    // Floored before the cast because a cast alone rounds toward zero: -0.5 belongs to second -1,
    // but would become 0.
    const std::time_t when = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    localtime_r(&when, &parts);
    return parts;
}

}  // namespace

// ---- Printing ----------------------------------------------------------------------------------

std::string numberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    // Whole values print without a fraction, so 3.0 gives "3". From 14 significant digits on the
    // text is rounded or takes an exponent: 1e15 gives "1e+15".
    std::snprintf(buffer, sizeof buffer, "%.14g", value);
    return buffer;
}

std::string detail::printText(const Json& value) {
    if (value.is_null()) return "nil";
    // Returned as it is, while dump would add quotes and escapes.
    if (value.is_string()) return value.get_ref<const std::string&>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) {
        // Unsigned values are read as such, since one above the signed 64-bit maximum would come
        // out negative.
        return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                          : std::to_string(value.get<std::int64_t>());
    }
    if (value.is_number_float()) return numberText(value.get<double>());
    // With the replace handler a string holding invalid UTF-8 is still printed, with replacement
    // characters; the default handler would throw in the middle of printing.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string printLine(const std::vector<std::string>& texts) {
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) line += '\t';
        line += texts[i];
    }
    // An over-long line is replaced as a whole by its length, not cut. The size is in bytes and
    // includes the tabs between the texts.
    if (line.size() > kPrintLimit) return "string too long length:" + std::to_string(line.size());
    return line;
}

void printTexts(const std::vector<std::string>& texts) {
    platform::engine::writeLine(printLine(texts));
}

// ---- Guarded call and error hooks --------------------------------------------------------------

std::string currentExceptionText() {
    // Rethrows the exception being handled to find its type, so this may only be called from
    // within a catch block; with no exception in flight, the bare throw ends the program.
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "nil";
    } catch (...) {
        return "unknown error";
    }
}

std::string traceback() {
    std::string text = "stack traceback:";
    // Walks from the innermost frame outwards. A frame with a namer_ has its text built only here,
    // from subject_, so subject_ must still be valid while the frame is linked.
    for (const TraceFrame* frame = TraceFrame::innermost_; frame != nullptr;
         frame = frame->outer_)
        text += "\n\t" + (frame->namer_ ? frame->namer_(frame->subject_) : frame->name_);
    if (TraceFrame::innermost_ == nullptr) text += "\n\t[main loop]";
    return text;
}

// Puts the frame at the head of the chain by address. With A open and B created, innermost_ is B
// and B's outer_ is A, which is the order traceback prints.
TraceFrame::TraceFrame(std::string name) : outer_(innermost_), name_(std::move(name)) {
    innermost_ = this;
}

// Unlinks a frame that still has a later one inside it. With the chain C, B, A, removing B sets
// C's outer_ to A. If this frame is itself the innermost, no frame points to it and the chain is
// left as it is.
void TraceFrame::leaveOutOfTurn() noexcept {
    for (TraceFrame* frame = innermost_; frame != nullptr; frame = frame->outer_)
        if (frame->outer_ == this) {
            frame->outer_ = outer_;
            return;
        }
}

void setRunningLogFolder(std::string folder) { state().runningLogFolder = std::move(folder); }

std::string runningLogPath() {
    std::string folder = state().runningLogFolder;
    if (folder.empty()) folder = platform::engine::writablePath();
    // The folder may be set with or without a closing slash; both give the same path.
    if (folder.back() != '/') folder += '/';
    return folder + "running.log";
}

namespace {

void appendRunningLog(const std::string& entry) {
    if (platform::host::C_platform() != "Windows") return;
    const std::string path = runningLogPath();
    // Past the cap the log moves to running.log.1 (replacing the one before) and starts anew, so
    // that a flood of errors never fills the disk and the latest ones are always kept.
    std::error_code error;
    // The error_code overload does not throw. A log that does not exist yet sets the error, which
    // skips the move below, and the append goes ahead.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size + entry.size() > kRunningLogCap && platform::engine::confinedTarget(path) &&
        platform::engine::confinedTarget(path + ".1"))
        std::rename(path.c_str(), (path + ".1").c_str());
    // A log that cannot be opened is skipped silently: reporting it would fail the same way.
    (void)platform::engine::appendFile(path, entry);
}

}  // namespace

void setTrackback(ErrorHandler printer) { state().trackback = std::move(printer); }

void __G__TRACKBACK__(const std::string& message) {
    // A printer that is set takes over completely: neither the console block nor the log entry
    // below is made. Setting an empty one brings both back.
    if (state().trackback) {
        state().trackback(message);
        return;
    }
    const std::string stack = traceback();
    const std::string dashes(40, '-');
    print(dashes);
    print("CLIENT ERROR: " + message + "\n");
    print(stack);
    print(dashes);
    // The message itself is not written: the log keeps when and where, the console the rest.
    appendRunningLog("\n[" + localTimeText("%c", std::time(nullptr)) + "]" + stack);
}

namespace {

// Messages that differ only in their numbers (a byte count, a position) are of one kind.
std::string refusalKind(const std::string& message) {
    // Each run of digits becomes one '#', so "message of 120 bytes" and "message of 7 bytes" both
    // give "message of # bytes" and share a window.
    std::string kind;
    for (const char c : message) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit) kind += c;
        else if (kind.empty() || kind.back() != '#') kind += '#';
    }
    return kind;
}

// Tells how many refusals of the kind its window counted and closes the window; a timer names the
// window it was set for, and one that a later refusal has already closed is left alone.
void summarizeRefusals(const std::string& kind, std::optional<double> windowStart = {}) {
    const auto found = state().refusals.find(kind);
    if (found == state().refusals.end()) return;
    // Exact comparison of doubles works here because the timer holds a copy of the very value
    // stored in the window, not a recomputed one.
    if (windowStart && found->second.start != *windowStart) return;
    // Copied first, since the erase destroys the entry and its text is still needed for the line
    // below.
    const RefusalWindow window = found->second;
    state().refusals.erase(found);
    // A lone refusal was already reported in full when its window opened.
    if (window.more == 0) return;
    const std::string line = std::to_string(window.more) +
                             " more messages refused in the last second like: " + window.first;
    print(line);
    // Like the error hook's entries, the log's keeps no message text: when, and how many.
    appendRunningLog("\n[" + localTimeText("%c", std::time(nullptr)) + "]" +
                     std::to_string(window.more) + " more messages refused in the last second");
}

}  // namespace

void refuseMessage(const std::string& message) {
    const double now = platform::engine::Director::instance().clock();
    const std::string kind = refusalKind(message);
    auto found = state().refusals.find(kind);
    // Example: a refusal at clock 10.0 is reported in full and opens the window. Others of its
    // kind at 10.3 and 10.6 are only counted, the one at 10.3 sets a timer for 0.7 seconds, and
    // that timer reports 2 more.
    if (found != state().refusals.end() && now - found->second.start < 1.0) {
        RefusalWindow& window = found->second;
        ++window.more;
        if (!window.summaryDue) {
            window.summaryDue = true;
            performWithDelay([kind, start = window.start] { summarizeRefusals(kind, start); },
                             std::max(0.0, window.start + 1.0 - now));
        }
        return;
    }
    // The window has run out but its timer may not have fired yet. It is closed here first,
    // because the assignment below would overwrite its count.
    if (found != state().refusals.end()) summarizeRefusals(kind);
    // The window is opened before the report, so a refusal of the same kind raised by the error
    // printer itself is counted instead of being reported again in a loop.
    state().refusals[kind] = RefusalWindow{now, 0, message, false};
    __G__TRACKBACK__(message);
}

// Runs the function and turns any exception into one call of the handler, or of __G__TRACKBACK__
// when there is none; an empty function counts as success. The function's own stack is already
// unwound when the report is made, so a frame meant to appear in it must be opened before this
// call, as the timers and L_onRPC do.
void xpcall(const std::function<void()>& function, const ErrorHandler& handler) {
    std::string message;
    try {
        if (function) function();
        return;
    } catch (...) {
        message = currentExceptionText();
    }
    // The handler runs outside the catch so that it may itself run guarded code.
    if (handler) {
        try {
            handler(message);
        } catch (...) {
            // When the handler fails too, the original message is reported first so that it is not
            // lost behind the handler's own error.
            __G__TRACKBACK__(message);
            __G__TRACKBACK__("in the error handler: " + currentExceptionText());
        }
        return;
    }
    __G__TRACKBACK__(message);
}

void L_onError(const std::string& message) {
    // The ERROR text leads each line of the block as a tag, with "nil" standing in until one is
    // set.
    const std::string lead = state().ERROR ? *state().ERROR : "nil";
    print(lead, "[Error]" + std::string(39, '+'));
    print(lead, message);
    print(lead, traceback());
    print(lead, "[Error]" + std::string(39, '-') + "\n");
}

void onErrorCall(ErrorHandler reporter) { state().errorCall = std::move(reporter); }
const ErrorHandler& errorCall() { return state().errorCall; }
void setERROR(std::optional<std::string> value) { state().ERROR = std::move(value); }

// ---- Timers ------------------------------------------------------------------------------------

TimerHandle schedule(std::function<void(double)> function, double interval) {
    return platform::engine::Director::instance().scheduler().schedule(
        [function = std::move(function)](double elapsed) {
            // Guarded here, while the frame is still named in the call stack.
            const TraceFrame frame("[timer]");
            xpcall([&] { function(elapsed); });
        },
        interval);
}

void unSchedule(TimerHandle handle) {
    platform::engine::Director::instance().scheduler().unschedule(handle);
}

std::optional<TimerHandle> performWithDelay(std::function<void()> function, double delay) {
    // An empty function is refused at once, with the caller's stack, rather than when the delay
    // has passed and the stack no longer shows who asked. Callers must expect a missing handle.
    if (!function) {
        print("performWithDelay: not a function", traceback());
        return std::nullopt;
    }
    return platform::engine::Director::instance().scheduler().scheduleOnce(
        [function = std::move(function)] {
            const TraceFrame frame("[delayed call]");
            xpcall(function);
        },
        delay);
}

// ---- Synced clock ------------------------------------------------------------------------------

double localTime() { return std::floor(platform::engine::Director::instance().now()); }

// Takes milliseconds, while the rest of the clock works in seconds. The range test is written as a
// negation so that NaN, for which both comparisons are false, is refused as well.
void onSyncTime(double serverMilliseconds) {
    // Every reader of the synced clock turns it into calendar dates and whole seconds: a time that
    // is not a whole number of milliseconds within their range is refused, and the last good
    // offset stays.
    if (!(serverMilliseconds >= 0 && serverMilliseconds <= kLatestServerMilliseconds) ||
        std::floor(serverMilliseconds) != serverMilliseconds) {
        print("onSyncTime: the server time " + numberText(serverMilliseconds) +
              " is not a whole number of milliseconds from 0 to " +
              numberText(kLatestServerMilliseconds) + "; the clock keeps its last time");
        return;
    }
    // Example: server time 1700000000500 and local second 1699999990 give an offset of 10.5. The
    // division keeps the milliseconds, so the synced time may have a fraction although the local
    // time has none.
    state().timeDiff = serverMilliseconds / 1000.0 - localTime();
}

// Moves in whole-second steps, as localTime is floored, and follows later changes of the device's
// clock until the next sync.
double getSyncedTime() { return localTime() + state().timeDiff; }
double timeDiff() { return state().timeDiff; }

bool isToday(double seconds) {
    const std::tm day = localParts(seconds);
    const std::tm today = localParts(getSyncedTime());
    // The day of the year alone would also match the same day of another year. Both dates are
    // taken in the device's time zone, and today comes from the synced clock.
    return day.tm_year == today.tm_year && day.tm_yday == today.tm_yday;
}

std::string getDiffTime(double seconds, std::optional<double> start) {
    // A start of 0 is a real time here; only an absent one means now.
    const double from = start ? *start : getSyncedTime();
    // The absolute value makes past and future read alike, and only the largest unit is given,
    // rounded down: 7199 seconds give "1小时" and 90000 give "1天".
    const auto distance = static_cast<std::int64_t>(std::floor(std::fabs(seconds - from)));
    if (distance >= 86'400) return std::to_string(distance / 86'400) + "天";
    if (distance >= 3'600) return std::to_string(distance / 3'600) + "小时";
    if (distance >= 60) return std::to_string(distance / 60) + "分";
    return std::to_string(distance) + "秒";
}

double timeToDayStart(double seconds) {
    // Zero is handed back unchanged instead of being turned into the start of a calendar day.
    if (seconds == 0) return 0;
    std::tm parts = localParts(seconds);
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    // Lets mktime decide whether daylight saving holds at midnight. The flag copied from the given
    // moment may differ on the day of a change and would shift the result by an hour.
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

// ---- Photo receiver, background, restart -------------------------------------------------------

void setTakePhotoFuncCallBack(PhotoReceiver receiver) {
    state().takePhotoFunc = std::move(receiver);
}

// A receiver serves one photo. The id is only printed and the receiver gets just the path, as
// fullPath; a photo that arrives with no receiver set is printed and dropped.
void onTakePhoto(const Json& id, const Json& path) {
    print("onTakePhoto", id, path);
    if (!state().takePhotoFunc) return;
    // Cleared before the call, so that the receiver may set the next one.
    PhotoReceiver receiver = std::move(state().takePhotoFunc);
    // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
    // a second photo could find a receiver here.
    state().takePhotoFunc = nullptr;
    print("callBack", "function");
    receiver(Json{{"fullPath", path}});
}

void onRemuseFormBackground() { print("onRemuseFormBackground"); }

void setAutoLockScreen(bool) {}

void setRestartUrl(std::string url) { state().restartUrl = std::move(url); }
const std::string& appUrl() { return state().appUrl; }

// On iOS the steps are chained through the callback, because the page's address needs the scheme
// that getURLSchemes answers with; the exit is asked for last. setRestartUrl must have been called
// before. On platforms other than the two named here nothing happens.
void __RESTART() {
    const std::string platformName = platform::host::C_platform();
    if (platformName == "IOS") {
        platform::host::iosCallStaticMethod(
            "AppController", "getURLSchemes", Json::object(), [](const Json& record) {
                // An answer without a text appUrl is treated as an empty scheme, and the restart
                // still goes on.
                const std::string scheme = record.contains("appUrl") && record["appUrl"].is_string()
                                               ? record["appUrl"].get<std::string>()
                                               : std::string();
                state().appUrl = scheme;
                platform::host::iosCallStaticMethod(
                    "AppController", "openUrlWithSafari",
                    Json{{"url", state().restartUrl + "?appUrl=" + scheme + "://"}});
                platform::host::C_exit();
            });
    } else if (platformName == "Android") {
        platform::host::androidCallStaticMethod("cc/quilmarch/tavo/mainActivity", "restartGame",
                                                Json::array({""}));
    }
}

// ---- Remote calls ------------------------------------------------------------------------------

void send(std::string_view name, const std::vector<CallArg>& args, int mode) {
    print("Client : " + std::string(name));
    Json envelope = Json::object();
    envelope["functionName"] = std::string(name);
    std::size_t count = args.size();
    while (count > 0 && !args[count - 1]) --count;  // trailing absent values are no arguments
    if (count > 0) {
        Json parameters = Json::array();
        // An absent value in the middle is sent as null to keep the positions: 1, absent, 2,
        // absent is trimmed to three values and goes out as [1,null,2].
        for (std::size_t i = 0; i < count; ++i) {
            parameters.push_back(args[i] ? *args[i] : Json(nullptr));
        }
        // With no arguments left the key is omitted entirely, although L_onRPC insists on a
        // parameters list in what it receives.
        envelope["parameters"] = std::move(parameters);
    }
    // Invalid UTF-8 in an argument is sent as replacement characters, where the default handler
    // would throw out of send.
    platform::host::C_senddata(envelope.dump(-1, ' ', false, Json::error_handler_t::replace), mode);
}

// Refusals come in order: unreadable JSON, then a wrong shape, then a host event sent by the
// server. Only after these are the values taken out and the handler looked up.
void L_onRPC(const std::string& text, platform::host::Origin origin) {
    std::string error;
    std::optional<Json> parsed = platform::readJson(text, error);
    if (!parsed) {
        // The text itself is not printed: a broken server message may still carry a token.
        refuseMessage("L_onRPC: message of " + std::to_string(text.size()) + " bytes refused: " +
                      error);
        return;
    }
    Json& envelope = *parsed;
    if (!envelope.is_object() || !envelope.contains("functionName") ||
        !envelope["functionName"].is_string() || !envelope.contains("parameters") ||
        !envelope["parameters"].is_array()) {
        refuseMessage("L_onRPC: message of " + std::to_string(text.size()) +
                      " bytes lacks a text functionName or a parameters list");
        return;
    }
    const std::string name = envelope["functionName"].get<std::string>();
    // Host events and server messages share one registry, so the origin has to be compared here,
    // before the lookup; a handler is not told where its message came from.
    if (origin == platform::host::Origin::server && platform::host::isHostEventName(name)) {
        refuseMessage("L_onRPC: refused " + name + " from the server: only the host sends it");
        return;
    }
    std::vector<Json> args;
    // Moves the values out, which leaves the envelope hollow; the name was copied earlier for that
    // reason.
    for (Json& value : envelope["parameters"]) args.push_back(std::move(value));
    print("Server : " + name, "parametersNum:" + std::to_string(args.size()));
    auto found = state().registry.find(name);
    if (found == state().registry.end()) {
        // An unregistered name is only printed. It is not a refusal, so it opens no window and
        // writes no log entry.
        print(name + " not register");
        return;
    }
    // A copy: the handler may replace or remove its own registration.
    const Handler handler = found->second;
    // Opened before xpcall so that it is still linked when an exception from the handler is
    // reported, and the stack then names the message.
    const TraceFrame frame("[message " + name + "]");
    xpcall([&] { handler(args); });
}

void setIsClient(bool value) { state().isClient = value; }
bool isClient() { return state().isClient; }

void regListner(const std::string& name, Handler handler) {
    if (!state().isClient) return;
    print("regListner", name, handler ? "function" : "nil");
    if (name.empty() || !handler) {
        __G__TRACKBACK__("regListner: " + std::string(name.empty() ? "an empty name" : name) +
                         (handler ? "" : " without a function"));
        return;
    }
    // A second registration under the same name replaces the first without notice.
    state().registry[name] = std::move(handler);
}

void unRegListener(const std::string& name) {
    if (!state().isClient) return;
    state().registry.erase(name);
}

bool hasListener(const std::string& name) { return state().registry.contains(name); }
// The pointer leads into the registry: it stays valid while other names come and go, but not after
// this name is removed or reset is called. Registering the name again changes the handler it
// points to.
const Handler* listener(const std::string& name) {
    auto found = state().registry.find(name);
    return found == state().registry.end() ? nullptr : &found->second;
}

std::size_t listenerCount() { return state().registry.size(); }

// ---- Load and reset ----------------------------------------------------------------------------

void load() {
    platform::engine::setErrorHook([](const std::string& message) { __G__TRACKBACK__(message); });
    platform::host::setEntry(
        [](const std::string& text, platform::host::Origin origin) { L_onRPC(text, origin); });
    regListner("onRemuseFormBackground",
               [](const std::vector<Json>&) { onRemuseFormBackground(); });
    regListner("onTakePhoto", [](const std::vector<Json>& args) {
        // Missing arguments become null, so onTakePhoto can be called however short the list is.
        onTakePhoto(args.size() > 0 ? args[0] : Json(), args.size() > 1 ? args[1] : Json());
    });
    regListner("onSyncTime", [](const std::vector<Json>& args) {
        // Checked first because get<double> throws on a text or null, which would turn a bad
        // message into an error report.
        if (args.empty() || !args[0].is_number()) {
            print("onSyncTime: the server time is not a number");
            return;
        }
        onSyncTime(args[0].get<double>());
    });
    if (state().isClient && !state().tickHandle) {
        state().tickHandle = platform::engine::Director::instance().scheduler().schedule(
            [](double elapsed) { platform::host::C_doTick(elapsed); }, 0);
    }
}

void reset() {
    // Stopped before the state is replaced, since the handle is lost with it. Summary timers still
    // pending need no such care: they look for their window, find none and return.
    if (state().tickHandle) unSchedule(*state().tickHandle);
    state() = CoreState{};
}

TAVO_RESET_LATE(reset);

}  // namespace common::system::core
