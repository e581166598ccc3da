#include "scene/dailyGift.h"
#include "platform/resets.h"

namespace scene::dailyGift {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("scene/dailyGift", log(), {false, true, false, false});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::dailyGift
