/*
 * Hands one static log to the shared stub maker for the scene module; reset empties that log.
 */
#include "login/scene.h"
#include "platform/resets.h"

namespace login::scene {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("login/scene", log(), {});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace login::scene
