// The link board: the hexagonal grid of 33 element tiles on which players and the computer draw
// links. Owns the board's geometry, the rule of which tiles may be linked, the removal of linked
// tiles with the closing of gaps, the reshuffle when no link is possible, the operations by which
// skills and buffs change tiles, the preview of bomb blasts and the computer's path search. The
// board record (`swapData`) lives in the battle field, and every operation that draws is handed
// the battle (`BoardBattle`) whose sequence it draws on; the module itself owns no state, so the
// battle server can run many battles side by side.
// Driven by the battle set-up, the player-move operations, skills, buffs and the round logic;
// the battle scene reads the record and its result lists. The refill is battle/swapProducer.
//
//   swapLogic::BoardBattle bf{&sequence};
//   swapLogic::reSetData(bf, data);
//   if (swapLogic::connectListJuege(data, path)) swapLogic::swapAction(bf, data, path, false);
//
// Every random choice draws on the battle's sequence, in board order (row 1 to 6, rising column);
// the only other randomness is the shuffle inside the computer's path search, which callers may
// replace (tests and the battle server fix it).
#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/conf.h"
#include "battle/random.h"

namespace battle::swapLogic {

// A position {row, col}; a path is an ordered list of positions.
using Pos = conf::Cell;
using Path = std::vector<Pos>;
// A type set: the tile types it holds.
using TypeSet = std::set<int>;

inline constexpr int emptyType = -1;
inline constexpr int wildcardType = conf::wildcardTileType;
inline constexpr int tileCount = 33;               // 6 rows, odd ones of 6 tiles, even ones of 5
inline constexpr int64_t lowestScore = INT32_MIN;  // the producer's "no good candidate" score

// A tile's existing neighbours, at most six, held inside the tile: a tile record then copies as
// plain bytes, and a whole board record copies without allocating (the computer's search works on
// a copy). Reads like a list of positions.
struct neighbourList {
    const Pos* begin() const { return items.data(); }
    const Pos* end() const { return items.data() + size(); }
    size_t size() const { return static_cast<size_t>(packed >> countShift); }
    bool empty() const { return size() == 0; }
    const Pos& operator[](size_t i) const { return items[i]; }
    // A seventh position would not be a neighbour of a hexagonal tile; it is not kept.
    void push_back(const Pos& p) {
        const size_t count = size();
        if (count >= items.size()) return;
        items[count] = p;
        const uint64_t bit = placeBit(p);
        packed += uint64_t{1} << countShift;
        // A place off the grid of places, or one listed twice, leaves the list to the comparison
        // of its positions.
        packed |= (bit == 0 || (packed & bit) != 0) ? comparedFlag : bit;
    }
    // Whether `p` is listed. A list of distinct places of the grid (every board tile's) answers
    // from its set of places, with no branch on where in it `p` stands, which a link's tiles make
    // unforeseeable.
    bool holds(const Pos& p) const {
        const uint64_t bit = placeBit(p);
        if (bit != 0 && (packed & comparedFlag) == 0) return (packed & bit) != 0;
        return heldAmongItems(p);
    }
    // Whether the list names distinct places of the grid only, as every board tile's list does:
    // its places are then `placeSet`, one bit each as `placeBit` gives them.
    bool onGrid() const { return (packed & comparedFlag) == 0; }
    uint64_t placeSet() const { return packed & gridPlaces; }
    friend bool operator==(const neighbourList& a, const neighbourList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

    // The grid: the places of rows and columns 1 to 6, which hold every board tile, one bit each
    // from row 1's; 0 for any other place.
    static uint64_t placeBit(const Pos& p) {
        const uint32_t row = static_cast<uint32_t>(p.row) - 1U;
        const uint32_t col = static_cast<uint32_t>(p.col) - 1U;
        return (row < 6 && col < 6) ? uint64_t{1} << (row * 6 + col) : 0;
    }
    // The places of the grid in `row`, none past its sixth.
    static uint64_t rowPlaces(int row) {
        const uint32_t index = static_cast<uint32_t>(row) - 1U;
        return index < 6 ? uint64_t{0x3f} << (index * 6) : 0;
    }

private:
    // The places past the list's end hold {0, 0}, which is no tile's place (rows count from 1):
    // all six are compared as whole words. Out of line: no board tile's list comes here, and the
    // path check asks `holds` at every tile of every link.
    [[gnu::noinline, gnu::cold]] bool heldAmongItems(const Pos& p) const {
        if (p.row == 0 && p.col == 0) return std::find(begin(), end(), p) != end();
        const uint64_t wanted = word(p);
        bool found = false;
        for (const Pos& item : items) found |= word(item) == wanted;
        return found;
    }
    static uint64_t word(const Pos& p) {
        static_assert(sizeof(Pos) == sizeof(uint64_t));
        uint64_t value = 0;
        std::memcpy(&value, &p, sizeof(value));
        return value;
    }
    // The listed places' bits (0 to 35), `comparedFlag`, and the count from `countShift` on.
    static constexpr unsigned countShift = 56;
    static constexpr uint64_t gridPlaces = (uint64_t{1} << 36) - 1;
    static constexpr uint64_t comparedFlag = uint64_t{1} << 48;
    // Written only by push_back, below the count: the rest stay {0, 0}.
    std::array<Pos, 6> items{};
    uint64_t packed = 0;
};

// One tile. The record stays at its position for the life of the board: removal and gravity move
// the tile state (`type`, `streng`, `bomb`, `roate`, `mark`, `ice`, `atk`) between records.
struct cell {
    int type = emptyType;
    bool streng = false;  // bonus tile: counts 5 in a link
    bool bomb = false;
    int roate = 0;      // bomb axis: 0 the row, 1 directions 1 and 4, 2 directions 2 and 5
    bool mark = false;  // a marked tile cannot be linked
    bool ice = false;   // the mark is an ice mark, which breaks when a neighbour is removed
    double atk = 0;     // attack of the fighter that placed the mark
    bool remove = false;
    int row = 0;
    int col = 0;
    int Row = 0;  // the producer's names for the same numbers
    int Column = 0;
    int Offset = 0;  // row x 10 + column
    const std::array<conf::Offset, 6>* nextPos = nullptr;
    neighbourList Neighbours;  // the existing neighbours, in direction order 1 to 6
    int connectItem = 0;
    int connectWeight = 0;
    bool canUse = false;
    int groupSelected = 0;  // scratch of the computer's path search (0: no group yet)
};

static_assert(std::is_trivially_copyable_v<cell>, "a board record copies its rows as plain bytes");

struct swapRow {
    int min = 1;  // 1 on odd rows, 2 on even rows
    int max = conf::swap::column;
    std::vector<cell> list;  // columns min to max, at index col - min
};

struct moveEntry {
    int row = 0;
    int col = 0;  // 0 for a new tile entering at toCol
    int toCol = 0;
    friend bool operator==(const moveEntry&, const moveEntry&) = default;
};

struct removeEntry {
    int row = 0;
    int col = 0;
    int type = 0;         // the type before removal
    bool noRole = false;  // true for a forced removal
    friend bool operator==(const removeEntry&, const removeEntry&) = default;
};

// One removed tile as the link rules count it: its type (a wildcard resolved) and bonus flag.
struct typeEntry {
    int type = 0;
    bool streng = false;
    friend bool operator==(const typeEntry&, const typeEntry&) = default;
};

struct usedBomb {
    int row = 0;
    int col = 0;
    int id = 0;  // row x 10 + col
    int roate = 0;
    int type = 0;
    friend bool operator==(const usedBomb&, const usedBomb&) = default;
};

struct bombAnim {
    int row = 0;
    int col = 0;
    int type = 0;
    friend bool operator==(const bombAnim&, const bombAnim&) = default;
};

// One row of the tutorial's scripted fill: the types to hand out and the next index (from 1).
struct scriptRow {
    std::vector<int> list;
    int used = 1;
};

// One weight entry of the producer.
struct popEntry {
    int cellValue = 0;             // the tile type 1 to 5
    double probability = 0;        // its element weight
    double probabilityNormal = 0;  // weight / sum of weights, or 0 when the sum is not positive
};

// One candidate of a step (battle/swapProducer): its weight share, the numbers of its random
// part's draw and the second tile's type.
struct producerCandidate {
    double p = 0;
    uint64_t reciprocal = 0;  // 2^64 / range rounded up: the remainder without a division
    int64_t top = 0;          // the draw is from 0 to top
    uint32_t range = 0;       // top + 1, when the draw takes the short path
    uint8_t secondType = 0;
};

// What every step of the producer's fills reads of the weight entries: their types and the
// candidates' shares. Made again only when the entries differ from the ones it was made from (the
// weights change with link passives and buffs, not from fill to fill).
struct producerTable {
    // A fill has one weight entry per weighted tile type, 1 to 5 (more leave the fill to the tile
    // records).
    static constexpr size_t most = 5;
    size_t entries = 0;  // 0: not made
    std::array<popEntry, most> madeFrom{};
    std::array<int, most> type{};
    std::array<bool, most> weighted{};
    // The weighted entries (the ones whose candidates can score) in entry order, and the types
    // they hold, each once: the steps loop over these only.
    std::array<uint8_t, most> weightedEntries{};
    size_t weightedCount = 0;
    std::array<uint8_t, most> weightedTypes{};
    size_t typeCount = 0;
    // The candidates of a step in the order they are scored, by place in `weightedEntries`: the
    // pair of places a and b at a x weightedCount + b, place a alone in `alone`.
    std::array<producerCandidate, most * most> pairs{};
    std::array<producerCandidate, most> alone{};
    bool shortPath = false;  // every candidate's range takes the short path
};

// The board record.
struct swapData {
    int row = conf::swap::lineNum;
    int col = conf::swap::column;
    int minConnect = 3;
    std::vector<swapRow> list;  // rows 1 to 6 at index row - 1
    std::vector<Pos> typeChange;
    std::vector<moveEntry> move;
    std::vector<removeEntry> removeList;
    std::vector<Pos> iceBreakList;
    std::vector<usedBomb> useBombList;
    std::map<int, std::vector<bombAnim>> bombAnimList;
    std::optional<std::vector<scriptRow>> initSwapdata;  // rows 1 to 6; only the tutorial has one
    std::optional<Pos> selectSwap;                       // the battle scene's; never read here

    // The producer's working fields (battle/swapProducer), rebuilt by every fill but `_table`,
    // which is made again when the weights change.
    int _rows = 0;
    int _columns = 0;
    std::vector<std::vector<Pos>> _vacants;  // per row (index row - 1), its vacant group
    std::vector<int> _selected;              // rows whose group is a candidate of one pick
    std::vector<std::vector<Pos>> _groups;   // same-type groups of the last evaluation
    int _groupCount = 0;                     // how many entries of `_groups` are in use
    std::array<int, 70> _gridGroups{};       // group number (from 1) by Offset; 0 ungrouped
    std::vector<popEntry> popCell;
    std::vector<Pos> _newCells;
    std::vector<Pos> _created;  // the tiles one fill has made, in the order it made them
    std::vector<int> _bestValues;
    int64_t _bestScore = lowestScore;
    producerTable _table;

    // The removal's working list (swapAction): the tiles it takes from a board that holds an ice
    // mark (their neighbours' ice breaks), kept for its capacity.
    std::vector<cell*> _removed;
    // A finished turn's link lists, handed back for their capacity: each removal's `types`
    // starts from the last of them (emptied), so that the links of a burst, which all stay in
    // the turn's record until it ends, do not each allocate a new list.
    std::vector<std::vector<typeEntry>> _typesSpare;
    // The path of the move whose effect is running, when the move's own check has just found it
    // sound on this board (the move pipeline sets it for the effect's run only): the link's
    // removal takes that path without checking it a second time. Any removal ends it.
    const Path* _checkedPath = nullptr;
    // False once a removal has looked over the board and found no ice mark, until markOne places
    // one: the removals in between, nearly all of a battle's, skip the look. Only markOne sets an
    // ice mark (gravity moves one, a break or an emptied tile clears it), so a board whose tiles
    // are marked by hand keeps it true.
    bool _iceMayBeMarked = true;
};

// A tile of a chosen path, as the computer's scoring function and its caller see it.
struct pathTile {
    int row = 0;
    int col = 0;
    int type = 0;
    bool streng = false;
    bool bomb = false;
    friend bool operator==(const pathTile&, const pathTile&) = default;
};

// One mark burst by the no-move rule: where it lay and the attack of the fighter that placed it.
struct burstMark {
    int row = 0;
    int col = 0;
    double atk = 0;
};

// What the board uses of the battle field record `bf`. The battle field fills one for its board:
// the battle's random sequence, its element weights (link passives and buffs raise them during
// the battle, so they are asked for at each fill), and the no-move burst's view commands and
// damage to the acting team, which belong to the fighter rules.
struct BoardBattle {
    random::Sequence* sequence = nullptr;
    // The weights of tile types 1 to 5; empty: the constants' default `swapPercent`.
    std::function<std::array<double, 5>()> getSwapPercent;
    // Called by `checkMove` after the burst's removal, with the burst marks in board order; it
    // pushes the burst's commands and hurts the acting team. Empty: nothing happens.
    std::function<void(const std::vector<burstMark>& marks)> noMoveBurst;
    // The battle's own switch for stored presentation (the play list's `storePresentation`):
    // while it is off no scene will play a removal or take a touch, so `removeList` and `move`,
    // which only the battle scene's animations read, are left empty, and a fill leaves the link
    // weights (`connectItem`, `connectWeight`), which only the touch reads, as they were. Null:
    // the lists are always made and the weights counted.
    const bool* storePresentation = nullptr;
};

// Whether a scene may play the battle of `bf` (see `storePresentation`).
inline bool scenePlays(const BoardBattle& bf) {
    return bf.storePresentation == nullptr || *bf.storePresentation;
}

// One draw from `from` to `to` on the battle's sequence. A battle without a sequence prints an
// error and gives `from`.
int64_t draw(BoardBattle& bf, int64_t from, int64_t to);
// The weights of tile types 1 to 5 for a fill.
std::array<double, 5> swapPercentOf(const BoardBattle& bf);

// ---- The board ---------------------------------------------------------------------------------

// Builds a fresh board that holds at least one possible link.
void reSetData(BoardBattle& bf, swapData& data);
// Builds a fresh board once, without the link guarantee.
void initData(BoardBattle& bf, swapData& data);
cell initCell(int row, int col);

// The tile at (row, col), or nullptr when the position is not on the board. Inline: the board's
// searches ask it for every neighbour they look at.
inline const cell* getCell(const swapData& data, int row, int col) {
    if (row < 1 || row > static_cast<int>(data.list.size())) return nullptr;
    const swapRow& r = data.list[static_cast<size_t>(row - 1)];
    if (col < r.min || col > r.max) return nullptr;
    const auto index = static_cast<size_t>(col - r.min);
    return index < r.list.size() ? &r.list[index] : nullptr;
}
inline cell* getCell(swapData& data, int row, int col) {
    return const_cast<cell*>(getCell(static_cast<const swapData&>(data), row, col));
}
inline cell* getCell(swapData& data, Pos p) { return getCell(data, p.row, p.col); }
inline const cell* getCell(const swapData& data, Pos p) { return getCell(data, p.row, p.col); }

std::vector<Pos> getNeighboursList(const swapData& data, const cell& tile);
void initNeighbours(swapData& data);

// ---- The link rule -----------------------------------------------------------------------------

bool useJudge(int type1, int type2);
bool connectCheck(const cell& a, const cell& b);
// Checks a link path from outside (a player, a partner, a journal row, a battle-server request)
// before anything changes: an empty path is valid (it is the "no link" move); otherwise the path
// must have at least `minConnect` and at most 33 tiles, hold no tile twice, and be a chain of
// tiles on the board each of which may follow the one before. A refusal prints its reason.
bool connectListJuege(const swapData& data, const Path& path);
// The same check, printing nothing: why the path is refused, or nothing when it is sound.
std::optional<std::string> linkPathRefusal(const swapData& data, const Path& path);

// ---- Removal -----------------------------------------------------------------------------------

enum class swapOutcome {
    tooShort,  // fewer than 3 positions, nothing changed ("nothing" answered)
    refused,   // the path failed `connectListJuege`, nothing changed (false answered)
    removed,   // the tiles went and the board refilled; `types` holds them
};
struct swapResult {
    swapOutcome outcome = swapOutcome::tooShort;
    std::vector<typeEntry> types;  // one per removed tile in the given order, wildcards resolved
};

// Removes the tiles at `positions`, closes the gaps towards each row's highest column and refills.
// With `noJudge` (skills, the no-move burst) any set of tiles goes, even none; forced positions
// that are not on the board are skipped with a printed error. Without it the path is checked as
// `connectListJuege` checks it, unless it is `data._checkedPath`. `removeList` and `move` are
// made only when `bf` stores presentation.
swapResult swapAction(BoardBattle& bf, swapData& data, const Path& positions, bool noJudge);

// The wildcard resolution of a removal's type list, in place (exposed for the link rules' tests).
void resolveWildcards(std::vector<typeEntry>& types);

// ---- Move test and link weights ----------------------------------------------------------------

bool lineJudge(swapData& data, bool scanAll);
void countAllConnect(swapData& data);
// The types that occur at least twice around (row, col), in rising type order.
std::vector<int> pointJudge(const swapData& data, int row, int col);

// The no-move rule: true when a link is possible; otherwise bursts the marks and, if still
// needed, rebuilds the board and answers false.
bool checkMove(BoardBattle& bf, swapData& data);

// ---- Board-changing operations (skills, buffs, a tutorial step) --------------------------------

void typeToType(swapData& data, const TypeSet& types, int toType);
// Removes every tile of the listed types from the board as a forced removal; answers their number.
int typeBlow(BoardBattle& bf, swapData& data, const TypeSet& types);
void allToType(BoardBattle& bf, swapData& data, int type);
void blow(BoardBattle& bf, swapData& data, Pos pos, const std::vector<int>& directions);
void selectChange(BoardBattle& bf, swapData& data, Pos pos, const std::vector<int>& directions,
                  int type);
std::optional<Pos> markOne(BoardBattle& bf, swapData& data, bool ice, double atk);
void changeToColor(BoardBattle& bf, swapData& data);
void unMark(swapData& data);

// ---- Bomb preview ------------------------------------------------------------------------------

struct bombResult {
    std::vector<Pos> tiles;       // the blasted positions, in blast order (path bombs excluded)
    std::set<int> blasted;        // every blasted position by Offset, path bombs included
    std::vector<usedBomb> bombs;  // the used bombs, wave by wave
    std::map<int, std::vector<bombAnim>> anims;  // per bomb id, the non-bomb tiles it blasts
};
bombResult getBombResult(const swapData& data, const Path& path);
std::vector<Pos> getBombEffectList(int row, int col, int roate);

// ---- The computer's path search ----------------------------------------------------------------

using scoreFunc = std::function<double(const std::vector<pathTile>& path)>;
// Shuffles a group's copy in place before its longest path is searched.
using pathShuffle = std::function<void(std::vector<Pos>& tiles)>;

// The shuffle with the system's random generator: for each index i a uniform index r from 1 to
// the size, the two swapped when they differ.
void systemShuffle(std::vector<Pos>& tiles);
// The same shuffle drawing from a generator of its own, seeded by the numbers given (a battle's
// start sequence): two shuffles made from the same numbers draw alike, and neither touches the
// battle's own sequence.
pathShuffle seededShuffle(const std::vector<int64_t>& seed);

// The best link found for the computer or auto play; empty when no group gives a path of 3.
// An empty `shuffle` means `systemShuffle`.
std::vector<pathTile> pvpCpuBestPath(swapData& data, const scoreFunc& score,
                                     const pathShuffle& shuffle = {});
// The groups of linkable tiles in discovery order (each tile's `groupSelected` is its number).
std::vector<std::vector<Pos>> getGroupList(swapData& data);
Path selectLongestPath(const swapData& data, const std::vector<Pos>& group,
                       const pathShuffle& shuffle = {});
void extensionPath(const swapData& data, const std::vector<Pos>& group, Path& path);

}  // namespace battle::swapLogic
