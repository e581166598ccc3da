// The dungeon's goals panel: the dungeon's data, the goal and boss-condition rows with the room's
// progress, and the leave button.
#include "scene/multiBattle/task.h"

#include <gtest/gtest.h>

#include "common/template/data/battleMonster.h"
#include "common/template/data/multiBattle.h"
#include "common/template/data/multiBattleChapter.h"
#include "common/template/data/multiBattleItem.h"
#include "common/template/data/multiBattlePoint.h"
#include "platform/engine/touch.h"
#include "scene/multiBattle/panelFixture.h"

namespace {

namespace task = scene::multiBattle::task;
namespace map = scene::multiBattle::main;
namespace mb = logic::multiBattle;
namespace ui = platform::engine::ui;
namespace data = common::template_::data;
using platform::engine::NodePtr;

// Fixture that fills the five tables the panel reads with one small dungeon and starts each test
// with an empty room on it. The rows refer to one another by id, so changing one id here empties a
// title or name elsewhere.
class multiBattleTask_panel : public support::MultiBattlePanel {
protected:
    void SetUp() override {
        MultiBattlePanel::SetUp();
        std::vector<std::unique_ptr<common::template_::Table>> list;
        // The goal "1,7,3" comes out as kill monster 7 three times. In boss_pos the first number
        // of each entry is the id of a point row, so the dungeon has bosses 1, 2 and 3 in that
        // order.
        list.push_back(support::tableFromObjects(
            support::withoutCheck(data::multiBattle::schema()),
            Json::array({{{"id", 3}, {"name", "试炼"}, {"chapter_id", 1}, {"finish_desc", "击败魔王"},
                          {"time_limit", 30}, {"desc", "深处"}, {"ico", "2"},
                          {"finish_condition", "1,7,3"},
                          {"boss_pos", "1,3,3|2,8,8|3,1,1"}}})));
        list.push_back(support::tableFromObjects(support::withoutCheck(data::multiBattleChapter::schema()),
                                                 Json::array({{{"id", 1}, {"quality", 3}}})));
        // Each condition holds goals parted by "|": "2,1,4" shows as collect item 1, 0/4, and
        // "3,1,1" as defeat boss 1, 0/1. Boss 2's empty condition must give neither a title nor a
        // row.
        list.push_back(support::tableFromObjects(
            support::withoutCheck(data::multiBattlePoint::schema()),
            Json::array({{{"id", 1}, {"name", "炎魔"}, {"condition", "2,1,4"}},
                         {{"id", 2}, {"name", "冰龙"}, {"condition", ""}},
                         {{"id", 3}, {"name", "魔王"}, {"condition", "3,1,1|9,5,2|1,7,1|2,1,1"}}})));
        list.push_back(support::tableFromObjects(support::withoutCheck(data::multiBattleItem::schema()),
                                                 Json::array({{{"id", 1}, {"name", "圣火令"}}})));
        list.push_back(support::tableFromObjects(support::withoutCheck(data::battleMonster::schema()),
                                                 Json::array({{{"id", 7}, {"name", "哥布林"}}})));
        tables(std::move(list));
        // The room is shared state that outlives a test, so it is replaced before the dungeon id
        // is set; progress left by another test would change the counts.
        map::roomData() = mb::Room{};
        map::roomData().battleTmpId = 3;
    }
    static void open() {
        put(task::create());
        task::initView();
    }
    // Puts one slot of a row into a single string, title|name|count, with " green" added when the
    // count is coloured, so one comparison covers all four. A slot whose title is hidden gives
    // "-".
    static std::string slots(const NodePtr& row, int slot) {
        const std::string n = std::to_string(slot);
        if (!shown(row, "type" + n)) return "-";
        return textOf(row, "type" + n) + "|" + textOf(row, "name" + n) + "|" + textOf(row, "num" + n) +
               (green(row, "num" + n) ? " green" : "");
    }
};

TEST_F(multiBattleTask_panel, showsTheDungeonAndItsRows) {
    open();
    const auto text = [](const char* path) { return task::widget().at(path)->obj->text(); };
    EXPECT_EQ(text("name"), "试炼");
    // The stars come from the chapter row the dungeon points to: quality 3 is written as three "1"
    // characters.
    EXPECT_EQ(text("star"), "111");
    EXPECT_EQ(text("finish_desc"), "击败魔王");
    EXPECT_EQ(text("time"), "30分钟");
    EXPECT_EQ(text("desc"), "深处");
    EXPECT_EQ(task::widget().at("icon")->obj->texture(), "battle/icon_map_2.png");
    // The goal, then a title and a row for each boss with a condition (the ice dragon has none).
    const auto rows = task::rows();
    // One goal row, then a title and a row for boss 1 and for boss 3: 1 + 2 + 2 = 5. The check is
    // fatal because the lines below index up to rows[4].
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(slots(rows[0], 1), "击杀|哥布林|0/3");
    EXPECT_EQ(slots(rows[0], 2), "-");
    EXPECT_EQ(textOf(rows[1], "type1"), "炎魔 出现条件");
    EXPECT_FALSE(shown(rows[1], "num1"));
    EXPECT_EQ(slots(rows[2], 1), "收集|圣火令|0/4");
    EXPECT_EQ(textOf(rows[3], "type1"), "魔王 出现条件");
    // Four goals show three; a goal of another type shows an empty title and name.
    EXPECT_EQ(slots(rows[4], 1), "讨伐|炎魔|0/1");
    EXPECT_EQ(slots(rows[4], 2), "||0/2");
    EXPECT_EQ(slots(rows[4], 3), "击杀|哥布林|0/1");
    // Rows stand 36 apart from the top.
    EXPECT_EQ(rows[0]->position().y - rows[1]->position().y, task::kRowHeight);
}

TEST_F(multiBattleTask_panel, countsAreCappedAndGreenWhenMet) {
    struct Case {
        const char* what;
        std::map<std::int64_t, std::int64_t> items, monsters;
        bool bossDead;
        std::string collect, kill, defeat;
    };
    // With 6 of item 1 held and 4 needed the count stops at 4/4 and turns green, while 2 of 3
    // kills stay plain. Reaching the number exactly, 3/3, is enough for green.
    const Case cases[] = {
        {"nothing yet", {}, {}, false, "收集|圣火令|0/4", "击杀|哥布林|0/3", "讨伐|炎魔|0/1"},
        {"more than needed", {{1, 6}}, {{7, 2}}, false, "收集|圣火令|4/4 green", "击杀|哥布林|2/3", "讨伐|炎魔|0/1"},
        {"the boss is dead", {}, {{7, 3}}, true, "收集|圣火令|0/4", "击杀|哥布林|3/3 green", "讨伐|炎魔|1/1 green"},
    };
    for (const Case& c : cases) {
        map::roomData().itemMap = c.items;
        map::roomData().monsterMap = c.monsters;
        // Boss 2 is dead in each case, so a defeat goal that counted just anyone's death would
        // show 1/1 too early. The goal "3,1,1" must look at boss 1 alone.
        map::roomData().bossList = {mb::Boss{1, 1, 3, 3, false, c.bossDead}, mb::Boss{2, 2, 8, 8, false, true}};
        open();
        const auto rows = task::rows();
        ASSERT_EQ(rows.size(), 5u) << c.what;
        EXPECT_EQ(slots(rows[2], 1), c.collect) << c.what;
        EXPECT_EQ(slots(rows[0], 1), c.kill) << c.what;
        EXPECT_EQ(slots(rows[4], 1), c.defeat) << c.what;
        // Closes the panel before the next case changes the room and opens it again, so its rows
        // are built from that case's counts.
        task::exit();
    }
}

TEST_F(multiBattleTask_panel, theLeaveButtonAsksAndLeaves) {
    open();
    // Takes away whatever opening the panel queued, so the checks below see just what the button
    // causes.
    actions();
    ui::testing::tap(*task::widget().at("exit_btn")->obj);
    ASSERT_EQ(boxes, (std::vector<std::string>{"退出游戏将无法获得任何产出，是否确认？"}));
    EXPECT_EQ(lastBox.okStr, "确认");
    // The tap alone sends nothing; the request goes out when the box's OK function runs.
    EXPECT_TRUE(actions().empty());
    lastBox.okFunc();
    const auto sent = actions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Json{{"call", "exitGame"}, {"argument", "{}"}}));
    task::exit();

    // The first half left its question in the list, which would spoil the check that no box opens
    // here.
    boxes.clear();
    // Must be set before the panel opens for the button to come up disabled. With exit type 2 it
    // is also dimmed, and a tap on it asks nothing.
    map::roomData().setting.exitType = 2;
    open();
    const auto leave = task::widget().at("exit_btn")->obj;
    EXPECT_FALSE(leave->isEnabled());
    EXPECT_FALSE(leave->isBright());
    ui::testing::tap(*leave);
    EXPECT_TRUE(boxes.empty()) << "leaving is disabled for this table";
}

}  // namespace
