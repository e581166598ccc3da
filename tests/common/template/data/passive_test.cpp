/*
 * Loads fourteen passive rows and checks how they combine into one number, where a passive is
 * installed, and which teammates an installed one reaches. Type decides the combining; the
 * placement turns on target class, owner kind, element and, for one case, the property name. The
 * row tests read rows by id from the registry filled in SetUp, while the decoding test works on
 * plain texts and needs no tables.
 */
#include "common/template/data/passive.h"

#include <gtest/gtest.h>

#include "common/template/fixture.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::passive;
using tablesupport::makeTable;

class passive_rows : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        // The base SetUp has to run before install: it leaves the registry empty, and install then
        // fills it.
        TablesTest::SetUp();
        // id name group effectNature type level description targetClass propName propNum buff1
        // rate1 buff2 rate2 effects sound remark
        install(makeTable(schema(), R"([
            [1, "伤害", 1, 0, 2, 1, "", 0, "atk_harm_upR", "20", 0, 0, 0, 0, "", "", ""],
            [2, "伤害", 1, 0, 2, 2, "", 0, "atk_harm_upR", "15", 0, 0, 0, 0, "", "", ""],
            [4, "攻击", 2, 0, 0, 1, "", 0, "atk_upR", "10", 0, 0, 0, 0, "", "", ""],
            [6, "攻击", 2, 0, 0, 3, "", 0, "atk_upR", "25", 0, 0, 0, 0, "", "", ""],
            [7, "攻击", 2, 0, 0, 3, "", 0, "atk_upR", "30", 0, 0, 0, 0, "", "", ""],
            [8, "攻击", 3, 0, 1, 1, "", 0, "atk_upR", "5", 0, 0, 0, 0, "", "", ""],
            [6010, "火神", 6001, 2, 2, 1, "", 1, "atk_harm_upR", "110", 0, 0, 0, 0, "", "", ""],
            [6020, "众神", 6002, 0, 2, 1, "", 1, "hp_upR", "105", 0, 0, 0, 0, "", "", ""],
            [1001, "独守", 500, 0, 0, 1, "", 0, "def_upR", "10", 105, 40, 0, 0, "", "", ""],
            [1002, "木灵", 501, 0, 0, 1, "", 1, "def_upR", "10", 0, 0, 0, 0, "", "", ""],
            [1003, "全队", 502, 0, 0, 1, "", 2, "hp_upR", "10", 0, 0, 0, 0, "", "", ""],
            [1004, "压制", 503, 0, 0, 1, "", 3, "atk_downR", "10", 0, 0, 0, 0, "", "", ""],
            [1005, "治疗", 504, 0, 0, 1, "", -1, "treatUpR", "10", 0, 0, 0, 0, "", "", ""],
            [1006, "轮回", 505, 0, 0, 1, "", 2, "roundBuff", "2", 105, 100, 0, 0, "", "", ""]
        ])"));
    }
    // The lookup gives null for an id without a row, so ask only for ids listed above.
    const templateRow& row(int64_t id) { return *gamedata::row("passive", id); }
};

TEST_F(passive_rows, combinationByTheFirstPassivesType) {
    // Type 2 does not depend on the order. Starting from whichever row came first would give 15 x
    // 1.20 = 18 for the next line, yet both orders give 23.
    EXPECT_EQ(combine({&row(1), &row(2)}), 23);  // 20 x 1.15, rounded down
    EXPECT_EQ(combine({&row(2), &row(1)}), 23);
    // Type 0 picks one row and adds nothing up: level 3 with 25 beats level 1 with 10, and the
    // result is not 35.
    EXPECT_EQ(combine({&row(4), &row(6)}), 25);  // the highest level
    EXPECT_EQ(combine({&row(7), &row(6)}), 30);  // of equal levels, the first collected
    // The same two rows swapped give 25, so a tie in level goes by position and not by the larger
    // value.
    EXPECT_EQ(combine({&row(6), &row(7)}), 25);
    // Type 1 counts a row as often as it was collected: 5 + 5 = 10.
    EXPECT_EQ(combine({&row(8), &row(8)}), 10);  // summed
    EXPECT_FALSE(combine({}));
    // Rows that are not there are skipped: the first present one's type governs.
    EXPECT_EQ(combine({nullptr, &row(7), nullptr, &row(6)}), 30);
    EXPECT_EQ(combine({nullptr, &row(8), &row(8)}), 10);
    // A list of nulls alone counts as an empty one.
    EXPECT_FALSE(combine({nullptr, nullptr}));
}

TEST_F(passive_rows, placementByTargetClassOwnerAndElement) {
    // The fields up to ownerElement are the input; the rest is the placement expected for it.
    struct Case {
        const char* what;
        int64_t id;
        bool goddess;
        int64_t ownerElement;
        passiveList list;
        bool tagged;
        int64_t element;
        bool putsBuff1;
    };
    // For class 1 the tag comes from the row's effectNature when that is set (6010 gives 2 though
    // the owner's element is 0), and from a badge's own element otherwise (1002 gives 3). Row 1006
    // has class 2 but still goes to its owner, because its propName is roundBuff.
    const Case cases[] = {
        {"element-bound passive of a badge", 6010, false, 2, passiveList::none, false, 0, false},
        {"element-bound passive of a goddess", 6010, true, 0, passiveList::team, true, 2, false},
        {"goddess passive of every element", 6020, true, 0, passiveList::team, true, 0, false},
        {"goddess class 0 installs nothing", 1001, true, 0, passiveList::none, false, 0, false},
        {"badge class 0 with its install buff", 1001, false, 3, passiveList::owner, false, 0, true},
        {"badge class 1 tagged with its element", 1002, false, 3, passiveList::team, true, 3,
         false},
        {"class 2 untagged", 1003, false, 1, passiveList::team, false, 0, false},
        {"class 3 on the opponents", 1004, false, 1, passiveList::opponents, false, 0, false},
        {"class -1 battle-wide", 1005, false, 1, passiveList::battleWide, false, 0, false},
        {"roundBuff goes to its owner", 1006, false, 1, passiveList::owner, false, 0, true},
    };
    for (const Case& c : cases) {
        const placement where = placePassive(row(c.id), c.goddess, c.ownerElement);
        EXPECT_EQ(where.list, c.list) << c.what;
        EXPECT_EQ(where.tagged, c.tagged) << c.what;
        // The element has a meaning only for a tagged placement, so untagged cases leave it
        // unchecked.
        if (c.tagged) {
            EXPECT_EQ(where.element, c.element) << c.what;
        }
        EXPECT_EQ(where.putsBuff1, c.putsBuff1) << c.what;
    }
}

// A tag of element 3 limits the entry to teammates of element 3. A tag of element 0 and a missing
// tag both reach elements 1 to 4.
TEST_F(passive_rows, teamEntryReachesTheTeammatesOfItsElement) {
    const passiveInstance wood{&row(1002), 1, true, 3, 1, {}};
    const passiveInstance everyone{&row(6020), 9, true, 0, 1, {}};
    const passiveInstance untagged{&row(1003), 1, false, 0, 1, {}};
    EXPECT_TRUE(reaches(wood, 3));
    EXPECT_FALSE(reaches(wood, 1));
    for (int64_t element = 1; element <= 4; ++element) {
        EXPECT_TRUE(reaches(everyone, element));
        EXPECT_TRUE(reaches(untagged, element));
    }
}

TEST(passive_decode, valuesDecode) {
    EXPECT_EQ(decodePair("40;15"), std::make_pair(40.0, 15.0));
    EXPECT_EQ(decodePair("2.5;50"), std::make_pair(2.5, 50.0));
    EXPECT_FALSE(decodePair("40"));  // a single number is not a valid two-number value
    EXPECT_FALSE(decodePair("40;15;3"));
    // Unlike a pair, a list of kinds may hold a single number.
    EXPECT_EQ(decodeKinds("2,3"), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(decodeKinds("1"), (std::vector<int64_t>{1}));
}

}  // namespace
