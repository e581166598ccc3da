// The spoils' hold on the battle screen: the info bar's counters, the point the flights aim at,
// and the delays that end with the screen.
#include <gtest/gtest.h>

#include <string>

#include "battle/effect.h"
#include "battle/scene.h"
#include "battle/scene/turnsFixture.h"
#include "scene/sceneManager.h"
#include "client/globals.h"

namespace {

namespace bscene = battle::scene;

class battleEffect_counters : public support::TurnsFixture {};

TEST_F(battleEffect_counters, theSettersShowEachCountOnItsLabel) {
    struct Case {
        const char* label;
        void (*set)(int64_t);
        int64_t bscene::EffectState::*count;
    };
    for (const Case c : {Case{"info2/gold_num", &bscene::setGoldCnt, &bscene::EffectState::goldCnt},
                         Case{"info2/box_num", &bscene::setBoxCnt, &bscene::EffectState::boxCnt},
                         Case{"info2/exp_num", &bscene::setExpCnt, &bscene::EffectState::expCnt}}) {
        SCOPED_TRACE(c.label);
        c.set(12);
        EXPECT_EQ(bscene::effectState().*c.count, 12);
        EXPECT_EQ(widget(c.label)->text(), "x12");
        c.set(0);
        EXPECT_EQ(widget(c.label)->text(), "x0");
    }
}

TEST_F(battleEffect_counters, arrivalsAddToTheCountersOneFlightAtATime) {
    bscene::setGoldCnt(5);
    bscene::addOneGold(4);
    bscene::addOneGold(2.6);  // amounts are whole numbers on the counter
    EXPECT_EQ(bscene::effectState().goldCnt, 12);
    EXPECT_EQ(widget("info2/gold_num")->text(), "x12");
    EXPECT_TRUE(played("system_06"));

    bscene::setBoxCnt(0);
    bscene::addOneBox();
    bscene::addOneBox();
    EXPECT_EQ(widget("info2/box_num")->text(), "x2");

    bscene::setExpCnt(1);
    bscene::addOneExp(9);
    EXPECT_EQ(widget("info2/exp_num")->text(), "x10");
}

TEST_F(battleEffect_counters, aNewBattleStartsItsCountersAtZero) {
    bscene::setGoldCnt(40);
    bscene::setBoxCnt(3);
    bscene::setExpCnt(7);
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
    show(battle());
    advance(0.1);
    const auto& effect = bscene::effectState();
    EXPECT_EQ(effect.goldCnt, 0);
    EXPECT_EQ(effect.boxCnt, 0);
    EXPECT_EQ(effect.expCnt, 0);
    EXPECT_EQ(effect.this_, bscene::state().this_) << "the new screen holds the spoils";
}

TEST_F(battleEffect_counters, theCounterPointIsTheIconOverTheInfoBarNearTheTop) {
    const double x = widget("info2")->position().x + widget("info2/gold")->position().x;
    const double height = globals::state().Screen.height;
    const auto point = bscene::counterPoint("gold");
    EXPECT_DOUBLE_EQ(point.x, x);
    EXPECT_DOUBLE_EQ(point.y, 720 - (1136 - height) / 2 - 25);
    EXPECT_DOUBLE_EQ(bscene::counterPoint("box").x,
                     widget("info2")->position().x + widget("info2/box")->position().x);
}

TEST_F(battleEffect_counters, delaysFollowTheBattleSpeedAndEndWithTheScreen) {
    struct Case {
        const char* name;
        double speed, delay, firesBy;
    };
    for (const Case c : {Case{"double speed halves it", 2, 1, 0.5},
                         Case{"a negative delay is none", 1, -3, 0},
                         Case{"speed 0 is immediate", 0, 5, 0}}) {
        SCOPED_TRACE(c.name);
        bscene::state().speed = c.speed;
        int fired = 0;
        bscene::effectDelay(c.delay, [&fired] { ++fired; });
        if (c.firesBy > 0) {
            advance(c.firesBy - 0.05);
            EXPECT_EQ(fired, 0);
        }
        advance(0.1);
        EXPECT_EQ(fired, 1);
    }
    bscene::state().speed = 1;
    int late = 0;
    bscene::effectDelay(1, [&late] { ++late; });
    bscene::exit();
    EXPECT_FALSE(bscene::effectState().this_);
    advance(2);
    EXPECT_EQ(late, 0) << "a pending step goes with the screen";
    bscene::effectDelay(0, [&late] { ++late; });
    advance(0.1);
    EXPECT_EQ(late, 0) << "no screen, no step";
}

TEST_F(battleEffect_counters, leavingTheBattleForgetsWhatLies) {
    auto& effect = bscene::effectState();
    effect.goldList.push_back({nullptr, 3, {0, 0}});
    effect.itemList.push_back({nullptr});
    effect.expList.push_back({nullptr, 2, {0, 0}});
    effect.magicPoint.push_back({nullptr, 1, 1, true, {0, 0}});
    bscene::exit();
    EXPECT_TRUE(effect.goldList.empty());
    EXPECT_TRUE(effect.itemList.empty());
    EXPECT_TRUE(effect.expList.empty());
    EXPECT_TRUE(effect.magicPoint.empty());
    EXPECT_FALSE(effect.startPlay);
    EXPECT_EQ(effect.widget, nullptr);
}

}  // namespace
