/*
 * Works out what the dungeon map shows and does next: the step towards a target, who stands where
 * in a cell, scroll offsets, fog, the countdown and what follows a fight. The functions keep no
 * state between calls; addOrChangePlayer and removePlayer change the caller's occupancy, whose
 * counts and places fit the arguments of figurePlacement. Cells count from 1, and row y lies h - y
 * cells from the map's vertical pixel origin, so y and that offset run in opposite directions.
 */
#include "logic/multiBattleMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>

namespace logic::multiBattleMap {
namespace {

using Key = std::pair<std::int64_t, std::int64_t>;
Key keyOf(Cell at) { return {at.x, at.y}; }

}  // namespace

bool inside(const Grid& grid, Cell at) {
    return at.x >= 1 && at.y >= 1 && at.x <= grid.size.w && at.y <= grid.size.h;
}

bool isWall(const Grid& grid, Cell at) {
    return common::template_::data::multiBattle::isWall(grid.walls, at);
}

const multiBattle::Chest* isChest(const multiBattle::Room& room, Cell at) {
    for (const multiBattle::Chest& chest : room.chestList) {
        if (!chest.isOpen && chest.posX == at.x && chest.posY == at.y) return &chest;
    }
    return nullptr;
}

const multiBattle::Boss* isBoss(const multiBattle::Room& room, Cell at) {
    for (const multiBattle::Boss& boss : room.bossList) {
        // Hidden bosses are skipped but dead ones are returned, so a caller that wants a living
        // boss must test isDead, as autoMove does.
        if (!boss.isHide && boss.posX == at.x && boss.posY == at.y) return &boss;
    }
    return nullptr;
}

// Breadth-first search that returns only the first step of a shortest path. On open ground (1,1)
// to (2,2) gives (1,2), because the y + 1 neighbour is queued first. Empty when there is no
// target, the start is the target or no way exists.
std::optional<Cell> autoMove(const Grid& grid, const multiBattle::Room& room, Cell from,
                             std::optional<Cell> target, bool avoidBosses) {
    if (!target || from == *target) return std::nullopt;
    struct Queued {
        Cell at;
        Cell first;
    };
    std::set<Key> seen{keyOf(from)};
    std::deque<Queued> queue{{from, from}};
    while (!queue.empty()) {
        const Queued current = queue.front();
        queue.pop_front();
        if (current.at == *target) return current.first;
        const Cell around[] = {{current.at.x, current.at.y + 1},
                               {current.at.x, current.at.y - 1},
                               {current.at.x + 1, current.at.y},
                               {current.at.x - 1, current.at.y}};
        for (const Cell& next : around) {
            if (!inside(grid, next) || seen.count(keyOf(next))) continue;
            // A wall may end the path but not lie within it.
            if (isWall(grid, next) && !(next == *target)) continue;
            if (avoidBosses && !isChest(room, next)) {
                const multiBattle::Boss* boss = isBoss(room, next);
                // A living visible boss blocks even the target cell, unless a closed chest shares
                // it.
                if (boss && !boss->isDead) continue;
            }
            seen.insert(keyOf(next));
            queue.push_back({next, current.at == from ? next : current.first});
        }
    }
    return std::nullopt;
}

void removePlayer(Occupancy& occupancy, std::int64_t charId) {
    const auto found = occupancy.figures.find(charId);
    if (found == occupancy.figures.end()) return;
    Occupancy::CellState& cell = occupancy.cells[keyOf(found->second.at)];
    cell.count = std::max(0, cell.count - 1);
    if (found->second.sub >= 1) cell.taken[static_cast<std::size_t>(found->second.sub - 1)] = false;
    occupancy.figures.erase(found);
}

void addOrChangePlayer(Occupancy& occupancy, std::int64_t charId, Cell at) {
    // Removing first frees the old place and keeps a repeated call for the same cell from counting
    // the figure twice.
    removePlayer(occupancy, charId);
    Occupancy::CellState& cell = occupancy.cells[keyOf(at)];
    cell.count += 1;
    // Takes the lowest free place; when all are taken sub stays 0, though the count has still
    // risen.
    int sub = 0;
    for (int i = 1; i <= kSubPositions; ++i) {
        if (!cell.taken[static_cast<std::size_t>(i - 1)]) {
            sub = i;
            cell.taken[static_cast<std::size_t>(i - 1)] = true;
            break;
        }
    }
    occupancy.figures[charId] = {at, sub};
}

int countAt(const Occupancy& occupancy, Cell at) {
    const auto found = occupancy.cells.find(keyOf(at));
    return found == occupancy.cells.end() ? 0 : found->second.count;
}

Placement figurePlacement(int countInCell, int sub) {
    // A lone figure ignores sub, so one left over in place 3 gets the single layout. Otherwise sub
    // 0 is clamped to the first place, and kSubPositions must not exceed the four entries of the
    // table.
    if (countInCell <= 1) return {27, 17, 1};
    static constexpr Placement places[] = {{20, 15, 0.5}, {70, 15, 0.5}, {20, 79, 0.5}, {70, 79, 0.5}};
    return places[std::clamp(sub, 1, kSubPositions) - 1];
}

int fogOpacity(Cell square, Cell player) {
    // Diagonal steps count as one, so the fog grows in square rings: distance 2 gives 100, 5 gives
    // 250, and from 6 on it is capped at 255.
    const std::int64_t d = std::max(std::llabs(square.x - player.x), std::llabs(square.y - player.y));
    return static_cast<int>(std::min<std::int64_t>(255, 50 * d));
}

Point setMapFocus(MapSize size, double width, double height, Cell now, std::optional<Cell> last,
                  Point current) {
    const double cell = kCellPixels;
    const auto w = static_cast<double>(size.w);
    const auto h = static_cast<double>(size.h);
    const auto x = static_cast<double>(now.x);
    const auto y = static_cast<double>(now.y);
    double dx = 0;
    double dy = 0;
    // Only a straight move by one cell sets dx or dy. A first call, a jump, a diagonal move or no
    // move leaves both 0 and recentres the map.
    if (last && last->y == now.y && std::llabs(now.x - last->x) == 1) dx = x - static_cast<double>(last->x);
    if (last && last->x == now.x && std::llabs(now.y - last->y) == 1) dy = y - static_cast<double>(last->y);
    Point focus;
    if (dx == 0 && dy == 0) {
        focus = {width / 2 - (x - 1) * cell, height / 2 - (h - y) * cell};
    } else {
        focus = {current.x - dx * cell, current.y + dy * cell};
        // When the player's column touches or passes the edge of the view, the map shifts one more
        // cell towards the column beyond; columns 1 and w have none.
        if (x > 1 && x < w) {
            if (focus.x <= -(x - 1) * cell) {
                focus.x += cell;
            } else if (focus.x + x * cell >= width) {
                focus.x -= cell;
            }
        }
        if (y > 1 && y < h) {
            if (focus.y <= -(h - y) * cell) {
                focus.y += cell;
            } else if (focus.y + (h - y + 1) * cell >= height) {
                focus.y -= cell;
            }
        }
    }
    if (focus.x > 0) {
        focus.x = 0;
    } else if (focus.x + w * cell < width) {
        focus.x = width - w * cell;
    }
    if (focus.y > 0) {
        focus.y = 0;
    } else if (focus.y + h * cell < height) {
        focus.y = height - h * cell;
    }
    return focus;
}

Point miniCentre(MapSize size, double width, double height) {
    return {width / 2 - static_cast<double>(size.w) * kMiniCellPixels / 2,
            height / 2 - static_cast<double>(size.h) * kMiniCellPixels / 2};
}

Point clampMini(MapSize size, double width, double height, Point wanted) {
    // A map of 300 in an area of 200 may move from -100 to 0. A map of 200 in an area of 300 gives
    // low 100 and high 50, the same 50 as miniCentre; it must return early because std::clamp is
    // undefined when low exceeds high.
    const auto clampAxis = [](double value, double area, double extent) {
        const double low = area - extent;
        const double high = std::max(0.0, low / 2);
        // A map smaller than the area: the upper bound wins and it stays centred.
        if (low > high) return high;
        return std::clamp(value, low, high);
    };
    return {clampAxis(wanted.x, width, static_cast<double>(size.w) * kMiniCellPixels),
            clampAxis(wanted.y, height, static_cast<double>(size.h) * kMiniCellPixels)};
}

std::string countdownText(double secondsLeft) {
    const double left = std::max(0.0, secondsLeft);
    // Minutes wrap at 60, so 3725 seconds show as 02:05; negative time shows 00:00.
    const auto minutes = static_cast<int>(std::fmod(std::floor(left / 60), 60));
    const auto rest = static_cast<int>(std::fmod(std::floor(left), 60));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

bool startEffectDue(double secondsLeft, std::int64_t timeLimitMinutes, bool played) {
    // True while less than five seconds have run: a 30-minute limit needs more than 1795 seconds
    // left.
    return !played && secondsLeft + 5 > static_cast<double>(timeLimitMinutes) * 60;
}

AfterFight afterFight(std::optional<std::int64_t> status, bool isDead) {
    // An empty status also differs from 1, so it gives endWithEffect whatever isDead says.
    if (status != 1) return AfterFight::endWithEffect;
    return isDead ? AfterFight::leaveDead : AfterFight::reenter;
}

ReturnStep returnStep(std::optional<std::int64_t> winType, bool isDead) {
    // winType goes before isDead; an empty or other value falls through to the death test.
    if (winType == 0) return ReturnStep::resultPane;
    if (winType == 1) return ReturnStep::timeUpBox;
    if (winType == 2) return ReturnStep::allDeadBox;
    return isDead ? ReturnStep::deadBox : ReturnStep::none;
}

std::string returnText(ReturnStep step) {
    switch (step) {
        case ReturnStep::timeUpBox:
            return "团队副本挑战失败（规定时间已到）";
        case ReturnStep::allDeadBox:
            return "团队副本挑战失败（全员阵亡）";
        case ReturnStep::deadBox:
            return "死亡次数达到两次，退出团队副本";
        case ReturnStep::none:
        case ReturnStep::resultPane:
            break;
    }
    return "";
}

}  // namespace logic::multiBattleMap
