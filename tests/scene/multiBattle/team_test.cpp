// The dungeon's teammates panel: the pages by seat, the badges' HP and SP, the roles, the first
// page and its indicator, and the SP maximum by the battle's rule.
#include "scene/multiBattle/team.h"

#include <gtest/gtest.h>

#include "common/template/data/badge.h"
#include "common/template/data/skill.h"
#include "platform/engine/touch.h"
#include "scene/multiBattle/panelFixture.h"

namespace {

namespace team = scene::multiBattle::team;
namespace ui = platform::engine::ui;
namespace data = common::template_::data;
using platform::engine::NodePtr;

class multiBattleTeam_panel : public support::MultiBattlePanel {
protected:
    void SetUp() override {
        MultiBattlePanel::SetUp();
        std::vector<std::unique_ptr<common::template_::Table>> list;
        list.push_back(support::tableFromObjects(
            support::withoutCheck(data::badge::schema()),
            Json::array({{{"id", 10}, {"factions", 2}, {"img", "a"}, {"skill", 100}, {"skill2", 200}},
                         {{"id", 11}, {"factions", 1}, {"img", "b"}, {"skill", 100}},
                         {{"id", 12}, {"skill", 999}}})));
        list.push_back(support::tableFromObjects(
            support::withoutCheck(data::skill::schema()),
            Json::array({{{"id", 100}, {"lvLimit", 5}, {"needSp", 100}, {"reduceSp", 5}},
                         {{"id", 200}, {"lvLimit", 3}, {"needSp", 80}, {"reduceSp", 10}}})));
        tables(std::move(list));
    }
    static Json entry(std::int64_t charId, const std::string& name) {
        return {{"charId", charId},
                {"charName", name},
                {"team", {{"badgeList", Json::array({101, 0, 103})}}},
                {"badgeList", Json::array({{{"tid", 10}, {"exp", 0}, {"skillLv", 5}},
                                           nullptr,
                                           {{"tid", 11}, {"exp", 0}}})},
                {"hpList", Json::array({{{"hp", 50}, {"hpMax", 200}, {"sp", 80}},
                                        nullptr,
                                        {{"hp", 0}, {"hpMax", 0}, {"sp", 0}}})},
                {"roleList", Json::array({{{"charId", 77}, {"tid", 1}, {"equipList", Json::array()}}})}};
    }
    static std::vector<NodePtr> cells(const NodePtr& page) {
        std::vector<NodePtr> out;
        for (const NodePtr& node : scene::tool::findChild(page, "badge_layout")->children()) {
            if (node->isVisible()) out.push_back(node);
        }
        return out;
    }
    static NodePtr page(int index) {
        const auto view = std::dynamic_pointer_cast<ui::PageView>(team::widget().at("page_view")->obj);
        return view->pages().at(static_cast<std::size_t>(index));
    }
};

TEST_F(multiBattleTeam_panel, spMaximumFollowsTheBattlesRule) {
    struct Case {
        Json badge;
        double max;
    };
    const Case cases[] = {
        {{{"tid", 10}}, 100},                  // level absent counts 1
        {{{"tid", 10}, {"skillLv", 4}}, 85},   // the first skill alone below its limit
        {{{"tid", 10}, {"skillLv", 5}}, 160},  // the second wakes at level 1
        {{{"tid", 10}, {"skillLv", 9}}, 140},  // the second capped at its limit 3
        {{{"tid", 11}, {"skillLv", 9}}, 80},   // no second skill
        {{{"tid", 12}}, 0},                    // the first skill has no row
        {{{"tid", 404}}, 0},                   // no badge row
    };
    for (const Case& c : cases) EXPECT_EQ(team::getSpMax(c.badge), c.max) << c.badge.dump();
}

TEST_F(multiBattleTeam_panel, pagesBySeatWithTheOwnFirst) {
    // Seats 1, 2 and 4 are taken, the player sits in the third of them; "5" and "x" are no seats.
    put(team::create(Json{{"4", entry(5, "Me")}, {"1", entry(9, "Bo")}, {"2", entry(11, "Cy")},
                          {"5", entry(12, "Di")}, {"x", entry(13, "Ed")}}));
    team::initView();
    EXPECT_EQ(team::pageSeats(), (std::vector<int>{1, 2, 4}));
    const auto view = std::dynamic_pointer_cast<ui::PageView>(team::widget().at("page_view")->obj);
    EXPECT_EQ(view->currentPageIndex(), 2);
    EXPECT_EQ(team::widget().at("page_index")->obj->text(), "110");
    EXPECT_EQ(textOf(page(2), "team_name"), "第四分队");
    EXPECT_EQ(textOf(page(2), "name"), "Me");
    EXPECT_EQ(scene::tool::findChild(page(2), "seat_img")->texture(), "tvUI/biaoqian04.png");
    // The arrows stop at the ends; turning updates the indicator.
    ui::testing::tap(*team::widget().at("right_btn")->obj);
    EXPECT_EQ(view->currentPageIndex(), 2);
    ui::testing::tap(*team::widget().at("left_btn")->obj);
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(team::widget().at("page_index")->obj->text(), "101");
}

TEST_F(multiBattleTeam_panel, badgesShowHpSpAndDeath) {
    put(team::create(Json{{"1", entry(5, "Me")}}));
    team::initView();
    const auto shown = cells(page(0));
    ASSERT_EQ(shown.size(), 2u) << "the empty position gets no cell";
    EXPECT_EQ(shown[1]->position().x - shown[0]->position().x, 2 * team::kBadgeStep);
    const auto bar = [](const NodePtr& cell, const char* name) {
        return std::dynamic_pointer_cast<ui::LoadingBar>(scene::tool::findChild(cell, name))->percent();
    };
    EXPECT_EQ(scene::tool::findChild(shown[0], "frame")->texture(), "Image/huanshenkuang2.png");
    EXPECT_EQ(bar(shown[0], "hp_bar"), 25);
    EXPECT_EQ(bar(shown[0], "sp_bar"), 50) << "80 of 160";
    EXPECT_EQ(textOf(shown[0], "sp"), "80");
    EXPECT_FALSE(this->shown(shown[0], "dead"));
    EXPECT_EQ(scene::tool::findChild(shown[0], "icon")->shaderKey(), platform::engine::kShaderNormal);
    // HP 0 of a maximum 0: grey, dead and an empty bar.
    EXPECT_TRUE(this->shown(shown[1], "dead"));
    EXPECT_EQ(scene::tool::findChild(shown[1], "icon")->shaderKey(), platform::engine::kShaderGray);
    EXPECT_EQ(bar(shown[1], "hp_bar"), 0);
    // One role: its head and wishes; the other slot empty.
    const NodePtr role1 = scene::tool::findChild(page(0), "role1");
    const NodePtr role2 = scene::tool::findChild(page(0), "role2");
    EXPECT_FALSE(this->shown(role1, "default"));
    EXPECT_TRUE(this->shown(role2, "default"));
    EXPECT_FALSE(this->shown(role2, "head"));
    EXPECT_EQ(textOf(role2, "skill"), "未装备");
}

}  // namespace
