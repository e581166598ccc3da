// The battle screen's auto play: the switch (`auto_btn`, bright while off), the automatic choice
// for the local side whenever the rules wait for it (a board target, a ready skill, a full
// super-chain gauge, else the best link drawn on the board) and the link score it uses; the
// currency-shortage boxes; the tutorial's speech bubble. Owns no state of its own: the flag is the
// scene's `autoFlag`, the wait its `waitFlag`, the running computer link the board's. Driven by the
// switch's touch handler and the battle menu (`autoPlay`), the wait handlers
// (`cpuAI`) and the command player (the shortage and speech handlers).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/swapLogic.h"
#include "battle/view.h"

namespace battle::scene {

// Turns auto play on or off: the flag, and `auto_btn` dimmed while on. Turned on while the screen
// waits for the local side's link or board target in its own round, with no computer link being
// drawn, the choice is made at once; turned off, a computer link being drawn is cancelled.
void autoPlay(bool on);
// One switch face shown: `not_auto_btn` (visibility vis, touch) while auto play is on and
// `auto_btn` hidden, the other way round while it is off. status plays no part.
void setAutoStatus(bool vis, bool touch, bool status);

// The automatic choice for the side, the first rule that applies: a board-target wait gets the
// target move without a cell; a fighter (positions 1 to 4) whose first skill is ready casts it; a
// full gauge starts the super chain; a link wait gets the best link, drawn on the board (0.5 s
// late during a super action). A board without a link of three cells draws nothing and leaves
// the wait open (printed).
void cpuAI(int64_t teamId);
// The score of a link for the side: a tile of element 1 to 4 weighs the side's living fighters
// of that element, the heal tile 1 while a living fighter holds less than 70 % of its HP (else
// 0), the wildcard 1; see battle::weightedPathScore for the tile factors.
double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& list);

// A fighter's speech bubble `user_talk` (name and text) beside it, kept on the screen; the walk
// resumes after 2 s and the bubble fades out 0.5 s later. A fighter not on the field: nothing
// shown, the walk goes on (printed).
view::Answer userTalk(view::PlayState& play, view::ViewCommand& command);

// The shortage boxes; confirming opens the diamond store. The walk goes on.
view::Answer needMoreGold(view::PlayState& play, view::ViewCommand& command);
view::Answer needMoreDiamonds(view::PlayState& play, view::ViewCommand& command);

// The double speed and the second video have no control on this screen: these do nothing, and
// endDouble only clears the scene's double-speed mark.
void setJewNum(int64_t count);
void setDoubleTouchEnable(bool flag);
void setDoubleStatus(bool vis, bool touch, bool status);
void clearSwapStatus();
void playVideo2(double height, const std::string& videoPath);
void stopVideo2();
void endDouble();

}  // namespace battle::scene
