#include "platform/host/server_linux_backend.h"

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <cerrno>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/host/wire.h"

namespace platform::host::serverHost {
namespace {

using asio::ip::tcp;

// One link. Handlers hold it by shared pointer; once closed, whatever completes later (aborted
// reads and writes, a late timer) finds it closed and does nothing. A foreign link (accepted on
// the listening port) has no buffer of its own: what it sends is read into the backend's discard
// buffer and dropped.
struct Link {
    explicit Link(asio::io_context& io) : socket(io), resolver(io), connectTimer(io) {}
    int id = 0;
    int kind = connected;
    tcp::socket socket;
    tcp::resolver resolver;
    asio::steady_timer connectTimer;
    bool open = false;
    bool closed = false;
    wire::FrameReader reader;
    std::vector<char> readBuffer;        // served links only
    std::uint64_t discarded = 0;         // foreign links: the bytes read and dropped
    std::deque<std::string> writeQueue;  // whole frames; the front one is being written
};

constexpr std::size_t kReadBufferBytes = 64 * 1024;
// The handlers one pass of poll runs after its first: past them the pass ends, so that the
// server's own events are delivered whatever keeps the sockets busy.
constexpr int kHandlersPerPass = 64;
// The listener's pause after an accept that found no descriptor or buffer: doubling up to the
// longest, so that a server out of descriptors neither spins nor stays deaf for long.
constexpr std::int64_t kFirstAcceptPause = 100;
constexpr std::int64_t kLongestAcceptPause = 2000;

// The accept errors that say the process or the system is out of descriptors or buffers: another
// try at once fails the same way.
bool outOfResources(const asio::error_code& error) {
    if (error.category() != asio::system_category()) return false;
    const int code = error.value();
    return code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM;
}

void log(const std::string& line) {
    if (entries().log) entries().log(line);
}

class LinuxServerBackend : public Backend {
public:
    explicit LinuxServerBackend(const LinuxBackendOptions& options) : options_(options) {}
    ~LinuxServerBackend() override {
        closeAll();
        io_.stop();
    }

    std::optional<int> listen(int port) override {
        asio::error_code error;
        if (acceptor_.is_open()) acceptor_.close(error);
        const tcp::endpoint endpoint(tcp::v4(), static_cast<unsigned short>(port));
        acceptor_.open(endpoint.protocol(), error);
        if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
        if (!error) acceptor_.bind(endpoint, error);
        if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
        if (error) {
            log("cannot listen on port " + std::to_string(port) + ": " + error.message());
            asio::error_code ignored;
            acceptor_.close(ignored);
            return std::nullopt;
        }
        accept();
        return acceptor_.local_endpoint().port();
    }

    int connect(const std::string& ip, int port) override {
        auto link = newLink(connected);
        link->readBuffer.resize(kReadBufferBytes);
        link->connectTimer.expires_after(std::chrono::milliseconds(options_.connectTimeout));
        link->connectTimer.async_wait([this, link](const asio::error_code& error) {
            if (error || link->open || link->closed) return;
            closeLink(link, "connect timed out", true);
        });
        link->resolver.async_resolve(
            ip, std::to_string(port),
            [this, link](const asio::error_code& error, const tcp::resolver::results_type& found) {
                if (link->closed) return;
                if (error) {
                    closeLink(link, "connect failed: " + error.message(), true);
                    return;
                }
                asio::async_connect(
                    link->socket, found,
                    [this, link](const asio::error_code& failed, const tcp::endpoint&) {
                        if (link->closed) return;
                        if (failed) {
                            closeLink(link, "connect failed: " + failed.message(), true);
                            return;
                        }
                        link->open = true;
                        link->connectTimer.cancel();
                        raiseConnected(link->id);
                        read(link);
                    });
            });
        return link->id;
    }

    bool send(int id, const std::string& text) override {
        auto found = links_.find(id);
        if (found == links_.end() || !found->second->open) return false;
        std::string why;
        std::optional<std::string> frame = wire::frameEnvelope(text, wire::plain, nullptr, &why);
        if (!frame) {
            log("link " + std::to_string(id) + ": nothing sent, " + why);
            return false;
        }
        const std::shared_ptr<Link> link = found->second;
        link->writeQueue.push_back(std::move(*frame));
        if (link->writeQueue.size() == 1) writeFront(link);
        return true;
    }

    void close(int id) override {
        auto found = links_.find(id);
        if (found != links_.end()) closeLink(found->second, "", false);
    }

    void closeAll() override {
        asio::error_code ignored;
        acceptor_.close(ignored);
        acceptPause_.cancel();
        while (!links_.empty()) closeLink(links_.begin()->second, "", false);
    }

    void poll(std::int64_t maxWait) override {
        // A foreign link reads once a pass: the ones that read in the last pass read again now.
        std::vector<std::shared_ptr<Link>> waiting = std::move(deferred_);
        deferred_.clear();
        for (const std::shared_ptr<Link>& link : waiting) {
            if (!link->closed) discard(link);
        }
        // Waits for the first handler (or the time), then takes a bounded number of the ready
        // ones: a handler that re-arms at once (a stranger streaming) must not hold the pass.
        io_.run_one_for(std::chrono::milliseconds(maxWait));
        for (int ran = 0; ran < kHandlersPerPass && io_.poll_one() > 0; ++ran) {
        }
    }

private:
    std::shared_ptr<Link> newLink(int kind) {
        auto link = std::make_shared<Link>(io_);
        link->id = nextId_++;
        link->kind = kind;
        links_[link->id] = link;
        return link;
    }

    void accept() {
        acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
            if (outOfResources(error)) {
                pauseAccepting(error);
                return;
            }
            pauseMilliseconds_ = 0;
            if (!error) takeForeign(std::move(socket));
            accept();
        });
    }

    // Waits before the next accept; logged once for a run of pauses that ends with an accept.
    void pauseAccepting(const asio::error_code& error) {
        if (pauseMilliseconds_ == 0) {
            log("cannot accept on the listening port (" + error.message() + "): it pauses " +
                std::to_string(kFirstAcceptPause) + " ms, doubling up to " +
                std::to_string(kLongestAcceptPause) + " ms, until a descriptor is free");
            pauseMilliseconds_ = kFirstAcceptPause;
        } else {
            pauseMilliseconds_ = std::min(pauseMilliseconds_ * 2, kLongestAcceptPause);
        }
        acceptPause_.expires_after(std::chrono::milliseconds(pauseMilliseconds_));
        acceptPause_.async_wait([this](const asio::error_code& waited) {
            if (waited || !acceptor_.is_open()) return;
            accept();
        });
    }

    // The server is served only on the link it opened to the game server: a peer of the listening
    // port is kept while there is room, and what it sends is discarded unread.
    void takeForeign(tcp::socket socket) {
        if (foreignLinks_ >= options_.maxForeignLinks) {
            if (!refusingForeign_)
                log("foreign links at their limit of " + std::to_string(options_.maxForeignLinks) +
                    ": new ones on the listening port are closed at once");
            refusingForeign_ = true;
            asio::error_code ignored;
            socket.close(ignored);
            return;
        }
        refusingForeign_ = false;
        auto link = newLink(accepted);
        link->socket = std::move(socket);
        link->open = true;
        ++foreignLinks_;
        log("link " + std::to_string(link->id) +
            " on the listening port is not the game server's connection: what it sends is "
            "discarded unread");
        discard(link);
    }

    // One read of the link into the discard buffer; the next is armed in the next pass of poll.
    // Past maxForeignBytes the link is closed: a stranger that streams holds a slot and the
    // server's passes for nothing.
    void discard(const std::shared_ptr<Link>& link) {
        link->socket.async_read_some(
            asio::buffer(discardBuffer_),
            [this, link](const asio::error_code& error, std::size_t count) {
                if (link->closed) return;
                if (error) {
                    closeLink(link, "", false);
                    return;
                }
                link->discarded += count;
                if (link->discarded > options_.maxForeignBytes) {
                    closeLink(link,
                              "it sent more than " + std::to_string(options_.maxForeignBytes) +
                                  " bytes on the listening port",
                              false);
                    return;
                }
                deferred_.push_back(link);
            });
    }

    void read(const std::shared_ptr<Link>& link) {
        link->socket.async_read_some(
            asio::buffer(link->readBuffer),
            [this, link](const asio::error_code& error, std::size_t count) {
                if (link->closed) return;
                if (error) {
                    closeLink(link, "", true);
                    return;
                }
                std::string why;
                const wire::TakeResult taken = wire::takeEnvelopes(
                    link->reader, std::string_view(link->readBuffer.data(), count), nullptr,
                    [this, &link, &why](int, std::string text) {
                        Json envelope = entries().L_decode ? entries().L_decode(text)
                                                           : platform::readJsonOrDiscarded(text);
                        if (envelope.is_discarded()) {
                            why =
                                "a frame of " + std::to_string(text.size()) + " bytes is not JSON";
                            return false;
                        }
                        raiseMessage(link->kind, link->id, std::move(envelope));
                        return true;
                    },
                    &why);
                if (taken != wire::TakeResult::drained) {
                    closeLink(link, why, true);
                    return;
                }
                read(link);
            });
    }

    void writeFront(const std::shared_ptr<Link>& link) {
        asio::async_write(link->socket, asio::buffer(link->writeQueue.front()),
                          [this, link](const asio::error_code& error, std::size_t) {
                              if (link->closed) return;
                              if (error) {
                                  closeLink(link, "", true);
                                  return;
                              }
                              link->writeQueue.pop_front();
                              if (!link->writeQueue.empty()) writeFront(link);
                          });
    }

    // Closes the link; with notify the server hears of it through L_onCloseNC. A reason is logged.
    void closeLink(const std::shared_ptr<Link>& given, const std::string& why, bool notify) {
        // Held here: the reference may be the map's own entry, which the erase below destroys.
        const std::shared_ptr<Link> link = given;
        if (link->closed) return;
        link->closed = true;
        link->open = false;
        asio::error_code ignored;
        link->connectTimer.cancel();
        link->resolver.cancel();
        link->socket.shutdown(tcp::socket::shutdown_both, ignored);
        link->socket.close(ignored);
        links_.erase(link->id);
        if (link->kind == accepted) --foreignLinks_;
        if (!why.empty()) log("link " + std::to_string(link->id) + " closed: " + why);
        if (notify) raiseClosed(link->id);
    }

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_{io_.get_executor()};
    tcp::acceptor acceptor_{io_};
    asio::steady_timer acceptPause_{io_};
    std::int64_t pauseMilliseconds_ = 0;  // 0 while accepting
    std::map<int, std::shared_ptr<Link>> links_;
    std::vector<std::shared_ptr<Link>> deferred_;  // foreign links that read in this pass
    int foreignLinks_ = 0;
    bool refusingForeign_ = false;  // a burst past the limit is logged once
    std::array<char, kReadBufferBytes> discardBuffer_{};
    int nextId_ = 1;
    LinuxBackendOptions options_;
};

}  // namespace

std::unique_ptr<Backend> makeLinuxBackend(const LinuxBackendOptions& options) {
    return std::make_unique<LinuxServerBackend>(options);
}

std::unique_ptr<Backend> makeLinuxBackend(std::int64_t connectTimeoutMilliseconds) {
    LinuxBackendOptions options;
    options.connectTimeout = connectTimeoutMilliseconds;
    return makeLinuxBackend(options);
}

void installLinuxBackend(const LinuxBackendOptions& options) {
    installBackend(makeLinuxBackend(options));
}

void installLinuxBackend(std::int64_t connectTimeoutMilliseconds) {
    installBackend(makeLinuxBackend(connectTimeoutMilliseconds));
}

}  // namespace platform::host::serverHost
