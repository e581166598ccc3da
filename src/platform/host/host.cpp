#include "platform/host/host.h"

#include <deque>

#include "platform/engine/console.h"
#include "platform/engine/errorhook.h"
#include "platform/host/fake_backend.h"

namespace platform::host {
namespace {

struct HostState {
    std::unique_ptr<Backend> backend;
    std::string platformName = "Windows";
    bool imageEncoded = false;
    std::optional<std::int64_t> dpi;
    bool updating = false;
    bool exitRequested = false;
    Entry entry;
    std::deque<std::string> queue;
};

HostState& state() {
    static HostState host;
    return host;
}

}  // namespace

void installBackend(std::unique_ptr<Backend> backend) { state().backend = std::move(backend); }

Backend& backend() {
    HostState& host = state();
    if (!host.backend) host.backend = std::make_unique<FakeBackend>();
    return *host.backend;
}

void setPlatformName(std::string name) { state().platformName = std::move(name); }
void setImageEncoded(bool encoded) { state().imageEncoded = encoded; }
void setDPI(std::optional<std::int64_t> dpi) { state().dpi = dpi; }

std::string C_platform() { return state().platformName; }
void C_IsUpdating(int updating) { state().updating = updating != 0; }
int C_IsImageEncoded() { return state().imageEncoded ? 1 : 0; }
std::optional<std::int64_t> C_getDPI() { return state().dpi; }
void C_senddata(const std::string& text, int mode) { backend().senddata(text, mode); }
void C_doTick(double dt) { backend().doTick(dt); }
void C_connectAsync(const std::string& ip, int port) { backend().connectAsync(ip, port); }
void C_close() { backend().close(); }
void C_http(int id, const std::string& url) { backend().http(id, url); }
HttpReply C_getHttpRepose(int id) { return backend().getHttpRepose(id); }
void C_download(const std::string& base, const std::string& path, int type, int index,
                const std::string& localName) {
    backend().download(base, path, type, index, localName);
}
void C_exit() {
    state().exitRequested = true;
    backend().exit();
}

bool isUpdating() { return state().updating; }
bool exitRequested() { return state().exitRequested; }

void setEntry(Entry entry) { state().entry = std::move(entry); }

void postEvent(const std::string& name, Json parameters) {
    if (!parameters.is_array()) parameters = Json::array({std::move(parameters)});
    Json envelope = {{"functionName", name}, {"parameters", std::move(parameters)}};
    state().queue.push_back(envelope.dump());
}

void postEnvelope(std::string envelopeText) { state().queue.push_back(std::move(envelopeText)); }

void deliverPendingEvents() {
    HostState& host = state();
    std::size_t count = host.queue.size();
    while (count-- > 0 && !host.queue.empty()) {
        std::string text = std::move(host.queue.front());
        host.queue.pop_front();
        if (!host.entry) {
            engine::writeLine("host event without an entry: " + text.substr(0, 200));
            continue;
        }
        const Entry entry = host.entry;  // the entry may replace itself
        engine::callGuarded([&] { entry(text); });
    }
}

std::size_t pendingEventCount() { return state().queue.size(); }

void reset() {
    HostState& host = state();
    host.backend.reset();
    host.platformName = "Windows";
    host.imageEncoded = false;
    host.dpi.reset();
    host.updating = false;
    host.exitRequested = false;
    host.entry = nullptr;
    host.queue.clear();
}

}  // namespace platform::host
