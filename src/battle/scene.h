// The battle scene, in its least form: the mark `disconnect` that the connection's loss sets while
// a battle runs (the battle goes on without the server), and the leave that reconnects to the last
// server when the mark is set. Owns the mark; the connection handler and the end of battle drive
// it. Drawing, the loading scene and the mode's leave callback are not here yet. A screen, it is
// built into the screens' library and not into the battle rules', which the battle server links.
#pragma once
#include "scene/stubModule.h"

namespace battle::scene {

struct State {
    bool disconnect = false;  // the server link dropped while this scene was running
};
State& state();

// The leave at the end of a battle: with `loading` and the mark set, connects to the last server
// (not as a reconnection). The mark is kept; the next battle's scene starts without it.
void leaveThisScene(bool loading);

// The module of `tvbattleScene`: until the scene is built, an empty root whose hooks record their
// calls in log().
::scene::sceneManager::SceneModule sceneModule();
::scene::stubModule::Log& log();

void reset();

}  // namespace battle::scene
