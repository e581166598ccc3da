// The whole-table load checks of the level curves, growth lines and role templates: a small file
// that breaks one rule is refused whole, naming the file, the row and the field; a sound one loads.
#include <gtest/gtest.h>

#include "common/template/data/badgeExp.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/clubLv.h"
#include "common/template/data/dear.h"
#include "common/template/data/exp.h"
#include "common/template/data/growUp.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/role.h"
#include "common/template/data/roleExp.h"
#include "common/template/data/vip.h"
#include "common/template/tableCheck_fixture.h"

namespace {

using namespace common::template_;
using namespace tablecheck;

// Level curves must run from id 1 without a gap, start at exp 0 and rise strictly: 0, 5, 5 fails
// at level 3 because equal is not enough. The room curve 50, 10 breaks two rules, and the message
// reports the first level. A VIP row holds the level one below its id, so id 2 with lv 2 is
// refused. growthLines puts five personality lines ahead of the given one, hence row 6 in those
// messages. A personality with no line has no row to blame, so that message starts at the field.
TEST(tableCheck_levels, eachBrokenRuleRefusesTheFileNamingRowAndField) {
    expectRefused({
        {"a level missing", data::badgeExp::schema(), levels({{1, 0}, {2, 5}, {4, 40}}),
         "row 3 (id 4), field id: level 3 is missing before 4"},
        {"no first level", data::dear::schema(), levels({{2, 10}, {3, 30}}),
         "row 1 (id 2), field id: the first level is 2"},
        {"a first level above 0", data::charmExp::schema(), levels({{1, 7}, {2, 5000}}),
         "row 1 (id 1), field exp: 7 where level 1 starts at 0"},
        {"a level that falls", data::dear::schema(), levels({{1, 0}, {2, 10}, {3, 9}}),
         "row 3 (id 3), field exp: 9 does not rise above level 2's 10"},
        {"a level that stays", data::badgeExp::schema(), levels({{1, 0}, {2, 5}, {3, 5}}),
         "row 3 (id 3), field exp: 5 does not rise above level 2's 5"},
        {"a player level missing", data::exp::schema(), levels({{1, 0}, {3, 300}}),
         "row 2 (id 3), field id: level 2 is missing before 3"},
        {"a role level that falls", data::roleExp::schema(), levels({{1, 0}, {2, 1000}, {3, 900}}),
         "row 3 (id 3), field exp: 900 does not rise above level 2's 1000"},
        {"an arena rank 1 above 0", data::pvpExp::schema(), levels({{1, 1}}),
         "row 1 (id 1), field exp: 1 where level 1 starts at 0"},
        {"a room level 1 above 0", data::clubLv::schema(), levels({{1, 50}, {2, 10}}),
         "row 1 (id 1), field exp: 50 where level 1 starts at 0"},
        {"a room level that falls", data::clubLv::schema(), levels({{1, 0}, {2, 3000}, {3, 10}}),
         "row 3 (id 3), field exp: 10 does not rise above level 2's 3000"},
        {"a VIP row off its level", data::vip::schema(), vipLevels({{1, 0, 0}, {2, 2, 1000}}),
         "row 2 (id 2), field lv: 2 where the row holds level 1"},
        {"a VIP level that falls", data::vip::schema(),
         vipLevels({{1, 0, 0}, {2, 1, 1000}, {3, 2, 999}}),
         "row 3 (id 3), field exp: 999 does not rise above level 2's 1000"},
        {"a personality without a line", data::growUp::schema(),
         Json::array({Json{{"id", 11}, {"type", 2}, {"preference", 1}}}),
         "field preference: no line of personality 2"},
        {"a personality twice", data::growUp::schema(),
         growthLines(Json::array({Json{{"id", 20}, {"type", 2}, {"preference", 3}}})),
         "row 6 (id 20), field preference: personality 3 already has line 13"},
        {"a personality on a badge line", data::growUp::schema(),
         growthLines(Json::array({Json{{"id", 1}, {"type", 1}, {"preference", 2}}})),
         "row 6 (id 1), field preference: a line of type 1 carries personality 2"},
        {"a growth function that does not exist", data::growUp::schema(),
         growthLines(Json::array({Json{{"id", 1}, {"type", 1}, {"func", 2}}})),
         "row 6 (id 1), field func: 2 is no growth function"},
        {"function 1 without three numbers", data::growUp::schema(),
         growthLines(Json::array({Json{{"id", 1}, {"type", 1}, {"func", 1}, {"funcBase", "1;2"}}})),
         "row 6 (id 1), field funcBase: \"1;2\" is not three numbers joined by \";\""},
        {"a role without a personality", data::role::schema(),
         Json::array({roleRow(1, 1, 3001, 3006, ""), roleRow(2, 0, 0, 0, "")}),
         "row 2 (id 2), field preferenceId: 0 is no personality"},
        {"a role with half a buff pair", data::role::schema(),
         Json::array({roleRow(1, 1, 3001, 0, "")}),
         "row 1 (id 1), field doubleBuff: only one of the two buffs is set"},
        {"a role with seven pictures", data::role::schema(),
         Json::array({roleRow(1, 1, 0, 0, "a|a|a|a|a|a|a")}),
         "row 1 (id 1), field img: 7 pictures, one per charm level (8) wanted"},
    });
}

// Each table here is a near neighbour of a refused one, which shows that the rules stop where they
// should. Function 1 takes "1;1;1" where "1;2" was refused, and VIP id 2 carries lv 1. Role 1 sets
// both buffs and eight pictures. Role 2 sets neither buff and leaves img blank, so the picture
// count matters only when pictures are given, and buffs may be missing as a pair but not singly.
// Its personality, 5, is the last of the five that growthLines covers.
TEST(tableCheck_levels, soundTablesLoad) {
    expectAccepted({
        {data::badgeExp::schema(), levels({{1, 0}, {2, 5}, {3, 15}})},
        {data::vip::schema(), vipLevels({{1, 0, 0}, {2, 1, 1000}})},
        {data::growUp::schema(),
         growthLines(
             Json::array({Json{{"id", 1}, {"type", 1}, {"func", 1}, {"funcBase", "1;1;1"}}}))},
        {data::role::schema(),
         Json::array({roleRow(1, 1, 3001, 3006, "a|a|a|a|a|a|a|a"), roleRow(2, 5, 0, 0, "")})},
    });
}

}  // namespace
