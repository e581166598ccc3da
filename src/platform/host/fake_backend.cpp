/*
 * Records what the client asks for in public vectors and counters and answers through the host's
 * event queue, so a test sees an answer only once deliverPendingEvents runs. HTTP replies wait in
 * a map until they are fetched. Armature loads either go through the base class to the next frame
 * or are held until the test releases them.
 */
#include "platform/host/fake_backend.h"

namespace platform::host {

void FakeBackend::respondHttp(std::int64_t id, HttpReply reply) {
    // A second reply for an id not yet fetched replaces the first, though both events stay queued.
    replies_[id] = std::move(reply);
    postEvent("onHttpRepose", Json::array({id}));
}

void FakeBackend::senddata(const std::string& text, int mode) { sent.push_back({text, mode}); }

void FakeBackend::doTick(double dt) {
    tickedSeconds += dt;
    ++ticks;
}

void FakeBackend::connectAsync(const std::string& ip, int port) {
    connects.push_back({ip, port});
    // The result is read now, so changing connectResult later does not alter an event already
    // queued.
    if (connectResult) postEvent("onConnect", Json::array({*connectResult, ""}));
}

void FakeBackend::close() {
    ++closes;
    if (closeSendsOnClose) postEvent("onClose");
}

void FakeBackend::http(std::int64_t id, const std::string& url) {
    httpRequests.push_back({id, url});
}

// Fetching consumes the reply: an unknown id, or a second fetch, gets the default result 1, not
// finished yet.
HttpReply FakeBackend::getHttpRepose(std::int64_t id) {
    auto found = replies_.find(id);
    if (found == replies_.end()) return HttpReply{};
    HttpReply reply = std::move(found->second);
    replies_.erase(found);
    return reply;
}

void FakeBackend::download(const std::string& base, const std::string& path, int type, int index,
                           const std::string& localName) {
    downloads.push_back({base, path, type, index, localName});
}

void FakeBackend::upload(const std::string& url, const std::string& path, int type, double seconds,
                         const std::string& fileId) {
    uploads.push_back({url, path, type, seconds, fileId});
}

void FakeBackend::exit() { ++exits; }

void FakeBackend::loadAnimAsync(const std::string& path, std::function<void()> done) {
    animLoads.push_back(path);
    if (holdAsyncLoads) {
        held_.push_back({path, std::move(done)});
        return;
    }
    Backend::loadAnimAsync(path, std::move(done));
}

std::size_t FakeBackend::completeAsyncLoads(std::size_t n) {
    std::size_t completed = 0;
    // One at a time from the front: a completion may start another load, which waits its turn.
    while (completed < n && !held_.empty()) {
        // Taken out before it completes, because its callback may add to held_ and move the
        // elements.
        const HeldLoad load = std::move(held_.front());
        held_.erase(held_.begin());
        completeAnimLoad(load.path, load.done);
        ++completed;
    }
    return completed;
}

FakeBackend& fakeBackend() {
    if (auto* fake = dynamic_cast<FakeBackend*>(&backend())) return *fake;
    // This destroys the backend in place, so references to it end here.
    installBackend(std::make_unique<FakeBackend>());
    return static_cast<FakeBackend&>(backend());
}

}  // namespace platform::host
