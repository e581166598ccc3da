// The battle server's host: a listening socket, connections to the game server, sending, the
// periodic tick and the millisecond clock, as the functions the server calls (C_*), over a backend
// chosen at start: the real sockets (server_linux_backend) or the scriptable fake of the unit
// tests (server_fake_backend). Every link, accepted on the listening port or opened by C_connect,
// has an id of its own. What happens on the links (a connect answered, a link closed, an envelope
// received) is queued here and handed to the server's entry points one at a time, in order, by
// step(), never inside the call that caused it. Owns the backend, the entry points, the event
// queue, the clock and the tick period; the battle server's start drives it from one thread.
//
//     serverHost::setEntries({...});                      // the server's L_* entry points
//     const int id = serverHost::C_connect("127.0.0.1", 3001);   // answered later by
//                                                                // L_onConnectedNC or L_onCloseNC
//     serverHost::C_senddata(id, serverHost::kEnvelopeMode, envelope);
//     serverHost::run(stopFlag);                          // polls, delivers, ticks until stopped
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/json.h"

namespace platform::host::serverHost {

// The first value of L_onRPC: how the link came to be.
enum LinkKind : int {
    accepted = 0,   // a peer connected to the listening port
    connected = 1,  // opened by C_connect
};

// The one send mode of C_senddata: an envelope given as a value, encoded with L_encode and sent as
// a plain frame.
inline constexpr int kEnvelopeMode = 2;

// The server's entry points, by the names the host calls.
struct Entries {
    // The envelope is the host's to drop once the call returns: the entry may take its values.
    std::function<void(int kind, int id, Json& envelope)> L_onRPC;
    std::function<std::string(const Json& value)> L_encode;
    // A discarded value (Json::value_t::discarded) when the text is not JSON.
    std::function<Json(const std::string& text)> L_decode;
    std::function<void()> L_onTick;
    std::function<void(int id)> L_onConnectedNC;
    std::function<void(int id)> L_onCloseNC;
    // The host's own lines (why it closed a link); they carry no received content.
    std::function<void(const std::string& line)> log;
};

// What a backend does for the host functions; the fake of the tests and the real sockets.
class Backend {
public:
    virtual ~Backend() = default;
    // The port bound, or nothing (logged) when it cannot listen. Port 0 binds an ephemeral port.
    virtual std::optional<int> listen(int port) = 0;
    // The id of the new link; the answer comes as an event, a failed connect as a close.
    virtual int connect(const std::string& ip, int port) = 0;
    // Sends one text as a plain frame; false when the link is not open.
    virtual bool send(int id, const std::string& text) = 0;
    // Closes the link without an event (the server asked for it).
    virtual void close(int id) = 0;
    // Closes the listening socket and every link (the end of the run).
    virtual void closeAll() = 0;
    // Waits up to the milliseconds for activity on the sockets and handles what arrived.
    virtual void poll(std::int64_t maxWaitMilliseconds) = 0;
};

// Installs the backend; the previous one is destroyed, the queue emptied, the clock put back on
// the steady clock. Without one, the fake backend is used.
void installBackend(std::unique_ptr<Backend> backend);
Backend& backend();
Backend* installedBackend();  // nothing before the first install

void setEntries(Entries entries);
const Entries& entries();

// The clock of C_getSysTime in milliseconds: a monotonic clock unless a test sets its own.
void setClock(std::function<std::int64_t()> clock);
// The milliseconds between two L_onTick calls (100 unless set).
void setTickPeriod(std::int64_t milliseconds);

// The host functions, by the names the server calls.
std::optional<int> C_listen(int port);
int C_connect(const std::string& ip, int port);
// Mode kEnvelopeMode only; false (logged) for another mode, a value that cannot be encoded or a
// link that is not open.
bool C_senddata(int id, int mode, const Json& envelope);
void C_close(int id);
std::int64_t C_getSysTime();

// The events the backends raise; each waits in the queue until step() delivers it.
void raiseConnected(int id);
void raiseClosed(int id);
void raiseMessage(int kind, int id, Json envelope);
std::size_t queuedEvents();
// Hands every event queued so far to its entry point, one at a time; events raised meanwhile wait
// for the next call.
void deliverEvents();

// One round of the loop: polls the sockets (at most the milliseconds, less when the tick is due
// sooner), delivers the queued events, and calls L_onTick when a tick period has passed.
void step(std::int64_t maxWaitMilliseconds);
// Steps until the flag is set (the signal handler sets it).
void run(const std::atomic<bool>& stop);

// Back to the fake backend, no entries, no events (tests).
void reset();

}  // namespace platform::host::serverHost
