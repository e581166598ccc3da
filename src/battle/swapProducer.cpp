// The tile producer; see swapProducer.h. Owns no state: everything lives in the board record.
#include "battle/swapProducer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "platform/engine/console.h"

namespace battle::swapProducer {

using swapLogic::emptyType;
using swapLogic::getCell;
using swapLogic::lowestScore;
using swapLogic::swapRow;
using swapLogic::wildcardType;

namespace {

void print(const std::string& line) { platform::engine::writeLine(line); }

constexpr int weightCount = 5;  // tile types 1 to 5; wildcards are never drawn by weight

// Fills from the script when the board carries one: no weights, bonus tiles, wildcards or draws.
bool fillFromScript(swapData& data) {
    if (!data.initSwapdata) return false;
    shiftSwapData(data);
    return true;
}

// The scoring searches run on bit sets: a fill scores a few hundred candidates, and a bit set per
// tile type makes each search a handful of word operations instead of a walk over the tile
// records. The board's tiles get an index (row by row, rising column) and each tile the set of its
// neighbours, built once from the board constants.
constexpr size_t offsetSlots = 70;  // Offset = row x 10 + column
constexpr int typeSlots = 8;        // tile types 0 to 7: the five weighted types and the wildcard

struct Layout {
    int count = 0;
    std::array<int, offsetSlots> indexByOffset{};  // -1 off the board
    std::array<uint64_t, 64> neighbours{};
    // By index: the tile's place, and its neighbours' indices in direction order 1 to 6 (-1 after
    // the last), as the tile records list them.
    std::array<Pos, 64> place{};
    std::array<std::array<int8_t, 6>, 64> neighbourOrder{};
    std::array<uint64_t, 8> rowTiles{};  // by row 1 to 7
};

// Built once when the program starts (it reads only the board constants), so the searches read
// it without a first-use check.
const Layout layoutTable = [] {
    Layout l;
    l.indexByOffset.fill(-1);
    const auto slot = [](int row, int col) { return static_cast<size_t>(row * 10 + col); };
    for (const conf::Cell& c : conf::boardCells())
        l.indexByOffset[slot(c.row, c.col)] = l.count++;
    for (const conf::Cell& c : conf::boardCells()) {
        const auto index = static_cast<size_t>(l.indexByOffset[slot(c.row, c.col)]);
        l.place[index] = {c.row, c.col};
        if (c.row >= 1 && c.row < static_cast<int>(l.rowTiles.size()))
            l.rowTiles[static_cast<size_t>(c.row)] |= uint64_t{1} << index;
        l.neighbourOrder[index].fill(-1);
        size_t listed = 0;
        for (int direction = 1; direction <= 6; ++direction)
            if (const auto n = conf::neighbour(c.row, c.col, direction)) {
                const int other = l.indexByOffset[slot(n->row, n->col)];
                l.neighbours[index] |= uint64_t{1} << other;
                l.neighbourOrder[index][listed++] = static_cast<int8_t>(other);
            }
    }
    return l;
}();

const Layout& layout() { return layoutTable; }

// The tile's index in the layout, or -1 when the tile is not one of the layout's.
int indexOf(const Layout& l, const cell& tile) {
    if (tile.row < 0 || tile.col < 0 || tile.col > 9) return -1;
    const auto offset = static_cast<size_t>(tile.row * 10 + tile.col);
    return offset < offsetSlots ? l.indexByOffset[offset] : -1;
}
int indexOf(const cell& tile) { return indexOf(layout(), tile); }

// The non-empty tiles of the board, one bit set per type.
using TypeSets = std::array<uint64_t, typeSlots>;

// Reads the board into bit sets; false when the record is not the board of the constants (then the
// scoring walks the tile records instead).
bool readTypes(const swapData& data, TypeSets& sets) {
    sets.fill(0);
    const Layout& l = layout();
    int tiles = 0;
    for (size_t i = 0; i < data.list.size(); ++i) {
        const swapRow& r = data.list[i];
        for (size_t k = 0; k < r.list.size(); ++k) {
            const cell& tile = r.list[k];
            // Each tile sits where its place says, as the neighbour lists and getCell find it.
            if (tile.row != static_cast<int>(i) + 1 || tile.col != r.min + static_cast<int>(k))
                return false;
            const int index = indexOf(l, tile);
            if (index < 0) return false;
            ++tiles;
            if (tile.type == emptyType) continue;
            if (tile.type < 0 || tile.type >= typeSlots) return false;
            sets[static_cast<size_t>(tile.type)] |= uint64_t{1} << index;
        }
    }
    return tiles == l.count;
}

struct GroupCounts {
    int groups = 0;
    int twos = 0;    // groups of exactly two tiles
    int threes = 0;  // groups of three or more
};

GroupCounts& operator+=(GroupCounts& sum, const GroupCounts& more) {
    sum.groups += more.groups;
    sum.twos += more.twos;
    sum.threes += more.threes;
    return sum;
}

GroupCounts& operator-=(GroupCounts& sum, const GroupCounts& less) {
    sum.groups -= less.groups;
    sum.twos -= less.twos;
    sum.threes -= less.threes;
    return sum;
}

// The groups of the tiles of one type.
GroupCounts countGroups(uint64_t rest) {
    const Layout& l = layout();
    GroupCounts counts;
    while (rest != 0) {
        uint64_t group = rest & (~rest + 1);
        uint64_t frontier = group;
        while (frontier != 0) {
            uint64_t reach = 0;
            for (uint64_t f = frontier; f != 0; f &= f - 1)
                reach |= l.neighbours[static_cast<size_t>(std::countr_zero(f))];
            frontier = reach & rest & ~group;
            group |= frontier;
        }
        rest &= ~group;
        const int size = std::popcount(group);
        ++counts.groups;
        if (size == 2) ++counts.twos;
        if (size >= 3) ++counts.threes;
    }
    return counts;
}

// The group of `seed` within `tiles` (which hold it).
uint64_t groupOf(uint64_t seed, uint64_t tiles) {
    const Layout& l = layout();
    uint64_t group = seed;
    uint64_t frontier = seed;
    while (frontier != 0) {
        uint64_t reach = 0;
        for (uint64_t f = frontier; f != 0; f &= f - 1)
            reach |= l.neighbours[static_cast<size_t>(std::countr_zero(f))];
        frontier = reach & tiles & ~group;
        group |= frontier;
    }
    return group;
}

GroupCounts countOne(uint64_t group) {
    const int size = std::popcount(group);
    return {1, size == 2 ? 1 : 0, size >= 3 ? 1 : 0};
}

// The groups of `tiles | added` from those of `tiles` (`counts`): only the groups that reach the
// added tiles change, so only they are searched. `added` holds one tile or two.
GroupCounts countWithAdded(uint64_t tiles, const GroupCounts& counts, uint64_t added) {
    const Layout& l = layout();
    uint64_t near = 0;
    for (uint64_t a = added; a != 0; a &= a - 1)
        near |= l.neighbours[static_cast<size_t>(std::countr_zero(a))];
    GroupCounts result = counts;
    const uint64_t all = tiles | added;
    const uint64_t firstTile = added & (~added + 1);
    const uint64_t firstGroup = (near & all & ~added) == 0 && (near & added) == 0
                                    ? firstTile
                                    : groupOf(firstTile, all);
    result += countOne(firstGroup);
    uint64_t merged = firstGroup;
    const uint64_t rest = added & ~firstGroup;
    if (rest != 0) {
        const uint64_t secondGroup = groupOf(rest, all);
        result += countOne(secondGroup);
        merged |= secondGroup;
    }
    // The old groups now inside the new ones are whole groups of `tiles`.
    if ((merged & ~added) != 0) result -= countGroups(merged & ~added);
    return result;
}

GroupCounts countGroups(const TypeSets& sets) {
    GroupCounts counts;
    for (const uint64_t tiles : sets) counts += countGroups(tiles);
    return counts;
}

// The counts from the group lists of `FindAllGroups`, for a record that is not the constants'.
GroupCounts countGroups(swapData& data) {
    GroupCounts counts;
    counts.groups = FindAllGroups(data);
    for (int g = 0; g < counts.groups; ++g) {
        const size_t size = data._groups[static_cast<size_t>(g)].size();
        if (size >= 3) ++counts.threes;
        if (size == 2) ++counts.twos;
    }
    return counts;
}

bool weightless(const popEntry& entry1, const popEntry* entry2) {
    return entry1.probability <= 0 || (entry2 != nullptr && entry2->probability <= 0);
}

// The score of a board with these group counts; the only draw is the random part's.
int64_t scoreOf(BoardBattle& bf, const swapData& data, const GroupCounts& counts,
                const popEntry& entry1, const popEntry* entry2) {
    if (counts.threes == 0 || weightless(entry1, entry2)) return lowestScore;
    const double p = entry2 == nullptr ? entry1.probabilityNormal
                                       : (entry1.probabilityNormal + entry2->probabilityNormal) / 2;

    const double n = static_cast<double>(data._rows) * data._columns;
    double s = 0;
    if (n > 0) {
        const double a = n - std::fabs(counts.groups - conf::goodGroupCount);
        if (a > 0) s += a * 100 * conf::goodGroupCountFactor / n;
        const double b = n / 2 - std::fabs(counts.twos - conf::goodTwoCount);
        if (b > 0) s += b * 100 * conf::goodTwoCountFactor / (n / 2);
        const double c = n / 3 - std::fabs(counts.threes - conf::goodThreeCount);
        if (c > 0) s += c * 100 * conf::goodThreeCountFactor / (n / 3);
    } else {
        print("tile producer: the board has no rows or columns; only the random part scores");
    }
    const auto top = static_cast<int64_t>(std::ceil(p * 5 * 101));
    const double r = static_cast<double>(swapLogic::draw(bf, 0, top) * conf::goodRandomFactor);
    const double randomPart = std::floor(r * p);
    return static_cast<int64_t>(std::floor(s + randomPart));
}

}  // namespace

bool countAllConnectOnSets(swapData& data) {
    const Layout& l = layout();
    std::array<cell*, 64> tiles{};
    std::array<uint64_t, typeSlots> sets{};
    uint64_t empty = 0;
    uint64_t all = 0;
    int count = 0;
    for (size_t i = 0; i < data.list.size(); ++i) {
        swapRow& r = data.list[i];
        for (size_t k = 0; k < r.list.size(); ++k) {
            cell& tile = r.list[k];
            // The neighbour lists name tiles by place: each tile must sit where its place says.
            if (tile.row != static_cast<int>(i) + 1 || tile.col != r.min + static_cast<int>(k))
                return false;
            const int index = indexOf(l, tile);
            if (index < 0 || tiles[static_cast<size_t>(index)] != nullptr) return false;
            if (tile.type != emptyType && (tile.type < 0 || tile.type >= typeSlots)) return false;
            tiles[static_cast<size_t>(index)] = &tile;
            ++count;
            const uint64_t bit = uint64_t{1} << index;
            all |= bit;
            if (tile.type == emptyType)
                empty |= bit;
            else
                sets[static_cast<size_t>(tile.type)] |= bit;
        }
    }
    if (count != l.count) return false;
    // The tiles a tile of each type links with: its own type and wildcards; a wildcard links with
    // every tile, an empty tile with empty tiles and wildcards.
    const uint64_t wild = sets[static_cast<size_t>(wildcardType)];
    const auto linksWith = [&](int type) {
        if (type == wildcardType) return all;
        return (type == emptyType ? empty : sets[static_cast<size_t>(type)]) | wild;
    };
    std::array<uint64_t, 64> linked{};
    for (size_t index = 0; index < static_cast<size_t>(l.count); ++index) {
        cell& tile = *tiles[index];
        linked[index] = l.neighbours[index] & linksWith(tile.type);
        tile.connectItem = std::popcount(linked[index]);
    }
    for (size_t index = 0; index < static_cast<size_t>(l.count); ++index) {
        cell& tile = *tiles[index];
        tile.connectWeight = 0;
        if (tile.connectItem >= 2) {
            tile.connectWeight = 1;
        } else if (tile.connectItem == 1) {
            const auto other = static_cast<size_t>(std::countr_zero(linked[index]));
            if (tiles[other]->connectItem >= 2) tile.connectWeight = 2;
        }
    }
    return true;
}

void reset(swapData& data) {
    data._rows = data.row;
    data._columns = data.col;
    if (data._vacants.size() != static_cast<size_t>(std::max(data._rows, 0)))
        data._vacants.assign(static_cast<size_t>(std::max(data._rows, 0)), {});
}

void findVacantCellGroups(swapData& data) {
    const size_t rows = data.list.size();
    data._vacants.resize(rows);
    // All first vacancies are found before any group is extended: each group starts as its row's
    // first vacancy, and the groups of the other rows are asked for theirs.
    for (size_t i = 0; i < rows; ++i) {
        std::vector<Pos>& group = data._vacants[i];
        group.clear();
        const swapRow& r = data.list[i];
        for (int col = r.max; col >= r.min; --col) {
            if (r.list[static_cast<size_t>(col - r.min)].type == emptyType) {
                group.push_back({static_cast<int>(i) + 1, col});
                break;
            }
        }
    }
    for (size_t i = 0; i < rows; ++i) {
        std::vector<Pos>& group = data._vacants[i];
        if (group.empty()) continue;
        const Pos head = group.front();
        for (const Pos& n : getCell(data, head)->Neighbours) {
            const cell* next = getCell(data, n);
            if (next == nullptr || next->type != emptyType) continue;
            const bool sameRow = n.row == head.row;
            const std::vector<Pos>& theirs = data._vacants[static_cast<size_t>(n.row - 1)];
            const bool headOfItsRow = !theirs.empty() && theirs.front() == n;
            if (sameRow || headOfItsRow) group.push_back(n);
        }
    }
}

const std::vector<Pos>* SelectRandomCellGroup(BoardBattle& bf, swapData& data, int minCount) {
    data._selected.clear();
    for (size_t i = 0; i < data._vacants.size(); ++i)
        if (!data._vacants[i].empty() && data._vacants[i].size() >= static_cast<size_t>(minCount))
            data._selected.push_back(static_cast<int>(i));
    if (data._selected.empty()) return nullptr;
    size_t pick = 0;
    if (data._selected.size() > 1) {
        const auto count = static_cast<int64_t>(data._selected.size());
        pick = static_cast<size_t>(swapLogic::draw(bf, 1, count) - 1);
    }
    return &data._vacants[static_cast<size_t>(data._selected[pick])];
}

int FindAllGroups(swapData& data) {
    data._gridGroups.fill(0);
    data._groupCount = 0;
    for (swapRow& r : data.list) {
        for (int col = r.max; col >= r.min; --col) {
            const cell& start = r.list[static_cast<size_t>(col - r.min)];
            if (start.type == emptyType || data._gridGroups[start.Offset] != 0) continue;
            // Reuse the group lists of earlier evaluations: a fill runs hundreds of them.
            if (static_cast<size_t>(data._groupCount) == data._groups.size())
                data._groups.emplace_back();
            std::vector<Pos>& group = data._groups[static_cast<size_t>(data._groupCount)];
            ++data._groupCount;
            group.clear();
            group.push_back({start.row, start.col});
            data._gridGroups[start.Offset] = data._groupCount;
            // The group list is its own breadth-first queue: the tiles not yet visited from are
            // the ones after `k`.
            for (size_t k = 0; k < group.size(); ++k) {
                const cell* tile = getCell(data, group[k]);
                for (const Pos& n : tile->Neighbours) {
                    const cell* next = getCell(data, n);
                    if (next == nullptr || next->type != start.type ||
                        data._gridGroups[next->Offset] != 0)
                        continue;
                    data._gridGroups[next->Offset] = data._groupCount;
                    group.push_back(n);
                }
            }
        }
    }
    return data._groupCount;
}

int64_t Evaluate(BoardBattle& bf, swapData& data, const popEntry& entry1, const popEntry* entry2) {
    // A weight of 0 or less scores the lowest score without a draw whatever the groups are.
    if (weightless(entry1, entry2)) return lowestScore;
    TypeSets sets;
    const GroupCounts counts = readTypes(data, sets) ? countGroups(sets) : countGroups(data);
    return scoreOf(bf, data, counts, entry1, entry2);
}

void NormalizeProbability(std::vector<popEntry>& entries) {
    double sum = 0;
    for (const popEntry& e : entries) sum += e.probability;
    for (popEntry& e : entries) e.probabilityNormal = sum > 0 ? e.probability / sum : 0;
}

void updatePopCell(const BoardBattle& bf, swapData& data) {
    const std::array<double, 5> weights = swapLogic::swapPercentOf(bf);
    data.popCell.clear();
    for (int type = 1; type <= weightCount; ++type) {
        double weight = weights[static_cast<size_t>(type - 1)];
        if (!(weight >= 0) || std::isinf(weight)) {  // negative, infinite or not a number
            print("tile producer: weight " + std::to_string(weight) + " of type " +
                  std::to_string(type) + " is not a non-negative number; 0 is used");
            weight = 0;
        }
        data.popCell.push_back({type, weight, 0});
    }
    NormalizeProbability(data.popCell);
}

namespace {

// What the candidates of one step share: the board without the step's tiles as bit sets, the
// groups of each type on it, and, for each weighted type, the groups of that type with the first
// tile, the second tile and both given it. Only the groups of a candidate's own types change, so a
// candidate's counts are the board's with one or two of those swapped in: each search runs once
// per type and step, however many pairs share it.
struct StepBoard {
    TypeSets sets{};
    std::array<GroupCounts, typeSlots> byType{};
    GroupCounts all;
    uint64_t first = 0;
    uint64_t second = 0;
    std::array<GroupCounts, typeSlots> withFirst{};
    std::array<GroupCounts, typeSlots> withSecond{};
    std::array<GroupCounts, typeSlots> withBoth{};
    std::array<bool, typeSlots> searched{};  // the three above hold the counts of the type
};

// The board's bit sets and the groups of each type, carried from one step of a fill to the next:
// a step changes only the types it gives its tiles, so the next step searches only those again.
struct Carried {
    bool valid = false;
    TypeSets sets{};
    std::array<GroupCounts, typeSlots> byType{};
};

// False when the record or the weight entries do not fit the bit sets.
bool readStep(const swapData& data, const cell& first, const cell* second, StepBoard& step,
              const Carried* carried) {
    if (&first == second) return false;
    for (const popEntry& e : data.popCell)
        if (e.cellValue < 0 || e.cellValue >= typeSlots) return false;
    if (indexOf(first) < 0 || (second != nullptr && indexOf(*second) < 0)) return false;
    step.first = uint64_t{1} << indexOf(first);
    step.second = second == nullptr ? 0 : uint64_t{1} << indexOf(*second);
    uint64_t filled = 0;
    if (carried != nullptr && carried->valid)
        for (const uint64_t tiles : carried->sets) filled |= tiles;
    if (carried != nullptr && carried->valid && (filled & (step.first | step.second)) == 0) {
        step.sets = carried->sets;
        step.byType = carried->byType;
    } else {
        if (!readTypes(data, step.sets)) return false;
        for (size_t t = 0; t < step.sets.size(); ++t) {
            step.sets[t] &= ~(step.first | step.second);
            step.byType[t] = countGroups(step.sets[t]);
        }
    }
    for (const GroupCounts& counts : step.byType) step.all += counts;
    // The searches of the candidates' types, each once; a type without weight is never scored.
    std::array<bool, typeSlots> done{};
    for (const popEntry& e : data.popCell) {
        const auto t = static_cast<size_t>(e.cellValue);
        if (done[t] || weightless(e, nullptr)) continue;
        done[t] = true;
        step.searched[t] = true;
        step.withFirst[t] = countWithAdded(step.sets[t], step.byType[t], step.first);
        if (step.second == 0) continue;
        step.withSecond[t] = countWithAdded(step.sets[t], step.byType[t], step.second);
        step.withBoth[t] = countWithAdded(step.sets[t], step.byType[t], step.first | step.second);
    }
    return true;
}

// The group counts with the step's tiles given types `a` and `b` (b ignored for one tile).
GroupCounts countWith(const StepBoard& step, int a, int b) {
    const auto ta = static_cast<size_t>(a);
    const auto tb = static_cast<size_t>(b);
    GroupCounts counts = step.all;
    const auto replace = [&](size_t type, const GroupCounts& with) {
        counts -= step.byType[type];
        counts += with;
    };
    if (step.second == 0) {
        replace(ta, step.withFirst[ta]);
    } else if (ta == tb) {
        replace(ta, step.withBoth[ta]);
    } else {
        replace(ta, step.withFirst[ta]);
        replace(tb, step.withSecond[tb]);
    }
    return counts;
}

}  // namespace

namespace {

// `findVacantCellGroups` on the carried bit sets: the same groups in the same order, without
// reading the tile records. False when nothing is carried.
bool vacantsFromSets(swapData& data, const Carried& carried) {
    static_assert(conf::swap::lineNum < 8);
    if (!carried.valid || data.list.size() != static_cast<size_t>(conf::swap::lineNum))
        return false;
    const Layout& l = layout();
    uint64_t filled = 0;
    for (const uint64_t tiles : carried.sets) filled |= tiles;
    const uint64_t board = l.count == 64 ? ~uint64_t{0} : (uint64_t{1} << l.count) - 1;
    const uint64_t vacant = board & ~filled;
    const size_t rows = data.list.size();
    data._vacants.resize(rows);
    std::array<int, 8> heads{};
    heads.fill(-1);
    for (size_t i = 0; i < rows; ++i) {
        data._vacants[i].clear();
        // Indices rise with the column along a row: the row's last vacancy is its highest bit.
        const uint64_t inRow = vacant & l.rowTiles[i + 1];
        if (inRow == 0) continue;
        heads[i + 1] = 63 - std::countl_zero(inRow);
        data._vacants[i].push_back(l.place[static_cast<size_t>(heads[i + 1])]);
    }
    for (size_t i = 0; i < rows; ++i) {
        const int head = heads[i + 1];
        if (head < 0) continue;
        for (const int8_t n : l.neighbourOrder[static_cast<size_t>(head)]) {
            if (n < 0) break;
            if ((vacant & (uint64_t{1} << n)) == 0) continue;
            const Pos& p = l.place[static_cast<size_t>(n)];
            if (p.row == static_cast<int>(i) + 1 || heads[static_cast<size_t>(p.row)] == n)
                data._vacants[i].push_back(p);
        }
    }
    return true;
}

// The board after a step gave its tiles their types, for the next step of the same fill.
void carryStep(const StepBoard& step, int firstType, int secondType, Carried& carried) {
    carried.sets = step.sets;
    carried.byType = step.byType;
    const auto give = [&](uint64_t tile, int type) {
        if (tile == 0 || type == emptyType) return;
        carried.sets[static_cast<size_t>(type)] |= tile;
    };
    give(step.first, firstType);
    give(step.second, secondType);
    // The groups of the types given: the candidates' counts when they were searched.
    const auto a = static_cast<size_t>(firstType);
    const auto b = static_cast<size_t>(secondType);
    if (step.second == 0 || a == b) {
        carried.byType[a] = !step.searched[a]   ? countGroups(carried.sets[a])
                            : step.second == 0 ? step.withFirst[a]
                                               : step.withBoth[a];
    } else {
        carried.byType[a] = step.searched[a] ? step.withFirst[a] : countGroups(carried.sets[a]);
        carried.byType[b] = step.searched[b] ? step.withSecond[b] : countGroups(carried.sets[b]);
    }
    carried.valid = true;
}

int computeBestCells(BoardBattle& bf, swapData& data, const std::vector<Pos>& group,
                     Carried* carried) {
    data._newCells.clear();
    for (size_t i = 0; i < group.size() && i < 2; ++i) data._newCells.push_back(group[i]);
    if (data._newCells.empty() || data.popCell.empty()) return 0;
    cell* first = getCell(data, data._newCells[0]);
    cell* second = data._newCells.size() > 1 ? getCell(data, data._newCells[1]) : nullptr;
    if (first == nullptr) return 0;

    // The candidates are scored in type order, as `Evaluate` would score them with their types in
    // place; a candidate with a weight of 0 or less scores the lowest score without a search or
    // a draw.
    StepBoard step;
    const bool fast = readStep(data, *first, second, step, carried);
    if (carried != nullptr) carried->valid = false;
    data._bestScore = lowestScore;
    if (second == nullptr) {
        data._bestValues.assign(1, data.popCell[0].cellValue);
        for (const popEntry& e : data.popCell) {
            if (weightless(e, nullptr)) continue;
            int64_t score = lowestScore;
            if (fast) {
                score = scoreOf(bf, data, countWith(step, e.cellValue, 0), e, nullptr);
            } else {
                first->type = e.cellValue;
                score = Evaluate(bf, data, e, nullptr);
            }
            if (score > data._bestScore) {
                data._bestScore = score;
                data._bestValues[0] = e.cellValue;
            }
        }
        first->type = data._bestValues[0];
        if (fast && carried != nullptr)
            carryStep(step, data._bestValues[0], data._bestValues[0], *carried);
        return 1;
    }
    data._bestValues.assign(2, data.popCell[0].cellValue);
    for (const popEntry& i : data.popCell) {
        if (weightless(i, nullptr)) continue;  // every pair with it scores the lowest score
        for (const popEntry& j : data.popCell) {
            if (weightless(i, &j)) continue;
            int64_t score = lowestScore;
            if (fast) {
                score = scoreOf(bf, data, countWith(step, i.cellValue, j.cellValue), i, &j);
            } else {
                first->type = i.cellValue;
                second->type = j.cellValue;
                score = Evaluate(bf, data, i, &j);
            }
            if (score > data._bestScore) {
                data._bestScore = score;
                data._bestValues[0] = i.cellValue;
                data._bestValues[1] = j.cellValue;
            }
        }
    }
    first->type = data._bestValues[0];
    second->type = data._bestValues[1];
    if (fast && carried != nullptr)
        carryStep(step, data._bestValues[0], data._bestValues[1], *carried);
    return 2;
}

}  // namespace

int ComputeBestCells(BoardBattle& bf, swapData& data, const std::vector<Pos>& group) {
    return computeBestCells(bf, data, group, nullptr);
}

bool CanChangeBonusChainCell(const cell& tile) { return tile.type >= 1 && tile.type <= 4; }

bool CanChangeSpecialChainCell(const cell&) { return true; }

bool isBonusChainCell(const cell& tile) { return tile.streng; }

bool isSpecialChainCell(const cell& tile) { return tile.type == wildcardType; }

int GetAddBonusChainCellCount(BoardBattle& bf, const swapData& data) {
    int count = 0;
    for (const swapRow& r : data.list)
        for (const cell& tile : r.list)
            if (isBonusChainCell(tile)) ++count;
    if (count > conf::bonusChainCellMax) return 0;
    if (count < conf::bonusChainCellMin)
        return static_cast<int>(swapLogic::draw(bf, 1, conf::bonusChainCellMin - count + 1));
    return swapLogic::draw(bf, 1, 100) < conf::bonusChainCellCreateRate ? 1 : 0;
}

int GetAddSpecialChainCellCount(BoardBattle& bf, const swapData& data) {
    int count = 0;
    for (const swapRow& r : data.list)
        for (const cell& tile : r.list)
            if (isSpecialChainCell(tile)) ++count;
    if (count >= conf::specialChainCellMax) return 0;
    if (count < conf::specialChainCellMin)
        return static_cast<int>(swapLogic::draw(bf, 1, conf::specialChainCellMin - count + 1));
    return swapLogic::draw(bf, 1, 100) < conf::sepcialChainCellCreateRate ? 1 : 0;
}

void shuffle(BoardBattle& bf, std::vector<Pos>& list) {
    const auto length = static_cast<int64_t>(list.size());
    for (int64_t i = 1; i <= length; ++i) {
        const int64_t r = swapLogic::draw(bf, 1, length);
        if (r != i) std::swap(list[static_cast<size_t>(i - 1)], list[static_cast<size_t>(r - 1)]);
    }
}

void shiftSwapData(swapData& data) {
    if (!data.initSwapdata) return;
    std::vector<swapLogic::scriptRow>& script = *data.initSwapdata;
    for (swapRow& r : data.list) {
        for (int col = r.max; col >= r.min; --col) {
            cell& tile = r.list[static_cast<size_t>(col - r.min)];
            if (tile.type != emptyType) continue;
            const auto rowIndex = static_cast<size_t>(tile.row - 1);
            if (rowIndex >= script.size() || script[rowIndex].list.empty()) {
                // An empty tile would link with every other empty tile; type 1 is the fill's
                // own default when nothing scores.
                print("scripted fill has no types for row " + std::to_string(tile.row) +
                      "; the tile at column " + std::to_string(col) + " becomes type 1");
                tile.type = 1;
                continue;
            }
            swapLogic::scriptRow& line = script[rowIndex];
            const auto size = static_cast<int64_t>(line.list.size());
            // A `used` outside 1 to the list's length (a hand-written script) wraps like the end.
            const int64_t index = conf::floorMod(line.used - 1, size);
            tile.type = line.list[static_cast<size_t>(index)];
            line.used = static_cast<int>(index + 1 == size ? 1 : index + 2);
        }
    }
}

void powerProducer(BoardBattle& bf, swapData& data, bool bonusAllowed, bool wildcardAllowed) {
    reset(data);
    if (fillFromScript(data)) return;
    updatePopCell(bf, data);
    findVacantCellGroups(data);
    const std::vector<Pos>* inHand = SelectRandomCellGroup(bf, data, 2);
    int bonus = bonusAllowed ? GetAddBonusChainCellCount(bf, data) : 0;
    int wildcards = wildcardAllowed ? GetAddSpecialChainCellCount(bf, data) : 0;

    // The new tiles, in a working list of the board record that keeps its capacity.
    std::vector<Pos>& created = data._created;
    created.clear();
    Carried carried;
    for (;;) {
        if (!inHand) inHand = SelectRandomCellGroup(bf, data, 1);
        if (!inHand) break;
        const int filled = computeBestCells(bf, data, *inHand, &carried);
        if (filled == 0) {
            print("tile producer: a vacant group could not be filled; the fill stops");
            break;
        }
        for (int i = 0; i < filled; ++i) created.push_back(data._newCells[static_cast<size_t>(i)]);
        // The group in hand is one of the vacant lists, which this rebuilds: it is dropped first.
        inHand = nullptr;
        if (!vacantsFromSets(data, carried)) findVacantCellGroups(data);
    }

    if (bonus > 0 || wildcards > 0) {
        shuffle(bf, created);
        for (const Pos& p : created) {
            if (bonus == 0 && wildcards == 0) break;
            cell* tile = getCell(data, p);
            if (tile == nullptr) continue;
            if (bonus > 0) {
                // A heal tile is passed over while bonus tiles remain to be placed.
                if (CanChangeBonusChainCell(*tile)) {
                    tile->streng = true;
                    --bonus;
                }
            } else if (CanChangeSpecialChainCell(*tile)) {
                tile->type = wildcardType;
                tile->streng = false;
                --wildcards;
            }
        }
    }
    swapLogic::countAllConnect(data);
}

}  // namespace battle::swapProducer
