#include "battleserver/battleSystem.h"
#include "platform/resets.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/serverHost.h"

namespace battleSystem {
namespace {

namespace core = common::system::core;
namespace serverHost = platform::host::serverHost;

State& mutableState() {
    static State s;
    return s;
}

// The envelope is served only as {functionName: text, parameters: list or absent}.
bool soundEnvelope(const Json& envelope) {
    if (!envelope.is_object()) return false;
    const auto name = envelope.find("functionName");
    if (name == envelope.end() || !name->is_string()) return false;
    const auto parameters = envelope.find("parameters");
    return parameters == envelope.end() || parameters->is_array();
}

void connect() {
    State& s = mutableState();
    s.connecting = serverHost::C_connect(s.settings.SERVER_IP, s.settings.SERVER_PORT);
}

// The retry timer: a retry while a connect is still pending opens no second connection.
void retry() {
    log("reConnecting...");
    const State& s = mutableState();
    if (!s.connection && !s.connecting) connect();
}

// The start of the text within the bytes, not cutting a character of several bytes in two.
std::string startOf(const std::string& text, std::size_t bytes) {
    std::size_t end = std::min(bytes, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

const State& state() { return mutableState(); }

// ---- Log lines and errors ----------------------------------------------------------------------

void logTexts(const std::vector<std::string>& texts) {
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) line += '\t';
        line += texts[i];
    }
    if (line.size() > core::kPrintLimit)
        line = startOf(line, core::kPrintLimit) + "... (" + std::to_string(line.size()) +
               " bytes)";
    const State& s = mutableState();
    if (!s.silenced) {
        platform::engine::writeLine(line);
    } else if (s.oldPrint) {
        s.oldPrint(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

std::string shown(const Json& value) {
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() <= kShownCharacters) return text;
    return startOf(text, kShownCharacters) + "... (" + std::to_string(text.size()) + " bytes)";
}

void L_onError(const std::string& message) {
    const std::string dashes(40, '-');
    log(dashes);
    log("BATTLE SERVER ERROR: " + message + "\n");
    log(core::traceback());
    log(dashes);
}

void __G__TRACKBACK__(const std::string& message) { L_onError(message); }

void xpcall(const std::function<void()>& function, const ErrorHandler& handler,
            const std::vector<Json>& extra) {
    std::string message;
    try {
        if (function) function();
        return;
    } catch (...) {
        message = core::currentExceptionText();
    }
    // The handler runs outside the catch so that it may itself run guarded code.
    if (!handler) {
        __G__TRACKBACK__(message);
        return;
    }
    try {
        handler(message, extra);
    } catch (...) {
        __G__TRACKBACK__(message);
        __G__TRACKBACK__("in the error handler: " + core::currentExceptionText());
    }
}

// ---- Messages ----------------------------------------------------------------------------------

void callClient(std::string_view name, Json::array_t parameters) {
    const State& s = mutableState();
    if (!s.connection) {
        log("callClient: " + std::string(name) + " not sent, no game-server connection");
        return;
    }
    Json envelope = Json::object();
    envelope["functionName"] = std::string(name);
    envelope["parameters"] = std::move(parameters);
    if (!serverHost::C_senddata(*s.connection, serverHost::kEnvelopeMode, envelope))
        log("callClient: " + std::string(name) + " not sent, the connection is not open");
}

void registerHandler(const std::string& name, Handler handler) {
    mutableState().rpcHandler[name] = std::move(handler);
}

// ---- Timers ------------------------------------------------------------------------------------

Timer schedule(std::function<void()> func, std::int64_t periodMilliseconds) {
    auto record = std::make_shared<TimerRecord>();
    record->func = std::move(func);
    record->scheduleTime = periodMilliseconds;
    record->next = serverHost::C_getSysTime() + periodMilliseconds;
    mutableState().timeHandlerList.push_back(record);
    return record;
}

bool unSchedule(const Timer& record) {
    std::vector<Timer>& list = mutableState().timeHandlerList;
    const auto found = std::find(list.begin(), list.end(), record);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

void performWithDelay(std::function<void()> func, std::int64_t delayMilliseconds) {
    Timer record = schedule(nullptr, delayMilliseconds);
    // Weak: the record owns this function, and the tick keeps the record alive while it runs.
    record->func = [self = std::weak_ptr<TimerRecord>(record), func = std::move(func)] {
        if (const Timer me = self.lock()) {
            me->finish = true;
            unSchedule(me);
        }
        if (func) func();
    };
}

void L_onTick() {
    const std::int64_t now = serverHost::C_getSysTime();
    // Collected first: what the timers add waits for a later tick, what they remove still runs.
    std::vector<Timer> due;
    for (const Timer& record : mutableState().timeHandlerList)
        if (record->next < now) due.push_back(record);
    for (const Timer& record : due) {
        record->next = now + record->scheduleTime;
        const core::TraceFrame frame("[timer]");
        xpcall(record->func);
    }
}

// ---- Connection --------------------------------------------------------------------------------

void reConnect() {
    State& s = mutableState();
    if (!s.retryTimer) s.retryTimer = schedule(retry, s.settings.RETRY_PERIOD);
}

void L_onConnectedNC(int id) {
    State& s = mutableState();
    if (s.connecting != id) {
        log("link " + std::to_string(id) + " connected without a pending connect; ignored");
        return;
    }
    s.connecting.reset();
    s.connection = id;
    log("connected to the game server, connection " + std::to_string(id));
    callClient("registerBattleServer", {s.settings.REGISTER_TEXT, 1});
    if (s.retryTimer) unSchedule(s.retryTimer);
    s.retryTimer.reset();
}

void L_onCloseNC(int id) {
    State& s = mutableState();
    if (s.connection == id) {
        log("the game-server connection " + std::to_string(id) + " closed");
        s.connection.reset();
        reConnect();
    } else if (s.connecting == id) {
        log("the connect to the game server failed");
        s.connecting.reset();
        reConnect();
    } else {
        // A link of the listening port, or one already given up: the game-server state stays.
        s.ignoredLinks.erase(id);
    }
}

// ---- Entry points ------------------------------------------------------------------------------

void L_onRPC(int, int id, Json& envelope) {
    State& s = mutableState();
    // Anyone may connect to the listening port: only the game server is served.
    if (s.connection != id) {
        if (s.ignoredLinks.insert(id).second)
            log("link " + std::to_string(id) +
                " is not the game-server connection; its messages are ignored");
        return;
    }
    if (!soundEnvelope(envelope)) {
        log("dropped a message of the game server: not an object with a text functionName and "
            "a parameters list");
        return;
    }
    const std::string name = envelope.at("functionName").get<std::string>();
    const auto found = s.rpcHandler.find(name);
    if (found == s.rpcHandler.end()) return;
    // The parameters are taken, not copied: a check's request is the largest message there is.
    std::vector<Json> args;
    if (const auto parameters = envelope.find("parameters"); parameters != envelope.end())
        args = std::move(*parameters->get_ptr<Json::array_t*>());
    // A copy: the handler may replace its own registration.
    const Handler handler = found->second;
    const core::TraceFrame frame("[message " + name + "]");
    xpcall([&] { handler(args); });
}

std::string L_encode(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Whole numbers beyond +-2^53 are kept: the handler that reads them refuses its request and logs
// the player's ids, where a refusal here would close the game server's connection.
Json L_decode(const std::string& text) {
    std::string error;
    std::optional<Json> value =
        platform::readJson(text, error, platform::kMaxJsonDepth, platform::BigIntegers::keep);
    return value ? std::move(*value) : Json(Json::value_t::discarded);
}

// ---- Load and reset ----------------------------------------------------------------------------

void load(const battleConfig::Settings& settings) {
    State& s = mutableState();
    s.settings = settings;
    serverHost::setTickPeriod(settings.TICK_PERIOD);
    serverHost::setEntries({L_onRPC, L_encode, L_decode, L_onTick, L_onConnectedNC, L_onCloseNC,
                            [](const std::string& line) { log(line); }});
    // Errors of the shared modules reach the server's printer too.
    core::setTrackback(__G__TRACKBACK__);
    log("connecting to the game server at " + settings.SERVER_IP + ":" +
        std::to_string(settings.SERVER_PORT));
    connect();
    reConnect();
}

void silenceSharedPrint() {
    State& s = mutableState();
    if (s.silenced) return;
    s.oldPrint = platform::engine::setLineSink([](std::string_view) {});
    s.silenced = true;
}

void reset() {
    State& s = mutableState();
    if (s.silenced) platform::engine::setLineSink(std::move(s.oldPrint));
    core::setTrackback({});
    serverHost::setEntries({});
    s = State{};
}

TAVO_RESET(reset);

}  // namespace battleSystem
