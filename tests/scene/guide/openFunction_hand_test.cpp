// The hand on a pointed control: where it starts and presses, how it turns, and its loop.
#include "scene/guide/openFunction.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/guide/openFunctionFixture.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"

namespace {

namespace openFunction = guide::openFunction;
using openFunction::checkAndShowFunction;
using openFunction::guideOf;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// Two rows are enough: step 11 asks for level 15 and stays locked for the player, and step 503
// asks for level 1 and is open with a hand.
class HandTest : public guidesupport::OpenFunctionTest {
protected:
    void SetUp() override {
        OpenFunctionTest::SetUp();
        install(Json::array({
            Json{{"id", 11}, {"FunctionId", 1}, {"limitType", 1}, {"limitNum", 15},
                 {"prompt", "玩家15级开放该功能"}},
            Json{{"id", 503}, {"limitType", 1}, {"limitNum", 1}, {"arrow", 1}},
        }));
        player(5);
    }
    // Gives null once the node is gone, so callers check the result before using it.
    static NodePtr piece(const platform::engine::NodeWeak& weak) { return weak.lock(); }
};
using openFunction_hand = HandTest;
using openFunction_picture = HandTest;

TEST_F(openFunction_hand, startsAndPressesByTheRotationAndLoopsEveryOnePointThreeSeconds) {
    struct Case {
        double rotate;
        Vec2 start;
        Vec2 press;
        double turned;
    };
    const double fx = 10, fy = 5;
    // At 180 degrees the hand starts at (10 - 20, 5 + 70) = (-10, 75) and presses at (-10, 35). At
    // 0 both offsets change sign, giving (30, -65) and (30, -25). Either way it moves 40 towards
    // the target point.
    for (const Case& c : {Case{180, {fx - 20, fy + 70}, {fx - 20, fy + 30}, 180},
                          Case{0, {fx + 20, fy - 70}, {fx + 20, fy - 30}, 0}}) {
        restart();
        const auto target = button(503, 320, 480);
        openFunction::checkOptions options;
        options.fx = fx;
        options.fy = fy;
        options.rotate = c.rotate;
        options.handScale = 1.5;
        ASSERT_EQ(checkAndShowFunction(503, target, options), true);
        const openFunction::guideRecord& record = *guideOf(*target);
        const NodePtr pointing = piece(record.open_hand1), pressing = piece(record.open_hand2);
        const NodePtr ring = piece(record.open_sprite), ring2 = piece(record.open_sprite2);
        // Stops the test before the pointers are used below if a piece was not made.
        ASSERT_TRUE(pointing && pressing && ring && ring2);
        for (const NodePtr& p : {pointing, pressing, ring, ring2}) {
            EXPECT_EQ(p->localZOrder(), 1999);
            EXPECT_EQ(p->scaleX(), 1.5);
        }
        EXPECT_EQ(pointing->position().x, c.start.x) << c.rotate;
        EXPECT_EQ(pointing->position().y, c.start.y) << c.rotate;
        EXPECT_EQ(pressing->position().x, c.press.x) << c.rotate;
        EXPECT_EQ(pressing->position().y, c.press.y) << c.rotate;
        EXPECT_EQ(ring->position().x, fx);
        EXPECT_EQ(ring->position().y, fy);
        EXPECT_EQ(pointing->rotation(), c.turned);
        EXPECT_EQ(pressing->rotation(), c.turned);

        // The pressing hand shows from the press (0.5 s) to the loop's end (1.3 s), each loop.
        std::vector<double> shown;
        double elapsed = 0;
        // These are times since the hand appeared, and advance takes the step between them: 0.4,
        // 0.2, 0.65 and so on. The second loop starts at 1.3 and presses at 1.8, so 1.4 finds the
        // pressing hand hidden and 1.95 finds it shown.
        for (double at : {0.4, 0.6, 1.25, 1.4, 1.95}) {
            advance(at - elapsed);
            elapsed = at;
            shown.push_back(pressing->opacity());
        }
        EXPECT_EQ(shown, (std::vector<double>{0, 255, 255, 0, 255})) << c.rotate;
    }
}

TEST_F(openFunction_picture, aGreyedGateAndAPointedButton) {
    // One level below the 15 that step 11 asks for, so the gate turns grey.
    player(14);
    const auto gate = button(11, 200, 480);
    const auto pointed = button(503, 440, 480);
    checkAndShowFunction(11, gate);
    checkAndShowFunction(503, pointed);
    // The press comes at 0.5 s, so after 0.6 s the picture shows the pressing hand.
    advance(0.6);
    EXPECT_FALSE(gate->isBright());
    EXPECT_TRUE(guideOf(*pointed)->open_hand1.lock());
    support::savePicture(*scene::sceneManager::runningRoot()->parent(), "screen");
}

}  // namespace
