// The counts over the player state, the stone blessing and the skill row of a group and level.
#include "common/template/countLv.h"
#include "logic/countLv_player.h"
#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/clubLv.h"
#include "common/template/data/dear.h"
#include "common/template/data/exp.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/multiBattleShopLv.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/roleExp.h"
#include "common/template/data/skill.h"
#include "common/template/data/vip.h"
#include "common/template/countLv_fixture.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"


namespace {

namespace countLv = logic::countLv;
namespace data = common::template_::data;
using formulasupport::table;
using platform::engine::CapturedLines;

class countLv_counts : public formulasupport::FormulasTest {};

// A summed count takes the positive numbers and leaves out zero and negative ones: the stones give
// 2 + 5 = 7, where adding the -1 would give 6, and the items give 3 + 4 = 7. Badges are counted by
// entry, so three empty objects make 3.
TEST_F(countLv_counts, positiveCountsOfEachCollection) {
    auto& user = logic::userdata::data();
    user.BadgeList = {{11, Json::object()}, {12, Json::object()}, {13, Json::object()}};
    user.stoneList = {{1, 2}, {2, 0}, {3, -1}, {4, 5}};
    user.itemList = {{501, 3}, {502, -2}, {503, 4}};
    user.UserInfo.setIdCount("equipList", 601, 2);
    user.UserInfo.setIdCount("equipList", 602, 0);
    user.UserInfo.setIdCount("equipList", 603, 6);
    EXPECT_EQ(countLv::getBadgeNum(), 3);
    EXPECT_EQ(countLv::getStoneNum(), 7);
    EXPECT_EQ(countLv::getItemNum(), 7);
    // The bag count expected below is this same 8, the sum of 2 and 6; the three badges are not in
    // it either, or it would be 11.
    EXPECT_EQ(countLv::getEquipNum(), 8);
    // Items and stones do not fill the bag.
    EXPECT_EQ(countLv::getPackageNum(), 8);
}

// No list is filled here, so the test also relies on userdata starting empty: the three badges of
// the test above, if carried over, would break the first expectation.
TEST_F(countLv_counts, emptyStateCountsNothing) {
    EXPECT_EQ(countLv::getBadgeNum(), 0);
    EXPECT_EQ(countLv::getStoneNum(), 0);
    EXPECT_EQ(countLv::getPackageNum(), 0);
}

class countLv_blessing : public formulasupport::FormulasTest {
protected:
    // Four of the stones share mp 30, so a change in the expected mp comes from the number of
    // stones; stone 1 has 33 to move the mean.
    void SetUp() override {
        FormulasTest::SetUp();
        // Stones of a few fields, without lines, which the line check would refuse.
        install(table(support::withoutCheck(data::magicStone::schema()),
                      Json::array({
                          Json{{"id", 1}, {"name", "火石"}, {"desc", "火之祝福"}, {"mp", 33}},
                          Json{{"id", 2}, {"name", "水石"}, {"desc", "水之祝福"}, {"mp", 30}},
                          Json{{"id", 3}, {"name", "风石"}, {"desc", "风之祝福"}, {"mp", 30}},
                          Json{{"id", 4}, {"name", "土石"}, {"desc", "土之祝福"}, {"mp", 30}},
                          Json{{"id", 5}, {"name", "光石"}, {"desc", "光之祝福"}, {"mp", 30}},
                      })));
    }
};

TEST_F(countLv_blessing, nameAndMpOfTheStonesFound) {
    struct Case {
        const char* what;
        // The slots may come as an array, as an object keyed by slot number, or as null; the
        // object lists slot 2 first, yet slot 1's stone leads the name.
        Json stones;
        // With no limit up to four stones count; a limit of 1 keeps the first slot, and a limit of
        // 9 still stops at four.
        std::optional<int64_t> limit;
        std::string name;
        int64_t mp;
    };
    const std::vector<Case> cases = {
        {"one stone", Json::array({1}), std::nullopt, "火石", 33},
        {"two of 30", Json::array({2, 3}), std::nullopt, "水石&风石", 45},
        {"three of 30", Json::array({2, 3, 4}), std::nullopt, "水石&风石&土石", 69},
        {"four of 30", Json::array({2, 3, 4, 5}), std::nullopt, "水石&风石&土石&光石", 96},
        // The mean 31 times 2.3 is 71.3, rounded up.
        {"three of a mean 31", Json::array({1, 2, 3}), std::nullopt, "火石&水石&风石", 72},
        {"empty slots skipped", Json::array({0, 2, nullptr, 3}), std::nullopt, "水石&风石", 45},
        {"only the open slots", Json::array({2, 3, 4}), 1, "水石", 30},
        {"never more than four", Json::array({2, 3, 4, 5, 1}), 9, "水石&风石&土石&光石", 96},
        {"slots keyed by number", Json{{"2", 3}, {"1", 2}}, std::nullopt, "水石&风石", 45},
        {"no stone", Json::array(), std::nullopt, "未启用魔力祝福", 0},
        {"no list", nullptr, std::nullopt, "未启用魔力祝福", 0},
    };
    for (const Case& c : cases) {
        const countLv::stoneBlessing blessing = countLv::getStoneListNameAndMp(c.stones, c.limit);
        EXPECT_EQ(blessing.name, c.name) << c.what;
        EXPECT_EQ(blessing.mp, c.mp) << c.what;
    }
}

// A single stone is padded to two entries, two stones get no padding, and without a stone the list
// stays empty even though the name then carries the text for an unused blessing.
TEST_F(countLv_blessing, nameListOfOneStoneGetsTheUnusedEntry) {
    const auto one = countLv::getStoneListNameAndMp(Json::array({1}));
    EXPECT_EQ(one.nameList,
              (std::vector<countLv::stoneName>{{"火石", "火之祝福"}, {"未启用魔力祝福", ""}}));
    const auto two = countLv::getStoneListNameAndMp(Json::array({2, 3}));
    EXPECT_EQ(two.nameList,
              (std::vector<countLv::stoneName>{{"水石", "水之祝福"}, {"风石", "风之祝福"}}));
    EXPECT_TRUE(countLv::getStoneListNameAndMp(Json::array()).nameList.empty());
}

// The unknown id counts neither in the mean nor in the number of stones: two stones of 30 give 45,
// while a third stone of mp 0 would give 20 * 2.3 = 46.
TEST_F(countLv_blessing, unknownStoneIsPrintedAndSkipped) {
    // Must exist before the call, since it is what catches the line printed during it.
    CapturedLines printed;
    const auto blessing = countLv::getStoneListNameAndMp(Json::array({2, 999, 3}));
    EXPECT_EQ(blessing.name, "水石&风石");
    EXPECT_EQ(blessing.mp, 45);
    EXPECT_TRUE(printed.contains("magicStone 999 has no row"));
}

class countLv_skill : public formulasupport::FormulasTest {};

// Row 12 stands before row 11 in the table, so taking the first match in the order written would
// give 12 instead of the expected 11.
TEST_F(countLv_skill, rowOfGroupAndLevel) {
    install(table(data::skill::schema(), Json::array({
                                             Json{{"id", 10}, {"group", 5}, {"level", 1}},
                                             Json{{"id", 12}, {"group", 5}, {"level", 2}},
                                             Json{{"id", 11}, {"group", 5}, {"level", 2}},
                                             Json{{"id", 20}, {"group", 6}, {"level", 1}},
                                         })));
    // Stops the test on a null result, because the next line dereferences it.
    ASSERT_NE(countLv::getSkillTemplate(6, 1), nullptr);
    EXPECT_EQ(countLv::getSkillTemplate(6, 1)->id(), 20);
    // Of two rows sharing the pair, the lower id.
    EXPECT_EQ(countLv::getSkillTemplate(5, 2)->id(), 11);
    // A known group without that level and an unknown group both give null, not the nearest row,
    // so a caller has to check before using the result.
    EXPECT_EQ(countLv::getSkillTemplate(5, 3), nullptr);
    EXPECT_EQ(countLv::getSkillTemplate(7, 1), nullptr);
}

}  // namespace
