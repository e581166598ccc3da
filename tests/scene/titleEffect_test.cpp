// The celebration title: where the letters and their ghosts stand, how long each letter holds
// and how far it rises, the talent title's higher baseline, and a title that outlives its page.
#include "scene/titleEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/globals.h"
#include "platform/engine/director.h"
#include "toolFixture.h"

namespace {

namespace title = scene::titleEffect;
using platform::engine::Director;
using platform::engine::NodePtr;

// Keeps the title's host node for each test. The title adds its letters, ghosts, trails and
// sparkles as direct children of host, so tests tell them apart by z order alone.
class TitleFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        host = stagedRoot();
    }
    // Keeps the order of children(), so index i of the result can stand for letter or ghost i + 1
    // in the checks below.
    std::vector<NodePtr> atZ(int z) const {
        std::vector<NodePtr> found;
        for (const NodePtr& child : host->children()) {
            if (child->localZOrder() == z) found.push_back(child);
        }
        return found;
    }
    NodePtr host;
};

using titleEffect_letters = TitleFixture;
using titleEffect_lifetime = TitleFixture;

TEST_F(titleEffect_letters, fourLettersFlyInHoldAndRiseByTheirDistanceFromTheMiddle) {
    title::playTextEffect(host, "text/qinmiup0", 4);
    const double y = title::baseline(0);
    const std::vector<NodePtr> letters = atZ(title::kLetterZ);
    const std::vector<NodePtr> ghosts = atZ(title::kGhostZ);
    // These sizes are asserted, not just expected, because the loops below index four entries
    // without any further check.
    ASSERT_EQ(letters.size(), 4u);
    ASSERT_EQ(ghosts.size(), 4u);
    // Letters stand 90 apart and ghosts 150 apart, both centred on x = 320: (185 + 455) / 2 and
    // (95 + 545) / 2.
    const double letterX[] = {185, 275, 365, 455};
    const double ghostX[] = {95, 245, 395, 545};
    // The middle is the second letter, and a ghost's scale is 1 plus its distance from it. Letter
    // 4 is 2 away, so its ghost starts at scale 3.
    const double ghostScale[] = {2, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(letters[i]->texture(), "text/qinmiup0" + std::to_string(i + 1) + ".png");
        EXPECT_DOUBLE_EQ(letters[i]->position().x, letterX[i]);
        EXPECT_DOUBLE_EQ(letters[i]->position().y, y);
        EXPECT_EQ(letters[i]->opacity(), 0);
        EXPECT_DOUBLE_EQ(ghosts[i]->position().x, ghostX[i]);
        EXPECT_EQ(ghosts[i]->opacity(), 200);
        EXPECT_DOUBLE_EQ(ghosts[i]->scaleX(), ghostScale[i]);
    }
    EXPECT_EQ(effects().size(), 1u);

    // Each letter's hold ends when it starts to rise; the ghosts have landed on the letters.
    Director& director = Director::instance();
    // -1 marks a letter that has not risen yet; it is replaced once, by the time of the first
    // frame where the letter's y has left the baseline.
    std::vector<double> riseStart(4, -1);
    bool ghostsLanded = false;
    // The last letter starts to rise at about 0.5 + 2.2 = 2.7 s, so running to 3.5 s leaves its
    // rise time to finish.
    while (director.elapsed() < 3.5) {
        director.step(director.animationInterval());
        if (!ghostsLanded && director.elapsed() >= 0.5) {
            ghostsLanded = true;
            for (int i = 0; i < 4; ++i) EXPECT_FALSE(ghosts[i]->parent()) << "ghost " << i + 1;
        }
        for (int i = 0; i < 4; ++i) {
            if (riseStart[i] < 0 && letters[i]->position().y != y) {
                riseStart[i] = director.elapsed();
            }
        }
    }
    // Each step away from the second letter adds 0.1 s to the hold and takes 40 off the rise:
    // letter 4, two steps away, holds 2.0 + 0.2 s and rises 200 - 80 = 120.
    const double holds[] = {2.1, 2.0, 2.1, 2.2};
    const double rises[] = {160, 200, 160, 120};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        // The first 0.5 s is the flight in. The two-frame tolerance is needed because a rise is
        // only noticed after a whole frame has been stepped.
        EXPECT_NEAR(riseStart[i] - 0.5, holds[i], 2 * director.animationInterval());
        EXPECT_FALSE(letters[i]->parent()) << "gone once risen";
        // The vector still holds the letters after they have left the host, so their last position
        // can be read here.
        EXPECT_DOUBLE_EQ(letters[i]->position().y, y + rises[i]);
    }
}

TEST_F(titleEffect_letters, theTalentTitleStandsHigherByItsOffset) {
    const double plain = title::baseline(0);
    for (const double offset : {0.0, 160.0}) {
        restart();
        // The host must be staged again after restart(), since the old one belongs to the scene of
        // the torn-down platform.
        host = stagedRoot();
        title::playTextEffect(host, "text/tianfutisheng0", 4, offset);
        const std::vector<NodePtr> letters = atZ(title::kLetterZ);
        ASSERT_EQ(letters.size(), 4u);
        for (const NodePtr& letter : letters) {
            EXPECT_DOUBLE_EQ(letter->position().y, plain + offset) << offset;
        }
    }
    // On a 960 high screen the baseline is 300; at 1140 it would be 300 + 180 * 2 / 3 = 420.
    EXPECT_DOUBLE_EQ(plain, 300 + (globals::state().Screen.height - 960) * 2 / 3);
}

TEST_F(titleEffect_lifetime, theTitleRunsToItsEndAfterItsPageClosedAndLeavesNothing) {
    const NodePtr page = platform::engine::Node::create(platform::engine::NodeKind::Node, "page");
    host->addChild(page, 106);
    title::playTextEffect(host, "text/meiliup0", 4);
    // The page is a sibling of the title's sprites, not their parent, so removing it must leave
    // the title running on the host.
    page->removeFromParent();

    int trails = 0;
    int sparkles = 0;
    Director& director = Director::instance();
    while (director.elapsed() < 5) {
        director.step(director.animationInterval());
        for (const NodePtr& child : host->children()) {
            const int z = child->localZOrder();
            // Trails lie on the five z layers just below the letters. Both counters grow once per
            // node per frame, so only their being above zero means anything.
            if (z < title::kLetterZ && z >= title::kLetterZ - 5) ++trails;
            if (z == title::kSparkleZ) ++sparkles;
        }
    }
    EXPECT_GT(trails, 0);
    EXPECT_GT(sparkles, 0);
    EXPECT_TRUE(host->children().empty()) << "letters, ghosts, trails and sparkles are gone";
    EXPECT_EQ(host->runningActionCount(), 0u);
}

}  // namespace
