// Target marking: the ring on the enemy the engine marked, a tap on an enemy sending the target
// move, the guide's wait for a tap on one enemy, and the ring's end at a death.
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle.h"
#include "battle/battleTables.h"
#include "battle/coreFixture.h"
#include "battle/core.h"
#include "scene/battle/scene.h"
#include "scene/battle/fightersFixture.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneFighters.h"
#include "scene/battle/sceneGuide.h"
#include "platform/engine/touch.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
namespace ui = platform::engine::ui;
using battle::view::Answer;

// Every test starts from a battle that has been shown and staged, with team 1's target move
// already open. Tests then go one of two ways: mark() hands a command straight to the scene, while
// tapEnemy() goes through the touch area and the engine.
class battleScene_targets : public support::FightersFixture {
protected:
    void SetUp() override {
        FightersFixture::SetUp();
        stage();
        battle::core::openOp(*bf, 1, battle::conf::UserAction::target);
    }
    // Slot 0 is not looked up: it becomes role id 0, the command that marks nobody.
    void mark(int slot) {
        auto c = command(cmd::selectTarget{.teamId = 1, .roleId = slot ? idAt(slot) : 0});
        bscene::selectTarget(bf->play, c);
    }
    // Taps the enemy's target area; the selectTarget command the engine pushed, if any, is
    // handled.
    void tapEnemy(int slot) {
        // Taken before the tap, so that the loop below looks only at commands the tap itself
        // added. As an index it holds only while the last play list stays the same one.
        const std::size_t before = commandCount();
        const auto area = at(slot)->sprite->childByName("target");
        // A failure here returns from this helper only; the calling test goes on to its next line.
        ASSERT_TRUE(area);
        ui::testing::tap(*area);
        const auto& list = bf->play.playList.rbegin()->second;
        for (std::size_t i = before; i < list.size(); ++i) {
            if (battle::view::kindOf(list[i]) != battle::conf::BATTLE_ACTION_TYPE::selectTarget)
                continue;
            // The scene's walk plays it when the move is accepted; play it here only when the
            // walk stopped before it.
            if (bf->play.playedAction > static_cast<int64_t>(i)) return;
            // A copy, so the handler does not work on the play list's own entry.
            auto c = list[i];
            bscene::selectTarget(bf->play, c);
            return;
        }
    }
    std::size_t commandCount() const {
        // An empty map has no last entry to read, so it counts as 0.
        return bf->play.playList.empty() ? 0 : bf->play.playList.rbegin()->second.size();
    }
};

TEST_F(battleScene_targets, aMarkedEnemyWearsASpinningRingAndShowsItsHp) {
    // Set low first, so that the 100 expected below can only come from the marking.
    at(11)->hpBar->setPercent(5);
    bscene::flicker(at(1)->obj);
    mark(11);
    const auto view = at(11);
    ASSERT_TRUE(view->selectObj);
    EXPECT_EQ(view->selectObj->parent(), view->sprite.get());
    EXPECT_EQ(view->selectObj->localZOrder(), 66);
    EXPECT_TRUE(view->selectObj->isVisible());
    // This state holds the slot, 11, not the fighter's role id; clickRoleId in the guide's test
    // holds the id.
    EXPECT_EQ(bscene::state().oldSelectRole, 11);
    EXPECT_NEAR(view->hpBar->percent(), 100, 1e-9) << "the HP command of the choice is applied";
    EXPECT_EQ(bscene::state().widget.at("battle_scene/bg")->obj->color().r, 255)
        << "the spotlight ends";
    bool sounded = false;
    const auto played = effects();
    // Only the start of the name is compared, so the file's ending does not matter.
    for (const auto& e : played) sounded = sounded || e.find("system_14") == 0;
    EXPECT_TRUE(sounded);
    advance(0.5);
    EXPECT_NEAR(view->selectObj->rotation(), 180, 1e-6);
    advance(0.75);
    // 1.25 s in all is 450 degrees at one turn a second, which reads as 90 after the full turn.
    EXPECT_NEAR(view->selectObj->rotation(), 90, 1e-6) << "a full turn a second, same way";

    // No clearing command comes between, so the second choice has to take the first ring away
    // itself.
    mark(12);
    EXPECT_FALSE(view->selectObj) << "one ring at a time";
    EXPECT_TRUE(at(12)->selectObj);
}

TEST_F(battleScene_targets, roleIdZeroRemovesTheRingAndMarksNothing) {
    mark(11);
    // Held here because the view drops its own reference; the ring can then still be asked for its
    // parent.
    const auto ring = at(11)->selectObj;
    mark(0);
    EXPECT_FALSE(at(11)->selectObj);
    EXPECT_FALSE(ring->parent());
    EXPECT_EQ(bscene::state().oldSelectRole, 0);
}

TEST_F(battleScene_targets, tappingTheMarkedEnemyRemovesItsRingAndClearsTheTarget) {
    tapEnemy(11);
    EXPECT_EQ(bf->team1.attackTarget, idAt(11));
    ASSERT_TRUE(at(11)->selectObj);
    // The same tap again is a toggle: the engine's target goes back to 0 and the scene drops the
    // ring.
    tapEnemy(11);
    EXPECT_EQ(bf->team1.attackTarget, 0);
    EXPECT_FALSE(at(11)->selectObj);
    EXPECT_EQ(bscene::state().oldSelectRole, 0);
}

TEST_F(battleScene_targets, withAutoPlayOnATapDoesNothing) {
    bscene::state().autoFlag = true;
    const std::size_t before = commandCount();
    ui::testing::tap(*at(11)->sprite->childByName("target"));
    EXPECT_EQ(commandCount(), before);
    EXPECT_EQ(bf->team1.attackTarget, 0);
}

TEST_F(battleScene_targets, theGuideWaitsForATapOnThatEnemy) {
    auto c = command(cmd::pointRoleAndClick{.roleId = idAt(12)});
    EXPECT_EQ(bscene::pointRoleAndClick(bf->play, c), Answer::stopAction);
    EXPECT_EQ(bscene::state().clickRoleId, idAt(12));
    bscene::showGuideTip(Json{{"tips", "tap it"}, {"pos", Json{{"bottom", 300}}}});
    tapEnemy(11);
    EXPECT_TRUE(bscene::guideTipShown()) << "not the awaited enemy";
    // Read after the wrong tap, so that only a walk started by the right one counts.
    const int resumed = walksStarted();
    tapEnemy(12);
    // -1 means that no tap is awaited.
    EXPECT_EQ(bscene::state().clickRoleId, -1);
    EXPECT_FALSE(bscene::guideTipShown());
    EXPECT_GT(walksStarted(), resumed);
}

TEST_F(battleScene_targets, theMarkedEnemysDeathTakesItsRing) {
    mark(12);
    auto c = command(cmd::die{.roleid = idAt(12)});
    bscene::dieCmd(bf->play, c);
    EXPECT_FALSE(at(12)->selectObj);
    EXPECT_EQ(bscene::state().oldSelectRole, 0);
}

TEST_F(battleScene_targets, aLoneOpponentOnSlotFifteenIsFoundByItsId) {
    // A new battle with one opponent replaces the shown one.
    bf = support::makeBattle(support::sideOf({support::badgeEntry(1, 1, 100)}),
                             support::sideOf({support::monsterEntry(2001, 50)}), true);
    show(bf);
    advance(1);
    stage();
    ASSERT_TRUE(at(15));
    EXPECT_EQ(at(15)->roleId, 1);
    EXPECT_EQ(bscene::state().playerToPostion[idAt(15)], 15);
    auto c = command(cmd::selectTarget{.teamId = 1, .roleId = idAt(15)});
    // The target move was opened on the battle this one replaced, so the command goes straight to
    // the scene and no tap is used.
    bscene::selectTarget(bf->play, c);
    EXPECT_TRUE(at(15)->selectObj);
    auto hurt = command(cmd::beHurt{.roleid = idAt(15)}, 0.3);
    bscene::beHurtCmd(bf->play, hurt);
    advance(0.1);
    EXPECT_LT(at(15)->sprite->position().x, bscene::state().spaceInfo[15].pos.x)
        << "knocked back";
}

}  // namespace
