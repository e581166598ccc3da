// A stand-in game server for tests over real sockets: it listens on 127.0.0.1 on an ephemeral
// port, speaks the connection framing (plain and, with a key, enciphered frames) and is scripted
// from the test. It runs on a thread of its own; every method may be called from the test thread.
//
//     support::GameServerStandIn server(testKeyHex);           // "" = no key: mode 1 refused
//     server.answer("syncTime", {{{"functionName", "onSyncTime"}, {"parameters", {123}}}});
//     server.dropOn("login");                                   // close when "login" arrives
//     platform::host::C_connectAsync("127.0.0.1", server.port());
//     support::pumpUntil([&] { return server.hasReceived("syncTime"); });
//     server.send(envelope);  server.sendRaw("garbage");  server.drop();
//
// Like the real peer, it closes a connection whose frame is oversize, has an unknown mode or does
// not verify, and says why in closeReason(). Each new connection becomes the current one; send,
// sendRaw and drop act on it (what is sent while none is open waits for the next connection).
// A new connection closes the one before, as a reconnecting client replaces its old link, unless
// keepConnections() was called: then every connection stays open (two clients on one server) and
// sendTo reaches an earlier one by its number.
// Answers stay in force for every later connection; they run on the server's thread and must not
// call the stand-in's own methods (those wait for that thread), except sendTo and
// answeringConnection, which are made for them.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"

namespace support {

class GameServerStandIn {
public:
    struct Received {
        std::string text;  // the envelope text as it arrived (deciphered for mode 1)
        Json envelope;     // parsed; null when the text is not JSON
        int mode = 0;
        int connection = 0;  // 1 for the first accepted connection, and so on
    };
    // What to do when a message arrives: the envelopes to send back, each in the given mode.
    using Answer = std::function<std::vector<Json>(const Json& envelope)>;

    // Port 0 takes an ephemeral port; a given one lets a test start the server where a program
    // already tries to connect.
    explicit GameServerStandIn(const std::string& keyHex = "", int port = 0);
    ~GameServerStandIn();
    GameServerStandIn(const GameServerStandIn&) = delete;
    GameServerStandIn& operator=(const GameServerStandIn&) = delete;

    int port() const;

    // Scripted replies to messages by functionName; a later answer of a name replaces the earlier.
    void answer(const std::string& functionName, std::vector<Json> replies, int mode = 0);
    void answerWith(const std::string& functionName, Answer answer, int mode = 0);
    // Closes the current connection when a message of that name arrives (after recording it).
    void dropOn(const std::string& functionName);

    // Runs before each arrived message's answer, on the server's thread, with the connection it
    // came on (one hook; a later call replaces it).
    void beforeEachAnswer(std::function<void(int connection)> hook);
    // Earlier connections stay open when a new one comes (see above).
    void keepConnections();

    // To the current connection: an envelope framed in the mode, raw bytes, or a close.
    void send(const Json& envelope, int mode = 0);
    // To the connection of that number; nothing when it is closed. From an answer it is queued
    // behind nothing and does not wait.
    void sendTo(int connection, const Json& envelope, int mode = 0);
    // Inside an answer or the hook: the number of the connection the message came on; 0 elsewhere.
    static int answeringConnection();
    void sendRaw(std::string bytes);
    void drop();

    std::vector<Received> received() const;
    bool hasReceived(const std::string& functionName) const;
    int connectionCount() const;  // accepted so far
    bool connected() const;       // the current connection is open
    std::string closeReason() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The frame of an envelope text for sendRaw tests: length, mode and payload as given.
std::string rawFrame(int mode, const std::string& payload);

}  // namespace support
