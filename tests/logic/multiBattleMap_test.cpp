// The dungeon map's values on small hand-made grids: the path search's first step, the figures'
// places in a cell, the fog around the player, the view that follows the figure and the mini-map
// drag's bounds.
#include "logic/multiBattleMap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace map = logic::multiBattleMap;
using map::Cell;
using logic::multiBattle::Boss;
using logic::multiBattle::Chest;
using logic::multiBattle::Room;

// A grid from its rows, top first: '1' a wall.
map::Grid gridOf(std::vector<std::string> rows) {
    map::Grid grid;
    grid.size = {static_cast<std::int64_t>(rows.front().size()), static_cast<std::int64_t>(rows.size())};
    grid.walls = std::move(rows);
    return grid;
}

Room withBoss(Cell at, bool dead = false, bool hidden = false) {
    Room room;
    room.bossList.push_back(Boss{1, 0, at.x, at.y, hidden, dead});
    return room;
}

// The step the tap's walk sends: the boss-avoiding pass, else the plain one.
std::optional<Cell> step(const map::Grid& grid, const Room& room, Cell from, Cell target) {
    if (auto first = map::autoMove(grid, room, from, target, true)) return first;
    return map::autoMove(grid, room, from, target, false);
}

TEST(multiBattleMap_path, firstStepsOfShortestPaths) {
    const map::Grid open = gridOf({"00000", "00000", "00000", "00000", "00000"});
    const map::Grid corridor = gridOf({"00000", "11011", "00000"});
    struct Case {
        const char* what;
        map::Grid grid;
        Room room;
        Cell from;
        Cell target;
        std::optional<Cell> expected;
    };
    const std::vector<Case> cases = {
        {"two cells below: the cell below", open, {}, {3, 2}, {3, 4}, Cell{3, 3}},
        {"down-right: below before right", open, {}, {3, 2}, {4, 3}, Cell{3, 3}},
        {"above", open, {}, {3, 3}, {3, 1}, Cell{3, 2}},
        {"left", open, {}, {3, 3}, {1, 3}, Cell{2, 3}},
        {"a boss on the direct way is walked round", open, withBoss({3, 3}), {3, 2}, {3, 4}, Cell{4, 2}},
        {"through the boss when there is no other way", corridor, withBoss({3, 2}), {3, 1}, {3, 3}, Cell{3, 2}},
        {"a dead boss blocks nothing", open, withBoss({3, 3}, true), {3, 2}, {3, 4}, Cell{3, 3}},
        {"a hidden boss blocks nothing", open, withBoss({3, 3}, false, true), {3, 2}, {3, 4}, Cell{3, 3}},
        {"the boss's own cell, found in the second pass", open, withBoss({3, 4}), {3, 2}, {3, 4}, Cell{3, 3}},
        {"a wall only as the target", corridor, {}, {1, 1}, {1, 2}, Cell{1, 2}},
        {"walls are walked round", corridor, {}, {1, 1}, {1, 3}, Cell{2, 1}},
        {"unreachable", gridOf({"010", "111", "000"}), {}, {1, 1}, {1, 3}, std::nullopt},
        {"at the target", open, {}, {2, 2}, {2, 2}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(step(c.grid, c.room, c.from, c.target), c.expected) << c.what;
    }
    // The boss-avoiding pass alone does not reach the boss.
    EXPECT_FALSE(map::autoMove(open, withBoss({3, 4}), {3, 2}, Cell{3, 4}, true));
    EXPECT_FALSE(map::autoMove(open, {}, {3, 2}, std::nullopt, false));
}

TEST(multiBattleMap_path, aBossOnAnUnopenedChestDoesNotBlock) {
    const map::Grid open = gridOf({"000", "000", "000"});
    Room room = withBoss({2, 2});
    room.chestList.push_back(Chest{1, 0, 2, 2, false});
    EXPECT_EQ(map::autoMove(open, room, {2, 1}, Cell{2, 3}, true), (Cell{2, 2}));
    EXPECT_EQ(map::isChest(room, {2, 2})->id, 1);
    room.chestList[0].isOpen = true;
    EXPECT_EQ(map::isChest(room, {2, 2}), nullptr);
    // Round the live boss: right before left.
    EXPECT_EQ(map::autoMove(open, room, {2, 1}, Cell{2, 3}, true), (Cell{3, 1}));
}

TEST(multiBattleMap_cells, figuresShareACell) {
    map::Occupancy occupancy;
    map::addOrChangePlayer(occupancy, 1, {2, 2});
    EXPECT_EQ(map::figurePlacement(map::countAt(occupancy, {2, 2}), occupancy.figures[1].sub),
              (map::Placement{27, 17, 1}));
    map::addOrChangePlayer(occupancy, 2, {2, 2});
    const auto placeOf = [&](std::int64_t charId) {
        const auto& figure = occupancy.figures.at(charId);
        return map::figurePlacement(map::countAt(occupancy, figure.at), figure.sub);
    };
    EXPECT_EQ(placeOf(1), (map::Placement{20, 15, 0.5}));
    EXPECT_EQ(placeOf(2), (map::Placement{70, 15, 0.5}));
    // One leaves: the other is full size again; a third takes the lowest free place.
    map::addOrChangePlayer(occupancy, 1, {3, 2});
    EXPECT_EQ(map::countAt(occupancy, {2, 2}), 1);
    EXPECT_EQ(placeOf(2), (map::Placement{27, 17, 1}));
    map::addOrChangePlayer(occupancy, 3, {2, 2});
    EXPECT_EQ(occupancy.figures.at(3).sub, 1);
    map::addOrChangePlayer(occupancy, 4, {2, 2});
    map::addOrChangePlayer(occupancy, 5, {2, 2});
    EXPECT_EQ(occupancy.figures.at(4).sub, 3);
    EXPECT_EQ(occupancy.figures.at(5).sub, 4);
    EXPECT_EQ(placeOf(5), (map::Placement{70, 79, 0.5}));
    map::removePlayer(occupancy, 3);
    map::removePlayer(occupancy, 3);  // twice changes nothing
    EXPECT_EQ(map::countAt(occupancy, {2, 2}), 3);
}

TEST(multiBattleMap_fog, fiftyPerCellOfDistance) {
    const Cell player{5, 5};
    EXPECT_EQ(map::fogOpacity({5, 5}, player), 0);
    EXPECT_EQ(map::fogOpacity({4, 6}, player), 50);
    EXPECT_EQ(map::fogOpacity({8, 6}, player), 150);
    EXPECT_EQ(map::fogOpacity({10, 5}, player), 250);
    EXPECT_EQ(map::fogOpacity({11, 5}, player), 255);
}

TEST(multiBattleMap_view, centredThenNudgedAndAlwaysCovering) {
    const map::MapSize size{10, 10};
    const double W = 640;
    const double H = 800;
    // The first placement centres the cell's lower-left corner.
    EXPECT_EQ(map::setMapFocus(size, W, H, {5, 5}, std::nullopt, {}), (map::Point{320 - 512, 400 - 640}));
    // At the left edge a step right keeps the map where it is.
    const map::Point atLeft = map::setMapFocus(size, W, H, {1, 5}, std::nullopt, {});
    EXPECT_EQ(atLeft.x, 0);
    EXPECT_EQ(map::setMapFocus(size, W, H, {2, 5}, Cell{1, 5}, atLeft).x, 0);
    // In the middle a step moves the map one cell against it.
    const map::Point middle = map::setMapFocus(size, W, H, {5, 5}, std::nullopt, {});
    EXPECT_EQ(map::setMapFocus(size, W, H, {6, 5}, Cell{5, 5}, middle).x, middle.x - 128);
    EXPECT_EQ(map::setMapFocus(size, W, H, {5, 6}, Cell{5, 5}, middle).y, middle.y + 128);
    // A jump centres again, within the map's bounds.
    EXPECT_EQ(map::setMapFocus(size, W, H, {10, 10}, Cell{5, 5}, middle), (map::Point{W - 1280, 0}));
}

TEST(multiBattleMap_miniMap, centredAndKeptWithinBounds) {
    const double W = 640;
    const double H = 800;
    EXPECT_EQ(map::miniCentre({6, 6}, W, H), (map::Point{128, 208}));
    // A map smaller than the area stays centred however it is dragged.
    EXPECT_EQ(map::clampMini({6, 6}, W, H, {300, -50}), (map::Point{128, 208}));
    // A larger one moves between its edges.
    EXPECT_EQ(map::clampMini({20, 20}, W, H, {100, -1000}), (map::Point{0, -480}));
    EXPECT_EQ(map::clampMini({20, 20}, W, H, {-200, -100}), (map::Point{-200, -100}));
}

TEST(multiBattleMap_countdown, textAndStartEffect) {
    EXPECT_EQ(map::countdownText(754.6), "12:34");
    EXPECT_EQ(map::countdownText(3725), "02:05");
    EXPECT_EQ(map::countdownText(-3), "00:00");
    // A 30-minute run: a first tick 4 s after the start plays the start effect, 6 s after not.
    EXPECT_TRUE(map::startEffectDue(30 * 60 - 4, 30, false));
    EXPECT_FALSE(map::startEffectDue(30 * 60 - 6, 30, false));
    EXPECT_FALSE(map::startEffectDue(30 * 60 - 4, 30, true)) << "once per visit";
}

TEST(multiBattleMap_afterFight, byTheRoomsStatusAndTheDeath) {
    using map::AfterFight;
    EXPECT_EQ(map::afterFight(2, false), AfterFight::endWithEffect);
    EXPECT_EQ(map::afterFight(0, true), AfterFight::endWithEffect);
    EXPECT_EQ(map::afterFight(1, true), AfterFight::leaveDead);
    EXPECT_EQ(map::afterFight(1, false), AfterFight::reenter);
}

TEST(multiBattleMap_return, theClosingStepByTheReport) {
    using map::ReturnStep;
    struct Case {
        std::optional<std::int64_t> winType;
        bool isDead;
        ReturnStep step;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, false, ReturnStep::resultPane, ""},
        {0, true, ReturnStep::resultPane, ""},
        {1, false, ReturnStep::timeUpBox, "团队副本挑战失败（规定时间已到）"},
        {2, true, ReturnStep::allDeadBox, "团队副本挑战失败（全员阵亡）"},
        {std::nullopt, true, ReturnStep::deadBox, "死亡次数达到两次，退出团队副本"},
        {std::nullopt, false, ReturnStep::none, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map::returnStep(c.winType, c.isDead), c.step) << c.winType.value_or(-1) << c.isDead;
        EXPECT_EQ(map::returnText(c.step), c.text);
    }
}

}  // namespace
