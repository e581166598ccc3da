// The link board; see swapLogic.h. Owns no state: every draw goes to the battle it is handed.
#include "battle/swapLogic.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "battle/swapProducer.h"
#include "platform/engine/console.h"

namespace battle::swapLogic {

namespace {

void print(const std::string& line) { platform::engine::writeLine(line); }

std::string posText(Pos p) {
    return "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")";
}

// A rebuilt board holds a link almost always; the cap only keeps a scripted fill that never makes
// one from looping for ever.
constexpr int maxRebuilds = 1000;

// The chance, in a draw from 1 to 100, that a tile turned by a skill becomes a bonus tile.
constexpr int64_t skillBonusBelow = 7;

// The state that gravity moves between tile records: the record's leading fields, `type` to
// `atk`, taken as three words held in registers before any is written (the two records may be
// one), so that no tile's state goes through the stack.
void moveState(cell& to, const cell& from) {
    static_assert(offsetof(cell, type) == 0 && offsetof(cell, streng) < offsetof(cell, bomb) &&
                      offsetof(cell, bomb) < offsetof(cell, roate) &&
                      offsetof(cell, roate) < offsetof(cell, mark) &&
                      offsetof(cell, mark) < offsetof(cell, ice) &&
                      offsetof(cell, ice) < offsetof(cell, atk) &&
                      offsetof(cell, atk) + sizeof(double) == offsetof(cell, remove) &&
                      offsetof(cell, remove) == 3 * sizeof(uint64_t),
                  "the moved state is the record's leading three words, up to `remove`");
    const auto* source = reinterpret_cast<const unsigned char*>(&from);
    auto* target = reinterpret_cast<unsigned char*>(&to);
    uint64_t first = 0;
    uint64_t second = 0;
    uint64_t third = 0;
    std::memcpy(&first, source, sizeof(first));
    std::memcpy(&second, source + 8, sizeof(second));
    std::memcpy(&third, source + 16, sizeof(third));
    std::memcpy(target, &first, sizeof(first));
    std::memcpy(target + 8, &second, sizeof(second));
    std::memcpy(target + 16, &third, sizeof(third));
}

void makeEmpty(cell& tile) {
    tile.type = emptyType;
    tile.streng = false;
    tile.bomb = false;
    tile.roate = 0;
    tile.mark = false;
    tile.ice = false;
    tile.atk = 0;
    tile.remove = false;
}

// Closes the gaps of one row towards its highest column, the removed tiles' flags cleared, and
// empties the columns left at its low end. `top` is the highest removed column: the tiles above it
// stay put. Walking down and writing to a column at or above the one read never overwrites a tile
// that is still to be read. Each move and each emptied column is listed in `moves`, for the scene
// that plays the removal.
void settleListedRow(swapRow& r, int top, std::vector<moveEntry>& moves) {
    cell* const tiles = r.list.data();
    // The index of the next column to fill, from the top down.
    std::ptrdiff_t next = top - r.min;
    for (std::ptrdiff_t i = top - r.min; i >= 0; --i) {
        cell& tile = tiles[i];
        if (tile.remove) {
            tile.remove = false;  // each tile is read once: its flag is cleared here
            continue;
        }
        if (next != i) {
            moveState(tiles[next], tile);
            moves.push_back(
                {tile.row, r.min + static_cast<int>(i), r.min + static_cast<int>(next)});
        }
        --next;
    }
    for (std::ptrdiff_t i = next; i >= 0; --i) {
        makeEmpty(tiles[i]);
        moves.push_back({tiles[i].row, 0, r.min + static_cast<int>(i)});
    }
}

// `settleListedRow` for a battle that no scene plays, listing nothing. No branch on whether a tile
// goes: every tile read is copied to the next free column, which moves down past a kept tile only.
// A removed tile's copy lands in a column that a later kept tile or the emptying below writes
// again. Small enough to stay inline in the removal, which calls it for nearly every row.
inline void settleRow(swapRow& r, int top) {
    cell* const tiles = r.list.data();
    std::ptrdiff_t next = top - r.min;
    for (std::ptrdiff_t i = next; i >= 0; --i) {
        cell& tile = tiles[i];
        const bool kept = !tile.remove;
        tile.remove = false;
        moveState(tiles[next], tile);
        next -= kept ? 1 : 0;
    }
    for (; next >= 0; --next) makeEmpty(tiles[next]);
}

// The board's rows taken once by a loop that looks up many tiles: `at` answers as getCell does.
struct rowView {
    const swapRow* rows;
    size_t count;
    explicit rowView(const swapData& data) : rows(data.list.data()), count(data.list.size()) {}
    const cell* at(Pos p) const {
        // One comparison for the row: a row below the first wraps round past any count of rows.
        const size_t index = static_cast<uint32_t>(p.row) - 1U;
        if (index >= count) return nullptr;
        const swapRow& r = rows[index];
        if (p.col < r.min || p.col > r.max) return nullptr;
        const auto column = static_cast<size_t>(p.col - r.min);
        return column < r.list.size() ? &r.list[column] : nullptr;
    }
};

// A skill's type change of one tile, with its bonus-tile draw.
void changeBySkill(BoardBattle& bf, cell& tile, int type) {
    tile.type = type;
    tile.bomb = false;
    tile.roate = 0;
    if (draw(bf, 1, 100) < skillBonusBelow) tile.streng = true;
}

// The tile at a place known to be on the board.
cell& tileOnBoard(swapData& data, Pos p) {
    swapRow& r = data.list[static_cast<size_t>(p.row - 1)];
    return r.list[static_cast<size_t>(p.col - r.min)];
}

bool onPath(const Path& path, Pos p) {
    return std::find(path.begin(), path.end(), p) != path.end();
}

std::mt19937& systemGenerator() {
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

// Out of line, so that the draws of every fill take the short way without saving registers.
[[gnu::noinline, gnu::cold]] int64_t drawWithoutSequence(int64_t from) {
    print("board draw without a random sequence: gives " + std::to_string(from));
    return from;
}

}  // namespace

int64_t draw(BoardBattle& bf, int64_t from, int64_t to) {
    if (bf.sequence == nullptr) return drawWithoutSequence(from);
    return random::getRandom(*bf.sequence, from, to);
}

std::array<double, 5> swapPercentOf(const BoardBattle& bf) {
    if (bf.getSwapPercent) return bf.getSwapPercent();
    std::array<double, 5> weights{};
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = conf::swapPercent[i];
    return weights;
}

// ---- The board ---------------------------------------------------------------------------------

cell initCell(int row, int col) {
    cell tile;
    tile.row = row;
    tile.col = col;
    tile.Row = row;
    tile.Column = col;
    tile.Offset = row * 10 + col;
    tile.nextPos = (row % 2 == 0) ? &conf::nextPos : &conf::nextPos2;
    return tile;
}

namespace {

// The existing neighbours of a tile in direction order 1 to 6, handed one by one to `take`.
template <typename Take>
void eachNeighbour(const swapData& data, const cell& tile, Take take) {
    const auto& offsets = (tile.row % 2 == 0) ? conf::nextPos : conf::nextPos2;
    for (const conf::Offset& offset : offsets) {
        const Pos p{tile.row + offset.row, tile.col + offset.col};
        if (getCell(data, p) != nullptr) take(p);
    }
}

}  // namespace

std::vector<Pos> getNeighboursList(const swapData& data, const cell& tile) {
    std::vector<Pos> result;
    eachNeighbour(data, tile, [&](const Pos& p) { result.push_back(p); });
    return result;
}

void initNeighbours(swapData& data) {
    // Straight into each tile's own list: no list is built per tile.
    for (swapRow& r : data.list)
        for (cell& tile : r.list) {
            neighbourList found;
            eachNeighbour(data, tile, [&](const Pos& p) { found.push_back(p); });
            tile.Neighbours = found;
        }
}

namespace {

// The neighbour lists of the constants' board by Offset, found once: a fresh board of that shape
// takes its lists from here instead of searching for every tile's neighbours.
const std::array<neighbourList, 70>& standardNeighbours() {
    static const std::array<neighbourList, 70> table = [] {
        swapData board;
        for (int row = 1; row <= conf::swap::lineNum; ++row) {
            swapRow r;
            r.min = (row % 2 == 0) ? 2 : 1;
            r.max = conf::swap::column;
            for (int col = r.min; col <= r.max; ++col) r.list.push_back(initCell(row, col));
            board.list.push_back(std::move(r));
        }
        initNeighbours(board);
        std::array<neighbourList, 70> lists{};
        for (const swapRow& r : board.list)
            for (const cell& tile : r.list)
                lists[static_cast<size_t>(tile.Offset)] = tile.Neighbours;
        return lists;
    }();
    return table;
}

// Whether the rows are those `initData` makes, each tile at its place with its neighbours found.
bool hasShape(const swapData& data) {
    if (data.list.size() != static_cast<size_t>(data.row)) return false;
    for (size_t i = 0; i < data.list.size(); ++i) {
        const swapRow& r = data.list[i];
        const int row = static_cast<int>(i) + 1;
        if (r.min != ((row % 2 == 0) ? 2 : 1) || r.max != data.col ||
            r.list.size() != static_cast<size_t>(r.max - r.min + 1))
            return false;
        for (size_t k = 0; k < r.list.size(); ++k) {
            const cell& tile = r.list[k];
            if (tile.row != row || tile.col != r.min + static_cast<int>(k) ||
                tile.Neighbours.empty())
                return false;
        }
    }
    return true;
}

}  // namespace

void initData(BoardBattle& bf, swapData& data) {
    // The board's shape is the constants'; the record is always sized from them.
    data.row = conf::swap::lineNum;
    data.col = conf::swap::column;
    data.minConnect = 3;
    if (hasShape(data)) {
        // A rebuild of a board of this shape: every tile starts afresh, but a tile's neighbours
        // depend only on its place, so its list is kept.
        for (swapRow& r : data.list)
            for (cell& tile : r.list) {
                const neighbourList neighbours = tile.Neighbours;
                tile = initCell(tile.row, tile.col);
                tile.Neighbours = neighbours;
            }
    } else {
        data.list.clear();
        data.list.reserve(static_cast<size_t>(data.row));
        for (int row = 1; row <= data.row; ++row) {
            swapRow r;
            r.min = (row % 2 == 0) ? 2 : 1;
            r.max = data.col;
            r.list.reserve(static_cast<size_t>(r.max - r.min + 1));
            for (int col = r.min; col <= r.max; ++col) {
                r.list.push_back(initCell(row, col));
                r.list.back().Neighbours =
                    standardNeighbours()[static_cast<size_t>(r.list.back().Offset)];
            }
            data.list.push_back(std::move(r));
        }
    }
    swapProducer::powerProducer(bf, data, true, true);
    data.move.clear();
    // A fill leaves the link weights counted (a removal trusts it too); the script's fill does not.
    if (data.initSwapdata && scenePlays(bf)) countAllConnect(data);
}

void reSetData(BoardBattle& bf, swapData& data) {
    for (int attempt = 1; attempt <= maxRebuilds; ++attempt) {
        initData(bf, data);
        if (lineJudge(data, false)) return;
    }
    print("board rebuilt " + std::to_string(maxRebuilds) +
          " times without a possible link; the last board is kept");
}

// ---- The link rule -----------------------------------------------------------------------------

bool useJudge(int type1, int type2) {
    return type1 == type2 || type1 == wildcardType || type2 == wildcardType;
}

namespace {

// Whether `b` is among `a`'s neighbours.
inline bool listedNeighbour(const cell& a, const cell& b) {
    return a.Neighbours.holds(Pos{b.row, b.col});
}

// `connectCheck`, inlined into the path check that runs at every move.
inline bool linkable(const cell& a, const cell& b) {
    if (a.mark || b.mark || !useJudge(a.type, b.type)) return false;
    return listedNeighbour(a, b);
}

// `linkable` without a branch: a path's types (a wildcard among them) and its neighbours' places
// in the lists follow no pattern a predictor learns, and a path's tiles nearly always follow.
inline bool follows(const cell& a, const cell& b) {
    const bool typed =
        (a.type == b.type) | (a.type == wildcardType) | (b.type == wildcardType);
    return typed & !a.mark & !b.mark & listedNeighbour(a, b);
}

}  // namespace

bool connectCheck(const cell& a, const cell& b) { return linkable(a, b); }

namespace {

// Why a path stopped at its tile `at`; the text is built only for a refusal.
enum class pathFault { tooLong, tooShort, offBoard, repeated, noFollow };

[[gnu::noinline, gnu::cold]] std::string pathRefusalText(const swapData& data, const Path& path,
                                                         pathFault fault, size_t at) {
    std::string why;
    switch (fault) {
        case pathFault::tooLong:
            why = "longer than the board's " + std::to_string(tileCount) + " tiles";
            break;
        case pathFault::tooShort:
            why = "shorter than a link of " + std::to_string(data.minConnect);
            break;
        case pathFault::offBoard:
            why = posText(path[at]) + " is not on the board";
            break;
        case pathFault::repeated:
            why = posText(path[at]) + " is repeated";
            break;
        case pathFault::noFollow:
            why = posText(path[at]) + " may not follow " + posText(path[at - 1]);
            break;
    }
    return "link path of " + std::to_string(path.size()) + " tiles: " + why;
}

// Whether a tile of offset `offset` is among the first `count` of the path, for an offset that
// the seen word does not hold (no board tile's).
[[gnu::noinline, gnu::cold]] bool amongFirst(const swapData& data, const Path& path, size_t count,
                                            int offset) {
    for (size_t k = 0; k < count; ++k)
        if (getCell(data, path[k])->Offset == offset) return true;
    return false;
}

}  // namespace

std::optional<std::string> linkPathRefusal(const swapData& data, const Path& path) {
    if (path.empty()) return std::nullopt;
    const size_t length = path.size();
    if (length > static_cast<size_t>(tileCount))
        return pathRefusalText(data, path, pathFault::tooLong, 0);
    if (length < static_cast<size_t>(std::max(data.minConnect, 1)))
        return pathRefusalText(data, path, pathFault::tooShort, 0);
    // Offsets of the board's tiles are row x 10 + column, 11 to 66: counted from 11 they are
    // marked in one word held in a register. Any other offset is looked for among the tiles
    // before it.
    uint64_t seen = 0;
    const auto seenBefore = [&](size_t i, int offset) {
        const uint32_t place = static_cast<uint32_t>(offset) - 11U;
        if (place < 64) {
            const uint64_t bit = uint64_t{1} << place;
            const bool before = (seen & bit) != 0;
            seen |= bit;
            return before;
        }
        return amongFirst(data, path, i, offset);
    };
    const rowView board(data);
    const cell* previous = board.at(path[0]);
    if (previous == nullptr) return pathRefusalText(data, path, pathFault::offBoard, 0);
    seenBefore(0, previous->Offset);
    for (size_t i = 1; i < length; ++i) {
        const cell* tile = board.at(path[i]);
        if (tile == nullptr) return pathRefusalText(data, path, pathFault::offBoard, i);
        if (seenBefore(i, tile->Offset))
            return pathRefusalText(data, path, pathFault::repeated, i);
        if (!follows(*previous, *tile)) return pathRefusalText(data, path, pathFault::noFollow, i);
        previous = tile;
    }
    return std::nullopt;
}

bool connectListJuege(const swapData& data, const Path& path) {
    const std::optional<std::string> refused = linkPathRefusal(data, path);
    if (refused) print("refused " + *refused);
    return !refused;
}

// ---- Removal -----------------------------------------------------------------------------------

void resolveWildcards(std::vector<typeEntry>& types) {
    const auto n = static_cast<int>(types.size());
    for (int i = 0; i < n; ++i) {
        if (types[i].type != wildcardType) continue;
        // Earlier entries are already resolved when a later one looks back.
        for (const int at : {i - 1, i - 2, i + 1, i + 2}) {
            if (at >= 0 && at < n && types[at].type != wildcardType) {
                types[i].type = types[at].type;
                break;
            }
        }
    }
}

swapResult swapAction(BoardBattle& bf, swapData& data, const Path& positions, bool noJudge) {
    swapResult result;
    // A path passed by its move's check is taken once, by the removal that follows the check.
    const bool checked = &positions == data._checkedPath;
    data._checkedPath = nullptr;
    if (!noJudge) {
        if (positions.size() < 3) return result;
        if (!checked && !connectListJuege(data, positions)) {
            result.outcome = swapOutcome::refused;
            return result;
        }
    }
    result.outcome = swapOutcome::removed;
    data.useBombList.clear();
    data.bombAnimList.clear();
    data.iceBreakList.clear();

    // The record's own lists keep their capacity from one removal to the next. The scene's two
    // lists are made only for a battle that a scene may play.
    const bool sceneLists = scenePlays(bf);
    std::vector<removeEntry>& entries = data.removeList;
    std::vector<cell*>& removed = data._removed;
    entries.clear();
    removed.clear();
    if (!data._typesSpare.empty()) {
        result.types.swap(data._typesSpare.back());
        data._typesSpare.pop_back();
    }
    result.types.clear();
    result.types.reserve(positions.size());
    // Only this function sets `remove`, and it clears the flags before it returns, so a row with
    // no removed tile has no gap to close and is passed over. The board of the constants has six
    // rows; rows past the eighth (another record) are all walked.
    constexpr int trackedRows = 8;
    unsigned rowsWithRemoval = 0;
    // Whether a removed tile is a wildcard: only then has the type list one to resolve.
    bool anyWildcard = false;
    // By tracked row, the highest column the removal takes: the tiles above it stay put. Read
    // only for a row with a removed tile.
    std::array<int, trackedRows> highestRemoved{};
    // Most boards hold no ice mark: their removal has none to break, and the removed tiles are
    // not kept for the look at their neighbours.
    const bool anyIce =
        data._iceMayBeMarked &&
        std::any_of(data.list.begin(), data.list.end(), [](const swapRow& r) {
            return std::any_of(r.list.begin(), r.list.end(),
                               [](const cell& t) { return t.mark && t.ice; });
        });
    data._iceMayBeMarked = anyIce;
    const auto take = [&](cell& tile, const Pos& p) {
        tile.remove = true;
        if (p.row <= trackedRows) {
            int& highest = highestRemoved[static_cast<size_t>(p.row - 1)];
            highest = std::max(highest, p.col);
            rowsWithRemoval |= 1U << (p.row - 1);
        }
        result.types.push_back({tile.type, tile.streng});
        anyWildcard |= tile.type == wildcardType;
    };
    if (checked && !sceneLists && !anyIce) {
        // Nearly every removal: a player's link, in a battle no scene plays, on a board with no
        // ice. Its tiles are taken with no test per tile of what holds for the whole path.
        for (const Pos& p : positions) take(tileOnBoard(data, p), p);
    } else {
        for (const Pos& p : positions) {
            // A path its move's check passed names tiles of this board only: they are taken from
            // their rows without the bounds checks of a look-up.
            cell* tile = checked ? &tileOnBoard(data, p) : getCell(data, p);
            if (tile == nullptr) {
                print("forced removal skips " + posText(p) + ", which is not on the board");
                continue;
            }
            if (sceneLists) entries.push_back({p.row, p.col, tile->type, noJudge});
            take(*tile, p);
            if (anyIce) removed.push_back(tile);
        }
    }
    if (anyIce) {
        for (const cell* tile : removed) {
            for (const Pos& n : tile->Neighbours) {
                cell* next = getCell(data, n);
                if (next != nullptr && next->mark && next->ice) {
                    next->mark = false;
                    next->ice = false;
                    data.iceBreakList.push_back(n);
                }
            }
        }
    }
    data.move.clear();
    if (anyWildcard) resolveWildcards(result.types);

    // The rows with a removed tile, in rising order, then any untracked row.
    const auto settle = [&](swapRow& r, int top) {
        if (sceneLists)
            settleListedRow(r, top, data.move);
        else
            settleRow(r, top);
    };
    for (unsigned pending = rowsWithRemoval; pending != 0; pending &= pending - 1) {
        const auto i = static_cast<size_t>(std::countr_zero(pending));
        settle(data.list[i], highestRemoved[i]);
    }
    for (size_t i = trackedRows; i < data.list.size(); ++i) settle(data.list[i], data.list[i].max);
    swapProducer::powerProducer(bf, data, true, true);
    return result;
}

// ---- Move test and link weights ----------------------------------------------------------------

namespace {

// The unmarked tiles by their places on the grid of `neighbourList`, one set per type from the
// empty type to the wildcard and one of any type, gathered a row at a time from the first as the
// move test needs them: most tests end in the first rows.
struct unmarkedPlaces {
    std::array<uint64_t, wildcardType - emptyType + 1> byType{};
    uint64_t any = 0;
    uint64_t gathered = 0;  // the places of the rows gathered
    size_t rows = 0;        // how many rows are gathered

    static uint32_t slotOf(int type) {
        return static_cast<uint32_t>(type) - static_cast<uint32_t>(emptyType);
    }
    void gatherRow(const swapRow& r) {
        const int row = static_cast<int>(++rows);
        gathered |= neighbourList::rowPlaces(row);
        // The columns a look-up by place finds: from `min`, to `max` at most, within the list;
        // of those, the grid's columns 1 to 6.
        const int64_t span = int64_t{r.max} - r.min + 1;
        const auto columns = static_cast<int64_t>(
            std::min(r.list.size(), static_cast<size_t>(std::max<int64_t>(span, 0))));
        const int64_t first = std::max<int64_t>(0, 1 - int64_t{r.min});
        const int64_t last = std::min<int64_t>(columns, 7 - int64_t{r.min});
        if (neighbourList::rowPlaces(row) == 0 || first >= last) return;
        uint64_t bit = neighbourList::placeBit({row, static_cast<int>(r.min + first)});
        for (int64_t k = first; k < last; ++k, bit <<= 1) {
            const cell& tile = r.list[static_cast<size_t>(k)];
            const uint64_t unmarked = tile.mark ? 0 : bit;
            any |= unmarked;
            const uint32_t slot = slotOf(tile.type);
            if (slot < byType.size()) byType[slot] |= unmarked;
        }
    }
};

// The unmarked neighbours of `tile` that may follow it, counted one by one for a list that is not
// a set of grid places; past two only when `scanAll`.
int countFitting(const rowView& board, const cell& tile, bool scanAll) {
    int count = 0;
    for (const Pos& n : tile.Neighbours) {
        const cell* next = board.at(n);
        if (next == nullptr) continue;
        const bool typed = (tile.type == next->type) | (tile.type == wildcardType) |
                           (next->type == wildcardType);
        count += static_cast<int>(typed & !next->mark);
        if (count >= 2 && !scanAll) break;
    }
    return count;
}

}  // namespace

bool lineJudge(swapData& data, bool scanAll) {
    bool found = false;
    const rowView board(data);
    unmarkedPlaces places;
    constexpr uint32_t wildcardSlot = wildcardType - emptyType;
    for (swapRow& r : data.list) {
        for (cell& tile : r.list) {
            if (tile.mark) continue;
            // The neighbours that fit are found on the sets, with no branch on their types or
            // marks: which neighbours fit follows no pattern a predictor learns.
            const neighbourList& neighbours = tile.Neighbours;
            const uint32_t slot = unmarkedPlaces::slotOf(tile.type);
            bool linkable = false;
            bool link = false;
            if (neighbours.onGrid() && slot < places.byType.size()) {
                const uint64_t named = neighbours.placeSet();
                while ((named & ~places.gathered) != 0 && places.rows < data.list.size())
                    places.gatherRow(data.list[places.rows]);
                const uint64_t fitting = tile.type == wildcardType
                                             ? places.any
                                             : places.byType[slot] | places.byType[wildcardSlot];
                const uint64_t linked = named & fitting;
                linkable = linked != 0;
                link = (linked & (linked - 1)) != 0;  // two or more
            } else {
                const int count = countFitting(board, tile, scanAll);
                linkable = count >= 1;
                link = count >= 2;
            }
            tile.canUse = linkable;
            if (link) {
                found = true;
                if (!scanAll) return true;
            }
        }
    }
    return found;
}

namespace {

// The board's tiles by slot row x 10 + column, as getCell finds them; false when a row reaches
// past the slots (a record that is not the board of the constants), for the search instead.
using TileSlots = std::array<cell*, 70>;
bool slotTiles(swapData& data, TileSlots& slots) {
    slots.fill(nullptr);
    if (data.list.size() > 6) return false;
    for (size_t i = 0; i < data.list.size(); ++i) {
        swapRow& r = data.list[i];
        if (r.min < 0 || r.max > 9) return false;
        for (int col = r.min; col <= r.max; ++col) {
            const auto index = static_cast<size_t>(col - r.min);
            if (index < r.list.size())
                slots[(i + 1) * 10 + static_cast<size_t>(col)] = &r.list[index];
        }
    }
    return true;
}

}  // namespace

void countAllConnect(swapData& data) {
    // Runs after every fill and every move: the board of the constants is counted on bit sets.
    if (swapProducer::countAllConnectOnSets(data)) return;
    // Any other record: the neighbours are read from slots rather than searched for.
    TileSlots slots;
    const bool slotted = slotTiles(data, slots);
    const auto neighbourOf = [&](const Pos& n) -> const cell* {
        if (!slotted) return getCell(data, n);
        if (n.row < 0 || n.col < 0 || n.col > 9 || n.row > 6) return nullptr;
        return slots[static_cast<size_t>(n.row * 10 + n.col)];
    };
    for (swapRow& r : data.list) {
        for (cell& tile : r.list) {
            tile.connectItem = 0;
            for (const Pos& n : tile.Neighbours) {
                const cell* next = neighbourOf(n);
                if (next != nullptr && useJudge(tile.type, next->type)) ++tile.connectItem;
            }
        }
    }
    for (swapRow& r : data.list) {
        for (cell& tile : r.list) {
            tile.connectWeight = 0;
            if (tile.connectItem >= 2) {
                tile.connectWeight = 1;
            } else if (tile.connectItem == 1) {
                for (const Pos& n : tile.Neighbours) {
                    const cell* next = neighbourOf(n);
                    if (next != nullptr && useJudge(tile.type, next->type)) {
                        if (next->connectItem >= 2) tile.connectWeight = 2;
                        break;
                    }
                }
            }
        }
    }
}

std::vector<int> pointJudge(const swapData& data, int row, int col) {
    std::map<int, int> counts;
    for (int direction = 1; direction <= 6; ++direction) {
        const auto offset = conf::directionOffset(row, direction);
        if (!offset) continue;
        const cell* next = getCell(data, row + offset->row, col + offset->col);
        if (next == nullptr) continue;
        if (next->canUse)
            counts[next->type] = 2;
        else
            counts[next->type] += 1;
    }
    std::vector<int> result;
    for (const auto& [type, count] : counts)
        if (count >= 2) result.push_back(type);
    return result;
}

bool checkMove(BoardBattle& bf, swapData& data) {
    if (lineJudge(data, false)) return true;
    std::vector<burstMark> marks;
    Path burst;
    for (swapRow& r : data.list) {
        for (cell& tile : r.list) {
            if (!tile.mark) continue;
            tile.mark = false;
            marks.push_back({tile.row, tile.col, tile.atk});
            burst.push_back({tile.row, tile.col});
        }
    }
    // Also with no marks: the forced removal of nothing still runs the producer and its draws.
    swapAction(bf, data, burst, true);
    if (bf.noMoveBurst) bf.noMoveBurst(marks);
    if (lineJudge(data, false)) return true;
    reSetData(bf, data);
    return false;
}

// ---- Board-changing operations -----------------------------------------------------------------

void typeToType(swapData& data, const TypeSet& types, int toType) {
    data.typeChange.clear();
    for (swapRow& r : data.list) {
        for (cell& tile : r.list) {
            if (types.count(tile.type) == 0) continue;
            tile.type = toType;
            tile.bomb = false;
            tile.roate = 0;
            data.typeChange.push_back({tile.row, tile.col});
        }
    }
    countAllConnect(data);
}

int typeBlow(BoardBattle& bf, swapData& data, const TypeSet& types) {
    Path positions;
    for (const swapRow& r : data.list)
        for (const cell& tile : r.list)
            if (types.count(tile.type) != 0) positions.push_back({tile.row, tile.col});
    swapAction(bf, data, positions, true);
    return static_cast<int>(positions.size());
}

void allToType(BoardBattle& bf, swapData& data, int type) {
    data.typeChange.clear();
    for (swapRow& r : data.list) {
        for (cell& tile : r.list) {
            changeBySkill(bf, tile, type);
            data.typeChange.push_back({tile.row, tile.col});
        }
    }
    countAllConnect(data);
}

void blow(BoardBattle& bf, swapData& data, Pos pos, const std::vector<int>& directions) {
    if (getCell(data, pos) == nullptr) {
        print("blow at " + posText(pos) + " refused: the position is not on the board");
        return;
    }
    Path positions{pos};
    for (const int direction : directions) {
        const auto next = conf::neighbour(pos.row, pos.col, direction);
        // A direction named twice ("3,3" in a skill's data) takes its tile once.
        if (next && getCell(data, *next) != nullptr &&
            std::find(positions.begin(), positions.end(), *next) == positions.end())
            positions.push_back(*next);
    }
    swapAction(bf, data, positions, true);
}

void selectChange(BoardBattle& bf, swapData& data, Pos pos, const std::vector<int>& directions,
                  int type) {
    cell* tile = getCell(data, pos);
    if (tile == nullptr) {
        print("selectChange at " + posText(pos) + " refused: the position is not on the board");
        return;
    }
    data.typeChange = {pos};
    changeBySkill(bf, *tile, type);
    for (const int direction : directions) {
        const auto next = conf::neighbour(pos.row, pos.col, direction);
        cell* other = next ? getCell(data, *next) : nullptr;
        if (other == nullptr || std::find(data.typeChange.begin(), data.typeChange.end(), *next) !=
                                    data.typeChange.end())
            continue;  // a direction named twice changes its tile once
        changeBySkill(bf, *other, type);
        data.typeChange.push_back(*next);
    }
}

namespace {

// The ((r - 1) mod U + 1)-th of the U tiles that qualify, counted in board order: the count
// starts again at row 1 when the board ends. Nothing when no tile qualifies.
template <typename Qualifies>
cell* nthQualifying(swapData& data, int64_t r, Qualifies qualifies) {
    std::vector<cell*> candidates;
    for (swapRow& row : data.list)
        for (cell& tile : row.list)
            if (qualifies(tile)) candidates.push_back(&tile);
    if (candidates.empty()) return nullptr;
    const auto u = static_cast<int64_t>(candidates.size());
    return candidates[static_cast<size_t>(conf::floorMod(r - 1, u))];
}

}  // namespace

std::optional<Pos> markOne(BoardBattle& bf, swapData& data, bool ice, double atk) {
    const int64_t r = draw(bf, 1, 100);
    cell* tile = nthQualifying(data, r, [](const cell& t) { return !t.mark; });
    if (tile == nullptr) return std::nullopt;
    tile->mark = true;
    tile->ice = ice;
    if (ice) data._iceMayBeMarked = true;
    tile->atk = atk;
    return Pos{tile->row, tile->col};
}

void changeToColor(BoardBattle& bf, swapData& data) {
    const int64_t r = draw(bf, 1, 100);
    cell* tile =
        nthQualifying(data, r, [](const cell& t) { return !t.mark && t.type != wildcardType; });
    if (tile == nullptr) return;
    tile->type = wildcardType;
    tile->bomb = false;
    tile->roate = 0;
    tile->streng = false;
    // Several conversions of one buff add up before the scene shows them.
    data.typeChange.push_back({tile->row, tile->col});
}

void unMark(swapData& data) {
    data.typeChange.clear();
    for (swapRow& r : data.list) {
        for (cell& tile : r.list) {
            if (!tile.mark) continue;
            tile.mark = false;  // ice and atk stay and mean nothing without the mark
            data.typeChange.push_back({tile.row, tile.col});
        }
    }
}

// ---- Bomb preview ------------------------------------------------------------------------------

std::vector<Pos> getBombEffectList(int row, int col, int roate) {
    std::vector<Pos> result;
    const auto halfUp = [](int x) { return (x + 1) / 2; };  // ceil(x / 2) for x >= 0
    const auto halfDown = [](int x) { return x / 2; };
    for (int i = 1; i <= conf::swap::lineNum; ++i) {
        if (roate == 0) break;
        int c = 0;
        if (roate == 2)
            c = col - halfUp(row - 1) + halfUp(i - 1);
        else if (roate == 1)
            c = col + halfDown(row - 1) - halfDown(i - 1);
        else
            break;
        const int low = (i % 2 == 0) ? 2 : 1;
        if (c > conf::swap::column || c < low) continue;
        result.push_back({i, c});
    }
    if (roate == 0 && row >= 1 && row <= conf::swap::lineNum) {
        for (int c = (row % 2 == 0) ? 2 : 1; c <= conf::swap::column; ++c)
            result.push_back({row, c});
    }
    return result;
}

bombResult getBombResult(const swapData& data, const Path& path) {
    bombResult result;
    std::vector<const cell*> wave;
    for (const Pos& p : path) {
        const cell* tile = getCell(data, p);
        if (tile == nullptr || !tile->bomb) continue;
        if (!result.blasted.insert(tile->Offset).second) continue;
        wave.push_back(tile);
    }
    while (!wave.empty()) {
        std::vector<const cell*> next;
        for (const cell* bomb : wave) {
            const int id = bomb->row * 10 + bomb->col;
            result.bombs.push_back({bomb->row, bomb->col, id, bomb->roate, bomb->type});
            for (const Pos& p : getBombEffectList(bomb->row, bomb->col, bomb->roate)) {
                const cell* tile = getCell(data, p);
                if (tile == nullptr || !result.blasted.insert(tile->Offset).second) continue;
                result.tiles.push_back(p);
                if (tile->bomb)
                    next.push_back(tile);
                else
                    result.anims[id].push_back({p.row, p.col, tile->type});
            }
        }
        wave = std::move(next);
    }
    return result;
}

// ---- The computer's path search ----------------------------------------------------------------

namespace {
void shuffleWith(std::mt19937& generator, std::vector<Pos>& tiles) {
    const auto size = static_cast<int>(tiles.size());
    std::uniform_int_distribution<int> pick(1, std::max(size, 1));
    for (int i = 1; i <= size; ++i) {
        const int r = pick(generator);
        if (r != i) std::swap(tiles[static_cast<size_t>(i - 1)], tiles[static_cast<size_t>(r - 1)]);
    }
}
}  // namespace

void systemShuffle(std::vector<Pos>& tiles) { shuffleWith(systemGenerator(), tiles); }

pathShuffle seededShuffle(const std::vector<int64_t>& seed) {
    std::vector<std::uint32_t> words;
    words.reserve(seed.size() * 2);
    for (const int64_t number : seed) {
        const auto bits = static_cast<std::uint64_t>(number);
        words.push_back(static_cast<std::uint32_t>(bits));
        words.push_back(static_cast<std::uint32_t>(bits >> 32));
    }
    std::seed_seq sequence(words.begin(), words.end());
    auto generator = std::make_shared<std::mt19937>(sequence);
    return [generator](std::vector<Pos>& tiles) { shuffleWith(*generator, tiles); };
}

std::vector<std::vector<Pos>> getGroupList(swapData& data) {
    for (swapRow& r : data.list)
        for (cell& tile : r.list) tile.groupSelected = 0;
    std::vector<std::vector<Pos>> groups;
    for (swapRow& r : data.list) {
        for (cell& start : r.list) {
            if (start.groupSelected != 0) continue;
            const int number = static_cast<int>(groups.size()) + 1;
            std::vector<Pos> group{{start.row, start.col}};
            start.groupSelected = number;
            std::deque<cell*> queue{&start};
            while (!queue.empty()) {
                cell* tile = queue.front();
                queue.pop_front();
                for (const Pos& n : tile->Neighbours) {
                    cell* next = getCell(data, n);
                    if (next == nullptr || next->groupSelected != 0) continue;
                    if (!connectCheck(*tile, *next)) continue;
                    next->groupSelected = number;
                    group.push_back(n);
                    queue.push_back(next);
                }
            }
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

void extensionPath(const swapData& data, const std::vector<Pos>& group, Path& path) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (const Pos& candidate : group) {
            if (onPath(path, candidate)) continue;
            const cell* tile = getCell(data, candidate);
            if (tile == nullptr) continue;
            for (size_t k = 0; k + 1 < path.size(); ++k) {
                const cell* a = getCell(data, path[k]);
                const cell* b = getCell(data, path[k + 1]);
                if (a == nullptr || b == nullptr) continue;
                if (connectCheck(*a, *tile) && connectCheck(*tile, *b)) {
                    path.insert(path.begin() + static_cast<std::ptrdiff_t>(k + 1), candidate);
                    changed = true;
                    break;
                }
            }
            if (changed) break;
        }
    }
}

Path selectLongestPath(const swapData& data, const std::vector<Pos>& group,
                       const pathShuffle& shuffle) {
    std::vector<Pos> copy = group;
    if (copy.size() > 1) {
        if (shuffle)
            shuffle(copy);
        else
            systemShuffle(copy);
    }
    Path best;
    for (const Pos& start : copy) {
        Path path{start};
        for (;;) {
            const cell* last = getCell(data, path.back());
            bool grown = false;
            for (const Pos& candidate : copy) {
                if (onPath(path, candidate)) continue;
                const cell* tile = getCell(data, candidate);
                if (last != nullptr && tile != nullptr && connectCheck(*last, *tile)) {
                    path.push_back(candidate);
                    grown = true;
                    break;
                }
            }
            if (!grown) break;
        }
        if (path.size() > 1) extensionPath(data, copy, path);
        if (path.size() > best.size() && path.size() > 1) best = path;
        if (best.size() == copy.size()) break;
    }
    return best;
}

std::vector<pathTile> pvpCpuBestPath(swapData& data, const scoreFunc& score,
                                     const pathShuffle& shuffle) {
    std::vector<pathTile> chosen;
    double bestScore = -999999999.0;
    for (const auto& group : getGroupList(data)) {
        if (group.size() < 3) continue;
        const Path path = selectLongestPath(data, group, shuffle);
        if (path.size() < 3) continue;
        std::vector<pathTile> tiles;
        for (const Pos& p : path) {
            const cell* tile = getCell(data, p);
            tiles.push_back({p.row, p.col, tile->type, tile->streng, tile->bomb});
        }
        const double value = score ? score(tiles) : 0.0;
        if (value > bestScore) {
            bestScore = value;
            chosen = std::move(tiles);
        }
    }
    return chosen;
}

}  // namespace battle::swapLogic
