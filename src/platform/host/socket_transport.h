// The game-server connection of the Linux host (C_connectAsync, C_senddata, C_close): one TCP
// connection over standalone Asio, framed and, in mode 1, enciphered by the shared wire format.
// A connect reports onConnect (0 with the peer, or -1 with the reason) and a new connect replaces
// the old connection silently; a close, a lost peer or a broken frame reports onClose once. Sends
// made while connecting wait and go out in order once the connection is open.
// Owns the I/O context and the one connection with its unframed bytes and queued frames. Nothing
// runs on a thread of its own: the Linux backend polls it once a frame, and every outcome is a
// queued host event.
#pragma once
#include <asio.hpp>
#include <memory>
#include <string>

namespace platform::host {

class SocketTransport {
public:
    SocketTransport();
    // Closes the connection without an event and lets its aborted handlers finish.
    ~SocketTransport();
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    void connect(const std::string& ip, int port);
    void send(const std::string& text, int mode);
    void close();
    // Runs the handlers of whatever completed since the last poll.
    void poll();

    struct Connection;

private:
    void closeConnection(std::shared_ptr<Connection> connection, bool report);
    void failConnect(const std::shared_ptr<Connection>& connection, const std::string& reason);
    void lose(const std::shared_ptr<Connection>& connection, const std::string& reason);
    void opened(const std::shared_ptr<Connection>& connection);
    void startRead(const std::shared_ptr<Connection>& connection);
    void startWrite(const std::shared_ptr<Connection>& connection);

    // The context outlives everything that was made on it (declared first, destroyed last).
    asio::io_context io_;
    std::shared_ptr<Connection> current_;
};

}  // namespace platform::host
