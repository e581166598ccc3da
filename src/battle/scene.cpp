/*
 * Keeps the single battle scene state and the scene module's call log, each created on first use,
 * and puts both back to their defaults through the registered reset.
 */
#include "battle/scene.h"
#include "platform/resets.h"

#include "logic/nc.h"

namespace battle::scene {

State& state() {
    static State s;
    return s;
}

void leaveThisScene(bool loading) {
    if (loading && state().disconnect) logic::nc::connect();
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("battle/scene", log(), ::scene::stubModule::kLifecycle);
}

void reset() {
    state() = State{};
    log() = {};
}

TAVO_RESET(reset);

}  // namespace battle::scene
