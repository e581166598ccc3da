// The tile producer; see swapProducer.h. Owns no state: everything lives in the board record.
#include "battle/swapProducer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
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

// swapLogic::draw without the call (the same draw): a fill draws a few dozen times besides its
// candidates.
inline int64_t drawOn(BoardBattle& bf, int64_t from, int64_t to) {
    return bf.sequence != nullptr ? random::getRandom(*bf.sequence, from, to)
                                  : swapLogic::draw(bf, from, to);
}

constexpr int weightCount = 5;  // tile types 1 to 5; wildcards are never drawn by weight
static_assert(swapLogic::producerTable::most >= weightCount, "every fill's entries fit the table");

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
    // By row 1 to 7: the index of its first tile, its first column and its number of tiles; a
    // row's indices follow its columns one by one (`rowsInOrder`).
    std::array<int, 8> rowFirst{};
    std::array<int, 8> rowMin{};
    std::array<size_t, 8> rowLength{};
    bool rowsInOrder = true;
    // Each tile's neighbours on the next higher indices are those at index + 1, + 5 and + 6 (the
    // same row, and the next row's two), and the lower ones the reverse: by each of
    // `linkShifts`, the tiles whose tile at that many indices on is their neighbour. Then the link
    // weights are found for all tiles at once on bit sets shifted by these.
    std::array<uint64_t, 3> nextByShift{};
    bool neighboursByShifts = false;
    // By k, the tiles whose tile 2^k indices on lies in the same row; `rowsByShifts`: the
    // neighbours 1 index on are exactly those, the ones 5 and 6 on lie in other rows and no row is
    // longer than 16 tiles, so the vacant groups are found on bit sets too.
    std::array<uint64_t, 4> onInRow{};
    bool rowsByShifts = false;
    // On a layout of `neighboursByShifts`, by tile and by which of its neighbours at -6, -5, -1,
    // +1, +5 and +6 indices on are taken (bit 0 to 5, `nearCode`): the first taken one in
    // direction order, -1 for none.
    std::array<std::array<int8_t, 64>, 64> firstInOrder{};
};

constexpr std::array<unsigned, 3> linkShifts{1, 5, 6};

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
    for (const conf::Cell& c : conf::boardCells()) {
        if (c.row < 1 || c.row >= static_cast<int>(l.rowTiles.size())) {
            l.rowsInOrder = false;
            continue;
        }
        const auto row = static_cast<size_t>(c.row);
        const int index = l.indexByOffset[slot(c.row, c.col)];
        if (l.rowLength[row] == 0) {
            l.rowFirst[row] = index;
            l.rowMin[row] = c.col;
        }
        const auto along = static_cast<size_t>(index - l.rowFirst[row]);
        if (c.col - l.rowMin[row] != index - l.rowFirst[row] || along != l.rowLength[row])
            l.rowsInOrder = false;
        ++l.rowLength[row];
    }
    for (size_t index = 0; index < static_cast<size_t>(l.count); ++index)
        for (size_t d = 0; d < linkShifts.size(); ++d)
            if (index + linkShifts[d] < 64 && (l.neighbours[index] >> (index + linkShifts[d]) & 1))
                l.nextByShift[d] |= uint64_t{1} << index;
    l.neighboursByShifts = true;
    for (size_t index = 0; index < static_cast<size_t>(l.count); ++index) {
        uint64_t near = 0;
        for (size_t d = 0; d < linkShifts.size(); ++d) {
            const uint64_t bit = uint64_t{1} << index;
            near |= (l.nextByShift[d] & bit) << linkShifts[d];
            near |= ((l.nextByShift[d] << linkShifts[d]) & bit) >> linkShifts[d];
        }
        if (near != l.neighbours[index]) l.neighboursByShifts = false;
    }
    l.rowsByShifts = l.neighboursByShifts && l.rowsInOrder;
    for (size_t index = 0; index < static_cast<size_t>(l.count); ++index) {
        for (size_t k = 0; k < l.onInRow.size(); ++k) {
            const size_t on = index + (size_t{1} << k);
            if (on < static_cast<size_t>(l.count) && l.place[on].row == l.place[index].row)
                l.onInRow[k] |= uint64_t{1} << index;
        }
        for (size_t d = 1; d < linkShifts.size(); ++d)
            if ((l.nextByShift[d] >> index & 1) &&
                l.place[index + linkShifts[d]].row == l.place[index].row)
                l.rowsByShifts = false;
    }
    for (const size_t length : l.rowLength)
        if (length > 16) l.rowsByShifts = false;
    if (l.nextByShift[0] != l.onInRow[0]) l.rowsByShifts = false;
    constexpr std::array<int, 6> offsets{-6, -5, -1, 1, 5, 6};
    for (size_t index = 0; index < static_cast<size_t>(l.count); ++index) {
        for (size_t code = 0; code < 64; ++code) {
            int8_t first = -1;
            for (const int8_t n : l.neighbourOrder[index]) {
                if (n < 0) break;
                const int offset = n - static_cast<int>(index);
                const auto at = std::find(offsets.begin(), offsets.end(), offset);
                if (at != offsets.end() && (code >> (at - offsets.begin()) & 1) != 0) {
                    first = n;
                    break;
                }
            }
            l.firstInOrder[index][code] = first;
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

size_t lowestIndex(uint64_t tiles) { return static_cast<size_t>(std::countr_zero(tiles)); }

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

GroupCounts countOne(uint64_t group) {
    const int size = std::popcount(group);
    return {1, size == 2 ? 1 : 0, size >= 3 ? 1 : 0};
}

// The same three counts packed in one number (groups + twos x 64 + threes x 2048) for the fill on
// bit sets: a candidate's counts are then the board's plus its change in one addition, and the
// packed number indexes one table of the score's parts. A change may be negative in any part;
// the sum is still the exact packed number of the board's counts, and only a whole board's counts
// are read apart: on the board of the constants there are fewer than 64 groups and 32 twos.
struct PackedCounts {
    int32_t packed = 0;
};

constexpr int32_t packedTwo = 64;
constexpr int32_t packedThree = 2048;
static_assert(swapLogic::tileCount < packedTwo &&
              swapLogic::tileCount / 2 < packedThree / packedTwo);

PackedCounts& operator+=(PackedCounts& sum, PackedCounts more) {
    sum.packed += more.packed;
    return sum;
}

PackedCounts& operator-=(PackedCounts& sum, PackedCounts less) {
    sum.packed -= less.packed;
    return sum;
}

// One group by its size, 1 to 64 tiles.
constexpr std::array<int32_t, 65> packedBySize = [] {
    std::array<int32_t, 65> counts{};
    for (size_t size = 1; size < counts.size(); ++size)
        counts[size] = 1 + (size == 2 ? packedTwo : 0) + (size >= 3 ? packedThree : 0);
    return counts;
}();

PackedCounts groupOfSize(int size) { return {packedBySize[static_cast<size_t>(size)]}; }

PackedCounts packedOne(uint64_t group) { return groupOfSize(std::popcount(group)); }

// The group of `seed` within `tiles` (which hold it).
uint64_t groupOf(uint64_t seed, uint64_t tiles) {
    const Layout& l = layout();
    uint64_t group = seed;
    uint64_t frontier = seed;
    while (frontier != 0) {
        uint64_t reach = 0;
        for (uint64_t f = frontier; f != 0; f &= f - 1) reach |= l.neighbours[lowestIndex(f)];
        frontier = reach & tiles & ~group;
        group |= frontier;
    }
    return group;
}

// The groups of the tiles of one type.
GroupCounts countGroups(uint64_t rest) {
    GroupCounts counts;
    while (rest != 0) {
        const uint64_t group = groupOf(rest & (~rest + 1), rest);
        rest &= ~group;
        counts += countOne(group);
    }
    return counts;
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

// The weight share of a candidate: the entry's normalized weight, or the mean of both entries'.
double shareOf(const popEntry& entry1, const popEntry* entry2) {
    return entry2 == nullptr ? entry1.probabilityNormal
                             : (entry1.probabilityNormal + entry2->probabilityNormal) / 2;
}

// The top of the random part's draw (from 0) for a share.
int64_t drawTopOf(double share) { return static_cast<int64_t>(std::ceil(share * 5 * 101)); }

// The random part of a score for the drawn number `drawn` and the weight share `p`.
double randomPartOf(int64_t drawn, double p) {
    return std::floor(static_cast<double>(drawn * conf::goodRandomFactor) * p);
}

// The same part as a whole number, for a draw of 0 or more (whose part the conversion's truncation
// floors) and a part below `wholeRandomParts`, which the fill on bit sets checks for every share.
constexpr int32_t wholeRandomParts = 1024;
int32_t wholeRandomPartOf(int64_t drawn, double p) {
    return static_cast<int32_t>(static_cast<double>(drawn * conf::goodRandomFactor) * p);
}

// One target's part of a score: how close `count` comes to `target`, out of `width`.
double targetPart(int count, int target, int factor, double width) {
    const double closeness = width - std::fabs(count - target);
    return closeness > 0 ? closeness * 100 * factor / width : 0;
}

// The target parts of the fill on bit sets for a board of `n` tiles by a board's packed counts:
// the groups' part plus the twos' part plus the threes' part, summed as the score sums them. The
// fill on bit sets takes only the layout's tiles, so a board has fewer than 16 groups of three
// and its packed counts, masked with `packedMask`, are their own index.
constexpr size_t packedThreesHeld = 16;
constexpr uint32_t packedMask = packedThreesHeld * packedThree - 1;
static_assert(swapLogic::tileCount / 3 < packedThreesHeld);

// The parts are kept as their whole numbers: a score is the floor of the part plus a whole random
// part, and for a part s from 0 to 1024 whose fraction leaves at least 2^-40 below the next whole
// number, s plus any whole number below 1024 rounds to a sum below that next whole number (the
// doubles there lie 2^-42 apart), so the score is the whole part plus the random part, with no
// floating-point sum per candidate. A part that does not leave the margin (a sum that should be
// whole and came out just below) is only in the table for counts no board of the layout reaches;
// should a reachable one miss it, `whole` is false and the fill takes the tile records.
struct TargetParts {
    std::array<int32_t, packedThreesHeld * packedThree> byCounts;
    bool whole = false;
};

bool keepsWholePart(double part) {
    return part >= 0 && part < wholeRandomParts && part - std::trunc(part) <= 1 - 0x1p-40;
}

void makeTargetParts(TargetParts& parts, double n) {
    const int tiles = layout().count;
    parts.whole = true;
    std::array<double, packedThree> groupsAndTwos{};
    for (size_t index = 0; index < groupsAndTwos.size(); ++index) {
        const int groups = static_cast<int>(index) % packedTwo;
        const int twos = static_cast<int>(index) / packedTwo;
        double s = 0;
        s += targetPart(groups, conf::goodGroupCount, conf::goodGroupCountFactor, n);
        s += targetPart(twos, conf::goodTwoCount, conf::goodTwoCountFactor, n / 2);
        groupsAndTwos[index] = s;
    }
    for (size_t threes = 0; threes < packedThreesHeld; ++threes) {
        const double part = targetPart(static_cast<int>(threes), conf::goodThreeCount,
                                       conf::goodThreeCountFactor, n / 3);
        for (size_t index = 0; index < groupsAndTwos.size(); ++index) {
            const double sum = groupsAndTwos[index] + part;
            const bool kept = keepsWholePart(sum);
            parts.byCounts[threes * packedThree + index] = kept ? static_cast<int32_t>(sum) : 0;
            const int groups = static_cast<int>(index) % packedTwo;
            const int twos = static_cast<int>(index) / packedTwo;
            const bool reached =
                groups <= tiles && twos * 2 <= tiles && static_cast<int>(threes) * 3 <= tiles;
            if (reached && !kept) parts.whole = false;
        }
    }
}

// The score of a board with these group counts; the only draw is the random part's.
int64_t scoreOf(BoardBattle& bf, const swapData& data, const GroupCounts& counts,
                const popEntry& entry1, const popEntry* entry2) {
    if (counts.threes == 0 || weightless(entry1, entry2)) return lowestScore;
    const double p = shareOf(entry1, entry2);

    const double n = static_cast<double>(data._rows) * data._columns;
    double s = 0;
    if (n > 0) {
        // A part that is not above 0 adds 0, which leaves the sum as it is.
        s += targetPart(counts.groups, conf::goodGroupCount, conf::goodGroupCountFactor, n);
        s += targetPart(counts.twos, conf::goodTwoCount, conf::goodTwoCountFactor, n / 2);
        s += targetPart(counts.threes, conf::goodThreeCount, conf::goodThreeCountFactor, n / 3);
    } else {
        print("tile producer: the board has no rows or columns; only the random part scores");
    }
    const int64_t top = drawTopOf(p);
    const double randomPart = randomPartOf(swapLogic::draw(bf, 0, top), p);
    return static_cast<int64_t>(std::floor(s + randomPart));
}

// By eight bits, the same bits one to a byte: bit k in the lowest bit of byte k.
constexpr std::array<uint64_t, 256> bitsToBytes = [] {
    std::array<uint64_t, 256> bytes{};
    for (size_t bits = 0; bits < bytes.size(); ++bits)
        for (size_t k = 0; k < 8; ++k) bytes[bits] |= uint64_t{bits >> k & 1} << (8 * k);
    return bytes;
}();

// A tile's link count and weight as they lie in its record, side by side, by the tile's code of
// `linkWeightsByShifts` (the count in the low three bits, the weight in the next two): a tile's
// two fields are then written by one copy of eight bytes.
struct linkFields {
    int connectItem = 0;
    int connectWeight = 0;
};
static_assert(offsetof(cell, connectWeight) == offsetof(cell, connectItem) + sizeof(int) &&
                  sizeof(linkFields) == 2 * sizeof(int),
              "the two fields lie side by side in the tile record");
constexpr std::array<linkFields, 32> linkFieldsByCode = [] {
    std::array<linkFields, 32> fields{};
    for (size_t code = 0; code < fields.size(); ++code)
        fields[code] = {static_cast<int>(code & 7), static_cast<int>(code >> 3 & 3)};
    return fields;
}();

// The link weights of every tile at once, on a layout whose neighbours lie at `linkShifts`: the
// links of each shift in one set, their count per tile in three bit planes, and the tiles that
// link with two or more and those that link with one of them in two more.
void linkWeightsByShifts(const std::array<cell*, 64>& tiles, const TypeSets& sets, uint64_t empty) {
    const Layout& l = layout();
    const uint64_t wild = sets[static_cast<size_t>(wildcardType)];
    // By shift: the tiles that link with their neighbour that many indices on (the same type,
    // both empty, or either a wildcard).
    // Two tiles of a type are those with a type whose three bits (one set per bit, over the sets
    // of the types with that bit) agree: three comparisons a shift instead of one per set.
    static_assert(typeSlots == 8, "a type is three bits");
    uint64_t typed = 0;
    std::array<uint64_t, 3> typeBits{};
    for (size_t type = 0; type < sets.size(); ++type) {
        typed |= sets[type];
        for (size_t bit = 0; bit < typeBits.size(); ++bit)
            typeBits[bit] |= (type >> bit & 1) != 0 ? sets[type] : 0;
    }
    std::array<uint64_t, linkShifts.size()> linkNext{};
    for (size_t d = 0; d < linkShifts.size(); ++d) {
        const unsigned shift = linkShifts[d];
        uint64_t differ = 0;
        for (const uint64_t bits : typeBits) differ |= bits ^ (bits >> shift);
        const uint64_t same = (typed & (typed >> shift) & ~differ) | (empty & (empty >> shift));
        linkNext[d] = l.nextByShift[d] & (same | wild | (wild >> shift));
    }
    // Each tile's six possible links, added in two full adders and a sum of their carries.
    const uint64_t up1 = linkNext[0], up2 = linkNext[1], up3 = linkNext[2];
    const uint64_t down1 = up1 << linkShifts[0], down2 = up2 << linkShifts[1],
                   down3 = up3 << linkShifts[2];
    const uint64_t upOnes = up1 ^ up2 ^ up3;
    const uint64_t upTwos = (up1 & up2) | (up3 & (up1 ^ up2));
    const uint64_t downOnes = down1 ^ down2 ^ down3;
    const uint64_t downTwos = (down1 & down2) | (down3 & (down1 ^ down2));
    const uint64_t ones = upOnes ^ downOnes;
    const uint64_t carry = upOnes & downOnes;
    const uint64_t twos = upTwos ^ downTwos ^ carry;
    const uint64_t fours = (upTwos & downTwos) | (carry & (upTwos ^ downTwos));
    const uint64_t many = twos | fours;  // the tiles that link with two or more
    uint64_t leaning = 0;                // the tiles that link with one of `many`
    for (size_t d = 0; d < linkShifts.size(); ++d)
        leaning |=
            (linkNext[d] & (many >> linkShifts[d])) | ((linkNext[d] & many) << linkShifts[d]);
    // Two or more links: 1; else 2 when a partner links with two or more.
    const uint64_t weightTwo = leaning & ~many;
    // Eight tiles at a time, each tile's count and weight in a byte of its own: the count in the
    // low three bits, the weight in the next two.
    const auto count = static_cast<size_t>(l.count);
    const auto codesOf = [&](size_t first) {
        const auto bytesOf = [first](uint64_t plane) { return bitsToBytes[plane >> first & 0xff]; };
        return bytesOf(ones) | bytesOf(twos) << 1 | bytesOf(fours) << 2 | bytesOf(many) << 3 |
               bytesOf(weightTwo) << 4;
    };
    const auto write = [&](size_t index, uint64_t code) {
        auto* const fields =
            reinterpret_cast<unsigned char*>(tiles[index]) + offsetof(cell, connectItem);
        std::memcpy(fields, &linkFieldsByCode[code & 31], sizeof(linkFields));
    };
    // The full groups of eight laid out in full, without a loop's count and test per tile.
    size_t first = 0;
    for (; first + 8 <= count; first += 8) {
        const uint64_t codes = codesOf(first);
#pragma GCC unroll 8
        for (size_t k = 0; k < 8; ++k) write(first + k, codes >> (8 * k));
    }
    if (first < count) {
        uint64_t codes = codesOf(first);
        for (size_t index = first; index < count; ++index, codes >>= 8) write(index, codes);
    }
}

// The tiles' link weights from bit sets of the board (`tiles` by index, each set; every tile of
// the layout is in exactly one of `sets` and `empty`, the set of its record's type).
void linkWeights(const std::array<cell*, 64>& tiles, const TypeSets& sets, uint64_t empty) {
    const Layout& l = layout();
    if (l.neighboursByShifts) {
        linkWeightsByShifts(tiles, sets, empty);
        return;
    }
    // The tiles a tile of each type links with: its own type and wildcards; a wildcard links with
    // every tile, an empty tile with empty tiles and wildcards. By type + 1: empty tiles first,
    // and none for a type past the sets (which no caller hands in).
    uint64_t all = empty;
    for (const uint64_t set : sets) all |= set;
    const uint64_t wild = sets[static_cast<size_t>(wildcardType)];
    constexpr uint32_t pastSets = typeSlots + 1;
    std::array<uint64_t, pastSets + 1> linksOf{};
    linksOf[0] = empty | wild;
    for (size_t type = 0; type < sets.size(); ++type)
        linksOf[type + 1] = type == static_cast<size_t>(wildcardType) ? all : sets[type] | wild;
    // The links are found tile by tile in one loop of the layout's length, and the records
    // written without a branch on the counts: loops over each type's tiles end at counts that
    // follow no pattern a branch could learn, and so does a choice by the counts.
    const auto count = static_cast<size_t>(l.count);
    std::array<uint64_t, 64> linked;  // written for every tile before it is read
    uint64_t many = 0;                // the tiles that link with two or more
    for (size_t index = 0; index < count; ++index) {
        const uint32_t kind =
            std::min(static_cast<uint32_t>(tiles[index]->type) + 1, pastSets);  // empty: 0
        const uint64_t near = l.neighbours[index] & linksOf[kind];
        linked[index] = near;
        many |= static_cast<uint64_t>(std::popcount(near) >= 2) << index;
    }
    for (size_t index = 0; index < count; ++index) {
        cell& tile = *tiles[index];
        const uint64_t near = linked[index];
        const int links = std::popcount(near);
        tile.connectItem = links;
        // Two or more links: 1; one link: 2 when its partner links with two or more (a tile
        // without a link has no partner). In masks: GCC made the choice a branch on the number
        // of links, which follows no pattern.
        const int several = links >= 2 ? 1 : 0;
        const int leaning = (near & many) != 0 ? 2 : 0;
        tile.connectWeight = several | (leaning & (several - 1));
    }
}

int bonusCountFor(BoardBattle& bf, int count) {
    if (count > conf::bonusChainCellMax) return 0;
    if (count < conf::bonusChainCellMin)
        return static_cast<int>(drawOn(bf, 1, conf::bonusChainCellMin - count + 1));
    return drawOn(bf, 1, 100) < conf::bonusChainCellCreateRate ? 1 : 0;
}

int wildcardCountFor(BoardBattle& bf, int count) {
    if (count >= conf::specialChainCellMax) return 0;
    if (count < conf::specialChainCellMin)
        return static_cast<int>(drawOn(bf, 1, conf::specialChainCellMin - count + 1));
    return drawOn(bf, 1, 100) < conf::sepcialChainCellCreateRate ? 1 : 0;
}

// Shuffles the new tiles and turns the first of them into bonus tiles, then wildcards.
void placeBonusAndWildcards(BoardBattle& bf, swapData& data, int bonus, int wildcards) {
    if (bonus <= 0 && wildcards <= 0) return;
    shuffle(bf, data._created);
    for (const Pos& p : data._created) {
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

}  // namespace

bool countAllConnectOnSets(swapData& data) {
    const Layout& l = layout();
    std::array<cell*, 64> tiles{};
    TypeSets sets{};
    uint64_t empty = 0;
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
            if (tile.type == emptyType)
                empty |= bit;
            else
                sets[static_cast<size_t>(tile.type)] |= bit;
        }
    }
    if (count != l.count) return false;
    linkWeights(tiles, sets, empty);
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

namespace {

bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// True when the weight entries are, bit for bit, the ones the kept table was made from, and these
// are their weights: the table is only made from entries this file set from their weights, so
// setting them again would give the same bits.
bool entriesStand(const swapData& data, const std::array<double, weightCount>& weights) {
    const swapLogic::producerTable& table = data._table;
    constexpr auto count = static_cast<size_t>(weightCount);
    if (table.entries != count || data.popCell.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const popEntry& now = data.popCell[i];
        const popEntry& made = table.madeFrom[i];
        if (now.cellValue != static_cast<int>(i) + 1 || made.cellValue != now.cellValue ||
            !sameBits(now.probability, weights[i]) || !sameBits(made.probability, weights[i]) ||
            !sameBits(now.probabilityNormal, made.probabilityNormal))
            return false;
    }
    return true;
}

// The weights a fill uses: the battle's, with one that is negative, infinite or not a number
// taken as 0 (and printed). Out of the fill's own code: it runs only when the weights differ from
// the kept table's.
[[gnu::noinline]] std::array<double, weightCount> checkedWeights(
    const std::array<double, 5>& given) {
    std::array<double, weightCount> weights{};
    for (int type = 1; type <= weightCount; ++type) {
        double weight = given[static_cast<size_t>(type - 1)];
        if (!(weight >= 0) || std::isinf(weight)) {  // negative, infinite or not a number
            print("tile producer: weight " + std::to_string(weight) + " of type " +
                  std::to_string(type) + " is not a non-negative number; 0 is used");
            weight = 0;
        }
        weights[static_cast<size_t>(type - 1)] = weight;
    }
    return weights;
}

// Sets the weight entries from the battle's weights; true when they stand as the kept table's
// (then they are left as they are: the sums are made once per change of the weights).
bool refreshPopCell(const BoardBattle& bf, swapData& data) {
    const std::array<double, 5> given = swapLogic::swapPercentOf(bf);
    // The kept table's weights are checked ones, so weights of the same bits are sound and
    // need no check (nearly every fill: the weights change with link passives and buffs).
    static_assert(weightCount == 5, "the battle's weights are the fill's entries");
    if (entriesStand(data, given)) return true;
    const std::array<double, weightCount> weights = checkedWeights(given);
    if (entriesStand(data, weights)) return true;
    data.popCell.resize(weightCount);
    for (int type = 1; type <= weightCount; ++type)
        data.popCell[static_cast<size_t>(type - 1)] = {type, weights[static_cast<size_t>(type - 1)],
                                                       0};
    NormalizeProbability(data.popCell);
    return false;
}

}  // namespace

void updatePopCell(const BoardBattle& bf, swapData& data) { refreshPopCell(bf, data); }

namespace {

// ---- The fill on bit sets ------------------------------------------------------------------------
// On the board of the constants a fill keeps the board as bit sets with every same-type group
// labelled. A candidate changes only the groups of its own types that touch its tiles, so its
// counts are the board's plus that change, found from the labels without a search; the labels
// follow each step's tiles. Any other record takes the fill on the tile records.

struct FillBoard {
    TypeSets sets{};                        // the non-empty tiles, one set per type
    uint64_t vacant = 0;                    // the empty tiles
    // Read only where they were set (a fill makes one of these per call, so they stay unzeroed):
    std::array<cell*, 64> tiles;          // the tile records by index, every one of the layout's
    std::array<uint8_t, 64> label;        // by index of a non-empty tile: its group's label
    // By label (the index of one of its tiles, so two groups never share one): the group's tiles.
    std::array<uint64_t, 64> groupTiles;
    std::array<uint8_t, 64> groupType;  // by label: the group's tile type
    PackedCounts all;                       // the groups of every type together
    int bonusTiles = 0;                     // tiles with `streng` set, empty ones included
};

// A place as one number (row in the low half, column in the high half), for comparing both at
// once.
uint64_t placeWord(int row, int col) {
    return static_cast<uint32_t>(row) | uint64_t{static_cast<uint32_t>(col)} << 32;
}

// GCC's loop distribution (-O3) splits the tile loop below into three loops, one per kind of
// work, each with its own loop overhead; kept as one loop the read takes about a third fewer
// instructions. Other compilers read it as written.
#if defined(__GNUC__) && !defined(__clang__)
#define PRODUCER_ONE_TILE_LOOP [[gnu::optimize("no-tree-loop-distribution")]]
#else
#define PRODUCER_ONE_TILE_LOOP
#endif

// Reads the board; false when the record is not the board of the constants. A tile is read
// without a branch: a misplaced tile or a type outside the sets marks the row, which is refused
// once it is read.
PRODUCER_ONE_TILE_LOOP bool readBoard(swapData& data, FillBoard& board) {
    const Layout& l = layout();
    if (!l.rowsInOrder || data.list.size() != static_cast<size_t>(conf::swap::lineNum))
        return false;
    if (static_cast<double>(data._rows) * data._columns <= 0) return false;
    // By a tile's type + 1: the empty tiles first, then a set per type; the last gathers the
    // refused ones. (Sixteen of them, one by the low bits of the number, would save the clamp but
    // be cleared by a string store, which costs more than the clamps of a board.)
    static_assert(emptyType == -1);
    constexpr uint32_t refusedKind = typeSlots + 1;
    std::array<uint64_t, refusedKind + 1> kinds{};
    size_t count = 0;
    for (size_t i = 0; i < data.list.size(); ++i) {
        swapRow& r = data.list[i];
        const size_t row = i + 1;
        // The row holds the layout's columns, so the tile at k has the index first + k.
        if (row >= l.rowLength.size() || r.min != l.rowMin[row] ||
            r.list.size() != l.rowLength[row])
            return false;
        const auto first = static_cast<size_t>(l.rowFirst[row]);
        // The row's tiles through a plain pointer and the counts in locals: the stores below
        // could otherwise be taken for changes of the row's own list.
        cell* const tiles = r.list.data();
        const size_t length = r.list.size();
        // Where the layout has the row's tiles: from column `r.min` on, as checked above.
        const Pos* const places = &l.place[first];
        uint64_t misplaced = 0;
        uint64_t bit = uint64_t{1} << first;
        int bonus = 0;
        for (size_t k = 0; k < length; ++k) {
            cell& tile = tiles[k];
            misplaced |= placeWord(tile.row, tile.col) ^ placeWord(places[k].row, places[k].col);
            board.tiles[first + k] = &tile;
            bonus += tile.streng ? 1 : 0;
            const uint32_t kind = static_cast<uint32_t>(tile.type) + 1;  // an empty tile's is 0
            kinds[std::min(kind, refusedKind)] |= bit;
            bit <<= 1;
        }
        if (misplaced != 0) return false;
        board.bonusTiles += bonus;
        count += length;
    }
    if (kinds[refusedKind] != 0) return false;
    board.vacant = kinds[0];
    for (size_t type = 0; type < board.sets.size(); ++type) board.sets[type] = kinds[type + 1];
    return count == static_cast<size_t>(l.count);
}

// Labels the group of the lowest tile of `rest` (the tiles of type `type` not labelled yet) and
// answers it. The group is found as `groupOf` finds it, and every tile is labelled as it is reached
// from: each is on the frontier once, so the labels need no second walk over the group. Its label
// is its lowest tile, the one it starts from, as every lower tile of `rest` is in a labelled group.
uint64_t labelGroupFrom(FillBoard& board, uint64_t rest, size_t type) {
    const Layout& l = layout();
    const uint64_t seed = rest & (~rest + 1);
    const auto label = static_cast<uint8_t>(lowestIndex(seed));
    uint64_t group = seed;
    uint64_t frontier = seed;
    while (frontier != 0) {
        uint64_t reach = 0;
        for (uint64_t f = frontier; f != 0; f &= f - 1) {
            const size_t index = lowestIndex(f);
            board.label[index] = label;
            reach |= l.neighbours[index];
        }
        frontier = reach & rest & ~group;
        group |= frontier;
    }
    board.groupTiles[label] = group;
    board.groupType[label] = static_cast<uint8_t>(type);
    return group;
}

void labelGroups(FillBoard& board) {
    board.all = {};
    for (size_t type = 0; type < board.sets.size(); ++type) {
        for (uint64_t rest = board.sets[type]; rest != 0;) {
            const uint64_t group = labelGroupFrom(board, rest, type);
            rest &= ~group;
            board.all += packedOne(group);
        }
    }
}

// How the counts change when `first`, and `second` when not 0, take type `type`: the groups of
// that type they touch merge into theirs.
PackedCounts changeWith(const FillBoard& board, size_t type, uint64_t first, uint64_t second) {
    const Layout& l = layout();
    const uint64_t tiles = board.sets[type];
    PackedCounts change;
    uint64_t merged = 0;
    const auto merge = [&](uint64_t near) {
        for (near &= ~merged; near != 0;) {
            const uint64_t group = board.groupTiles[board.label[lowestIndex(near)]];
            merged |= group;
            near &= ~group;
            change -= packedOne(group);
        }
    };
    merge(l.neighbours[lowestIndex(first)] & tiles);
    uint64_t group = first | merged;
    if (second != 0) {
        const uint64_t near = l.neighbours[lowestIndex(second)];
        if ((near & group) != 0) {
            merge(near & tiles);
            group |= second | merged;
        } else {
            // Apart: the groups the second tile touches are not the first's.
            change += packedOne(group);
            const uint64_t before = merged;
            merge(near & tiles);
            group = second | (merged & ~before);
        }
    }
    change += packedOne(group);
    return change;
}

// Gives an empty tile its type and labels the group it joins; the counts are the caller's. The
// merged group keeps the label of the first group it touches, so only the tiles of the other
// groups and the new tile are labelled again.
void give(FillBoard& board, size_t index, int type) {
    const uint64_t tile = uint64_t{1} << index;
    const auto t = static_cast<size_t>(type);
    uint64_t near = layout().neighbours[index] & board.sets[t];
    board.sets[t] |= tile;
    board.vacant &= ~tile;
    board.tiles[index]->type = type;
    if (near == 0) {
        board.label[index] = static_cast<uint8_t>(index);
        board.groupTiles[index] = tile;
        board.groupType[index] = static_cast<uint8_t>(t);
        return;
    }
    const uint8_t kept = board.label[lowestIndex(near)];
    uint64_t group = board.groupTiles[kept];
    near &= ~group;
    uint64_t moved = tile;
    while (near != 0) {
        const uint64_t joined = board.groupTiles[board.label[lowestIndex(near)]];
        moved |= joined;
        near &= ~joined;
    }
    board.groupTiles[kept] = group | moved;
    for (; moved != 0; moved &= moved - 1) board.label[lowestIndex(moved)] = kept;
}

using swapLogic::producerTable;

// What every step of one fill shares: the weight entries' table (kept in the board record) and
// the target parts.
struct FillTables {
    const producerTable* shares = nullptr;
    const TargetParts* parts = nullptr;
    // For a board whose size is not the constants' (on the heap: the parts are large, and a fill
    // of the constants' board uses the ones made at start).
    std::unique_ptr<TargetParts> ownParts;
};

// One weight share and the numbers of its random part's draw.
struct producerShare {
    double p = 0;
    int64_t top = 0;          // the draw is from 0 to top
    uint64_t reciprocal = 0;  // 2^64 / range rounded up: the remainder without a division
    uint32_t range = 0;       // top + 1, when the draw takes the short path (`fits`)
    bool fits = false;
};

// The share of `p`; `last` is the share made before it, whose reciprocal is taken again when the
// range is the same (equal weights give one range for every candidate).
producerShare shareFor(double p, const producerShare* last) {
    producerShare share;
    share.p = p;
    share.top = drawTopOf(p);
    share.fits = share.top >= 0 && share.top < int64_t{UINT32_MAX};
    if (share.fits) {
        share.range = static_cast<uint32_t>(share.top + 1);
        share.reciprocal = last != nullptr && last->fits && last->range == share.range
                               ? last->reciprocal
                               : UINT64_MAX / share.range + 1;
    }
    return share;
}

// The parts of the constants' board, made once when the program starts.
TargetParts constantsParts;
[[maybe_unused]] const bool constantsPartsMade =
    (makeTargetParts(constantsParts,
                     static_cast<double>(conf::swap::lineNum) * conf::swap::column),
     true);

bool sameEntry(const popEntry& a, const popEntry& b) {
    return a.cellValue == b.cellValue && a.probability == b.probability &&
           a.probabilityNormal == b.probabilityNormal;
}

bool madeFrom(const producerTable& table, const std::vector<popEntry>& entries) {
    if (table.entries == 0 || table.entries != entries.size()) return false;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!sameEntry(table.madeFrom[i], entries[i])) return false;
    return true;
}

// False, with the table left unmade, when the weight entries do not fit the bit sets or a random
// part could reach `wholeRandomParts`.
bool makeTable(const std::vector<popEntry>& entries, producerTable& table) {
    table.entries = 0;
    if (entries.empty() || entries.size() > table.type.size()) return false;
    const size_t count = entries.size();
    const producerShare* last = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const popEntry& e = entries[i];
        if (e.cellValue < 0 || e.cellValue >= typeSlots) return false;
        table.madeFrom[i] = e;
        table.type[i] = e.cellValue;
        table.weighted[i] = !weightless(e, nullptr);
    }
    table.weightedCount = 0;
    table.typeCount = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!table.weighted[i]) continue;
        table.weightedEntries[table.weightedCount++] = static_cast<uint8_t>(i);
        const auto type = static_cast<uint8_t>(table.type[i]);
        const auto held = table.weightedTypes.begin() + static_cast<ptrdiff_t>(table.typeCount);
        if (std::find(table.weightedTypes.begin(), held, type) == held)
            table.weightedTypes[table.typeCount++] = type;
    }
    // Entries i and j together at i x 8 + j; a pair's share is the mean of both weights: the same
    // number in either order, and an entry's own weight when it pairs with itself.
    std::array<producerShare, 64> shares;
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = 0; j <= i; ++j) {
            const popEntry* other = j == i ? nullptr : &entries[j];
            producerShare& share = shares[i * 8 + j];
            share = shareFor(shareOf(entries[i], other), last);
            last = &share;
            shares[j * 8 + i] = share;
        }
    }
    // The candidates in the order a step scores them.
    bool partsFit = true;
    const auto candidate = [&](size_t i, size_t j) {
        const producerShare& share = shares[i * 8 + j];
        table.shortPath = table.shortPath && share.fits;
        // A draw gives 0 to `top`, and its random part rises with it.
        partsFit = partsFit && randomPartOf(share.top, share.p) < wholeRandomParts;
        return swapLogic::producerCandidate{share.p, share.reciprocal, share.top, share.range,
                                            static_cast<uint8_t>(table.type[j])};
    };
    table.shortPath = true;
    for (size_t a = 0; a < table.weightedCount; ++a) {
        const size_t i = table.weightedEntries[a];
        table.alone[a] = candidate(i, i);
        for (size_t b = 0; b < table.weightedCount; ++b)
            table.pairs[a * table.weightedCount + b] = candidate(i, table.weightedEntries[b]);
    }
    if (!partsFit) return false;
    table.entries = count;
    return true;
}

// False when the weight entries do not fit the bit sets or the target parts are not kept as whole
// numbers. `entriesStand`: the entries are known to be the table's.
bool readTables(swapData& data, FillTables& tables, bool entriesStand) {
    if (!entriesStand && !madeFrom(data._table, data.popCell) &&
        !makeTable(data.popCell, data._table))
        return false;
    tables.shares = &data._table;
    const double n = static_cast<double>(data._rows) * data._columns;
    if (n == static_cast<double>(conf::swap::lineNum) * conf::swap::column) {
        tables.parts = &constantsParts;
    } else {
        tables.ownParts = std::make_unique<TargetParts>();
        makeTargetParts(*tables.ownParts, n);
        tables.parts = tables.ownParts.get();
    }
    return tables.parts->whole;
}

// Where one step's draws start. Nothing else draws between a step's candidates, so on the short
// path the step takes the numbers of all its draws at once and each remainder with the share's
// reciprocal; the numbers are getRandom's: the entry at (count - 1) mod length plus
// count x (count + 1), its remainder by the width of the range. A step with a number outside 32
// bits or a range that does not fit, a draw record, a count past 31 bits or an empty sequence
// takes getRandom for every draw.
struct StepDraws {
    random::Sequence* sequence = nullptr;
    const int64_t* numbers = nullptr;
    int64_t count = 0;  // the sequence's draw count, while `fast`
    uint32_t cursor = 0;
    uint32_t length = 0;
    bool fast = false;
};

StepDraws startDraws(BoardBattle& bf, int64_t most) {
    StepDraws draws;
    draws.sequence = bf.sequence;
    if (draws.sequence == nullptr) return draws;
    const random::Sequence& s = *draws.sequence;
    draws.fast = s.recodeFile.empty() && !s.sequence.empty() && s.sequence.size() <= UINT32_MAX &&
                 s.useCnt >= 0 && s.useCnt <= int64_t{INT32_MAX} - most;
    if (draws.fast) {
        draws.numbers = s.sequence.data();
        draws.length = static_cast<uint32_t>(s.sequence.size());
        // The count lies within 32 bits here, so the remainder takes a division of 32 bits.
        draws.cursor = static_cast<uint32_t>(s.useCnt) % draws.length;
        draws.count = s.useCnt;
    }
    return draws;
}

// How a step's candidates change the board's counts, by type: the change of giving a type to the
// first tile, to the second, and to both; `second` and `both` are read only for a step of two
// tiles.
struct StepChanges {
    std::array<int32_t, typeSlots> first;
    std::array<int32_t, typeSlots> second;
    std::array<int32_t, typeSlots> both;
};

// The change of the counts when `tiles` new tiles of a type join the groups `taken` sums (their
// sizes in the high half, their packed counts in the low half): those groups go and one group of
// all of them comes.
int32_t changeOfTaking(uint64_t tiles, uint64_t taken) {
    return packedBySize[tiles + (taken >> 32)] - static_cast<int32_t>(static_cast<uint32_t>(taken));
}

// Sets the step's changes (`first`, by index; `second` -1 for one tile) in one pass over the groups
// of any type that touch its tiles: each group is summed into its own type's slots, and that
// type's changes are set again from its sums, so the type's last group leaves them complete. The
// changes start as those of a type whose groups the tiles do not touch (the new tiles make a
// group of their own), which most types are: the types are not walked after the pass. The pass
// stops at the number of groups the tiles touch, mostly none or one, and a pass per type would
// stop at such a number five times a step, which no branch could learn.
void changesOfStep(const FillBoard& board, const producerTable& table, size_t first, int second,
                   StepChanges& change) {
    const Layout& l = layout();
    const uint64_t nearFirst = l.neighbours[first];
    const uint64_t nearSecond = second < 0 ? 0 : l.neighbours[static_cast<size_t>(second)];
    change.first.fill(packedBySize[1]);
    change.second.fill(packedBySize[1]);
    change.both.fill(packedBySize[2]);
    // By type, the groups taken in by the first tile, by the second and by both.
    std::array<uint64_t, typeSlots> takenFirst{};
    std::array<uint64_t, typeSlots> takenSecond{};
    std::array<uint64_t, typeSlots> takenBoth{};
    for (uint64_t near = (nearFirst | nearSecond) & ~board.vacant; near != 0;) {
        const uint8_t label = board.label[lowestIndex(near)];
        const uint64_t group = board.groupTiles[label];
        near &= ~group;
        const auto size = static_cast<uint64_t>(std::popcount(group));
        const uint64_t taken = size << 32 | static_cast<uint32_t>(packedBySize[size]);
        const size_t type = board.groupType[label];
        // In masks: whether a group touches one tile or both follows no pattern either.
        takenFirst[type] += taken & (0 - static_cast<uint64_t>((group & nearFirst) != 0));
        takenSecond[type] += taken & (0 - static_cast<uint64_t>((group & nearSecond) != 0));
        takenBoth[type] += taken;
        change.first[type] = changeOfTaking(1, takenFirst[type]);
        change.second[type] = changeOfTaking(1, takenSecond[type]);
        change.both[type] = changeOfTaking(2, takenBoth[type]);
    }
    if (second < 0) return;
    // Apart, the two tiles may make two groups (a vacant group's second tile is a neighbour of its
    // first, so this is for a board the layout would not give).
    const uint64_t secondTile = uint64_t{1} << second;
    if ((nearFirst & secondTile) != 0) return;
    for (size_t k = 0; k < table.typeCount; ++k) {
        const size_t t = table.weightedTypes[k];
        change.both[t] = changeWith(board, t, uint64_t{1} << first, secondTile).packed;
    }
}

struct StepChoice {
    int64_t best = lowestScore;
    size_t first = 0;  // places in `weightedEntries`, when a candidate scored
    size_t second = 0;
    int32_t counts = 0;  // the board's packed counts with the chosen candidate
    bool scored = false;
};

using swapLogic::producerCandidate;

// Scores the step's candidates in entry order (the first entry's, then the second's) and keeps
// the first of the highest score. A candidate without a group of three scores the lowest score
// without a draw; every other candidate draws, in the same order: `draws.next(candidate)` takes
// its draw and `draws.valueOf(candidate, taken)` gives the drawn number. Every drawn candidate is
// scored and the best kept by selects, without a branch on the score: whether a candidate beats
// the best follows no pattern a branch could learn, and a mispredicted branch costs more than the
// score's few operations (passing over a candidate whose highest draw could not win takes fewer
// instructions and more time).
// `boardHasThree`: the board before the step (`all`) holds a group of three, and so does every
// candidate's (groups only grow and merge), which then needs no look at its counts for a draw.
template <bool boardHasThree, class Draws>
StepChoice chooseStep(const producerTable& table, const TargetParts& parts, int32_t all,
                      StepChanges& change, bool two, Draws& draws) {
    StepChoice choice;
    static_assert(lowestScore >= INT32_MIN && lowestScore <= INT32_MAX);
    int32_t best = static_cast<int32_t>(choice.best);
    // The best candidate's places as a x 8 + b: one select a candidate instead of one per place
    // and its counts, which are found again for the chosen one only.
    size_t bestAt = 0;
    const auto consider = [&](int32_t counts, const producerCandidate& candidate, size_t a,
                              size_t b) {
        if (!boardHasThree && counts < packedThree) return;
        const int32_t whole = parts.byCounts[static_cast<uint32_t>(counts) & packedMask];
        const auto taken = draws.next(candidate);
        // A tie keeps the earlier candidate.
        const int32_t score =
            whole + wholeRandomPartOf(draws.valueOf(candidate, taken), candidate.p);
        const bool better = score > best;
        best = better ? score : best;
        bestAt = better ? a * 8 + b : bestAt;
    };
    const auto chosen = [&] {
        choice.scored = best > choice.best;
        choice.best = best;
        choice.first = bestAt / 8;
        choice.second = bestAt % 8;
        if (!choice.scored) return choice;
        const auto ti = static_cast<size_t>(table.alone[choice.first].secondType);
        const auto tj = static_cast<size_t>(table.alone[choice.second].secondType);
        choice.counts = all + (!two    ? change.first[ti]
                               : ti == tj ? change.both[ti]
                                          : change.first[ti] + change.second[tj]);
        return choice;
    };
    const size_t count = table.weightedCount;
    if (!two) {
        for (size_t a = 0; a < count; ++a) {
            const producerCandidate& candidate = table.alone[a];
            consider(all + change.first[candidate.secondType], candidate, a, 0);
        }
        return chosen();
    }
    // With the first tile of type ti, the second of the same type is the change of both: set in
    // place for the row and put back after it, without a copy of the row's changes.
    std::array<int32_t, typeSlots>& second = change.second;
    const auto startRow = [&](size_t ti) {
        const int32_t alone = second[ti];
        second[ti] = change.both[ti] - change.first[ti];
        return alone;
    };
    if (count == producerTable::most) {
        // Every type weighted, the usual case: rows of a known length, each laid out in full.
        constexpr size_t most = producerTable::most;
        for (size_t a = 0; a < most; ++a) {
            const auto ti = static_cast<size_t>(table.alone[a].secondType);
            const int32_t secondAlone = startRow(ti);
            const int32_t base = all + change.first[ti];
            const producerCandidate* const row = &table.pairs[a * most];
#pragma GCC unroll 5
            for (size_t b = 0; b < most; ++b)
                consider(base + second[row[b].secondType], row[b], a, b);
            second[ti] = secondAlone;
        }
        return chosen();
    }
    for (size_t a = 0; a < count; ++a) {
        const auto ti = static_cast<size_t>(table.alone[a].secondType);
        const int32_t secondAlone = startRow(ti);
        const int32_t base = all + change.first[ti];
        const producerCandidate* const row = &table.pairs[a * count];
        for (size_t b = 0; b < count; ++b) consider(base + second[row[b].secondType], row[b], a, b);
        second[ti] = secondAlone;
    }
    return chosen();
}

// The remainder of the short path: v (within 32 bits) by the candidate's range, with its
// reciprocal.
int64_t remainderOf(const producerCandidate& candidate, uint64_t v) {
    const uint64_t low = candidate.reciprocal * static_cast<uint32_t>(v);
    return static_cast<int64_t>((static_cast<unsigned __int128>(low) * candidate.range) >> 64);
}

// A step's draws on the short path. For the draw counts i = i0, i0 + 1, ..., the number is the
// entry plus i x (i + 1), which rises by 2 i + 2 a draw; the numbers' bits above the low 32 are
// gathered in `high` (any set: the short path does not hold). `Wraps`: the step may pass the
// sequence's end.
template <bool Wraps>
struct ShortDraws {
    const int64_t* entry;
    const int64_t* begin;
    const int64_t* end;
    uint64_t term;
    uint64_t rise;
    uint64_t high = 0;

    ShortDraws(const StepDraws& draws, uint64_t i0)
        : entry(draws.numbers + draws.cursor),
          begin(draws.numbers),
          end(draws.numbers + draws.length),
          term(i0 * (i0 + 1)),
          rise(2 * i0 + 2) {}

    uint64_t next(const producerCandidate&) {
        const uint64_t v = static_cast<uint64_t>(*entry) + term;
        term += rise;
        rise += 2;
        ++entry;
        if constexpr (Wraps) {
            if (entry == end) entry = begin;
        }
        high |= v;
        return v;
    }
    static int64_t valueOf(const producerCandidate& candidate, uint64_t v) {
        return remainderOf(candidate, v);
    }
    // The number of draws taken: `rise` grew by 2 at each.
    uint64_t drawn(uint64_t i0) const { return (rise - (2 * i0 + 2)) / 2; }
};

// A step's draws through getRandom, one at a time.
struct SequenceDraws {
    BoardBattle& bf;
    int64_t next(const producerCandidate& candidate) {
        return swapLogic::draw(bf, 0, candidate.top);
    }
    static int64_t valueOf(const producerCandidate&, int64_t drawn) { return drawn; }
};

// Chooses and gives the types of one step's tiles (by index; `second` -1 for one tile) in the
// order and with the draws of the fill on the tile records.
void stepOnSets(BoardBattle& bf, swapData& data, FillBoard& board, const FillTables& tables,
                size_t first, int second) {
    const producerTable& table = *tables.shares;
    const uint64_t firstTile = uint64_t{1} << first;
    const uint64_t secondTile = second < 0 ? 0 : uint64_t{1} << second;
    StepChanges change;
    changesOfStep(board, table, first, second, change);
    const int32_t all = board.all.packed;
    const bool two = secondTile != 0;
    const size_t most = two ? table.weightedCount * table.weightedCount : table.weightedCount;
    const auto scoreStep = [&](auto& step) {
        return all >= packedThree ? chooseStep<true>(table, *tables.parts, all, change, two, step)
                                  : chooseStep<false>(table, *tables.parts, all, change, two, step);
    };
    StepChoice choice;
    bool chosen = false;
    const StepDraws draws = startDraws(bf, static_cast<int64_t>(most));
    if (draws.fast && table.shortPath) {
        // Scored on the short path; should a number leave 32 bits (or fall below 0), the choice
        // is dropped and the step scored again through getRandom.
        const auto i0 = static_cast<uint64_t>(draws.count + 1);
        uint64_t drawn = 0;
        uint64_t high = 0;
        // The step's draws cannot pass the sequence's end when the most it can take fit before.
        if (draws.cursor + most <= draws.length) {
            ShortDraws<false> step(draws, i0);
            choice = scoreStep(step);
            drawn = step.drawn(i0);
            high = step.high;
        } else {
            ShortDraws<true> step(draws, i0);
            choice = scoreStep(step);
            drawn = step.drawn(i0);
            high = step.high;
        }
        if ((high >> 32) == 0) {
            draws.sequence->useCnt = draws.count + static_cast<int64_t>(drawn);
            chosen = true;
        }
    }
    if (!chosen) {
        SequenceDraws step{bf};
        choice = scoreStep(step);
    }
    data._bestScore = choice.best;
    // Without a scoring candidate the first entry's type goes in, its counts not yet known.
    const size_t firstEntry = choice.scored ? table.weightedEntries[choice.first] : 0;
    const size_t secondEntry = choice.scored ? table.weightedEntries[choice.second] : 0;
    const auto placeFirst = static_cast<size_t>(table.type[firstEntry]);
    if (!choice.scored) board.all += changeWith(board, placeFirst, firstTile, 0);
    give(board, first, table.type[firstEntry]);
    if (second >= 0) {
        const auto placeSecond = static_cast<size_t>(table.type[secondEntry]);
        if (!choice.scored) board.all += changeWith(board, placeSecond, secondTile, 0);
        give(board, static_cast<size_t>(second), table.type[secondEntry]);
    }
    if (choice.scored) board.all.packed = choice.counts;
}

// One row's vacant group, as `findVacantCellGroups` builds it: its first two tiles and its size.
struct VacantGroup {
    int first = -1;
    int second = -1;
    int size = 0;
};

// Which of the neighbours of `tile` at -6, -5, -1, +1, +5 and +6 indices on are in `near` (a set
// of its neighbours, on a layout of `neighboursByShifts`), as bits 0 to 5: turned so the tile
// sits at bit 6, they lie at bits 0, 1, 5, 7, 11 and 12.
size_t nearCode(uint64_t near, size_t tile) {
    const uint64_t w = std::rotr(near, static_cast<int>(tile) - 6);
    return static_cast<size_t>((w & 0x3) | (w >> 3 & 0x4) | (w >> 4 & 0x8) | (w >> 7 & 0x30));
}

// The second tile and size of the group of `head`, the last vacancy of its row, among `heads`,
// on a layout of `neighboursByShifts`. The second tile is the first of the joined ones in
// direction order, taken from a table: a search stops where no branch could learn.
void groupOfHead(const FillBoard& board, size_t head, uint64_t heads, VacantGroup& picked) {
    const Layout& l = layout();
    const auto row = static_cast<size_t>(l.place[head].row);
    const uint64_t joined = l.neighbours[head] & board.vacant & (l.rowTiles[row] | heads);
    picked.first = static_cast<int>(head);
    picked.second = l.firstInOrder[head][nearCode(joined, head)];
    picked.size = 1 + std::popcount(joined);
}

// `pickOnSets` on a layout of `rowsByShifts`, for every row at once: the rows' last vacancies
// (their heads), and those joined by a vacancy before them in their row or by a neighbouring
// head.
bool pickByShifts(BoardBattle& bf, const FillBoard& board, bool twoOrMore, VacantGroup& picked) {
    const Layout& l = layout();
    const uint64_t vacant = board.vacant;
    // The vacancies with one further on in their row, found over 1, 2, 4, 8 and 16 tiles on.
    uint64_t further = vacant >> 1 & l.onInRow[0];
    further |= further >> 1 & l.onInRow[0];
    further |= further >> 2 & l.onInRow[1];
    further |= further >> 4 & l.onInRow[2];
    further |= further >> 8 & l.onInRow[3];
    const uint64_t heads = vacant & ~further;
    uint64_t qualifying = heads;
    if (twoOrMore) {
        // A head's vacant neighbour in its own row can only be the tile before it.
        uint64_t joined = (vacant & l.onInRow[0]) << 1;
        for (size_t d = 1; d < linkShifts.size(); ++d)
            joined |= (l.nextByShift[d] & heads >> linkShifts[d]) |
                      (l.nextByShift[d] & heads) << linkShifts[d];
        qualifying &= joined;
    }
    if (qualifying == 0) return false;
    // The rows in board order, one draw when several qualify.
    const int count = std::popcount(qualifying);
    int64_t pick = count > 1 ? drawOn(bf, 1, count) : 1;
    if (pick < 1) return false;
    for (; pick > 1; --pick) qualifying &= qualifying - 1;
    if (qualifying == 0) return false;
    groupOfHead(board, lowestIndex(qualifying), heads, picked);
    return true;
}

// `pickOnSets` row by row, on a layout that is not of `rowsByShifts`. Out of the fill's own code:
// the registers it needs were otherwise saved and restored at every pick.
[[gnu::noinline]] bool pickByRows(BoardBattle& bf, const FillBoard& board, int minCount,
                                  VacantGroup& picked) {
    const Layout& l = layout();
    constexpr size_t rows = conf::swap::lineNum;
    static_assert(rows < 8);
    std::array<int, 8> heads;  // read only for the rows in `vacantRows`
    uint64_t headTiles = 0;
    uint32_t vacantRows = 0;  // by bit row
    for (size_t row = 1; row <= rows; ++row) {
        // Indices rise with the column along a row: the row's last vacancy is its highest bit.
        const uint64_t inRow = board.vacant & l.rowTiles[row];
        if (inRow == 0) continue;
        heads[row] = 63 - std::countl_zero(inRow);
        headTiles |= uint64_t{1} << heads[row];
        vacantRows |= uint32_t{1} << row;
    }
    // A row's group: its head and the head's vacant neighbours in the same row or heading theirs.
    const auto joined = [&](size_t row) {
        const auto head = static_cast<size_t>(heads[row]);
        return l.neighbours[head] & board.vacant & (l.rowTiles[row] | headTiles);
    };
    std::array<int, 8> sizes;  // read only for the rows in `qualifyingRows`
    uint32_t qualifyingRows = 0;
    int qualifying = 0;
    for (uint32_t left = vacantRows; left != 0; left &= left - 1) {
        const auto row = static_cast<size_t>(std::countr_zero(left));
        sizes[row] = 1 + std::popcount(joined(row));
        if (sizes[row] < minCount) continue;
        qualifyingRows |= uint32_t{1} << row;
        ++qualifying;
    }
    if (qualifying == 0) return false;
    // The rows in board order, one draw when several qualify.
    int64_t pick = qualifying > 1 ? drawOn(bf, 1, qualifying) : 1;
    uint32_t left = qualifyingRows;
    while (left != 0 && --pick != 0) left &= left - 1;
    if (left == 0) return false;
    const auto row = static_cast<size_t>(std::countr_zero(left));
    picked.first = heads[row];
    picked.second = -1;
    picked.size = sizes[row];
    // The second tile is the first of the joined ones in direction order.
    const uint64_t others = joined(row);
    for (const int8_t n : l.neighbourOrder[static_cast<size_t>(heads[row])]) {
        if (n < 0) break;
        if ((others & (uint64_t{1} << n)) != 0) {
            picked.second = n;
            break;
        }
    }
    return true;
}

// The pick of `SelectRandomCellGroup` on the board's vacant tiles; false when no row qualifies.
bool pickOnSets(BoardBattle& bf, const FillBoard& board, int minCount, VacantGroup& picked) {
    if (layout().rowsByShifts && minCount <= 2)
        return pickByShifts(bf, board, minCount == 2, picked);
    return pickByRows(bf, board, minCount, picked);
}

void fillOnSets(BoardBattle& bf, swapData& data, FillBoard& board, const FillTables& tables,
                bool bonusAllowed, bool wildcardAllowed) {
    VacantGroup inHand;
    bool holding = pickOnSets(bf, board, 2, inHand);
    int bonus = bonusAllowed ? bonusCountFor(bf, board.bonusTiles) : 0;
    const int wildcardsOnBoard = std::popcount(board.sets[static_cast<size_t>(wildcardType)]);
    int wildcards = wildcardAllowed ? wildcardCountFor(bf, wildcardsOnBoard) : 0;

    const Layout& l = layout();
    std::vector<Pos>& created = data._created;
    created.clear();
    for (;;) {
        if (!holding) holding = pickOnSets(bf, board, 1, inHand);
        if (!holding) break;
        stepOnSets(bf, data, board, tables, static_cast<size_t>(inHand.first), inHand.second);
        created.push_back(l.place[static_cast<size_t>(inHand.first)]);
        if (inHand.second >= 0) created.push_back(l.place[static_cast<size_t>(inHand.second)]);
        holding = false;
    }
    placeBonusAndWildcards(bf, data, bonus, wildcards);
    // The sets are read again only for the link weights, which a battle no scene plays leaves
    // uncounted.
    if (!swapLogic::scenePlays(bf)) return;
    if (wildcards > 0)
        for (const Pos& p : created) {
            const auto index = static_cast<size_t>(l.indexByOffset[static_cast<size_t>(
                p.row * 10 + p.col)]);
            const uint64_t tile = uint64_t{1} << index;
            if (board.tiles[index]->type != wildcardType) continue;
            for (uint64_t& set : board.sets) set &= ~tile;
            board.sets[static_cast<size_t>(wildcardType)] |= tile;
        }
    linkWeights(board.tiles, board.sets, board.vacant);
}

// ---- The fill on the tile records ----------------------------------------------------------------

int computeBestCells(BoardBattle& bf, swapData& data, const std::vector<Pos>& group) {
    data._newCells.clear();
    for (size_t i = 0; i < group.size() && i < 2; ++i) data._newCells.push_back(group[i]);
    if (data._newCells.empty() || data.popCell.empty()) return 0;
    cell* first = getCell(data, data._newCells[0]);
    cell* second = data._newCells.size() > 1 ? getCell(data, data._newCells[1]) : nullptr;
    if (first == nullptr) return 0;

    // The candidates are scored in type order with their types in place; a candidate with a
    // weight of 0 or less scores the lowest score without a search or a draw.
    data._bestScore = lowestScore;
    if (second == nullptr) {
        data._bestValues.assign(1, data.popCell[0].cellValue);
        for (const popEntry& e : data.popCell) {
            if (weightless(e, nullptr)) continue;
            first->type = e.cellValue;
            const int64_t score = Evaluate(bf, data, e, nullptr);
            if (score > data._bestScore) {
                data._bestScore = score;
                data._bestValues[0] = e.cellValue;
            }
        }
        first->type = data._bestValues[0];
        return 1;
    }
    data._bestValues.assign(2, data.popCell[0].cellValue);
    for (const popEntry& i : data.popCell) {
        if (weightless(i, nullptr)) continue;  // every pair with it scores the lowest score
        for (const popEntry& j : data.popCell) {
            if (weightless(i, &j)) continue;
            first->type = i.cellValue;
            second->type = j.cellValue;
            const int64_t score = Evaluate(bf, data, i, &j);
            if (score > data._bestScore) {
                data._bestScore = score;
                data._bestValues[0] = i.cellValue;
                data._bestValues[1] = j.cellValue;
            }
        }
    }
    first->type = data._bestValues[0];
    second->type = data._bestValues[1];
    return 2;
}

}  // namespace

int ComputeBestCells(BoardBattle& bf, swapData& data, const std::vector<Pos>& group) {
    return computeBestCells(bf, data, group);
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
    return bonusCountFor(bf, count);
}

int GetAddSpecialChainCellCount(BoardBattle& bf, const swapData& data) {
    int count = 0;
    for (const swapRow& r : data.list)
        for (const cell& tile : r.list)
            if (isSpecialChainCell(tile)) ++count;
    return wildcardCountFor(bf, count);
}

namespace {

// By a list's length up to the shuffle's short path's 64, its reciprocal (2^64 / length rounded
// up; 0 for a length of one, whose remainders are all 0): a shuffle would otherwise divide in 64
// bits for it.
constexpr std::array<uint64_t, 65> shuffleReciprocals = [] {
    std::array<uint64_t, 65> reciprocals{};
    for (uint64_t length = 1; length < reciprocals.size(); ++length)
        reciprocals[length] = UINT64_MAX / length + 1;
    return reciprocals;
}();

}  // namespace

void shuffle(BoardBattle& bf, std::vector<Pos>& list) {
    const auto length = static_cast<int64_t>(list.size());
    if (length == 0) return;
    // A shuffle's draws follow one another over one range, so on the short path they take a
    // step's numbers (`ShortDraws`) and one reciprocal instead of getRandom's two divisions a
    // draw. The swaps wait until every number is known to lie within 32 bits; else the list is
    // shuffled through getRandom from its first draw.
    constexpr size_t held = shuffleReciprocals.size() - 1;
    const StepDraws draws = startDraws(bf, length);
    if (draws.fast && length <= static_cast<int64_t>(held)) {
        const auto count = static_cast<uint64_t>(length);
        producerCandidate range;
        range.range = static_cast<uint32_t>(count);
        range.reciprocal = shuffleReciprocals[count];
        std::array<uint32_t, held> picks;  // set for the list's length
        const auto i0 = static_cast<uint64_t>(draws.count + 1);
        ShortDraws<true> numbers(draws, i0);
        for (size_t i = 0; i < count; ++i)
            picks[i] = static_cast<uint32_t>(remainderOf(range, numbers.next(range)));
        if ((numbers.high >> 32) == 0) {
            draws.sequence->useCnt = draws.count + length;
            // An entry swapped with itself stays as it is: every swap is made, without a branch
            // on a pick that follows no pattern.
            Pos* const entries = list.data();
            for (size_t i = 0; i < count; ++i) std::swap(entries[i], entries[picks[i]]);
            return;
        }
    }
    for (int64_t i = 1; i <= length; ++i) {
        const int64_t r = drawOn(bf, 1, length);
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

namespace {

void fillOnRecords(BoardBattle& bf, swapData& data, bool bonusAllowed, bool wildcardAllowed) {
    findVacantCellGroups(data);
    const std::vector<Pos>* inHand = SelectRandomCellGroup(bf, data, 2);
    const int bonus = bonusAllowed ? GetAddBonusChainCellCount(bf, data) : 0;
    const int wildcards = wildcardAllowed ? GetAddSpecialChainCellCount(bf, data) : 0;

    // The new tiles, in a working list of the board record that keeps its capacity.
    std::vector<Pos>& created = data._created;
    created.clear();
    for (;;) {
        if (!inHand) inHand = SelectRandomCellGroup(bf, data, 1);
        if (!inHand) break;
        const int filled = computeBestCells(bf, data, *inHand);
        if (filled == 0) {
            print("tile producer: a vacant group could not be filled; the fill stops");
            break;
        }
        for (int i = 0; i < filled; ++i) created.push_back(data._newCells[static_cast<size_t>(i)]);
        // The group in hand is one of the vacant lists, which this rebuilds: it is dropped first.
        inHand = nullptr;
        findVacantCellGroups(data);
    }
    placeBonusAndWildcards(bf, data, bonus, wildcards);
    if (swapLogic::scenePlays(bf)) swapLogic::countAllConnect(data);
}

}  // namespace

void fillByRecords(BoardBattle& bf, swapData& data, bool bonusAllowed, bool wildcardAllowed) {
    reset(data);
    if (fillFromScript(data)) return;
    updatePopCell(bf, data);
    fillOnRecords(bf, data, bonusAllowed, wildcardAllowed);
}

void powerProducer(BoardBattle& bf, swapData& data, bool bonusAllowed, bool wildcardAllowed) {
    reset(data);
    if (fillFromScript(data)) return;
    const bool entriesStand = refreshPopCell(bf, data);
    FillBoard board;
    FillTables tables;
    if (!readBoard(data, board) || !readTables(data, tables, entriesStand)) {
        fillOnRecords(bf, data, bonusAllowed, wildcardAllowed);
        return;
    }
    labelGroups(board);
    fillOnSets(bf, data, board, tables, bonusAllowed, wildcardAllowed);
}

}  // namespace battle::swapProducer
