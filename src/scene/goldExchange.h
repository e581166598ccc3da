// The gold exchange: a small popup in which the player turns diamonds into gold at one of the three
// rates of the `goldexchange` table, a number of times a day that grows with the VIP level. It shows
// the exchanges left today (counted once, when it opens) and one button per rate; a rate button
// sends the exchange and closes the popup at once, and the server judges the count and the
// diamonds (its answers are handled with the other currency messages). No spinner, no back-key
// handler and no popup record of the scene: the back key acts on the screen below.
//
// Owns the open popup: its root on the running scene's root at z 20, its parent and its tree.
// Opened from the badge lottery's gold shortage, the badge workshop, the profile card's gold
// button and the player profile's exchange button.
#pragma once
#include <cstdint>

#include "platform/engine/node.h"
#include "scene/tool.h"

namespace scene::goldExchange {

inline constexpr int kZOrder = 20;
inline constexpr const char* kLayout = "tavo/gold_exchange_alert";

struct State {
    platform::engine::NodePtr this_;   // the popup's root while open
    platform::engine::NodePtr parent;  // the running scene's root it hangs on
    tool::WidgetDesc widget;
};
State& state();

// Opens the popup (an open one is closed first and built afresh); nothing while no scene runs.
void create();
// Closes it: its node, its bound widgets and its parent; nothing when it is not open.
void exit();
bool isOpen();

// The exchanges the player has left today: the daily count of the VIP row of the player's level
// (0 without that row) less today's exchanges by the synced clock's local day; never below 0.
std::int64_t exchangesLeftToday();

// The exchange popups' shared parts (this one and the player card's diamond exchange): a button
// with its caption in the dialog button style, and the panel's opening from a line (its height
// from 0 past its size in 0.1 s, then back to it in 0.05 s).
tool::WidgetDesc dialogButton(backList::backHandler handler);
void popOpen(const platform::engine::ui::WidgetPtr& panel);

void reset();

}  // namespace scene::goldExchange
