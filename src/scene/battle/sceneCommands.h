// The battle scene's command player: the table from view command kind to the scene's handler, the
// walk of the play list (`startPlay`) and the handlers of the walk's own kinds (rounds, the
// engine's next step, delays, the battle's end, banners that pause). It owns no state of its own:
// the registry is the scene's `actionHandlerList`, the cursor is the battle record's, and the
// pending delay and slow-motion timer are fields of the scene state (reset when the battle is
// left). Driven by the scene's entrance, by every piece of work a pausing handler started, by the
// input path once the engine accepted a move, and by the battle modes through `startPlay` of bf.
#pragma once
#include <string_view>
#include <vector>

#include "battle/view.h"

namespace battle::scene {

using CommandHandler = view::Answer (*)(view::PlayState& play, view::ViewCommand& command);

// One row of the command table: the kind, the handler's name and the handler.
struct HandlerEntry {
    view::Kind kind;
    std::string_view name;
    CommandHandler handler;
};
// The whole table: every kind that has a handler (the others are passed over by the walk).
const std::vector<HandlerEntry>& handlerTable();

// Stores the handler under the kind in the scene's registry, replacing an earlier one; a null
// handler leaves the kind without one.
void registerActionHandler(view::Kind kind, CommandHandler handler);
// Fills the registry from the table and installs the walk's step before each command.
void registerAll();

// The scene's own handlers.
view::Answer waitSwap(view::PlayState& play, view::ViewCommand& command);
view::Answer lastKillEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer bossComming(view::PlayState& play, view::ViewCommand& command);
view::Answer playEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer notSync(view::PlayState& play, view::ViewCommand& command);
view::Answer startNewBattle(view::PlayState& play, view::ViewCommand& command);
view::Answer pve_result(view::PlayState& play, view::ViewCommand& command);
view::Answer nextActionDelay(view::PlayState& play, view::ViewCommand& command);
view::Answer getNextAction(view::PlayState& play, view::ViewCommand& command);
view::Answer battleEndCallBack(view::PlayState& play, view::ViewCommand& command);
view::Answer battleEnd(view::PlayState& play, view::ViewCommand& command);
view::Answer no_Lottery(view::PlayState& play, view::ViewCommand& command);
view::Answer endRound(view::PlayState& play, view::ViewCommand& command);
view::Answer removeDouble(view::PlayState& play, view::ViewCommand& command);
view::Answer waitForPressStop(view::PlayState& play, view::ViewCommand& command);
view::Answer waitForLottery(view::PlayState& play, view::ViewCommand& command);
view::Answer updatePvePrecent(view::PlayState& play, view::ViewCommand& command);
view::Answer roundChange(view::PlayState& play, view::ViewCommand& command);

// The slow motion of the last kill: the clock's scale and the slowed seconds it lasts.
inline constexpr double kLastKillScale = 0.25;
inline constexpr double kLastKillSeconds = 0.4;

}  // namespace battle::scene
