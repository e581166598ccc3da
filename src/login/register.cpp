#include "login/register.h"
#include "platform/resets.h"

namespace login::register_ {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("login/register", log(), {});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace login::register_
