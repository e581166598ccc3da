// The test login screen (a top-level scene): logs in to the game server by a typed user name, for
// development. Builds carry it only with the test-login option; without it the scene's id runs a
// stand-in that records its hooks, and the login-choice screen hides its button. Owns, while it
// runs, its bound tree and its input; the scene manager drives it and the login-choice screen's
// test button changes to it.
#pragma once
#include <memory>

#include "platform/engine/widget.h"
#include "scene/backList.h"
#include "scene/stubModule.h"
#include "scene/tool.h"

namespace login::scene {

inline constexpr const char* kLayout = "tavo/login";
inline constexpr int kMaxLength = 40;
inline constexpr const char* kPrompt = "输入用户名";

struct State {
    ::scene::tool::WidgetDesc widget;
    std::shared_ptr<platform::engine::ui::EditBox> input;
};
State& state();

// Whether this build carries the screen (the test-login option).
bool built();

::scene::sceneManager::SceneModule sceneModule();
platform::engine::NodePtr create();
void exit();

// The confirm button (on release) and the back button's and back key's action.
void onConfirm();
void onBack();
const ::scene::backList::backHandler& backHandler();

// The hook calls of the stand-in that builds without the option run (empty otherwise).
::scene::stubModule::Log& log();

void reset();

}  // namespace login::scene
