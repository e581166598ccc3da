// The login-choice screen ("tavo/fast_login", `fastScene`): the connection handler opens it for an
// account login, and the player picks a quick device login, the maker's account login or
// registration (popups), or, in a build carrying the test login screen, that screen. Its back
// button and the back key close the connection and return to server select.
//
// The login it sends (and the test login screen's) waits through one request record: one login at
// a time, the spinner, and the limit's box; a refused or unreadable reply reopens the buttons.
//
// Owns the login's request record, the mark `fast` ("1" while a device quick login is pending; the connection handler sets it
// too when it falls back to a device login, and the exit clears it), the bound widget tree and its
// back handler. The scene manager drives it.
#pragma once
#include <optional>
#include <string>

#include "scene/backList.h"
#include "scene/kit_request.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::fastlogin {

// The dialog after a registration.
inline constexpr const char* kRegisteredText = "注册成功,登录游戏？";

struct State {
    std::optional<std::string> fast;  // "1" while a device quick login is pending
    bool hasRoot = false;
    tool::WidgetDesc widget;
};
State& state();

// The build carries the test login screen (a build option; off in release builds).
bool buildHasTestLogin();

sceneManager::SceneModule sceneModule();

platform::engine::NodePtr create();
void exit();

// The buttons' actions (also reached by tapping them).
void onFast();
void onLogin();
void onRegister();
void onBack();  // btnBack and the back key
void onSpecial();
void onSocial(const std::string& loginType);

// The login screens' login (kind 0 a device or user name, 1 an account token), through the
// request record: refused (false) while one waits.
bool sendLogin(int kind, const std::string& user);
bool loginWaits();
// The login handler's word on the reply: accepted, refused (the handler shows its text), or
// unreadable (a box). unasked when no login screen sent it.
kit::Arrival onLoginAnswered();
kit::Arrival onLoginRefused();
kit::Arrival onLoginUnreadable();
// The login screen that sent it has left.
void endLoginWait();

// The back key's handler while the screen is open.
const backList::backHandler& backHandler();

void reset();

}  // namespace scene::fastlogin
