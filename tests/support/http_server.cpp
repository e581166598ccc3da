/*
 * Runs an HTTP server on its own thread and answers from scripted replies first, then from the
 * mounted folder. A request is recorded, waits while its path is held, and only then looks up its
 * reply. The test's calls and the request handler share the script, the holds and the log under
 * one mutex. Destruction has to wake held requests before it can join the thread.
 */
#include "support/http_server.h"

// The packaged library is built with these; its classes must be seen with the same layout.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace support {

struct HttpStandIn::State {
    httplib::Server server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, std::function<Reply(const Request&)>> replies;
    std::set<std::string> held;
    std::map<std::string, std::size_t> waiting;
    std::vector<Request> requests;
    bool stopping = false;
};

HttpStandIn::HttpStandIn(const std::string& folder) : state_(std::make_shared<State>()) {
    State& state = *state_;
    if (!folder.empty() && !state.server.set_mount_point("/", folder))
        throw std::invalid_argument("http stand-in: no folder " + folder);
    // One request per connection: a client's idle kept-alive connection would hold the stop up.
    state.server.set_keep_alive_max_count(1);
    // The state is captured by reference because it owns the server that stores this handler; a
    // shared pointer would form a cycle. The destructor's join keeps the reference valid.
    state.server.set_pre_routing_handler(
        [&state](const httplib::Request& in, httplib::Response& out) {
            Request request{in.path, in.target, {}};
            for (const auto& [name, value] : in.params) request.params.emplace(name, value);
            std::function<Reply(const Request&)> scripted;
            {
                std::unique_lock lock(state.mutex);
                state.requests.push_back(request);
                if (state.held.count(in.path)) {
                    ++state.waiting[in.path];
                    // Waiting gives up the mutex, so release() and other requests can proceed. A
                    // release of another path wakes this one too, and the predicate sends it back
                    // to sleep.
                    state.released.wait(
                        lock, [&] { return state.stopping || state.held.count(in.path) == 0; });
                    --state.waiting[in.path];
                }
                // Looked up after the wait, so a reply set while the request was held is the one
                // served. The function is copied to run outside the lock, where it may call back
                // into this class.
                auto found = state.replies.find(in.path);
                if (found != state.replies.end()) scripted = found->second;
            }
            // Unhandled passes the request on to the mounted files; with no matching file the
            // client gets a 404.
            if (!scripted) return httplib::Server::HandlerResponse::Unhandled;
            const Reply reply = scripted(request);
            out.status = reply.status;
            for (const auto& [name, value] : reply.headers) out.set_header(name, value);
            out.set_content(reply.body, reply.contentType.c_str());
            return httplib::Server::HandlerResponse::Handled;
        });
    state.port = state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0) throw std::runtime_error("http stand-in: cannot listen");
    // The socket listens from bind on; connections made before the loop starts wait in its queue.
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
}

HttpStandIn::~HttpStandIn() {
    State& state = *state_;
    {
        std::lock_guard lock(state.mutex);
        // Set under the mutex so that a handler about to sleep cannot miss the wake-up. The
        // server's loop waits for running handlers, so a request still held would block the join.
        state.stopping = true;
    }
    state.released.notify_all();
    state.server.stop();
    state.thread.join();
}

int HttpStandIn::port() const { return state_->port; }

std::string HttpStandIn::base() const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + "/";
}

void HttpStandIn::reply(const std::string& path, Reply reply) {
    replyWith(path, [reply = std::move(reply)](const Request&) { return reply; });
}

void HttpStandIn::reply(const std::string& path, int status, std::string body,
                        std::string contentType) {
    Reply scripted;
    scripted.status = status;
    scripted.body = std::move(body);
    scripted.contentType = std::move(contentType);
    reply(path, std::move(scripted));
}

void HttpStandIn::replyWith(const std::string& path, std::function<Reply(const Request&)> reply) {
    std::lock_guard lock(state_->mutex);
    // Replaces an earlier reply for the path; a request already past its lookup keeps the old one.
    state_->replies[path] = std::move(reply);
}

void HttpStandIn::hold(const std::string& path) {
    std::lock_guard lock(state_->mutex);
    // Holds do not count up: one release ends any number of holds on the path.
    state_->held.insert(path);
}

void HttpStandIn::release(const std::string& path) {
    {
        std::lock_guard lock(state_->mutex);
        state_->held.erase(path);
    }
    state_->released.notify_all();
}

std::vector<HttpStandIn::Request> HttpStandIn::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::size_t HttpStandIn::requestCount(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    std::size_t count = 0;
    // The path excludes the query, so "/a?x=1" counts for "/a".
    for (const Request& request : state_->requests) count += request.path == path ? 1 : 0;
    return count;
}

std::size_t HttpStandIn::waitingCount(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    auto found = state_->waiting.find(path);
    return found == state_->waiting.end() ? 0 : found->second;
}

}  // namespace support
