#include "platform/host/linux_backend.h"

#include <curl/curl.h>

#include <array>
#include <asio.hpp>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/wire.h"

namespace platform::host {
namespace {

using asio::ip::tcp;

std::chrono::milliseconds millisecondsOf(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

// The one game-server connection. Handlers hold it by shared pointer; once closed, whatever
// completes later (aborted reads and writes, a late timer) finds it closed and does nothing.
struct Connection {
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

// One HTTP transfer. Uploads, when a later feature needs them, join as a third kind: a read
// callback over the local file, progress with a negative index, and their own end events.
struct Transfer {
    enum class Kind { get, download };
    Kind kind = Kind::get;
    CURL* easy = nullptr;
    std::string url;
    std::array<char, CURL_ERROR_SIZE> error{};
    // get
    std::int64_t id = 0;
    std::string header;
    std::string body;
    // download
    int type = 0;
    int index = 0;
    std::string name;      // the local name as the client gave it (relative to the writable folder)
    std::string fullPath;  // confined to the writable folder
    std::string partPath;  // written first, renamed into place once complete
    std::FILE* file = nullptr;
    std::int64_t bytes = 0;
    int lastPercent = -1;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (transfer->kind == Transfer::Kind::get) {
        transfer->body.append(data, length);
        return length;
    }
    const size_t written = std::fwrite(data, 1, length, transfer->file);
    transfer->bytes += static_cast<std::int64_t>(written);
    return written;  // short: curl stops with a write error
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // After a redirect only the last answer's header is kept.
    if (length >= 5 && std::string_view(data, 5) == "HTTP/") transfer->header.clear();
    transfer->header.append(data, length);
    return length;
}

int onProgressOfTransfer(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->kind != Transfer::Kind::download || total <= 0) return 0;
    const int percent =
        static_cast<int>(std::floor(static_cast<double>(now) * 100.0 / static_cast<double>(total)));
    if (percent > transfer->lastPercent) {
        transfer->lastPercent = percent;
        postEvent("onProgress", Json::array({transfer->type, transfer->index, percent}));
    }
    return 0;
}

void globalCurlInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct LinuxBackend::Impl {
    // The context outlives everything that was made on it (declared first, destroyed last).
    asio::io_context io;
    std::shared_ptr<Connection> current;

    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::map<std::int64_t, HttpReply> finished;  // ended GETs by request id, until read

    Impl() {
        globalCurlInit();
        multi = curl_multi_init();
    }

    ~Impl() {
        if (current) closeConnection(current, false);
        current.reset();
        io.restart();
        io.poll();  // runs the aborted handlers so that they let go of their connection
        for (auto& [easy, transfer] : transfers) discard(*transfer);
        transfers.clear();
        curl_multi_cleanup(multi);
    }

    // --- the connection ---

    // By value: the caller may pass `current` itself, which this resets.
    void closeConnection(std::shared_ptr<Connection> connection, bool report) {
        if (connection->closed) return;
        connection->closed = true;
        connection->open = false;
        connection->resolver.cancel();
        connection->connectTimer.cancel();
        asio::error_code ignored;
        connection->socket.shutdown(tcp::socket::shutdown_both, ignored);
        connection->socket.close(ignored);
        connection->writeQueue.clear();
        if (current == connection) current.reset();
        if (report) postEvent("onClose");
    }

    void failConnect(const std::shared_ptr<Connection>& connection, const std::string& reason) {
        if (connection->closed) return;
        closeConnection(connection, false);
        engine::writeLine("connect to " + connection->peer + " failed: " + reason);
        postEvent("onConnect", Json::array({-1, reason}));
    }

    void lose(const std::shared_ptr<Connection>& connection, const std::string& reason) {
        if (connection->closed) return;
        engine::writeLine("connection to " + connection->peer + " closed: " + reason);
        closeConnection(connection, true);
    }

    void connect(const std::string& ip, int port) {
        // A new connect replaces the old connection; the old one's end is not reported.
        if (current) closeConnection(current, false);
        auto connection = std::make_shared<Connection>(io);
        connection->peer = ip + ":" + std::to_string(port);
        current = connection;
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

    void opened(const std::shared_ptr<Connection>& connection) {
        connection->open = true;
        connection->connectTimer.cancel();
        asio::error_code ignored;
        connection->socket.set_option(tcp::no_delay(true), ignored);
        postEvent("onConnect", Json::array({0, connection->peer}));
        startRead(connection);
        if (!connection->writeQueue.empty()) startWrite(connection);
    }

    void startRead(const std::shared_ptr<Connection>& connection) {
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

    void send(const std::string& text, int mode) {
        if (!current) {
            engine::writeLine("senddata without a connection: dropped");
            return;
        }
        std::string why;
        std::optional<std::string> frame = wire::frameEnvelope(text, mode, cipherKey(), &why);
        if (!frame) {
            engine::writeLine("senddata refused: " + why);
            return;
        }
        const std::shared_ptr<Connection> connection = current;
        connection->writeQueue.push_back(std::move(*frame));
        // While connecting the frames wait; they go out in order once the connection is open.
        if (connection->open && connection->writeQueue.size() == 1) startWrite(connection);
    }

    void startWrite(const std::shared_ptr<Connection>& connection) {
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

    void close() {
        // Nothing open: there is no end to report.
        if (current) closeConnection(current, true);
    }

    // --- HTTP ---

    CURL* newEasy(Transfer& transfer) {
        CURL* easy = curl_easy_init();
        transfer.easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error.data());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        // Only plain web addresses, also after a redirect: a reply must not lead to a local file
        // or another protocol.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // This machine's own servers are never reached through a proxy of the environment.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(millisecondsOf(connectTimeout()).count()));
        if (transfer.kind == Transfer::Kind::get) {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(millisecondsOf(httpTimeout()).count()));
        } else {
            // A download may be large: it fails when it stalls for the time-out, not when long.
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                             static_cast<long>(std::ceil(httpTimeout())));
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgressOfTransfer);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        }
        return easy;
    }

    void start(std::unique_ptr<Transfer> transfer) {
        CURL* easy = newEasy(*transfer);
        curl_multi_add_handle(multi, easy);
        transfers.emplace(easy, std::move(transfer));
    }

    // Stops a transfer without any event (the backend goes away, or its id is reused).
    void discard(Transfer& transfer) {
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        if (transfer.file) {
            std::fclose(transfer.file);
            transfer.file = nullptr;
            engine::removeFile(transfer.partPath);
        }
    }

    void http(std::int64_t id, const std::string& url) {
        finished.erase(id);
        for (auto it = transfers.begin(); it != transfers.end(); ++it) {
            if (it->second->kind == Transfer::Kind::get && it->second->id == id) {
                discard(*it->second);
                transfers.erase(it);
                break;
            }
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->kind = Transfer::Kind::get;
        transfer->id = id;
        transfer->url = url;
        start(std::move(transfer));
    }

    HttpReply reply(std::int64_t id) {
        auto found = finished.find(id);
        if (found != finished.end()) {
            HttpReply done = std::move(found->second);
            finished.erase(found);
            return done;
        }
        for (const auto& [easy, transfer] : transfers)
            if (transfer->kind == Transfer::Kind::get && transfer->id == id) return HttpReply{};
        return HttpReply{-1, "", ""};  // unknown, or already read: nothing will come
    }

    void download(const std::string& base, const std::string& path, int type, int index,
                  const std::string& localName) {
        const std::string name = localName.empty() ? path : localName;
        const std::optional<std::string> full = engine::confinedWritablePath(name);
        if (!full) {  // the refusal is printed by the confinement helper
            postEvent("onDownloadError", Json::array({type, name, index}));
            return;
        }
        const std::filesystem::path target(*full);
        if (target.has_parent_path()) engine::makeDirectories(target.parent_path().string());
        auto transfer = std::make_unique<Transfer>();
        transfer->kind = Transfer::Kind::download;
        transfer->url = base + path;
        transfer->type = type;
        transfer->index = index;
        transfer->name = name;
        transfer->fullPath = *full;
        transfer->partPath = *full + ".part";
        transfer->file = std::fopen(transfer->partPath.c_str(), "wb");
        if (!transfer->file) {
            engine::writeLine("download of " + name + " failed: cannot write " +
                              transfer->partPath);
            postEvent("onDownloadError", Json::array({type, name, index}));
            return;
        }
        start(std::move(transfer));
    }

    void ended(Transfer& transfer, CURLcode result) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        const bool ok = result == CURLE_OK && status >= 200 && status < 300;
        std::string reason;
        if (!ok)
            reason = result != CURLE_OK ? std::string(curl_easy_strerror(result))
                                        : "status " + std::to_string(status);
        if (transfer.kind == Transfer::Kind::get) {
            if (ok) {
                finished[transfer.id] =
                    HttpReply{0, std::move(transfer.header), std::move(transfer.body)};
            } else {
                engine::writeLine("http " + printableAddress(transfer.url) + " failed: " + reason);
                finished[transfer.id] = HttpReply{-1, "", ""};
            }
            postEvent("onHttpRepose", Json::array({transfer.id}));
            return;
        }
        const bool closed = std::fclose(transfer.file) == 0;
        transfer.file = nullptr;
        std::error_code renameError;
        if (ok && closed)
            std::filesystem::rename(transfer.partPath, transfer.fullPath, renameError);
        if (!ok || !closed || renameError) {
            engine::removeFile(transfer.partPath);
            engine::writeLine("download " + printableAddress(transfer.url) +
                              " failed: " + (!ok ? reason : "cannot store " + transfer.name));
            postEvent("onDownloadError",
                      Json::array({transfer.type, transfer.name, transfer.index}));
            return;
        }
        postEvent("onDownload",
                  Json::array({transfer.type, transfer.name, transfer.index, transfer.bytes}));
    }

    void pumpTransfers() {
        if (transfers.empty()) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto found = transfers.find(easy);
            if (found == transfers.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            transfers.erase(found);
            curl_multi_remove_handle(multi, easy);
            ended(*transfer, result);
            curl_easy_cleanup(easy);
        }
    }

    void tick() {
        io.restart();
        io.poll();
        pumpTransfers();
    }
};

LinuxBackend::LinuxBackend() : impl_(std::make_unique<Impl>()) {}
LinuxBackend::~LinuxBackend() = default;

void LinuxBackend::senddata(const std::string& text, int mode) { impl_->send(text, mode); }
void LinuxBackend::doTick(double) { impl_->tick(); }
void LinuxBackend::connectAsync(const std::string& ip, int port) { impl_->connect(ip, port); }
void LinuxBackend::close() { impl_->close(); }
void LinuxBackend::http(std::int64_t id, const std::string& url) { impl_->http(id, url); }
HttpReply LinuxBackend::getHttpRepose(std::int64_t id) { return impl_->reply(id); }
void LinuxBackend::download(const std::string& base, const std::string& path, int type, int index,
                            const std::string& localName) {
    impl_->download(base, path, type, index, localName);
}
void LinuxBackend::exit() {}

void installLinuxBackend() { installBackend(std::make_unique<LinuxBackend>()); }

}  // namespace platform::host
