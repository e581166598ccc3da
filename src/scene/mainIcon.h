// The floating room icon over the hub: while the player is still a member of a room they have left
// the room scene of, the hub shows the anchor's head as a small icon the player can drag anywhere.
// Speech bubbles beside it tell what happens in the room (gifts, the anchor's arrival, departure
// and lines); a tap fans out two quick buttons, leave the room or go back into it; the icon fades
// after a while without touches. Bubble and fan open towards the screen's centre.
//
// Owns, while it exists, its layer and tree, its fade and bubble timers, its room listeners and
// head-picture waits, the touch under way and whether the fan is open; beyond it, whether a leave
// it sent still waits for the server's room-leave message (which shows the toast). The hub creates
// it at its depth kRoomIconDepth and closes it on its exit; the room-leave message and a new login
// close it too.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"

namespace scene::mainIcon {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/main_icon";
inline constexpr int btnNum = 2;     // quick buttons in use: 1 leave, 2 back into the room
inline constexpr int maxBtn = 4;     // button slots in the layout
inline constexpr double redis = 170;  // the fan's radius
inline constexpr double kMoveThreshold = 50;
inline constexpr double kIconWidth = 120;  // the right clamp leaves this much
inline constexpr double kLowestY = 150;
inline constexpr double kTopGap = 50;
inline constexpr double kFirstFade = 10;   // then opacity 200
inline constexpr double kSecondFade = 30;  // then opacity 100
inline constexpr double kBubbleSeconds = 10;
inline constexpr double kFanSeconds = 0.2;
inline constexpr const char* kLeaveQuestion = "是否退出房间？";
inline constexpr const char* kLeftText = "您已经成功退出房间";

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    std::int64_t realCharId = 0;
    double infoHideTime = 0;  // engine clock seconds after which the bubble may not show; 0 none
    std::optional<platform::engine::TimerHandle> timeHandler;
    std::optional<platform::engine::TimerHandle> hideHandler;
    bool qucikBtnStatus = false;
    kit::ScreenLife life;  // its listeners hold the head picture's waits
    // The touch under way.
    platform::engine::Vec2 iconStart, touchStart;
    bool moved = false;
    // A leave sent from the icon waits for the server's room-leave message.
    bool leaveSent = false;
};
State& state();
bool isOpen();

// Builds the icon of room charId (its anchor's head) and answers its layer; an open icon is closed
// first.
NodePtr create(std::int64_t charId);
// Stops listening, cancels both timers, drops the picture waits and removes the layer.
void exit();

// Every touch phase of the icon: a tap fans out the quick buttons (or folds them), a move past
// kMoveThreshold drags the icon within the screen.
void onTouch(platform::engine::ui::TouchEvent event, const platform::engine::ui::Touch& touch);
// The bubble: name, text and the time (milliseconds, shown in local time), for kBubbleSeconds.
void talk(const std::string& name, const std::string& context, std::int64_t timeMs);
// Shows (only before infoHideTime) or hides the bubble, opening towards the screen's centre.
void infoVisiable(bool flag);
void showQuickBtn();
void hideQuickBtn();
// Quick button 1: asks, then closes the icon and leaves the room.
void onExitRoom();
// Quick button 2: back into the room.
void onBackRoom();
// The server's room-leave message arrived (the room handler): the toast when the icon had sent
// the leave, and the icon closes.
void onLeaveRoom();

void reset();

}  // namespace scene::mainIcon
