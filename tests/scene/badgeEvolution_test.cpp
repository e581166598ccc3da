// The older badge evolution screen in the live hub over a small badge table: choosing a badge and
// its claims, a second choice and a tap on the chosen badge, the preview, the start's refusals,
// and an evolution answered through the badge handler with the merge and the celebration.
#include "scene/badgeEvolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "common/template/data/growUp.h"
#include "handler/badge.h"
#include "hubFixture.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/badgeStreng.h"
#include "scene/battlequest.h"
#include "scene/effectPanel.h"

namespace {

using namespace hubTest;
namespace evolution = scene::badgeEvolution;
namespace grid = scene::badgeList;
namespace marks = scene::badgeMarks;
namespace tool = scene::tool;

// Templates: 8 fire team badge, 3 stars, cap 10, evolves into 9 (4 stars); its growth line 2
// lists 5 (an awakening material) and 8 itself; 1 a team badge at the end of its chain.
void installTables() {
    const auto badge = [](int id, int quality, const char* grow, int next) {
        return Json{{"id", id},         {"badgeType", 1}, {"factions", 2},
                    {"quality", quality}, {"growID", grow}, {"img", std::to_string(id)},
                    {"expchange", 10},  {"nextBadge", next}};
    };
    Json rows = Json::array({badge(8, 3, "10,2", 9), badge(9, 4, "10,1", 0),
                             badge(5, 1, "1,1", 0), badge(1, 3, "10,1", 0)});
    rows[2]["badgeType"] = 3;
    Json levels = Json::array();
    for (int lv = 1; lv <= 20; ++lv) levels.push_back(Json{{"id", lv}, {"exp", (lv - 1) * 100}});
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    registry.add(
        support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()), rows));
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::badgeExp::schema()),
                                           levels));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::growUp::schema()),
        Json::array({{{"id", 1}, {"type", 1}, {"atkbase", 10}, {"defbase", 5}, {"hpbase", 40}},
                     {{"id", 2}, {"type", 1}, {"atkbase", 10}, {"evolution", "5,8"}}})));
}

class Evolution : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        installTables();
        core::setIsClient(true);
        core::load();
        for (const auto& named : handler::badge::exports())
            core::regListner(named.name, named.function);
    }
    static void own(std::int64_t id, std::int64_t tid) {
        data().BadgeList[id] = Json{{"id", id}, {"tid", tid}, {"exp", 0}, {"breakTime", 0}};
    }
    void open() {
        openHub();
        hub::createSubWidget(&evolution::subWidget());
        advance(1.0);
        ASSERT_TRUE(evolution::isOpen());
    }
    static evolution::State& s() { return evolution::state(); }
    static std::string text(const std::string& path) { return s().widget.at(path)->obj->text(); }
    static std::vector<std::int64_t> slotIds() {
        std::vector<std::int64_t> ids;
        for (const evolution::Slot& slot : s().list) ids.push_back(slot.id);
        return ids;
    }
    static bool grey(std::size_t slot) {
        return tool::findChild(s().list[slot].obj, "badge_tmp")->shaderKey() ==
               platform::engine::kShaderGray;
    }
    static std::string alertText() {
        const auto box = scene::alert::box();
        return box ? box->text : "";
    }
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) out.push_back(message.text);
        return out;
    }
};

using badgeEvolution_choice = Evolution;

TEST_F(badgeEvolution_choice, itsOwnTemplateListedNeverClaimsTheChosenBadgeAndASecondChoiceClears) {
    own(10, 8);
    own(11, 8);
    own(20, 5);
    open();
    grid::onTap(10);
    // 11 is the other badge of template 8, so it stands for the listed 8; 10 never does.
    EXPECT_EQ(slotIds(), (std::vector<std::int64_t>{10, 20, 11}));
    EXPECT_TRUE(marks::isDisabled(10));
    data().BadgeList.erase(11);
    grid::onTap(10);  // the chosen badge, greyed in the grid: the choice is cleared
    EXPECT_TRUE(slotIds().empty());
    EXPECT_FALSE(marks::isDisabled(10));
    grid::onTap(10);
    ASSERT_EQ(slotIds(), (std::vector<std::int64_t>{10, 20, 0}));
    EXPECT_FALSE(grey(1));
    EXPECT_TRUE(grey(2));
    EXPECT_EQ(s().claims, (std::vector<std::int64_t>{20}));
    EXPECT_EQ(text("info/quality_old"), "D");
    EXPECT_EQ(text("info/quality_new"), "C");
    EXPECT_EQ(s().widget.at("info/charm_old")->obj->text(), "2");
    EXPECT_EQ(s().widget.at("info/charm_new")->obj->text(), "3");
    EXPECT_EQ(text("info/lv_old"), "10");
    EXPECT_EQ(text("info/lv_new"), "1");

    own(12, 8);
    grid::onTap(12);  // a second choice: the first, its claims and grey marks go
    EXPECT_FALSE(marks::isDisabled(10));
    ASSERT_EQ(slotIds(), (std::vector<std::int64_t>{12, 20, 10}));
    EXPECT_FALSE(grey(2));
    grid::onTap(12);
    EXPECT_TRUE(slotIds().empty());

    own(13, 1);
    grid::onTap(13);
    EXPECT_EQ(alertText(), "该幻神不能进化或已进化至顶级");
    EXPECT_TRUE(slotIds().empty());
}

using badgeEvolution_start = Evolution;

TEST_F(badgeEvolution_start, refusalsThenAnAnswerPlayedHereThroughTheHandler) {
    own(10, 8);
    open();
    evolution::onEvolution("releaseUp");
    EXPECT_EQ(alertText(), "亲！请至少选择一个需要进化的幻神哦！");
    grid::onTap(10);
    scene::alert::exit();
    evolution::onEvolution("releaseUp");
    EXPECT_EQ(alertText(), "亲！该幻神进化所需的材料不足哦~是否要去收集材料！");
    EXPECT_EQ(scene::alert::box()->okLabel, scene::alert::countStr("打怪去"));
    scene::alert::exit();

    own(20, 5);
    grid::onTap(10);  // cleared
    grid::onTap(10);  // chosen again, now with its material
    host().sent.clear();
    evolution::onEvolution("releaseUp");
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"breakThroughBadge","parameters":[10,[20]]})"}));
    EXPECT_FALSE(s().touchFlag);
    core::L_onRPC(
        Json{{"functionName", "onBreakThroughBadgeSucceed"}, {"parameters", Json::array({10, 0})}}
            .dump());
    EXPECT_EQ(data().BadgeList.at(10)["tid"], 9);
    EXPECT_FALSE(data().BadgeList.count(20));
    // Played here, not in the workshop.
    advance(2.0);
    EXPECT_EQ(scene::effectPanel::input().badgeTmpId, 8);
    EXPECT_EQ(scene::effectPanel::input().materialList, (std::vector<std::int64_t>{5, 8}));
    EXPECT_TRUE(slotIds().empty());
    EXPECT_TRUE(s().touchFlag);
}

// The evolution given up at the limit is still answered: the handler applies it and the screen
// clears the choice whose claim it used up.
TEST_F(badgeEvolution_start, noAnswerReopensTheScreenAtTheLimitAndALateAnswerClearsTheChoice) {
    own(10, 8);
    own(20, 5);
    open();
    grid::onTap(10);
    evolution::onEvolution("releaseUp");
    advance(5.5);
    EXPECT_TRUE(s().touchFlag);
    EXPECT_EQ(slotIds(), (std::vector<std::int64_t>{10, 20, 0}));

    core::L_onRPC(
        Json{{"functionName", "onBreakThroughBadgeSucceed"}, {"parameters", Json::array({10, 0})}}
            .dump());
    EXPECT_EQ(data().BadgeList.at(10)["tid"], 9);
    EXPECT_FALSE(data().BadgeList.count(20));
    EXPECT_TRUE(slotIds().empty());
    EXPECT_TRUE(s().claims.empty());
    EXPECT_TRUE(s().touchFlag);
}

TEST_F(badgeEvolution_start, withoutMaterialsTheOfferOpensTheCampaign) {
    own(10, 8);
    open();
    grid::onTap(10);
    evolution::onEvolution("releaseUp");
    ASSERT_EQ(alertText(), "亲！该幻神进化所需的材料不足哦~是否要去收集材料！");
    ASSERT_NE(hub::state().nowTab, 2);
    scene::alert::onOk();
    // The hub's campaign tab, on the main-line chapter list.
    EXPECT_EQ(hub::state().nowTab, 2);
    EXPECT_EQ(hub::state().subWidget, &scene::battlequest::subWidget());
    EXPECT_TRUE(scene::battlequest::state().mainLineShown);
    EXPECT_TRUE(sent().empty());
}

using badgeEvolution_enter = Evolution;

// The holders drop into place and bounce: on the way down each goes back up at least once, and
// it ends exactly where the layout put it.
TEST_F(badgeEvolution_enter, theHoldersDropIntoPlaceWithABounce) {
    openHub();
    hub::createSubWidget(&evolution::subWidget());
    ASSERT_TRUE(evolution::isOpen());
    for (const char* path : {"main", "plus", "m1", "m6"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(s().widget.at(path)->obj);
    }
    const auto y = [](const char* path) { return s().widget.at(path)->obj->position().y; };
    std::vector<double> mainY, holderY;
    for (int frame = 0; frame < 60; ++frame) {
        advance(1.0 / 60.0);
        mainY.push_back(y("main"));
        holderY.push_back(y("m6"));
    }
    const auto roseAgain = [](const std::vector<double>& ys) {
        bool fell = false;
        for (std::size_t n = 1; n < ys.size(); ++n) {
            if (ys[n] < ys[n - 1] - 1e-9) fell = true;
            if (fell && ys[n] > ys[n - 1] + 1e-9) return true;
        }
        return false;
    };
    EXPECT_TRUE(roseAgain(mainY));
    EXPECT_TRUE(roseAgain(holderY));
    advance(1.0);
    EXPECT_DOUBLE_EQ(y("main"), mainY.back());
    EXPECT_DOUBLE_EQ(y("m6"), holderY.back());
}

using badgeEvolution_picture = Evolution;

// Ends on the older screen with a chosen badge, a claimed and a grey material (TAVO_PICTURES=1).
TEST_F(badgeEvolution_picture, aChosenBadge) {
    own(10, 8);
    own(20, 5);
    open();
    grid::onTap(10);
    advance(0.5);
    EXPECT_EQ(slotIds().size(), 3u);
}

}  // namespace
