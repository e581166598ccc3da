/*
 * Pins the constants and pure functions of the battle rules, with no battle set up. The tables
 * cover element relations, the board's shape and neighbours, tile actions, damage and healing
 * formulas, rounding division and the codes and texts used for actions and conditions. The tests
 * share no state and can run in any order. Many expected values are written out as literals, so a
 * changed rule shows up here.
 */
#include "battle/conf.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace battle::conf;

namespace {

// Element number 0, which is distinct from NATURE::god: god has both relations to itself, while 0
// has none to any element tried here.
constexpr int goddess = 0;

}  // namespace

// The four elements form a ring: wind beats fire, fire beats wood, wood beats thunder and thunder
// beats wind. Disadvantage is the same ring read backwards, and elements opposite each other, such
// as wind and wood, are neutral both ways.
TEST(conf_elements, advantageAndDisadvantageTable) {
    struct Case {
        int attacker, target;
        bool advantage, disadvantage;
    };
    const Case cases[] = {
        {NATURE::wind, NATURE::fire, true, false},
        {NATURE::fire, NATURE::wood, true, false},
        {NATURE::wood, NATURE::thunder, true, false},
        {NATURE::thunder, NATURE::wind, true, false},
        {NATURE::fire, NATURE::wind, false, true},
        {NATURE::wind, NATURE::thunder, false, true},
        {NATURE::wind, NATURE::wood, false, false},
        {NATURE::fire, NATURE::thunder, false, false},
        {NATURE::wind, NATURE::wind, false, false},
        {NATURE::god, NATURE::god, true, true},
        {NATURE::god, NATURE::fire, false, false},
        {NATURE::thunder, NATURE::god, false, false},
        {goddess, goddess, false, false},
        {goddess, NATURE::fire, false, false},
        {NATURE::wood, goddess, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attacker) + " against " + std::to_string(c.target));
        EXPECT_EQ(hasAdvantage(c.attacker, c.target), c.advantage);
        EXPECT_EQ(hasDisadvantage(c.attacker, c.target), c.disadvantage);
    }
}

// Checks the ring as a whole, including pairs that the table leaves out. god is not in the list
// because it has an advantage over itself.
TEST(conf_elements, eachElementBeatsOneAndIsBeatenByOne) {
    const int elements[] = {NATURE::wind, NATURE::fire, NATURE::wood, NATURE::thunder};
    for (int e : elements) {
        int beats = 0, beatenBy = 0;
        for (int other : elements) {
            // The bool adds 1 when it is true, so the sums count the elements beaten and those
            // that beat this one.
            beats += hasAdvantage(e, other);
            beatenBy += hasAdvantage(other, e);
        }
        EXPECT_EQ(beats, 1) << e;
        EXPECT_EQ(beatenBy, 1) << e;
    }
    EXPECT_FALSE(ADD(goddess).has_value());
}

// An element without a shield gives an empty result rather than an empty name, so callers have to
// test it before use.
TEST(conf_elements, onlyWindFireAndWoodHaveShields) {
    EXPECT_EQ(factionsUnSelectBuff(NATURE::wind), "windUnselected");
    EXPECT_EQ(factionsUnSelectBuff(NATURE::fire), "fireUnselected");
    EXPECT_EQ(factionsUnSelectBuff(NATURE::wood), "woodUnselected");
    EXPECT_FALSE(factionsUnSelectBuff(NATURE::thunder));
    EXPECT_FALSE(factionsUnSelectBuff(NATURE::god));
    EXPECT_FALSE(factionsUnSelectBuff(goddess));
}

// Odd rows have columns 1 to 6 and even rows only 2 to 6, which makes 3 * 6 + 3 * 5 = 33 tiles.
TEST(conf_board, thirtyThreeTilesInWalkOrder) {
    const auto& cells = boardCells();
    ASSERT_EQ(cells.size(), 33u);
    EXPECT_EQ(cells.front(), (Cell{1, 1}));
    EXPECT_EQ(cells[6], (Cell{2, 2}));  // even rows start at column 2
    EXPECT_EQ(cells.back(), (Cell{6, 6}));
    for (size_t i = 1; i < cells.size(); ++i) {
        // The comparison is strict, so it rules out a repeated tile as well as a wrong order.
        const bool ordered = cells[i - 1].row < cells[i].row ||
                             (cells[i - 1].row == cells[i].row && cells[i - 1].col < cells[i].col);
        EXPECT_TRUE(ordered) << i;
    }
    // Inside the 6 by 6 range, but even rows have no column 1.
    EXPECT_FALSE(onBoard(2, 1));
    EXPECT_FALSE(onBoard(0, 3));
    EXPECT_FALSE(onBoard(7, 3));
    EXPECT_FALSE(onBoard(1, 7));
}

// Directions 1 and 2 lead to the next higher row, 3 to the next column, 4 and 5 to the row before
// and 6 to the previous column. The column shift depends on the row: direction 1 keeps the column
// in an odd row, (1,6) to (2,6), and lowers it in an even one, (2,2) to (3,1).
TEST(conf_board, neighboursAtTheEdges) {
    struct Case {
        int row, col, direction;
        std::optional<Cell> expected;
    };
    const std::optional<Cell> off;
    const Case cases[] = {
        // row 1 (odd, columns 1 to 6): nothing below it
        {1, 1, 1, off},  // column 1 does not exist in row 2
        {1, 1, 2, Cell{2, 2}},
        {1, 1, 3, Cell{1, 2}},
        {1, 1, 4, off},
        {1, 1, 5, off},
        {1, 1, 6, off},
        {1, 6, 2, off},  // past the last column
        {1, 6, 1, Cell{2, 6}},
        {1, 6, 3, off},
        {1, 3, 4, off},
        // row 2 (even, columns 2 to 6)
        {2, 2, 1, Cell{3, 1}},
        {2, 2, 5, Cell{1, 1}},
        {2, 2, 6, off},
        {2, 2, 4, Cell{1, 2}},
        {2, 6, 3, off},
        {2, 6, 2, Cell{3, 6}},
        // row 5 (odd) first column, row 6 (even, last row)
        {5, 1, 6, off},
        {5, 1, 5, off},  // row 4 has no column 1
        {5, 1, 4, Cell{4, 2}},
        {6, 2, 1, off},
        {6, 4, 1, off},
        {6, 4, 2, off},
        {6, 4, 4, Cell{5, 4}},
        {6, 4, 5, Cell{5, 3}},
        {6, 6, 3, off},
        {6, 6, 6, Cell{6, 5}},
        // numbers that name no direction
        {3, 3, 0, off},
        {3, 3, 7, off},
        {3, 3, -1, off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " dir " +
                     std::to_string(c.direction));
        // Both sides are optionals, so an expected `off` matches only an empty result.
        EXPECT_EQ(neighbour(c.row, c.col, c.direction), c.expected);
    }
}

// Catches a column shift that is right for odd rows but not for even ones: from (1,1) direction 2
// gives (2,2), and from there direction 5 must give (1,1) again.
TEST(conf_board, oppositeDirectionsLeadBack) {
    for (const auto& cell : boardCells()) {
        for (int d = 1; d <= 6; ++d) {
            const auto next = neighbour(cell.row, cell.col, d);
            if (!next) continue;
            // Opposite directions are 3 apart: 1 and 4, 2 and 5, 3 and 6.
            const int opposite = d <= 3 ? d + 3 : d - 3;
            EXPECT_EQ(neighbour(next->row, next->col, opposite), cell)
                << cell.row << "," << cell.col << " dir " << d;
        }
        // Directions 3 and 6 stay in the row.
        for (int d : {3, 6}) {
            if (const auto next = neighbour(cell.row, cell.col, d)) {
                EXPECT_EQ(next->row, cell.row);
            }
        }
    }
}

// For types 1 to 4 the effect equals the type number. Heal tiles and wildcards share the effect
// `all`, and the use `blood` marks the heal tile. Numbers outside the kinds give a null pointer.
TEST(conf_tiles, actionsOfTheSixKinds) {
    for (int type = 1; type <= 4; ++type) {
        // An assertion that stops the test, because the next lines dereference the pointer.
        ASSERT_NE(swapList(type), nullptr);
        EXPECT_EQ(swapList(type)->action.effect, type);
        EXPECT_EQ(swapList(type)->action.use, swapActionUse::normal);
    }
    EXPECT_EQ(swapList(healTileType)->action.effect, swapActionEffect::all);
    EXPECT_EQ(swapList(healTileType)->action.use, swapActionUse::blood);
    EXPECT_EQ(swapList(wildcardTileType)->action.effect, swapActionEffect::all);
    EXPECT_EQ(swapList(0), nullptr);
    EXPECT_EQ(swapList(7), nullptr);
    // `all` must not collide with an element, or a wildcard link would feed that element.
    for (int element : {NATURE::wind, NATURE::fire, NATURE::wood, NATURE::thunder, NATURE::god})
        EXPECT_NE(swapActionEffect::all, element);
}

// Healing grows by 0.05 per unit of weight, and by 0.004 in the pvp formula. A bonus tile weighs
// 5, so one plain and one bonus tile give 6 and 0.30.
TEST(conf_formulas, valuesOfTheFourFormulas) {
    EXPECT_DOUBLE_EQ(bloodHitFunc(3), 0.15);  // three plain heal tiles
    EXPECT_DOUBLE_EQ(bloodHitFunc(6), 0.30);  // one plain and one bonus heal tile
    EXPECT_DOUBLE_EQ(pvpBloodHitFunc(3), 0.012);
    EXPECT_DOUBLE_EQ(pvpBloodHitFunc(6), 0.024);

    const auto none = battleHitAndPercent(0, false);
    EXPECT_EQ(none.hits, 0);
    const auto badge = battleHitAndPercent(12, false);
    EXPECT_EQ(badge.hits, 12);
    EXPECT_DOUBLE_EQ(badge.percent, 0.3);
    // The flag changes the percentage, not the number of hits: 12 hits stay 12, at 1.0 instead of
    // 0.3.
    const auto monster = battleHitAndPercent(12, true);
    EXPECT_EQ(monster.hits, 12);
    EXPECT_DOUBLE_EQ(monster.percent, 1.0);

    // 4 * 200 + 10 * 3 + 25 = 855; only the first argument is returned as the count.
    const auto angle = angleHitFunc(4, 10, 25);
    EXPECT_EQ(angle.count, 4);
    EXPECT_DOUBLE_EQ(angle.damage, 4 * 200 + 10 * 3 + 25);
}

// The weight is plain + 5 * bonus. The cases 5 + 10 = 15 and 4 + 10 = 14 lie on both sides of the
// skill's threshold.
TEST(conf_formulas, linkWeightReachesTheGoddessSkill) {
    struct Case {
        int plain, bonus, weight;
    };
    const Case cases[] = {{0, 3, 15}, {15, 0, 15}, {5, 2, 15}, {4, 2, 14}, {3, 0, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(linkWeight(c.plain, c.bonus), c.weight) << c.plain << "+" << c.bonus;
        // Compares with a literal 15 so that a change of hostSkillNeed fails here too.
        EXPECT_EQ(linkWeight(c.plain, c.bonus) >= hostSkillNeed, c.weight >= 15);
    }
}

// The quotient is rounded down where C++ division rounds toward zero: -7 by 3 gives -3 with
// remainder 2, since -3 * 3 + 2 = -7. A nonzero remainder takes the sign of the divisor.
TEST(conf_numbers, floorDivAndFloorMod) {
    struct Case {
        int64_t a, b, div, mod;
    };
    // The last two cases have no defined result with the built-in operators. Division by 0 must
    // give 0 and 0, and INT64_MIN by -1, whose true quotient does not fit, must give INT64_MIN and
    // 0.
    const Case cases[] = {
        {7, 3, 2, 1},   {-7, 3, -3, 2}, {7, -3, -3, -2}, {-7, -3, 2, -1},
        {6, 3, 2, 0},   {-6, 3, -2, 0}, {-5, 3, -2, 1},  {0, 5, 0, 0},
        {5, 0, 0, 0},   {INT64_MIN, -1, INT64_MIN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        EXPECT_EQ(floorDiv(c.a, c.b), c.div);
        EXPECT_EQ(floorMod(c.a, c.b), c.mod);
    }
}

TEST(conf_codes, userActionCodesRoundTrip) {
    const UserAction all[] = {UserAction::swap,   UserAction::skill,      UserAction::endBattle,
                              UserAction::target, UserAction::reborn,     UserAction::message,
                              UserAction::actionSwap, UserAction::selectSwap};
    // A set drops duplicates, so its size of 8 proves that no two actions share a code.
    std::set<int64_t> codes;
    for (auto a : all) {
        codes.insert(code(a));
        EXPECT_EQ(userActionFromCode(code(a)), a);
    }
    EXPECT_EQ(codes.size(), 8u);
    EXPECT_FALSE(userActionFromCode(0));
    EXPECT_FALSE(userActionFromCode(9));
    EXPECT_FALSE(userActionFromCode(-1));
}

// A condition is chosen by its code alone, so two equal codes would make one of them unreachable.
// atkTime is declared apart from COND_TYPE but shares the same number space.
TEST(conf_codes, conditionCodesAreDistinct) {
    const std::set<int> codes{COND_TYPE::buff_round,     COND_TYPE::random,
                              COND_TYPE::blood_less,     COND_TYPE::self_team_less,
                              COND_TYPE::oppo_team_more, atkTime};
    EXPECT_EQ(codes.size(), 6u);
}

// The loop casts 0 to actionKindCount - 1, so the kinds must be numbered without gaps. Each text
// must be unique and lead back to its kind. Adding a kind means changing both 153s.
TEST(conf_codes, everyCommandKindHasItsActionText) {
    std::set<std::string> names;
    for (int i = 0; i < actionKindCount; ++i) {
        const auto kind = static_cast<BATTLE_ACTION_TYPE>(i);
        const auto name = actionName(kind);
        ASSERT_FALSE(name.empty()) << i;
        names.insert(std::string(name));
        EXPECT_EQ(actionFromName(name), kind) << name;
    }
    EXPECT_EQ(actionKindCount, 153);
    EXPECT_EQ(names.size(), 153u);
    EXPECT_EQ(actionName(BATTLE_ACTION_TYPE::battleEndCallBack), "BattleEndCallBack");
    EXPECT_EQ(actionName(BATTLE_ACTION_TYPE::waitSwap), "waitSwap");
    EXPECT_EQ(actionName(BATTLE_ACTION_TYPE::can_lottery), "can_lottery");
    // The lookup is case-sensitive: this kind's text starts with a capital B, unlike its
    // enumerator, so the enumerator's spelling is not found.
    EXPECT_FALSE(actionFromName("battleEndCallBack"));
    EXPECT_FALSE(actionFromName("noSuchKind"));
}
