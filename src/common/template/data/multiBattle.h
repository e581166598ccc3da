// The team dungeon's maps, read through the data root as "multiBattle": 32 maps along a chain in
// four chapters. Here too: the decoders of every list field, the wall test and a cell's corner,
// the next playable map, the lobby's chapter and map lists, the goal lines and the goals panel.
// Ids that reach the readers from outside (a cleared map, a boss, an item) and have no row are
// printed and left out. The load check refuses a wall grid that is not h strings of w "0"/"1", a
// cell outside the grid, a boss or chest on a wall, a goal list of more than three entries, a
// chest placed twice, a `next_id` other than id + 1 (0 on the last map) and a chapter whose maps
// are not consecutive.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::multiBattle {

// The table's fields in position order.
const Schema& schema();

inline constexpr int64_t cellPixels = 128;

struct mapSize {
    int64_t w = 0;
    int64_t h = 0;
    bool operator==(const mapSize&) const = default;
};
struct cell {
    int64_t x = 0;  // column from the left, 1 to w
    int64_t y = 0;  // row from the top, 1 to h
    bool operator==(const cell&) const = default;
};
// An id placed on a cell (`boss_pos`, `chest_pos`).
struct placed {
    int64_t id = 0;
    cell at;
    bool operator==(const placed&) const = default;
};
// A goal: type 1 kill monsters, 2 collect items, 3 defeat bosses; the row id and the count.
struct goal {
    int64_t type = 0;
    int64_t id = 0;
    int64_t num = 0;
    bool operator==(const goal&) const = default;
};
struct weighted {
    int64_t monster = 0;
    int64_t weight = 0;
};
struct reward {
    int64_t type = 0;
    int64_t id = 0;
    int64_t value = 0;
};

std::optional<mapSize> decodeSize(std::string_view text, std::string* why = nullptr);
std::optional<std::vector<cell>> decodeCells(std::string_view text, std::string* why = nullptr);
std::optional<std::vector<placed>> decodePlaced(std::string_view text, std::string* why = nullptr);
// At most three entries.
std::optional<std::vector<goal>> decodeGoals(std::string_view text, std::string* why = nullptr);
std::optional<std::vector<weighted>> decodeMonsterLib(std::string_view text,
                                                      std::string* why = nullptr);
std::optional<std::vector<reward>> decodeRewards(std::string_view text, std::string* why = nullptr);
// The wall grid: h strings of w characters "0" or "1".
std::optional<std::vector<std::string>> decodeWalls(std::string_view text, mapSize size,
                                                    std::string* why = nullptr);

// A cell is a wall when character x of string y is "1"; cells outside the grid are walls.
bool isWall(const std::vector<std::string>& walls, cell at);
// The lower-left corner of a cell in map pixels: ((x - 1) * 128, (h - y) * 128).
struct point {
    int64_t x = 0;
    int64_t y = 0;
    bool operator==(const point&) const = default;
};
point cornerOf(cell at, int64_t h);

// The next playable map: 1 with nothing cleared, else the cleared map's `next_id`, or the cleared
// map itself at the end of the chain. A cleared id beyond the table (printed) counts as the
// highest map the table holds.
int64_t nextPlayable(const Table& maps, int64_t multiBattleClear);
// The lobby's chapters: the chapter table's rows from the next playable map's chapter down to 1,
// newest first; a bound chapter without a row is printed once.
std::vector<const templateRow*> chapterList(const Table& maps, const Table& chapters,
                                            int64_t multiBattleClear);
// The lobby's maps of a chapter: ids up to the next playable map, descending.
struct mapLine {
    const templateRow* map = nullptr;
    std::string time;  // `time_limit` + "分钟"
    bool cleared = false;
};
std::vector<mapLine> mapList(const Table& maps, int64_t chapter, int64_t multiBattleClear);

// The counts the goals are measured by: kills by monster id, collected items by item id and
// defeated bosses by their template.
struct progress {
    std::map<int64_t, int64_t> kills;
    std::map<int64_t, int64_t> items;
    std::map<int64_t, int64_t> bossesDefeated;
};
struct goalLine {
    std::string word;   // "击杀", "收集", "讨伐"
    std::string name;   // the named row's `name`
    std::string count;  // the count (never above num) + "/" + num
    bool met = false;
    bool operator==(const goalLine&) const = default;
};
// Nothing (printed) for a goal of another type or whose row is missing.
std::optional<goalLine> goalLineOf(const goal& target, const progress& counts);

// The goals panel of a map: the lines of `finish_condition` (heading ""), then for each
// `boss_pos` entry whose boss has a condition, the heading `name` + " 出现条件" and its lines.
struct panelSection {
    std::string heading;
    std::vector<goalLine> lines;
};
std::vector<panelSection> goalsPanel(const templateRow& map, const progress& counts);

}  // namespace common::template_::data::multiBattle
