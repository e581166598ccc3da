// The goddesses' side of the battle screen and its star-quest tips: the tip queue, the link-point
// bar toward the goddess skill and the wish-skill show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/battle/scene.h"
#include "scene/battle/turnsFixture.h"
#include "scene/battle/sceneHost.h"
#include "common/template/data/battleCount.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/passive.h"
#include "common/template/data/wish.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "support/table_rows.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
namespace data = common::template_::data;
namespace ui = platform::engine::ui;

// Adds the two counter rows the tips read, after the base set-up. The row's type picks the
// wording: type 1 speaks of reaching the limit, type 2 of staying below it.
class StarTipsFixture : public support::TurnsFixture {
protected:
    void SetUp() override {
        TurnsFixture::SetUp();
        data::gametemplate::gameTemplate().add(support::tableFromObjects(
            data::battleCount::schema(),
            Json::array(
                {Json{{"id", 2}, {"desc", "总伤害"}, {"count", "点"}, {"type", 1}},
                 Json{{"id", 20}, {"desc", "回合数"}, {"count", "回合"}, {"type", 2}}})));
    }
    static cmd::onFinishStarQuest star(int64_t counter, double limit, int64_t now, int64_t max) {
        return {.type = Json(counter), .limit = limit, .now = now, .max = max};
    }
    ui::WidgetPtr tip() const { return widget("questTip"); }
    std::string tipText() const { return widget("questTip/label")->text(); }
    // The tip's right edge against the screen's right edge (0 when fully in).
    double rightEdgeOut() const {
        const auto* parent = tip()->parent();
        const auto box = tip()->boundingBox();
        return box.x + box.width -
               parent->pointFromCorner(parent->contentSize().width, 0).x;
    }
};

class battleScene_starTips : public StarTipsFixture {};

TEST_F(battleScene_starTips, aMetConditionReadsItsCountsCounterAndLimit) {
    struct Case {
        const char* name;
        int64_t counter;
        double limit;
        int64_t now, max;
        const char* text;
    };
    for (const Case c : {Case{"at least", 2, 5000, 2, 3, "2/3 总伤害达到5000点"},
                         Case{"at most", 20, 8, 1, 2, "1/2 回合数小于8回合"}}) {
        SCOPED_TRACE(c.name);
        // A fresh screen for each case. A tip of the case before would otherwise still be up, the
        // new one would wait behind it and the label would show the old text.
        restart();
        push(star(c.counter, c.limit, c.now, c.max));
        // The mark is a command queued behind the tip; finding it in marks right after startPlay
        // proves that the walk passed the tip without waiting.
        mark("after");
        bscene::startPlay();
        EXPECT_EQ(marks(), std::vector<std::string>{"after"}) << "the tip does not hold the walk";
        EXPECT_TRUE(tip()->isVisible());
        EXPECT_EQ(tipText(), c.text);
    }
}

// The type must be a number, not a text that reads like one, and now and max must be given. A bad
// command is printed and dropped: it leaves the queue empty and the walk runs on.
TEST_F(battleScene_starTips, aCounterWithoutARowOrAMalformedCommandShowsNothing) {
    struct Case {
        const char* name;
        cmd::onFinishStarQuest command;
        const char* printed;
    };
    for (const Case& c :
         {Case{"no row", star(7, 100, 1, 3), "no battleCount row for counter\t7"},
          Case{"a counter that is not a number", {.type = Json("2"), .limit = 5, .now = 1,
                                                  .max = 3}, "lacks its counter"},
          Case{"no star numbers", {.type = Json(2), .limit = 5}, "lacks its counter"}}) {
        SCOPED_TRACE(c.name);
        restart();
        push(c.command);
        mark("after");
        bscene::startPlay();
        EXPECT_EQ(marks(), std::vector<std::string>{"after"});
        EXPECT_FALSE(tip()->isVisible());
        EXPECT_TRUE(bscene::hostState().questList.empty());
        EXPECT_TRUE(printed(c.printed));
    }
}

// Three tips queued in one turn are followed along one clock: the first lasts from 0 to 2 s, the
// second to 4 s, the third to 6 s. The checks stand at 0, 0.5, 1.75, 2.05, 4.05 and 6.05 s, so
// none falls right on a change of tip.
TEST_F(battleScene_starTips, tipsOfOneTurnFollowEachOtherTwoSecondsEach) {
    push(star(2, 100, 1, 3));
    push(star(2, 200, 2, 3));
    push(star(2, 300, 3, 3));
    bscene::startPlay();
    EXPECT_EQ(tipText(), "1/3 总伤害达到100点");
    // Two, because the tip on screen has already been taken off the queue.
    EXPECT_EQ(bscene::hostState().questList.size(), 2u);
    EXPECT_NEAR(rightEdgeOut(), 300, 1e-6) << "it starts just outside the right edge";
    advance(0.5);
    EXPECT_NEAR(rightEdgeOut(), 0, 1e-6) << "in by 300 px in 0.5 s";
    EXPECT_NEAR(tip()->opacity(), 255, 1);
    advance(1.25);
    EXPECT_LT(tip()->opacity(), 255) << "fading after its second in";
    EXPECT_EQ(tipText(), "1/3 总伤害达到100点");
    advance(0.3);  // 2.05 s
    EXPECT_EQ(tipText(), "2/3 总伤害达到200点");
    EXPECT_NEAR(tip()->opacity(), 255, 1);
    advance(2);
    EXPECT_EQ(tipText(), "3/3 总伤害达到300点");
    EXPECT_TRUE(tip()->isVisible());
    advance(2);
    EXPECT_FALSE(tip()->isVisible()) << "hidden once the queue is empty";
    // The handler is cleared along with the tip, which lets the later call start a tip at once
    // instead of only queueing it.
    EXPECT_FALSE(bscene::hostState().questHandler);
    // A later tip starts the queue again at once.
    bscene::showQuestTips("next");
    EXPECT_EQ(tipText(), "next");
    EXPECT_TRUE(tip()->isVisible());
}

// The label is one widget used for each tip, so its scale has to be set back as well as reduced.
// The short text comes both before and after the wide one to show this.
TEST_F(battleScene_starTips, aWideTextIsScaledDownToTheTipsWidth) {
    struct Case {
        std::string text;
        bool wide;
    };
    const Case cases[] = {{"短", false}, {std::string(60, 'w'), true}, {"短", false}};
    for (const Case& c : cases) {
        bscene::showQuestTips(c.text);
        const auto label = widget("questTip/label");
        // contentSize is the width before scaling: a text 550 wide gets a scale of 0.5, and one of
        // 275 or less keeps 1.
        const double width = label->contentSize().width;
        SCOPED_TRACE(width);
        ASSERT_EQ(width > 275, c.wide);
        EXPECT_NEAR(label->scaleX(), c.wide ? 275 / width : 1, 1e-9)
            << "a short text after a wide one is back at full size";
        advance(2.1);
    }
}

// Leaves with one tip up and one waiting, then checks both the old widget and the next battle's
// screen, because the queue and its handler live in shared state that could outlast the screen.
TEST_F(battleScene_starTips, leavingInATipStopsItAndTheNextScreenStartsEmpty) {
    bscene::showQuestTips("one");
    bscene::showQuestTips("two");
    // Held here so that the old tip can still be looked at once the screen that owned it has gone.
    const auto shown = tip();
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
    EXPECT_FALSE(bscene::state().this_);
    EXPECT_FALSE(bscene::hostState().questHandler);
    EXPECT_EQ(shown->runningActions().size(), 0u);
    advance(3);
    show(battle());
    advance(0.1);
    EXPECT_TRUE(bscene::hostState().questList.empty());
    EXPECT_FALSE(bscene::hostState().questHandler);
    EXPECT_FALSE(tip()->isVisible());
}

// ---- Link points -------------------------------------------------------------------------------

class battleScene_linkPoints : public support::TurnsFixture {
protected:
    ui::LoadingBar& bar() const {
        return *std::dynamic_pointer_cast<ui::LoadingBar>(widget("swapPanel/swapLoading/bar"));
    }
    std::string left() const { return widget("swapPanel/swapNum/num")->text(); }
};

// The skill needs 15 points: 8 fill 800 / 15, about 53.3 percent, and leave 7, while 20 is held at
// 100 percent with 0 left. Both flags must be on; with either off the bar reads as if there were
// no points.
TEST_F(battleScene_linkPoints, theBarFillsTowardTheGoddessSkill) {
    struct Case {
        const char* name;
        int points;
        bool battleOpen, sideOpen;
        double percent;
        const char* left;
    };
    for (const Case c : {Case{"eight points", 8, true, true, 800.0 / 15, "7"},
                         Case{"past the need", 20, true, true, 100, "0"},
                         Case{"none", 0, true, true, 0, "15"},
                         Case{"off for the battle", 8, false, true, 0, "15"},
                         Case{"off for the side", 20, true, false, 0, "15"}}) {
        SCOPED_TRACE(c.name);
        bf->hostSkillOpen = c.battleOpen;
        bf->team1.hostSkillOpen = c.sideOpen;
        bscene::updateSwapCntPercent(c.points);
        EXPECT_NEAR(bar().percent(), c.percent, 1e-9);
        EXPECT_EQ(left(), c.left);
    }
}

// The bar belongs to the local side. Six points give 6 / 15, which is 40 percent with 9 left, and
// the 15 points that come while the other side acts must not change that.
TEST_F(battleScene_linkPoints, theOpponentsPathsLeaveTheBarAlone) {
    bf->team1.hostSkillOpen = true;
    bscene::updateSwapCntPercent(6);
    bf->actionTeam = &bf->team2;
    bscene::updateSwapCntPercent(15);
    EXPECT_NEAR(bar().percent(), 40, 1e-9);
    EXPECT_EQ(left(), "9");
    // The second side is the local one when the battle says so.
    bf->selfTeamId = 2;
    bf->team2.hostSkillOpen = true;
    bscene::updateSwapCntPercent(15);
    EXPECT_NEAR(bar().percent(), 100, 1e-9);
}

// ---- The wish-skill show ------------------------------------------------------------------------

class battleScene_wishShow : public support::TurnsFixture {
protected:
    // Gives the two fighters different factions and adds the tables the show reads. A wish's
    // passiveList holds one passive per level, and effectNature 0 lights both fighters while
    // another value lights those whose factions equal it.
    void SetUp() override {
        TurnsFixture::SetUp();
        platform::engine::armatureRegistry().addArmatureFileInfo("effect/effects_a997.ExportJson");
        at(2)->roleinfo->factions = at(1)->roleinfo->factions + 1;
        nature = at(1)->roleinfo->factions;
        auto& tables = data::gametemplate::gameTemplate();
        tables.add(support::tableFromObjects(
            data::passive::schema(),
            Json::array(
                {Json{{"id", 600}, {"description", "全体攻击"}, {"effectNature", 0}},
                 Json{{"id", 601}, {"description", "同属性防御"}, {"effectNature", nature}},
                 Json{{"id", 602}, {"description", "第三"}, {"effectNature", 0}}})));
        // Wish 1 is the good one. Wish 2 has a piece that is no number, and wish 3 names passive
        // 777, which has no row; the test of left-out entries needs both.
        tables.add(support::tableFromObjects(
            data::wish::schema(),
            Json::array({Json{{"id", 1}, {"name", "勇气"}, {"passiveList", "600,601,602"}},
                         Json{{"id", 2}, {"name", "破损"}, {"passiveList", "600,x"}},
                         Json{{"id", 3}, {"name", "无效"}, {"passiveList", "777"}}})));
    }
    static Json wishEntry(int64_t tid, int64_t lv) { return Json{{"tid", tid}, {"lv", lv}}; }
    void goddess(Json equipList) {
        battle::role::goddess g;
        g.entry = Json{{"charId", 9}, {"name", "女神"}, {"equipList", std::move(equipList)}};
        bf->team1.slaveList.push_back(std::move(g));
    }
    // Counts the lights among the direct children of the fighter's node; 0 means that the current
    // item does not light it.
    int glows(int slot) const {
        int count = 0;
        for (const auto& child : at(slot)->obj->children()) {
            const auto* armature = dynamic_cast<const platform::engine::Armature*>(child.get());
            if (armature && armature->armatureName() == "effects_a997") ++count;
        }
        return count;
    }
    std::string panelName(int slave) const {
        return widget("hostSkillShow/slave" + std::to_string(slave) + "/name")->text();
    }
    bool panelShown(int slave) const {
        return widget("hostSkillShow/slave" + std::to_string(slave))->isVisible();
    }
    // The mark behind the show tells when the walk gets past it: empty marks mean that the show
    // still holds it.
    void startShow() {
        push(cmd::startHostSkillShow{});
        mark("after");
        bscene::startPlay();
    }
    int64_t nature = 0;
};

// An item comes from each filled entry, in the order of goddesses and then of their entries, and
// the null one takes no place. The level picks the passive by position, so level 2 of wish 1 is
// 601, and only slot 1 has its factions.
TEST_F(battleScene_wishShow, eachEquippedWishOfEachGoddessIsOneItem) {
    goddess(Json::array({wishEntry(1, 1), nullptr, wishEntry(1, 2)}));
    goddess(Json::array({wishEntry(1, 3)}));
    const auto items = bscene::wishSkillList();
    ASSERT_EQ(items.size(), 3u);
    struct Expect {
        int slave;
        const char* name;
        const char* desc;
        std::vector<int> slots;
    };
    const Expect expected[] = {{1, "勇气 LV.1", "全体攻击", {1, 2}},
                               {1, "勇气 LV.2", "同属性防御", {1}},
                               {2, "勇气 LV.3", "第三", {1, 2}}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].slave, expected[i].slave);
        EXPECT_EQ(items[i].name, expected[i].name);
        EXPECT_EQ(items[i].desc, expected[i].desc);
        EXPECT_EQ(items[i].slots, expected[i].slots);
    }
}

// Puts each bad entry before a good one, so a reader that gave up at the first bad entry would
// return no items. Levels count from 1: with three passives in the list, 0 and 4 both fall
// outside.
TEST_F(battleScene_wishShow, anEntryThatGivesNoPassiveIsLeftOutAndPrinted) {
    struct Case {
        const char* name;
        Json entry;
        const char* printed;
    };
    for (const Case& c : {Case{"not a record", Json("1,1"), nullptr},
                          Case{"no wish row", wishEntry(99, 1), "no wish row\t99"},
                          Case{"a level past its list", wishEntry(1, 4), "has no passive at level"},
                          Case{"a level below 1", wishEntry(1, 0), "has no passive at level"},
                          Case{"a piece that is no number", wishEntry(2, 1), "passiveList"},
                          Case{"a passive without a row", wishEntry(3, 1), "no passive row\t777"},
                          Case{"no level", Json{{"tid", 1}}, "without a whole tid and lv"}}) {
        SCOPED_TRACE(c.name);
        bf->team1.slaveList.clear();
        goddess(Json::array({c.entry, wishEntry(1, 1)}));
        const auto items = bscene::wishSkillList();
        ASSERT_EQ(items.size(), 1u) << "only the sound entry is shown";
        EXPECT_EQ(items[0].name, "勇气 LV.1");
        if (c.printed) {
            EXPECT_TRUE(printed(c.printed));
        }
    }
}

// Follows the show by its clock: the first item from the start, the second by 1.2 s, and the end
// between 2.25 and 2.35 s, when the mark appears. The lights are counted on both fighters, as 600
// lights slots 1 and 2 but 601 only slot 1.
TEST_F(battleScene_wishShow, twoItemsTakeTwoSecondsAndAHalfLightingTheirFighters) {
    goddess(Json::array({wishEntry(1, 1), nullptr, wishEntry(1, 2)}));
    startShow();
    EXPECT_TRUE(marks().empty()) << "the show holds the walk";
    EXPECT_TRUE(widget("hostSkillShow")->isVisible());
    EXPECT_TRUE(widget("hostSkillShow/skip")->isTouchEnabled());
    EXPECT_TRUE(panelShown(1));
    EXPECT_EQ(panelName(1), "勇气 LV.1");
    EXPECT_NEAR(widget("hostSkillShow/slave1")->opacity(), 50, 1);
    EXPECT_TRUE(played("effect_01"));
    EXPECT_EQ(glows(1), 1);
    EXPECT_EQ(glows(2), 1);
    advance(1.2);  // the second item
    EXPECT_EQ(panelName(1), "勇气 LV.2");
    EXPECT_EQ(glows(1), 1) << "the first item's light has gone";
    EXPECT_EQ(glows(2), 0) << "the second lights only its element";
    advance(1.05);  // 2.25 s
    EXPECT_TRUE(marks().empty());
    advance(0.1);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_FALSE(widget("hostSkillShow")->isVisible());
    EXPECT_FALSE(widget("hostSkillShow/skip")->isTouchEnabled());
    EXPECT_EQ(glows(1), 0);
}

// Even an empty show stops the walk for a frame, so marks is empty right after startPlay and
// filled after 0.02 s.
TEST_F(battleScene_wishShow, withoutGoddessesPlayGoesOnTheNextFrame) {
    startShow();
    EXPECT_TRUE(marks().empty());
    advance(0.02);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_FALSE(widget("hostSkillShow")->isVisible());
}

// The wait of 2.5 s after the skip is long enough for a third item and an end of its own. Neither
// may come: the panel keeps its text and the mark is there once, not twice.
TEST_F(battleScene_wishShow, skipDuringTheSecondItemResumesAtOnceWithNoThird) {
    goddess(Json::array({wishEntry(1, 1), wishEntry(1, 2), wishEntry(1, 3)}));
    startShow();
    advance(1.3);
    ASSERT_EQ(panelName(1), "勇气 LV.2");
    platform::engine::ui::testing::tap(*widget("hostSkillShow/skip"));
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_FALSE(widget("hostSkillShow")->isVisible());
    advance(2.5);
    EXPECT_EQ(panelName(1), "勇气 LV.2") << "no third item";
    EXPECT_EQ(marks(), std::vector<std::string>{"after"}) << "resumed once";
}

// Sets up by hand what a running show has on screen, a visible panel, a skip button open to touch
// and an action in progress, so that hiding has something to undo in each.
TEST_F(battleScene_wishShow, hidingItStopsThePanelsAndTakesNoTouch) {
    widget("hostSkillShow")->setVisible(true);
    widget("hostSkillShow/skip")->setTouchEnabled(true);
    widget("hostSkillShow/slave1")->runAction(platform::engine::action::fadeIn(1));
    bscene::hideHoseSkillShow();
    EXPECT_FALSE(widget("hostSkillShow")->isVisible());
    EXPECT_FALSE(widget("hostSkillShow/skip")->isVisible());
    EXPECT_FALSE(widget("hostSkillShow/skip")->isTouchEnabled());
    EXPECT_EQ(widget("hostSkillShow/slave1")->runningActions().size(), 0u);
}

}  // namespace
