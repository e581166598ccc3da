// The first-run character creation, as a stand-in until the screen is built: a scene module with its own empty root whose
// hooks only record their calls. Owns the log of those calls; the scene manager drives it.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::newCreate {

::scene::stubModule::Log& log();
::scene::sceneManager::SceneModule sceneModule();
// The server named the new character (the login handler has stored the record first).
void onSetInitNameSucceed(const Json& character);
void reset();

}  // namespace scene::newCreate
