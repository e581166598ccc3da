// The client's unattended runs: the lines that say which screen a player has reached, and the
// unattended player that taps its way from the first screen to the hub and on, as a player would.
//
// The screen lines (always on) are one `== ` line each time a screen of the way in is reached:
// the creation screen, the first-run intro, the story and the hub's home page, then the route's
// chapter and point lists, team confirmation, campaign result and arena screens. The player (with
// `client --autoplay`) taps, through the touch helpers at the controls' places, each control once
// it takes touches: the start button, the confirm of a refused-token box, the male figure and the
// confirm of its question, the random name and the confirm, each tap of the intro, each line of
// the story and the celebration panel, and whatever the new-player guide points at: each line of
// a guide dialogue and the control the guide's hand is drawn on (over a guide overlay, the
// overlay's copy of the control), with a `== guide points at ` line for each. From the hub it goes
// on into the campaign (the battle tab, the newest chapter, its new point, team confirmation's
// start, the star popup and a tap per stage of the result) and stops at the point list the
// result leads to; when the result leads to the chapter list instead (a new chapter), it goes on
// to the city's arena for one round and stops back at the arena. It announces those screens too.
// While a battle screen is up the battle player (startup/autoplayBattle) has it; auto play breaks
// its ties from the battle's own seeded draw, so two runs play a battle alike. It sits beside the
// game start and reads the screens it drives directly.
//
// Owns the screen last announced, what was last tapped (so each control is tapped once), how far
// the route has come and the frame entry that drives both.
#pragma once
#include <string>

namespace autoplay {

// A pause, in game seconds, between a control becoming ready and its tap: the screens' entrances
// settle first, as a player's would.
inline constexpr double kSettleSeconds = 0.3;

// Starts the screen lines; with player, the unattended player too. Safe to call once per run.
void start(bool player);
// The player has come back to the hub after its first stage and stopped.
bool finished();
// The screen last announced ("" before any).
const std::string& lastScreen();

// One look at the screens: what the frame entry does (tests call it directly).
void look(double elapsed);

void reset();

}  // namespace autoplay
