// The server-select screen ("tavo/server", `serverScene`): the first screen of every run and the
// one every logout, account switch and failed token login returns to. It lists the servers of the
// server list, lets the player pick one, offers the login kinds the build's channel allows, shows
// the version and connects to the chosen server. It sends no login itself: it records the kind of
// login in the player state, and the connection handler sends it once the link is open.
//
// Owns the chosen server (`connectId`), the automatic connection's fields that the game start
// writes (`notShowNow`, `connectIdAuto`), the list's open state, the bound widget tree, the start
// button's pulse and the two listeners of the automatic connection. The scene manager drives it;
// the platform callbacks reach its buttons and its chosen server through their hooks.
#pragma once
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace login::serverlist {

// How long after the entrance transition the screen acts.
inline constexpr double kEnterDelaySeconds = 0.05;
// The list: this high a row, and at most this high.
inline constexpr double kRowHeight = 70;
inline constexpr double kMaxListHeight = 245;

struct State {
    int connectId = 1;  // index in serverList, counted from 1; starts at `defalutConnect`
    bool notShowNow = false;
    int connectIdAuto = 0;
    bool vis = false;  // the list is open
    int listCnt = 0;
    bool hasRoot = false;           // `this`
    bool startButtonShown = false;  // the start button is offered
    ::scene::tool::WidgetDesc widget;
    platform::engine::ActionPtr pulse;
};
State& state();

// The module to install for `serverScene`.
::scene::sceneManager::SceneModule sceneModule();
// Lets the platform callbacks reach the login buttons and the chosen server.
void install();

// Builds the screen and answers its root.
platform::engine::NodePtr create();
void enterTransitionFinish();
// The login-kind buttons of the channel; nothing while the screen is closed.
void showButton();
// Stops listening for the automatic connection's failure and offers the start button.
void showStartButton();
void exit();

// The buttons' actions (also reached by tapping them).
void onStart();
void onAccount();
void onChannelButton();  // btn_haima and btn_uc
void toggleList();
void chooseRow(int index);

void reset();

}  // namespace login::serverlist
