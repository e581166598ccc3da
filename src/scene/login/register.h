// The registration popup: a new account of the maker's account service, typed over the running
// scene (user name, password twice, an optional e-mail address that is checked but not sent); the
// opener decides what follows the registration (the login-choice screen asks to log in, the
// binding screen logs in and binds). It lies over the running scene at depth 20 and closes with it.
// Owns, while open, its root, its bound tree and its four inputs, and the opener's success action;
// the login-choice screen and the binding screen open it.
//
// The typed password is read from its input when the player confirms and passed on; it is never
// kept anywhere else, and the pending account record keeps an empty password.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/widget.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace login::register_ {

using SucceedCallBack = std::function<void(const std::string& name, const std::string& password)>;

inline constexpr const char* kLayout = "tavo/register";
inline constexpr int kDepth = 20;
inline constexpr double kEnterRise = 2000;
inline constexpr double kLeaveDrop = 1000;
inline constexpr double kSlideSeconds = 0.4;

// The four inputs, in the order of the layout's frames.
enum class Input { name, pwd, confirm, mail };

struct State {
    SucceedCallBack succeedCallBack;
    ::scene::tool::WidgetDesc widget;
    ::scene::sceneManager::SubSceneModule module;  // this_ is the popup's root while open
    std::shared_ptr<platform::engine::ui::EditBox> nameInput, pwdInput, confirmInput, mailInput;
};
State& state();

// The scene table's entry for the popup's id; nothing switches to it, so its create only builds
// an empty root (printed).
::scene::sceneManager::SceneModule sceneModule();

// Opens the popup (closing an open one first); succeedCallBack runs with the name and password as
// typed once the registration succeeds.
void create(SucceedCallBack succeedCallBack);
// Closes the popup and takes its back action off the stack; safe when closed.
void exit();
bool isOpen();
// The success action of the last opening.
const SucceedCallBack& succeedCallBack();
std::shared_ptr<platform::engine::ui::EditBox> input(Input which);

// The e-mail form: at least 6 bytes; a non-empty part before the first "@" of ASCII letters,
// digits and "_"; after it no further "@", no leading or trailing dot, no two dots in a row, and
// one to three dots.
bool isRightEmail(std::string_view address);

// The buttons (on release) and the back key's action.
void onConfirm();
void onBack();
const ::scene::backList::backHandler& backHandler();

void reset();

}  // namespace login::register_
