// The team-dungeon map as values: the grid of walls, what stands on a cell, the path search that
// turns a tapped target into the next single step, the places of up to four figures in one cell,
// the fog around the player, the view that follows the player's figure and the bounds of the
// mini-map drag; and of the run, the countdown's text and start effect, what follows a fight and
// the room's closing step on the return to the space. Owns no state: the map scene keeps the room record, the occupancy and the view's
// place, and calls these on them at each step.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/template/data/multiBattle.h"
#include "logic/multiBattle.h"

namespace logic::multiBattleMap {

using Cell = common::template_::data::multiBattle::cell;
using MapSize = common::template_::data::multiBattle::mapSize;

inline constexpr double kCellPixels = 128;
inline constexpr double kMiniCellPixels = 64;
inline constexpr int kSubPositions = 4;

// The walls, one text per row from the top (as decodeWalls gives them); the size is theirs.
struct Grid {
    MapSize size;
    std::vector<std::string> walls;
};
bool inside(const Grid& grid, Cell at);
bool isWall(const Grid& grid, Cell at);

// The room's unopened chest on the cell, and its visible boss (dead or alive).
const multiBattle::Chest* isChest(const multiBattle::Room& room, Cell at);
const multiBattle::Boss* isBoss(const multiBattle::Room& room, Cell at);

// The first step from `from` towards `target` along a shortest path, trying below, above, right,
// left from each cell; a wall only as the target. avoidBosses skips cells holding a visible live
// boss and no unopened chest (the target too). None without a target, at it, or without a path.
std::optional<Cell> autoMove(const Grid& grid, const multiBattle::Room& room, Cell from,
                             std::optional<Cell> target, bool avoidBosses);

// Who stands where: each cell's figure count and taken sub-positions, and each figure's cell and
// sub-position (1 to 4).
struct Occupancy {
    struct CellState {
        int count = 0;
        std::array<bool, kSubPositions> taken{};
    };
    struct Figure {
        Cell at;
        int sub = 0;  // 0: no free place was left
    };
    std::map<std::pair<std::int64_t, std::int64_t>, CellState> cells;
    std::map<std::int64_t, Figure> figures;  // by character id
};
// The figure comes onto the cell (leaving its previous one) and takes the lowest free place.
void addOrChangePlayer(Occupancy& occupancy, std::int64_t charId, Cell at);
// The figure leaves the map.
void removePlayer(Occupancy& occupancy, std::int64_t charId);
int countAt(const Occupancy& occupancy, Cell at);

// Where a figure's picture stands inside its cell, from the cell's lower-left corner.
struct Placement {
    double x = 0;
    double y = 0;
    double scale = 1;
    bool operator==(const Placement&) const = default;
};
Placement figurePlacement(int countInCell, int sub);

// The fog square's opacity: 50 per cell of Chebyshev distance from the player, at most 255.
int fogOpacity(Cell square, Cell player);

// The map layers' place (the lower-left corner of the map in the area).
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};
// The view after the player's figure was placed at `now`: centred on the cell without a one-cell
// step from `last`, else moved one cell against the step with the edge nudge, and always kept
// covering the area (width W, height H).
Point setMapFocus(MapSize size, double width, double height, Cell now, std::optional<Cell> last,
                  Point current);
// The mini-map's half-size map centred in the area, and a dragged place kept within its bounds.
Point miniCentre(MapSize size, double width, double height);
Point clampMini(MapSize size, double width, double height, Point wanted);

// ---- The run ---------------------------------------------------------------------------------

// The countdown's text: whole minutes and seconds, each modulo 60, as "%02d:%02d".
std::string countdownText(double secondsLeft);
// Whether a countdown tick plays the start effect: within the run's first 5 s (the time left
// plus 5 above the time limit) and not played yet in this visit.
bool startEffectDue(double secondsLeft, std::int64_t timeLimitMinutes, bool played);

// What the map does after a fight, from the server's room and the death flag.
enum class AfterFight { endWithEffect, leaveDead, reenter };
AfterFight afterFight(std::optional<std::int64_t> status, bool isDead);

// The room scene's closing step on the return to the space.
enum class ReturnStep {
    none,            // the room scene opens with nothing further
    resultPane,      // a cleared run: the star judgement and the result pane
    timeUpBox,       // 0.5 s later a box, then the game page and the check
    allDeadBox,
    deadBox,
};
ReturnStep returnStep(std::optional<std::int64_t> winType, bool isDead);
// The box's text of a closing step that shows one; "" for the others.
std::string returnText(ReturnStep step);

}  // namespace logic::multiBattleMap
