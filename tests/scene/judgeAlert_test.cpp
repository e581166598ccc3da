// The point judgement popup on the hub: its rows (the held conditions first), the first-clear row
// and its list, the bonus cells by kind, what it cannot show, and how it closes.
#include "scene/judgeAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/gamedata.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/backList.h"
#include "support/pictures.h"

namespace {

using namespace pointsTest;
namespace judge = scene::judgeAlert;

// Opens the hub and gives short ways into the popup that is open: row 0 is the first-clear row and
// the conditions follow it. The helpers read the module's state afresh, so after another create()
// they speak of the new popup.
class JudgeFixture : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        openHub();
    }
    // A point row of the fixture's table with some fields replaced.
    static tmpl::templateRow point(std::int64_t id, const Json& fields = Json::object()) {
        // Works on a copy, so replaced fields stay with the one test and the shared table keeps
        // its row. The id has to be in the table, since the result is dereferenced unchecked.
        tmpl::templateRow row = *tmpl::gamedata::row("battlePoint", id);
        for (const auto& [key, value] : fields.items()) row.set(key, value);
        return row;
    }
    // at() throws when a row is missing, which fails the test instead of reading past the end.
    static const judge::Row& row(std::size_t i) { return judge::state().rows.at(i); }
    static ui::WidgetPtr child(const NodePtr& parent, const char* name) {
        return scene::tool::findChild(parent, name);
    }
    static std::string textOf(std::size_t i) { return child(row(i).obj, "text")->text(); }
    // Every star has its node; whether it is lit shows in the visibility of the picture inside it.
    static bool starLit(std::size_t i) {
        return child(child(row(i).obj, "star"), "img")->isVisible();
    }
    static ui::WidgetPtr list() { return child(row(0).obj, "list"); }
    static ui::WidgetPtr bg() { return judge::state().widget.at("bg")->obj; }
    // The cells are the children of the scroll view's inner container, in the order of the
    // reward's entries.
    static std::vector<NodePtr> cells() {
        const auto view = std::static_pointer_cast<ui::ScrollView>(list());
        return view->innerContainer()->children();
    }
};

// ---- The rows ----------------------------------------------------------------------------------

class judgeAlert_rows : public JudgeFixture {};

// The conditions are read from the second character on. In "101" the damage condition has 0 and
// the round condition 1, so the round condition moves up to stand right under the first-clear row.
// With "111" both are held and keep the table's order. In "1" there is no character for either,
// which counts as not held.
TEST_F(judgeAlert_rows, heldConditionsComeFirstLitAndTheClearStarFollowsTheMainLine) {
    struct Case {
        const char* what;
        std::int64_t point;
        std::int64_t pvePointClear;
        std::string str;
        std::vector<std::string> texts;  // top first
        std::vector<bool> lit;
    };
    const std::vector<Case> cases = {
        {"never cleared", 1, 0, "0000000000", {"首次过关", "总伤害50点", "回合数10回合"},
         {false, false, false}},
        {"the second held", 1, 1, "101", {"首次过关", "回合数10回合", "总伤害50点"},
         {true, true, false}},
        {"both held", 1, 1, "111", {"首次过关", "总伤害50点", "回合数10回合"},
         {true, true, true}},
        {"a short text", 1, 1, "1", {"首次过关", "总伤害50点", "回合数10回合"},
         {true, false, false}},
        {"a limited point stays dim", 1001, 157, "011", {"首次过关", "总伤害50点", "回合数10回合"},
         {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the popup is made, as the first star is compared with it: 1 lights the star
        // of point 1, 0 does not, and 157 leaves that of point 1001 dim although both of its
        // conditions are held.
        info().setPvePointClear(c.pvePointClear);
        ASSERT_TRUE(judge::create(point(c.point), c.str));
        ASSERT_EQ(judge::state().rows.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(textOf(i), c.texts[i]) << i;
            EXPECT_EQ(starLit(i), c.lit[i]) << i;
            // Heights grow upwards, so a falling y from row to row proves the order on the screen
            // and not just in the vector.
            if (i > 0) { EXPECT_GT(world(row(i - 1).obj).y, world(row(i).obj).y); }
        }
    }
}

// The height is 28 plus 108 for each row: three rows give 352, two give 244 and one gives 136. The
// distance between neighbouring rows is the same 108.
TEST_F(judgeAlert_rows, theBackgroundGrowsWithTheRows) {
    ASSERT_TRUE(judge::create(point(1), "0"));
    EXPECT_DOUBLE_EQ(bg()->contentSize().height, 352);
    EXPECT_NEAR(world(row(0).obj).y - world(row(1).obj).y, 108, 1e-6);
    ASSERT_TRUE(judge::create(point(2), "0"));
    EXPECT_DOUBLE_EQ(bg()->contentSize().height, 244);
    // Asked of the function directly, since both points opened above have at least one condition
    // under the first-clear row.
    EXPECT_DOUBLE_EQ(judge::backgroundHeight(1), 136);
}

// ---- The first-clear list ----------------------------------------------------------------------

class judgeAlert_firstClear : public JudgeFixture {};

// A cell is 70 wide and the next starts 78 further on, so four take 70 + 3 x 78 = 304 and one
// takes 70. The width stops growing at four; ten entries keep 304 and the list takes touches to
// scroll.
TEST_F(judgeAlert_firstClear, fourCellsShowAndMoreScrollAndOneStandsAtTheRight) {
    struct Case {
        const char* what;
        std::string reward;
        std::size_t cells;
        double width;
        bool scrolls;
    };
    const std::vector<Case> cases = {
        {"ten entries", "1,1;1,2;1,3;1,4;1,5;1,6;1,7;1,8;1,9;1,10", 10, 304, true},
        {"four entries", "1,100;3,50;5,1001;7,501,2", 4, 304, false},
        {"one entry", "2,5", 1, 70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(judge::create(point(1, {{"reward", c.reward}}), "0"));
        EXPECT_EQ(cells().size(), c.cells);
        // The position of the list is its middle, so half the width is added to get the right
        // edge, and 270 is taken from the row's middle to get its left edge. The middle therefore
        // lies at 370 for a width of 304 and at 487 for 70.
        EXPECT_DOUBLE_EQ(list()->contentSize().width, c.width);
        EXPECT_EQ(list()->isTouchEnabled(), c.scrolls);
        // Right-aligned at 522 in the row.
        EXPECT_NEAR(world(list()).x + c.width / 2 - (world(row(0).obj).x - 270), 522, 1e-6);
        // The first-clear row shows its rewards in the list alone; the single badge and picture
        // places that a condition row uses stay hidden.
        EXPECT_FALSE(child(row(0).obj, "badge")->isVisible());
        EXPECT_FALSE(child(row(0).obj, "pic")->isVisible());
    }
}

TEST_F(judgeAlert_firstClear, eachEntryGetsTheCellOfItsKind) {
    ASSERT_TRUE(judge::create(point(1), "0"));  // "1,1000;3,50;5,1001;7,501,2"
    const std::vector<NodePtr> shown = cells();
    // Entries are parted by semicolons and the first number is the kind. What follows is an amount
    // for kind 1, an id for kinds 3 and 5, and an id with a count for kind 7. The size is asserted
    // because the cells are indexed below.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(child(shown[0], "pic_text")->text(), "1000");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(shown[0])->texture(), "tvUI/3.png");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(shown[1])->texture(),
              "Image/huanshenkuang2.png");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(child(shown[1], "icon"))->texture(),
              "Image/icon_circle_7.png");
    EXPECT_EQ(child(shown[2], "pic_text")->text(), "物资石");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(shown[2])->texture(),
              "item/icon_item_11.png");
    // Here the text is the count from the third number, whereas the item before it shows its name.
    EXPECT_EQ(child(shown[3], "pic_text")->text(), " x2");
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_NEAR(world(shown[i]).x - world(shown[i - 1]).x, 78, 1e-6);
}

// ---- Bonus cells -------------------------------------------------------------------------------

class judgeAlert_bonus : public JudgeFixture {};

TEST_F(judgeAlert_bonus, eachKindFillsItsCellAndWhatCannotBeShownIsSaidOnce) {
    struct Case {
        const char* what;
        std::string bonus;
        // Names the one place of the condition row that should be visible. An item without a row
        // still uses "pic", with the unknown picture and no text, while a kind that cannot be
        // shown leaves both places hidden.
        const char* cell;  // nullptr: none shown
        std::string picture;
        std::string text;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"gold", "1,5000", "pic", "tvUI/3.png", "5000", ""},
        {"crystals", "2,30", "pic", "tvUI/jew_gift2.png", "30", ""},
        {"a badge", "3,50", "badge", "Image/huanshenkuang2.png", "", ""},
        {"an item", "5,1001", "pic", "item/icon_item_11.png", "物资石", ""},
        {"equipment", "7,501,6", "pic", "item/icon_item_77.png", " x6", ""},
        {"magic stones, not shown", "6,3,2", nullptr, "", "", "reward kind 6 is not shown"},
        {"an unknown kind", "4,1", nullptr, "", "", "starReward entry 1 is not shown"},
        {"an item without a row", "5,999", "pic", "tvUI/reward_unknown.png", "",
         "item has no row 999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a line printed by an earlier one cannot satisfy this case's
        // check.
        platform::engine::CapturedLines printed;
        ASSERT_TRUE(judge::create(point(2, {{"starReward", c.bonus}}), "01"));
        // Point 2 has a single condition, so its bonus stands in row 1, below the first-clear row.
        const NodePtr condition = row(1).obj;
        const ui::WidgetPtr badge = child(condition, "badge");
        const ui::WidgetPtr pic = child(condition, "pic");
        // The pointer is tested first, because building a std::string from a null pointer is
        // undefined behaviour.
        EXPECT_EQ(badge->isVisible(), c.cell && std::string(c.cell) == "badge");
        EXPECT_EQ(pic->isVisible(), c.cell && std::string(c.cell) == "pic");
        if (c.cell && std::string(c.cell) == "pic") {
            EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(pic)->texture(), c.picture);
            EXPECT_EQ(child(pic, "pic_text")->text(), c.text);
        }
        if (c.cell && std::string(c.cell) == "badge") {
            EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(badge)->texture(), c.picture);
            EXPECT_FALSE(child(badge, "label")->isVisible());
        }
        if (!c.printed.empty()) { EXPECT_TRUE(printed.contains(c.printed)); }
        EXPECT_FALSE(child(condition, "list")->isVisible());
    }
    // The same fault in two cells is printed once per opening.
    platform::engine::CapturedLines printed;
    // The bar parts the bonuses of the conditions, and the first-clear reward names the same
    // missing item, so the fault is met more than once in one opening.
    ASSERT_TRUE(judge::create(
        point(1, {{"starReward", "5,999|5,999"}, {"reward", "5,999"}}), "0"));
    int said = 0;
    // Each line adds 1 if it holds the message and 0 if not, so the sum is the number of times it
    // was said.
    for (const std::string& line : printed.lines())
        said += line.find("item has no row 999") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// The judgement "77,3" is a counter's id and its limit. The words around the number come from the
// counter's row, so without that row just the 3 is left.
TEST_F(judgeAlert_bonus, aCounterWithoutARowShowsItsLimitAlone) {
    platform::engine::CapturedLines printed;
    ASSERT_TRUE(judge::create(point(2, {{"starJudge", "77,3"}}), "0"));
    EXPECT_EQ(textOf(1), "3");
    EXPECT_TRUE(printed.contains("battleCount has no row 77"));
}

// ---- Opening and closing -----------------------------------------------------------------------

class judgeAlert_life : public JudgeFixture {};

TEST_F(judgeAlert_life, itStandsOnTheSceneAtZ32AndTheBackKeyOrAnyTouchClosesIt) {
    // The back list may already hold entries of the hub, so later sizes are compared with this one
    // and not with fixed numbers.
    const std::size_t held = scene::backList::_list().size();
    const NodePtr first = judge::create(point(1), "0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->localZOrder(), 32);
    EXPECT_EQ(first->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(scene::backList::_list().size(), held + 1);
    // Opening again replaces it.
    const NodePtr second = judge::create(point(2), "0");
    EXPECT_FALSE(first->parent());
    // Still one more than before and not two: the replaced popup has taken its own back action
    // with it.
    EXPECT_EQ(scene::backList::_list().size(), held + 1);
    scene::backList::goBackScene();
    EXPECT_FALSE(judge::isOpen());
    EXPECT_FALSE(second->parent());
    EXPECT_EQ(scene::backList::_list().size(), held);
    // The panel and the layout around it are tapped in turn, and both ways must also remove the
    // back action, as the back key did.
    for (const char* where : {"bg", "layout"}) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(judge::create(point(1), "0"));
        ASSERT_TRUE(ui::testing::tap(*judge::state().widget.at(where)->obj));
        EXPECT_FALSE(judge::isOpen());
        EXPECT_EQ(scene::backList::_list().size(), held);
    }
}

TEST_F(judgeAlert_life, itFadesInWhileThePanelSwellsAndSettles) {
    ASSERT_TRUE(judge::create(point(1), "101"));
    EXPECT_DOUBLE_EQ(bg()->opacity(), 0);
    advance(0.1);
    // The panel grows beyond its full size before it settles at 1. The tolerance is there because
    // 0.1 s need not fall exactly on the peak.
    EXPECT_NEAR(bg()->scaleX(), 1.2, 0.05);
    advance(0.5);
    EXPECT_DOUBLE_EQ(bg()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(bg()->opacity(), 255);
    support::savePicture(*scene::sceneManager::scene(), "judgement");
}

// The popup hangs on the running scene's root, so a change of scene takes its nodes away. The
// module's state has to be cleared along with them, or isOpen() would still speak of a popup that
// has gone.
TEST_F(judgeAlert_life, theScenesEndClosesIt) {
    ASSERT_TRUE(judge::create(point(1), "0"));
    scene::sceneManager::change(SceneType::black);
    advance(0.6);
    EXPECT_FALSE(judge::isOpen());
}

}  // namespace
