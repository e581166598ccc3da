// The account registration popup (opened as a popup; no flow switches to its id), as a stand-in
// until the popup is built: a scene module with its own empty root whose hooks only record their
// calls, and its opening and closing, which record the call; the opening keeps the success action
// the opener gives. Owns the log of those calls and the success action; the scene manager and the
// login-choice screen drive it.
#pragma once
#include <functional>
#include <string>

#include "scene/stubModule.h"

namespace login::register_ {

using SucceedCallBack = std::function<void(const std::string& name, const std::string& password)>;

::scene::stubModule::Log& log();
::scene::sceneManager::SceneModule sceneModule();
// Opens the popup ("create"); succeedCallBack runs with the name and password as typed once the
// registration succeeds.
void create(SucceedCallBack succeedCallBack);
// Closes the popup ("exit").
void exit();
// The success action of the last opening.
const SucceedCallBack& succeedCallBack();
void reset();

}  // namespace login::register_
