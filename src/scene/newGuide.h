// The first-run intro: the top-level scene that a newly created character sees. It plays the
// armature "newGuide_001" in five segments (its movements 0 to 4) that the player advances by
// tapping where a bobbing arrow points, then opens the story overlay (scene/guidePlot) over
// itself; when the story ends it logs in again with the saved login token, and the login's
// answers take the new player on. No back-key handler: the stack is empty from the creation
// screen, so the back key leaves the app.
//
// Owns the scene's root, its bound widgets, the armature and the segment playing or waiting for a
// tap. Driven by the scene manager (create on the switch to the scene, exit when it is left), by
// the armature's movement events and by taps.
#pragma once
#include <optional>

#include "platform/engine/armature.h"
#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"

namespace scene::newGuide {

using platform::engine::NodePtr;

inline constexpr const char* kArmature = "newGuide_001";
inline constexpr int kSegments = 5;

sceneManager::SceneModule sceneModule();

// Builds the scene, starts segment 0 and answers the root.
NodePtr create();
// Unloads the armature and removes the root.
void exit();

// ---- reading the scene (tests) ----
NodePtr root();                                // null when closed
std::optional<int> segmentPlaying();           // none while waiting for a tap or after the last
std::optional<int> waitingAfter();             // the segment whose arrow waits for a tap
platform::engine::ui::WidgetPtr arrow();       // `img`
platform::engine::ui::WidgetPtr panel();
platform::engine::ArmaturePtr armature();

void reset();

}  // namespace scene::newGuide
