// Guided controls on a small screen: locked, pointed at, released, and what a press does.
#include "scene/guide/openFunction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/guide/core.h"
#include "scene/guide/openFunctionFixture.h"
#include "logic/event.h"
#include "logic/shader.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "scene/alert.h"
#include "scene/guideDialogue.h"
#include "scene/tool_guide.h"

namespace {

namespace openFunction = guide::openFunction;
namespace ui = platform::engine::ui;
using openFunction::checkAndShowFunction;
using openFunction::guideOf;
using platform::engine::NodePtr;

constexpr const char* kLevelPrompt = "玩家15级开放该功能";

// Fixture for steps that act on a control passed by the test. Its own table replaces the game's
// rows, so the limits, prompts and links between steps are exactly those listed in SetUp.
class StepsTest : public guidesupport::OpenFunctionTest {
protected:
    void SetUp() override {
        OpenFunctionTest::SetUp();
        // Row 11 is the gate that opens at level 15. Row 502 names 14 as its finishId, so a press
        // alone does not finish it, while 503 has an arrow but no finishId and finishes on its
        // press. Row 20 stays locked until guide 10608 is finished, and 608 asks for level 99, out
        // of reach of the level 5 set below.
        install(Json::array({
            Json{{"id", 11}, {"FunctionId", 1}, {"limitType", 1}, {"limitNum", 15},
                 {"prompt", kLevelPrompt}},
            Json{{"id", 14}, {"limitType", 1}, {"limitNum", 1}},
            Json{{"id", 20}, {"FunctionId", 3}, {"limitType", 6}, {"limitNum", 608}},
            Json{{"id", 501}, {"FunctionId", 2}, {"limitType", 1}, {"limitNum", 1},
                 {"plotId", 28}},
            Json{{"id", 502}, {"limitType", 1}, {"limitNum", 1}, {"arrow", 1}, {"finishId", 14}},
            Json{{"id", 503}, {"limitType", 1}, {"limitNum", 1}, {"arrow", 1}},
            Json{{"id", 608}, {"limitType", 1}, {"limitNum", 99}},
        }));
        // Level 5 meets the rows with limitNum 1 and stays under 15 and 99. Tests of the gate set
        // their own level.
        player(5);
        countEvent("REFRESH_OPEN_FUNCTION");
    }
    // True only while the control has a guide record and all four parts of the hand are alive. One
    // missing part already gives false, so a test that must prove nothing is left behind also
    // counts the control's children.
    static bool handShown(const NodePtr& control) {
        const openFunction::guideRecord* record = guideOf(*control);
        return record && record->open_hand1.lock() && record->open_hand2.lock() &&
               record->open_sprite.lock() && record->open_sprite2.lock();
    }
    static openFunction::checkOptions withImages(std::vector<NodePtr> images) {
        openFunction::checkOptions options;
        options.needShaderList = std::move(images);
        return options;
    }
};
using openFunction_steps = StepsTest;

TEST_F(openFunction_steps, aLockedGateGreysPromptsOnEveryPressAndOpensAtItsLevel) {
    player(14);
    const auto gate = button(11, 320, 480);
    EXPECT_EQ(checkAndShowFunction(11, gate), false);
    ASSERT_TRUE(guideOf(*gate));
    EXPECT_FALSE(guideOf(*gate)->clickEnabled);
    EXPECT_FALSE(gate->isBright());
    // Pressed twice to show that the prompt's listener survives its first use. The box is closed
    // before each press, so the one found afterwards belongs to that press.
    for (int press = 0; press < 2; ++press) {
        scene::alert::exit();
        ui::testing::tap(*gate);
        ASSERT_TRUE(scene::alert::box()) << press;
        EXPECT_EQ(scene::alert::box()->text, kLevelPrompt) << press;
        EXPECT_FALSE(gate->isBright()) << press;
        EXPECT_FALSE(guideOf(*gate)->clickEnabled) << press;
    }
    EXPECT_FALSE(openFunction::isGuideFinished(11));

    player(15);
    // The last prompt is closed here, otherwise the check after the final tap would find the old
    // box.
    scene::alert::exit();
    EXPECT_EQ(checkAndShowFunction(11, gate), true);
    EXPECT_TRUE(gate->isBright());
    EXPECT_TRUE(guideOf(*gate)->clickEnabled);
    EXPECT_FALSE(handShown(gate));
    EXPECT_TRUE(openFunction::isGuideFinished(11)) << "no hand, no finishId: finished on sight";
    // Finishing on sight raises no refresh, unlike finishing by a press.
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 0);
    ui::testing::tap(*gate);
    EXPECT_FALSE(scene::alert::box()) << "the prompt's listener went with the lock";
}

// Greying is read from the shader key here, not from isBright as for a button. The extra images
// are handed over again on the second check, because the list travels with the options of each
// call.
TEST_F(openFunction_steps, aControlThatIsNoButtonGreysByShaderWithItsImages) {
    player(14);
    const auto icon = image(100, 100);
    const auto extra = image(200, 100);
    EXPECT_EQ(checkAndShowFunction(11, icon, withImages({extra})), false);
    EXPECT_EQ(icon->shaderKey(), logic::shader::ShaderPositionTextureGray);
    EXPECT_EQ(extra->shaderKey(), logic::shader::ShaderPositionTextureGray);
    player(15);
    EXPECT_EQ(checkAndShowFunction(11, icon, withImages({extra})), true);
    EXPECT_EQ(icon->shaderKey(), logic::shader::ShaderPositionTextureColor);
    EXPECT_EQ(extra->shaderKey(), logic::shader::ShaderPositionTextureColor);
    EXPECT_TRUE(icon->isTouchEnabled());
}

TEST_F(openFunction_steps, aPointerWaitingForItsGroupStepStaysOpenUntilTheCascade) {
    const auto target = button(502, 320, 480);
    EXPECT_EQ(checkAndShowFunction(502, target), true);
    EXPECT_TRUE(handShown(target));
    EXPECT_TRUE(guideOf(*target)->clickEnabled);

    ui::testing::tap(*target);
    EXPECT_FALSE(handShown(target)) << "the press takes the hand off";
    // The flag outlives the hand: it tells the next check that the pointer was already used, so
    // that check returns nullopt and draws no second hand.
    EXPECT_TRUE(guideOf(*target)->hasHandEffect);
    EXPECT_FALSE(openFunction::isGuideFinished(502));
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 0);
    EXPECT_EQ(checkAndShowFunction(502, target), std::nullopt) << "returns at once";
    EXPECT_FALSE(handShown(target));

    // Step 14 has no arrow and its level is met, so checking it without a control finishes it at
    // once. That in turn marks 502, whose finishId is 14.
    EXPECT_EQ(checkAndShowFunction(14), true);  // the group's goal, reached elsewhere
    EXPECT_TRUE(openFunction::isGuideFinished(502)) << "marked by the cascade";
    EXPECT_EQ(checkAndShowFunction(502, target), true);
    // The first check after the step is finished clears the flag left by the press.
    EXPECT_FALSE(guideOf(*target)->hasHandEffect);
}

TEST_F(openFunction_steps, twoStepsOnOneControlHandTheHandOnInGuideOrder) {
    const auto shared = button(503, 320, 480);
    auto checkBoth = [&] {
        checkAndShowFunction(502, shared);
        checkAndShowFunction(503, shared);
    };
    // Plays the part of a screen that checks its controls again whenever a step changes. The order
    // inside checkBoth matters: 502 comes first and so owns the hand until it is finished.
    const auto screen = logic::event::listen("OPEN_FUNCTION_CHANGE",
                                             [&](const std::vector<Json>&) { checkBoth(); });
    checkBoth();
    EXPECT_TRUE(handShown(shared));
    // Four children are the two hands and two sprites of one pointer. If 503 had drawn its own on
    // top there would be eight.
    EXPECT_EQ(shared->children().size(), 4u) << "one hand, drawn by 502";

    checkAndShowFunction(14);  // finishes 502 by the cascade; the screen checks again
    EXPECT_TRUE(openFunction::isGuideFinished(502));
    EXPECT_FALSE(openFunction::isGuideFinished(503));
    EXPECT_TRUE(handShown(shared)) << "503 draws it again";
    EXPECT_EQ(shared->children().size(), 4u);
    // Step 503 has now been checked twice on the same control, and a single listener shows that a
    // repeated check does not stack them.
    EXPECT_EQ(logic::event::listenerCount("CLICK_OPEN_FUNCTION_503"), 1u);

    ui::testing::tap(*shared);
    EXPECT_TRUE(openFunction::isGuideFinished(503));
    EXPECT_FALSE(handShown(shared));
    EXPECT_EQ(shared->children().size(), 0u);
}

// The step's listener can outlive the control's place on the screen. Completion must therefore not
// depend on the control, whether it is merely detached or already destroyed.
TEST_F(openFunction_steps, aPressAfterTheControlLeftItsScreenCompletesWithoutTouchingIt) {
    struct Case {
        const char* what;
        bool destroyed;
    };
    for (const Case c : {Case{"taken off the tree", false}, Case{"gone", true}}) {
        // The refresh count is compared with 1 in both rounds, which holds only because each round
        // starts from a fresh state.
        restart();
        auto target = button(503, 320, 480);
        checkAndShowFunction(503, target);
        target->removeFromParent();
        if (c.destroyed) target.reset();
        // The event is pushed directly, since a control off the tree cannot stand for a press on
        // the screen.
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_503");
        EXPECT_TRUE(openFunction::isGuideFinished(503)) << c.what;
        EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 1) << c.what;
        if (target) {
            EXPECT_TRUE(handShown(target)) << c.what << ": the hand is left alone";
        }
    }
}

TEST_F(openFunction_steps, aCallbackRaisesTheGuideOverlayWhoseTapUsesTheControl) {
    const auto target = button(503, 320, 480);
    std::vector<std::string> handled;
    openFunction::checkOptions options;
    // The callback takes over the press: it receives the touch event's name and has to push the
    // click event itself, which is what finishes the step.
    options.callback = [&](const std::string& e) {
        handled.push_back(e);
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_503");
    };
    EXPECT_EQ(checkAndShowFunction(503, target, options), true);
    EXPECT_FALSE(handShown(target)) << "the overlay carries the hand";
    EXPECT_TRUE(guideOf(*target)->hasHandEffect);
    const NodePtr overlay = guideOf(*target)->touch.lock();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay, scene::tool::guideTouch());
    const auto root = std::dynamic_pointer_cast<ui::TouchGroup>(overlay)->rootWidget();
    // The overlay carries a copy of the control under the control's own name, and the tap goes to
    // that copy, not to the original.
    const NodePtr copy = root->childByName("guideBackground")->childByName("guided503");
    ASSERT_TRUE(copy);
    ui::testing::tap(*copy);
    EXPECT_EQ(handled, std::vector<std::string>{"releaseUp"});
    // The local overlay pointer still keeps the node alive here, so an empty result means the
    // record dropped its reference, not that the node expired.
    EXPECT_FALSE(guideOf(*target)->touch.lock());
    EXPECT_TRUE(openFunction::isGuideFinished(503));
}

TEST_F(openFunction_steps, removeHandFuncTakesTheOverlayAndTheHandOff) {
    const auto pointed = button(503, 200, 480);
    const auto overlaid = button(502, 400, 480);
    checkAndShowFunction(503, pointed);
    openFunction::checkOptions options;
    // An empty callback is enough to choose the overlay in place of the hand, so the loop below
    // covers both forms of pointer.
    options.callback = [](const std::string&) {};
    checkAndShowFunction(502, overlaid, options);
    ASSERT_TRUE(guideOf(*overlaid)->touch.lock());
    for (const auto& control : {pointed, overlaid}) {
        guideOf(*control)->removeHandFunc();
        EXPECT_FALSE(handShown(control));
        EXPECT_FALSE(guideOf(*control)->touch.lock());
        EXPECT_FALSE(guideOf(*control)->hasHandEffect);
    }
    // The tool may keep its last overlay node, so either no node or a node without a parent counts
    // as taken off.
    EXPECT_FALSE(scene::tool::guideTouch() && scene::tool::guideTouch()->parent());
}

// Row 20 has no prompt, and its locked control disappears instead of turning grey. openFunctionVis
// records that the lock hid it, and opening clears that mark and restores both visibility and
// touch.
TEST_F(openFunction_steps, aLockedSpotlightHidesItsControlUntilItOpens) {
    const auto hidden = image(100, 100);
    hidden->setTouchEnabled(true);
    EXPECT_EQ(checkAndShowFunction(20, hidden), false);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(hidden->isTouchEnabled());
    EXPECT_TRUE(guideOf(*hidden)->openFunctionVis);

    guide::core::finishedGuide(10608);
    EXPECT_EQ(checkAndShowFunction(20, hidden), true);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_TRUE(hidden->isTouchEnabled());
    EXPECT_FALSE(guideOf(*hidden)->openFunctionVis);
    EXPECT_TRUE(openFunction::isGuideFinished(20));
}

TEST_F(openFunction_steps, aDialogueStepShowsItsGroupOnEachCheckAndFinishesAfterTheLastLine) {
    EXPECT_EQ(checkAndShowFunction(501), true);
    EXPECT_EQ(scene::guideDialogue::shownGroup(), 28);
    // Closing the box without its click event leaves the step unfinished, which is why the next
    // check shows the dialogue again.
    scene::guideDialogue::exit();
    EXPECT_EQ(checkAndShowFunction(501), true);
    EXPECT_EQ(scene::guideDialogue::shownGroup(), 28) << "shown again from its first line";
    EXPECT_FALSE(openFunction::isGuideFinished(501));

    scene::guideDialogue::exit();
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_501");  // as the box does after its last line
    EXPECT_TRUE(openFunction::isGuideFinished(501));
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 1);
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_501");
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 1) << "the listener went";
    // A finished step still answers true, but its dialogue stays away.
    EXPECT_EQ(checkAndShowFunction(501), true);
    EXPECT_FALSE(scene::guideDialogue::shownGroup());
}

// Without a row nothing is attached: the result is nullopt and the control gets no guide record,
// so it keeps its look and its own touch handling.
TEST_F(openFunction_steps, idsWithoutARowOrNameLeaveTheControlAlone) {
    const auto untouched = button(0, 320, 480);
    EXPECT_EQ(checkAndShowFunction(4242, untouched), std::nullopt);
    EXPECT_EQ(checkAndShowFunction(openFunction::stepId("NO_SUCH_STEP"), untouched),
              std::nullopt);
    EXPECT_FALSE(guideOf(*untouched));
    EXPECT_TRUE(untouched->isBright());
}

}  // namespace
