/*
 * Exercises the board of tiles: which paths form a link, how a removal closes the gaps and refills
 * them, when a board without a move is rebuilt, and how skills, bombs and the computer's search
 * act on it. A test usually paints known types, calls one operation, then reads back the tiles and
 * the lists left in swapData, such as removeList, move and typeChange. The draws come from the
 * Sequence that BoardBattle points to, so it is set before the call and its use count is checked
 * after. Rows 1, 3 and 5 have columns 1 to 6; rows 2, 4 and 6 have columns 2 to 6.
 */
#include "battle/swapLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battleFixture.h"
#include "battle/random.h"
#include "platform/engine/console.h"

namespace {

using namespace battle::swapLogic;
namespace random = battle::random;
namespace conf = battle::conf;
using support::blankBoard;
using support::firstDrawGives;
using support::paint;

// A board without any possible link: each tile takes the lowest type from `first` that none of
// its already painted neighbours holds (at most three are painted before it, so four types do).
void paintWithoutLinks(swapData& data, int first = 1) {
    // With `first` set to 2 no tile gets type 1, so a test can then lay its own tiles of type 1
    // and know that they are the only ones.
    for (swapRow& r : data.list) {
        for (cell& tile : r.list) {
            // The loop names no upper bound but must end: a tile has at most six neighbours, so
            // one of the seven types from `first` on is free.
            for (int type = first;; ++type) {
                bool used = false;
                for (const Pos& n : tile.Neighbours)
                    if (getCell(data, n)->type == type) used = true;
                if (!used) {
                    tile.type = type;
                    break;
                }
            }
        }
    }
}

// Gives each test its own sequence, battle and blank board. seq is declared before bf because bf
// takes its address; a test that needs the burst callback sets it on bf itself.
struct swapLogic_board : ::testing::Test {
    random::Sequence seq;
    BoardBattle bf{&seq, {}, {}};
    swapData data = blankBoard();

    void SetUp() override {
        // Fixed numbers make the draws repeatable. Tests that need a certain first draw set the
        // sequence again with firstDrawGives just before the call.
        random::setSequence(seq, std::vector<int64_t>{11, 57, 3, 90, 42, 7, 64, 28, 5, 73}, "");
    }

    int typeAt(int row, int col) { return getCell(data, row, col)->type; }
    bool noEmptyTile() {
        for (const swapRow& r : data.list)
            for (const cell& t : r.list)
                if (t.type == emptyType) return false;
        return true;
    }
};

// ---- Geometry ---------------------------------------------------------------------------------

TEST(swapLogic_geometry, neighboursAtEveryEdgeAndCorner) {
    const swapData data = blankBoard();
    struct Case {
        int row, col;
        std::vector<int> directions;  // those that name an existing tile
    };
    // An example of the shape: (1,1) has no row below it and no column 0, and only directions 2
    // and 3 remain, which lead to (2,2) and (1,2). In the middle of the board all six exist.
    const Case cases[] = {
        {1, 1, {2, 3}},          {1, 3, {1, 2, 3, 6}},       {1, 6, {1, 6}},
        {2, 2, {1, 2, 3, 4, 5}}, {2, 6, {1, 2, 4, 5, 6}},    {3, 1, {2, 3, 4}},
        {3, 6, {1, 5, 6}},       {3, 3, {1, 2, 3, 4, 5, 6}}, {4, 4, {1, 2, 3, 4, 5, 6}},
        {6, 2, {3, 4, 5}},       {6, 4, {3, 4, 5, 6}},       {6, 6, {4, 5, 6}},
        {5, 1, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<Pos> expected;
        // neighbour() is dereferenced without a test, so a case may name only directions that lead
        // to an existing tile.
        for (int d : c.directions) expected.push_back(*conf::neighbour(c.row, c.col, d));
        const neighbourList& listed = getCell(data, c.row, c.col)->Neighbours;
        EXPECT_EQ(std::vector<Pos>(listed.begin(), listed.end()), expected)
            << "(" << c.row << "," << c.col << ")";
    }
    int total = 0;
    for (const swapRow& r : data.list)
        for (const cell& t : r.list) total += static_cast<int>(t.Neighbours.size());
    // Side by side there are 5 pairs in each of three long rows and 4 in each of three short ones,
    // 27 in all. Each short-row tile touches two tiles of an adjacent long row, 10 pairs for each
    // of the 5 row borders, 50 in all. Together that is 77.
    EXPECT_EQ(total, 2 * 77);  // each of the 77 touching pairs seen from both sides
}

// push_back keeps six positions at most, so a seventh given here is dropped without a word; the
// test below counts on that.
neighbourList listOf(const std::vector<Pos>& positions) {
    neighbourList listed;
    for (const Pos& p : positions) listed.push_back(p);
    return listed;
}

// A list answers `holds` from its set of places only while every place is a distinct one of the
// board's grid; places off it, a place listed twice and the {0, 0} that pads the list must all
// answer as a plain search of the listed positions does.
TEST(swapLogic_geometry, neighbourListHoldsExactlyTheListedPositions) {
    // The lists with INT32_MIN and INT32_MAX are there for the arithmetic: a place number worked
    // out from such a row or column before a range check would overflow.
    const std::vector<std::vector<Pos>> lists = {
        {},
        {{3, 3}},
        {{1, 1}, {1, 2}, {2, 2}, {6, 6}, {6, 1}, {1, 6}},
        {{2, 2}, {3, 1}, {2, 2}},                     // a place listed twice
        {{0, 0}, {3, 3}},                             // the padding's place listed
        {{0, 3}, {7, 1}, {1, 7}, {-1, -1}, {4, 4}},   // places off the grid
        {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 2}},  // a seventh is not kept
        {{INT32_MIN, 1}, {1, INT32_MIN}, {INT32_MAX, 2}},
    };
    std::vector<Pos> asked;
    // Runs two places past the grid of 1 to 6 on each side, so that a place off the board is also
    // asked of lists that do not hold it.
    for (int row = -1; row <= 8; ++row)
        for (int col = -1; col <= 8; ++col) asked.push_back({row, col});
    for (const Pos p : {Pos{INT32_MIN, 1}, Pos{1, INT32_MIN}, Pos{INT32_MAX, 2}, Pos{2, INT32_MAX}})
        asked.push_back(p);
    for (size_t i = 0; i < lists.size(); ++i) {
        const neighbourList listed = listOf(lists[i]);
        const size_t kept = std::min<size_t>(lists[i].size(), 6);
        ASSERT_EQ(listed.size(), kept) << "list " << i;
        // The expectation is cut to the places kept, so the seventh position of the long list,
        // (2,2), must be answered with false.
        const std::vector<Pos> positions(lists[i].begin(), lists[i].begin() + kept);
        EXPECT_EQ(std::vector<Pos>(listed.begin(), listed.end()), positions) << "list " << i;
        for (const Pos& p : asked) {
            const bool listedThere =
                std::find(positions.begin(), positions.end(), p) != positions.end();
            EXPECT_EQ(listed.holds(p), listedThere)
                << "list " << i << " asked (" << p.row << "," << p.col << ")";
        }
    }
}

// (2,1) is missing because even rows begin at column 2, not because the row does. Offset is row
// times 10 plus column, so (4,5) has 45. The direction table differs between even and odd rows,
// and the tiles point to the shared tables, which is why addresses are compared.
TEST(swapLogic_geometry, tilesKnowTheirPlace) {
    const swapData data = blankBoard();
    EXPECT_EQ(getCell(data, 2, 1), nullptr);
    EXPECT_EQ(getCell(data, 0, 3), nullptr);
    EXPECT_EQ(getCell(data, 7, 3), nullptr);
    EXPECT_EQ(getCell(data, 1, 7), nullptr);
    const cell* t = getCell(data, 4, 5);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Offset, 45);
    EXPECT_EQ(t->nextPos, &conf::nextPos);
    EXPECT_EQ(getCell(data, 3, 5)->nextPos, &conf::nextPos2);
}

// ---- The link rule ----------------------------------------------------------------------------

TEST(swapLogic_link, useJudgeIsPairwise) {
    // A wildcard, type 6, fits any type on either side of the pair. The rule looks at two tiles at
    // a time, so 1, 6, 2 is a sound chain although 1 and 2 do not fit each other.
    EXPECT_TRUE(useJudge(3, 3));
    EXPECT_FALSE(useJudge(1, 2));
    EXPECT_TRUE(useJudge(6, 2));
    EXPECT_TRUE(useJudge(5, 6));
    EXPECT_TRUE(useJudge(6, 6));
}

TEST_F(swapLogic_board, connectCheckNeedsUnmarkedNeighboursOfMatchingTypes) {
    // Each string is one row. A string of five fills columns 2 to 6, so its first character
    // belongs to column 2.
    paint(data, {"111222", "11222", "333333", "44444", "555555", "11111"});
    EXPECT_TRUE(connectCheck(*getCell(data, 1, 1), *getCell(data, 1, 2)));
    EXPECT_FALSE(connectCheck(*getCell(data, 1, 1), *getCell(data, 1, 3)));  // not neighbours
    EXPECT_FALSE(connectCheck(*getCell(data, 1, 3), *getCell(data, 1, 4)));  // 1 then 2
    EXPECT_FALSE(connectCheck(*getCell(data, 1, 1), *getCell(data, 1, 1)));  // not its own
    // A mark on either tile of the pair refuses the link, which is why the check is made in both
    // orders.
    getCell(data, 1, 2)->mark = true;
    EXPECT_FALSE(connectCheck(*getCell(data, 1, 1), *getCell(data, 1, 2)));
    EXPECT_FALSE(connectCheck(*getCell(data, 1, 2), *getCell(data, 1, 1)));
}

// Runs the same paths through both checks: connectListJuege, which answers yes or no and logs a
// refusal, and linkPathRefusal, which answers the reason. The expected texts also fix which fault
// is named first when a path has several.
TEST_F(swapLogic_board, connectListJuegeChecksPathsFromOutside) {
    paint(data, {"162111", "11111", "111111", "11111", "111111", "11111"});
    getCell(data, 5, 1)->mark = true;
    Path tooLong;
    // 34 steps to and fro between (1,1) and (1,2), one more than the board has tiles. The path
    // also repeats tiles, yet the expected reason is its length, so the length has to be checked
    // first.
    for (int i = 0; i < 34; ++i) tooLong.push_back({1, 1 + i % 2});
    struct Case {
        const char* what;
        Path path;
        const char* why;  // the refusal's reason; nothing for a sound path
    };
    // The reason names the first step that fails. In the path (1,2), (1,3), (1,4), (1,1) the types
    // are 6, 2, 1, 1; the step from 2 to 1 is reported, and the jump back to (1,1), which is no
    // neighbour either, is not reached.
    const Case cases[] = {
        {"empty: the no-link move", {}, nullptr},
        {"a chain of three", {{3, 1}, {3, 2}, {3, 3}}, nullptr},
        {"1, 6, 2 through a wildcard", {{1, 1}, {1, 2}, {1, 3}}, nullptr},
        {"a repeated tile", {{3, 1}, {3, 2}, {3, 1}}, "3 tiles: (3,1) is repeated"},
        {"a repeated tile far apart",
         {{3, 1}, {3, 2}, {3, 3}, {4, 3}, {3, 2}},
         "5 tiles: (3,2) is repeated"},
        {"longer than the board", tooLong, "34 tiles: longer than the board's 33 tiles"},
        {"two tiles", {{3, 1}, {3, 2}}, "2 tiles: shorter than a link of 3"},
        {"one tile", {{3, 1}}, "1 tiles: shorter than a link of 3"},
        {"off the board", {{2, 1}, {2, 2}, {2, 3}}, "3 tiles: (2,1) is not on the board"},
        {"a broken chain", {{3, 1}, {3, 2}, {3, 4}}, "3 tiles: (3,4) may not follow (3,2)"},
        {"1 then 2 without a wildcard between",
         {{1, 2}, {1, 3}, {1, 4}, {1, 1}},
         "4 tiles: (1,4) may not follow (1,3)"},
        {"through a marked tile", {{5, 2}, {5, 1}, {4, 2}}, "3 tiles: (5,1) may not follow (5,2)"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a line logged for one refused path cannot satisfy the check
        // of the next.
        platform::engine::CapturedLines lines;
        EXPECT_EQ(connectListJuege(data, c.path), c.why == nullptr) << c.what;
        EXPECT_EQ(lines.contains("refused link path"), c.why != nullptr) << c.what;
        const std::optional<std::string> refused = linkPathRefusal(data, c.path);
        EXPECT_EQ(refused.value_or(""), c.why ? std::string("link path of ") + c.why : "")
            << c.what;
    }
}

// Tiles whose numbers lie past those of the board of the constants are still told apart.
TEST_F(swapLogic_board, aRepeatedTileIsFoundWhateverTheTilesNumbers) {
    paint(data, {"111111", "11111", "111111", "11111", "111111", "11111"});
    // The tiles get 500 to 532, far above 66, the largest number on the board of the constants.
    int number = 500;
    for (swapRow& r : data.list)
        for (cell& tile : r.list) tile.Offset = number++;
    EXPECT_FALSE(linkPathRefusal(data, {{3, 1}, {3, 2}, {3, 3}, {4, 3}}));
    EXPECT_EQ(linkPathRefusal(data, {{3, 1}, {3, 2}, {3, 3}, {4, 3}, {3, 2}}).value_or(""),
              "link path of 5 tiles: (3,2) is repeated");
    // Two tiles of one number are one tile to the check, as on the board of the constants.
    getCell(data, 3, 3)->Offset = getCell(data, 3, 1)->Offset;
    EXPECT_EQ(linkPathRefusal(data, {{3, 1}, {3, 2}, {3, 3}}).value_or(""),
              "link path of 3 tiles: (3,3) is repeated");
    // Numbers 64 apart take the same bit of the two words the check marks: still two tiles.
    getCell(data, 3, 1)->Offset = 5;
    getCell(data, 3, 2)->Offset = 69;
    getCell(data, 3, 3)->Offset = 6;
    EXPECT_FALSE(linkPathRefusal(data, {{3, 1}, {3, 2}, {3, 3}}));
}

// ---- Removal ----------------------------------------------------------------------------------

TEST(swapLogic_removal, wildcardsTakeTheirNeighboursTypes) {
    struct Case {
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {{1, 6, 2}, {1, 1, 2}},       {{6, 6, 6}, {6, 6, 6}},
        {{1, 6, 6, 6}, {1, 1, 1, 1}}, {{6, 6, 2}, {2, 2, 2}},
        {{6, 3, 3}, {3, 3, 3}},       {{2, 2, 6, 6, 6, 4}, {2, 2, 2, 2, 2, 4}},
        {{6, 6, 6, 4}, {6, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        std::vector<typeEntry> types;
        for (int t : c.in) types.push_back({t, false});
        resolveWildcards(types);
        std::vector<int> out;
        for (const typeEntry& e : types) out.push_back(e.type);
        EXPECT_EQ(out, c.out) << ::testing::PrintToString(c.in);
    }
}

// The result and the board's own list differ on purpose: r.types holds the type each tile counts
// as, so the 6 at (1,2) appears as 1, while removeList keeps the 6 that was really on the board.
TEST_F(swapLogic_board, aLinkThroughAWildcardIsCountedByItsNeighbours) {
    paint(data, {"162345", "34512", "123451", "45123", "234512", "51234"});
    // The bonus flag has to travel with its tile into r.types, where it is expected on the third
    // entry.
    getCell(data, 1, 3)->streng = true;
    const swapResult r = swapAction(bf, data, {{1, 1}, {1, 2}, {1, 3}}, false);
    ASSERT_EQ(r.outcome, swapOutcome::removed);
    EXPECT_EQ(r.types, (std::vector<typeEntry>{{1, false}, {1, false}, {2, true}}));
    EXPECT_EQ(data.removeList,
              (std::vector<removeEntry>{{1, 1, 1, false}, {1, 2, 6, false}, {1, 3, 2, false}}));
    EXPECT_TRUE(noEmptyTile());
    // Row 1 closed up towards column 6: 3, 4, 5 now stand in columns 4 to 6.
    EXPECT_EQ(typeAt(1, 4), 3);
    EXPECT_EQ(typeAt(1, 6), 5);
}

// Two tiles that fit are answered as too short, a different outcome from a path that breaks the
// rule. The first refused path repeats a tile; the second steps from type 1 to type 2.
TEST_F(swapLogic_board, refusedAndShortLinksChangeNothing) {
    paint(data, {"111111", "22222", "111111", "22222", "111111", "22222"});
    const int64_t draws = random::getUseCnt(seq);
    EXPECT_EQ(swapAction(bf, data, {{1, 1}, {1, 2}}, false).outcome, swapOutcome::tooShort);
    {
        platform::engine::CapturedLines quiet;
        EXPECT_EQ(swapAction(bf, data, {{1, 1}, {1, 2}, {1, 1}}, false).outcome,
                  swapOutcome::refused);
        EXPECT_EQ(swapAction(bf, data, {{1, 1}, {2, 2}, {2, 3}}, false).outcome,
                  swapOutcome::refused);
    }
    // A link that is turned down must take no draw, or the later random results of the battle
    // would shift.
    EXPECT_EQ(random::getUseCnt(seq), draws);
    EXPECT_TRUE(data.removeList.empty());
    EXPECT_EQ(typeAt(1, 1), 1);
    EXPECT_EQ(typeAt(2, 2), 2);
}

TEST_F(swapLogic_board, aFullRowRemovalRefillsTheWholeRow) {
    paintWithoutLinks(data);
    // The forced flag lets a path through that is no link: the painted board holds no two equal
    // neighbours. The five positions are the whole of row 2.
    const swapResult r = swapAction(bf, data, {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}}, true);
    EXPECT_EQ(r.types.size(), 5u);
    // A move entry is the row, the column a tile comes from and the column it goes to; a source of
    // 0 is a new tile. The column furthest from the entry side, 6, is filled first.
    EXPECT_EQ(data.move,
              (std::vector<moveEntry>{{2, 0, 6}, {2, 0, 5}, {2, 0, 4}, {2, 0, 3}, {2, 0, 2}}));
    EXPECT_TRUE(noEmptyTile());
    for (const removeEntry& e : data.removeList) EXPECT_TRUE(e.noRole);
}

// Tiles slide within their row towards the higher column. With (3,4) gone, column 3 goes to 4, 2
// to 3, 1 to 2, and a new tile enters at column 1, while columns 5 and 6 stay.
TEST_F(swapLogic_board, gravityClosesUpAndAMarkedTileSlidesWithItsMark) {
    paint(data, {"123451", "34512", "123451", "45123", "234512", "51234"});
    cell* marked = getCell(data, 3, 2);
    marked->mark = true;
    marked->ice = true;
    marked->atk = 250;
    marked->streng = true;
    swapAction(bf, data, {{3, 4}}, true);
    EXPECT_EQ(data.move, (std::vector<moveEntry>{{3, 3, 4}, {3, 2, 3}, {3, 1, 2}, {3, 0, 1}}));
    // Read again by position, because the tile's values move between cells and not the cell
    // itself: `marked` still points to (3,2), which now holds another tile.
    const cell* moved = getCell(data, 3, 3);
    EXPECT_EQ(moved->type, 2);
    EXPECT_TRUE(moved->mark);
    EXPECT_TRUE(moved->ice);
    EXPECT_EQ(moved->atk, 250);
    EXPECT_TRUE(moved->streng);
    EXPECT_FALSE(getCell(data, 3, 2)->mark);  // its old place now holds the tile from column 1
    EXPECT_EQ(typeAt(3, 2), 1);
    EXPECT_EQ(typeAt(3, 6), 1);  // columns above the gap keep their tiles
    EXPECT_TRUE(noEmptyTile());
}

// The removal takes tiles from row 1 only, so nothing slides in rows 2 and 4 and the three
// pointers still name the same tiles afterwards. Breaking the ice clears both flags at once; a
// mark without ice next to the same link is left alone.
TEST_F(swapLogic_board, iceBreaksNextToARemovedTileButAPlainMarkStays) {
    paint(data, {"111234", "23412", "341234", "12341", "234123", "41234"});
    cell* ice = getCell(data, 2, 2);    // touches (1,1) and (1,2)
    cell* plain = getCell(data, 2, 3);  // touches (1,2) and (1,3)
    cell* far = getCell(data, 4, 4);
    ice->mark = ice->ice = true;
    plain->mark = true;
    far->mark = far->ice = true;
    swapAction(bf, data, {{1, 1}, {1, 2}, {1, 3}}, false);
    EXPECT_EQ(data.iceBreakList, (std::vector<Pos>{{2, 2}}));
    EXPECT_FALSE(ice->mark);
    EXPECT_FALSE(ice->ice);
    EXPECT_TRUE(plain->mark);
    EXPECT_TRUE(far->mark);
}

// A removal on a board without ice lets the next ones skip the look for it, up to the next ice
// mark: one placed after such a removal still breaks.
TEST_F(swapLogic_board, iceMarkedAfterARemovalWithoutIceStillBreaks) {
    paint(data, {"111234", "23412", "341234", "12341", "234123", "41234"});
    swapAction(bf, data, {{6, 6}}, true);
    // The first removal refilled part of row 6, so the board is painted again to start the second
    // one from known types.
    paint(data, {"111234", "23412", "341234", "12341", "234123", "41234"});
    // markOne counts unmarked tiles in board order. Row 1 holds six, so the seventh is the first
    // tile of row 2, which is (2,2) and touches the link below.
    random::setSequence(seq, firstDrawGives(7), "");
    ASSERT_EQ(markOne(bf, data, true, 5), (std::optional<Pos>{{2, 2}}));
    swapAction(bf, data, {{1, 1}, {1, 2}, {1, 3}}, false);
    EXPECT_EQ(data.iceBreakList, (std::vector<Pos>{{2, 2}}));
    EXPECT_FALSE(getCell(data, 2, 2)->mark);
}

// An empty path with the forced flag is still a removal: the outcome is `removed` although no tile
// goes and nothing moves. The two draws have to be counted by whoever predicts the sequence.
TEST_F(swapLogic_board, aForcedRemovalOfNothingStillRunsTheProducer) {
    paintWithoutLinks(data);
    const int64_t before = random::getUseCnt(seq);
    const swapResult r = swapAction(bf, data, {}, true);
    EXPECT_EQ(r.outcome, swapOutcome::removed);
    EXPECT_TRUE(r.types.empty());
    EXPECT_TRUE(data.move.empty());
    // No bonus tile and no wildcard on the board: the bonus and wildcard counts take a draw each.
    EXPECT_EQ(random::getUseCnt(seq), before + 2);
}

// (2,1) and (9,9) do not exist and (1,1) does, so one tile of three is removed. Each bad position
// is left out by itself and does not stop the rest.
TEST_F(swapLogic_board, aForcedRemovalSkipsPositionsOffTheBoard) {
    paintWithoutLinks(data);
    platform::engine::CapturedLines lines;
    const swapResult r = swapAction(bf, data, {{2, 1}, {1, 1}, {9, 9}}, true);
    EXPECT_EQ(r.types.size(), 1u);
    EXPECT_EQ(data.removeList.size(), 1u);
    EXPECT_TRUE(lines.contains("not on the board"));
    EXPECT_TRUE(noEmptyTile());
}

// A battle that stores no presentation has no scene to play its removals or take a touch: the
// scene's lists stay empty and the fill leaves the link weights as they were, and the board, the
// removed types and the draws are those of a battle that stores it.
TEST_F(swapLogic_board, aRemovalWithoutPresentationChangesOnlyTheSceneLists) {
    // Each case runs twice from the same start, once with storePresentation pointing to true and
    // once to false, with an equal sequence for both. Index 0 of the result vectors is the run
    // that stores, index 1 the one that does not.
    paint(data, {"111234", "23412", "341234", "12341", "234123", "41234"});
    struct Case {
        const char* name;
        Path path;
        bool forced;
        bool ice;  // an ice mark next to the path, so the removal keeps its tiles for the look
    } const cases[] = {
        {"link", {{1, 1}, {1, 2}, {1, 3}}, false, false},
        {"link beside ice", {{1, 1}, {1, 2}, {1, 3}}, false, true},
        {"forced in two rows", {{3, 4}, {4, 2}, {4, 5}}, true, false},
    };
    // Takes in what both runs must agree on. The link weights are left out because they are
    // expected to differ, and weightsOf compares them separately.
    const auto stateOf = [](const swapData& board) {
        std::vector<std::vector<int>> tiles;
        for (const swapRow& r : board.list)
            for (const cell& t : r.list)
                tiles.push_back({t.type, t.streng, t.bomb, t.roate, t.mark, t.ice,
                                 static_cast<int>(t.atk), t.remove});
        return tiles;
    };
    const auto weightsOf = [](const swapData& board) {
        std::vector<std::pair<int, int>> weights;
        for (const swapRow& r : board.list)
            for (const cell& t : r.list) weights.push_back({t.connectItem, t.connectWeight});
        return weights;
    };
    for (const Case& c : cases) {
        swapData start = data;
        if (c.ice) getCell(start, 2, 2)->mark = getCell(start, 2, 2)->ice = true;
        // Without this count the start would hold no meaningful weights, and the check that the
        // second run leaves them as they were would say little.
        countAllConnect(start);
        std::vector<std::vector<std::vector<int>>> boards;
        std::vector<swapResult> results;
        std::vector<int64_t> draws;
        std::vector<swapData> after;
        for (const bool stored : {true, false}) {
            random::Sequence sequence;
            random::setSequence(sequence, std::vector<int64_t>{11, 57, 3, 90, 42, 7, 64, 28}, "");
            BoardBattle battle{&sequence, {}, {}};
            // The battle keeps the address of the loop variable, so it must not outlive this pass
            // of the loop; both end together.
            battle.storePresentation = &stored;
            swapData board = start;
            // A removal before this one left its lists: the headless one must not show them.
            board.move = {{6, 1, 2}};
            board.removeList = {{6, 6, 1, true}};
            results.push_back(swapAction(battle, board, c.path, c.forced));
            boards.push_back(stateOf(board));
            draws.push_back(random::getUseCnt(sequence));
            after.push_back(std::move(board));
        }
        EXPECT_EQ(results[0].outcome, swapOutcome::removed) << c.name;
        EXPECT_EQ(results[1].outcome, results[0].outcome) << c.name;
        EXPECT_EQ(results[1].types, results[0].types) << c.name;
        EXPECT_EQ(boards[1], boards[0]) << c.name;
        EXPECT_EQ(draws[1], draws[0]) << c.name;
        // Unlike the other two lists, the list of broken ice is expected to be the same in both
        // runs.
        EXPECT_EQ(after[1].iceBreakList, after[0].iceBreakList) << c.name;
        EXPECT_EQ(after[0].removeList.size(), c.path.size()) << c.name;
        EXPECT_FALSE(after[0].move.empty()) << c.name;
        EXPECT_TRUE(after[1].removeList.empty()) << c.name;
        EXPECT_TRUE(after[1].move.empty()) << c.name;
        swapData counted = after[0];
        countAllConnect(counted);
        EXPECT_EQ(weightsOf(after[0]), weightsOf(counted)) << c.name;
        // Makes sure that this removal does change the weights. If it did not, the next check
        // would pass even for a run that had recounted them.
        EXPECT_NE(weightsOf(after[0]), weightsOf(start)) << c.name;
        EXPECT_EQ(weightsOf(after[1]), weightsOf(start)) << c.name;
    }
}

// ---- Move test and link weights ---------------------------------------------------------------

TEST_F(swapLogic_board, lineJudgeFindsThreeAroundOneTile) {
    paintWithoutLinks(data);
    EXPECT_FALSE(lineJudge(data, true));
    for (const swapRow& r : data.list)
        for (const cell& t : r.list) EXPECT_FALSE(t.canUse);
    // A wildcard joins two different types: 1, 6, 2 around it.
    getCell(data, 3, 3)->type = wildcardType;
    // Here the scan may stop early, and (3,3) is still reached: the tiles before it fit at most
    // the wildcard, one partner, which makes no link.
    EXPECT_TRUE(lineJudge(data, false));
    EXPECT_TRUE(getCell(data, 3, 3)->canUse);
    // Marked tiles count for nothing and keep their old canUse.
    getCell(data, 3, 3)->mark = true;
    EXPECT_FALSE(lineJudge(data, true));
    EXPECT_TRUE(getCell(data, 3, 3)->canUse);
}

// The move test as the rule states it, read straight from the neighbour lists: a tile that is
// not marked may start a link with each unmarked neighbour it fits; two make a link. With
// `scanAll` unset the test stops at the first tile of a link, and later tiles keep their canUse.
std::pair<bool, std::vector<bool>> referenceMoveTest(const swapData& data, bool scanAll) {
    bool found = false;
    std::vector<bool> canUse;
    for (const swapRow& r : data.list)
        for (const cell& tile : r.list) canUse.push_back(tile.canUse);
    size_t i = 0;
    for (const swapRow& r : data.list) {
        for (const cell& tile : r.list) {
            const size_t at = i++;
            // `i` has moved on already, so a marked tile is passed over with its old flag kept and
            // the index stays in step.
            if (tile.mark) continue;
            int fitting = 0;
            // Counts entries of the list, not distinct tiles: a neighbour named twice counts twice
            // and can make a link by itself. A place that getCell does not find counts for
            // nothing.
            for (const Pos& n : tile.Neighbours)
                if (const cell* next = getCell(data, n);
                    next && !next->mark && useJudge(tile.type, next->type))
                    ++fitting;
            canUse[at] = fitting >= 1;
            if (fitting >= 2) {
                found = true;
                // Leaves at the first tile of a link, after its own flag is set; the flags behind
                // it are still the ones copied at the start.
                if (!scanAll) return {true, canUse};
            }
        }
    }
    return {found, canUse};
}

// Boards of mixed types, wildcards and marks, some of them with neighbour lists that are not the
// board's own (a place named twice, a place off the board, a stray far tile) or a short row: the
// move test answers on each as the rule does, both when it stops at the first link and when it
// looks at every tile.
TEST(swapLogic_moveTest, answersAsTheNeighbourListsCount) {
    struct Case {
        const char* name;
        uint32_t seed;
        int types;     // tile types 1 to `types`, then the wildcard
        int markEach;  // every n-th tile is marked; 0 none
        void (*edit)(swapData&);
    };
    const Case cases[] = {
        {"three types", 7, 3, 0, nullptr},
        {"five types and marks", 11, 5, 4, nullptr},
        {"five types, no link before the last rows", 23, 5, 0,
         [](swapData& d) {
             // Odd columns stay unmarked, with type 1 in rows 1 and 3 and type 2 in rows 2 and 4.
             // Unmarked tiles that touch within these rows therefore never fit, and the scan has
             // to go on to the tiles further down to find a link.
             for (int row = 1; row <= 4; ++row)
                 for (cell& t : d.list[static_cast<size_t>(row - 1)].list)
                     t.type = (row + t.col) % 2 == 0 ? 1 : 2, t.mark = t.col % 2 == 0;
         }},
        {"a place named twice", 5, 4, 0,
         [](swapData& d) {
             // (1,1) has one fitting neighbour named twice, which makes two by the count of
             // entries, so the board has a link at its very first tile.
             getCell(d, 1, 1)->Neighbours = listOf({{1, 2}, {1, 2}});
             getCell(d, 1, 1)->type = 1;
             getCell(d, 1, 2)->type = 1;
         }},
        {"places off the board and a far tile", 9, 4, 6,
         [](swapData& d) {
             // Two of the four places do not exist and (6,6) is nowhere near. A shortcut that
             // takes the usual six neighbours for granted would miscount here; the wildcard makes
             // each place that does exist fit unless it is marked.
             getCell(d, 2, 3)->Neighbours = listOf({{0, 0}, {7, 1}, {6, 6}, {2, 2}});
             getCell(d, 2, 3)->type = wildcardType;
         }},
        {"a far tile named from the first row", 13, 5, 0,
         [](swapData& d) {
             // Both partners of (1,1) stand in the last two rows, so the early stop at the first
             // tile depends on tiles that a row-by-row look would not have read yet.
             getCell(d, 1, 1)->Neighbours = listOf({{5, 5}, {6, 2}});
             getCell(d, 1, 1)->type = 3;
             getCell(d, 5, 5)->type = 3;
             getCell(d, 6, 2)->type = wildcardType;
         }},
        {"a short last row", 17, 4, 5, [](swapData& d) { d.list.back().list.resize(2); }},
        {"an empty tile", 19, 3, 0, [](swapData& d) { getCell(d, 1, 3)->type = emptyType; }},
    };
    for (const Case& c : cases) {
        for (const bool scanAll : {false, true}) {
            swapData data = support::blankBoard();
            uint32_t state = c.seed;
            int index = 0;
            for (swapRow& r : data.list)
                for (cell& t : r.list) {
                    // A small generator with its state in the case, so a failing board comes back
                    // the same on the next run. The type is taken from the upper bits, because the
                    // low bits of such a generator repeat after a few steps.
                    state = state * 1103515245U + 12345U;
                    const int drawn = static_cast<int>((state >> 16) % (c.types + 1));
                    // With 3 types the draw is 0 to 3: 0, 1 and 2 become types 1, 2 and 3, and 3
                    // becomes the wildcard.
                    t.type = drawn == c.types ? wildcardType : drawn + 1;
                    // The index moves on only when the case has marks. Without them it stays 0,
                    // and the next line then sets canUse on every tile; with them every third tile
                    // gets it.
                    t.mark = c.markEach != 0 && ++index % c.markEach == 0;
                    t.canUse = index % 3 == 0;  // left from an earlier test
                }
            // The edit comes after the fill, which would otherwise overwrite the types and marks
            // it sets.
            if (c.edit) c.edit(data);
            // Has to run before lineJudge, which writes canUse into the same board.
            const auto [expected, expectedCanUse] = referenceMoveTest(data, scanAll);
            EXPECT_EQ(lineJudge(data, scanAll), expected) << c.name << " scanAll " << scanAll;
            std::vector<bool> canUse;
            for (const swapRow& r : data.list)
                for (const cell& t : r.list) canUse.push_back(t.canUse);
            EXPECT_EQ(canUse, expectedCanUse) << c.name << " scanAll " << scanAll;
        }
    }
}

// connectItem is the number of fitting neighbours. connectWeight is 1 for a tile with two or more
// of them, 2 for a tile whose single partner has two or more, and 0 otherwise. In the line of
// three the middle tile gets 2 and 1, the ends 1 and 2.
TEST_F(swapLogic_board, linkWeightsCountCompatibleNeighbours) {
    paintWithoutLinks(data, 2);
    // (1,1), (1,2), (1,3) in a line of type 1, and (1,5) with no partner.
    for (int col : {1, 2, 3}) getCell(data, 1, col)->type = 1;
    getCell(data, 1, 5)->type = 1;
    countAllConnect(data);
    EXPECT_EQ(getCell(data, 1, 2)->connectItem, 2);
    EXPECT_EQ(getCell(data, 1, 2)->connectWeight, 1);
    EXPECT_EQ(getCell(data, 1, 1)->connectItem, 1);
    EXPECT_EQ(getCell(data, 1, 1)->connectWeight, 2);  // its partner has two
    EXPECT_EQ(getCell(data, 1, 5)->connectItem, 0);
    EXPECT_EQ(getCell(data, 1, 5)->connectWeight, 0);
}

// The link weights as the rule defines them, read straight from the neighbour lists.
std::vector<std::pair<int, int>> referenceWeights(const swapData& data) {
    std::vector<std::pair<int, int>> items;
    const auto linked = [&](const cell& tile, const cell& next) {
        return useJudge(tile.type, next.type);
    };
    for (const swapRow& r : data.list)
        for (const cell& tile : r.list) {
            int item = 0;
            for (const Pos& n : tile.Neighbours)
                if (const cell* next = getCell(data, n); next && linked(tile, *next)) ++item;
            items.push_back({item, 0});
        }
    size_t i = 0;
    for (const swapRow& r : data.list)
        for (const cell& tile : r.list) {
            // `i` is raised in this line, so items[i - 1] below is the same tile as `weight`.
            int& weight = items[i++].second;
            if (items[i - 1].first >= 2) weight = 1;
            if (items[i - 1].first != 1) continue;
            // `k` is the place of `other` in board order, which finds its count from the first
            // pass. The whole board is searched so that the reference leans on no lookup by
            // position.
            size_t k = 0;
            for (const swapRow& r2 : data.list)
                for (const cell& other : r2.list) {
                    for (const Pos& n : tile.Neighbours)
                        if (n.row == other.row && n.col == other.col && linked(tile, other) &&
                            items[k].first >= 2)
                            weight = 2;
                    ++k;
                }
        }
    return items;
}

std::vector<std::pair<int, int>> countedWeights(const swapData& data) {
    std::vector<std::pair<int, int>> items;
    for (const swapRow& r : data.list)
        for (const cell& tile : r.list) items.push_back({tile.connectItem, tile.connectWeight});
    return items;
}

// Boards of every mixture, empty tiles and wildcards included, on the board of the constants and
// on a record with one row fewer (which is not counted on bit sets).
TEST_F(swapLogic_board, linkWeightsAgreeWithTheNeighbourListsOnAnyBoard) {
    // The choices reach from boards where nearly everything links to boards of one type, of
    // wildcards alone and of nothing but empty tiles, where shortcuts in the count are most likely
    // to part from the rule.
    const std::vector<std::vector<int>> typeChoices = {
        {1, 2}, {1, 2, 3, 4, 5}, {1, wildcardType}, {emptyType, 1, wildcardType},
        {emptyType}, {wildcardType}, {3}, {emptyType, 1, 2, 3, 4, 5, wildcardType}};
    for (const bool shortRecord : {false, true}) {
        for (size_t c = 0; c < typeChoices.size(); ++c) {
            for (uint32_t seed = 1; seed <= 5; ++seed) {
                swapData board = blankBoard();
                // Row 6 goes, but the lists of row 5 still name its places; those must add nothing
                // to a count.
                if (shortRecord) board.list.pop_back();
                uint32_t x = seed * 2654435761u + static_cast<uint32_t>(c);
                const std::vector<int>& types = typeChoices[c];
                for (swapRow& r : board.list)
                    for (cell& tile : r.list) {
                        x = x * 1103515245u + 12345u;
                        tile.type = types[(x >> 16) % types.size()];
                    }
                countAllConnect(board);
                EXPECT_EQ(countedWeights(board), referenceWeights(board))
                    << "types choice " << c << ", seed " << seed << (shortRecord ? ", short" : "");
            }
        }
    }
}

// A type is answered when two tiles around the place have it, or when one does and that tile can
// already be used in a link. Here 1 is seen twice and 5 once with canUse set.
TEST_F(swapLogic_board, pointJudgeAnswersTypesSeenTwiceAround) {
    paintWithoutLinks(data, 2);
    // Around (3,3): (4,3) and (3,4) of type 1, (3,2) a usable type 5.
    getCell(data, 4, 3)->type = 1;
    getCell(data, 3, 4)->type = 1;
    getCell(data, 3, 2)->type = 5;
    getCell(data, 3, 2)->canUse = true;
    // The three neighbours left get types 2, 3 and 4, one of each, so that no further type is seen
    // twice.
    getCell(data, 4, 4)->type = 2;
    getCell(data, 2, 4)->type = 3;
    getCell(data, 2, 3)->type = 4;
    const std::vector<int> types = pointJudge(data, 3, 3);
    EXPECT_EQ(types, (std::vector<int>{1, 5}));
}

// A board with a move is left alone: checkMove answers true, calls no burst and takes no draw.
TEST_F(swapLogic_board, checkMoveAnswersTrueWhenALinkExists) {
    paint(data, {"111234", "23412", "341234", "12341", "234123", "41234"});
    bool burst = false;
    bf.noMoveBurst = [&](const std::vector<burstMark>&) { burst = true; };
    const int64_t before = random::getUseCnt(seq);
    EXPECT_TRUE(checkMove(bf, data));
    EXPECT_FALSE(burst);
    EXPECT_EQ(random::getUseCnt(seq), before);
}

// The burst callback is called even when there is nothing to burst, once and with an empty list,
// so a handler has to accept that. The answer is false although the board has a link again when
// the call returns.
TEST_F(swapLogic_board, checkMoveWithoutLinksOrMarksBurstsNothingAndRebuilds) {
    paintWithoutLinks(data);
    std::vector<std::vector<burstMark>> bursts;
    bf.noMoveBurst = [&](const std::vector<burstMark>& marks) { bursts.push_back(marks); };
    EXPECT_FALSE(checkMove(bf, data));
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_TRUE(bursts[0].empty());
    EXPECT_TRUE(lineJudge(data, false));  // the rebuilt board holds a link
    EXPECT_TRUE(noEmptyTile());
}

TEST_F(swapLogic_board, checkMoveBurstsTheMarksInBoardOrder) {
    // The marks hold the only link: once they are burst, row 1 of type 1 is free.
    paintWithoutLinks(data, 2);
    for (int col : {1, 2, 3}) getCell(data, 1, col)->type = 1;
    // The mark in row 4 is set first and the one in row 1 second, so the order seen in the
    // callback can only come from the board.
    getCell(data, 4, 2)->mark = true;
    getCell(data, 4, 2)->atk = 40;
    getCell(data, 1, 2)->mark = true;
    getCell(data, 1, 2)->atk = 90;
    std::vector<burstMark> seen;
    // The list is copied, since the reference is only good while the callback runs.
    bf.noMoveBurst = [&](const std::vector<burstMark>& marks) { seen = marks; };
    checkMove(bf, data);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].row, 1);
    EXPECT_EQ(seen[0].atk, 90);
    EXPECT_EQ(seen[1].row, 4);
    EXPECT_EQ(seen[1].atk, 40);
    EXPECT_EQ(data.removeList.size(), 2u);
    for (const swapRow& r : data.list)
        for (const cell& t : r.list) EXPECT_FALSE(t.mark);
}

// ---- Board-changing operations ----------------------------------------------------------------

TEST_F(swapLogic_board, blowTakesTheTileAndItsNamedNeighbours) {
    struct Case {
        Pos at;
        std::vector<int> directions;
        std::vector<Pos> removed;
    };
    const Case cases[] = {
        {{3, 3}, {0}, {{3, 3}}},
        {{1, 1}, {6, 3}, {{1, 1}, {1, 2}}},
        {{3, 3}, {6, 3}, {{3, 3}, {3, 2}, {3, 4}}},
        {{6, 4}, {1, 4}, {{6, 4}, {5, 4}}},
        {{3, 3}, {2, 5}, {{3, 3}, {4, 4}, {2, 3}}},
        // A direction named twice takes its tile once.
        {{3, 3}, {3, 3}, {{3, 3}, {3, 4}}},
        {{3, 3}, {6, 3, 6}, {{3, 3}, {3, 2}, {3, 4}}},
    };
    for (const Case& c : cases) {
        // The last case refilled the board and may have brought in any type, so each case starts
        // from a new painting.
        paintWithoutLinks(data);
        blow(bf, data, c.at, c.directions);
        std::vector<Pos> removed;
        for (const removeEntry& e : data.removeList) {
            removed.push_back({e.row, e.col});
            EXPECT_TRUE(e.noRole);
        }
        EXPECT_EQ(removed, c.removed);
        EXPECT_TRUE(noEmptyTile());
    }
}

// When the chosen place is missing the whole operation is dropped, its directions too, and no draw
// is spent on it.
TEST_F(swapLogic_board, aSkillPositionOffTheBoardChangesNothing) {
    paintWithoutLinks(data);
    const swapData before = data;
    const int64_t draws = random::getUseCnt(seq);
    platform::engine::CapturedLines lines;
    blow(bf, data, {2, 1}, {0});
    selectChange(bf, data, {7, 3}, {1, 2}, 4);
    EXPECT_EQ(random::getUseCnt(seq), draws);
    EXPECT_TRUE(data.removeList.empty());
    EXPECT_TRUE(data.typeChange.empty());
    EXPECT_EQ(typeAt(1, 1), before.list[0].list[0].type);
}

TEST_F(swapLogic_board, markOneCountsUnmarkedTilesAndWraps) {
    struct Case {
        int draw;
        std::vector<Pos> alreadyMarked;
        Pos expected;
    };
    // With (1,1) and (1,2) marked the count starts at (1,3), so a draw of 2 gives (1,4). A draw
    // above the number of unmarked tiles starts over from the first, which is why 32 and 31 differ
    // here.
    const Case cases[] = {
        {1, {}, {1, 1}},
        {7, {}, {2, 2}},
        {33, {}, {6, 6}},
        {40, {}, {2, 2}},   // 40 - 33: the 7th again
        {100, {}, {1, 1}},  // 99 mod 33 = 0: the first
        {2, {{1, 1}, {1, 2}}, {1, 4}},
        {31, {{1, 1}, {1, 2}}, {6, 6}},  // the last of 31 unmarked tiles
        {32, {{1, 1}, {1, 2}}, {1, 3}},  // one past it wraps to the first
    };
    for (const Case& c : cases) {
        paintWithoutLinks(data);
        // The painting sets types only, so the mark of the case before has to be cleared by hand,
        // or it would shift the count.
        for (swapRow& r : data.list)
            for (cell& t : r.list) t.mark = false;
        for (const Pos& p : c.alreadyMarked) getCell(data, p)->mark = true;
        random::setSequence(seq, firstDrawGives(c.draw), "");
        const auto pos = markOne(bf, data, true, 77);
        ASSERT_TRUE(pos.has_value()) << c.draw;
        EXPECT_EQ(*pos, c.expected) << c.draw;
        const cell* t = getCell(data, *pos);
        EXPECT_TRUE(t->mark);
        EXPECT_TRUE(t->ice);
        EXPECT_EQ(t->atk, 77);
        // One draw in each case: setting the sequence also starts its use count from 0 again.
        EXPECT_EQ(random::getUseCnt(seq), 1);
    }
}

// The draw is spent even though no tile is left to mark, so a full board moves the battle's
// sequence on by one like any other.
TEST_F(swapLogic_board, markOneOnAFullyMarkedBoardDrawsAndMarksNothing) {
    paintWithoutLinks(data);
    for (swapRow& r : data.list)
        for (cell& t : r.list) t.mark = true;
    const int64_t before = random::getUseCnt(seq);
    EXPECT_FALSE(markOne(bf, data, false, 10).has_value());
    EXPECT_EQ(random::getUseCnt(seq), before + 1);
}

// The drawn number counts only tiles that may change. (1,1) is marked and (1,2) is a wildcard
// already, so a draw of 1 means (1,3), which loses its bonus flag as it turns into a wildcard.
TEST_F(swapLogic_board, changeToColorSkipsMarkedTilesAndWildcardsAndAddsUp) {
    paintWithoutLinks(data);
    getCell(data, 1, 1)->mark = true;
    getCell(data, 1, 2)->type = wildcardType;
    getCell(data, 1, 3)->streng = true;
    data.typeChange = {{5, 5}};  // not yet shown by the scene: kept
    random::setSequence(seq, firstDrawGives(1), "");
    changeToColor(bf, data);
    EXPECT_EQ(typeAt(1, 3), wildcardType);
    EXPECT_FALSE(getCell(data, 1, 3)->streng);
    EXPECT_EQ(data.typeChange, (std::vector<Pos>{{5, 5}, {1, 3}}));
}

// typeChange is written anew here: the old (1,1) is gone, whereas changeToColor adds to what the
// list holds. The ice flag and the attack value outlive the mark.
TEST_F(swapLogic_board, unMarkClearsEveryMarkButKeepsIceAndAttack) {
    paintWithoutLinks(data);
    getCell(data, 2, 4)->mark = getCell(data, 2, 4)->ice = true;
    getCell(data, 2, 4)->atk = 12;
    getCell(data, 5, 1)->mark = true;
    data.typeChange = {{1, 1}};
    unMark(data);
    EXPECT_EQ(data.typeChange, (std::vector<Pos>{{2, 4}, {5, 1}}));
    EXPECT_FALSE(getCell(data, 2, 4)->mark);
    EXPECT_TRUE(getCell(data, 2, 4)->ice);
    EXPECT_EQ(getCell(data, 2, 4)->atk, 12);
}

TEST_F(swapLogic_board, typeChangesRecordWhatTheyChanged) {
    paint(data, {"123451", "34512", "123451", "45123", "234512", "51234"});
    getCell(data, 1, 1)->bomb = true;
    getCell(data, 1, 1)->streng = true;
    typeToType(data, {1, 3}, 5);
    EXPECT_EQ(typeAt(1, 1), 5);
    EXPECT_EQ(typeAt(1, 3), 5);
    EXPECT_FALSE(getCell(data, 1, 1)->bomb);
    EXPECT_TRUE(getCell(data, 1, 1)->streng);
    // Types 1 and 3 stand on 3, 2, 3, 2, 2 and 2 tiles of rows 1 to 6, which makes 14.
    EXPECT_EQ(data.typeChange.size(), 14u);
    EXPECT_EQ(data.typeChange.front(), (Pos{1, 1}));
    EXPECT_GT(getCell(data, 1, 1)->connectItem, 0);  // weights recomputed

    // allToType: every tile, one draw each in board order.
    const int64_t before = random::getUseCnt(seq);
    allToType(bf, data, 2);
    EXPECT_EQ(random::getUseCnt(seq), before + 33);
    // 33 and not 47: the 14 entries of the call before have been replaced.
    EXPECT_EQ(data.typeChange.size(), 33u);
    EXPECT_TRUE(getCell(data, 1, 1)->streng);  // a bonus tile stays one
    for (const swapRow& r : data.list)
        for (const cell& t : r.list) EXPECT_EQ(t.type, 2);

    // selectChange: the chosen tile first, then the existing neighbours in list order.
    const int64_t beforeSelect = random::getUseCnt(seq);
    // Of the directions 1 to 4 only 2 and 3 lead from (1,1) to a tile, so three tiles change and
    // three draws are spent; a neighbour that does not exist costs none.
    selectChange(bf, data, {1, 1}, {1, 2, 3, 4}, 4);
    EXPECT_EQ(data.typeChange, (std::vector<Pos>{{1, 1}, {2, 2}, {1, 2}}));
    EXPECT_EQ(random::getUseCnt(seq), beforeSelect + 3);
    EXPECT_EQ(typeAt(2, 2), 4);
}

// Draws of 6 and 7 stand on the two sides of the limit, so a comparison that is off by one fails.
TEST_F(swapLogic_board, skillTileChangesBecomeBonusTilesBelowSeven) {
    paintWithoutLinks(data);
    for (const auto& [draw, bonus] : {std::pair{6, true}, std::pair{7, false}}) {
        // A bonus tile stays one through such a change, so the flag left by the draw of 6 would
        // hide the result for 7.
        getCell(data, 3, 3)->streng = false;
        random::setSequence(seq, firstDrawGives(draw), "");
        selectChange(bf, data, {3, 3}, {0}, 1);
        EXPECT_EQ(getCell(data, 3, 3)->streng, bonus) << draw;
    }
}

TEST_F(swapLogic_board, typeBlowRemovesEveryTileOfTheTypes) {
    paintWithoutLinks(data);
    // Counted before the call, because the tiles that refill the board may be of the same types.
    int expected = 0;
    for (const swapRow& r : data.list)
        for (const cell& t : r.list) expected += (t.type == 1 || t.type == 3) ? 1 : 0;
    EXPECT_EQ(typeBlow(bf, data, {1, 3}), expected);
    EXPECT_EQ(data.removeList.size(), static_cast<size_t>(expected));
    EXPECT_TRUE(noEmptyTile());
}

// ---- Bomb preview -----------------------------------------------------------------------------

TEST(swapLogic_bomb, linesFollowTheThreeAxes) {
    struct Case {
        int row, col, roate;
        std::vector<Pos> line;
    };
    const Case cases[] = {
        {2, 4, 0, {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}}},
        {1, 1, 2, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}},
        {4, 3, 2, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}},
        {1, 6, 1, {{1, 6}, {2, 6}, {3, 5}, {4, 5}, {5, 4}, {6, 4}}},
        {1, 1, 1, {{1, 1}}},  // the line leaves the board at once
        {3, 3, 7, {}},        // no such axis
    };
    for (const Case& c : cases)
        EXPECT_EQ(getBombEffectList(c.row, c.col, c.roate), c.line)
            << c.row << "," << c.col << " axis " << c.roate;
}

TEST(swapLogic_bomb, aBombOnTheLineOfAnotherChains) {
    swapData data = blankBoard();
    paintWithoutLinks(data);
    cell* first = getCell(data, 1, 1);
    first->bomb = true;  // its row
    cell* second = getCell(data, 1, 4);
    second->bomb = true;
    second->roate = 2;  // its slant: (1,4) (2,5) (3,5) (4,6) (5,6)
    const bombResult r = getBombResult(data, {{1, 1}, {1, 2}, {1, 3}});
    ASSERT_EQ(r.bombs.size(), 2u);
    EXPECT_EQ(r.bombs[0], (usedBomb{1, 1, 11, 0, first->type}));
    EXPECT_EQ(r.bombs[1], (usedBomb{1, 4, 14, 2, second->type}));
    EXPECT_EQ(
        r.tiles,
        (std::vector<Pos>{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 5}, {3, 5}, {4, 6}, {5, 6}}));
    EXPECT_EQ(r.blasted.size(), 10u);
    // Animation lists are kept under the bomb's Offset. Bomb 11 has (1,2), (1,3), (1,5) and (1,6);
    // bomb 14 has the four tiles of its slant outside row 1.
    EXPECT_EQ(r.anims.at(11).size(), 4u);  // (1,4) is a bomb and joins no animation list
    EXPECT_EQ(r.anims.at(14).size(), 4u);
    // A path without a bomb blasts nothing, even on a board that holds bombs elsewhere.
    EXPECT_EQ(getBombResult(data, {{2, 2}, {2, 3}}).tiles.size(), 0u);
}

// ---- The computer's path search ---------------------------------------------------------------

const pathShuffle keepOrder = [](std::vector<Pos>&) {};

// The score function counts its own calls: with no group large enough for a link it must not be
// asked at all.
TEST(swapLogic_cpu, noGroupOfThreeGivesAnEmptyPath) {
    swapData data = blankBoard();
    paintWithoutLinks(data);
    int scored = 0;
    const auto path = pvpCpuBestPath(
        data, [&](const auto&) { return ++scored; }, keepOrder);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(scored, 0);
}

TEST(swapLogic_cpu, theBestScoringGroupWinsAndTiesKeepTheEarlier) {
    swapData data = blankBoard();
    paintWithoutLinks(data, 2);
    // The board has no other tile of type 1, so these two rows are the only groups that can give a
    // path.
    for (int col : {1, 2, 3}) getCell(data, 1, col)->type = 1;     // found first
    for (int col : {1, 2, 3, 4}) getCell(data, 5, col)->type = 1;  // longer
    const auto byLength = [](const std::vector<pathTile>& p) { return double(p.size()); };
    const auto longest = pvpCpuBestPath(data, byLength, keepOrder);
    ASSERT_EQ(longest.size(), 4u);
    EXPECT_EQ(longest[0].row, 5);
    Path asPath;
    for (const pathTile& t : longest) asPath.push_back({t.row, t.col});
    EXPECT_TRUE(connectListJuege(data, asPath));

    const auto tie = pvpCpuBestPath(
        data, [](const auto&) { return 1.0; }, keepOrder);
    ASSERT_EQ(tie.size(), 3u);
    EXPECT_EQ(tie[0].row, 1);
}

TEST(swapLogic_cpu, groupsFollowTheLinkRuleAndMarksStandAlone) {
    swapData data = blankBoard();
    paintWithoutLinks(data, 2);
    getCell(data, 1, 1)->type = 1;
    getCell(data, 1, 2)->type = wildcardType;
    getCell(data, 1, 3)->type = 1;
    // (2,2) touches the wildcard at (1,2) and would join its group if it were not marked.
    getCell(data, 2, 2)->mark = true;
    const auto groups = getGroupList(data);
    ASSERT_FALSE(groups.empty());
    // (1,2) is a wildcard: it joins the group of (1,1) and every neighbour it links with.
    EXPECT_EQ(groups[0].front(), (Pos{1, 1}));
    EXPECT_GE(groups[0].size(), 3u);
    int markedGroupSize = 0;
    for (const auto& g : groups)
        if (std::find(g.begin(), g.end(), Pos{2, 2}) != g.end())
            markedGroupSize = static_cast<int>(g.size());
    EXPECT_EQ(markedGroupSize, 1);
    EXPECT_EQ(getCell(data, 1, 3)->groupSelected, 1);
}

// Going straight along row 1 gives three tiles and ends at (1,3), with (2,2) left over. As (2,2)
// touches both (1,1) and (1,2), it can be set between them, which makes a path of four that the
// link rule still accepts.
TEST(swapLogic_cpu, aDeadEndPathIsWidenedBetweenTwoOfItsTiles) {
    swapData data = blankBoard();
    paintWithoutLinks(data, 2);
    // a (1,1) - b (1,2) - c (1,3) in a line, d (2,2) touching a and b but not c.
    for (const Pos p : {Pos{1, 1}, Pos{1, 2}, Pos{1, 3}, Pos{2, 2}}) getCell(data, p)->type = 1;
    const std::vector<Pos> group{{1, 1}, {1, 2}, {1, 3}, {2, 2}};
    const Path path = selectLongestPath(data, group, keepOrder);
    EXPECT_EQ(path, (Path{{1, 1}, {2, 2}, {1, 2}, {1, 3}}));
    EXPECT_TRUE(connectListJuege(data, path));
}

TEST(swapLogic_cpu, theSystemShuffleKeepsEveryTile) {
    std::vector<Pos> tiles{{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}};
    systemShuffle(tiles);
    // The order after a shuffle cannot be foreseen, so the tiles are sorted back into board order
    // and compared as a set: none lost, none doubled.
    std::sort(tiles.begin(), tiles.end(),
              [](Pos a, Pos b) { return a.row * 10 + a.col < b.row * 10 + b.col; });
    EXPECT_EQ(tiles, (std::vector<Pos>{{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}}));
}

// ---- Building a board -------------------------------------------------------------------------

TEST_F(swapLogic_board, reSetDataBuildsAFullBoardWithALink) {
    swapData fresh;
    reSetData(bf, fresh);
    ASSERT_EQ(fresh.list.size(), 6u);
    EXPECT_EQ(fresh.list[1].min, 2);
    EXPECT_EQ(fresh.list[1].list.size(), 5u);
    EXPECT_EQ(fresh.minConnect, 3);
    EXPECT_TRUE(fresh.move.empty());
    EXPECT_TRUE(lineJudge(fresh, false));
    for (const swapRow& r : fresh.list)
        for (const cell& t : r.list) {
            EXPECT_GE(t.type, 1);
            EXPECT_LE(t.type, 6);
            EXPECT_FALSE(t.bomb);
            EXPECT_FALSE(t.mark);
        }
}

TEST_F(swapLogic_board, theSameSequenceBuildsTheSameBoard) {
    swapData a;
    reSetData(bf, a);
    const int64_t used = random::getUseCnt(seq);
    // Sets the same numbers again, which rewinds the sequence for the second board.
    random::setSequence(seq, std::vector<int64_t>{11, 57, 3, 90, 42, 7, 64, 28, 5, 73}, "");
    swapData b;
    reSetData(bf, b);
    EXPECT_EQ(random::getUseCnt(seq), used);
    for (size_t i = 0; i < a.list.size(); ++i)
        for (size_t k = 0; k < a.list[i].list.size(); ++k) {
            EXPECT_EQ(a.list[i].list[k].type, b.list[i].list[k].type);
            EXPECT_EQ(a.list[i].list[k].streng, b.list[i].list[k].streng);
        }
}

// A built board is left as a recount and a neighbour search would leave it: the fresh board takes
// its neighbour lists from a table and the fill's own link weights are kept.
TEST_F(swapLogic_board, aBuiltBoardHoldsTheCountedWeightsAndTheSearchedNeighbours) {
    swapData data;
    for (int build = 0; build < 4; ++build) {  // the first on an empty record, then rebuilds
        SCOPED_TRACE(build);
        reSetData(bf, data);
        // The search and the recount run on a copy, so the built board itself is not touched
        // before it is compared.
        swapData recounted = data;
        initNeighbours(recounted);
        countAllConnect(recounted);
        for (size_t i = 0; i < data.list.size(); ++i)
            for (size_t k = 0; k < data.list[i].list.size(); ++k) {
                const cell& built = data.list[i].list[k];
                const cell& again = recounted.list[i].list[k];
                EXPECT_EQ(built.Neighbours, again.Neighbours) << built.Offset;
                EXPECT_EQ(built.connectItem, again.connectItem) << built.Offset;
                EXPECT_EQ(built.connectWeight, again.connectWeight) << built.Offset;
            }
    }
}

// ---- Two battles in one process ---------------------------------------------------------------

// Everything of the board an operation may change, tile by tile in board order.
std::string tilesOf(const swapData& data) {
    std::string text;
    for (const swapRow& r : data.list)
        for (const cell& t : r.list)
            text += std::to_string(t.type) + (t.streng ? "s" : "") + (t.bomb ? "b" : "") +
                    std::to_string(t.roate) + (t.mark ? "m" : "") + (t.ice ? "i" : "") + " ";
    return text;
}

// One battle's part of the board: its own sequence, weights, burst callback and board, and what
// its operations answered.
struct Battle {
    random::Sequence seq;
    BoardBattle bf{&seq, {}, {}};
    swapData data;
    std::vector<std::string> answers;

    Battle(std::vector<int64_t> numbers, std::array<double, 5> weights) {
        random::setSequence(seq, numbers, "");
        // The weights are captured by value, since the parameter is gone once the constructor
        // returns while the callback is called for as long as the battle lives.
        bf.getSwapPercent = [weights] { return weights; };
        bf.noMoveBurst = [this](const std::vector<burstMark>& marks) {
            answers.push_back("burst " + std::to_string(marks.size()));
        };
        // Comes last, because the building of the board already draws from the sequence and may
        // ask the callbacks set above.
        reSetData(bf, data);
    }
    Battle(const Battle&) = delete;  // the battle and the callback point into the record itself
    // The use count is written behind each answer, so a step that draws once too often shows at
    // that step, even if its result is the same.
    void answer(const std::string& text) {
        answers.push_back(text + " @" + std::to_string(random::getUseCnt(seq)));
    }
};

// Every board-changing operation that draws, in an order a battle could meet them.
const std::vector<void (*)(Battle&)>& battleSteps() {
    static const std::vector<void (*)(Battle&)> steps{
        [](Battle& b) {
            const auto pos = markOne(b.bf, b.data, true, 5);
            b.answer(pos ? "mark " + std::to_string(pos->row * 10 + pos->col) : "mark none");
        },
        [](Battle& b) {
            changeToColor(b.bf, b.data);
            b.answer("color");
        },
        [](Battle& b) {
            // The shuffle is replaced by one that does nothing, as a random order would make two
            // runs of the same battle differ.
            const auto path = pvpCpuBestPath(b.data, {}, [](std::vector<Pos>&) {});
            Path positions;
            for (const pathTile& t : path) positions.push_back({t.row, t.col});
            const swapResult result = swapAction(b.bf, b.data, positions, false);
            b.answer("link " + std::to_string(result.types.size()));
        },
        [](Battle& b) {
            selectChange(b.bf, b.data, {3, 3}, {1, 2, 3, 4, 5, 6}, 2);
            b.answer("select");
        },
        [](Battle& b) {
            blow(b.bf, b.data, {4, 4}, {1, 4});
            b.answer("blow");
        },
        [](Battle& b) { b.answer("typeBlow " + std::to_string(typeBlow(b.bf, b.data, {1, 4}))); },
        [](Battle& b) { b.answer(checkMove(b.bf, b.data) ? "move" : "rebuilt"); },
        [](Battle& b) {
            allToType(b.bf, b.data, 3);
            b.answer("all");
        },
        [](Battle& b) { b.answer("typeBlow " + std::to_string(typeBlow(b.bf, b.data, {3}))); },
    };
    return steps;
}

// Battle cannot be copied, so these return it directly: the object is built in the caller's
// variable, and the addresses its constructor stored stay good. The two differ in their numbers
// and in their weights.
Battle first() { return Battle({11, 57, 3, 90, 42, 7, 64, 28, 5, 73}, {1, 1, 1, 1, 1}); }
Battle second() { return Battle({4, 8, 15, 16, 23, 42, 99}, {5, 0, 2, 0, 1}); }

TEST(swapLogic_battles, operationsOnOneBoardLeaveTheOtherUntouched) {
    Battle one = first();
    Battle other = second();
    const std::string tiles = tilesOf(other.data);
    // A copy of the other battle's sequence, taken before any step, to measure it against
    // afterwards.
    const random::Sequence sequence = other.seq;
    for (const auto& step : battleSteps()) step(one);
    EXPECT_EQ(tilesOf(other.data), tiles);
    EXPECT_EQ(random::getUseCnt(other.seq), random::getUseCnt(sequence));
    EXPECT_TRUE(other.answers.empty());
    random::Sequence untouched = sequence;
    // An equal use count alone would miss a sequence whose numbers had changed, so the next five
    // draws are compared too.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(random::getRandom(other.seq, 1, 1000), random::getRandom(untouched, 1, 1000));
}

// Each battle is played alone first, then both step by step in turn. Any state shared between
// them, such as a common draw position or a buffer kept from the last call, would make an
// interleaved result part from the one played alone.
TEST(swapLogic_battles, interleavedBattlesGiveTheResultsOfEachAlone) {
    Battle oneAlone = first();
    for (const auto& step : battleSteps()) step(oneAlone);
    Battle otherAlone = second();
    for (const auto& step : battleSteps()) step(otherAlone);

    Battle one = first();
    Battle other = second();
    for (const auto& step : battleSteps()) {
        step(one);
        step(other);
    }
    EXPECT_EQ(one.answers, oneAlone.answers);
    EXPECT_EQ(tilesOf(one.data), tilesOf(oneAlone.data));
    EXPECT_EQ(random::getUseCnt(one.seq), random::getUseCnt(oneAlone.seq));
    EXPECT_EQ(other.answers, otherAlone.answers);
    EXPECT_EQ(tilesOf(other.data), tilesOf(otherAlone.data));
    EXPECT_EQ(random::getUseCnt(other.seq), random::getUseCnt(otherAlone.seq));
    // The two battles really differ, so a draw taken from the wrong one would show.
    EXPECT_NE(one.answers, other.answers);
}

}  // namespace
