// The account binding screen: a sub-screen of the settings menu that attaches the quick-login
// account the player plays on to an account of the maker's account service or, in a channel's
// build, of that channel. Owns, while open, its root, its bound tree and the menu that opened it;
// the settings menu opens and closes it, and the game server's answer to the binding
// (handler/others) logs in again with the new account.
#pragma once
#include <any>
#include <functional>
#include <string>

#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::bind {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/bind";
inline constexpr const char* kText =
    "账号绑定后，在更换设备或则不小心删除游戏后，可以继承原来的游戏数据哦~\n注意：账号信息不要告诉他人";
inline constexpr const char* kChoiceTitle = "绑定账号";
inline constexpr const char* kChoiceText = "请先选择绑定已有账号，或者注册新账号绑定";
inline constexpr const char* kConfirmText = "确定绑定该账号？";
inline constexpr double kMoveSeconds = 0.2;
inline constexpr double kSideways = 200;
inline constexpr double kPanelRise = 400;

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    std::any parentModule;
};
State& state();

// The record the settings menu builds and returns through.
sceneManager::SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();

// The buttons (on release).
void onBack();
void onBind();

// Whether the build's channel binds through its own account service.
bool channelBinds(const std::string& channel);
// Asks "确定绑定该账号？" and, confirmed, sends the binding with the account token; an empty
// token binds nothing (printed).
void confirmBind(const std::string& token);

void reset();

}  // namespace scene::bind
