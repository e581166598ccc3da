// The room level panel: a popup over the room scene with the level the room's experience gives,
// its bar and what the level grants (adventure time, capacity, guest places, bonus, dungeon shop
// goods, and for the owner his album places and share), and three buttons that send the player to
// the room's chat page to earn experience by chatting, by gifts or by posting media. The room
// scene opens it from the level badge and asks for a fresh experience figure at the same time; the
// panel redraws when that figure arrives ("ROOM_EXP_CHANGE").
//
// Owns, while open, its touch layer on the running scene's root, its tree and its listener. One
// panel at a time. It is not on the back-key stack; it hangs on the running scene as a popup, so
// the room scene's end closes it with its listener and a later opening starts afresh.
#pragma once
#include <string>

#include "platform/engine/node.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::roomLevelAlert {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/room_level_alert";
inline constexpr int kZOrder = 20;
inline constexpr double kSlide = 800;  // the box enters from and leaves to this far left
inline constexpr double kSlideSeconds = 0.3;
inline constexpr const char* kInRoomGame = "大话晒中，不能切换";
inline constexpr const char* kChatToast = "发送文字、表情提升空间等级";
inline constexpr const char* kPresentToast = "赠送增加空间经验的礼物提升空间等级";
inline constexpr const char* kUpdateToast = "发送音频、图片、视频提升空间等级";

struct State {
    NodePtr this_;  // the touch layer while open
    tool::WidgetDesc widget;
    kit::ScreenLife life;
    sceneManager::SubSceneModule module;
    platform::engine::Vec2 boxPlace;  // where the box rests
    bool leaving = false;             // the exit effect runs
};
State& state();
bool isOpen();

// Opens the panel on the running scene's root (an open one is closed first, at once), draws it,
// listens for "ROOM_EXP_CHANGE" and slides the box in. Null, with nothing built, while no scene
// runs.
NodePtr create();
// Draws every value from the current room state.
void refreshRoomLevel();
// Removes the panel at once and stops listening; nothing when it is not open.
void exit();
// The back button and the backdrop, on "releaseUp": the box slides out, then exit.
void onBack(const std::string& event);
// The three buttons, on "releaseUp": the panel closes, then the chat page opens with the chat bar
// (chat, upload) or the gift panel (gift) and a toast saying how that earns experience; while a
// dice table is open only the toast kInRoomGame shows.
void onChat(const std::string& event);
void onPresent(const std::string& event);
void onUpdate(const std::string& event);

void reset();

}  // namespace scene::roomLevelAlert
