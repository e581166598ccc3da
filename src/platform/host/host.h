// The native host's functions as the client calls them (C_*), over a backend chosen at start: the
// real Linux transports or the scriptable fake of the unit tests. Host events are envelopes queued
// here and handed to the client's one entry between frames, one at a time, in order, never inside
// the call that caused them.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/cipher.h"
#include "platform/json.h"

namespace platform::host {

// The answer of C_getHttpRepose: result 0 done, -1 failed, anything else not finished yet.
struct HttpReply {
    int result = 1;
    std::string header;
    std::string body;
};

// What a backend does for the host functions. The one hierarchy of the host stand-in.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void senddata(const std::string& text, int mode) = 0;
    virtual void doTick(double dt) = 0;
    virtual void connectAsync(const std::string& ip, int port) = 0;
    virtual void close() = 0;
    virtual void http(std::int64_t id, const std::string& url) = 0;
    virtual HttpReply getHttpRepose(std::int64_t id) = 0;
    virtual void download(const std::string& base, const std::string& path, int type, int index,
                          const std::string& localName) = 0;
    virtual void exit() = 0;
    // Reads an armature's files in the background; by default they are ready at the next frame
    // (queueAnimLoadDone).
    virtual void loadAnimAsync(const std::string& path, std::function<void()> done);
    // Sends a file to the media upload address under a file id the game server gave. By default
    // nothing is sent (printed): the Linux host has no upload of its own.
    virtual void upload(const std::string& url, const std::string& path, int type, double seconds,
                        const std::string& fileId);
    // The native video view. No backend here has a picture to show: by default each call is
    // recorded in the bridges' log (recordHostCall) and the view reports nothing by itself.
    virtual void playVideo(const std::string& address);
    virtual void stopVideo();
    virtual void hideVideo();
};

// Installs the backend; the previous one is destroyed. Without one, the fake backend is used.
void installBackend(std::unique_ptr<Backend> backend);

// An address as it may be printed: up to its query, which can carry keys and credentials, and past
// kPrintedAddressBytes its start and its length in bytes (an address comes from a setting or a
// server, and a huge one would flood the output).
inline constexpr std::size_t kPrintedAddressBytes = 256;
std::string printableAddress(const std::string& address);
Backend& backend();

// Host settings.
void setPlatformName(std::string name);  // "Windows" unless set
void setImageEncoded(bool encoded);
void setDPI(std::optional<std::int64_t> widthTimes100000PlusHeight);
// The key of enciphered sends and strings, 64 hexadecimal digits, given by the deployment settings
// at start; "" clears it. A malformed key is refused (printed without its value) and clears it.
bool setCipherKey(std::string_view hexKey);
const cipher::Key* cipherKey();  // nothing while no key is set
// Seconds an HTTP request may take in all, and a download may stall; seconds a connect may take.
void setHttpTimeout(double seconds);  // 30 unless set
double httpTimeout();
void setConnectTimeout(double seconds);  // 10 unless set
double connectTimeout();
// Bytes an HTTP reply may hold (it is read whole into memory), and bytes a download may write; past
// either the transfer stops as failed.
inline constexpr std::int64_t kDefaultMaxDocumentBytes = 4 << 20;
inline constexpr std::int64_t kDefaultMaxDownloadBytes = 256 << 20;
void setMaxDocumentBytes(std::int64_t bytes);
std::int64_t maxDocumentBytes();
void setMaxDownloadBytes(std::int64_t bytes);
std::int64_t maxDownloadBytes();
// A time-out in whole milliseconds, rounded up, as the transports' timers and curl take it.
std::chrono::milliseconds millisecondsOf(double seconds);

// The functions of the host, by the names the client calls.
std::string C_platform();
void C_IsUpdating(int updating);
int C_IsImageEncoded();
std::optional<std::int64_t> C_getDPI();
void C_senddata(const std::string& text, int mode);
void C_doTick(double dt);
void C_connectAsync(const std::string& ip, int port);
void C_close();
void C_http(std::int64_t id, const std::string& url);
HttpReply C_getHttpRepose(std::int64_t id);
void C_download(const std::string& base, const std::string& path, int type, int index,
                const std::string& localName);
// Uploads the file at path (upload kind type, seconds of a recording) to the media upload address
// url under the game server's file id; the end is the host event onUpload(type, path, {url = the
// file id}, seconds, bytes) or onUploadError.
void C_upload(const std::string& url, const std::string& path, int type, double seconds,
              const std::string& fileId);
void C_exit();
// The native video view of the phones: C_playVideo opens it at the last placement and layer and
// plays the address (a live stream, or a local file), reporting later through the host events
// onVideoSucc, onVideoError and onVideoFinish; C_stopVideo stops and closes it; C_hideVideo hides
// it. A host may lack any of them: offersFunction answers which it has (all three on "IOS" and
// "Android", none elsewhere), and one it lacks does nothing when called (printed).
bool offersFunction(std::string_view name);
// Tests: the host lacks the function from now on (until reset).
void removeFunction(std::string name);
void C_playVideo(const std::string& address);
void C_stopVideo();
void C_hideVideo();
// The host's monotonic clock in seconds: the Director's, never scaled.
double C_CLOCK();
// Loads the armature file ("Anim/N/N.ExportJson") in the background; when it is read, on a later
// frame and on the frame thread, registers it with the armature registry and calls done, once.
void C_LoadAnimAsync(const std::string& path, std::function<void()> done);
// For backends: the load of path is read; it completes at the start of the next frame.
void queueAnimLoadDone(std::string path, std::function<void()> done);
// Registers the file and calls done (guarded) now: what a completion does.
void completeAnimLoad(const std::string& path, const std::function<void()>& done);
// The host's enciphered form of a text (base64 of nonce, ciphertext and tag) and its inverse.
// Nothing, with a printed error, while no key is set or when the text does not decipher.
std::optional<std::string> C_encryptString(std::string_view text);
std::optional<std::string> C_unEncryptString(std::string_view text);

bool isUpdating();
bool exitRequested();

// Where a queued envelope came from: the host itself (its events) or the game server's link. Both
// reach the one entry; the entry refuses a server envelope that names a host event, so the server
// cannot fake a closed connection or a finished download.
enum class Origin { host, server };

// The client's entry for every host event and server message (its L_onRPC).
using Entry = std::function<void(const std::string& envelopeText, Origin origin)>;
void setEntry(Entry entry);

// The names of the events the host itself sends (connection, HTTP, transfers, network, photo,
// audio, video and armature callbacks, the return from the background).
bool isHostEventName(std::string_view name);

// Queues an event of the host; it is delivered at the start of a later frame.
void postEvent(const std::string& name, Json parameters = Json::array());
// Queues an envelope text as it came from the server.
void postEnvelope(std::string envelopeText);
// Delivers what was queued before this call, then completes the armature loads read before it; what
// those deliveries queue waits for the next frame.
void deliverPendingEvents();
std::size_t pendingEventCount();

// Back to a fresh host: fake backend, default settings (no key), empty queue, no entry (tests).
void reset();

}  // namespace platform::host
