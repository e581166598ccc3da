// The link preview: while the player draws a link, the fighters it would move take the attack
// pose with a hop and show their SP after the link; the others leave it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/battle/scene.h"
#include "scene/battle/fightersFixture.h"
#include "scene/battle/sceneFighters.h"

namespace {

namespace bscene = battle::scene;

// Calls enterBattleStatus with lists of fighters and reads the resulting pose, hop and SP bar from
// the views. Each call describes the whole preview: a fighter missing from the new list drops out
// of the pose unless it has link hits this turn. The resting position of slot 1 is stored after
// stage(), as the base against which its hop is measured.
class battleScene_linkPreview : public support::FightersFixture {
protected:
    void SetUp() override {
        FightersFixture::SetUp();
        stage();
        home = at(1)->sprite->position();
    }
    platform::engine::Vec2 home;
};

TEST_F(battleScene_linkPreview, aListedFighterHopsShowsItsNextSpAndFreezesOnItsAttack) {
    const auto view = at(1);
    // The last number of an entry is the SP after the link: 35 fills the bar to 35 percent, and
    // the label shows the missing 100 - 35 = 65.
    bscene::enterBattleStatus({{idAt(1), 10, 35}});
    EXPECT_TRUE(view->battleStatus);
    EXPECT_EQ(movement(1), "attack");
    EXPECT_TRUE(view->anim->getAnimation().isPaused());
    EXPECT_EQ(view->anim->getAnimation().elapsed(), 0) << "held on its first frame";
    EXPECT_FALSE(view->assist->isVisible()) << "without the twin";
    EXPECT_NEAR(view->powerBar->percent(), 35, 1e-9) << "its SP after the link";
    EXPECT_TRUE(view->powerLabel->isVisible());
    EXPECT_EQ(view->powerLabel->text(), "65") << "what it still lacks";
    // The hop takes 0.1 s in all: 30 up at 0.05 s and back at the slot at 0.1 s.
    advance(0.05);
    EXPECT_NEAR(view->sprite->position().y, home.y + 30, 1e-6);
    advance(0.05);
    EXPECT_NEAR(view->sprite->position().y, home.y, 1e-6);
    EXPECT_FALSE(at(2)->battleStatus) << "not listed, no link hits";

    // Listed again while posed: no second hop.
    bscene::enterBattleStatus({{idAt(1), 10, 50}});
    EXPECT_TRUE(view->battleStatus);
    // The first hop has ended by now, so an action running here could only be a new one.
    EXPECT_EQ(view->sprite->runningActionCount(), 0u);
}

TEST_F(battleScene_linkPreview, aFighterNoLongerListedLeavesThePose) {
    const auto view = at(1);
    bscene::enterBattleStatus({{idAt(1), 10, 35}});
    // Only 0.02 s of the 0.1 s hop, so the sprite is off its slot. Leaving the pose must both stop
    // the action and restore the position, or the fighter would stay displaced.
    advance(0.02);  // mid-hop
    bscene::enterBattleStatus({{idAt(2), 0, 20}});
    EXPECT_FALSE(view->battleStatus);
    EXPECT_EQ(movement(1), "wait");
    EXPECT_EQ(view->sprite->position().y, home.y) << "put back at its slot";
    EXPECT_EQ(view->sprite->runningActionCount(), 0u);
    EXPECT_TRUE(at(2)->battleStatus);
    EXPECT_FALSE(view->powerLabel->isVisible()) << "its bar shows its current SP again";
    EXPECT_NEAR(view->powerBar->percent(), view->roleinfo->power, 1e-9);
}

TEST_F(battleScene_linkPreview, aFighterWithLinkHitsThisTurnStaysPosedWithItsOwnSp) {
    // One link hit is enough to pose a fighter that is not in the list.
    at(2)->roleinfo->battleHitCnt = 1;
    at(2)->roleinfo->power = 60;
    bscene::enterBattleStatus({{idAt(1), 10, 35}});
    EXPECT_TRUE(at(2)->battleStatus);
    EXPECT_EQ(at(2)->sprite->runningActionCount(), 0u) << "only the listed fighter hops";
    EXPECT_NEAR(at(2)->powerBar->percent(), 60, 1e-9) << "drawn with its own SP";
    // An empty list ends the preview: fighter 1 leaves the pose, while fighter 2 stays for its
    // link hit.
    bscene::enterBattleStatus({});
    EXPECT_TRUE(at(2)->battleStatus) << "link hits keep it in the pose";
    EXPECT_FALSE(at(1)->battleStatus);
    EXPECT_FALSE(at(11)->battleStatus) << "monsters never pose";
}

}  // namespace
