#include "scene/newGuide.h"
#include "platform/resets.h"

namespace scene::newGuide {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("scene/newGuide", log(), {});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::newGuide
