// What the files of the room scene share: the scene's kit record, the room it shows and the
// paths of its page areas. Owns nothing beyond the kit record; only scene/chat*.cpp include it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/userdata.h"
#include "scene/chat.h"
#include "scene/kit_screen.h"

namespace scene::chat::detail {

namespace ui = platform::engine::ui;

// The page areas.
inline constexpr std::string_view kChatArea = "bottom_layout/layout/chat_layout";
inline constexpr std::string_view kGameArea = "game_layout";
inline constexpr std::string_view kAlbumArea = "bottom_layout/album_layout";
inline constexpr std::string_view kMembersArea = "bottom_layout/player_layout";
inline constexpr std::string_view kBigScreenArea = "bigscreen_layout";

kit::Screen& screen();
// The room the player is in, or null; its id (0 without).
logic::userdata::CurrentRoom* room();
std::int64_t roomId();
// Moves the bound widget at path sideways by dx.
void moveBy(std::string_view path, double dx);
// The screens of the adventure pane draw their own title bar across the room's top band, where
// the ticker stands: the ticker is lifted off while the pane shows and comes back when it goes.
void liftTicker(bool lifted);

// ---- The live stream (chat_stream.cpp) ----
// The state bar's switches and the media feed in the top bar's tree.
void addStreamControls(tool::WidgetDesc& topBar);
// The teardown's part: the stream fields back to their start values (the stream id and the
// top bar's offset kept), the query and check still awaited forgotten.
void closeStream();
// onCheckVideo's work; sayRefusal: print a refused stream id (a stream message's the runtime's
// handler has printed).
void checkVideo(const std::string& body, bool sayRefusal);
// Plays the anchor's stream as audio only 0.2 s later when the scene knows it, it can play and
// the video or the audio-only switch is on; true when it does.
bool keepAnchorAudio();

// ---- Controls (chat_controls.cpp) ----
// The controls' handlers bound into the scene's tree.
void addControls(tool::WidgetDesc& root);

// ---- Chat page ----------------------------------------------------------------------------------

// The pieces of text between the separators, empty pieces kept ("a/" gives "a" and "").
std::vector<std::string> splitText(std::string_view text, char separator);
// The expression number of a text "exp:N" with N a whole number 1 to 40; nothing for any other.
std::optional<int> expressionNumber(std::string_view text);

}  // namespace scene::chat::detail
