#include "scene/battlequest.h"

namespace scene::battlequest {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("scene/battlequest", log(), {false, false, false, true});
}

void reset() { log() = {}; }

}  // namespace scene::battlequest
