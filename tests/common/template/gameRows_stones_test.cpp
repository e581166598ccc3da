// The magic-stone readers over the packaged rows, and the rule columns of all 327 rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/magicStone.h"
#include "common/template/data/skill.h"
#include "common/template/equipSources.h"
#include "common/template/gameRows_fixture.h"
#include "common/template/listtext.h"

namespace {

using namespace common::template_;
namespace stone = data::magicStone;

using gameRows_stones = tablesupport::GameRowsTest;

// The ids form two blocks, stones 1 to 256 and materials 5001 to 5071. With every id in both
// blocks present, a size of 256 + 71 = 327 shows that there are no others.
TEST_F(gameRows_stones, idsNamesAndRecipes) {
    // These are the neighbours just outside the two blocks.
    for (const int64_t id : {0, 257, 5000, 5072}) {
        EXPECT_EQ(gamedata::row("magicStone", id), nullptr) << id;
    }
    for (int64_t id = 1; id <= 256; ++id) ASSERT_NE(gamedata::row("magicStone", id), nullptr) << id;
    for (int64_t id = 5001; id <= 5071; ++id) ASSERT_NE(gamedata::row("magicStone", id), nullptr);
    EXPECT_EQ(table("magicStone").size(), 327u);
    // A stone's display name is its own name plus the level; a material's has no level suffix.
    EXPECT_EQ(stone::displayName(row("magicStone", 2)), row("magicStone", 2).text("name") + " Lv2");
    EXPECT_EQ(stone::displayName(row("magicStone", 5001)), "绿壮叶");
    // The recipe of a higher level begins with the stone below it: stone 2 needs one stone 1. A
    // first level has nothing below it, so its recipe names materials only.
    EXPECT_EQ(stone::composeOf(row("magicStone", 2)).front(), (stone::ingredient{1, 1}));
    for (const stone::ingredient& entry : stone::composeOf(row("magicStone", 1))) {
        EXPECT_TRUE(stone::isMaterial(row("magicStone", entry.id))) << entry.id;
    }
    EXPECT_FALSE(stone::composable(row("magicStone", 255)));
    EXPECT_FALSE(stone::composable(row("magicStone", 256)));
    EXPECT_FALSE(stone::composable(row("magicStone", 5001)));
    EXPECT_TRUE(stone::composable(row("magicStone", 2)));
}

// A line is offered when its key material has an entry in the bag and both progress figures reach
// the gate, written as "pve;multi".
TEST_F(gameRows_stones, whichLinesAreOffered) {
    const auto offeredAt = [&](int64_t id, const stone::stoneBag& bag, int64_t pve, int64_t multi) {
        return stone::offered(row("magicStone", id), bag, pve, multi);
    };
    ASSERT_EQ(row("magicStone", 161).text("limit"), "0;7");
    // The gate "0;7" fails at a multi figure of 6, however high the pve figure is.
    EXPECT_FALSE(offeredAt(161, {{5059, 0}}, 999, 6));
    // The key material is in the bag with a count of 0 and that is enough: having an entry
    // matters, not how many are left. Without the entry, the next check is refused at any
    // progress.
    EXPECT_TRUE(offeredAt(161, {{5059, 0}}, 0, 7));
    EXPECT_FALSE(offeredAt(161, {}, 999, 99));
    ASSERT_EQ(row("magicStone", 89).text("limit"), "81;0");
    // The gate includes its own value: 80 is short of 81, and 81 itself passes.
    EXPECT_FALSE(offeredAt(89, {{5051, 1}}, 80, 99));
    EXPECT_TRUE(offeredAt(89, {{5051, 1}}, 81, 0));
    // Lines 5, 20, 21, 42 and 43: no key material or the gate "0".
    stone::stoneBag everything;
    for (int64_t id = 5001; id <= 5071; ++id) everything[id] = 99;
    // The bag also holds an entry for id 0, so a line whose key material reads as 0 would find it
    // here and must still be refused.
    everything[0] = 1;
    for (const templateRow* levelOne : stone::lineList(table("magicStone"))) {
        const int64_t line = levelOne->integer("group");
        // The last condition also covers the lines above 43, which are not offered either.
        const bool never = line == 5 || line == 20 || line == 21 || line >= 42;
        EXPECT_EQ(stone::offered(*levelOne, everything, 9999, 9999), !never) << line;
    }
}

// Follows one line from the list of lines, through the levels shown for a bag, to the rules for
// placing a stone in a team.
TEST_F(gameRows_stones, linesLevelsAndTeamSlots) {
    const auto lines = stone::lineList(table("magicStone"));
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines.front()->id(), 1);
    EXPECT_EQ(lines.back()->id(), 256);
    const auto levels = [&](int64_t group, const stone::stoneBag& bag) {
        std::vector<int64_t> ids;
        for (const templateRow* r : stone::levelList(table("magicStone"), group, bag))
            ids.push_back(r->id());
        return ids;
    };
    EXPECT_TRUE(levels(1, {}).empty());
    EXPECT_EQ(levels(1, {{5040, 0}}), (std::vector<int64_t>{1}));
    // Level 1 needs only the key material, and each further level needs the stone below it.
    // Holding 1 shows 2 and holding 3 shows 4, while 3 itself stays hidden because 2 is not held.
    EXPECT_EQ(levels(1, {{5040, 0}, {1, 1}, {3, 1}}), (std::vector<int64_t>{1, 2, 4}));
    const Table& stones = table("magicStone");
    // The arguments are the stones already placed, the candidate and the cost budget. Sharing a
    // type does not block a stone, but sharing a line does, as the next check shows for stones 1
    // and 2.
    EXPECT_TRUE(stone::canPlace(stones, {255}, 256, 200));  // lines 44 and 45 share a type only
    EXPECT_FALSE(stone::canPlace(stones, {1}, 2, 200));     // one line
    EXPECT_FALSE(stone::canPlace(stones, {255}, 256, 64));  // 60 + 5 over the budget
    // The budget may be used up exactly: 60 + 5 fits into 65 but not into 64.
    EXPECT_TRUE(stone::canPlace(stones, {255}, 256, 65));
    EXPECT_FALSE(stone::canPlace(stones, {}, 5001, 999));  // a material is no stone
}

TEST_F(gameRows_stones, derivedListsAfterStart) {
    // The lists are written into the rows by this call, so it has to run before the loop reads
    // them.
    equipSources::initEquipAndMagicStoneForBattlePoint();
    for (const auto& [id, r] : table("magicStone").data) {
        // Two kinds of nothing are told apart: `pointList` is present and empty, while `multiList`
        // is not there at all.
        ASSERT_NE(r.get("pointList"), nullptr) << id;
        EXPECT_TRUE(r.get("pointList")->empty()) << id;
        EXPECT_EQ(r.get("multiList"), nullptr) << id;
    }
    // No dungeon reward names a stone, so the start gives no row a `multiList`.
    for (const auto& [id, dungeon] : table("multiBattle").data) {
        for (const std::string& part : listtext::split(dungeon.text("reward_list"), '|')) {
            // Rewards are separated by bars and their fields by commas, with the kind of reward
            // first.
            EXPECT_NE(listtext::split(part, ',').front(), "3") << id;
        }
    }
}

// The columns the lines' rules fix, row by row.
struct lineRule {
    // `first` and `last` are line numbers, and both ends belong to the family.
    int64_t first;
    int64_t last;
    std::vector<int64_t> cost;     // by tier
    std::vector<int64_t> firstMp;  // the first level of each tier
    std::vector<int64_t> drop;     // the second level's drop, by tier
};

// Recomputes the columns of each row from its line and level, so a single mistyped cell is
// reported with its id. Materials have rules of their own and leave the loop early.
TEST_F(gameRows_stones, everyRowHoldsToTheRuleColumns) {
    const std::vector<lineRule> families = {
        {1, 10, {15, 25, 35, 45}, {25, 35, 45, 55}, {3, 3, 3, 3}},
        {11, 11, {15, 20, 25, 30}, {25, 35, 45, 55}, {3, 3, 3, 3}},
        {13, 13, {10, 16, 22, 30}, {35, 45, 55, 65}, {2, 2, 2, 2}},
        {14, 14, {20, 23, 26, 30}, {30, 45, 60, 75}, {2, 2, 2, 2}},
        {15, 15, {20, 30, 40, 50}, {25, 35, 45, 55}, {2, 2, 2, 2}},
        {16, 19, {10, 20, 30, 40}, {20, 25, 30, 35}, {3, 2, 2, 2}},
        {20, 20, {20, 30, 40, 50}, {25, 30, 35, 40}, {2, 2, 2, 2}},
        {21, 21, {15, 30, 45, 60}, {50, 70, 90, 110}, {5, 5, 5, 10}},
        {42, 42, {20, 30, 40, 50, 60}, {30, 45, 60, 75, 90}, {2, 2, 2, 2, 2}},
    };
    // Gold by level for the lines with eight levels; the list below it gives the count of the last
    // ingredient in the same way.
    const std::vector<int64_t> eightGold{1000, 1500, 2000, 3000, 5000, 7000, 10000, 15000};
    const std::vector<int64_t> eightKey{1, 1, 2, 3, 5, 5, 7, 7};
    int64_t checked = 0;
    for (const auto& [id, r] : table("magicStone").data) {
        ++checked;
        if (stone::isMaterial(r)) {
            EXPECT_EQ(r.integer("lv"), 0) << id;
            EXPECT_EQ(r.integer("type"), 0) << id;
            EXPECT_EQ(r.integer("stack"), 99) << id;
            EXPECT_EQ(r.text("getten"), "0") << id;
            // The id range of a material decides its group, and the group decides its price: 5025
            // falls into 5003 and costs 300. Group 5005 breaks the pattern and also costs 300
            // instead of 500.
            const int64_t tier = id <= 5010   ? 5001
                                 : id <= 5020 ? 5002
                                 : id <= 5030 ? 5003
                                 : id <= 5039 ? 5004
                                              : 5005;
            EXPECT_EQ(r.integer("group"), tier) << id;
            EXPECT_EQ(r.integer("gold"), tier == 5005 ? 300 : 100 * (tier - 5000)) << id;
            continue;
        }
        const int64_t line = r.integer("group");
        const int64_t lv = r.integer("lv");
        // Lines up to 43 have a type of their own, while the lines after that share type 44.
        EXPECT_EQ(r.integer("type"), line <= 43 ? line : 44) << id;
        EXPECT_EQ(r.integer("effect"), line == 42 ? 2 : 1) << id;
        EXPECT_EQ(r.integer("isFunc"), line <= 21 ? 0 : 1) << id;
        EXPECT_EQ(r.integer("stack"), 0) << id;
        // Only a first level may carry a source or a gate; the higher ones are reached by
        // composing.
        if (lv > 1) {
            EXPECT_EQ(r.text("getten"), "0") << id;
            EXPECT_EQ(r.text("limit"), "0") << id;
        }
        const templateRow* skill = gamedata::row("skill", r.integer("skillId"));
        ASSERT_NE(skill, nullptr) << id;
        const std::string prop = skill->text("propName");
        EXPECT_EQ(prop == "superChain", line == 43) << id;
        EXPECT_EQ(prop == "angleShow", line >= 44) << id;
        const auto recipe = stone::composeOf(r);
        // Two levels make a tier: 1 and 2 give 1, 7 and 8 give 4.
        const int64_t tier = (lv + 1) / 2;
        for (const lineRule& family : families) {
            if (line < family.first || line > family.last) continue;
            const std::size_t t = static_cast<std::size_t>(tier - 1);
            EXPECT_EQ(r.integer("cost"), family.cost[t]) << id;
            EXPECT_EQ(r.integer("mp"), family.firstMp[t] - (lv % 2 == 0 ? family.drop[t] : 0))
                << id;
            const std::size_t level = static_cast<std::size_t>(lv - 1);
            EXPECT_EQ(r.integer("gold"), line == 42 ? 1000 * lv : eightGold[level]) << id;
            EXPECT_EQ(recipe.back().count, line == 42 ? lv : eightKey[level]) << id;
        }
        if (line >= 22 && line <= 41) {
            EXPECT_EQ(r.integer("cost"), 40) << id;
            EXPECT_EQ(r.integer("mp"), 37 - 2 * lv) << id;
            // The skill depends on the line alone, so all levels of such a line share one skill
            // and differ in mp: 35 at level 1, 33 at level 2.
            EXPECT_EQ(r.integer("skillId"), 10125 + line - 22) << id;
            EXPECT_EQ(recipe.back().count, lv) << id;
        }
        if (line == 43) {
            EXPECT_EQ(r.integer("mp"), 92 - 2 * lv) << id;
            EXPECT_EQ(r.integer("gold"), 5000 + 3000 * (lv - 1)) << id;
        }
        if (line <= 5) {
            EXPECT_EQ(r.integer("skillId"), 10001 + 4 * (line - 1) + tier - 1) << id;
        }
        if (line >= 6 && line <= 10) {
            EXPECT_EQ(r.integer("skillId"), 10041 + 4 * (line - 6) + tier - 1) << id;
        }
        if (line >= 13 && line <= 21) {
            EXPECT_EQ(r.integer("skillId"), 10089 + 4 * (line - 13) + tier - 1) << id;
        }
    }
    // Shows that the loop really went through the full table; with no rows, all the checks above
    // would pass unseen.
    EXPECT_EQ(checked, 327);
}

}  // namespace
