// The board view's animations of what the battle rules did to the board, and its remaining
// command handlers: the bursts of removed tiles with their particles to the fighters, the bomb
// blasts and ice breaks, the refill, the drop of every tile and the no-move banner, the tutorial's
// dimming, the computer's drawn selection of a path, the tile type flips and the hand-offs of
// computer links to the rules. The rules have already changed the board when a command plays:
// the animations read its result lists (`removeList`, `move`, `iceBreakList`, `typeChange`,
// `useBombList`, `bombAnimList`). Owns no state of its own: it works on the board view's state
// (`swap::state()`: tiles, path, touch gate, the computer selection's flag and timers); its
// delays are actions on the panel and tiles or timers of the scene's group, which the screen's
// exit ends. Driven by the command player (the handlers), by the automatic players through the
// battle's `cpuSelectEffect` hook, and by the scene (the defeat's drop; the cancel on creation,
// leaving, auto play off and a turn's time-out).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "battle/conf.h"
#include "scene/battle/swap.h"
#include "battle/view.h"

namespace battle::swap {

// ---- Removal and refill -------------------------------------------------------------------------

// The cells of one removal that have burst, by row x 10 + column: a cell bursts once however
// many bombs reach it.
using BurstCells = std::set<int>;

// Particles of the type's colour fly from the tile to each fighter of `roleList`; without a list,
// to the fighters of the acting side that tiles of this type power.
void pointEffect(int type, const TilePtr& tile, const std::vector<int64_t>& roleList = {});
// A removed tile's burst: "function_3" once at the tile (speed 0.08 / `time`), the tile
// transparent at once and its sparkle stopped, the particles 0.2 s later.
void explode(int type, const TilePtr& tile, double time, const std::vector<int64_t>& roleList = {});
// The blasts of the used bombs from index `i` (from 0) on, one every `time` after the first half
// of the previous blast; each bursts its cells not yet in `removedList`; then `func`.
void bombEffect(std::size_t i, double time, std::shared_ptr<BurstCells> removedList,
                std::function<void()> func);
// A tile's ice breaks: a shake, then its ice overlay goes.
void iceBreak(const TilePtr& tile);
// The bombs, the ice breaks and the bursts of a removal (each cell once); `callBack(false)` 3.5
// steps after the bursts.
void removeEffect(const std::vector<int64_t>& roleList, double time,
                  std::function<void(bool)> callBack);
// Every tile at rest with its new look; each moved or new tile slides from where its content came
// from (a new one from the left edge), `timediff` after the one before, in `movetime`, and shakes;
// `callBack` when the last has shaken (at once when nothing moved).
void moveEffect(double timediff, double movetime, std::function<void()> callBack);
// The removal and refill of a link or a board skill (step 0.1 s, 0.025 s with `actionSwap`); the
// walk resumes at its end.
view::Answer startMoveEffect(view::PlayState& play, view::ViewCommand& command);
// The same for each link of a super chain at the short step; the walk goes on meanwhile.
view::Answer startSuperMoveEffect(view::PlayState& play, view::ViewCommand& command);

// ---- Drop and the no-move banner ----------------------------------------------------------------

// Every tile rises a little and falls off the board, skewing as it goes; `func2` 0.01 s after the
// last has fallen.
void dropEffect(std::function<void()> func2);
// The banner announcing a board without moves (1.4 s); then, unless `nodrop`, the drop and the
// new board's slide-in; then `callback`.
void noMoveEffect(std::function<void()> callback, bool nodrop);
// The handler of the kind: the banner, with the drop unless `noDrop`; resumes the walk itself.
view::Answer updateSwapData(view::PlayState& play, view::ViewCommand& command);
// The same, always with the drop (nothing sends it).
view::Answer updateSwapData2();

// ---- Marks --------------------------------------------------------------------------------------

// Particles of cell type 1's colour fly from the marking fighter to the cell; on arrival the
// cell shows its mark (ice or grey, as the rules marked it). Never stops the walk.
view::Answer markOne(view::PlayState& play, view::ViewCommand& command);

// ---- Tutorial dimming ---------------------------------------------------------------------------

// Every tile dimmed and marked selected (so link input skips it) except the listed cells, which
// stay bright; touch on. Without cells: no tile dimmed. Stops the walk unless `noStop`.
view::Answer swapAndConnect(view::PlayState& play, view::ViewCommand& command);
// No tile dimmed; never stops the walk.
view::Answer clearSwapEffect(view::PlayState& play, view::ViewCommand& command);

// ---- Computer selection -------------------------------------------------------------------------

// The longest step between two tiles of a drawn computer path, from the battle's setting.
double cpuConnectStep(std::size_t length);
// Selects the path tile by tile (the first after `delay`, then one per step), then releases it
// 0.3 s after the last tile like a finger would (`endSelect(teamId, noEnd)`). Touch is off and
// `cpuConnect` is on meanwhile. A path without tiles is not drawn: printed, nothing changes.
void cpuSelectEffect(const std::vector<conf::Cell>& list, int64_t teamId = 1,
                     std::optional<bool> noEnd = {}, double delay = 0);
// The handler of the kind `cpuSelectEffect`: side 1, the command's path, `noEnd` and `delay`.
view::Answer cpuSelectEffect2(view::PlayState& play, view::ViewCommand& command);
// Stops a pending computer selection: the tiles return to normal, the empty path is released
// (the short-link sound and the scene's wait for a move), and touch follows whether side 1 may
// link now. Does nothing while no selection is pending.
void cancelCpuSelectEffect();
// Forgets a pending computer selection without releasing it: the turn it was drawn for has ended
// (its countdown ran out, or the rules closed the round), so the link must not reach the next
// one. The selected tiles go back; touch stays as it is. Nothing while none is pending.
void dropCpuSelectEffect();
// The older drawn selection (nothing calls it): one tile every `pveCpuConnectTime` after `delay`,
// then the release as the local player's; its timer is `cpuSelectHandler`.
void cpuConnectEffect(const std::vector<conf::Cell>& list, double delay = 0.01);

// ---- Type changes -------------------------------------------------------------------------------

// The changed tiles (`typeChange`) squash, show their new look and grow back; the list is
// cleared; the walk resumes 0.18 s after the start.
view::Answer swapChangeEffect(view::PlayState& play, view::ViewCommand& command);

// ---- Hand-offs of computer links ----------------------------------------------------------------

view::Answer connectSwap(view::PlayState& play, view::ViewCommand& command);
// Only while a computer selection runs; otherwise printed and dropped.
view::Answer onSuperConnectSwap(view::PlayState& play, view::ViewCommand& command);
// Touch off and the walk stopped; it resumes 0.05 s later with touch still off.
view::Answer onSuperSwapAction(view::PlayState& play, view::ViewCommand& command);

}  // namespace battle::swap
