// The server-select screen, in its least form: the scene module of `serverScene` with the fields
// the game start and the connection read (`connectId`, `notShowNow`, `connectIdAuto`) and the
// automatic connection on entry. The list, the login-kind buttons and the version label are not
// built here yet; "the start button shown" stands for the screen's buttons. Owns these fields and
// the two listeners of the automatic connection; the scene manager drives it.
#pragma once
#include "scene/sceneManager.h"

namespace login::serverlist {

// How long after the entrance transition the screen acts.
inline constexpr double kEnterDelaySeconds = 0.05;

struct State {
    int connectId = 1;  // index in serverList, counted from 1; starts at `defalutConnect`
    bool notShowNow = false;
    int connectIdAuto = 0;
    bool hasRoot = false;           // `this`
    bool startButtonShown = false;  // the screen's own buttons are offered
};
State& state();

// The module to install for `serverScene`.
::scene::sceneManager::SceneModule sceneModule();

// Builds the screen and answers its root.
platform::engine::NodePtr create();
void enterTransitionFinish();
// Stops listening for the automatic connection's failure and offers the screen's buttons.
void showStartButton();
void exit();

void reset();

}  // namespace login::serverlist
