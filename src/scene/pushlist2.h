// The system announcement list: a full-screen layer over the running scene that shows the 10
// newest entries of `userdata.announceList` (the server's notices and the world-chat lines of the
// run), newest on top, each with its text and time. Rows have no tap action.
//
// Owns, while open, its root and bound tree, its scroll list, the entries it shows and its back
// action; the store belongs to the player state. The chat-room answer opens it (the ticker's more
// control asks for it); the system-notice handler adds each notice through addToList.
#pragma once
#include <optional>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::pushlist2 {

inline constexpr const char* kLayout = "tavo/push_list2";
inline constexpr int kZOrder = 20;
inline constexpr double kRowHeight = 110;
inline constexpr std::size_t kListCap = 10;
inline constexpr double kSlideSeconds = 0.2;
inline constexpr double kCloseDelay = 0.3;

// Opens the list on the running scene's root (an open one is closed first; neither argument is
// used: it always slides in), reloading the message center's cache first, and answers the layer;
// null when no scene with a root runs.
platform::engine::NodePtr create(const platform::engine::NodePtr& parent = nullptr,
                                 bool noEnter = false);
// Closes it at once; nothing while closed.
void exit();
// The back control and the back key: "REFRESH_SETTING_NUM", then down a screen and closed 0.3 s
// after.
void onBack();

// Appends the entry, first removing the oldest when the store holds 10 or more; the open list
// shows the store anew.
void addToList(const Json& entry);

// The entries shown, top to bottom, or nothing while the list is closed.
const std::optional<std::vector<Json>>& shown();
platform::engine::NodePtr this_();
tool::WidgetDesc& widget();
// The drawn rows, top to bottom.
const std::vector<platform::engine::NodePtr>& rows();

void reset();

}  // namespace scene::pushlist2
