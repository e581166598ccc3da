#include "login/scene.h"

namespace login::scene {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("login/scene", log(), {});
}

void reset() { log() = {}; }

}  // namespace login::scene
