// The tile producer; see swapProducer.h. Owns no state: everything lives in the board record.
#include "battle/swapProducer.h"

#include <algorithm>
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

}  // namespace

void reset(swapData& data) {
    data._rows = data.row;
    data._columns = data.col;
    if (data._vacants.size() != static_cast<size_t>(std::max(data._rows, 0)))
        data._vacants.assign(static_cast<size_t>(std::max(data._rows, 0)), {});
}

void findVacantCellGroups(swapData& data) {
    const size_t rows = data.list.size();
    data._vacants.resize(rows);
    // All first vacancies are found before any group is extended.
    std::vector<int> firstVacancy(rows, 0);  // its column, 0 for a full row
    for (size_t i = 0; i < rows; ++i) {
        const swapRow& r = data.list[i];
        for (int col = r.max; col >= r.min; --col) {
            if (r.list[static_cast<size_t>(col - r.min)].type == emptyType) {
                firstVacancy[i] = col;
                break;
            }
        }
    }
    for (size_t i = 0; i < rows; ++i) {
        std::vector<Pos>& group = data._vacants[i];
        group.clear();
        if (firstVacancy[i] == 0) continue;
        const int row = static_cast<int>(i) + 1;
        const cell* head = getCell(data, row, firstVacancy[i]);
        group.push_back({row, firstVacancy[i]});
        for (const Pos& n : head->Neighbours) {
            const cell* next = getCell(data, n);
            if (next == nullptr || next->type != emptyType) continue;
            const bool sameRow = n.row == row;
            const bool headOfItsRow = firstVacancy[static_cast<size_t>(n.row - 1)] == n.col;
            if (sameRow || headOfItsRow) group.push_back(n);
        }
    }
}

std::optional<std::vector<Pos>> SelectRandomCellGroup(BoardBattle& bf, swapData& data,
                                                      int minCount) {
    data._selected.clear();
    for (size_t i = 0; i < data._vacants.size(); ++i)
        if (!data._vacants[i].empty() && data._vacants[i].size() >= static_cast<size_t>(minCount))
            data._selected.push_back(static_cast<int>(i));
    if (data._selected.empty()) return std::nullopt;
    size_t pick = 0;
    if (data._selected.size() > 1) {
        const auto count = static_cast<int64_t>(data._selected.size());
        pick = static_cast<size_t>(swapLogic::draw(bf, 1, count) - 1);
    }
    return data._vacants[static_cast<size_t>(data._selected[pick])];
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
    const int groups = FindAllGroups(data);
    int threes = 0;
    int twos = 0;
    for (int g = 0; g < groups; ++g) {
        const size_t size = data._groups[static_cast<size_t>(g)].size();
        if (size >= 3) ++threes;
        if (size == 2) ++twos;
    }
    if (threes == 0) return lowestScore;
    if (entry1.probability <= 0 || (entry2 != nullptr && entry2->probability <= 0))
        return lowestScore;
    const double p = entry2 == nullptr ? entry1.probabilityNormal
                                       : (entry1.probabilityNormal + entry2->probabilityNormal) / 2;

    const double n = static_cast<double>(data._rows) * data._columns;
    double s = 0;
    if (n > 0) {
        const double a = n - std::fabs(groups - conf::goodGroupCount);
        if (a > 0) s += a * 100 * conf::goodGroupCountFactor / n;
        const double b = n / 2 - std::fabs(twos - conf::goodTwoCount);
        if (b > 0) s += b * 100 * conf::goodTwoCountFactor / (n / 2);
        const double c = n / 3 - std::fabs(threes - conf::goodThreeCount);
        if (c > 0) s += c * 100 * conf::goodThreeCountFactor / (n / 3);
    } else {
        print("tile producer: the board has no rows or columns; only the random part scores");
    }
    const auto top = static_cast<int64_t>(std::ceil(p * 5 * 101));
    const double r = static_cast<double>(swapLogic::draw(bf, 0, top) * conf::goodRandomFactor);
    const double randomPart = std::floor(r * p);
    return static_cast<int64_t>(std::floor(s + randomPart));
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

int ComputeBestCells(BoardBattle& bf, swapData& data, const std::vector<Pos>& group) {
    data._newCells.clear();
    for (size_t i = 0; i < group.size() && i < 2; ++i) data._newCells.push_back(group[i]);
    if (data._newCells.empty() || data.popCell.empty()) return 0;
    cell* first = getCell(data, data._newCells[0]);
    cell* second = data._newCells.size() > 1 ? getCell(data, data._newCells[1]) : nullptr;
    if (first == nullptr) return 0;

    data._bestScore = lowestScore;
    if (second == nullptr) {
        data._bestValues = {data.popCell[0].cellValue};
        for (const popEntry& e : data.popCell) {
            first->type = e.cellValue;
            const int64_t score = Evaluate(bf, data, e, nullptr);
            if (score > data._bestScore) {
                data._bestScore = score;
                data._bestValues = {e.cellValue};
            }
        }
        first->type = data._bestValues[0];
        return 1;
    }
    data._bestValues = {data.popCell[0].cellValue, data.popCell[0].cellValue};
    for (const popEntry& i : data.popCell) {
        for (const popEntry& j : data.popCell) {
            first->type = i.cellValue;
            second->type = j.cellValue;
            const int64_t score = Evaluate(bf, data, i, &j);
            if (score > data._bestScore) {
                data._bestScore = score;
                data._bestValues = {i.cellValue, j.cellValue};
            }
        }
    }
    first->type = data._bestValues[0];
    second->type = data._bestValues[1];
    return 2;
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
    std::optional<std::vector<Pos>> inHand = SelectRandomCellGroup(bf, data, 2);
    int bonus = bonusAllowed ? GetAddBonusChainCellCount(bf, data) : 0;
    int wildcards = wildcardAllowed ? GetAddSpecialChainCellCount(bf, data) : 0;

    std::vector<Pos> created;
    for (;;) {
        if (!inHand) inHand = SelectRandomCellGroup(bf, data, 1);
        if (!inHand) break;
        const int filled = ComputeBestCells(bf, data, *inHand);
        if (filled == 0) {
            print("tile producer: a vacant group could not be filled; the fill stops");
            break;
        }
        for (int i = 0; i < filled; ++i) created.push_back(data._newCells[static_cast<size_t>(i)]);
        findVacantCellGroups(data);
        inHand.reset();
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
