#include "support/game_server.h"

#include <array>
#include <asio.hpp>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/host/cipher.h"
#include "platform/host/wire.h"

namespace support {

using asio::ip::tcp;
namespace wire = platform::host::wire;
namespace cipher = platform::host::cipher;

namespace {

struct Session {
    explicit Session(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    int number = 0;
    bool closed = false;
    wire::FrameReader reader;
    std::array<char, 64 * 1024> buffer{};
    std::deque<std::string> writeQueue;
};

struct Scripted {
    GameServerStandIn::Answer answer;
    int mode = 0;
};

}  // namespace

// Everything below runs on the server's thread, except the members under the mutex.
struct GameServerStandIn::State {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    tcp::acceptor acceptor{io};
    std::optional<cipher::Key> key;
    std::shared_ptr<Session> current;
    std::vector<std::string> waitingFrames;  // sent before any connection: go out on the next
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    std::vector<Received> received;
    std::map<std::string, Scripted> answers;
    std::map<std::string, bool> dropOn;
    int connections = 0;
    bool open = false;
    std::string closeReason;

    void accept() {
        auto session = std::make_shared<Session>(io);
        acceptor.async_accept(session->socket, [this, session](const asio::error_code& error) {
            if (error) return;  // the acceptor was closed
            {
                std::lock_guard lock(mutex);
                session->number = ++connections;
                open = true;
            }
            if (current) closeSession(current, "replaced by a new connection");
            current = session;
            for (std::string& frame : waitingFrames) write(session, std::move(frame));
            waitingFrames.clear();
            read(session);
            accept();
        });
    }

    void closeSession(const std::shared_ptr<Session>& session, const std::string& why) {
        if (session->closed) return;
        session->closed = true;
        asio::error_code ignored;
        session->socket.shutdown(tcp::socket::shutdown_both, ignored);
        session->socket.close(ignored);
        if (current == session) {
            current.reset();
            std::lock_guard lock(mutex);
            open = false;
            closeReason = why;
        }
    }

    void read(const std::shared_ptr<Session>& session) {
        session->socket.async_read_some(
            asio::buffer(session->buffer),
            [this, session](const asio::error_code& error, std::size_t count) {
                if (session->closed) return;
                if (error) {
                    closeSession(session, "closed by the client");
                    return;
                }
                std::string why;
                const wire::TakeResult taken = wire::takeEnvelopes(
                    session->reader, std::string_view(session->buffer.data(), count),
                    key ? &*key : nullptr,
                    [this, &session](int mode, std::string text) {
                        return onMessage(session, mode, std::move(text));
                    },
                    &why);
                if (taken == wire::TakeResult::broken) {
                    closeSession(session, why);
                    return;
                }
                if (taken == wire::TakeResult::stopped) return;
                read(session);
            });
    }

    // Records the message and runs its script; false when the session was closed by it.
    bool onMessage(const std::shared_ptr<Session>& session, int mode, std::string text) {
        Json envelope = Json::parse(text, nullptr, false);
        if (envelope.is_discarded()) envelope = nullptr;
        const std::string name = envelope.is_object() && envelope.contains("functionName") &&
                                         envelope["functionName"].is_string()
                                     ? envelope["functionName"].get<std::string>()
                                     : "";
        std::optional<Scripted> scripted;
        bool drop = false;
        {
            std::lock_guard lock(mutex);
            received.push_back({text, envelope, mode, session->number});
            auto found = answers.find(name);
            if (found != answers.end()) scripted = found->second;
            drop = dropOn.count(name) > 0;
        }
        if (scripted)
            for (const Json& reply : scripted->answer(envelope))
                write(session, frameOf(reply, scripted->mode));
        if (drop) {
            closeSession(session, "dropped on " + name);
            return false;
        }
        return true;
    }

    std::string frameOf(const Json& envelope, int mode) {
        std::string why;
        std::optional<std::string> frame =
            wire::frameEnvelope(envelope.dump(), mode, key ? &*key : nullptr, &why);
        if (!frame) throw std::runtime_error("game-server stand-in cannot frame: " + why);
        return *frame;
    }

    void write(const std::shared_ptr<Session>& session, std::string frame) {
        session->writeQueue.push_back(std::move(frame));
        if (session->writeQueue.size() == 1) writeFront(session);
    }

    void writeFront(const std::shared_ptr<Session>& session) {
        asio::async_write(session->socket, asio::buffer(session->writeQueue.front()),
                          [this, session](const asio::error_code& error, std::size_t) {
                              if (session->closed) return;
                              if (error) {
                                  closeSession(session, "write failed");
                                  return;
                              }
                              session->writeQueue.pop_front();
                              if (!session->writeQueue.empty()) writeFront(session);
                          });
    }

    void sendFrame(std::string frame) {
        if (current)
            write(current, std::move(frame));
        else
            waitingFrames.push_back(std::move(frame));
    }

    // Runs the function on the server's thread and waits for it, so calls take effect in order.
    void onServer(std::function<void()> function) {
        std::promise<void> done;
        asio::post(io, [&] {
            function();
            done.set_value();
        });
        done.get_future().wait();
    }
};

GameServerStandIn::GameServerStandIn(const std::string& keyHex, int port)
    : state_(std::make_shared<State>()) {
    State& state = *state_;
    if (!keyHex.empty()) {
        state.key = cipher::keyFromHex(keyHex);
        if (!state.key) throw std::invalid_argument("game-server stand-in: bad key");
    }
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"),
                                static_cast<unsigned short>(port));
    state.acceptor.open(endpoint.protocol());
    state.acceptor.set_option(tcp::acceptor::reuse_address(true));
    state.acceptor.bind(endpoint);
    state.acceptor.listen();
    state.port = state.acceptor.local_endpoint().port();
    state.accept();
    state.thread = std::thread([&state] { state.io.run(); });
}

GameServerStandIn::~GameServerStandIn() {
    State& state = *state_;
    state.onServer([&state] {
        asio::error_code ignored;
        state.acceptor.close(ignored);
        if (state.current) state.closeSession(state.current, "server stopped");
    });
    state.work.reset();
    state.io.stop();
    state.thread.join();
}

int GameServerStandIn::port() const { return state_->port; }

void GameServerStandIn::answer(const std::string& functionName, std::vector<Json> replies,
                               int mode) {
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
    State& state = *state_;
    std::string frame = state.frameOf(envelope, mode);
    state.onServer([&] { state.sendFrame(std::move(frame)); });
}

void GameServerStandIn::sendRaw(std::string bytes) {
    State& state = *state_;
    state.onServer([&] { state.sendFrame(std::move(bytes)); });
}

void GameServerStandIn::drop() {
    State& state = *state_;
    state.onServer([&state] {
        if (state.current) state.closeSession(state.current, "dropped by the test");
    });
}

std::vector<GameServerStandIn::Received> GameServerStandIn::received() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

bool GameServerStandIn::hasReceived(const std::string& functionName) const {
    std::lock_guard lock(state_->mutex);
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
    const std::size_t length = payload.size() + 1;
    for (int shift = 24; shift >= 0; shift -= 8) frame += static_cast<char>(length >> shift & 0xFF);
    frame += static_cast<char>(mode);
    return frame + payload;
}

}  // namespace support
