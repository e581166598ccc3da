#include "login/qmlogin.h"
#include "platform/resets.h"

namespace login::qmlogin {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("login/qmlogin", log(), {});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace login::qmlogin
