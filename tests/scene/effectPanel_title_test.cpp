/*
 * Drives the effect panel by stepping its clock and samples its nodes between the steps: title
 * pieces that spin in and spread out, a badge that flips, and materials that fly in. A test fills
 * effectPanel::input() before it calls create with a variant number and a callback that raises
 * calls. A tap or the end of the flight closes the panel, and calls then shows how often the
 * callback ran.
 */
#include <gtest/gtest.h>

#include "effectPanelFixture.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"

namespace effectPanel = scene::effectPanel;
namespace engine = platform::engine;
using engine::NodePtr;

namespace {

using effectPanel_title = support::EffectPanelFixture;
using effectPanel_flip = support::EffectPanelFixture;
using effectPanel_materials = support::EffectPanelFixture;

TEST_F(effectPanel_title, qualitySixPiecesStartApartAndMoveTogether) {
    effectPanel::input().badgeTmpId = 10;
    ASSERT_TRUE(effectPanel::create(1, counter()));
    until([] { return onStage("title1") != nullptr; });
    std::vector<NodePtr> pieces;
    for (int i = 1; i <= 5; ++i) pieces.push_back(onStage("title" + std::to_string(i)));
    for (const NodePtr& piece : pieces) ASSERT_TRUE(piece);
    EXPECT_EQ(pieces[0]->texture(), "text/6star01.png");
    // each starts 0.5 s after the one before
    for (int i = 0; i < 5; ++i) {
        // The first 0.05 s puts the clock just past the start of the first piece, and steps of 0.5
        // s keep that offset: samples fall at 0.05, 0.55, up to 2.05 s, each 0.45 s before the
        // next piece is due.
        advance(i == 0 ? 0.05 : 0.5);
        EXPECT_GT(pieces[i]->opacity(), 0) << i;
        if (i < 4) {
            EXPECT_EQ(pieces[i + 1]->opacity(), 0) << i;
        }
    }
    // 2.3 s after the first started: every spin is over (five whole turns), none has moved yet
    advance(2.3 - 2.05 - 0.02);
    for (const NodePtr& piece : pieces) {
        EXPECT_EQ(piece->position().x, 200);
        EXPECT_EQ(piece->position().y, 500);
    }
    EXPECT_EQ(pieces[0]->rotation(), 360);
    advance(0.1);
    // Index 2 is left out because the middle piece's final place is x 200, where it already
    // stands, so it would fail this check.
    for (int i : {0, 1, 3, 4}) EXPECT_NE(pieces[i]->position().x, 200) << i;  // all on their way
    advance(0.5);
    // Places lie 125 apart and centre on x 200, so five pieces run from 200 - 250 = -50 to 450.
    const double places[] = {-50, 75, 200, 325, 450};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(pieces[i]->position().x, places[i]) << i;
        EXPECT_DOUBLE_EQ(pieces[i]->position().y, 500) << i;
        EXPECT_EQ(pieces[i]->localZOrder(), 51 + i);
    }
}

TEST_F(effectPanel_title, qualityTwoPiecesFadeInTogether) {
    effectPanel::input().badgeTmpId = 16;
    ASSERT_TRUE(effectPanel::create(1, counter()));
    until([] { return onStage("title1") != nullptr; });
    EXPECT_FALSE(onStage("title4"));
    advance(0.1);
    const double first = onStage("title1")->opacity();
    EXPECT_GT(first, 0);
    for (const char* name : {"title2", "title3"}) EXPECT_EQ(onStage(name)->opacity(), first);
    advance(0.8);
    const double places[] = {75, 200, 325};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(onStage("title" + std::to_string(i + 1))->position().x, places[i]);
}

TEST_F(effectPanel_title, hiddenTitleLeavesOutTheTitleAndTheSpeech) {
    effectPanel::input().badgeTmpId = 16;
    ASSERT_TRUE(effectPanel::create(1, counter(), {}, true));
    until([] { return onStage("badge") != nullptr; });
    EXPECT_FALSE(onStage("title1"));
    EXPECT_FALSE(onStage("speech"));
    effectPanel::exit();
    ASSERT_TRUE(effectPanel::create(1, counter()));
    until([] { return onStage("badge") != nullptr; });
    ASSERT_TRUE(onStage("speech"));
    EXPECT_EQ(onStage("speech")->childByName("text")->text().rfind("火灵5", 0), 0u);
}

TEST_F(effectPanel_flip, theSixStepsOfTheSpin) {
    // At 0.0125 s a frame each end time below is a whole number of frames (0.1625 is 13, 0.5375 is
    // 43), so a step can be caught on its last frame.
    engine::Director::instance().setAnimationInterval(0.0125);
    effectPanel::input().badgeTmpId = 16;
    effectPanel::input().materialList = {};
    ASSERT_TRUE(effectPanel::create(2, counter()));
    const NodePtr badge = onStage("badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->texture(), "Image/icon_npc_016.png");
    const double ends[] = {0.1625, 0.2625, 0.325, 0.375, 0.4375, 0.5375};
    const double widths[] = {-0.2, 0.4, -0.6, 0.8, -1, 1};
    double now = 0;
    for (int k = 0; k < 6; ++k) {
        // Stops one frame short, where the width must not be reached yet, then takes that frame.
        // For k = 0 this is 0.15 s and then 0.0125 s.
        advance(ends[k] - now - 0.0125);
        EXPECT_NE(badge->scaleX(), widths[k]) << k;
        advance(0.0125);
        now = ends[k];
        EXPECT_NEAR(badge->scaleX(), widths[k], 1e-9) << k;
        EXPECT_NEAR(badge->scaleY(), 1, 1e-9) << k;
    }
}

TEST_F(effectPanel_materials, fiveStartApartFromBothSides) {
    effectPanel::input().badgeTmpId = 16;
    // Ids 1 and 2 occur twice, yet each entry gets its own node, named by its place in the list
    // and not by its id.
    effectPanel::input().materialList = {1, 2, 3, 1, 2};
    ASSERT_TRUE(effectPanel::create(2, counter()));
    until([] { return onStage("material1") != nullptr; });
    EXPECT_TRUE(effectPanel::tapGateOpen());
    const double starts[] = {-320, -220, 500, 600, 700};
    for (int i = 0; i < 5; ++i) {
        const NodePtr m = onStage("material" + std::to_string(i + 1));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->position().x, starts[i]) << i;
        EXPECT_EQ(m->position().y, -600) << i;
        EXPECT_EQ(m->localZOrder(), 2);
    }
    const auto system = std::dynamic_pointer_cast<engine::ParticleSystem>(onStage("material1"));
    ASSERT_TRUE(system);
    EXPECT_NEAR(system->startColor().r, 215 / 255.0, 1e-9);  // faction 2
    EXPECT_EQ(system->children().front()->texture(), "Image/icon_circle_001.png");
    for (int i = 0; i < 5; ++i) {
        // Samples fall at 0.1, 0.3, up to 0.9 s. A material leaves every 0.2 s, so each is seen
        // after its own start and before the next one's.
        advance(i == 0 ? 0.1 : 0.2);
        EXPECT_NE(onStage("material" + std::to_string(i + 1))->position().y, -600) << i;
        if (i < 4) {
            EXPECT_EQ(onStage("material" + std::to_string(i + 2))->position().y, -600) << i;
        }
    }
}

TEST_F(effectPanel_materials, aTapDuringTheFlightClosesOnceAndNothingFollows) {
    effectPanel::input().badgeTmpId = 16;
    effectPanel::input().materialList = {1, 2, 3};
    ASSERT_TRUE(effectPanel::create(2, counter()));
    until([] { return onStage("material1") != nullptr; });
    advance(0.3);
    tapPanel();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(effectPanel::layer());
    // Runs well past the end of the flight, whose own close would raise calls to 2 if the tap had
    // not cancelled it.
    advance(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(effectPanel_materials, theFlightEndsThePanelByItself) {
    effectPanel::input().badgeTmpId = 16;
    effectPanel::input().materialList = {1, 2};
    ASSERT_TRUE(effectPanel::create(5, counter()));
    until([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(effectPanel::layer());
    advance(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(effectPanel_materials, anEmptyListWaitsForTheTap) {
    for (int variant : {2, 5}) {
        // Both rounds share calls, so it starts again at 0. The tap that ends the first round also
        // clears the layer for variant 5.
        calls = 0;
        effectPanel::input().badgeTmpId = 16;
        effectPanel::input().materialList = {};
        ASSERT_TRUE(effectPanel::create(variant, counter()));
        advance(10);
        EXPECT_TRUE(effectPanel::layer()) << variant;
        EXPECT_TRUE(effectPanel::tapGateOpen()) << variant;
        EXPECT_EQ(calls, 0);
        tapPanel();
        EXPECT_EQ(calls, 1) << variant;
        EXPECT_FALSE(effectPanel::layer());
    }
}

}  // namespace
