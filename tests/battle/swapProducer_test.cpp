#include "battle/swapProducer.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "battle/battleFixture.h"
#include "battle/random.h"
#include "platform/engine/console.h"
#include "support/fresh_platform.h"

namespace {

using namespace battle::swapProducer;
using battle::swapLogic::emptyType;
using battle::swapLogic::getCell;
using battle::swapLogic::scriptRow;
using battle::swapLogic::swapRow;
using battle::swapLogic::wildcardType;
namespace random = battle::random;
namespace swapLogic = battle::swapLogic;
using support::blankBoard;
using support::firstDrawGives;
using support::paint;

// The board as text, in the form `paint` reads; a bonus tile is shown by its type as a letter
// ('a' for 1 ... 'e' for 5).
std::vector<std::string> picture(const swapData& data) {
    std::vector<std::string> rows;
    for (const swapRow& r : data.list) {
        std::string line;
        for (const cell& t : r.list) {
            if (t.type == emptyType)
                line += '.';
            else if (t.streng)
                line += static_cast<char>('a' + t.type - 1);
            else
                line += static_cast<char>('0' + t.type);
        }
        rows.push_back(line);
    }
    return rows;
}

// Every tile of the board as text: type, strengthened mark, link item and weight.
std::string tilesText(const swapData& d) {
    std::string text;
    for (const swapRow& r : d.list)
        for (const cell& t : r.list)
            text += std::to_string(t.type) + (t.streng ? "+" : "") + ":" +
                    std::to_string(t.connectItem) + "/" + std::to_string(t.connectWeight) + " ";
    return text;
}

struct swapProducer_fill : support::FreshPlatform {
    random::Sequence seq;
    BoardBattle bf{&seq, {}, {}};
    swapData data = blankBoard();

    void SetUp() override {
        FreshPlatform::SetUp();
        random::setSequence(seq, std::vector<int64_t>{11, 57, 3, 90, 42, 7, 64, 28, 5, 73}, "");
    }
    void weights(std::array<double, 5> w) {
        bf.getSwapPercent = [w] { return w; };
    }
    // Records the ranges of every draw from here on ("[s,e]" per draw).
    std::string recordDraws() {
        seq.debugBattle = true;
        const std::string file = writable + "draws.txt";
        random::setSequence(seq, std::vector<int64_t>(seq.sequence), file);
        return file;
    }
    static std::vector<std::string> rangesIn(const std::string& file) {
        std::ifstream in(file);
        std::vector<std::string> ranges;
        for (std::string line; std::getline(in, line);)
            ranges.push_back(line.substr(line.find(" in ") + 4));
        return ranges;
    }
    int count(bool (*what)(const cell&)) {
        int n = 0;
        for (const swapRow& r : data.list)
            for (const cell& t : r.list) n += what(t) ? 1 : 0;
        return n;
    }
};

bool isEmpty(const cell& t) { return t.type == emptyType; }
bool isWildcard(const cell& t) { return t.type == wildcardType; }
bool isBonus(const cell& t) { return t.streng; }

TEST_F(swapProducer_fill, allWeightsZeroGiveTypeOneEverywhere) {
    weights({0, 0, 0, 0, 0});
    powerProducer(bf, data, true, true);
    EXPECT_EQ(count(isEmpty), 0);
    for (const swapRow& r : data.list)
        for (const cell& t : r.list)
            if (t.type != wildcardType) {
                EXPECT_EQ(t.type, 1);
            }
    EXPECT_GE(count(isBonus), 1);  // an empty board always gets one or two bonus tiles
    for (const popEntry& e : data.popCell) EXPECT_EQ(e.probabilityNormal, 0);
}

// The fill of an empty board with the constants' weights on a fixed sequence. The board and the
// draw count were checked once by a separate implementation written from the fill rules; any
// change in the order or number of draws changes them and breaks agreement with the battle server.
TEST_F(swapProducer_fill, anEmptyBoardFillsToTheGoldenBoard) {
    const std::string file = recordDraws();
    powerProducer(bf, data, true, true);
    // Row 1 first; a letter is a bonus tile of that type ('b' is a bonus 2).
    EXPECT_EQ(picture(data),
              (std::vector<std::string>{"214223", "31421", "355311", "b1544", "5b1544", "51111"}));
    EXPECT_EQ(random::getUseCnt(seq), 401);
    // The first step (row 2's group, picked by the first draw) sees no group of three anywhere,
    // so both of its tiles became type 1.
    EXPECT_EQ(getCell(data, 2, 6)->type, 1);
    EXPECT_EQ(getCell(data, 3, 6)->type, 1);
    const std::vector<std::string> ranges = rangesIn(file);
    ASSERT_GE(ranges.size(), 3u);
    EXPECT_EQ(ranges[0], "[1,6]");    // the first pick: every row has a group of two
    EXPECT_EQ(ranges[1], "[1,2]");    // no bonus tile on the board yet: one or two new ones
    EXPECT_EQ(ranges[2], "[1,100]");  // the wildcard count
}

// Golden fills that tie the scoring to its constants: the size of the board (36), the mean of the
// two entries' weights for a pair, the zero-weight check of both entries, the targets for groups
// of two and three, and the first pick's demand of a group of two. Each of those changed alone
// moves at least one of these boards or draw counts. Every board and count agrees with a separate
// implementation written from the fill rules. The refill of three tiles was also followed by
// hand: row 1's group {(1,2),(1,1)} is the only one of two tiles, so the first pick takes no draw;
// two bonus tiles on the board: the bonus count draws from 1 to 100 (14, so one new bonus tile),
// then the wildcard count (64, none); the 2s at (3,4) (3,5) (4,5) are a group of three, so all 25
// pairs draw (ranges 0 to 98 for types 1 and 1: ceil(15/78 x 505); 0 to 114 for 1 and 3), then
// the 5 types of (3,1), then a shuffle of the 3 new tiles: 2 + 25 + 5 + 3 = 35 draws; the bonus
// falls on the new 1 at (1,1). Letters are bonus tiles ('a' a bonus 1).
TEST_F(swapProducer_fill, goldenFills) {
    const std::vector<std::string> empty{"......", ".....", "......", ".....", "......", "....."};
    struct Case {
        const char* what;
        std::array<double, 5> weights;
        std::vector<std::string> before;
        std::vector<int64_t> sequence;
        std::vector<std::string> after;
        int64_t draws;
    };
    const Case cases[] = {
        {"a stage's weights on an empty board",
         {15, 15, 20, 15, 13},
         empty,
         {4127, -88, 951, 30, 7702, 615, 2048, 9, 333, 5181, 76, 1490},
         {"c42233", "34331", "334131", "11331", "313443", "33233"},
         415},
        {"refill after a removal of 3 tiles",
         {15, 15, 20, 15, 13},
         {"..3412", "3a413", ".14225", "31521", "244b13", "51332"},
         {11, 57, 3, 90, 42, 7, 64, 28, 5, 73},
         {"a33412", "3a413", "314225", "31521", "244b13", "51332"},
         35},
        {"refill after a removal of 10 tiles",
         {20, 20, 20, 20, 20},
         {"......", "....3", "154221", "3b325", "212441", "42353"},
         {4186, 5875, 8685, 476, 7629, 4081, 850, 2570, 1855, 6092},
         {"554133", "54113", "154221", "3b325", "212441", "42353"},
         132},
        {"a sequence with negative entries",
         {20, 20, 20, 20, 20},
         empty,
         {-5229, -8175, -8928, 6173, 950, -3216, -5722, 8482, -5650, 3560},
         {"122144", "13141", "5a3511", "13155", "534121", "5412a"},
         390},
        {"a weight of zero: type 2 never comes",
         {20, 0, 25, 20, 15},
         {"......", "....3", "154221", "3b325", "212441", "42353"},
         {-9973, -5, -12000, 44, -731, -2, 608, -45, -10007, 3},
         {"533131", "63d33", "154221", "3b325", "212441", "42353"},
         94},
    };
    for (const Case& c : cases) {
        data = blankBoard();
        std::vector<std::string> digits = c.before;
        for (std::string& row : digits)
            for (char& ch : row)
                if (ch >= 'a' && ch <= 'e') ch = static_cast<char>('1' + (ch - 'a'));
        paint(data, digits);
        for (size_t i = 0; i < c.before.size(); ++i)
            for (size_t k = 0; k < c.before[i].size(); ++k)
                data.list[i].list[k].streng = c.before[i][k] >= 'a' && c.before[i][k] <= 'e';
        weights(c.weights);
        random::setSequence(seq, c.sequence, "");
        powerProducer(bf, data, true, true);
        EXPECT_EQ(picture(data), c.after) << c.what;
        EXPECT_EQ(random::getUseCnt(seq), c.draws) << c.what;
    }
}

// The fill on bit sets follows the groups from step to step and takes its candidates' draws past
// getRandom's own call; the fill that puts each candidate on the tile records and scores the whole
// board is the plain form of the same rules. Both must leave the same tiles, link weights and draw
// count on boards of every kind: empty, refilled after a removal, with holes anywhere, full;
// wildcards, bonus tiles, weights of 0; sequences whose numbers leave 32 bits; draw counts that
// cross the short path's limit within a step.
TEST_F(swapProducer_fill, theFillOnBitSetsMatchesTheFillOnTileRecords) {
    std::mt19937 generator(62);
    const auto uniform = [&](int64_t from, int64_t to) {
        return std::uniform_int_distribution<int64_t>(from, to)(generator);
    };
    for (int round = 0; round < 400 && !HasFailure(); ++round) {
        enum { emptyBoard, afterRemoval, holesAnywhere, fullBoard };
        const int64_t kind = uniform(emptyBoard, fullBoard);
        swapData board = blankBoard();
        for (swapRow& r : board.list) {
            const auto removed = static_cast<size_t>(uniform(0, 6));
            for (size_t k = 0; k < r.list.size(); ++k) {
                cell& t = r.list[k];
                const int64_t pick = uniform(1, 40);
                t.type = pick <= 36 ? static_cast<int>(pick % 5 + 1) : pick <= 39 ? wildcardType : 0;
                t.streng = uniform(1, 8) == 1;
                if (kind == emptyBoard || (kind == afterRemoval && k < removed) ||
                    (kind == holesAnywhere && uniform(0, 2) == 0)) {
                    t.type = emptyType;
                    t.streng = uniform(1, 30) == 1;
                }
            }
        }
        std::array<double, 5> w{};
        for (double& x : w) x = uniform(0, 3) == 0 ? 0 : static_cast<double>(uniform(1, 60)) / 2;
        if (uniform(1, 20) == 1) w = {0, 0, 0, 0, 0};
        std::vector<int64_t> numbers(static_cast<size_t>(uniform(1, 120)));
        const int64_t reach = uniform(1, 5) == 1 ? random::maxEntry : 20000;
        for (int64_t& x : numbers) x = uniform(-reach, reach);
        const int64_t start = uniform(1, 10) == 1   ? INT32_MAX - uniform(0, 60)
                              : uniform(1, 5) == 1 ? uniform(0, 1000000)
                                                   : 0;
        const bool bonusAllowed = uniform(0, 3) != 0;
        const bool wildcardAllowed = uniform(0, 3) != 0;

        swapData onSets = board;
        swapData onRecords = board;
        random::Sequence setsSeq;
        random::Sequence recordsSeq;
        for (random::Sequence* s : {&setsSeq, &recordsSeq}) {
            random::setSequence(*s, numbers, "");
            random::setUseCnt(*s, start);
        }
        BoardBattle setsBattle{&setsSeq, [w] { return w; }, {}};
        BoardBattle recordsBattle{&recordsSeq, [w] { return w; }, {}};
        powerProducer(setsBattle, onSets, bonusAllowed, wildcardAllowed);
        fillByRecords(recordsBattle, onRecords, bonusAllowed, wildcardAllowed);
        EXPECT_EQ(tilesText(onSets), tilesText(onRecords)) << "round " << round;
        EXPECT_EQ(random::getUseCnt(setsSeq), random::getUseCnt(recordsSeq)) << "round " << round;
    }
}

// Records of other shapes: the fill on bit sets takes only the board of the constants (the board's
// size, which sets the targets' widths, may differ) and leaves any other to the tile records.
TEST_F(swapProducer_fill, recordsOfOtherShapesFillAsOnTheTileRecords) {
    struct Case {
        const char* what;
        void (*shape)(swapData&);
    };
    const Case cases[] = {
        {"the constants' board", [](swapData&) {}},
        {"one row fewer", [](swapData& d) { d.list.pop_back(); }},
        {"the top row a tile short",
         [](swapData& d) {
             d.list.back().list.pop_back();
             --d.list.back().max;
         }},
        {"the first row from its second column",
         [](swapData& d) {
             d.list.front().list.erase(d.list.front().list.begin());
             d.list.front().min = 2;
         }},
        {"two tiles of a row swapped",
         [](swapData& d) { std::swap(d.list[2].list[1], d.list[2].list[4]); }},
        {"a tile of a type past the sets", [](swapData& d) { d.list[3].list[2].type = 9; }},
        // Types far past the sets and just below the empty tile's.
        {"a tile of type 15", [](swapData& d) { d.list[1].list[4].type = 15; }},
        {"a tile of type -2", [](swapData& d) { d.list[4].list[0].type = -2; }},
        {"a size of 7 rows", [](swapData& d) { d.row = 7; }},
        {"a size of 4 columns", [](swapData& d) { d.col = 4; }},
    };
    weights({15, 15, 20, 15, 13});
    for (const Case& c : cases) {
        swapData board = blankBoard();
        paint(board, {"3....1", "2..4.", "......", "5...2", "......", "....."});
        c.shape(board);
        swapLogic::initNeighbours(board);
        swapData onSets = board;
        swapData onRecords = board;
        random::setSequence(seq, std::vector<int64_t>{4127, -88, 951, 30, 7702, 615, 2048}, "");
        powerProducer(bf, onSets, true, true);
        const int64_t setsDraws = random::getUseCnt(seq);
        random::setUseCnt(seq, 0);
        fillByRecords(bf, onRecords, true, true);
        EXPECT_EQ(tilesText(onSets), tilesText(onRecords)) << c.what;
        EXPECT_EQ(setsDraws, random::getUseCnt(seq)) << c.what;
        EXPECT_GT(setsDraws, 100) << c.what;
    }
}

// The weight entries as text, bit for bit.
std::string entriesText(const swapData& d) {
    std::string text;
    for (const popEntry& e : d.popCell)
        text += std::to_string(e.cellValue) + ":" +
                std::to_string(std::bit_cast<uint64_t>(e.probability)) + "/" +
                std::to_string(std::bit_cast<uint64_t>(e.probabilityNormal)) + " ";
    return text;
}

// A battle's record keeps the producer's table of weight shares, and the weight entries it was
// made from, from fill to fill; when the weights change between fills (link passives, buffs), or
// the entries were changed since the last fill, the kept record must fill as a fresh one.
TEST_F(swapProducer_fill, aKeptRecordFillsAsAFreshOneWhenTheWeightsChange) {
    struct Step {
        std::array<double, 5> weights;
        void (*change)(swapData&);  // what happens to the kept record's entries before the fill
    };
    const Step steps[] = {
        {{15, 15, 20, 15, 13}, nullptr},
        {{15, 15, 20, 15, 13}, nullptr},
        {{0, 30, 5, 5, 60}, nullptr},
        {{15, 15, 20, 15, 13}, nullptr},
        {{30, 30, 40, 30, 26}, nullptr},
        {{30, 30, 40, 30, 26}, [](swapData& d) { d.popCell[1].probabilityNormal = 0.9; }},
        {{30, 30, 40, 30, 26}, [](swapData& d) { d.popCell[3].probability = 99; }},
        {{30, 30, 40, 30, 26}, [](swapData& d) { d.popCell.pop_back(); }},
        {{30, 30, 40, 30, 26}, [](swapData& d) { std::swap(d.popCell[0], d.popCell[2]); }},
        {{1, 1, 1, 1, 1}, nullptr},
        {{0, 1, 1, 1, 1}, nullptr},
        {{-0.0, 1, 1, 1, 1}, nullptr},
    };
    swapData kept = blankBoard();
    for (size_t step = 0; step < std::size(steps); ++step) {
        weights(steps[step].weights);
        if (steps[step].change != nullptr) steps[step].change(kept);
        paint(kept, {"3....1", "2..4.", "......", "5...2", "......", "....."});
        swapData fresh = blankBoard();
        fresh.list = kept.list;
        random::setSequence(seq, std::vector<int64_t>{4127, -88, 951, 30, 7702, 615, 2048}, "");
        random::setUseCnt(seq, static_cast<int64_t>(step) * 7);
        powerProducer(bf, kept, true, true);
        const int64_t keptDraws = random::getUseCnt(seq);
        random::setUseCnt(seq, static_cast<int64_t>(step) * 7);
        powerProducer(bf, fresh, true, true);
        EXPECT_EQ(tilesText(kept), tilesText(fresh)) << "step " << step;
        EXPECT_EQ(entriesText(kept), entriesText(fresh)) << "step " << step;
        EXPECT_EQ(keptDraws, random::getUseCnt(seq)) << "step " << step;
    }
}

TEST_F(swapProducer_fill, oneEmptyTileNextToAGroupOfThreeScoresEveryType) {
    // Row 6 holds a group of three 2s; (1,1) is the only empty tile.
    paint(data, {".?????", "?????", "??????", "?????", "??????", "222??"}, {1, 3, 4, 5});
    const std::string file = recordDraws();
    powerProducer(bf, data, true, true);
    EXPECT_EQ(rangesIn(file), (std::vector<std::string>{"[1,2]", "[1,100]", "[0,101]", "[0,101]",
                                                        "[0,101]", "[0,101]", "[0,101]", "[1,1]"}));
    EXPECT_EQ(count(isEmpty), 0);
    // The one new tile takes the bonus unless it is a heal tile.
    EXPECT_EQ(getCell(data, 1, 1)->streng, getCell(data, 1, 1)->type <= 4);
}

TEST_F(swapProducer_fill, withoutAGroupOfThreeOnlyATypeThatMakesOneIsDrawnFor) {
    // (1,1) is empty; its neighbours (1,2) and (2,2) are a pair of 2s; no other 2 on the board.
    paint(data, {".2????", "2????", "??????", "?????", "??????", "?????"}, {1, 3, 4, 5});
    weights({10, 30, 20, 20, 20});
    const std::string file = recordDraws();
    powerProducer(bf, data, false, false);
    EXPECT_EQ(rangesIn(file), (std::vector<std::string>{"[0,152]"}));  // ceil(0.3 x 505)
    EXPECT_EQ(getCell(data, 1, 1)->type, 2);
}

TEST_F(swapProducer_fill, aWeightOfZeroIsNeverChosenOnceGroupsOfThreeExist) {
    paint(data, {"...???", "?????", "??????", "?????", "??????", "222??"}, {1, 3, 4, 5});
    weights({0, 0, 0, 0, 40});
    powerProducer(bf, data, true, true);
    // Only heal tiles come, so the bonus count (one or two) finds no tile to take it, and no
    // wildcard is placed while bonus tiles remain to be placed.
    for (const int col : {1, 2, 3}) {
        EXPECT_EQ(getCell(data, 1, col)->type, 5) << col;
        EXPECT_FALSE(getCell(data, 1, col)->streng) << col;
    }
    EXPECT_EQ(count(isWildcard), 0);
}

TEST_F(swapProducer_fill, aFullBoardStillDrawsTheCountsAndNothingElse) {
    paint(data, {"??????", "?????", "??????", "?????", "??????", "?????"});
    const std::string file = recordDraws();
    powerProducer(bf, data, true, true);
    EXPECT_EQ(rangesIn(file), (std::vector<std::string>{"[1,2]", "[1,100]"}));
}

TEST_F(swapProducer_fill, bonusAndWildcardLimitsDiffer) {
    struct Case {
        const char* what;
        int bonusOnBoard, wildcardsOnBoard, firstDraw;
        int bonus, wildcards;
        int64_t draws;
    };
    const Case cases[] = {
        {"five bonus tiles still allow a sixth", 5, 0, 19, 1, -1, 1},
        {"five bonus tiles, draw of 20", 5, 0, 20, 0, -1, 1},
        {"six bonus tiles: no draw", 6, 0, 1, 0, -1, 0},
        {"one bonus tile, draw of 1", 1, 0, 1, 1, -1, 1},
        {"no bonus tile: a draw from 1 to 2", 0, 0, 2, 2, -1, 1},
        {"two wildcards allow none", 0, 2, 1, -1, 0, 0},
        {"one wildcard, draw of 14", 0, 1, 14, -1, 1, 1},
        {"one wildcard, draw of 15", 0, 1, 15, -1, 0, 1},
        {"no wildcard, draw of 3", 0, 0, 3, -1, 1, 1},
    };
    for (const Case& c : cases) {
        paint(data, {"??????", "?????", "??????", "?????", "??????", "?????"});
        for (swapRow& r : data.list)
            for (cell& t : r.list) t.streng = false;
        int placed = 0;
        for (swapRow& r : data.list)
            for (cell& t : r.list) {
                if (placed < c.bonusOnBoard)
                    t.streng = true;
                else if (placed < c.bonusOnBoard + c.wildcardsOnBoard)
                    t.type = wildcardType;
                ++placed;
            }
        random::setSequence(seq, firstDrawGives(c.firstDraw), "");
        if (c.bonus >= 0) {
            EXPECT_EQ(GetAddBonusChainCellCount(bf, data), c.bonus) << c.what;
        }
        if (c.wildcards >= 0) {
            EXPECT_EQ(GetAddSpecialChainCellCount(bf, data), c.wildcards) << c.what;
        }
        EXPECT_EQ(random::getUseCnt(seq), c.draws) << c.what;
    }
}

TEST_F(swapProducer_fill, theScriptedFillWrapsAndDrawsNothing) {
    paint(data, {"....??", "???..", "??????", "?????", "??????", "?????"});
    std::vector<scriptRow> script(6);
    script[0] = {{1, 2, 3}, 3};
    script[1] = {{2}, 1};
    data.initSwapdata = script;
    powerProducer(bf, data, true, true);
    EXPECT_EQ(random::getUseCnt(seq), 0);
    // Row 1 from column 4 down: index 3, then 1, 2, 3 again.
    EXPECT_EQ(picture(data)[0].substr(0, 4), "3213");
    EXPECT_EQ((*data.initSwapdata)[0].used, 1);
    EXPECT_EQ(picture(data)[1].substr(3), "22");
    EXPECT_EQ((*data.initSwapdata)[1].used, 1);
    EXPECT_EQ(count(isBonus), 0);
    EXPECT_EQ(count(isWildcard), 0);
}

TEST_F(swapProducer_fill, aScriptWithoutTypesForARowFillsTypeOne) {
    paint(data, {"..????", "?????", "??????", "?????", "??????", "?????"});
    data.initSwapdata = std::vector<scriptRow>{};
    platform::engine::CapturedLines lines;
    powerProducer(bf, data, true, true);
    EXPECT_EQ(picture(data)[0].substr(0, 2), "11");
    EXPECT_TRUE(lines.contains("scripted fill has no types for row 1"));
}

TEST_F(swapProducer_fill, theShuffleDrawsOncePerEntry) {
    std::vector<Pos> list{{1, 1}, {1, 2}, {1, 3}};
    std::vector<Pos> none;
    shuffle(bf, none);
    EXPECT_EQ(random::getUseCnt(seq), 0);
    // Draws from 1 to 3 with the sequence 11, 57, 3: 13 -> 2, 63 -> 1, 15 -> 1.
    shuffle(bf, list);
    EXPECT_EQ(random::getUseCnt(seq), 3);
    // i=1 r=2: (1,2) (1,1) (1,3); i=2 r=1: (1,1) (1,2) (1,3); i=3 r=1: (1,3) (1,2) (1,1).
    EXPECT_EQ(list, (std::vector<Pos>{{1, 3}, {1, 2}, {1, 1}}));
}

// The shuffle takes its draws in one go where it can; it must leave the list and the draw count
// as a shuffle with one getRandom a draw does, wherever the draws lie: across the sequence's end,
// with numbers past 32 bits or below 0 (the plain draws then), with counts near the short path's
// limit, and for lists of one entry and past the 64 it holds.
TEST(swapProducer_shuffle, matchesAShuffleWithOneDrawAtATime) {
    struct Case {
        const char* name;
        std::vector<int64_t> numbers;
        int64_t start;
        size_t length;
    };
    const std::vector<int64_t> small{11, 57, 3, 90, 42, 7, 64, 28, 5, 73};
    const std::vector<Case> cases{
        {"one entry", small, 0, 1},
        {"within the sequence", small, 0, 7},
        {"across its end", small, 6, 9},
        {"a whole board", small, 3, 33},
        {"as many as held", small, 1, 64},
        {"past the held", small, 2, 65},
        {"numbers just within 32 bits", {4294967000, 4294966000, 12}, 0, 5},
        {"a number past 32 bits", {4294967296, 1, 2}, 0, 5},
        {"a negative number", {5, -9, 1}, 0, 6},
        {"counts past the short path", small, int64_t{INT32_MAX} - 3, 8},
        {"counts far on", small, 1000000, 12},
    };
    for (const Case& c : cases) {
        std::vector<Pos> list;
        for (size_t i = 0; i < c.length; ++i)
            list.push_back({static_cast<int>(i / 6) + 1, static_cast<int>(i % 6) + 1});
        std::vector<Pos> expected = list;
        random::Sequence plain;
        random::setSequence(plain, c.numbers, "");
        random::setUseCnt(plain, c.start);
        const auto length = static_cast<int64_t>(expected.size());
        for (int64_t i = 1; i <= length; ++i) {
            const int64_t r = random::getRandom(plain, 1, length);
            std::swap(expected[static_cast<size_t>(i - 1)], expected[static_cast<size_t>(r - 1)]);
        }

        random::Sequence seq;
        random::setSequence(seq, c.numbers, "");
        random::setUseCnt(seq, c.start);
        BoardBattle bf{&seq, {}, {}};
        shuffle(bf, list);
        EXPECT_EQ(list, expected) << c.name;
        EXPECT_EQ(random::getUseCnt(seq), random::getUseCnt(plain)) << c.name;
    }
}

TEST(swapProducer_groups, vacantGroupsAndSameTypeGroups) {
    swapData data = blankBoard();
    reset(data);
    findVacantCellGroups(data);
    // On an empty board each row's group is its column-6 tile, the column-6 tiles of the rows
    // above and below that touch it, and its left neighbour.
    EXPECT_EQ(data._vacants[0], (std::vector<Pos>{{1, 6}, {2, 6}, {1, 5}}));
    EXPECT_EQ(data._vacants[1], (std::vector<Pos>{{2, 6}, {3, 6}, {1, 6}, {2, 5}}));
    paint(data, {"112233", "44551", "......", ".....", "......", "....."});
    EXPECT_EQ(FindAllGroups(data), 6);  // 11 22 33 in row 1; 44 55 1 in row 2; empties skipped
    // A wildcard groups only with wildcards.
    getCell(data, 2, 3)->type = wildcardType;
    EXPECT_EQ(FindAllGroups(data), 7);
}

TEST(swapProducer_weights, normalizedWeightsAndTheirGuards) {
    std::vector<popEntry> entries{{1, 10, 0}, {2, 30, 0}, {3, 0, 0}, {4, 40, 0}, {5, 20, 0}};
    NormalizeProbability(entries);
    EXPECT_DOUBLE_EQ(entries[1].probabilityNormal, 0.3);
    EXPECT_EQ(entries[2].probabilityNormal, 0);
    std::vector<popEntry> zero{{1, 0, 0}, {2, 0, 0}};
    NormalizeProbability(zero);
    EXPECT_EQ(zero[0].probabilityNormal, 0);

    swapData data = blankBoard();
    BoardBattle bf;
    bf.getSwapPercent = [] { return std::array<double, 5>{-5, 10, 10, 10, 10}; };
    platform::engine::CapturedLines lines;
    updatePopCell(bf, data);
    EXPECT_EQ(data.popCell[0].probability, 0);
    EXPECT_DOUBLE_EQ(data.popCell[1].probabilityNormal, 0.25);
    EXPECT_TRUE(lines.contains("not a non-negative number"));

    // An infinite weight would make every other weight 0 and its own share not a number.
    bf.getSwapPercent = [] {
        return std::array<double, 5>{std::numeric_limits<double>::infinity(), 10, 10, 10, 10};
    };
    updatePopCell(bf, data);
    EXPECT_EQ(data.popCell[0].probability, 0);
    EXPECT_DOUBLE_EQ(data.popCell[1].probabilityNormal, 0.25);
}

}  // namespace
