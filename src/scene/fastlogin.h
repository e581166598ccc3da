// The login-choice screen, in its least form: the mark `fast` that a pending device login sets
// (the connection handler sets it when it falls back to a device login) and that the screen's exit
// clears. Owns the mark.
#pragma once
#include <optional>
#include <string>

#include "scene/sceneManager.h"

namespace scene::fastlogin {

struct State {
    std::optional<std::string> fast;  // "1" while a device quick login is pending
};
State& state();

// The module of `fastScene`: an empty root for now; its exit clears the mark.
sceneManager::SceneModule sceneModule();

void exit();
void reset();

}  // namespace scene::fastlogin
