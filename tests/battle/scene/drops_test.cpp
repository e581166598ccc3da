// The spoils' hold on the battle screen: the info bar's counters, the point the flights aim at,
// and the delays that end with the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/effect.h"
#include "battle/scene.h"
#include "battle/scene/turnsFixture.h"
#include "scene/sceneManager.h"
#include "client/globals.h"
#include "platform/engine/armature.h"
#include "platform/engine/widget.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;

// Adds nothing to TurnsFixture; it gives the counter tests a suite name of their own.
class battleEffect_counters : public support::TurnsFixture {};

TEST_F(battleEffect_counters, theSettersShowEachCountOnItsLabel) {
    struct Case {
        const char* label;
        void (*set)(int64_t);
        // A pointer to member pairs each setter with the field it must change, so a setter that
        // writes another counter fails its case.
        int64_t bscene::EffectState::*count;
    };
    for (const Case c : {Case{"info2/gold_num", &bscene::setGoldCnt, &bscene::EffectState::goldCnt},
                         Case{"info2/box_num", &bscene::setBoxCnt, &bscene::EffectState::boxCnt},
                         Case{"info2/exp_num", &bscene::setExpCnt, &bscene::EffectState::expCnt}}) {
        SCOPED_TRACE(c.label);
        c.set(12);
        EXPECT_EQ(bscene::effectState().*c.count, 12);
        EXPECT_EQ(widget(c.label)->text(), "x12");
        // Going back from 12 shows that a zero is written out as "x0" and does not leave the old
        // text standing.
        c.set(0);
        EXPECT_EQ(widget(c.label)->text(), "x0");
    }
}

TEST_F(battleEffect_counters, arrivalsAddToTheCountersOneFlightAtATime) {
    bscene::setGoldCnt(5);
    bscene::addOneGold(4);
    // 5 + 4 + 2.6 is 11.6, and the counter must read 12: the fraction is rounded, where cutting it
    // off would give 11.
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
    // The counts start out nonzero, so the zeros checked below can only come from the new battle.
    bscene::setGoldCnt(40);
    bscene::setBoxCnt(3);
    bscene::setExpCnt(7);
    // The battle is left for another scene first, so that show() below brings up a new screen.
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
    // The icon's position is relative to the info bar, so the two x values are added to get the
    // screen's x.
    const double x = widget("info2")->position().x + widget("info2/gold")->position().x;
    const double height = globals::state().Screen.height;
    const auto point = bscene::counterPoint("gold");
    EXPECT_DOUBLE_EQ(point.x, x);
    // Half of what the screen lacks to a height of 1136 is taken off. At 1136 the point lies at
    // 695, at 960 it lies at 720 - 88 - 25 = 607.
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
        // Delays due at once skip this check, as there is no time before them to look at. For
        // double speed it looks at 0.45 s, and the advance below then reaches 0.55 s, just past
        // the due 0.5 s.
        if (c.firesBy > 0) {
            advance(c.firesBy - 0.05);
            EXPECT_EQ(fired, 0);
        }
        advance(0.1);
        EXPECT_EQ(fired, 1);
    }
    // The last case left the speed at 0, where a delay fires at once. With speed 1 the next step
    // is still pending when the screen goes.
    bscene::state().speed = 1;
    int late = 0;
    bscene::effectDelay(1, [&late] { ++late; });
    bscene::exit();
    EXPECT_FALSE(bscene::effectState().this_);
    advance(2);
    EXPECT_EQ(late, 0) << "a pending step goes with the screen";
    // Even a delay of 0 needs a screen: with this_ empty the step is dropped, not run at once.
    bscene::effectDelay(0, [&late] { ++late; });
    advance(0.1);
    EXPECT_EQ(late, 0) << "no screen, no step";
}

TEST_F(battleEffect_counters, leavingTheBattleForgetsWhatLies) {
    // The reference is used again after exit(), which empties the effect state but leaves the
    // object in place.
    auto& effect = bscene::effectState();
    // The records are put in by hand with no sprite, so leaving must cope with null nodes while it
    // clears the lists.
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

// ---- Coins and boxes ----------------------------------------------------------------------------

class DropsFixture : public support::TurnsFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, since the two setters write to labels on the battle screen.
        // Both counters then start from 0, so the tests can compare plain sums.
        TurnsFixture::SetUp();
        platform::engine::armatureRegistry().addArmatureFileInfo("effect/gold.ExportJson");
        bscene::setGoldCnt(0);
        bscene::setBoxCnt(0);
    }
    // Queues the gold for the fighter at `slot` and plays the queue at once, so the coins are
    // already listed when this returns.
    void hit(int slot, double num) {
        push(cmd::addGoldNoMove{.roleid = idAt(slot), .num = num});
        bscene::startPlay();
    }
    std::vector<double> lyingGold() const {
        std::vector<double> out;
        for (const auto& coin : bscene::effectState().goldList) out.push_back(coin.gold);
        return out;
    }
};

class battleEffect_coins : public DropsFixture {};

TEST_F(battleEffect_coins, aHitsGoldSplitsIntoAtMostTwoCoins) {
    struct Case {
        double num;
        std::vector<double> coins;
    };
    // An odd amount puts the larger half first, 7 giving 4 and 3. An amount of 1 stays one coin,
    // and 0 drops none.
    for (const Case& c : {Case{1, {1}}, Case{7, {4, 3}}, Case{8, {4, 4}}, Case{0, {}}}) {
        SCOPED_TRACE(c.num);
        // Coins stay listed until they are collected, so those of the case before would be counted
        // again.
        bscene::effectState().goldList.clear();
        hit(11, c.num);
        EXPECT_EQ(lyingGold(), c.coins);
    }
}

TEST_F(battleEffect_coins, coinsLandAroundTheMonsterAndFlyToTheCounter) {
    const auto from = at(11)->sprite->position();
    hit(11, 7);
    ASSERT_EQ(bscene::effectState().goldList.size(), 2u);
    for (const auto& coin : bscene::effectState().goldList) {
        EXPECT_EQ(coin.sprite->parent(), battlefield().get());
        EXPECT_LE(std::abs(coin.at.x - from.x), 100);
        // The landing points spread around a spot 50 below the monster's position, up to 50 either
        // way in height and 100 in width.
        EXPECT_LE(std::abs(coin.at.y - (from.y - 50)), 50);
    }
    advance(0.45);
    EXPECT_TRUE(played("system_07"));
    // This copy of the node pointer keeps the coin reachable after the collect has emptied
    // goldList, for the parent check at the end.
    const auto coin = bscene::effectState().goldList.front().sprite;
    EXPECT_NEAR(coin->position().x, bscene::effectState().goldList.front().at.x, 1e-6);

    push(cmd::collectGold{});
    bscene::startPlay();
    // Collecting takes the coins off the list at once, while their amounts reach the counter
    // later, with the flights: 4 + 3 = 7.
    EXPECT_TRUE(bscene::effectState().goldList.empty());
    EXPECT_EQ(bscene::effectState().goldCnt, 0) << "the counter grows only as coins arrive";
    advance(1.85);
    EXPECT_EQ(bscene::effectState().goldCnt, 7) << "all in by 1.8 s";
    EXPECT_EQ(widget("info2/gold_num")->text(), "x7");
    EXPECT_FALSE(coin->parent()) << "an arrived coin is removed";
}

TEST_F(battleEffect_coins, moreThanTenLyingCoinsAreCollectedAtOnce) {
    // Each hit of 2 leaves two coins of 1, so five hits make exactly ten, which still lie.
    for (int i = 0; i < 5; ++i) hit(11, 2);
    EXPECT_EQ(bscene::effectState().goldList.size(), 10u);
    // The sixth hit makes twelve coins, and passing ten starts the collect without a collectGold
    // command. All twelve arrive, the newest two included.
    hit(12, 2);
    EXPECT_TRUE(bscene::effectState().goldList.empty());
    advance(2.5);
    EXPECT_EQ(bscene::effectState().goldCnt, 12);
}

TEST_F(battleEffect_coins, aCollectWithNothingLyingOrAHitOnNobodyDoesNothing) {
    push(cmd::collectGold{});
    push(cmd::addGoldNoMove{.roleid = 9999, .num = 5});
    // The mark is reached only if neither command before it holds up the queue.
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_TRUE(bscene::effectState().goldList.empty());
    EXPECT_TRUE(printed("no fighter on the field"));
    advance(2);
    EXPECT_EQ(bscene::effectState().goldCnt, 0);
}

TEST_F(battleEffect_coins, aPendingCollectGoesWithTheScreen) {
    hit(11, 7);
    push(cmd::collectGold{});
    bscene::startPlay();
    // The coins are still in flight here. The 2 s that follow outlast the 1.8 s they would need,
    // so a count of 0 means their arrivals were dropped.
    bscene::exit();
    advance(2);
    EXPECT_EQ(bscene::effectState().goldCnt, 0);
}

class battleEffect_boxes : public DropsFixture {};

TEST_F(battleEffect_boxes, aBoxWithoutItsFighterFallsAtPlaceFifteen) {
    struct Case {
        const char* name;
        std::optional<int64_t> roleid;
        std::optional<int> slot;
    };
    // A missing id and an id that no fighter has are both accepted, and both lead to the same
    // fallback place.
    for (const Case& c : {Case{"a killed monster", idAt(12), 12}, Case{"no fighter", {}, {}},
                          Case{"an unknown fighter", 9999, {}}}) {
        SCOPED_TRACE(c.name);
        bscene::effectState().itemList.clear();
        push(cmd::dropItem{.roleid = c.roleid, .id = 1});
        bscene::startPlay();
        ASSERT_EQ(bscene::effectState().itemList.size(), 1u);
        const auto box = bscene::effectState().itemList.front().sprite;
        EXPECT_EQ(box->texture(), "tvUI/box.png");
        // Place 15 is the start unless the case names a slot; then the box starts 50 below that
        // fighter, with the same spread as the coins.
        platform::engine::Vec2 start = bscene::state().spaceInfo.at(15).pos;
        if (c.slot) start = {at(*c.slot)->sprite->position().x,
                             at(*c.slot)->sprite->position().y - 50};
        advance(0.45);
        EXPECT_LE(std::abs(box->position().x - start.x), 100);
        EXPECT_LE(std::abs(box->position().y - start.y), 50);
    }
}

TEST_F(battleEffect_boxes, collectedBoxesCountUpThenTheCounterShowsTheDropList) {
    for (int i = 0; i < 3; ++i) {
        push(cmd::dropItem{.roleid = idAt(11), .id = 1});
    }
    bscene::startPlay();
    // Five entries against three lying boxes keep the two counts apart: 3 can only come from the
    // arrivals, 5 only from the drop list.
    bf->drop.item.resize(5);
    push(cmd::collectItem{});
    bscene::startPlay();
    EXPECT_TRUE(bscene::effectState().itemList.empty());
    advance(1.9);
    EXPECT_EQ(bscene::effectState().boxCnt, 3) << "one per arrival";
    // Brings the time to 2.05 s, just past the moment at which the list's size replaces the
    // counted arrivals.
    advance(0.15);
    EXPECT_EQ(bscene::effectState().boxCnt, 5) << "at 2 s the drop list's count";
    EXPECT_EQ(widget("info2/box_num")->text(), "x5");
}

// ---- Victory ------------------------------------------------------------------------------------

class battleEffect_victory : public support::TurnsFixture {};

TEST_F(battleEffect_victory, theWalkWaitsUntilTheLettersHaveGone) {
    push(cmd::VictoryEffect{});
    mark("after");
    bscene::startPlay();
    // The victory effect holds the queue, so the mark behind it must not have been reached yet.
    EXPECT_TRUE(marks().empty());
    advance(0.31);  // the letters have grown to their places
    // Letters stand at 700 on a screen 960 high and rise by two thirds of any extra height: a
    // height of 1110 gives 700 + 100 = 800.
    const double y = 700 + (globals::state().Screen.height - 960) * 2 / 3;
    const double xs[] = {170, 270, 370, 470};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        platform::engine::NodePtr letter;
        // The letters are found by their textures, win_01 to win_04, among the direct children of
        // the screen.
        for (const auto& node : bscene::state().this_->children()) {
            if (node->texture() == "tvUI/win_0" + std::to_string(i + 1) + ".png") letter = node;
        }
        ASSERT_TRUE(letter);
        EXPECT_DOUBLE_EQ(letter->position().x, xs[i]);
        EXPECT_DOUBLE_EQ(letter->position().y, y);
    }
    double waited = 0.31;
    // Small steps find the moment the queue goes on to within 0.02 s. The limit of 5 s makes a
    // queue that never goes on fail the test instead of looping forever.
    while (marks().empty() && waited < 5) {
        advance(0.02);
        waited += 0.02;
    }
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_GT(waited, 1.2) << "not before the last letter's burst";
}

// ---- The sum rising into a counter --------------------------------------------------------------

TEST_F(battleEffect_counters, theSumRisesFiftyPixelsIntoTheCounterInASecond) {
    struct Case {
        double num;
        const char* text;
    };
    // Zero still gets a plus sign, while a negative sum shows only its own minus.
    for (const Case& c : {Case{5, "+5"}, Case{0, "+0"}, Case{-3, "-3"}}) {
        SCOPED_TRACE(c.text);
        bscene::GoldAllAdded(c.num);
        platform::engine::NodePtr copy;
        for (const auto& node : bscene::state().this_->children()) {
            // The cast yields null for children that are not labels, so those are passed over and
            // only labels are compared by text.
            auto* label = dynamic_cast<platform::engine::ui::Label*>(node.get());
            if (label && label->text() == c.text) copy = node;
        }
        ASSERT_TRUE(copy);
        const double home =
            widget("info2")->position().y + widget("info2/gold_num")->position().y;
        // The copy starts 50 below the counter's label and is level with it after a second.
        EXPECT_NEAR(copy->position().y, home - 50, 1e-6);
        advance(1.01);
        EXPECT_NEAR(copy->position().y, home, 1e-6);
        EXPECT_TRUE(copy->parent());
        // The copy rests at the label for a while and is gone by 2.06 s, so the next case starts
        // without it.
        advance(1.05);
        EXPECT_FALSE(copy->parent());
    }
    // The same rise started through the command queue. No time passes before the check, so the
    // count is already 4 while the sum is still on its way.
    push(cmd::goldChangeEffect{.gold = 4});
    bscene::startPlay();
    EXPECT_EQ(bscene::effectState().goldCnt, 4);
}

}  // namespace
