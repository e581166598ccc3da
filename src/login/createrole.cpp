/*
 * Builds the scene module with the shared stub maker over one static log, which reset empties.
 */
#include "login/createrole.h"
#include "platform/resets.h"

namespace login::createrole {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("login/createrole", log(), {});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace login::createrole
