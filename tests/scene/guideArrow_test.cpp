// The guide arrow over a running scene: hidden, sliding in, bobbing, and gone on exit.
#include "scene/guideArrow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace {

namespace arrow = scene::guideArrow;
namespace sceneManager = scene::sceneManager;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// Both suite names below are aliases of this one class, so their tests share the helpers while
// still being reported under separate suites.
class ArrowTest : public support::ToolFixture {
protected:
    void runScene() {
        sceneManager::change(sceneManager::SceneType::black);
        advance(0.6);
        ASSERT_TRUE(sceneManager::runningRoot());
    }
    // Looks the node up afresh on each call, so it follows the arrow that is open now and needs
    // one to be open.
    static Vec2 at() { return arrow::widget().at("arrow_bg")->obj->position(); }
};
using guideArrow_motion = ArrowTest;
using guideArrow_life = ArrowTest;

TEST_F(guideArrow_motion, hiddenForAMomentThenSlidesInFromTheLeftAndBobs) {
    runScene();
    // With the offset of 10 and -20 the arrow rests at 330, 460, so the layout's own place is 320,
    // 480.
    const NodePtr root = arrow::create("选择一个主播", 10, -20);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->localZOrder(), arrow::kDepth);
    EXPECT_FALSE(root->isVisible());
    EXPECT_EQ(at().x, 330) << "the layout's place moved by the offset";
    EXPECT_EQ(at().y, 460);
    advance(0.25);
    EXPECT_FALSE(root->isVisible());
    advance(0.1);
    EXPECT_TRUE(root->isVisible());
    EXPECT_LT(at().x, 330 - 300) << "coming in from the left";
    EXPECT_EQ(at().y, 460);
    advance(0.3);
    EXPECT_NEAR(at().x, 330, 1e-6);
    // Then it bobs between its place and 20 below it, a second for each round.
    double low = at().y, high = at().y;
    // The range starts from the resting height and is widened frame by frame. A frame need not
    // land exactly on a turning point, hence the tolerance of 0.5 below, while x must hold still
    // throughout.
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        low = std::min(low, at().y);
        high = std::max(high, at().y);
        EXPECT_NEAR(at().x, 330, 1e-6);
    }
    EXPECT_NEAR(low, 440, 0.5);
    EXPECT_NEAR(high, 460, 0.5);
    support::savePicture(*sceneManager::scene(), "bobbing");
}

TEST_F(guideArrow_life, oneArrowAtATimeNoneWithoutAScene) {
    EXPECT_FALSE(arrow::create("", 0, 0));
    runScene();
    const NodePtr first = arrow::create("", 0, 0);
    // Creating a second arrow detaches the first from the scene, although the test still holds a
    // pointer to it.
    const NodePtr second = arrow::create("", 5, 5);
    EXPECT_FALSE(first->parent());
    EXPECT_TRUE(second->parent());
    arrow::exit();
    EXPECT_FALSE(second->parent());
    EXPECT_FALSE(arrow::this_());
    advance(1);  // the pending entrance does nothing once the arrow is gone
    EXPECT_FALSE(arrow::this_());
}

}  // namespace
