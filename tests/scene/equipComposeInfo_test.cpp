// The material sources on the live hub over small equipment, stone, point and stage tables: the
// card, the three lowest points with their stamina under a bonus and their go buttons, the three
// lowest stages, the team confirmation opened for a point and the return from it, and its
// picture.
#include "scene/equipComposeInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/battlePoint.h"
#include "common/template/data/multiBattle.h"
#include "equipComposeFixture.h"
#include "scene/backList.h"
#include "scene/teamConfirm.h"
#include "support/pictures.h"

namespace {

using namespace composeTest;
namespace sources = scene::equipComposeInfo;

// Points 3, 5, 7, 9 and 12 (stamina 30 each) and stages 1, 2, 4 and 6; material 501 is dropped in
// all five points and rewarded by three stages, stone 5001 by stage 2 only.
void installSourceTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    Json points = Json::array();
    for (int id : {3, 5, 7, 9, 12})
        points.push_back(
            {{"id", id}, {"name", "关卡" + std::to_string(id)}, {"process", 3}, {"loss", 30}});
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::battlePoint::schema()),
                                           points));
    Json stages = Json::array();
    for (int id : {1, 2, 4, 6})
        stages.push_back(
            {{"id", id}, {"name", "副本" + std::to_string(id)}, {"finish_desc", "击败首领"}});
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::multiBattle::schema()),
                                           stages));
    // The fixture's equipment and stone rows carry neither source list, so both columns are added
    // before a row is given one. Rows that get no value, such as 505, stand for a material without
    // sources.
    for (const char* table : {"equip", "magicStone"}) {
        tmpl::Table* rows = registry.find(table);
        rows->addField("pointList");
        rows->addField("multiList");
    }
    tmpl::templateRow* leaf = registry.find("equip")->find(501);
    // Listed out of order on purpose of the check: the first three entries are 12, 7 and 3, while
    // the screen must show 3, 5 and 7. A screen that cut the list before sorting it would fail.
    leaf->set("pointList", Json::array({12, 7, 3, 9, 5}));
    leaf->set("multiList", Json::array({6, 1, 4}));
    registry.find("magicStone")->find(5001)->set("multiList", Json::array({2}));
}

class Sources : public ComposeHub {
protected:
    // The base runs first because installSourceTables looks up the equip and magicStone tables
    // that the base registers, and writes through the pointers it finds.
    void SetUp() override {
        ComposeHub::SetUp();
        installSourceTables();
    }
    // Both screens are closed before the hub beneath them is torn down. Several tests have already
    // called exit themselves, so it has to bear a second call.
    void TearDown() override {
        sources::exit();
        scene::teamConfirm::exit();
        ComposeHub::TearDown();
    }
    // The screen takes its subject from the shared state, so isEquip and info must be set before
    // create. The ASSERT leaves this helper alone, not the calling test; the 0.6 seconds give the
    // entrance time to end before a test reads or taps anything.
    void open(bool equip, std::int64_t id) {
        hub::hideTopPanel();  // as the compose list behind it does
        sources::state().isEquip = equip;
        sources::state().info = id;
        ASSERT_TRUE(sources::create(hub::state().this_, {}));
        sources::onEnter();
        advance(0.6);
    }
    static ui::WidgetPtr at(const char* path) { return sources::state().widget.at(path)->obj; }
    // A missing child, or one that is not a widget, reads as an empty string, so a badly built row
    // shows up as a readable mismatch in the compared list instead of a null dereference.
    static std::string textOf(const platform::engine::NodePtr& row, const char* name) {
        const auto child = std::dynamic_pointer_cast<ui::Widget>(row->childByName(name));
        return child ? child->text() : "";
    }
    static std::string buttonOf(const platform::engine::NodePtr& row) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(row->childByName("btn_go"));
        return button ? button->titleText() : "";
    }
    // Each point row: "name waves stamina button".
    static std::vector<std::string> points() {
        std::vector<std::string> out;
        for (const auto& row : sources::state().pointRows)
            out.push_back(textOf(row, "lb_name") + " " + textOf(row, "info1") + " " +
                          textOf(row, "info2") + " " + buttonOf(row));
        return out;
    }
    // Here info1 holds the stage's finish_desc, where a point row has its waves, and there is no
    // stamina to read.
    static std::vector<std::string> stages() {
        std::vector<std::string> out;
        for (const auto& row : sources::state().stageRows)
            out.push_back(textOf(row, "lb_name") + " " + textOf(row, "info1") + " " +
                          buttonOf(row));
        return out;
    }
};

using equipComposeInfo_lists = Sources;

// Progress decides the buttons: with points cleared up to 5, points 3 and 5 can be entered and 7
// is closed; with stage 1 cleared, stage 1 is open while 4 and 6 are not. Points 9 and 12 also
// drop the material but fall outside the three lowest.
TEST_F(equipComposeInfo_lists, theThreeLowestPointsAndStagesWithTheirStates) {
    bag({{501, 4}});
    info().setPvePointClear(5);
    info().setMultiBattleClear(1);
    open(true, 501);
    EXPECT_EQ(at("top/label")->text(), "装备材料");
    EXPECT_EQ(at("badge/lb_name")->text(), "玄风叶");
    EXPECT_EQ(at("badge/lb_desc")->text(), "合成装备材料");
    EXPECT_EQ(at("badge/lb_num")->text(), "4");
    EXPECT_EQ(points(), (std::vector<std::string>{"关卡3 3 30 前往", "关卡5 3 30 前往",
                                                  "关卡7 3 30 未开放"}));
    EXPECT_EQ(stages(), (std::vector<std::string>{"副本1 击败首领 可攻打", "副本4 击败首领 未开放",
                                                  "副本6 击败首领 未开放"}));
    // Closed before the next open, which writes a new mode and id into the same state.
    sources::exit();

    // A stone material: no points, only its stages.
    stones({{5001, 2}});
    info().setMultiBattleClear(2);
    open(false, 5001);
    EXPECT_EQ(at("top/label")->text(), "魔魂材料");
    EXPECT_EQ(at("badge/lb_name")->text(), "火晶");
    EXPECT_EQ(at("badge/lb_desc")->text(), "合成魔魂材料");
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(stages(), std::vector<std::string>{"副本2 击败首领 可攻打"});
    sources::exit();

    open(true, 505);
    EXPECT_TRUE(points().empty()) << "no sources: two empty lists";
    EXPECT_TRUE(stages().empty());
}

// The bonus names point 3 alone. Kind 2 turns its 30 stamina into 15 while the expiry lies ahead;
// an expiry 60 seconds past, or kind 1, 3 or 4, leaves 30. The second row is point 5, which has no
// bonus entry and so keeps 30 in all five cases.
TEST_F(equipComposeInfo_lists, aRunningKindTwoBonusHalvesThePointsStamina) {
    struct Case {
        const char* what;
        std::int64_t kind;
        double expiresInSeconds;
        const char* shown;
    };
    const Case cases[] = {
        {"kind 2 running", 2, 60, "15"}, {"kind 2 expired", 2, -60, "30"}, {"kind 1", 1, 60, "30"},
        {"kind 3", 3, 60, "30"},         {"kind 4", 4, 60, "30"},
    };
    // Progress beyond the highest point, 12, keeps closed points out of this test.
    info().setPvePointClear(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().pveSpecialInfo.point = {{3, c.kind}};
        // The expiry is an absolute time in milliseconds, hence the factor 1000. The margin of 60
        // seconds is far wider than the 0.6 that open lets pass.
        data().pveSpecialInfo.expireTime =
            nowMs() + static_cast<std::int64_t>(c.expiresInSeconds * 1000);
        open(true, 501);
        ASSERT_FALSE(sources::state().pointRows.empty());
        EXPECT_EQ(textOf(sources::state().pointRows[0], "info2"), c.shown);
        EXPECT_EQ(textOf(sources::state().pointRows[1], "info2"), "30") << "another point";
        sources::exit();
    }
}

using equipComposeInfo_slot = Sources;

// Rows count from 0: row 2 is point 7, closed at progress 5, and row 1 is point 5, whose id must
// arrive as questId. The sources screen is hidden, not closed, while the confirmation is up, which
// is why it can come back with its state.
TEST_F(equipComposeInfo_slot, anOpenPointOpensTeamConfirmationAndItsBackReturnsHere) {
    info().setPvePointClear(5);
    open(true, 501);
    const auto go = [](std::size_t row) {
        return std::dynamic_pointer_cast<ui::Widget>(
            sources::state().pointRows[row]->childByName("btn_go"));
    };
    EXPECT_NE(ui::testing::tap(*go(2)), go(2).get()) << "a closed point takes no touch";
    advance(0.1);
    EXPECT_FALSE(scene::teamConfirm::isOpen());

    ASSERT_TRUE(ui::testing::tap(*go(1)));
    advance(0.1);
    EXPECT_TRUE(scene::teamConfirm::isOpen());
    EXPECT_EQ(scene::teamConfirm::state().questId, 5);
    EXPECT_FALSE(sources::state().this_->isVisible());

    // The return has two stages: the confirmation is gone after 0.5 seconds, and the sources
    // screen is checked after 1.5 more. By then the slot must have let go of its child.
    scene::backList::goBackScene();  // its back
    advance(0.5);
    EXPECT_FALSE(scene::teamConfirm::isOpen()) << "closed once it has left";
    advance(1.5);
    EXPECT_TRUE(sources::state().this_->isVisible());
    EXPECT_GT(hub::state().topWidget.obj->position().y, hub::state().topRest.y)
        << "the top panel hidden again";
    EXPECT_TRUE(sources::state().slot.child == nullptr);
}

// The exit follows the tap with no time in between, so whatever the tap scheduled would fall due
// in the next second, when its screen no longer exists. Neither screen may be open afterwards.
TEST_F(equipComposeInfo_slot, nothingRunsAfterTheScreenHasClosed) {
    info().setPvePointClear(5);
    open(true, 501);
    ASSERT_TRUE(ui::testing::tap(*sources::state().pointRows[0]->childByName("btn_go")));
    sources::exit();
    advance(1);
    EXPECT_FALSE(sources::isOpen());
    EXPECT_FALSE(scene::teamConfirm::isOpen());
}

TEST_F(equipComposeInfo_slot, picture) {
    bag({{501, 4}});
    info().setPvePointClear(5);
    // These progress values put open and closed buttons side by side in both lists.
    info().setMultiBattleClear(1);
    open(true, 501);
    support::savePicture(*scene::sceneManager::runningRoot(), "sources");
}

}  // namespace
