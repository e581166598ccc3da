/*
 * Keeps the playback state in a single static State and records in it what should play. playVideo
 * stops the previous playback, settles the stream id, builds the address and then either starts at
 * once or leaves the start to the OK button of the network question.
 */
#include "client/video.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "client/bridge.h"
#include "client/globals.h"
#include "platform/host/host.h"
#include "client/popup.h"

namespace video {
namespace {

namespace core = common::system::core;

State& mutableState() {
    static State s;
    return s;
}

void start(const std::string& address) {
    State& s = mutableState();
    s.playing = true;
    s.playingAddress = address;
    core::print("video: play", address);
}

}  // namespace

const State& state() { return mutableState(); }

bool supportsVideo() {
    const std::string name = platform::host::C_platform();
    return name == "IOS" || name == "Android";
}

void setVideoURI(const std::string& base) { mutableState().uri = base; }

void setVideoRealID(std::optional<std::string> id) { mutableState().realID = std::move(id); }

std::optional<std::string> getVideoRealID() { return mutableState().realID; }

bool getVideoPlaying() { return mutableState().playing; }

void playVideo(std::optional<std::string> streamId, const std::string& suffix) {
    playVideo(std::move(streamId), suffix, PlayHooks{}, std::nullopt);
}

void playVideo(std::optional<std::string> streamId, const std::string& suffix, PlayHooks hooks,
               std::optional<int> zorder) {
    if (!supportsVideo()) return;
    // Has to come before the hooks and z order are stored, since stopVideo clears both.
    stopVideo();
    State& s = mutableState();
    // A missing or empty id keeps the earlier one, so the last stream can be played again without
    // naming it.
    if (streamId && !streamId->empty()) s.realID = std::move(streamId);
    if (!s.realID || s.realID->empty()) {
        core::print("video: no stream to play");
        return;
    }
    s.hooks = std::move(hooks);
    s.zorder = zorder;
    // Fixed before the question is asked, so later setter calls do not change what OK plays. With
    // uri "u/", id "7" and suffix ".x" it is "u/7.x"; in native mode it is "7".
    const std::string address = s.native ? *s.realID : s.uri + *s.realID + suffix;
    auto proceed = [address] { start(address); };
    if (globals::state().NETWORK_TYPE != 2 && !s.askedNotOnWifi) {
        // Set when the box is raised, not when it is answered: after a cancel, the next playVideo
        // starts without asking.
        s.askedNotOnWifi = true;
        popup::MessageBox box;
        box.okFunc = proceed;
        box.cancelFunc = [] {};
        popup::messageBox(kNotOnWifiText, std::move(box));
        return;
    }
    proceed();
}

void setVideoNative(bool flag) { mutableState().native = flag; }

void setVideoSize(int x, int y, int width, int height) {
    if (supportsVideo()) bridge::setVideoSize(false, x, y, width, height);
}

void setVideoSize2(int x, int y, int width, int height) {
    if (supportsVideo()) bridge::setVideoSize(true, x, y, width, height);
}

void stopVideo() {
    State& s = mutableState();
    if (!supportsVideo()) return;
    // Cleared even when nothing plays, because playVideo stores hooks and z order before the
    // question is answered.
    s.hooks = PlayHooks{};
    s.zorder.reset();
    if (!s.playing) return;
    s.playing = false;
    core::print("video: stop", s.playingAddress);
    s.playingAddress.clear();
}

void reset() { mutableState() = State{}; }

TAVO_RESET(reset);

}  // namespace video
