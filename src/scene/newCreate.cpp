#include "scene/newCreate.h"
#include "platform/resets.h"

namespace scene::newCreate {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("scene/newCreate", log(), {false, false, false, true});
}

void onSetInitNameSucceed(const Json& character) {
    ::scene::stubModule::record(log(), "onSetInitNameSucceed", {character});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::newCreate
