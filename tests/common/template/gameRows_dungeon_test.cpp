// The quest and team-dungeon readers over the packaged rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/template/data/multiBattle.h"
#include "common/template/data/multiBattleChapter.h"
#include "common/template/data/multiBattleChest.h"
#include "common/template/data/multiBattleItem.h"
#include "common/template/data/multiBattlePoint.h"
#include "common/template/data/quest.h"
#include "common/template/fixture.h"
#include "common/template/gameRows_fixture.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
namespace quest = data::quest;
namespace mb = data::multiBattle;
namespace item = data::multiBattleItem;

using gameRows_quests = tablesupport::GameRowsTest;

// Runs the test body in a fixed time zone and puts the old one back.
class fixedZone {
public:
    // Sets TZ for as long as the object lives. The zone belongs to the whole process, so the
    // destructor must put it back before other tests read local times.
    explicit fixedZone(const char* zone) {
        // The value is copied into a string because the pointer from getenv may not outlive the
        // setenv below.
        if (const char* old = std::getenv("TZ")) saved = old;
        setenv("TZ", zone, 1);
        // The C library takes up the new TZ here, before the first conversion.
        tzset();
    }
    ~fixedZone() {
        if (saved.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", saved.c_str(), 1);
        }
        // Needed again after the change back, or the library could go on with the test's zone.
        tzset();
    }

private:
    std::string saved;
};

TEST_F(gameRows_quests, datesPredecessorsAgeAndTexts) {
    {
        // The expected timestamps are in UTC, so the result must not depend on the machine's zone.
        // The inner block ends the fixed zone before the checks that follow it.
        const fixedZone utc("UTC0");
        EXPECT_EQ(quest::localTimeOf("2015-12-02 24:00"), 1449100800.0);  // 3 Dec 2015, 0:00
        EXPECT_EQ(quest::localTimeOf("2015-12-03 00:00"), 1449100800.0);
        const auto window = quest::decodeWindow("2015-11-26 00:00;2015-12-02 24:00");
        ASSERT_TRUE(window);
        // The end at 24:00 on 2 December is 0:00 on 3 December, seven full days after the start.
        EXPECT_EQ(window->end - window->start, 7 * 86400.0);
    }
    EXPECT_FALSE(quest::decodeWindow("2015-11-26 00:00"));
    // Both halves need a time of day; a date alone is refused.
    EXPECT_FALSE(quest::decodeWindow("2015-11-26;2015-12-02 24:00"));
    EXPECT_TRUE(quest::preQuestIds(row("quest", 1)).empty());
    EXPECT_EQ(quest::preQuestIds(row("quest", 2)), (std::vector<int64_t>{1}));
    // The predecessor is returned as the row names it, even though quest 566 has no row, as the
    // next check shows. A caller must be ready for a null lookup.
    EXPECT_EQ(quest::preQuestIds(row("quest", 568)), (std::vector<int64_t>{566}));
    EXPECT_EQ(gamedata::row("quest", 566), nullptr);
    // The first argument is in seconds and the second in milliseconds: 1000 - 2 = 998.
    EXPECT_EQ(quest::accountAge(1000, 1500), 998);  // 1.5 s of creation count as 2
    EXPECT_EQ(quest::accountAge(1000, 2000), 998);
    // Quest 1 runs for 604800 seconds, seven days, counted from the account's creation: 603802 are
    // left.
    EXPECT_EQ(quest::timeLeft(row("quest", 1), 1000, 1500), 604800 - 998);
    EXPECT_FALSE(quest::timeLeft(row("quest", 500), 1000, 0));
    // Reaching finishCnt exactly is enough; one less is not.
    EXPECT_TRUE(quest::finished(row("quest", 1), row("quest", 1).integer("finishCnt")));
    EXPECT_FALSE(quest::finished(row("quest", 1), row("quest", 1).integer("finishCnt") - 1));
    // The text below has this 3 written into it, so a changed row stops the test here with a clear
    // reason.
    ASSERT_EQ(row("quest", 547).integer("finishCnt"), 3);
    EXPECT_EQ(quest::activityText(row("quest", 547), 2), "2/3，再接再厉，目标3");
}

TEST_F(gameRows_quests, kindAndUnitWords) {
    const auto stamina = quest::wordsOf(row("quest", 1));
    ASSERT_TRUE(stamina);
    EXPECT_EQ(stamina->kind, "累计消耗活力");
    EXPECT_EQ(stamina->unit, "点");
    const auto point = quest::wordsOf(row("quest", 57));
    ASSERT_TRUE(point);
    // The kind word is the name of a battle point, read from its row so that renaming the point
    // does not break the test.
    EXPECT_EQ(point->kind, row("battlePoint", 1).text("name"));
    EXPECT_EQ(point->unit, "次");
    EXPECT_FALSE(quest::wordsOf(row("quest", 577)));
    EXPECT_EQ(table("quest").size(), 121u);
}

using gameRows_maps = tablesupport::GameRowsTest;

using tablesupport::ids;

// Walks the lobby from no cleared map to beyond the last one. The third argument is the highest
// map cleared; the lists show what is cleared plus the next playable map.
TEST_F(gameRows_maps, theLobbyAlongTheProgress) {
    const Table& maps = table("multiBattle");
    const Table& chapters = table("multiBattleChapter");
    const auto mapIds = [&](int64_t chapter, int64_t clear) {
        std::vector<std::pair<int64_t, bool>> out;
        for (const auto& line : mb::mapList(maps, chapter, clear))
            out.emplace_back(line.map->id(), line.cleared);
        return out;
    };
    // With nothing cleared, map 1 is next, and it is the one map listed in chapter 1.
    EXPECT_EQ(mb::nextPlayable(maps, 0), 1);
    EXPECT_EQ(ids(mb::chapterList(maps, chapters, 0)), (std::vector<int64_t>{1}));
    EXPECT_EQ(mapIds(1, 0), (std::vector<std::pair<int64_t, bool>>{{1, false}}));
    EXPECT_EQ(mb::mapList(maps, 1, 0).front().time, "30分钟");

    // Clearing map 8 finishes chapter 1, so map 9 opens chapter 2. The new chapter is listed first
    // and shows just that map.
    EXPECT_EQ(mb::nextPlayable(maps, 8), 9);
    EXPECT_EQ(ids(mb::chapterList(maps, chapters, 8)), (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(mapIds(2, 8), (std::vector<std::pair<int64_t, bool>>{{9, false}}));
    EXPECT_EQ(mapIds(1, 8).size(), 8u);

    // Map 32 is the last of four chapters of eight, so the next playable map stays at 32 and no
    // chapter is added.
    EXPECT_EQ(mb::nextPlayable(maps, 32), 32);
    EXPECT_EQ(ids(mb::chapterList(maps, chapters, 32)), (std::vector<int64_t>{4, 3, 2, 1}));
    for (int64_t chapter = 1; chapter <= 4; ++chapter) {
        const auto lines = mb::mapList(maps, chapter, 32);
        EXPECT_EQ(lines.size(), 8u);
        for (const auto& line : lines) EXPECT_TRUE(line.cleared) << line.map->id();
    }
    platform::engine::CapturedLines printed;
    EXPECT_EQ(mb::nextPlayable(maps, 40), 32);  // beyond the table: the maps it holds
    EXPECT_TRUE(printed.contains("multiBattle has no map 40"));
    EXPECT_EQ(ids(mb::chapterList(maps, chapters, 40)), (std::vector<int64_t>{4, 3, 2, 1}));
    EXPECT_EQ(data::multiBattleChapter::starsOf(row("multiBattleChapter", 3)), 3);
    EXPECT_EQ(data::multiBattleChapter::levelText(row("multiBattleChapter", 1)), "15级及以上");
}

// Follows one map's goals from five guards beaten to the boss's defeat. The panel holds the finish
// lines first, under an empty heading, then the conditions for a boss to appear.
TEST_F(gameRows_maps, mapFiveAndItsGoals) {
    const templateRow& map5 = row("multiBattle", 5);
    EXPECT_EQ(mb::decodeSize(map5.text("map_size")), (mb::mapSize{11, 11}));
    const auto bosses = mb::decodePlaced(map5.text("boss_pos"));
    ASSERT_TRUE(bosses);
    EXPECT_EQ(bosses->front(), (mb::placed{5, {10, 1}}));
    int64_t guards = 0;
    // The comparison adds 1 for a guard and 0 for any other boss.
    for (const mb::placed& b : *bosses) guards += b.id == 1001;
    EXPECT_EQ(guards, 6);
    // Boss 5 shows up once six guards of 1001 fall; defeating it wins the map.
    mb::progress counts;
    // One short of the six wanted, so the condition reads 5/6 and is not met.
    counts.bossesDefeated[1001] = 5;
    auto panel = mb::goalsPanel(map5, counts);
    ASSERT_EQ(panel.size(), 2u);  // the guards' empty conditions add nothing
    EXPECT_EQ(panel[0].heading, "");
    EXPECT_EQ(panel[0].lines,
              (std::vector<mb::goalLine>{
                  {"讨伐", row("multiBattlePoint", 5).text("name"), "0/1", false}}));
    EXPECT_EQ(panel[1].heading, row("multiBattlePoint", 5).text("name") + " 出现条件");
    EXPECT_EQ(panel[1].lines, (std::vector<mb::goalLine>{{"讨伐", "宝箱怪", "5/6", false}}));
    counts.bossesDefeated[1001] = 6;
    counts.bossesDefeated[5] = 1;
    // The panel is computed from the counts passed in, so it has to be asked for again after they
    // change.
    panel = mb::goalsPanel(map5, counts);
    EXPECT_TRUE(panel[0].lines[0].met);
    EXPECT_TRUE(panel[1].lines[0].met);
}

TEST_F(gameRows_maps, mapFourteenAndTheCountsShown) {
    const auto panel = mb::goalsPanel(row("multiBattle", 14), {});
    ASSERT_EQ(panel.size(), 2u);
    EXPECT_EQ(panel[0].lines.size(), 2u);
    EXPECT_EQ(panel[1].heading, row("multiBattlePoint", 15).text("name") + " 出现条件");
    EXPECT_EQ(panel[1].lines.size(), 1u);
    mb::progress counts;
    counts.kills[3001] = 25;
    // A goal is its kind, the id it names and the number wanted. The 25 kills are shown capped at
    // the goal, as 20/20.
    const auto kills = mb::goalLineOf({1, 3001, 20}, counts);
    ASSERT_TRUE(kills);
    EXPECT_EQ(kills->word, "击杀");
    EXPECT_EQ(kills->count, "20/20");
    EXPECT_TRUE(kills->met);
    counts.items[1] = 3;
    EXPECT_EQ(mb::goalLineOf({2, 1, 4}, counts), (mb::goalLine{"收集", "钥匙", "3/4", false}));
    platform::engine::CapturedLines printed;
    // Kind 3 names a boss; without a row for 99 there is no name to show, so no line results.
    EXPECT_FALSE(mb::goalLineOf({3, 99, 1}, counts));
    EXPECT_TRUE(printed.contains("goal 3,99 names no row; left out"));
}

TEST_F(gameRows_maps, aBossWithoutARowIsLeftOut) {
    // This table takes the place of the packaged multiBattle, while multiBattlePoint stays as
    // packaged. That is why boss 15 still has its row and 99 has none.
    data::gametemplate::gameTemplate().add(
        tablesupport::makeRows(mb::schema(), Json::array({{{"id", 1},
                                                           {"map_size", "2,2"},
                                                           {"wall_flag", "00,00"},
                                                           {"boss_pos", "99,1,1|15,2,2"},
                                                           {"finish_condition", "3,15,1"}}})));
    platform::engine::CapturedLines printed;
    const auto panel = mb::goalsPanel(*gamedata::row("multiBattle", 1), {});
    EXPECT_EQ(panel.size(), 2u);  // the finish lines and boss 15's condition
    EXPECT_TRUE(printed.contains("multiBattle 1: boss 99 has no row; left out"));
    EXPECT_FALSE(data::multiBattlePoint::foundTip(99));
    EXPECT_EQ(data::multiBattlePoint::foundTip(15),
              "「" + row("multiBattlePoint", 15).text("name") + "」已出现，快去寻找吧");
}

// Cells count from 1, column first: {2, 1} is the second character of the first row.
TEST(multiBattle_cells, wallsAndCorners) {
    const auto walls = mb::decodeWalls("0100,0000,0001", {4, 3});
    ASSERT_TRUE(walls);
    EXPECT_TRUE(mb::isWall(*walls, {2, 1}));
    EXPECT_FALSE(mb::isWall(*walls, {1, 1}));
    EXPECT_TRUE(mb::isWall(*walls, {4, 3}));
    // Column 5 of a grid 4 wide counts as wall, so a caller need not check the edge first.
    EXPECT_TRUE(mb::isWall(*walls, {5, 1}));  // outside the grid
    // A cell measures 128, and y runs the other way from the rows: row 1 of 10 lies at (10 - 1) x
    // 128 = 1152, row 10 at 0.
    EXPECT_EQ(mb::cornerOf({1, 1}, 10), (mb::point{0, 1152}));
    EXPECT_EQ(mb::cornerOf({10, 10}, 10), (mb::point{1152, 0}));
    // Three faults, each refusing the whole text: a row too few, a flag other than 0 or 1, and a
    // row of three characters where four are wanted.
    EXPECT_FALSE(mb::decodeWalls("0100,0000", {4, 3}));
    EXPECT_FALSE(mb::decodeWalls("0100,0200,0001", {4, 3}));
    EXPECT_FALSE(mb::decodeWalls("010,0000,0001", {4, 3}));
}

using gameRows_shop = tablesupport::GameRowsTest;

TEST_F(gameRows_shop, theShopAndThePopupCounts) {
    EXPECT_EQ(ids(item::shopList(table("multiBattleItem"), 1)),
              (std::vector<int64_t>{100, 116, 117}));
    EXPECT_EQ(item::shopList(table("multiBattleItem"), 7).size(), 18u);
    // A level above the highest one lists the same 18 goods as level 7.
    EXPECT_EQ(item::shopList(table("multiBattleItem"), 99).size(), 18u);
    const std::vector<int64_t> counts{3, 6, 6, 10, 10, 14, 18};
    for (int64_t lv = 1; lv <= 7; ++lv) {
        // The counts start at level 1, hence the index one lower.
        EXPECT_EQ(item::goodsAtLevel(table("multiBattleItem"), lv),
                  counts[static_cast<std::size_t>(lv - 1)])
            << lv;
    }
    EXPECT_EQ(item::goodsAtLevel(table("multiBattleItem"), 20), 18);
    // The good costs 80, so 79 points are one short.
    const auto poor = item::buyPromptOf(row("multiBattleItem", 100), 79);
    EXPECT_FALSE(poor.affordable);
    EXPECT_EQ(poor.text, "空间积分不足(可通过开宝箱，给主播送礼获得)");
    EXPECT_EQ(item::buyPromptOf(row("multiBattleItem", 100), 80).text,
              "是否确认消耗80空间积分购买？");
}

TEST_F(gameRows_shop, theStripOfRunningEffects) {
    const auto shown = [](const std::vector<int64_t>& running) {
        std::vector<int64_t> out;
        for (const auto& effect : item::runningStrip(running)) out.push_back(effect.good->id());
        return out;
    };
    // Good 113 hides 101 and 105 when they run together; the sets below have no such overlap and
    // stay whole, in the order given.
    EXPECT_EQ(shown({101, 105, 113}), (std::vector<int64_t>{113}));
    EXPECT_EQ(shown({109, 110, 111}), (std::vector<int64_t>{109, 110, 111}));
    EXPECT_EQ(shown({101, 102, 116}), (std::vector<int64_t>{101, 102, 116}));
    const auto strip = item::runningStrip({113, 116});
    // Good 113 shows the icon of a buff row and 116 an item icon.
    EXPECT_EQ(strip[0].icon, "buff_icon/iocn_buff_" + row("buff", 1502).text("icon") + ".png");
    EXPECT_EQ(strip[1].icon, "item/icon_item_26.png");
    platform::engine::CapturedLines printed;
    // A running id without a good is printed and skipped, and the rest of the strip stays.
    EXPECT_EQ(shown({999, 100}), (std::vector<int64_t>{100}));
    EXPECT_TRUE(printed.contains("multiBattleItem has no good 999"));
}

TEST_F(gameRows_shop, chestTips) {
    // The tip below is built from this text: id -1 stands for points and shows as an amount, while
    // item 1 shows as its name with "x1".
    EXPECT_EQ(row("multiBattleChest", 10).text("reward_list"), "-1,131|1,1");
    EXPECT_EQ(data::multiBattleChest::openTip(10), "获得：131空间积分,钥匙x1");
    EXPECT_EQ(data::multiBattleChest::openTip(1), "获得：14空间积分");
    platform::engine::CapturedLines printed;
    EXPECT_FALSE(data::multiBattleChest::openTip(249));
    EXPECT_TRUE(printed.contains("multiBattleChest has no chest 249"));
}

}  // namespace
