// The loading scene: an empty backdrop with the small loading animation at the screen centre, a
// scene of its own so that the previous scene's textures can go before the next is built. A caller
// changes to it and either sets `okCall` (run once the fade into it has finished) or, when
// `isLoaded` is already true, goes on at once. Owns `okCall` and `isLoaded`; the scene manager
// drives it. The animation is registered at the game start (scene/tool's loadAnim).
//
// A battle left through this scene sends its report from here, and the player waits here for the
// answer (the campaign's end, the arena's report): with no answer in the request limit, or one
// that cannot be read, a box says so and its button goes to the hub. Owns that request record;
// the battle screen sends through it, the battle handler reports the answer.
#pragma once
#include <functional>
#include <string>

#include "scene/kit_request.h"
#include "scene/sceneManager.h"

namespace scene::loading {

inline constexpr const char* kArmature = "loadingmini2";

struct State {
    std::function<void()> okCall;
    bool isLoaded = false;  // the fade in has finished; stays true after leaving, until create
};
State& state();

sceneManager::SceneModule sceneModule();

sceneManager::NodePtr create();
void enterTransitionFinish();
// The scene is left: a report still waiting stops waiting here (its answer still applies).
void exit();

// Sends a battle's report (transmit) and waits on this scene for its answer.
void sendReport(const std::string& name, const std::function<void()>& transmit);
// The battle handler's word: the report was answered, or answered with what cannot be read (a box,
// then the hub).
kit::Arrival reportAnswered();
kit::Arrival reportUnreadable();
// The wait (tests).
const kit::Request& report();

void reset();

}  // namespace scene::loading
