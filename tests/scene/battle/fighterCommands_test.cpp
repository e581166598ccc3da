// The fighter command handlers of the battle screen: attack, skill start and wind-up, hurt with
// its waves, runs out and home, SP change, death and revival, each called with one command.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scene/battle/scene.h"
#include "scene/battle/fightersFixture.h"
#include "scene/battle/sceneFighters.h"
#include "platform/engine/armature.h"
#include "platform/engine/random.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
using battle::view::Answer;
using platform::engine::Armature;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// Calls each handler directly with one command, without running the battle's own sequence. The
// handlers change the views and start timed steps, so the tests check once right after the call
// and again after advance().
class battleScene_fighterCommands : public support::FightersFixture {
protected:
    // The base set-up comes first, because stage() works on the battle it creates. Every test thus
    // begins with the fighters standing and visible.
    void SetUp() override {
        FightersFixture::SetUp();
        stage();
    }
    // Takes the command by value: handlers want a modifiable reference, which a temporary built in
    // the call could not bind to. Whatever a handler changes stays in this copy.
    Answer play(Answer (*handler)(battle::view::PlayState&, battle::view::ViewCommand&),
                battle::view::ViewCommand command) {
        return handler(bf->play, command);
    }
    // Looks at direct children only, so an armature nested deeper, inside another node, is not
    // found.
    std::vector<std::shared_ptr<Armature>> armaturesIn(const NodePtr& parent,
                                                       const std::string& name) const {
        std::vector<std::shared_ptr<Armature>> found;
        for (const auto& node : parent->children()) {
            auto armature = std::dynamic_pointer_cast<Armature>(node);
            if (armature && armature->armatureName() == name) found.push_back(armature);
        }
        return found;
    }
    // Two animation row ids in one value. The tests pass 0 as the second when only the first row
    // should play.
    static battle::view::Value pair(int64_t first, int64_t second) {
        return Json::array({first, second});
    }
};

TEST_F(battleScene_fighterCommands, anAttackPlaysItsPoseAndMarksWhereTheFighterStands) {
    const auto view = at(1);
    EXPECT_EQ(play(bscene::atkCmd, command(cmd::preAttack{.roleid = idAt(1), .animScale = 2})),
              Answer::goOn);
    EXPECT_EQ(movement(1), "attack");
    EXPECT_EQ(view->assist->getAnimation().speedScale(), 2);
    EXPECT_EQ(view->nowAction, "preAttack");
    // curPos holds the slot a fighter stands at. An attack made from home leaves it at the
    // fighter's own slot, 1.
    EXPECT_EQ(view->curPos, 1);
    play(bscene::atkCmd, command(cmd::preAttack{.roleid = idAt(1), .skill = true}));
    EXPECT_EQ(movement(1), "skill");

    // A monster's attack has no motion of its own.
    const auto monster = at(11);
    // A monster is a picture without an armature. The handler must still record the action, which
    // other steps read.
    play(bscene::atkCmd, command(cmd::preAttack{.roleid = idAt(11)}));
    EXPECT_EQ(monster->nowAction, "preAttack");
}

TEST_F(battleScene_fighterCommands, theSkillFlashPausesTheFightersForHalfASecond) {
    const auto view = at(1);
    // stopAction tells the caller to hold the sequence, unlike the goOn that an attack returns.
    EXPECT_EQ(play(bscene::skillStartEffect, command(cmd::skillStartEffect{.roleid = idAt(1)})),
              Answer::stopAction);
    const auto flashes = armaturesIn(view->sprite, "function_10");
    ASSERT_EQ(flashes.size(), 1u);
    const auto& flash = flashes.front();
    EXPECT_EQ(flash->localZOrder(), 10);
    EXPECT_EQ(flash->position().x, 20);
    EXPECT_EQ(flash->position().y, 20);
    EXPECT_EQ(flash->scaleX(), -2) << "own side";
    EXPECT_EQ(flash->scaleY(), -2);
    EXPECT_TRUE(flash->blendFunc() == platform::engine::kAdditiveBlend);
    EXPECT_TRUE(view->anim->getAnimation().isPaused());
    // The pause covers every fighter checked, not just the one using the skill.
    EXPECT_TRUE(at(2)->anim->getAnimation().isPaused());
    const auto bg = bscene::state().widget.at("battle_scene/bg")->obj;
    EXPECT_EQ(bg->color().r, 100);
    // At 0.45 s the walk has not resumed and at 0.55 s it has, which brackets the half second.
    advance(0.45);
    EXPECT_EQ(walksStarted(), 0);
    advance(0.1);
    EXPECT_TRUE(armaturesIn(view->sprite, "function_10").empty());
    EXPECT_FALSE(view->anim->getAnimation().isPaused());
    EXPECT_EQ(walksStarted(), 1) << "the walk resumes";
    EXPECT_EQ(bg->color().g, 100) << "tinted until the skill stops";
    // The tint outlasts the flash. Only this command brings the background back to 255, so a skill
    // that never sent it would leave the field dark.
    play(bscene::stopUserSkill, command(cmd::stopUserSkill{}));
    EXPECT_EQ(bg->color().b, 255);

    play(bscene::skillStartEffect, command(cmd::skillStartEffect{.roleid = idAt(11)}));
    const auto opposing = armaturesIn(at(11)->sprite, "function_10");
    ASSERT_EQ(opposing.size(), 1u);
    // The own side's flash has -2 on both axes. Here only y is negative, so the two sides differ
    // just in the sign of x.
    EXPECT_EQ(opposing.front()->scaleX(), 2) << "the opposing side's flash is not mirrored";
    EXPECT_EQ(opposing.front()->scaleY(), -2);
}

TEST_F(battleScene_fighterCommands, theTutorialMonstersWindUpShowsOnlyItsOwnArmature) {
    // The monster is found by its tid, since its slot is not fixed. 0 is no fighter's slot and so
    // marks a failed search.
    int tutorial = 0;
    for (int slot : {11, 12})
        if (at(slot)->roleinfo->tid == 2002) tutorial = slot;
    ASSERT_NE(tutorial, 0);
    const auto view = at(tutorial);
    play(bscene::preSkill,
         command(cmd::preSkill{.roleid = idAt(tutorial), .skillres = 2, .sound = "effect_09"}));
    const auto shown = armaturesIn(view->sprite, "effects_a998");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->localZOrder(), 100);
    // The handler leaves before it records an action, and the sound named in the command is not
    // played either.
    EXPECT_EQ(view->nowAction, "");
    EXPECT_TRUE(effects().empty()) << "and nothing else";
    // The armature must remove itself when its movement is over; nothing else takes it off the
    // sprite.
    advance(1.1);
    EXPECT_TRUE(armaturesIn(view->sprite, "effects_a998").empty());
}

TEST_F(battleScene_fighterCommands, aWindUpPlaysThePoseOfItsSkillres) {
    struct Case {
        int64_t skillres;
        const char* movement;
    };
    // Values 1 and 3 both show the attack movement, but 3 also holds it still. It comes last so
    // that the pause check after the loop sees its pose.
    for (const Case& c : std::vector<Case>{{1, "attack"}, {2, "skill"}, {3, "attack"}}) {
        play(bscene::preSkill,
             command(cmd::preSkill{
                 .roleid = idAt(1), .speed = 3, .skillres = c.skillres, .sound = "effect_02"}));
        EXPECT_EQ(movement(1), c.movement) << c.skillres;
        EXPECT_EQ(at(1)->nowAction, "preSkill");
    }
    EXPECT_TRUE(at(1)->anim->getAnimation().isPaused()) << "the special skill holds its pose";
    // The sound is matched by the start of its name, so anything appended to it does not matter.
    // Three wind-ups must give three sounds.
    const auto played = effects();
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const std::string& e) { return e.find("effect_02") == 0; }),
              3);
}

TEST_F(battleScene_fighterCommands, nineHurtsPlayFiveWavesATenthApart) {
    play(bscene::beHurtCmd, command(cmd::beHurt{.roleid = idAt(11), .hurtAnim = pair(2035, 0),
                                                .hurtCnt = 9},
                                    0.4));
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        // The first sample comes one frame in and the rest 0.1 s apart, at about 0.02, 0.12, 0.22,
        // 0.32, 0.42 and 0.52 s. Each falls just after a wave is due, which keeps the counts away
        // from the boundaries.
        advance(i == 0 ? 1.0 / 60 : 0.1);
        counts.push_back(armaturesOnField("effects_a035"));
    }
    // Each plays 0.5 s: five waves up to 0.4 s, the first gone at 0.5 s, no sixth.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 4}));
}

// noAnim is a JSON value and not a plain flag. Only a real true suppresses the pose; the
// animations on the field appear either way.
TEST_F(battleScene_fighterCommands, aHurtWithoutItsPoseStillShowsItsAnimations) {
    play(bscene::beHurtCmd, command(cmd::beHurt{.roleid = idAt(1), .hurtAnim = pair(2035, 0),
                                                .noAnim = Json(true)},
                                    0.4));
    // The hurt animations are put on the field by a timed step, so one frame has to pass before
    // they can be counted.
    advance(1.0 / 60);
    EXPECT_EQ(movement(1), "wait");
    EXPECT_EQ(at(1)->nowAction, "");
    EXPECT_EQ(armaturesOnField("effects_a035"), 1);
    // Emitters also pass false or a sound name: the pose plays then.
    play(bscene::beHurtCmd, command(cmd::beHurt{.roleid = idAt(1), .noAnim = Json("effect_03")},
                                    0.4));
    EXPECT_EQ(movement(1), "hurt");
}

TEST_F(battleScene_fighterCommands, theSecondRowOfAPairPlaysAtMostTwiceAtOnce) {
    for (int i = 0; i < 3; ++i) {
        // The hurts go to slots 11, 12 and 11. No fighter is hit three times, so a limit kept per
        // fighter would let all three second rows play.
        play(bscene::beHurtCmd, command(cmd::beHurt{.roleid = idAt(11 + i % 2),
                                                    .hurtAnim = pair(2035, 2036)}, 0.4));
    }
    advance(1.0 / 60);
    EXPECT_EQ(armaturesOnField("effects_a035"), 3);
    EXPECT_EQ(armaturesOnField("effects_a036"), 2) << "the count is shared by the pair";
    // Longer than the 0.5 s an animation plays, so both have completed and given their places
    // back.
    advance(0.6);
    EXPECT_EQ(armaturesOnField("effects_a036"), 0);
    play(bscene::beHurtCmd,
         command(cmd::beHurt{.roleid = idAt(11), .hurtAnim = pair(2035, 2036)}, 0.4));
    advance(1.0 / 60);
    EXPECT_EQ(armaturesOnField("effects_a036"), 1) << "free again once they completed";
}

TEST_F(battleScene_fighterCommands, hurtAnimationsAreSpreadByTheSeededCosmeticRandom) {
    auto positions = [this] {
        // Reseeding at the start of every run makes the handler draw the same numbers again.
        platform::engine::random::seed(7);
        play(bscene::beHurtCmd,
             command(cmd::beHurt{.roleid = idAt(1), .hurtAnim = pair(2035, 2036)}, 0.4));
        advance(1.0 / 60);
        std::vector<double> out;
        // A copy of the list, because the loop removes nodes from the field while it walks through
        // them.
        const auto children = battlefield()->children();
        for (const auto& node : children) {
            auto armature = std::dynamic_pointer_cast<Armature>(node);
            // The shared prefix lets both a035 and a036 through and skips everything else on the
            // field.
            if (!armature || armature->armatureName().rfind("effects_a03", 0) != 0) continue;
            // Five numbers per animation; the pair makes the ten that are expected below.
            out.insert(out.end(), {node->position().x, node->position().y, node->scaleX(),
                                   node->scaleY(), node->rotation()});
            EXPECT_TRUE(node->blendFunc() == platform::engine::kAdditiveBlend);
            EXPECT_EQ(node->localZOrder(), bscene::state().spaceInfo[1].z + 2);
            // This local hides the at() helper of the same name, hence the explicit this.
            const Vec2 at = this->at(1)->sprite->position();
            EXPECT_LE(std::abs(node->position().y - at.y), 50);
            if (armature->armatureName() == "effects_a035") {
                EXPECT_LE(std::abs(node->position().x - at.x), 50);
                EXPECT_LT(node->scaleX(), 0) << "mirrored on the own side";
                EXPECT_GE(node->scaleY(), 0.5);
                EXPECT_LE(node->scaleY(), 1.2);
            } else {
                EXPECT_EQ(node->position().x, at.x) << "the second row keeps to the fighter";
                // The second row is always visibly turned, by 7 to 30 degrees in either direction,
                // while the first is spread by place and size.
                EXPECT_GE(std::abs(node->rotation()), 7);
                EXPECT_LE(std::abs(node->rotation()), 30);
                EXPECT_EQ(node->scaleY(), 1);
            }
            // Taken off at once, so that the next run finds only its own animations.
            node->removeFromParent();
        }
        return out;
    };
    const auto first = positions();
    ASSERT_EQ(first.size(), 10u);
    advance(1);
    // The animations were removed before they could complete, so the count of playing pairs is
    // reset by hand. Otherwise the second run could start with places already taken.
    bscene::state().hurtPairPlaying.clear();
    EXPECT_EQ(positions(), first) << "the same seed spreads them the same way";
}

// The first command fails at the table row, the second at the armature of its first id. Neither
// failure may stop the second id of the pair or the hurt pose.
TEST_F(battleScene_fighterCommands, aHurtAnimationWithoutARowOrArmatureIsSkipped) {
    // 2007 has no row in these tables; 2036 is registered, 2035 is not after this.
    platform::engine::armatureRegistry().removeArmatureFileInfo(
        "Anim/effects_a035/effects_a035.ExportJson");
    play(bscene::beHurtCmd,
         command(cmd::beHurt{.roleid = idAt(1), .hurtAnim = pair(2007, 0)}, 0.4));
    play(bscene::beHurtCmd,
         command(cmd::beHurt{.roleid = idAt(1), .hurtAnim = pair(2035, 2036)}, 0.4));
    advance(1.0 / 60);
    EXPECT_EQ(armaturesOnField("effects_a035"), 0);
    EXPECT_EQ(armaturesOnField("effects_a036"), 1);
    EXPECT_EQ(movement(1), "hurt");
}

TEST_F(battleScene_fighterCommands, aHurtDuringARunKeepsTheArrivalFromPlayingWait) {
    const auto view = at(1);
    play(bscene::runCmd, command(cmd::run{.roleid = idAt(1), .targetid = idAt(11)}, 0.5));
    advance(0.2);
    play(bscene::beHurtCmd, command(cmd::beHurt{.roleid = idAt(1)}, 0.6));
    EXPECT_EQ(view->nowAction, "beHurt");
    advance(0.35);  // arrived
    EXPECT_EQ(movement(1), "hurt");
    EXPECT_FALSE(view->curPos == 11) << "the arrival step did not run";
    // Now at 0.85 s, past the end of the hurt.
    advance(0.3);
    EXPECT_EQ(movement(1), "wait") << "the hurt's own wait";
}

TEST_F(battleScene_fighterCommands, aRunStopsBesideTheTargetAndTakesItsDepth) {
    const auto view = at(1);
    view->attackOffset = 120;
    // Draws the two numbers in the order the handler does, then reseeds so that the handler gets
    // the same ones. An added or reordered draw in runCmd breaks the expected place.
    platform::engine::random::seed(3);
    const int jitter = platform::engine::random::intIn(-5, 5);
    // Lies between -10 and 0. A value of -4 puts the fighter 20 px below the target's place and,
    // during the run, 4 steps in front of its depth.
    const int y = platform::engine::random::intIn(0, 10) - 10;
    platform::engine::random::seed(3);
    const auto& target = bscene::state().spaceInfo[11];
    const Vec2 dest{target.pos.x + 120 + jitter, target.pos.y + 5.0 * y};
    play(bscene::runCmd, command(cmd::run{.roleid = idAt(1), .targetid = idAt(11)}, 0.6));
    EXPECT_EQ(view->nowAction, "run");
    EXPECT_TRUE(view->streakFlag);
    EXPECT_EQ(movement(1), "run");
    EXPECT_EQ(view->assist->getAnimation().speedScale(), 2);
    advance(0.3);
    EXPECT_EQ(view->sprite->localZOrder(), target.z - y);
    // The second half of the run plus one frame, so that the arrival step has run as well.
    advance(0.3 + 1.0 / 60);
    EXPECT_NEAR(view->sprite->position().x, dest.x, 1e-6);
    EXPECT_NEAR(view->sprite->position().y, dest.y, 1e-6);
    EXPECT_NEAR(view->hpBarBg->position().y, dest.y + view->hpBarOffset.y, 1e-6);
    EXPECT_EQ(movement(1), "wait");
    EXPECT_EQ(view->curPos, 11);
    // The depth is set anew on arrival, this time from the jitter: -5 gives target.z + 1 and 5
    // gives target.z + 11, but never less than 2.
    EXPECT_EQ(view->sprite->localZOrder(), std::max(2, target.z + 6 + jitter));
    EXPECT_TRUE(view->streakFlag);
    advance(0.5);
    EXPECT_FALSE(view->streakFlag) << "the trail stops following 0.5 s after the run";
}

TEST_F(battleScene_fighterCommands, theRunHomeTakesTheHomeDepthHalfwayAndWaitsAtTheEnd) {
    const auto view = at(1);
    play(bscene::runCmd, command(cmd::run{.roleid = idAt(1), .targetid = idAt(11)}, 0.4));
    advance(1);  // the outward run's trail has stopped following
    play(bscene::runCmd, command(cmd::run{.roleid = idAt(1), .back = true}, 0.4));
    // Set when the command is given and not on arrival, so anything that asks during the run
    // already sees the fighter as home.
    EXPECT_EQ(view->curPos, 1) << "at once";
    EXPECT_EQ(movement(1), "back");
    // Half of the 0.4 s run, where the depth changes from the target's to the home slot's.
    advance(0.2);
    EXPECT_EQ(view->sprite->localZOrder(), bscene::state().spaceInfo[1].z);
    advance(0.2 + 1.0 / 60);
    EXPECT_EQ(movement(1), "wait");
    EXPECT_NEAR(view->sprite->position().x, bscene::state().spaceInfo[1].pos.x, 1e-6);
    EXPECT_TRUE(view->streakFlag);
    advance(0.55);
    EXPECT_FALSE(view->streakFlag);
}

TEST_F(battleScene_fighterCommands, deadFightersIgnoreRunsAndLeftFightersDropLateSteps) {
    const auto view = at(1);
    // Set by hand, so that only the check in runCmd is tested and no death animation moves the
    // sprite.
    view->isDead = true;
    const Vec2 before = view->sprite->position();
    play(bscene::runCmd, command(cmd::run{.roleid = idAt(1), .targetid = idAt(11)}, 0.4));
    EXPECT_EQ(view->nowAction, "");
    advance(0.5);
    EXPECT_EQ(view->sprite->position().x, before.x);

    // A fighter taken off the field before its delayed wait (at 0.2, before its 0.4 s hurt
    // movement ends).
    const auto other = at(2);
    play(bscene::beHurtCmd, command(cmd::beHurt{.roleid = idAt(2)}, 0.2));
    // The delayed step is still pending. It must notice that the sprite has left the field and
    // drop out without touching the armature.
    other->sprite->removeFromParent();
    advance(0.3);
    EXPECT_EQ(movement(2), "hurt");

    // An id that belongs to no fighter is reported in the output, and the command otherwise does
    // nothing.
    play(bscene::runCmd, command(cmd::run{.roleid = 424242, .targetid = idAt(11)}, 0.4));
    EXPECT_TRUE(printed("424242"));
}

// The death takes 1.2 s. An opponent's x scale goes from 1 to -0.5, so halfway it is 1 - 1.5 / 2 =
// 0.25, and the opacity is 255 / 2 = 127.5.
TEST_F(battleScene_fighterCommands, anOpponentDiesSquashedAndFadingThenRevivesWhole) {
    const auto view = at(11);
    EXPECT_EQ(play(bscene::dieCmd, command(cmd::die{.roleid = idAt(11)})), Answer::goOn);
    EXPECT_TRUE(view->isDead);
    EXPECT_FALSE(view->hpBarBg->isVisible());
    const Vec2 place = view->sprite->position();
    advance(0.6);
    EXPECT_NEAR(view->sprite->scaleX(), 0.25, 1e-6) << "on its way to -0.5";
    EXPECT_NEAR(view->sprite->opacity(), 127.5, 1e-6);
    // One frame before the end, the last moment at which the squashed shape can be seen: the scale
    // is then about -0.48.
    advance(0.6 - 1.0 / 60);
    EXPECT_LT(view->sprite->scaleX(), -0.45);
    EXPECT_NEAR(view->sprite->scaleY(), 1, 1e-9);
    EXPECT_NEAR(view->sprite->position().y, place.y + 20, 1);
    // Past the end the sprite is hidden and its scale and opacity are restored, so a revival only
    // has to show it again.
    advance(2.0 / 60);
    EXPECT_FALSE(view->sprite->isVisible());
    EXPECT_EQ(view->sprite->scaleX(), 1);
    EXPECT_EQ(view->sprite->opacity(), 255);
    play(bscene::dieCmd, command(cmd::die{.roleid = idAt(11)}));
    EXPECT_EQ(view->sprite->runningActionCount(), 0u) << "a second death is ignored";

    play(bscene::revive, command(cmd::revive{.roleid = idAt(11)}));
    EXPECT_FALSE(view->isDead);
    EXPECT_TRUE(view->sprite->isVisible());
    // The 20 px rise of the death must not remain after the revival.
    EXPECT_EQ(view->sprite->position().y, place.y);
    EXPECT_TRUE(view->hpBarBg->isVisible());
}

// An own fighter shrinks only to +0.5 and is not turned over, so halfway its x scale is 1 - 0.5 /
// 2 = 0.75.
TEST_F(battleScene_fighterCommands, anOwnDeathEmptiesItsSpBarAndARevivalTurnsItBackOn) {
    const auto view = at(1);
    play(bscene::dieCmd, command(cmd::die{.roleid = idAt(1)}));
    advance(0.6);
    EXPECT_NEAR(view->sprite->scaleX(), 0.75, 1e-6) << "on its way to +0.5";
    EXPECT_FALSE(view->touch->isTouchEnabled());
    EXPECT_EQ(view->powerBar->percent(), 0) << "its SP bar is emptied";
    EXPECT_TRUE(view->powerBar->isVisible());
    // Comes at 0.6 s, halfway through the death, so the running animation has to be stopped and
    // its changes undone.
    play(bscene::revive, command(cmd::revive{.roleid = idAt(1)}));
    EXPECT_EQ(view->sprite->scaleX(), 1) << "a revival during the fade shows it whole";
    EXPECT_TRUE(view->touch->isTouchEnabled());
    // Runs past the 1.2 s at which the death would have hidden the sprite; a leftover step would
    // make it vanish here.
    advance(1);
    EXPECT_TRUE(view->sprite->isVisible());
}

TEST_F(battleScene_fighterCommands, anSpChangeRedrawsTheBar) {
    play(bscene::changeSp, command(cmd::changeSp{.roleid = idAt(2), .sp = 40}));
    EXPECT_NEAR(at(2)->powerBar->percent(), 40, 1e-9) << "40 of the skill's need of 100";
}

TEST_F(battleScene_fighterCommands, aSkillHurtPlaysOnceAtTheFighter) {
    play(bscene::skillHurtAnim, command(cmd::skillHurtAnim{.roleId = idAt(12), .animId = 2036}));
    // Present at once, without the frame that the animations of beHurtCmd need.
    EXPECT_EQ(armaturesOnField("effects_a036"), 1);
    advance(0.6);
    EXPECT_EQ(armaturesOnField("effects_a036"), 0);
    play(bscene::skillHurtAnim, command(cmd::skillHurtAnim{.roleId = idAt(12), .animId = 5}));
    EXPECT_TRUE(printed("skill hurt animation 5 has no row"));
}

}  // namespace
