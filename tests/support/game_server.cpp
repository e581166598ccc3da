// The script half of the game-server stand-in and its public calls; the sockets are in
// game_server_network.cpp.
#include "support/game_server.h"

#include <stdexcept>

#include "platform/host/wire.h"
#include "support/game_server_state.h"

namespace support {

namespace {
// The connection whose message the server's thread is answering.
thread_local int answering = 0;
}  // namespace

namespace wire = platform::host::wire;
namespace cipher = platform::host::cipher;

// Runs on the server's thread for each arrived envelope: it records the message and picks its
// script under the lock, then runs hook and answer without it. The frames and the drop reason go
// back to the network half, which does the writing and closing.
GameServerStandIn::State::Reply GameServerStandIn::State::onMessage(int connection, int mode,
                                                                    std::string text) {
    Json envelope = Json::parse(text, nullptr, false);
    // Text that does not parse becomes null instead of throwing; it is still recorded, with an
    // empty name.
    if (envelope.is_discarded()) envelope = nullptr;
    const std::string name = envelope.is_object() && envelope.contains("functionName") &&
                                     envelope["functionName"].is_string()
                                 ? envelope["functionName"].get<std::string>()
                                 : "";
    // Copies, so the test may replace an answer or the hook while the old one is running, and
    // neither is called with the mutex held.
    std::optional<Scripted> scripted;
    std::function<void(int)> hook;
    bool drop = false;
    {
        std::lock_guard lock(mutex);
        // Recorded before the answer runs, so a test that sees the message in received() cannot
        // take it that the reply has been sent.
        received.push_back({text, envelope, mode, connection});
        auto found = answers.find(name);
        if (found != answers.end()) scripted = found->second;
        drop = dropOn.count(name) > 0;
        hook = beforeAnswer;
    }
    Reply reply;
    // Set around both the hook and the answer, and back to 0 afterwards, which is what
    // answeringConnection gives on other threads.
    answering = connection;
    if (hook) hook(connection);
    if (scripted)
        for (const Json& answered : scripted->answer(envelope))
            reply.frames.push_back(frameOf(answered, scripted->mode));
    answering = 0;
    if (drop) reply.dropReason = "dropped on " + name;
    return reply;
}

// Reads the key without the mutex: the constructor sets it before the server's thread starts, and
// it does not change after that.
std::string GameServerStandIn::State::frameOf(const Json& envelope, int mode) const {
    std::string why;
    std::optional<std::string> frame =
        wire::frameEnvelope(envelope.dump(), mode, key ? &*key : nullptr, &why);
    // For send and sendTo the framing comes before anything is handed to the network, so a refused
    // envelope throws in the caller and no bytes go out.
    if (!frame) throw std::runtime_error("game-server stand-in cannot frame: " + why);
    return *frame;
}

GameServerStandIn::GameServerStandIn(const std::string& keyHex, int port)
    : state_(std::make_shared<State>()) {
    State& state = *state_;
    if (!keyHex.empty()) {
        state.key = cipher::keyFromHex(keyHex);
        if (!state.key) throw std::invalid_argument("game-server stand-in: bad key");
    }
    // Comes last, since the server's thread may use the state as soon as it runs.
    startNetwork(state, port);
}

GameServerStandIn::~GameServerStandIn() { stopNetwork(*state_); }

int GameServerStandIn::port() const { return state_->port; }

void GameServerStandIn::answer(const std::string& functionName, std::vector<Json> replies,
                               int mode) {
    // A fixed list is an answer that ignores its message, so both kinds share one table and
    // replace each other by name.
    answerWith(
        functionName, [replies = std::move(replies)](const Json&) { return replies; }, mode);
}

void GameServerStandIn::answerWith(const std::string& functionName, Answer answer, int mode) {
    std::lock_guard lock(state_->mutex);
    state_->answers[functionName] = {std::move(answer), mode};
}

void GameServerStandIn::dropOn(const std::string& functionName) {
    std::lock_guard lock(state_->mutex);
    state_->dropOn[functionName] = true;
}

void GameServerStandIn::send(const Json& envelope, int mode) {
    sendFrameOnNetwork(*state_, state_->frameOf(envelope, mode));
}

void GameServerStandIn::beforeEachAnswer(std::function<void(int connection)> hook) {
    std::lock_guard lock(state_->mutex);
    state_->beforeAnswer = std::move(hook);
}

void GameServerStandIn::keepConnections() {
    // Looked at when a connection is accepted, so the call must come before the second client
    // connects; it does not bring back one already closed.
    std::lock_guard lock(state_->mutex);
    state_->keepConnections = true;
}

void GameServerStandIn::sendTo(int connection, const Json& envelope, int mode) {
    sendFrameToConnection(*state_, connection, state_->frameOf(envelope, mode));
}

int GameServerStandIn::answeringConnection() { return answering; }

void GameServerStandIn::sendRaw(std::string bytes) {
    sendFrameOnNetwork(*state_, std::move(bytes));
}

void GameServerStandIn::drop() { dropOnNetwork(*state_, "dropped by the test"); }

std::vector<GameServerStandIn::Received> GameServerStandIn::received() const {
    std::lock_guard lock(state_->mutex);
    // A copy taken under the lock; messages that arrive later do not show in it.
    return state_->received;
}

bool GameServerStandIn::hasReceived(const std::string& functionName) const {
    std::lock_guard lock(state_->mutex);
    // An envelope may be null or another non-object, on which value() would throw, hence the test
    // for an object first.
    for (const Received& message : state_->received)
        if (message.envelope.is_object() &&
            message.envelope.value("functionName", "") == functionName)
            return true;
    return false;
}

int GameServerStandIn::connectionCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections;
}

bool GameServerStandIn::connected() const {
    std::lock_guard lock(state_->mutex);
    return state_->open;
}

std::string GameServerStandIn::closeReason() const {
    std::lock_guard lock(state_->mutex);
    return state_->closeReason;
}

std::string rawFrame(int mode, const std::string& payload) {
    std::string frame;
    // The length counts the mode byte too: a payload of 299 bytes gives 300, written high byte
    // first as 00 00 01 2C. Nothing is enciphered or checked, so a test can build frames the
    // server must refuse.
    const std::size_t length = payload.size() + 1;
    for (int shift = 24; shift >= 0; shift -= 8) frame += static_cast<char>(length >> shift & 0xFF);
    frame += static_cast<char>(mode);
    return frame + payload;
}

}  // namespace support
