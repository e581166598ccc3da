/*
 * Routes the server's C_* calls to the installed backend and brings what the backend raises back
 * to the server's entry points, all through one process-wide state record. Events only join a
 * queue when raised. step() then does the work in a fixed order: poll the backend, deliver the
 * queue, tick if due. Nothing here locks, so calls, raises and steps belong on the same thread.
 */
#include "platform/host/serverHost.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "platform/host/server_fake_backend.h"

namespace platform::host::serverHost {
namespace {

struct Event {
    enum class Kind { connected, closed, message };
    Kind kind = Kind::message;
    // Read only when a message is delivered; connected and closed events carry a filler value.
    int linkKind = serverHost::connected;
    int id = 0;
    Json envelope;
};

struct HostState {
    std::unique_ptr<Backend> backend;
    Entries entries;
    std::deque<Event> events;
    std::function<std::int64_t()> clock;
    std::int64_t tickPeriod = 100;
    // Empty until a step sets it a whole period ahead.
    std::optional<std::int64_t> nextTick;
};

HostState& state() {
    static HostState s;
    return s;
}

std::int64_t steadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void log(const std::string& line) {
    if (state().entries.log) state().entries.log(line);
}

}  // namespace

void installBackend(std::unique_ptr<Backend> backend) {
    HostState& s = state();
    // The old backend goes first: closing its sockets may still raise events, which are dropped.
    s.backend.reset();
    s.events.clear();
    // The fake backend's clock points into the fake itself, so it must go with the old backend.
    // The entries and the tick period stay.
    s.clock = nullptr;
    s.nextTick.reset();
    s.backend = std::move(backend);
}

Backend& backend() {
    // Creating the fake goes through installBackend, so this first use also empties the queue and
    // switches the clock.
    if (!state().backend) return fakeBackend();
    return *state().backend;
}

Backend* installedBackend() { return state().backend.get(); }

void setEntries(Entries entries) { state().entries = std::move(entries); }
const Entries& entries() { return state().entries; }

void setClock(std::function<std::int64_t()> clock) { state().clock = std::move(clock); }

void setTickPeriod(std::int64_t milliseconds) {
    // Zero or a negative period becomes 1 ms. The period under way is dropped, and the next step
    // starts a full new one.
    state().tickPeriod = std::max<std::int64_t>(1, milliseconds);
    state().nextTick.reset();
}

std::optional<int> C_listen(int port) { return backend().listen(port); }

int C_connect(const std::string& ip, int port) { return backend().connect(ip, port); }

bool C_senddata(int id, int mode, const Json& envelope) {
    if (mode != kEnvelopeMode) {
        log("C_senddata: unknown send mode " + std::to_string(mode) + "; nothing sent");
        return false;
    }
    std::string text;
    try {
        // Without L_encode, invalid UTF-8 is replaced in the dump instead of throwing.
        text = state().entries.L_encode
                   ? state().entries.L_encode(envelope)
                   : envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        log(std::string("C_senddata: the envelope cannot be encoded: ") + e.what());
        return false;
    }
    return backend().send(id, text);
}

void C_close(int id) { backend().close(id); }

std::int64_t C_getSysTime() { return state().clock ? state().clock() : steadyMilliseconds(); }

void raiseConnected(int id) {
    state().events.push_back({Event::Kind::connected, connected, id, {}});
}
void raiseClosed(int id) { state().events.push_back({Event::Kind::closed, connected, id, {}}); }
void raiseMessage(int kind, int id, Json envelope) {
    state().events.push_back({Event::Kind::message, kind, id, std::move(envelope)});
}

std::size_t queuedEvents() { return state().events.size(); }

void deliverEvents() {
    HostState& s = state();
    // The count is taken up front, so an entry that keeps raising events cannot hold the loop. The
    // empty check covers an entry that clears the queue, for example by installing another
    // backend.
    for (std::size_t count = s.events.size(); count > 0 && !s.events.empty(); --count) {
        // Taken out before the call, since the entry may push to the queue.
        Event event = std::move(s.events.front());
        s.events.pop_front();
        const Entries& e = s.entries;
        switch (event.kind) {
            case Event::Kind::connected:
                if (e.L_onConnectedNC) e.L_onConnectedNC(event.id);
                break;
            case Event::Kind::closed:
                if (e.L_onCloseNC) e.L_onCloseNC(event.id);
                break;
            case Event::Kind::message:
                if (e.L_onRPC) e.L_onRPC(event.linkKind, event.id, event.envelope);
                break;
        }
    }
}

void step(std::int64_t maxWaitMilliseconds) {
    HostState& s = state();
    std::int64_t now = C_getSysTime();
    if (!s.nextTick) s.nextTick = now + s.tickPeriod;
    // Never below zero, as std::clamp needs its upper bound at or above the lower one. With the
    // tick due at 1100 and now 1080, a wait of 50 is cut to 20.
    const std::int64_t untilTick = std::max<std::int64_t>(0, *s.nextTick - now);
    // Events already queued are delivered without waiting on the sockets.
    const std::int64_t wait =
        s.events.empty() ? std::clamp<std::int64_t>(maxWaitMilliseconds, 0, untilTick) : 0;
    backend().poll(wait);
    deliverEvents();
    // Read again because polling and delivery take time. With a period of 100, a tick due at 1100
    // but reached at 1130 runs once, and the next is due at 1230.
    now = C_getSysTime();
    if (now >= *s.nextTick) {
        // From now, not from the missed due time: a long check does not leave a burst of ticks.
        s.nextTick = now + s.tickPeriod;
        // Called after the due time has moved, so a setTickPeriod inside it is not overwritten.
        if (s.entries.L_onTick) s.entries.L_onTick();
    }
}

void run(const std::atomic<bool>& stop) {
    // A short wait, so that a stop request is seen soon whatever the tick period.
    while (!stop.load()) step(50);
}

void reset() {
    // Done while the entries are still set, so the old backend can log as it closes. The fake is
    // made only at the next backend() call.
    installBackend(nullptr);
    state().entries = Entries{};
    state().tickPeriod = 100;
}

}  // namespace platform::host::serverHost
