/*
 * Holds the host's settings, its backend and two queues in one state object, and forwards the
 * client's calls to the backend. Answers travel the other way: postEvent and postEnvelope queue
 * envelope texts, and deliverPendingEvents hands them to the entry one by one. Finished armature
 * loads have their own queue, drained after the envelopes in the same call. Nothing here takes a
 * lock, so queueing, delivery and settings belong on one thread.
 */
#include "platform/host/host.h"

#include <cmath>
#include <deque>
#include <set>

#include "platform/engine/armature.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/host/bridges.h"
#include "platform/host/fake_backend.h"

namespace platform::host {
namespace {

// The event name is kept beside the text so that a dropped event can be named without parsing its
// envelope.
struct QueuedEnvelope {
    std::string text;
    Origin origin;
    std::string eventName;  // of a host event; a server envelope is not read here
};

struct AnimLoad {
    std::string path;
    std::function<void()> done;
};

struct HostState {
    std::unique_ptr<Backend> backend;
    std::string platformName = "Windows";
    bool imageEncoded = false;
    std::optional<std::int64_t> dpi;
    std::optional<cipher::Key> key;
    double httpTimeout = 30;
    double connectTimeout = 10;
    std::int64_t maxDocumentBytes = kDefaultMaxDocumentBytes;
    std::int64_t maxDownloadBytes = kDefaultMaxDownloadBytes;
    bool updating = false;
    bool exitRequested = false;
    Entry entry;
    std::deque<QueuedEnvelope> queue;
    std::deque<AnimLoad> animLoadsDone;
    // The transparent comparison lets offersFunction look up a string_view without building a
    // string.
    std::set<std::string, std::less<>> removedFunctions;
};

constexpr std::string_view kVideoFunctions[] = {"C_playVideo", "C_stopVideo", "C_hideVideo"};

// A function the host lacks is only printed when called.
bool offered(std::string_view name) {
    if (offersFunction(name)) return true;
    engine::writeLine(std::string(name) + ": this host does not offer it");
    return false;
}

// Built on first use, so a caller that runs during static initialization still finds it ready.
HostState& state() {
    static HostState host;
    return host;
}

}  // namespace

// References obtained from backend() before this call are dangling after it.
void installBackend(std::unique_ptr<Backend> backend) { state().backend = std::move(backend); }

Backend& backend() {
    HostState& host = state();
    // The fake is made on demand, so the first host call after reset() starts with empty
    // recordings.
    if (!host.backend) host.backend = std::make_unique<FakeBackend>();
    return *host.backend;
}

void setPlatformName(std::string name) { state().platformName = std::move(name); }
void setImageEncoded(bool encoded) { state().imageEncoded = encoded; }
void setDPI(std::optional<std::int64_t> dpi) { state().dpi = dpi; }

bool setCipherKey(std::string_view hexKey) {
    HostState& host = state();
    host.key.reset();
    // Clearing the key counts as success; false is returned for a refused key alone.
    if (hexKey.empty()) return true;
    host.key = cipher::keyFromHex(hexKey);
    if (!host.key) engine::writeLine("cipher key refused: it must be 64 hexadecimal digits");
    return host.key.has_value();
}

// Points into the shared state: use it at once, since setCipherKey and reset invalidate it.
const cipher::Key* cipherKey() {
    const HostState& host = state();
    return host.key ? &*host.key : nullptr;
}

void setHttpTimeout(double seconds) {
    // Zero, a negative number or NaN fails this test and leaves the former time-out in force.
    if (seconds > 0) state().httpTimeout = seconds;
}
double httpTimeout() { return state().httpTimeout; }
void setConnectTimeout(double seconds) {
    if (seconds > 0) state().connectTimeout = seconds;
}
double connectTimeout() { return state().connectTimeout; }

void setMaxDocumentBytes(std::int64_t bytes) {
    // A limit of zero or less is ignored, so it cannot be used to mean unlimited.
    if (bytes > 0) state().maxDocumentBytes = bytes;
}
std::int64_t maxDocumentBytes() { return state().maxDocumentBytes; }
void setMaxDownloadBytes(std::int64_t bytes) {
    if (bytes > 0) state().maxDownloadBytes = bytes;
}
std::int64_t maxDownloadBytes() { return state().maxDownloadBytes; }

std::chrono::milliseconds millisecondsOf(double seconds) {
    // Rounding up keeps a tiny positive time-out from becoming 0: 0.0004 s gives 1 ms, and 0.0015
    // s gives 2 ms.
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

std::string C_platform() { return state().platformName; }
void C_IsUpdating(int updating) { state().updating = updating != 0; }
int C_IsImageEncoded() { return state().imageEncoded ? 1 : 0; }
std::optional<std::int64_t> C_getDPI() { return state().dpi; }
void C_senddata(const std::string& text, int mode) { backend().senddata(text, mode); }
void C_doTick(double dt) { backend().doTick(dt); }
void C_connectAsync(const std::string& ip, int port) { backend().connectAsync(ip, port); }
void C_close() { backend().close(); }
void C_http(std::int64_t id, const std::string& url) { backend().http(id, url); }
HttpReply C_getHttpRepose(std::int64_t id) { return backend().getHttpRepose(id); }
void C_download(const std::string& base, const std::string& path, int type, int index,
                const std::string& localName) {
    backend().download(base, path, type, index, localName);
}
void C_upload(const std::string& url, const std::string& path, int type, double seconds,
              const std::string& fileId) {
    backend().upload(url, path, type, seconds, fileId);
}
void C_exit() {
    // Set before the backend is told, so exitRequested() already answers true inside its exit();
    // it stays true until reset().
    state().exitRequested = true;
    backend().exit();
}

// Answers for the video functions alone: C_exit gives false even on "IOS", although it can be
// called everywhere. The platform name is compared exactly, including case.
bool offersFunction(std::string_view name) {
    const HostState& host = state();
    if (host.platformName != "IOS" && host.platformName != "Android") return false;
    bool known = false;
    for (std::string_view video : kVideoFunctions) known = known || video == name;
    return known && !host.removedFunctions.contains(name);
}

void removeFunction(std::string name) { state().removedFunctions.insert(std::move(name)); }

void C_playVideo(const std::string& address) {
    // The check sits in front of the backend, so an override of playVideo runs only where the
    // function is offered.
    if (offered("C_playVideo")) backend().playVideo(address);
}
void C_stopVideo() {
    if (offered("C_stopVideo")) backend().stopVideo();
}
void C_hideVideo() {
    if (offered("C_hideVideo")) backend().hideVideo();
}

void Backend::playVideo(const std::string& address) {
    recordHostCall("C_playVideo", Json::array({address}));
}
void Backend::stopVideo() { recordHostCall("C_stopVideo", Json::array()); }
void Backend::hideVideo() { recordHostCall("C_hideVideo", Json::array()); }

double C_CLOCK() { return engine::Director::instance().clock(); }

// Only queues the load; registration and the callback follow in deliverPendingEvents.
void Backend::loadAnimAsync(const std::string& path, std::function<void()> done) {
    queueAnimLoadDone(path, std::move(done));
}

// No event is queued either, so the client hears neither onUpload nor onUploadError from this
// default.
void Backend::upload(const std::string& url, const std::string& path, int type, double,
                     const std::string& fileId) {
    engine::writeLine("C_upload: this host sends no uploads; kind " + std::to_string(type) + " " +
                      path + " under " + fileId + " to " + printableAddress(url) + " not sent");
}

void C_LoadAnimAsync(const std::string& path, std::function<void()> done) {
    backend().loadAnimAsync(path, std::move(done));
}

void queueAnimLoadDone(std::string path, std::function<void()> done) {
    state().animLoadsDone.push_back({std::move(path), std::move(done)});
}

void completeAnimLoad(const std::string& path, const std::function<void()>& done) {
    // The caller learns of a path that does not register from the printed line and the missing
    // armature; its completion still comes, once.
    engine::armatureRegistry().addArmatureFileInfo(path);
    // An empty callback is allowed; the file is registered all the same. Registration comes first
    // so that the callback can already use the armature.
    if (done) engine::callGuarded(done);
}

std::optional<std::string> C_encryptString(std::string_view text) {
    const cipher::Key* key = cipherKey();
    if (!key) {
        engine::writeLine("C_encryptString: no cipher key set");
        return std::nullopt;
    }
    return cipher::base64Encode(cipher::seal(*key, text));
}

std::optional<std::string> C_unEncryptString(std::string_view text) {
    const cipher::Key* key = cipherKey();
    if (!key) {
        engine::writeLine("C_unEncryptString: no cipher key set");
        return std::nullopt;
    }
    std::optional<std::string> sealed = cipher::base64Decode(text);
    // Text that is not base64 never reaches the cipher and ends in the same printed line as a
    // failed opening. A deciphered empty string is a value, not a failure.
    std::optional<std::string> plain = sealed ? cipher::open(*key, *sealed) : std::nullopt;
    if (!plain) engine::writeLine("C_unEncryptString: the text does not decipher");
    return plain;
}

bool isUpdating() { return state().updating; }
bool exitRequested() { return state().exitRequested; }

void setEntry(Entry entry) { state().entry = std::move(entry); }

// The match is exact. postEvent does not consult this list, so a new host event must also be added
// here for the entry to tell it from a server message.
bool isHostEventName(std::string_view name) {
    static constexpr std::string_view names[] = {
        "onConnect",         "onClose",          "onHttpRepose",     "onDownload",
        "onDownloadError",   "onProgress",       "onUpload",         "onUploadError",
        "onConvertFinish",   "onChangedNetwork", "onTakePhoto",      "onPlayNextRecord",
        "onStopAudioRecorder", "onLoadArmatureDataSucceed", "onRemuseFormBackground",
        "onVideoSucc",       "onVideoError",     "onVideoFinish",
    };
    for (std::string_view known : names) {
        if (known == name) return true;
    }
    return false;
}

void postEvent(const std::string& name, Json parameters) {
    // A lone value is wrapped, so the envelope's parameters are an array in every case: 5 becomes
    // [5].
    if (!parameters.is_array()) parameters = Json::array({std::move(parameters)});
    Json envelope = {{"functionName", name}, {"parameters", std::move(parameters)}};
    state().queue.push_back({envelope.dump(), Origin::host, name});
}

void postEnvelope(std::string envelopeText) {
    // The text is queued unparsed; the origin is what later tells the entry not to take it for the
    // host's own event.
    state().queue.push_back({std::move(envelopeText), Origin::server, ""});
}

void deliverPendingEvents() {
    HostState& host = state();
    // The count is fixed before the first delivery: with two envelopes queued, a third posted by
    // the first handler waits for the next call. The test for an empty queue covers a handler that
    // calls reset(), which clears the queue under this loop.
    std::size_t count = host.queue.size();
    while (count-- > 0 && !host.queue.empty()) {
        // Moved out and popped before the entry runs, so a handler may post or clear the queue
        // while its own text stays alive.
        QueuedEnvelope queued = std::move(host.queue.front());
        host.queue.pop_front();
        if (!host.entry) {
            // Only the name and size: a server envelope may carry a token.
            engine::writeLine(queued.origin == Origin::host
                                  ? "host event without an entry: " + queued.eventName
                                  : "server envelope of " + std::to_string(queued.text.size()) +
                                        " bytes without an entry");
            // Without an entry the envelope is dropped, not kept for an entry set later.
            continue;
        }
        const Entry entry = host.entry;  // the entry may replace itself
        engine::callGuarded([&] { entry(queued.text, queued.origin); });
    }
    // Counted after the envelopes, so a load queued by one of their handlers completes in this
    // same call, while one queued by a load's callback waits for the next.
    std::size_t loads = host.animLoadsDone.size();
    while (loads-- > 0 && !host.animLoadsDone.empty()) {
        const AnimLoad load = std::move(host.animLoadsDone.front());
        host.animLoadsDone.pop_front();
        completeAnimLoad(load.path, load.done);
    }
}

// Counts envelopes only; finished armature loads waiting for their callback are not included.
std::size_t pendingEventCount() { return state().queue.size(); }

// Repeats the defaults of HostState by hand, so a new field or a changed default there needs its
// line here. The backend goes first, so that events queued by its destructor are cleared with the
// rest.
void reset() {
    HostState& host = state();
    host.backend.reset();
    host.platformName = "Windows";
    host.imageEncoded = false;
    host.dpi.reset();
    host.key.reset();
    host.httpTimeout = 30;
    host.connectTimeout = 10;
    host.maxDocumentBytes = kDefaultMaxDocumentBytes;
    host.maxDownloadBytes = kDefaultMaxDownloadBytes;
    host.updating = false;
    host.exitRequested = false;
    host.entry = nullptr;
    host.queue.clear();
    host.animLoadsDone.clear();
    host.removedFunctions.clear();
}

std::string printableAddress(const std::string& address) {
    // Without a question mark find gives npos and the whole address is kept; "a?k=1" is shown as
    // "a".
    const std::string shown = address.substr(0, address.find('?'));
    if (shown.size() <= kPrintedAddressBytes) return shown;
    // Not cutting a character of several bytes in two.
    std::size_t end = kPrintedAddressBytes;
    while (end > 0 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) --end;
    // With 300 bytes and a three-byte character at 255 to 257, the cut steps back from 256 to 255
    // and drops that character whole. The printed length is that of the address without its query.
    return shown.substr(0, end) + "... (" + std::to_string(shown.size()) + " bytes)";
}

}  // namespace platform::host
