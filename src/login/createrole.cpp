#include "login/createrole.h"

namespace login::createrole {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("login/createrole", log(), {});
}

void reset() { log() = {}; }

}  // namespace login::createrole
