/*
 * Turns play requests into host calls around a single playback state. playVideo stores what to
 * play, play decides whether to ask first, and start builds the address and calls the host, either
 * directly or later from the question's OK button. Host events come back through the listeners
 * that load registers; each runs its stored callback and then pushes a bus event. The network
 * listener is armed on the way to playing and taken back by stopVideo.
 */
#include "logic/video.h"
#include "platform/resets.h"

#include "client/bridge.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "platform/host/host.h"

namespace video {
namespace {

namespace core = common::system::core;
namespace host = platform::host;

constexpr const char* kNetworkEvent = "ON_CHANGED_NETWORK";
constexpr int kWifi = 2;

State& mutableState() {
    static State s;
    return s;
}

// One listener for the run: listening twice listens once, and a stop takes this one back.
const logic::event::ListenerRef& networkListener() {
    static const logic::event::ListenerRef listener =
        logic::event::makeListener([](const std::vector<Json>& args) {
            // Only Wi-Fi or not matters here; a value that is not a whole number counts as none.
            const bool wifi = !args.empty() && args[0].is_number_integer() && args[0] == kWifi;
            // The value 2 stays 2, which changeNetWork ignores; 1, "2" as text or an empty list
            // all become 0 and count as off Wi-Fi.
            changeNetWork(wifi ? kWifi : 0);
        });
    return listener;
}

bool canPlay() { return host::offersFunction("C_playVideo") && supportsVideo(); }

void dropCallbacks() {
    State& s = mutableState();
    s.funcSucc = nullptr;
    s.funcFail = nullptr;
    s.funcFinish = nullptr;
}

void refuseId() {
    // The id came from a server: not printed.
    core::print("video: a stream id refused: only letters, digits, \".\", \"_\" and \"-\" are played");
}

void start() {
    State& s = mutableState();
    // The question's OK button gets here without passing canPlay again, and the id may have been
    // cleared while the box was open.
    if (!host::offersFunction("C_playVideo") || !s.videoRealID) return;
    // An id stored while videoNative was true skipped the check in setVideoRealID, so it is
    // checked here once the flag is false again.
    if (!s.videoNative && !isStreamId(*s.videoRealID)) {
        refuseId();
        return;
    }
    // The parts are joined without a separator, so the base must end in its own slash: "base/"
    // with "room7" and "_1" gives "base/room7_1". A local path takes no base, but the play type is
    // still appended.
    const std::string address = s.videoNative ? *s.videoRealID + s.playType
                                              : currentVideoURI() + *s.videoRealID + s.playType;
    setAndroidVideoZorder(s.zorder);
    host::C_playVideo(address);
    setVideoZorder(s.zorder);
    // Set when the host is asked, not when onVideoSucc arrives, so stopVideo also reaches a
    // playback that is still loading. Neither the error nor the finish event clears it.
    s.videoPlaying = true;
    bridge::setAutoLockScreen(false);
    core::print("video: play", host::printableAddress(address));
}

// The callback is taken before it runs: it may start or stop another playback.
void run(const std::function<void()>& callback) {
    // Taken means copied: the stored callback stays for the next event, and an empty one is
    // skipped.
    if (const std::function<void()> held = callback) held();
}

}  // namespace

const State& state() { return mutableState(); }

void load() {
    core::regListner("onVideoSucc", [](const std::vector<Json>&) { onVideoSucc(); });
    core::regListner("onVideoError", [](const std::vector<Json>&) { onVideoError(); });
    core::regListner("onVideoFinish", [](const std::vector<Json>&) { onVideoFinish(); });
}

bool isStreamId(std::string_view id) {
    if (id.empty()) return false;
    for (const char c : id) {
        // Comparing ranges by hand keeps the locale out of it, and bytes of non-ASCII text fail.
        // "room_7.a" passes, "a/b" stops at the slash.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

void playVideo(std::optional<std::string> streamId, const std::optional<std::string>& playType,
               PlayHooks hooks, std::optional<int> zorder) {
    if (!canPlay()) return;
    State& s = mutableState();
    logic::event::listen(kNetworkEvent, networkListener());
    // Must come before the hooks are stored, because stopVideo drops all three callbacks. It also
    // takes the network listener back, which play arms again.
    if (s.videoPlaying) stopVideo();
    s.playType = playType.value_or("");
    if (hooks.succ) s.funcSucc = std::move(hooks.succ);
    if (hooks.fail) s.funcFail = std::move(hooks.fail);
    if (hooks.finish) s.funcFinish = std::move(hooks.finish);
    // An empty id counts as absent. An absent one is not passed on, since setVideoRealID would
    // then clear the known id.
    if (streamId && !streamId->empty()) setVideoRealID(std::move(streamId));
    // Kept in the state because start may run only after the question is answered.
    s.zorder = zorder.value_or(0);
    play();
}

void play() {
    if (!canPlay()) return;
    State& s = mutableState();
    // Armed again on every play: a network change that stopped the playback is not the last one
    // heard.
    logic::event::listen(kNetworkEvent, networkListener());
    // A local file needs no network, and without an id start would do nothing, so neither case
    // asks. The network type is read from the globals, not from the event that led here.
    if (globals::state().NETWORK_TYPE != kWifi && !s.videoNative && !s.alertOne && s.videoRealID) {
        popup::MessageBox box;
        box.okFunc = [] {
            // Stored before starting, so later plays skip the question. start then uses the id,
            // play type and layer as they are when the button is pressed.
            mutableState().alertOne = true;
            start();
        };
        // Nothing starts, but the network listener stays armed, so the next change off Wi-Fi can
        // ask again.
        box.cancelFunc = [] {};
        box.okStr = "确认";
        box.cancelStr = "返回";
        popup::messageBox(kNotOnWifiText, std::move(box));
        return;
    }
    start();
}

void stopVideo() {
    if (!host::offersFunction("C_stopVideo") || !supportsVideo()) return;
    State& s = mutableState();
    if (s.videoPlaying) {
        if (host::offersFunction("C_hideVideo")) host::C_hideVideo();
        s.videoPlaying = false;
        host::C_stopVideo();
        core::print("video: stop");
    }
    bridge::setAutoLockScreen(true);
    dropCallbacks();
    logic::event::unListen(kNetworkEvent, networkListener());
}

void hideVideo() {
    if (!host::offersFunction("C_hideVideo") || !supportsVideo()) return;
    if (mutableState().videoPlaying) host::C_hideVideo();
}

void setVideoSize(int x, int y, int width, int height) {
    bridge::setVideoSize(false, x, y, width, height);
}

void setVideoSize2(int x, int y, int width, int height) {
    bridge::setVideoSize(true, x, y, width, height);
}

void setVideoZorder(int zorder) { bridge::videoZorder(zorder); }
void setAndroidVideoZorder(int zorder) { bridge::androidVideoZorder(zorder); }

void setVideoNative(bool flag) { mutableState().videoNative = flag; }

void setVideoRealID(std::optional<std::string> id) {
    State& s = mutableState();
    // A refused id leaves the stored one in place. A path such as "/a/b.mp4" passes only in native
    // mode, so call setVideoNative(true) before setting it.
    if (id && !s.videoNative && !isStreamId(*id)) {
        refuseId();
        return;
    }
    s.videoRealID = std::move(id);
}

std::optional<std::string> getVideoRealID() { return mutableState().videoRealID; }

void setVideoURI(const std::string& base) { mutableState().videoURI = base; }

std::string currentVideoURI() {
    const State& s = mutableState();
    // A base given to setVideoURI wins even when it is empty. With neither source the base is ""
    // and the address is just id and play type.
    return s.videoURI ? *s.videoURI : deploy::setting("videoURI").value_or("");
}

bool getVideoPlaying() { return mutableState().videoPlaying; }
std::string getPlayType() { return mutableState().playType; }
void setPlayType(std::string type) { mutableState().playType = std::move(type); }

bool supportsVideo() {
    const std::string name = host::C_platform();
    if (name == "Windows") return false;
    // Compared as a whole, so it holds one platform name, not a list.
    const std::string& allowed = mutableState().supportPlatform;
    return allowed == "all" || allowed == name;
}

// Relies on globals' NETWORK_TYPE being current when the event arrives, as play decides by that
// field and not by this argument.
void changeNetWork(int networkType) {
    if (networkType == kWifi) return;
    if (mutableState().videoPlaying) stopVideo();
    play();
}

void onVideoSucc() {
    run(mutableState().funcSucc);
    logic::event::pushEvent("ON_VIDEO_SUCC");
}

void onVideoError() {
    const State& s = mutableState();
    // Only a full live stream offers a retry; a local file or a play type such as "_1" goes
    // straight to the callback.
    if (!s.videoNative && s.playType.empty()) {
        popup::MessageBox box;
        // The same id again as full video at layer 0, without the failed playback's callbacks.
        box.okFunc = [id = s.videoRealID] {
            dropCallbacks();
            playVideo(id, "", {}, 0);
        };
        box.cancelFunc = [] {};
        box.okStr = "重试";
        box.cancelStr = "取消";
        popup::messageBox(kRetryText, std::move(box));
    }
    // Runs as soon as the box has been handed over, without waiting for the player's answer.
    run(s.funcFail);
    logic::event::pushEvent("ON_VIDEO_ERROR");
}

void onVideoFinish() {
    run(mutableState().funcFinish);
    logic::event::pushEvent("ON_VIDEO_FINISH");
}

// Puts every field back to its default without calling the host; a playback that should end has to
// go through stopVideo first.
void reset() { mutableState() = State{}; }

TAVO_RESET(reset);

}  // namespace video
