// The battle screen's side of the turn hand-over: the wait handlers that open the board for the
// local player's move (or let the mode's automatic player or the peer move), the optional turn
// timer of a link wait, the round countdown on `swapTip` and its end, the submission of the
// player's moves to the battle rules, the board-target wait, the peer and mode hooks, and the
// small per-command effects of the same stretch (heal and damage-reduction flashes, the miss
// label, the monster attack countdown, the player-skill dimming, the bonus banner, the defeat
// drop). Owns the turn state below (the restart hook, the pending turn timer, the countdown's
// deadline, the dimming mark and the attack countdowns shown); it belongs to one battle screen
// and starts afresh with the next one. Every plain timer goes into the scene's timer group, which
// the screen's exit cancels; the countdown and the effects run on widgets and die with them.
// Driven by the command player (the handlers), the board (link end, first cell, too-short link,
// target choice) and the battle screen's controls.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "battle/conf.h"
#include "battle/core.h"
#include "scene/battle/scene.h"
#include "battle/view.h"
#include "platform/engine/scheduler.h"

namespace battle::scene {

// One fighter's attack countdown as last shown.
struct RoundShown {
    std::weak_ptr<fighterView> view;  // the fighter it was shown on
    int64_t value = 0;
    platform::engine::Vec2 home;  // the number's place before the first slide
};

struct TurnState {
    std::uint64_t generation = 0;  // the battle screen this state belongs to
    // The pending turn timer (none: 0) and the pending next-frame automatic choice.
    platform::engine::TimerHandle stopAction = 0;
    platform::engine::TimerHandle autoChoice = 0;
    // The restart hook of the turn timer: empty, or the restart with the wait's time.
    std::function<void()> waitSwapFunc;
    double superSwapEndTime = 0;  // host-clock deadline of the running countdown; 0 none
    int64_t superTeamId = 0;      // the team whose super action the countdown ends
    bool playerSkill = false;     // the background is dimmed
    std::map<int, RoundShown> rounds;  // by slot
};
// The turn state of the running battle screen (a fresh one for each new screen).
TurnState& turns();

// ---- Command handlers ---------------------------------------------------------------------------

view::Answer waitAllAction(view::PlayState& play, view::ViewCommand& command);
view::Answer waitForSwap(view::PlayState& play, view::ViewCommand& command);
view::Answer selectSwapPos(view::PlayState& play, view::ViewCommand& command);
view::Answer endSelectSwapPos(view::PlayState& play, view::ViewCommand& command);
view::Answer roundActionStart(view::PlayState& play, view::ViewCommand& command);
view::Answer stopRoundTimeCount(view::PlayState& play, view::ViewCommand& command);
view::Answer waitForOppoFinish(view::PlayState& play, view::ViewCommand& command);
view::Answer syncEvent(view::PlayState& play, view::ViewCommand& command);
view::Answer initOppo(view::PlayState& play, view::ViewCommand& command);
view::Answer actionRoundChange(view::PlayState& play, view::ViewCommand& command);
view::Answer playerSkillStartEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer playerSkillEnd(view::PlayState& play, view::ViewCommand& command);
// The dimming flag cleared (the screen's creation).
void clearPlayerSkill();
view::Answer setSwapCnt(view::PlayState& play, view::ViewCommand& command);
view::Answer wait(view::PlayState& play, view::ViewCommand& command);
view::Answer bloodEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer damDesEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer dodge(view::PlayState& play, view::ViewCommand& command);
view::Answer pvpBattleAddEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer monsterSkillAnimCmd(view::PlayState& play, view::ViewCommand& command);
view::Answer loseEffect2(view::PlayState& play, view::ViewCommand& command);

// ---- The turn flow ------------------------------------------------------------------------------

// The board's end of a link: the path in link order, for the given side or the local one. An
// empty path ends the side's turn without a link.
void onSwapEnd(const std::vector<conf::Cell>& list, std::optional<int64_t> specialTeam = {},
               std::optional<bool> noEffect = {});
// The tutorial board's end of a link: the path goes through the same checked move.
void onSwapEndGuide(const std::vector<conf::Cell>& list, bool super = false);
// The turn timer's restart hook: the board calls it after a too-short link.
void waitSwapFunc();
// (Re)starts the turn timer: after `second` seconds an empty link for the local side.
void waitForSwapWithDelay(double second);
// Cancels a pending turn timer; the board calls it when a link's first cell is touched.
void stopSwapTimeCount();
// Kept for its callers; shows nothing.
void setSwapCntStatus(int cnt = 0, double releasetTime = 0);
// True when the move is not the local player's (after running the mode's automatic player, if
// it has one, and the walk); false when the local player is to move.
bool systemAutoFuncCheck(int64_t teamId);
// Shows a countdown of `seconds` on `swapTip` and calls endCall(true) once its deadline has
// passed. A later countdown replaces it.
void onSuperActionSwap(double seconds, std::function<void(bool)> endCall);
// Ends the countdown, hides `swapTip`, ends the board's selection and locks it.
void stopRoundTimeCount();
// The board's answer to a board-target wait: hides `swapTip` and submits the cell. False when
// the rules refused it (the tip is shown again).
bool endSelectSwap(conf::Cell pos);

}  // namespace battle::scene
