// The purchase dialog of a guardian seat: the room's name, the owner's figure photo and the
// layout's fixed texts; confirm sends the purchase of the seat and closes at once (the server
// answers with the new guard or a failure text), back or a tap on the backdrop closes without
// sending. It slides in from the left and out the same way, and is not on the back-key stack.
//
// Owns, from create until its root is removed, its root, its tree and the listeners of the
// picture it waits for; `guardId` is set by the guardian panel before it opens the dialog. Its
// root hangs on the room scene's root, so the room scene's teardown takes the dialog with it,
// and its listeners go with the root.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/node.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::roomProtectConfirm {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/room_protect_confirm";
inline constexpr int kZOrder = 20;
inline constexpr double kSlide = 800;
inline constexpr double kSlideSeconds = 0.3;

struct State {
    std::int64_t guardId = 0;  // the seat, set before create
    NodePtr this_;
    tool::WidgetDesc widget;
    kit::ScreenLife life;
    bool leaving = false;
};
State& state();
bool isOpen();

// Builds the dialog on parent (the room scene's root) and plays its entrance.
NodePtr create(const NodePtr& parent);
// Sends the purchase of guardId and closes at once.
void onConfirm(const std::string& event);
// Closes, sliding out, without sending.
void onBack(const std::string& event);
// Closes at once; nothing when it is not open.
void exit();

void reset();

}  // namespace scene::roomProtectConfirm
