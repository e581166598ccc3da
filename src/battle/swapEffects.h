// The board view's animations of what the battle rules did to the board, and its remaining
// command handlers: the tutorial's dimming, the computer's drawn selection of a path, the tile type
// flips and the hand-offs of computer links to the rules. Owns no state of its own: it works on
// the board view's state (`swap::state()`: tiles, path, touch gate, the computer selection's flag
// and timer). Driven by the command player (the handlers), by the automatic players through the
// battle's `cpuSelectEffect` hook, and by the scene (cancel on creation, leaving, auto play off
// and a turn's time-out).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "battle/conf.h"
#include "battle/view.h"

namespace battle::swap {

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
