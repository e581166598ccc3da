// The account login popup: a user name and a password typed over the running scene and handed to
// the maker's account service; the opener decides what the account token is for (the login-choice
// screen logs in with it, the binding screen binds it). It lies over the running scene at depth 20
// and closes with it. Owns, while open, its root, its bound tree and its two inputs, and the
// opener's success action; the login-choice screen and the binding screen open it.
//
// The typed password is read from its input when the player confirms and passed on; it is never
// kept anywhere else, and the pending account record keeps an empty password.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/widget.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace login::qmlogin {

using SucceedCallBack = std::function<void(const std::string& token)>;

inline constexpr const char* kLayout = "tavo/login_qvx";
inline constexpr int kDepth = 20;
inline constexpr int kMaxLength = 15;
inline constexpr double kLeaveDrop = 1000;
inline constexpr double kLeaveSeconds = 0.4;
inline constexpr const char* kNoNameText = "用户名不能为空";
inline constexpr const char* kNoPasswordText = "密码不能为空";

struct State {
    SucceedCallBack succeedCallBack;
    ::scene::tool::WidgetDesc widget;
    ::scene::sceneManager::SubSceneModule module;  // this_ is the popup's root while open
    std::shared_ptr<platform::engine::ui::EditBox> nameInput, pwdInput;
};
State& state();

// The scene table's entry for the popup's id; nothing switches to it, so its create only builds
// an empty root (printed).
::scene::sceneManager::SceneModule sceneModule();

// Opens the popup (closing an open one first); succeedCallBack runs with the account token once
// the account login succeeds.
void create(SucceedCallBack succeedCallBack);
// Closes the popup and takes its back action off the stack; safe when closed.
void exit();
bool isOpen();
// The success action of the last opening.
const SucceedCallBack& succeedCallBack();

// The buttons (on release) and the back key's action.
void onConfirm();
void onBack();
const ::scene::backList::backHandler& backHandler();

void reset();

}  // namespace login::qmlogin
