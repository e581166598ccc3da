// The arena's opponent confirmation: a sub-screen of the arena hub that shows the opponent the
// server picked (slot 1) beside the player (slot 2), asks for a weaker or a stronger opponent
// instead and starts the battle. The hub opens it for a pairing and has it redraw in place when
// the next pairing comes while it is open. Owns the last pairing (kept while the screen is
// closed) and, while open, its root and tree, its back handler, head-image loads and listener,
// and the flag of the request it waits for.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/json.h"
#include "scene/kit.h"

namespace scene::arenaConfirm {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// The unlock step of the start button.
inline constexpr int kArenaFinish = 24;  // ARENA_FINISH
// The tab bar's height below the screen's layout.
inline constexpr double kBottomEmptyHeight = 100;

// The pairing last handed over: the player's side, the opponent's and the opponent's tier (1 the
// weakest to 3 the strongest; one that is not a whole number reads 1).
struct Pairing {
    Json self;
    Json opponent;
    Json lv;
    int tier = 1;
};
const Pairing& pairing();

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    backList::backHandler back;
    platform::engine::Vec2 panelRest, topRest;
    std::array<platform::engine::Vec2, 3> buttonRest{};  // btn1, btn2, start_btn
};
State& state();
bool isOpen();

// Keeps the pairing (opponent in slot 1, player in slot 2) and makes the opponent the player
// the follow offer concerns; an answer to the screen's own request frees its buttons.
void initPlayerInfo(const Json& self, const Json& opponent, const Json& lv);
// Draws both slots from the kept pairing (nothing while closed).
void initPlayerInfoView();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);
void exit();
// The sub-screen the hub opens in its place.
SubWidgetModule& subWidget();

// The server refused the tier change or the start (its handler shows why): the buttons take
// taps again.
void onRequestRefused();
// The start was answered (the battle begins).
void onRequestAnswered();
// A tier change or a start waits for its answer (the screen's request record).
bool requestWaits();

void reset();

}  // namespace scene::arenaConfirm
