// The operations of the player moves, one per kind, run after a move passed its check (and, unless
// it is replayed, its mode's sender): a link with its effects and the end of the link turn, the
// burst and its links, a skill (with the board position some skills ask for), the chosen opponent,
// the revival, chat and the tutorial's link. They are the effect column of the move table
// (`core::standardMoves`); while a burst runs the link row's effect is `superSwapOp`. None asks for
// the clock step: each ends with a wait or `getNextAction`.
#pragma once
#include <cstdint>

#include "battle/core.h"

namespace battle::operation {

bool swapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool superSwapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool actionSwapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool skillOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool selectSwapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool endOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool targetOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool rebornOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool messageOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);
bool guideSwapOp(core::battleField& bf, int64_t teamId, const core::battleAction& action);

// Ends a link turn: the side's fighters with hits become due 0.05 s apart in slot order (a burst
// marks them so their hits deal the burst share); a new round first when asked.
void onSwapEnd(core::battleField& bf, core::team& side, bool newRound, bool superChain);
// The tutorial's form: only the link and skill flags close, a new round always starts, and the
// fighters with hits, then the other living ones, become due.
void onGuideSwapEnd(core::battleField& bf, core::team& side, bool newRound);

}  // namespace battle::operation
