// The live-video playback of the rooms, in its headless form: the base address of live streams,
// the stream id that playback uses, and whether a stream plays. Owns that state for the run. The
// room's stream messages, the room scene and the connection (which hands over the base address)
// drive it.
//
// Only the phone builds have a native video player; on the desktop build every call does nothing.
// The stand-in player keeps the address it was asked to play instead of showing a picture. Off
// Wi-Fi the first playback of the run asks first, in a message box of the popup seam whose OK
// starts it.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace video {

// The question asked once per run before playing on a network other than Wi-Fi.
inline constexpr const char* kNotOnWifiText = "当前不在wifi网络下，是否继续播放？";

// What a playback hands over for its events: started, failed, finished. The host reports no
// video events yet, so nothing calls them; stopVideo forgets them.
struct PlayHooks {
    std::function<void()> succ, fail, finish;
};

struct State {
    std::string uri;                    // the base address of live streams
    std::optional<std::string> realID;  // the stream that playback uses
    bool playing = false;
    std::string playingAddress;  // the address of the playing stream
    bool askedNotOnWifi = false;
    bool native = false;  // the next playback names a local file rather than a live stream
    PlayHooks hooks;      // of the playing video
    std::optional<int> zorder;
};
const State& state();

// Whether the platform has a native video player (the phone builds).
bool supportsVideo();

void setVideoURI(const std::string& base);
// Sets the stream id of the next playback; nothing clears it.
void setVideoRealID(std::optional<std::string> id);
std::optional<std::string> getVideoRealID();
bool getVideoPlaying();

// Stops a running video, takes the stream id when one is given and plays base address + id +
// suffix. Nothing without a native player or without a stream id.
void playVideo(std::optional<std::string> streamId, const std::string& suffix);
// The same with the playback's hooks and the native window's z order, which it keeps while the
// video plays. After setVideoNative(true) the id is a local file's path, played as it is.
void playVideo(std::optional<std::string> streamId, const std::string& suffix, PlayHooks hooks,
               std::optional<int> zorder);
// Whether later playbacks take their id as a local file (true) or a live stream (false).
void setVideoNative(bool flag);
// Place the native video window (the phones' bridges; the first form before a playback starts,
// the second once it plays). Nothing without a native player.
void setVideoSize(int x, int y, int width, int height);
void setVideoSize2(int x, int y, int width, int height);
// Stops a playing stream and forgets its hooks; nothing otherwise. Never fails.
void stopVideo();

void reset();

}  // namespace video
