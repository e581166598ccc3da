// The arena result screen: a sub-screen of the main scene that shows how an arena battle ended:
// won or lost, both sides (the opponent in slot 1, the player in slot 2) with their names, rank
// titles and arena experience, the health each kept and the damage each dealt with a marker for
// the better figure of each pair, and the badges that fought. Its back button offers to follow
// the opponent and then opens the arena hub. Owns the last battle's result (kept until the next
// one), the reward data of the end answer (`gift`, shown nowhere) and, while open, its root and
// tree and its head-image loads. The arena battle hands it the result when its scene is left;
// the main scene opens it after the end answer.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::arenaResult {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// The counters' kick when a number gains a digit: slot 1 to the right, slot 2 to the left.
inline constexpr double kCounterKick = 20;

// One side of a result as the screen reads it: health kept and damage taken (a figure that is not
// a number reads 0; the counters show them rounded down), at most four fighters' badge template
// ids, and the pairing record. `drawn` is false for a side without `info` or `badgeList`, which
// draws nothing.
struct Side {
    bool drawn = false;
    double hp = 0;
    double hurt = 0;
    std::vector<std::int64_t> badges;
    Json info;
};
Side readSide(const Json& side);

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    platform::engine::Vec2 panelRest, topRest;
    Json result;  // the last battle's result, kept after the screen closes
    Json gift;
};
State& state();
bool isOpen();

// The arena battle's result as its scene is left: kept, and counted into the player's record at
// once (a win or a loss more). The count is for display only: the next pairing brings the
// server's figures.
void initResult(const Json& result);
// The reward data of the end answer.
void setGift(const Json& gift);

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void initResultView();
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);
void exit();
// The back button: the follow offer, then the arena hub.
void back();
// The sub-screen the main scene's table builds.
SubWidgetModule& subWidget();

void reset();

}  // namespace scene::arenaResult
