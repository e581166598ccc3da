// The account login popup (opened as a popup; no flow switches to its id), as a stand-in until the
// popup is built: a scene module with its own empty root whose hooks only record their calls, and
// its opening, which records the call and keeps the success action the opener gives. Owns the log
// of those calls and the success action; the scene manager and the login-choice screen drive it.
#pragma once
#include <functional>
#include <string>

#include "scene/stubModule.h"

namespace login::qmlogin {

using SucceedCallBack = std::function<void(const std::string& token)>;

::scene::stubModule::Log& log();
::scene::sceneManager::SceneModule sceneModule();
// Opens the popup ("create"); succeedCallBack runs with the account token once the account login
// succeeds.
void create(SucceedCallBack succeedCallBack);
// The success action of the last opening.
const SucceedCallBack& succeedCallBack();
void reset();

}  // namespace login::qmlogin
