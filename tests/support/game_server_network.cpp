// The network half of the game-server stand-in: the acceptor and the connections on the server's
// own thread. Frames are read and written here; what a message means is left to the script half
// (game_server.cpp) through State::onMessage.
#include <array>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <deque>
#include <functional>
#include <map>
#include <future>
#include <thread>

#include "platform/host/wire.h"
#include "support/game_server_state.h"

namespace support {

using asio::ip::tcp;
namespace wire = platform::host::wire;

namespace {

// One accepted connection. Pending socket operations hold it by shared pointer, so its buffer and
// queue outlive its removal from the open map until their handlers have run.
struct Session {
    explicit Session(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    int number = 0;
    // Set once and never cleared; handlers that finish late look at it and leave the session
    // alone.
    bool closed = false;
    // Kept per connection, because TCP may split a frame over several reads.
    wire::FrameReader reader;
    std::array<char, 64 * 1024> buffer{};
    std::deque<std::string> writeQueue;
};

}  // namespace

// Everything here runs on the server's thread; what the test thread reads is in State, under its
// mutex.
struct GameServerNetwork {
    explicit GameServerNetwork(GameServerStandIn::State& state) : state(state) {}

    GameServerStandIn::State& state;
    asio::io_context io;
    // Keeps io.run() from returning while no operation is pending.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    tcp::acceptor acceptor{io};
    // The newest connection while it is open, else null. It is in the open map too, where earlier
    // ones stay beside it when connections are kept.
    std::shared_ptr<Session> current;
    std::map<int, std::shared_ptr<Session>> open;  // every open connection by its number
    std::vector<std::string> waitingFrames;  // sent before any connection: go out on the next
    std::thread thread;

    // One accept is pending at a time, and its handler starts the next. The session is made
    // beforehand because the accept needs a socket to fill.
    void accept() {
        auto session = std::make_shared<Session>(io);
        acceptor.async_accept(session->socket, [this, session](const asio::error_code& error) {
            // Returning without a new accept ends the chain.
            if (error) return;  // the acceptor was closed
            bool keep = false;
            {
                std::lock_guard lock(state.mutex);
                session->number = ++state.connections;
                state.open = true;
                keep = state.keepConnections;
            }
            if (current && !keep) closeSession(current, "replaced by a new connection");
            current = session;
            open[session->number] = session;
            // Held frames go out in the order they were sent, before anything the client says is
            // read, so they precede every answer on this connection.
            for (std::string& frame : waitingFrames) write(session, std::move(frame));
            waitingFrames.clear();
            read(session);
            accept();
        });
    }

    // Closing twice does nothing, so the first reason stands.
    void closeSession(const std::shared_ptr<Session>& session, const std::string& why) {
        if (session->closed) return;
        // Set before the socket is closed, as closing makes the pending read and write finish with
        // an error, and their handlers must not close it again.
        session->closed = true;
        asio::error_code ignored;
        session->socket.shutdown(tcp::socket::shutdown_both, ignored);
        session->socket.close(ignored);
        open.erase(session->number);
        // With kept connections, the end of an earlier one leaves the current connection and its
        // recorded state as they are.
        if (current == session) {
            current.reset();
            std::lock_guard lock(state.mutex);
            state.open = false;
            state.closeReason = why;
        }
    }

    // One read at a time into the session's buffer; the handler starts the next only after all the
    // bytes are taken, since that read overwrites them.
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
                    state.key ? &*state.key : nullptr,
                    [this, &session](int mode, std::string text) {
                        return onMessage(session, mode, std::move(text));
                    },
                    &why);
                // A frame that breaks the protocol ends the connection, and the reader's
                // explanation becomes the close reason.
                if (taken == wire::TakeResult::broken) {
                    closeSession(session, why);
                    return;
                }
                // The message's script has closed the session already, so no further read is
                // started.
                if (taken == wire::TakeResult::stopped) return;
                read(session);
            });
    }

    // False when the session was closed by the message's script.
    bool onMessage(const std::shared_ptr<Session>& session, int mode, std::string text) {
        GameServerStandIn::State::Reply reply =
            state.onMessage(session->number, mode, std::move(text));
        for (std::string& frame : reply.frames) write(session, std::move(frame));
        if (reply.dropReason) {
            closeSession(session, *reply.dropReason);
            return false;
        }
        return true;
    }

    void write(const std::shared_ptr<Session>& session, std::string frame) {
        session->writeQueue.push_back(std::move(frame));
        // A size of one means nothing was being written. Asio allows only one composed write on a
        // socket at a time: of frames A, B and C, A starts here, while B and C wait for its
        // handler.
        if (session->writeQueue.size() == 1) writeFront(session);
    }

    void writeFront(const std::shared_ptr<Session>& session) {
        // The frame stays at the front until it is written, since the buffer only points at its
        // bytes; adding to the back of a deque does not move them.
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

    // Runs the function on the server's thread and waits for it, so calls take effect in order.
    void onServer(const std::function<void()>& function) {
        // Must not be called on the server's thread, which would wait for itself, nor with the
        // state's mutex held, since the posted function may need it. Because the caller waits, the
        // function can capture its locals by reference.
        std::promise<void> done;
        asio::post(io, [&] {
            function();
            done.set_value();
        });
        done.get_future().wait();
    }
};

void startNetwork(GameServerStandIn::State& state, int port) {
    state.network = std::make_shared<GameServerNetwork>(state);
    GameServerNetwork& network = *state.network;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"),
                                static_cast<unsigned short>(port));
    network.acceptor.open(endpoint.protocol());
    // Set before bind, so a fixed port can be taken again while old connections on it are still in
    // TIME_WAIT.
    network.acceptor.set_option(tcp::acceptor::reuse_address(true));
    network.acceptor.bind(endpoint);
    network.acceptor.listen();
    // Port 0 lets the system choose at bind, so the real number is read back here, before the test
    // can ask for it.
    state.port = network.acceptor.local_endpoint().port();
    // The first accept is set up before the thread runs, so a client can connect as soon as the
    // constructor returns.
    network.accept();
    network.thread = std::thread([&network] { network.io.run(); });
}

void stopNetwork(GameServerStandIn::State& state) {
    GameServerNetwork& network = *state.network;
    // Sockets and sessions belong to the server's thread, so they are closed there while it still
    // runs.
    network.onServer([&network] {
        asio::error_code ignored;
        network.acceptor.close(ignored);
        if (network.current) network.closeSession(network.current, "server stopped");
        while (!network.open.empty())
            network.closeSession(network.open.begin()->second, "server stopped");
    });
    network.work.reset();
    // Lets run() return even with handlers still queued. The join must follow, because those
    // handlers use the network and the state by reference.
    network.io.stop();
    network.thread.join();
}

void sendFrameOnNetwork(GameServerStandIn::State& state, std::string frame) {
    GameServerNetwork& network = *state.network;
    network.onServer([&] {
        // Which connection is current is decided on the server's thread, so it cannot change
        // between the test and the write.
        if (network.current)
            network.write(network.current, std::move(frame));
        else
            network.waitingFrames.push_back(std::move(frame));
    });
}

void sendFrameToConnection(GameServerStandIn::State& state, int connection, std::string frame) {
    GameServerNetwork& network = *state.network;
    const auto write = [&] {
        const auto found = network.open.find(connection);
        if (found != network.open.end()) network.write(found->second, std::move(frame));
    };
    // An answer already runs on the server's thread, where posting and waiting would never end, so
    // it writes directly. From elsewhere the call returns once the frame is queued, not once it is
    // sent.
    if (std::this_thread::get_id() == network.thread.get_id())
        write();
    else
        network.onServer(write);
}

void dropOnNetwork(GameServerStandIn::State& state, const std::string& why) {
    GameServerNetwork& network = *state.network;
    // Returns after the close is done, so closeReason() can be read straight away; with no current
    // connection nothing changes.
    network.onServer([&] {
        if (network.current) network.closeSession(network.current, why);
    });
}

}  // namespace support
