// The spoils on the battle screen: the info bar's counters, the point the flights aim at, the
// delays that end with the screen, coins, boxes, magic points, experience orbs, the gold rain,
// the blasts and the victory letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "scene/battle/effect.h"
#include "scene/battle/scene.h"
#include "scene/battle/scenePanels.h"
#include "scene/battle/turnsFixture.h"
#include "scene/sceneManager.h"
#include "client/globals.h"
#include "platform/engine/armature.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;

// The body is empty because TurnsFixture does all the set-up. The separate name groups the counter
// tests into one suite, which the test of the rising sum further down also belongs to.
class battleEffect_counters : public support::TurnsFixture {};

TEST_F(battleEffect_counters, theSettersShowEachCountOnItsLabel) {
    // A pointer to the setter and a pointer to the member let one loop body check all three
    // counters. A new counter needs only another row.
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
        // Going back to zero after 12 shows that zero is drawn too. A setter that skipped it would
        // leave "x12" on the label.
        c.set(0);
        EXPECT_EQ(widget(c.label)->text(), "x0");
    }
}

// Gold goes 5, 9, 12: the 2.6 counts as 3, since cutting it down to 2 would give 11. Boxes carry
// no amount and count one per call. Experience starts from 1, so that adding 9 (10) differs from
// overwriting (9).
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
    // Values other than zero are put in first, so the zeros expected below can only come from the
    // start of the new battle. The state behind effectState() outlives a screen, and without a
    // reset the old spoils would show up again.
    bscene::setGoldCnt(40);
    bscene::setBoxCnt(3);
    bscene::setExpCnt(7);
    // The black scene takes the battle off the stage, and a second passes before a new battle is
    // shown. The counters are thus tested across a real change of scene.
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

// The spoils land on their counter's icon wherever the info bar stands: the point is in the
// field's own coordinates, where the coins and boxes fly.
TEST_F(battleEffect_counters, theCounterPointIsTheIconOnTheInfoBar) {
    const auto field = widget("battle_scene");
    for (const char* icon : {"gold", "box"}) {
        SCOPED_TRACE(icon);
        const auto shown = widget((std::string("info2/") + icon).c_str());
        // counterPoint answers in the field's coordinates, while the icon's centre is measured on
        // the screen. The field's world transform brings the point into the same space before the
        // two are compared.
        const platform::engine::Vec2 onScreen =
            field->worldTransform().apply(bscene::counterPoint(icon));
        const platform::engine::Vec2 centre = platform::engine::ui::testing::centreOf(*shown);
        EXPECT_NEAR(onScreen.x, centre.x, 1e-6);
        EXPECT_NEAR(onScreen.y, centre.y, 1e-6);
        const platform::engine::Rect bar = widget("info2")->worldBounds();
        EXPECT_GE(onScreen.y, bar.y);
        EXPECT_LE(onScreen.y, bar.y + bar.height);
    }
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
        // Rows that expect no wait skip the early check, because there is no moment before the
        // step is due. They must still fire once within the 0.1 s below.
        if (c.firesBy > 0) {
            advance(c.firesBy - 0.05);
            EXPECT_EQ(fired, 0);
        }
        advance(0.1);
        EXPECT_EQ(fired, 1);
    }
    // The last row left the speed at 0, which would run the next step at once. Speed 1 keeps it
    // pending for a full second, so that exit() has something to cancel.
    bscene::state().speed = 1;
    int late = 0;
    bscene::effectDelay(1, [&late] { ++late; });
    bscene::exit();
    EXPECT_FALSE(bscene::effectState().this_);
    // Two seconds is well past the one second asked for, so a step that had survived the exit
    // would have run by now.
    advance(2);
    EXPECT_EQ(late, 0) << "a pending step goes with the screen";
    bscene::effectDelay(0, [&late] { ++late; });
    advance(0.1);
    EXPECT_EQ(late, 0) << "no screen, no step";
}

TEST_F(battleEffect_counters, leavingTheBattleForgetsWhatLies) {
    // The reference is taken before exit() and read after it, which works because the effect state
    // belongs to no single screen. For the same reason exit() has to empty the lists itself.
    auto& effect = bscene::effectState();
    // The entries have null sprites, so exit() must be able to drop an entry that has no node
    // behind it.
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
    // The base set-up runs first, then the gold armature is registered before a test drops any
    // coins. With both counters at zero, a later count equals what was collected in that test.
    void SetUp() override {
        TurnsFixture::SetUp();
        platform::engine::armatureRegistry().addArmatureFileInfo("effect/gold.ExportJson");
        bscene::setGoldCnt(0);
        bscene::setBoxCnt(0);
    }
    // The command is queued and startPlay() walks the queue. The coins are in goldList as soon as
    // it returns, so callers can read the list without advancing time.
    void hit(int slot, double num) {
        push(cmd::addGoldNoMove{.roleid = idAt(slot), .num = num});
        bscene::startPlay();
    }
    // Amounts come out in list order, so a comparison checks the order of the coins as well as
    // their values.
    std::vector<double> lyingGold() const {
        std::vector<double> out;
        for (const auto& coin : bscene::effectState().goldList) out.push_back(coin.gold);
        return out;
    }
};

class battleEffect_coins : public DropsFixture {};

// The larger half comes first: 7 becomes 4 and 3, 8 becomes 4 and 4. A single piece of gold can't
// be split and makes one coin, and 0 makes none.
TEST_F(battleEffect_coins, aHitsGoldSplitsIntoAtMostTwoCoins) {
    struct Case {
        double num;
        std::vector<double> coins;
    };
    for (const Case& c : {Case{1, {1}}, Case{7, {4, 3}}, Case{8, {4, 4}}, Case{0, {}}}) {
        SCOPED_TRACE(c.num);
        // Coins stay in the list until they are collected. Without this the row for 7 would read
        // 1, 4, 3.
        bscene::effectState().goldList.clear();
        hit(11, c.num);
        EXPECT_EQ(lyingGold(), c.coins);
    }
}

TEST_F(battleEffect_coins, coinsLandAroundTheMonsterAndFlyToTheCounter) {
    const auto from = at(11)->sprite->position();
    hit(11, 7);
    ASSERT_EQ(bscene::effectState().goldList.size(), 2u);
    // The field `at` is the landing place, chosen when the coin is dropped. It lies up to 100 to
    // either side of the monster and between 0 and 100 below its position, as y grows upwards.
    for (const auto& coin : bscene::effectState().goldList) {
        EXPECT_EQ(coin.sprite->parent(), battlefield().get());
        EXPECT_LE(std::abs(coin.at.x - from.x), 100);
        EXPECT_LE(std::abs(coin.at.y - (from.y - 50)), 50);
    }
    // After 0.45 s the fall is over, so the sprite must stand at its landing place and the sound
    // must have been played.
    advance(0.45);
    EXPECT_TRUE(played("system_07"));
    // The pointer is kept because collecting empties goldList, and the test still has to ask
    // afterwards whether the node has left the field.
    const auto coin = bscene::effectState().goldList.front().sprite;
    EXPECT_NEAR(coin->position().x, bscene::effectState().goldList.front().at.x, 1e-6);

    push(cmd::collectGold{});
    bscene::startPlay();
    EXPECT_TRUE(bscene::effectState().goldList.empty());
    EXPECT_EQ(bscene::effectState().goldCnt, 0) << "the counter grows only as coins arrive";
    advance(1.85);
    EXPECT_EQ(bscene::effectState().goldCnt, 7) << "all in by 1.8 s";
    EXPECT_EQ(widget("info2/gold_num")->text(), "x7");
    EXPECT_FALSE(coin->parent()) << "an arrived coin is removed";
}

TEST_F(battleEffect_coins, moreThanTenLyingCoinsAreCollectedAtOnce) {
    // Five hits of 2 gold make two coins of 1 each, exactly ten, and these stay. The sixth hit
    // makes twelve and sets off the collection without any collectGold command. All six hits reach
    // the counter: 6 * 2 = 12.
    for (int i = 0; i < 5; ++i) hit(11, 2);
    EXPECT_EQ(bscene::effectState().goldList.size(), 10u);
    hit(12, 2);
    EXPECT_TRUE(bscene::effectState().goldList.empty());
    advance(2.5);
    EXPECT_EQ(bscene::effectState().goldCnt, 12);
}

// The mark stands behind both commands and is reached inside startPlay(), before time moves on.
// Neither an empty collection nor an unknown fighter may hold up the walk; the latter is only
// reported in the log.
TEST_F(battleEffect_coins, aCollectWithNothingLyingOrAHitOnNobodyDoesNothing) {
    push(cmd::collectGold{});
    push(cmd::addGoldNoMove{.roleid = 9999, .num = 5});
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_TRUE(bscene::effectState().goldList.empty());
    EXPECT_TRUE(printed("no fighter on the field"));
    advance(2);
    EXPECT_EQ(bscene::effectState().goldCnt, 0);
}

// The seven gold are already in flight when the screen closes. Two seconds would be enough for all
// of them to arrive, so a count of 0 means the arrivals were dropped with the screen.
TEST_F(battleEffect_coins, aPendingCollectGoesWithTheScreen) {
    hit(11, 7);
    push(cmd::collectGold{});
    bscene::startPlay();
    bscene::exit();
    advance(2);
    EXPECT_EQ(bscene::effectState().goldCnt, 0);
}

class battleEffect_boxes : public DropsFixture {};

TEST_F(battleEffect_boxes, aBoxWithoutItsFighterFallsAtPlaceFifteen) {
    // A row with a slot expects the box near that fighter. A row without one expects place 15,
    // whether the command gave no fighter or an id that nobody on the field has.
    struct Case {
        const char* name;
        std::optional<int64_t> roleid;
        std::optional<int> slot;
    };
    for (const Case& c : {Case{"a killed monster", idAt(12), 12}, Case{"no fighter", {}, {}},
                          Case{"an unknown fighter", 9999, {}}}) {
        SCOPED_TRACE(c.name);
        bscene::effectState().itemList.clear();
        push(cmd::dropItem{.roleid = c.roleid, .id = 1});
        bscene::startPlay();
        ASSERT_EQ(bscene::effectState().itemList.size(), 1u);
        const auto box = bscene::effectState().itemList.front().sprite;
        EXPECT_EQ(box->texture(), "tvUI/box.png");
        // Place 15 is used as it stands, while a fighter's position is lowered by 50, as with the
        // coins. The box may then land up to 100 to the side and 50 up or down from that start.
        platform::engine::Vec2 start = bscene::state().spaceInfo.at(15).pos;
        if (c.slot) start = {at(*c.slot)->sprite->position().x,
                             at(*c.slot)->sprite->position().y - 50};
        advance(0.45);
        EXPECT_LE(std::abs(box->position().x - start.x), 100);
        EXPECT_LE(std::abs(box->position().y - start.y), 50);
    }
}

TEST_F(battleEffect_boxes, collectedBoxesCountUpThenTheCounterShowsTheDropList) {
    // All three drops are queued first and one startPlay() runs them, so a drop doesn't need a
    // walk of its own.
    for (int i = 0; i < 3; ++i) {
        push(cmd::dropItem{.roleid = idAt(11), .id = 1});
    }
    bscene::startPlay();
    // The list is given five items although only three boxes were dropped. The two sources then
    // differ: 3 can only come from the arrivals and 5 only from the drop list.
    bf->drop.item.resize(5);
    push(cmd::collectItem{});
    bscene::startPlay();
    EXPECT_TRUE(bscene::effectState().itemList.empty());
    // The two checks stand on either side of the 2 s mark, at 1.9 s and 2.05 s. The list's count
    // must come after the last arrival, or that arrival would add one on top of it.
    advance(1.9);
    EXPECT_EQ(bscene::effectState().boxCnt, 3) << "one per arrival";
    advance(0.15);
    EXPECT_EQ(bscene::effectState().boxCnt, 5) << "at 2 s the drop list's count";
    EXPECT_EQ(widget("info2/box_num")->text(), "x5");
}

// ---- Victory ------------------------------------------------------------------------------------

class battleEffect_victory : public support::TurnsFixture {};

// The mark behind the command shows when the walk goes on. It must not be reached while the
// letters are still on their way.
TEST_F(battleEffect_victory, theWalkWaitsUntilTheLettersHaveGone) {
    push(cmd::VictoryEffect{});
    mark("after");
    bscene::startPlay();
    EXPECT_TRUE(marks().empty());
    advance(0.31);  // the letters have grown to their places
    // The row of letters moves up by two thirds of any height beyond 960. At 960 it stands at 700,
    // and at 1110 it stands at 700 + 150 * 2 / 3 = 800.
    const double y = 700 + (globals::state().Screen.height - 960) * 2 / 3;
    const double xs[] = {170, 270, 370, 470};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        platform::engine::NodePtr letter;
        // The letters are found by their texture, win_01 to win_04, so their order among the
        // screen's children doesn't matter. Each is matched with its own x, 100 apart.
        for (const auto& node : bscene::state().this_->children()) {
            if (node->texture() == "tvUI/win_0" + std::to_string(i + 1) + ".png") letter = node;
        }
        ASSERT_TRUE(letter);
        EXPECT_DOUBLE_EQ(letter->position().x, xs[i]);
        EXPECT_DOUBLE_EQ(letter->position().y, y);
    }
    // The count starts at the 0.31 s already spent and grows in steps of 0.02 s, which fixes the
    // moment of resuming to within one step. The limit of 5 s turns a walk that stays stuck into a
    // failed check instead of an endless loop.
    double waited = 0.31;
    while (marks().empty() && waited < 5) {
        advance(0.02);
        waited += 0.02;
    }
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_GT(waited, 1.2) << "not before the last letter's burst";
}

// ---- The sum rising into a counter --------------------------------------------------------------

TEST_F(battleEffect_counters, theSumRisesFiftyPixelsIntoTheCounterInASecond) {
    // The sign is part of the text, and zero gets a plus. The text is also what the loop below
    // uses to find the label.
    struct Case {
        double num;
        const char* text;
    };
    for (const Case& c : {Case{5, "+5"}, Case{0, "+0"}, Case{-3, "-3"}}) {
        SCOPED_TRACE(c.text);
        bscene::GoldAllAdded(c.num);
        platform::engine::NodePtr copy;
        for (const auto& node : bscene::state().this_->children()) {
            auto* label = dynamic_cast<platform::engine::ui::Label*>(node.get());
            if (label && label->text() == c.text) copy = node;
        }
        ASSERT_TRUE(copy);
        // The copy is a child of the screen, while the counter's position is relative to the info
        // bar. Adding the bar's y gives the counter's height in the copy's coordinates.
        const double home =
            widget("info2")->position().y + widget("info2/gold_num")->position().y;
        EXPECT_NEAR(copy->position().y, home - 50, 1e-6);
        // At 1.01 s the copy has risen the 50 pixels and is still on the screen; by 2.06 s it must
        // be gone. The next row therefore starts without a label left from this one.
        advance(1.01);
        EXPECT_NEAR(copy->position().y, home, 1e-6);
        EXPECT_TRUE(copy->parent());
        advance(1.05);
        EXPECT_FALSE(copy->parent());
    }
    // The command changes the count itself, and does so within startPlay(): no time is advanced
    // before the count is read.
    push(cmd::goldChangeEffect{.gold = 4});
    bscene::startPlay();
    EXPECT_EQ(bscene::effectState().goldCnt, 4);
}

// ---- Magic points -------------------------------------------------------------------------------

class battleEffect_magicPoints : public DropsFixture {
protected:
    void SetUp() override {
        DropsFixture::SetUp();
        platform::engine::armatureRegistry().addArmatureFileInfo("effect/exp.ExportJson");
    }
    // A nested widget's position is relative to its parent, so both are added: a parent at (10,
    // 20) and a child at (5, 6) give (15, 26). With no second name the first position is returned
    // alone.
    static platform::engine::Vec2 sum(const char* a, const char* b = nullptr) {
        auto point = bscene::state().widget.at(a)->obj->position();
        if (b) {
            const auto more = bscene::state().widget.at(b)->obj->position();
            point = {point.x + more.x, point.y + more.y};
        }
        return point;
    }
    void drop(int64_t team, int slot, int64_t cnt, int64_t cnt2) {
        push(cmd::dropMagicPoint{.teamId = team, .roleId = idAt(slot), .cnt = cnt, .cnt2 = cnt2});
        bscene::startPlay();
    }
    // Points in flight are told apart by their draw order of 120 among the screen's direct
    // children. If that order changes or another node takes it, the tests that count them must
    // follow.
    static std::vector<platform::engine::NodePtr> flying() {
        std::vector<platform::engine::NodePtr> found;
        for (const auto& node : bscene::state().this_->children())
            if (node->localZOrder() == 120) found.push_back(node);
        return found;
    }
    // The name must be that of a loading bar in the widget map, because the result of the cast is
    // used directly.
    static double percent(const char* bar) {
        return std::dynamic_pointer_cast<platform::engine::ui::LoadingBar>(
                   bscene::state().widget.at(bar)->obj)
            ->percent();
    }
};

// The two sides mirror each other: the offset (146, 35) belongs to the main bar of side 1 but to
// the second bar of side 2, and (40, 30) the other way round.
TEST_F(battleEffect_magicPoints, eachSideAndCountHasItsPanelTarget) {
    const auto own = sum("player");
    const auto oppo = sum("pvp_info", "pvp_info/player");
    struct Case {
        int64_t team;
        bool main;
        platform::engine::Vec2 target;
    };
    for (const Case& c : {Case{1, true, {own.x + 146, own.y + 35}},
                          Case{1, false, {own.x + 40, own.y + 30}},
                          Case{2, true, {oppo.x + 40, oppo.y + 30}},
                          Case{2, false, {oppo.x + 146, oppo.y + 35}}}) {
        SCOPED_TRACE(std::to_string(c.team) + (c.main ? " main" : " second"));
        const auto target = bscene::magicPointTarget(c.team, c.main);
        EXPECT_DOUBLE_EQ(target.x, c.target.x);
        EXPECT_DOUBLE_EQ(target.y, c.target.y);
    }
}

TEST_F(battleEffect_magicPoints, aDropMakesAPointPerPositiveCount) {
    struct Case {
        const char* name;
        int64_t team;
        int slot;
        int64_t cnt, cnt2;
        std::vector<bool> mains;  // the lying points, main or second
    };
    // A count of 0 makes no point, and the main point comes before the second one in the list. The
    // last row has two positive counts, so only its side number can stop the drop.
    for (const Case& c : {Case{"both counts", 1, 11, 4, 3, {true, false}},
                          Case{"main only", 2, 12, 4, 0, {true}},
                          Case{"second only", 1, 11, 0, 3, {false}},
                          Case{"no side of the battle", 3, 11, 4, 3, {}}}) {
        SCOPED_TRACE(c.name);
        bscene::effectState().magicPoint.clear();
        drop(c.team, c.slot, c.cnt, c.cnt2);
        std::vector<bool> mains;
        for (const auto& point : bscene::effectState().magicPoint) {
            mains.push_back(point.main);
            EXPECT_EQ(point.team, c.team);
            EXPECT_EQ(point.cnt, point.main ? c.cnt : c.cnt2);
            EXPECT_EQ(point.sprite->parent(), battlefield().get());
        }
        EXPECT_EQ(mains, c.mains);
    }
    EXPECT_TRUE(printed("side 3 is neither 1 nor 2"));
}

TEST_F(battleEffect_magicPoints, collectedPointsFlyToThePanelAndRedrawItAfterTheLast) {
    auto& team = bscene::panelState().teams[0];
    ASSERT_TRUE(team.widgetList) << "the own panel is bound at set-up";
    // The record says 12 while 6 is drawn, and 6 plus the 4 dropped makes only 10. The gap is
    // deliberate: a bar raised by an arrival and a bar redrawn from the record then show different
    // values.
    team.self = bscene::MagicPoint{12, 20, 6};   // the rules' records after the drop
    team.slave = bscene::MagicPoint{5, 20, 0};
    drop(1, 11, 4, 3);
    ASSERT_EQ(bscene::effectState().magicPoint.size(), 2u);
    // Lying points are children of the field, flying ones of the screen. The field's offset is
    // added so that a point can be expected to start its flight exactly where it lay.
    const auto field = battlefield()->position();
    std::vector<platform::engine::Vec2> lying;
    for (const auto& point : bscene::effectState().magicPoint)
        lying.push_back({point.at.x + field.x, point.at.y + field.y});
    advance(0.45);

    push(cmd::collectMagicPoint{.teamId = 1});
    bscene::startPlay();
    EXPECT_TRUE(bscene::effectState().magicPoint.empty());
    const auto points = flying();
    ASSERT_EQ(points.size(), 2u) << "the lying points are made again over the screen";
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(points[i]->scaleX(), 1.2);
        EXPECT_NEAR(points[i]->position().x, lying[i].x, 1e-9);
        EXPECT_NEAR(points[i]->position().y, lying[i].y, 1e-9);
    }
    EXPECT_EQ(armaturesOnField("exp"), 0) << "the lying ones are gone";

    // One arrival raises its own bar by its count; only after the last are both redrawn from
    // the records.
    std::vector<std::pair<double, double>> seen{{percent("player/main"), percent("player/slave")}};
    // The bars are read after every frame and only changes are kept, since the state between the
    // two arrivals is brief. Three states must remain: the start, one arrival, and the redraw. The
    // second arrival shows no state of its own, so it shares a frame with the redraw.
    for (int frame = 0; frame < 200; ++frame) {
        frames(1);
        const std::pair<double, double> now{percent("player/main"), percent("player/slave")};
        if (now != seen.back()) seen.push_back(now);
    }
    ASSERT_EQ(seen.size(), 3u);
    // Either point may arrive first, so the middle state has two valid forms: the main bar at 85 *
    // 10 / 20 = 42.5 or the second bar at 85 * 3 / 20 = 12.75. The final state is the same for
    // both, 51 and 21.25.
    const bool mainFirst = seen[1].first != seen[0].first;
    if (mainFirst) {
        EXPECT_NEAR(seen[1].first, 85 * 10.0 / 20, 1e-9) << "6 drawn + 4";
    } else {
        EXPECT_NEAR(seen[1].second, 85 * 3.0 / 20, 1e-9) << "0 drawn + 3";
    }
    EXPECT_NEAR(seen[2].first, 85 * 12.0 / 20, 1e-9);
    EXPECT_NEAR(seen[2].second, 85 * 5.0 / 20, 1e-9);
    EXPECT_TRUE(played("effect_29"));

    const auto own = sum("player");
    std::vector<std::pair<double, double>> ends;
    for (const auto& point : points) {
        EXPECT_FALSE(point->parent()) << "faded and removed";
        ends.push_back({point->position().x, point->position().y});
    }
    // Sorting by x removes the order of the points from the comparison, so the second bar's target
    // at +40 comes before the main one at +146.
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::pair<double, double>>{{own.x + 40, own.y + 30},
                                                            {own.x + 146, own.y + 35}}));
}

// ---- Gold rain ----------------------------------------------------------------------------------

class battleEffect_goldRain : public DropsFixture {};

TEST_F(battleEffect_goldRain, theRainSplitsItsGoldIntoCoins) {
    struct Case {
        int64_t gold;
        std::size_t coins;
        int64_t each;
        std::optional<int64_t> last;
    };
    // Above 50, fifty coins carry gold / 50 in whole numbers and one more takes the rest: 120
    // gives fifty coins of 2 and one of 20, while 100 leaves no rest. Up to 50, one coin carries 1
    // and another the remainder, so 50 itself gives 1 and 49.
    for (const Case& c : {Case{120, 51, 2, 20}, Case{100, 50, 2, std::nullopt},
                          Case{51, 51, 1, 1}, Case{30, 2, 1, 29}, Case{50, 2, 1, 49},
                          Case{1, 1, 1, std::nullopt}, Case{0, 0, 0, std::nullopt}}) {
        SCOPED_TRACE(c.gold);
        const auto coins = bscene::goldRainCoins(c.gold);
        ASSERT_EQ(coins.size(), c.coins);
        int64_t total = 0;
        for (std::size_t i = 0; i < coins.size(); ++i) {
            total += coins[i];
            // The last coin is left out of this check when it carries the rest. The total below
            // still covers it, so no gold is lost or made up by the split.
            if (i + 1 < coins.size() || !c.last) {
                EXPECT_EQ(coins[i], c.each) << i;
            }
        }
        if (c.last) {
            EXPECT_EQ(coins.back(), *c.last);
        }
        EXPECT_EQ(total, c.gold);
    }
}

TEST_F(battleEffect_goldRain, coinsFallThenReachTheCounterAndTheWalkResumesAt2_2s) {
    // Starting from 10 shows that the rain adds to the counter: 10 + 120 = 130.
    bscene::setGoldCnt(10);
    push(cmd::addGold{.gold = 120});
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(armaturesOnField("gold"), 51);
    for (const auto& node : battlefield()->children()) {
        // Other nodes also hang on the field, and the coins are picked out by their draw order of
        // 2. They start in a line at height 720, spread over a width of 640.
        if (node->localZOrder() != 2) continue;
        EXPECT_EQ(node->position().y, 720);
        EXPECT_GE(node->position().x, 0);
        EXPECT_LE(node->position().x, 640);
    }
    advance(1.55);
    EXPECT_TRUE(played("system_07"));
    EXPECT_EQ(bscene::effectState().goldCnt, 10);
    // This brings the time to 2.15 s, just before the walk resumes, and the next step to 2.25 s,
    // just after. The walk doesn't wait for the coins, some of which are still in flight then.
    advance(0.6);
    EXPECT_TRUE(marks().empty()) << "not before 2.2 s";
    advance(0.1);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    bool sum = false;
    for (const auto& node : bscene::state().this_->children()) {
        auto* label = dynamic_cast<platform::engine::ui::Label*>(node.get());
        sum = sum || (label && label->text() == "+120");
    }
    EXPECT_TRUE(sum) << "the sum rises into the counter";
    advance(0.7);  // the last coin starts by 2.3 s and flies 0.6 s
    EXPECT_EQ(bscene::effectState().goldCnt, 130);
    EXPECT_EQ(widget("info2/gold_num")->text(), "x130");
    EXPECT_EQ(armaturesOnField("gold"), 0);
    support::savePicture(*bscene::state().this_, "infoBarAfterACollect");
}

TEST_F(battleEffect_goldRain, aRainOfNothingGoesOnAtOnce) {
    // Zero and a negative amount are queued together with the mark behind them. All three are
    // passed in one startPlay(), so neither rain may hold the walk or make a coin.
    for (double gold : {0.0, -5.0}) {
        push(cmd::addGold{.gold = gold});
    }
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_EQ(armaturesOnField("gold"), 0);
    EXPECT_TRUE(printed("no gold to rain"));
}

// ---- Experience orbs and blasts -----------------------------------------------------------------

class battleEffect_orbs : public battleEffect_magicPoints {};

TEST_F(battleEffect_orbs, orbsFlyToTheLivingFightersOfTheFirstPlaces) {
    // Orbs split like coins, 7 into 4 and 3. The fixture is built on the one for magic points
    // because its set-up registers the exp armature.
    push(cmd::dropExp{.exp = 7, .roleid = idAt(11)});
    bscene::startPlay();
    std::vector<double> amounts;
    for (const auto& orb : bscene::effectState().expList) {
        amounts.push_back(orb.exp);
        EXPECT_EQ(orb.sprite->localZOrder(), 1);
    }
    EXPECT_EQ(amounts, (std::vector<double>{4, 3}));
    const std::vector<platform::engine::NodePtr> orbs{bscene::effectState().expList[0].sprite,
                                                      bscene::effectState().expList[1].sprite};
    advance(0.45);

    // With the fighters of places 1 and 2 both dead, the orbs have no one to fly to. They must
    // stay in the list so that a later collection can still take them.
    at(1)->isDead = true;
    at(2)->isDead = true;
    push(cmd::collectExp{});
    bscene::startPlay();
    EXPECT_EQ(bscene::effectState().expList.size(), 2u) << "nobody to take them: they stay";

    // Only place 2 is alive again, so both orbs must end at that fighter, 30 to the right and 20
    // above its position.
    at(2)->isDead = false;
    push(cmd::collectExp{});
    bscene::startPlay();
    EXPECT_TRUE(bscene::effectState().expList.empty());
    advance(1.85);
    const auto home = at(2)->sprite->position();
    for (const auto& orb : orbs) {
        EXPECT_FALSE(orb->parent()) << "removed on arrival";
        EXPECT_NEAR(orb->position().x, home.x + 30, 1e-9);
        EXPECT_NEAR(orb->position().y, home.y + 20, 1e-9);
    }
    EXPECT_EQ(bscene::effectState().expCnt, 0) << "the orbs raise no counter";
}

TEST_F(battleEffect_orbs, tenBlastsOverTheScreenThenTheWalkResumes) {
    push(cmd::bomb{});
    mark("after");
    bscene::startPlay();
    // Blasts are recognised by their particle file. The list is built anew from the screen's
    // children at each call, so a blast that has been removed no longer counts.
    auto blasts = [] {
        std::vector<platform::engine::NodePtr> found;
        for (const auto& node : bscene::state().this_->children()) {
            auto* particles = dynamic_cast<platform::engine::ParticleSystem*>(node.get());
            if (particles && particles->definitionFile() == "effect/explodingring.plist")
                found.push_back(node);
        }
        return found;
    };
    advance(0.05);
    EXPECT_EQ(blasts().size(), 1u);
    // At 0.95 s the tenth blast, due at 0.9 s, has started and the first is still there, so all
    // ten can be counted at once. By 1.55 s they must all be gone and the walk must have resumed.
    advance(0.9);
    const auto all = blasts();
    ASSERT_EQ(all.size(), 10u) << "one every 0.1 s";
    const auto& screen = globals::state().Screen;
    // The blasts scatter by up to 320 both ways around a point in the middle of the width and at
    // three quarters of the height, which is 720 on a screen 960 high.
    for (const auto& blast : all) {
        EXPECT_LE(std::abs(blast->position().x - screen.width / 2), 320);
        EXPECT_LE(std::abs(blast->position().y - screen.height * 3 / 4), 320);
    }
    EXPECT_TRUE(marks().empty());
    advance(0.6);
    EXPECT_TRUE(blasts().empty());
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
}

}  // namespace
