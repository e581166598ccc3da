// The device back-key stack: the back actions of the screens and popups that are open, bottom
// first. The host's back-key event calls the top one with "releaseUp" and leaves it there; the
// handler takes itself off when it acts, so one that refuses (a tutorial step not yet done) is
// called again on the next key. With an empty stack the key quits the app on Android and does
// nothing elsewhere. Screens fill it as they open; nothing in the scene manager touches it, so it
// outlives scene changes. Owns the stack.
//
// A back handler is also its screen's on-screen back button handler: the binder calls it with the
// button's touch arguments, the stack with the event name alone. Handlers are compared by pointer.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"

namespace scene::backList {

// What a touch handler is called with: the event name ("pushDown", "move", "releaseUp",
// "cancelUp"); for a bound widget also the touch, the widget and the description's `_data`.
struct TouchArgs {
    std::string event;
    std::optional<platform::engine::ui::Touch> touch;
    platform::engine::NodePtr widget;
    std::any data;
};
using TouchFn = std::function<void(const TouchArgs& args)>;
using backHandler = std::shared_ptr<const TouchFn>;

inline backHandler makeHandler(TouchFn fn) {
    return std::make_shared<const TouchFn>(std::move(fn));
}

// The stack, bottom first.
const std::vector<backHandler>& _list();

// Empties the stack first when reset; then pushes the handler unless it is null or already in the
// stack (both printed; an entry already present keeps its place).
void setBackScene(const backHandler& handler, bool reset = false);
// Takes the first entry equal to the handler out; nothing when absent.
void removeList(const backHandler& handler);
// The back key: calls the top entry with "releaseUp", or quits when the stack is empty.
void goBackScene();
// Asks the Android host to quit; nothing happens on the other platforms.
void goExitGame();

// Lets the host's back-key event reach goBackScene.
void install();

void reset();

}  // namespace scene::backList
