// The growth fund's popup: the rows of the fund table with what each pays out, the purchase while
// the fund is not bought, and the claim buttons of the rows the player's level has passed, the
// next row to claim sending the claim. The purchase pays through the diamond store's order request
// and channel payment without opening the store; what the fund holds is the server's (`financing`
// of the character record), and the popup redraws on the two events its answers push.
//
// Owns the open popup: its tree, row list and event listeners. Opened from the shop menu; the
// server's answers reach it through the events "ON_BUY_FINANCING" and "ON_GET_FINANCING_SUCCEED".
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/node.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace widget::scrollList {
struct ScrollList;
}

namespace scene::financing {

inline constexpr int kZOrder = 30;
inline constexpr double kSlideDistance = 800;
inline constexpr double kSlideSeconds = 0.3;
inline constexpr double kEaseRate = 2;
inline constexpr const char* kClaimedText = "已领取";
inline constexpr const char* kFundName = "成长基金";

struct State {
    tool::WidgetDesc widget;
    platform::engine::NodePtr root;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<platform::engine::NodePtr> rows;  // in row order
    bool leaving = false;
    kit::ScreenLife life;
};
State& state();
bool isOpen();

// Opens the popup over the running scene (an open one is closed first); its root, or null when no
// scene runs.
platform::engine::NodePtr create();
// Rebuilds the rows from the fund state and the player's level.
void initView();
// The entry effect: the panel slides in from 800 to its left.
void onEnter();
// The exit effect, then func.
void onExit(std::function<void()> func);
// Removes the popup; nothing when it is not open.
void exit();

// The purchase: the fund's entry of the channel's product list, then its order and payment.
void onBuy();
// A claim button's release for row id.
void onClaim(long long rowId);

void reset();

}  // namespace scene::financing
