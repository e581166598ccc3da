// The album unlock effect: two images slide in from both sides, the right one shakes once, and
// after a second both fade and the effect closes itself. It shows no item and takes no input; it
// only marks that an album item of the room's owner has been unlocked. The room scene starts it
// (at most one at a time) and its teardown ends one still showing; the scene's end closes it too,
// since it hangs on the running scene as a popup.
//
// Owns, while it shows, its root on the running scene's root, the parent it hangs on and the tree
// of its layout.
#pragma once

#include "platform/engine/node.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::albumEffect {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/album_effect";
inline constexpr int kZOrder = 121;
inline constexpr const char* kSound = "system_56";
inline constexpr double kEnterOffset = 640;  // each image starts this far out on its side
inline constexpr double kEnterSeconds = 0.3;
inline constexpr double kShakeDegrees = 5;
inline constexpr double kShakeStepSeconds = 0.1;
inline constexpr double kHoldSeconds = 1;
inline constexpr double kFadeSeconds = 0.5;
// From create until the effect has closed itself.
inline constexpr double kTotalSeconds =
    kEnterSeconds + 3 * kShakeStepSeconds + kHoldSeconds + kFadeSeconds;

struct State {
    NodePtr this_;  // the root while the effect shows
    platform::engine::NodeWeak parent;
    tool::WidgetDesc widget;
    sceneManager::SubSceneModule module;
};
State& state();

// Hangs the effect on the running scene's root at kZOrder and plays it; answers the root, null
// (nothing built) while no scene runs. An effect still showing is closed first.
NodePtr create();
// The sound, the slide-in, the shake, the hold and the fade; the last fade closes the effect.
void playEffect();
// Removes the effect when it shows, forgets its parent and clears its widget bindings.
void exit();
// The root while the effect shows, else null.
NodePtr this_();

void reset();

}  // namespace scene::albumEffect
