// The unattended player's battles: it learns a battle as a new user would, acting only through
// touches at the nodes' places. It turns auto play on by tapping `auto_btn` (or, where a battle
// hides the button, through the screen's autoPlay switch), presses a tip's button once it has read
// the tip, taps where the guide's hand stands (auto play off for that tap: the gauge ignores taps
// in auto play), taps the story's background for each line, and drags over the tiles a guided
// link asks for. It prints one `== battle shown: …` line per battle screen.
//
// Owns what it has seen and done on the running battle screen (the screen announced, the control
// waiting for its tap and since when, the controls tapped); the way-in player (autoplay) calls
// look on every frame and leaves the screen to it while a battle is up.
#pragma once
#include <string>
#include <vector>

#include "battle/conf.h"

namespace autoplayBattle {

// The pause, in game seconds, between a control becoming ready and its tap (a tip is read first).
inline constexpr double kReadSeconds = 0.6;

// One look at the battle screen at the game clock: announces it, and with player acts once when
// something is ready. Answers whether a battle screen is up.
bool look(double clock, bool player);

// The name the battle is announced by: "tutorial" or "stage <id>" ("battle" for other modes).
std::string battleName();

// Drags a finger over the tiles of the cells, as a player draws a link: in an order where each is
// a neighbour of the one before when there is one, else as given, and from the end a touch can
// start it. The cells as drawn; empty when a cell has no tile or neither end could start it.
std::vector<battle::conf::Cell> drawLink(const std::vector<battle::conf::Cell>& cells);

void reset();

}  // namespace autoplayBattle
