// The room level, room shop, room task, personality and guide-anchor readers
// over the packaged rows, and their guards against ids from the server without
// a row.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/template/data/anchorInfo.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/clubLv.h"
#include "common/template/data/role.h"
#include "common/template/data/roomShop.h"
#include "common/template/data/roomTask.h"
#include "common/template/fixture.h"
#include "common/template/gameRows_fixture.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
namespace shop = data::roomShop;
namespace task = data::roomTask;
namespace anchor = data::anchorInfo;

using gameRows_rooms = tablesupport::GameRowsTest;

// The time is read from a row, while the owner's figures and the bonus take the level itself and
// look up their own data.
TEST_F(gameRows_rooms, roomLevelPopup) {
    struct Case {
        int64_t level;
        const char *time;
        const char *album;
        const char *share;
        const char *bonus;
    };
    // The figures grow evenly: 30 minutes, 5 album places and 2% of share per level, so level 19
    // gives 09:30:00, 95 and 38%. The bonus drops its fraction, which is why level 19 matters: a
    // product landing just under 432 would be shown as 431.
    const Case cases[] = {
        {1, "00:30:00", "5", "2%", "0%"},
        {2, "01:00:00", "10", "4%", "15%"},     // 15.5 shown whole
        {19, "09:30:00", "95", "38%", "432%"},  // exactly 432, not 431.99...
        {20, "10:00:00", "100", "40%", "465%"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(data::clubLv::pveTimeText(row("clubLv", c.level)), c.time) << c.level;
        const auto owner = data::clubLv::ownerFiguresOf(c.level);
        EXPECT_EQ(owner.album, c.album) << c.level;
        EXPECT_EQ(owner.share, c.share) << c.level;
        EXPECT_EQ(data::clubLv::bonusText(c.level), c.bonus) << c.level;
    }
}

// The type of a good decides which table its value points into, and with it where the caption
// comes from: a fixed word for badges, the row's own description for an equipment piece.
TEST_F(gameRows_rooms, shopGoodsAreLabelledByWhatTheyName) {
    struct Case {
        int64_t good;
        const char *name;
        const char *caption;
    };
    const Case cases[] = {
        {1, "初级水元兽", "幻神"},         // badge 1001
        {20, "技能之晶", "幻神"},          // badge 1064
        {26, "青铜攻击", "攻击提升10%"},   // piece 1: its description
        {58, "青铜碎片", "装备合成材料"},  // material 501 (group 0)
    };
    for (const Case &c : cases) {
        const auto label = shop::labelOf(row("roomShop", c.good));
        // The label is optional, so the test stops here if it is empty, before the arrow below
        // reads through it.
        ASSERT_TRUE(label) << c.good;
        EXPECT_EQ(label->name, c.name) << c.good;
        EXPECT_EQ(label->caption, c.caption) << c.good;
    }
    EXPECT_EQ(row("roomShop", 58).integer("value"), 501);
}

TEST_F(gameRows_rooms, purchaseQuestionSumsTheChosenGoods) {
    // The total checked further down rests on these two prices, so a changed price stops the test
    // here instead of showing up as a wrong sum.
    ASSERT_EQ(row("roomShop", 1).integer("cost"), 60);
    ASSERT_EQ(row("roomShop", 26).integer("cost"), 500);
    // A good listed with a count of 0 is not chosen. With nothing chosen, the text is a request to
    // pick something, not a question about a cost of 0.
    const auto nothing = shop::purchaseOf({{1, 0}, {26, 0}});
    EXPECT_FALSE(nothing.chosen);
    EXPECT_EQ(nothing.text, "请选择需要购买的商品");

    platform::engine::CapturedLines printed;
    // Good 999 has no row, so it is printed and adds nothing; good 58 has a count of 0 and drops
    // out silently. What remains is 2 * 60 + 1 * 500 = 620.
    const auto bought = shop::purchaseOf({{1, 2}, {999, 3}, {26, 1}, {58, 0}});
    EXPECT_TRUE(bought.chosen);
    EXPECT_EQ(bought.total, 620);
    EXPECT_EQ(bought.text, "是否确认花费620空间积分购买？");
    // `ids` and `counts` run in parallel: position 0 is good 1 taken twice, position 1 is good 26
    // taken once. An entry left out must be missing from both.
    EXPECT_EQ(bought.ids, (std::vector<int64_t>{1, 26}));
    EXPECT_EQ(bought.counts, (std::vector<int64_t>{2, 1}));
    EXPECT_TRUE(printed.contains("roomShop has no good 999; left out"));

    // Only unknown goods chosen: nothing to buy.
    EXPECT_EQ(shop::purchaseOf({{999, 1}}).text, "请选择需要购买的商品");
}

// A requirement starts with a space because the wanted number is put in front of it: 10 and row 15
// give "10 次 雷属性关卡".
TEST_F(gameRows_rooms, tasksTitledDescribedAndPaid) {
    struct Case {
        int64_t task;
        const char *title;
        const char *requirement;
    };
    const Case cases[] = {
        {1, "赠送任务", " 个 蓝色妖姬"},          {8, "赠送任务", " 个 礼物26"},
        {9, "攻打任务", " 次 物资秘境 章节关卡"}, {12, "攻打任务", " 次 精灵秘境 章节关卡"},
        {13, "攻打任务", " 次 水属性关卡"},       {15, "攻打任务", " 次 雷属性关卡"},
    };
    for (const Case &c : cases) {
        const templateRow &t = row("roomTask", c.task);
        EXPECT_EQ(task::titleOf(t), c.title) << c.task;
        // A missing text becomes "?", which matches no expected value, so the case fails with a
        // readable message instead of throwing.
        EXPECT_EQ(task::requirementText(t).value_or("?"), c.requirement) << c.task;
    }
    EXPECT_EQ(task::descriptionOf(row("roomTask", 15), 10).value_or("?"), "10 次 雷属性关卡");
    EXPECT_EQ(task::fameText(row("roomTask", 1)), "200名望值");
    EXPECT_EQ(task::rewardText(4, 5000), "5000 空间积分");
    // The position in this list is the reward type. Types 0 and 5 lie on either side of the four
    // known ones and give an empty word.
    const std::vector<std::string> words{"", "活力", "亲密度", "金币", "空间积分", ""};
    for (int64_t type = 0; type <= 5; ++type)
        EXPECT_EQ(task::rewardWord(type), words[static_cast<std::size_t>(type)]) << type;

    platform::engine::CapturedLines printed;
    // An id without a row gives null and prints a line, so the caller can skip the task.
    EXPECT_EQ(task::taskOf(77), nullptr);
    EXPECT_TRUE(printed.contains("roomTask has no task 77; left out"));
}

// Two sources of the personality names, the table and the label function of the roles, have to
// agree for ids 1 to 5.
TEST_F(gameRows_rooms, personalitiesCarryTheRoleLabelsAndAnchorsTheirPlaces) {
    for (int64_t id = 1; id <= 5; ++id) {
        EXPECT_EQ(row("personality", id).text("name"), data::role::personalityLabel(id)) << id;
    }
    // Compares addresses: the reader hands out the row held by the table, not a copy of it.
    EXPECT_EQ(anchor::anchorOf(3), &row("anchorInfo", 3));
    EXPECT_EQ(anchor::anchorName(3), row("anchorInfo", 3).text("name"));

    struct Case {
        const char *what;
        int64_t clubIndex;
        // Held as Json because the ids may arrive as a comma-separated text or, for a single id,
        // as a plain number.
        Json ids;
        std::optional<int64_t> id;
    };
    // The index counts from 1, so 2 picks 102 out of "101,102,103". A single number acts as a list
    // of one: index 1 finds 55 and index 2 is past its end. A bad entry spoils only its own place,
    // and index 0 stands for no anchor.
    const Case cases[] = {
        {"the second of three", 2, "101,102,103", 102},
        {"one id, as a number", 1, 55, 55},
        {"one id, as a text", 1, "55", 55},
        {"past a single id", 2, 55, std::nullopt},
        {"past the list", 4, "101,102,103", std::nullopt},
        {"not a number there", 2, "101,x,103", std::nullopt},
        {"no anchor", 0, "101,102", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(anchor::guideCharId(c.clubIndex, c.ids), c.id) << c.what;
}

// Index 0 is the ordinary case of having no anchor and stays silent. Any other index outside the
// anchors, on either side, is printed.
TEST_F(gameRows_rooms, aClubIndexOutsideTheAnchorsIsPrintedAndGivesNone) {
    {
        platform::engine::CapturedLines printed;
        EXPECT_EQ(anchor::anchorOf(0), nullptr);
        EXPECT_EQ(anchor::anchorName(0), "");
        EXPECT_TRUE(printed.lines().empty());
    }
    // The list below has seven entries, so index 6 would find an id in it; the refusal has to come
    // from the range of the anchors, not from the length of the list.
    for (const int64_t clubIndex : {6, -1}) {
        // A new capture for each index, so the line printed for 6 cannot satisfy the check for -1.
        platform::engine::CapturedLines printed;
        EXPECT_EQ(anchor::anchorOf(clubIndex), nullptr);
        EXPECT_EQ(anchor::guideCharId(clubIndex, "1,2,3,4,5,6,7"), std::nullopt);
        EXPECT_TRUE(printed.contains("clubIndex " + std::to_string(clubIndex) +
                                     " names no guide anchor; none shown"));
    }
}

// Rows whose named rows are missing, in a registry of their own.
class roomTables_missingRows : public tablesupport::TablesTest {};

// Uses small tables of its own, because the packaged rows do not offer each kind of broken
// reference. Task 1 is the sound one; tasks 2 to 5 each fail for a different reason.
TEST_F(roomTables_missingRows, whatAGoodOrTaskNamesWithoutARowIsPrintedAndLeftOut) {
    // Task 1 requires point 3, whose group 1 leads to chapter 1; the text joins both names as
    // chapter, dash, point. The point and chapter rows hold just the columns this path needs, and
    // their schemas go through `withoutCheck`. No badge, item or equipment table is installed, so
    // the references to those find nothing.
    install(
        tablesupport::makeRows(task::schema(),
                               Json::array({{{"id", 1}, {"type", 2}, {"require_id", 3}},
                                            {{"id", 2}, {"type", 2}, {"require_id", 99}},
                                            {{"id", 3}, {"type", 3}, {"require_id", 5}},
                                            {{"id", 4}, {"type", 1}, {"require_id", 8}},
                                            {{"id", 5}, {"type", 7}, {"require_id", 1}}})),
        tablesupport::makeRows(support::withoutCheck(data::battlePoint::schema()),
                               Json::array({{{"id", 3}, {"groupId", 1}, {"name", "森林深处"}}})),
        tablesupport::makeRows(support::withoutCheck(data::battleChapter::schema()),
                               Json::array({{{"id", 1}, {"name", "初始之森"}}})),
        tablesupport::makeRows(shop::schema(),
                               Json::array({{{"id", 1}, {"type", 1}, {"value", 1001}},
                                            {{"id", 2}, {"type", 3}, {"value", 1}}})));
    EXPECT_EQ(task::requirementText(*gamedata::row("roomTask", 1)).value_or("?"),
              " 次 初始之森-森林深处");
    struct Case {
        int64_t task;
        const char *printed;
    };
    const Case cases[] = {
        {2, "roomTask 2 require_id 99: no point row"},
        {3, "roomTask 3 require_id 5: no faction"},
        {4, "roomTask 4 require_id 8: no item row"},
        {5, "roomTask 5: type 7 is unknown"},
    };
    for (const Case &c : cases) {
        platform::engine::CapturedLines printed;
        // A description that cannot be completed is left out as a whole; no half-built text with
        // only the number is returned.
        EXPECT_EQ(task::descriptionOf(*gamedata::row("roomTask", c.task), 1), std::nullopt);
        EXPECT_TRUE(printed.contains(c.printed)) << c.task;
    }
    platform::engine::CapturedLines printed;
    // Both goods are looked up under one capture, and each leaves a line with its own id and the
    // row it was looking for.
    EXPECT_FALSE(shop::labelOf(*gamedata::row("roomShop", 1)));
    EXPECT_FALSE(shop::labelOf(*gamedata::row("roomShop", 2)));
    EXPECT_TRUE(printed.contains("roomShop 1 names no badge row 1001"));
    EXPECT_TRUE(printed.contains("roomShop 2 names no table of type 3 row 1"));
}

}  // namespace
