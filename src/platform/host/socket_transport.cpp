// The game-server connection of the Linux host over Asio with the shared framing and cipher. Owns
// the I/O context and the one connection; polled by the Linux backend each frame.
#include "platform/host/socket_transport.h"

#include <array>
#include <deque>

#include "platform/engine/console.h"
#include "platform/host/host.h"
#include "platform/host/wire.h"

namespace platform::host {

using asio::ip::tcp;

// The one game-server connection. Handlers hold it by shared pointer; once closed, whatever
// completes later (aborted reads and writes, a late timer) finds it closed and does nothing.
struct SocketTransport::Connection {
    explicit Connection(asio::io_context& io) : socket(io), resolver(io), connectTimer(io) {}
    tcp::socket socket;
    tcp::resolver resolver;
    asio::steady_timer connectTimer;
    std::string peer;
    bool open = false;
    bool closed = false;
    wire::FrameReader reader;
    std::array<char, 64 * 1024> readBuffer{};
    std::deque<std::string> writeQueue;  // whole frames; the front one is being written
};

SocketTransport::SocketTransport() = default;

SocketTransport::~SocketTransport() {
    if (current_) closeConnection(current_, false);
    current_.reset();
    io_.restart();
    io_.poll();  // runs the aborted handlers so that they let go of their connection
}

// By value: the caller may pass `current_` itself, which this resets.
void SocketTransport::closeConnection(std::shared_ptr<Connection> connection, bool report) {
    if (connection->closed) return;
    connection->closed = true;
    connection->open = false;
    connection->resolver.cancel();
    connection->connectTimer.cancel();
    asio::error_code ignored;
    connection->socket.shutdown(tcp::socket::shutdown_both, ignored);
    connection->socket.close(ignored);
    connection->writeQueue.clear();
    if (current_ == connection) current_.reset();
    if (report) postEvent("onClose");
}

void SocketTransport::failConnect(const std::shared_ptr<Connection>& connection,
                                  const std::string& reason) {
    if (connection->closed) return;
    closeConnection(connection, false);
    engine::writeLine("connect to " + connection->peer + " failed: " + reason);
    postEvent("onConnect", Json::array({-1, reason}));
}

void SocketTransport::lose(const std::shared_ptr<Connection>& connection,
                           const std::string& reason) {
    if (connection->closed) return;
    engine::writeLine("connection to " + connection->peer + " closed: " + reason);
    closeConnection(connection, true);
}

void SocketTransport::connect(const std::string& ip, int port) {
    // A new connect replaces the old connection; the old one's end is not reported.
    if (current_) closeConnection(current_, false);
    auto connection = std::make_shared<Connection>(io_);
    connection->peer = ip + ":" + std::to_string(port);
    current_ = connection;
    if (port <= 0 || port > 65535) {
        failConnect(connection, "bad port");
        return;
    }
    connection->connectTimer.expires_after(millisecondsOf(connectTimeout()));
    connection->connectTimer.async_wait([this, connection](const asio::error_code& error) {
        if (!error && !connection->open) failConnect(connection, "connect timed out");
    });
    connection->resolver.async_resolve(
        ip, std::to_string(port), tcp::resolver::numeric_service,
        [this, connection](const asio::error_code& error, tcp::resolver::results_type found) {
            if (connection->closed) return;
            if (error) {
                failConnect(connection, error.message());
                return;
            }
            asio::async_connect(
                connection->socket, found,
                [this, connection](const asio::error_code& failed, const tcp::endpoint&) {
                    if (connection->closed) return;
                    if (failed) {
                        failConnect(connection, failed.message());
                        return;
                    }
                    opened(connection);
                });
        });
}

void SocketTransport::opened(const std::shared_ptr<Connection>& connection) {
    connection->open = true;
    connection->connectTimer.cancel();
    asio::error_code ignored;
    connection->socket.set_option(tcp::no_delay(true), ignored);
    postEvent("onConnect", Json::array({0, connection->peer}));
    startRead(connection);
    if (!connection->writeQueue.empty()) startWrite(connection);
}

void SocketTransport::startRead(const std::shared_ptr<Connection>& connection) {
    connection->socket.async_read_some(
        asio::buffer(connection->readBuffer),
        [this, connection](const asio::error_code& error, std::size_t count) {
            if (connection->closed) return;
            if (error) {
                lose(connection,
                     error == asio::error::eof ? "closed by the peer" : error.message());
                return;
            }
            std::string why;
            const wire::TakeResult taken = wire::takeEnvelopes(
                connection->reader, std::string_view(connection->readBuffer.data(), count),
                cipherKey(),
                [](int, std::string text) {
                    postEnvelope(std::move(text));
                    return true;
                },
                &why);
            if (taken == wire::TakeResult::broken) {
                lose(connection, why);
                return;
            }
            startRead(connection);
        });
}

void SocketTransport::send(const std::string& text, int mode) {
    if (!current_) {
        engine::writeLine("senddata without a connection: dropped");
        return;
    }
    std::string why;
    std::optional<std::string> frame = wire::frameEnvelope(text, mode, cipherKey(), &why);
    if (!frame) {
        engine::writeLine("senddata refused: " + why);
        return;
    }
    const std::shared_ptr<Connection> connection = current_;
    connection->writeQueue.push_back(std::move(*frame));
    // While connecting the frames wait; they go out in order once the connection is open.
    if (connection->open && connection->writeQueue.size() == 1) startWrite(connection);
}

void SocketTransport::startWrite(const std::shared_ptr<Connection>& connection) {
    asio::async_write(connection->socket, asio::buffer(connection->writeQueue.front()),
                      [this, connection](const asio::error_code& error, std::size_t) {
                          if (connection->closed) return;
                          if (error) {
                              lose(connection, error.message());
                              return;
                          }
                          connection->writeQueue.pop_front();
                          if (!connection->writeQueue.empty()) startWrite(connection);
                      });
}

void SocketTransport::close() {
    // Nothing open: there is no end to report.
    if (current_) closeConnection(current_, true);
}

void SocketTransport::poll() {
    io_.restart();
    io_.poll();
}

}  // namespace platform::host
