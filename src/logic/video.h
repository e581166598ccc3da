// The live video of the rooms over the host's native video view (C_playVideo, C_stopVideo,
// C_hideVideo): the stream address from a base, a stream id and a play type, the question before
// playing off Wi-Fi until the player has agreed once in the run, the view's placement and layer
// through the iOS and Android bridges, the screen kept from locking while it plays, and the host's
// playback events turned into events of the local bus. It knows nothing of rooms.
//
// Owns the one playback state of the run. Driven by the room scene, the handlers of the stream
// message, of the connection and of leaving a room, the screens that take the screen over from a
// room, and the battle scene's small window. Sits below the screens: its boxes go through
// popup::messageBox.
//
// On Windows, and for a host that lacks the functions, every playback operation does nothing.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace video {

inline constexpr const char* kNotOnWifiText = "当前不在wifi网络下，是否继续播放？";
inline constexpr const char* kRetryText = "视频加载出错，是否重试？";

// A playback's callbacks: started, failed, finished. A given one replaces the stored one.
struct PlayHooks {
    std::function<void()> succ, fail, finish;
};

struct State {
    // The base of every live stream address; absent until setVideoURI, when the deployment's
    // `videoURI` serves (currentVideoURI).
    std::optional<std::string> videoURI;
    bool videoNative = false;  // the id is a local file path rather than a live stream id
    std::optional<std::string> videoRealID;
    bool videoPlaying = false;
    std::string supportPlatform = "all";  // "all": every platform but Windows
    std::function<void()> funcSucc, funcFail, funcFinish;
    std::string playType;  // "" full video, "_1" audio only
    bool alertOne = false;  // agreed in this run to play off Wi-Fi; never cleared
    int zorder = 0;         // 0 the room, 1 the battle scene's window
};
const State& state();

// Registers the host events onVideoSucc, onVideoError and onVideoFinish with the message entry.
void load();

// Whether a stream id may enter an address: letters, digits, ".", "_" and "-", at least one.
bool isStreamId(std::string_view id);

// Stops a running playback first, then plays the given id (absent: the known one) with the play
// type (absent: full video), the given callbacks and the layer (absent: 0). Nothing unless the
// host offers C_playVideo and supportsVideo().
void playVideo(std::optional<std::string> streamId = std::nullopt,
               const std::optional<std::string>& playType = std::nullopt, PlayHooks hooks = {},
               std::optional<int> zorder = std::nullopt);
// Starts the known id: off Wi-Fi in stream mode it asks first, until the player has agreed once.
void play();
// Stops and closes the view when playing; always lets the screen lock again, drops the callbacks
// and the network listener.
void stopVideo();
// Hides a playing view; the playback still counts as running.
void hideVideo();
// Places the view: the first placement, and a second one the battle scene's window uses on iOS.
void setVideoSize(int x, int y, int width, int height);
void setVideoSize2(int x, int y, int width, int height);
// The view's layer on iOS and on Android.
void setVideoZorder(int zorder);
void setAndroidVideoZorder(int zorder);

void setVideoNative(bool flag);
// A stream id that is not isStreamId is refused (printed without it) in stream mode; no value
// clears the id.
void setVideoRealID(std::optional<std::string> id);
std::optional<std::string> getVideoRealID();
void setVideoURI(const std::string& base);
std::string currentVideoURI();
bool getVideoPlaying();
std::string getPlayType();
void setPlayType(std::string type);

// The platform may play: never on Windows; elsewhere when supportPlatform is "all" or names it.
bool supportsVideo();

// The listener of "ON_CHANGED_NETWORK": off Wi-Fi a running playback stops and plays again.
void changeNetWork(int networkType);

// The host events.
void onVideoSucc();
void onVideoError();
void onVideoFinish();

void reset();

}  // namespace video
