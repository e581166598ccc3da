/*
 * Checks the waiting spinner that loadingMin lays over the running scene and that closes by event,
 * by timeout or with its scene. Closing events go through logic::event, and a plain
 * LOADINGMIN_CHANGE is held back until the spinner has been up for 0.5 s. There is one spinner at
 * a time: create replaces the shown one together with its listeners, timers and popup entry. The
 * tests move time by hand with advance, so the order and the sums of those steps decide what each
 * check sees.
 */
#include "scene/loadingMin.h"

#include <gtest/gtest.h>

#include "client/globals.h"
#include "logic/event.h"
#include "platform/engine/armature.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "scene/tool.h"
#include "scene/sceneManager.h"
#include "support/screen.h"

namespace loadingMin = scene::loadingMin;
namespace event = logic::event;
namespace sceneManager = scene::sceneManager;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

namespace {

// Starts each test with the spinner installed and serverScene as the current scene, since create
// opens nothing without one.
class LoadingMinTest : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        loadingMin::install();
        sceneManager::change(sceneManager::SceneType::serverScene);
    }
    void TearDown() override {
        // The opener is kept by logic::event, outside the fixture. Clearing it keeps a later
        // listen call from opening a spinner on a platform that is gone.
        event::setSpinnerOpener(nullptr);
        FreshPlatform::TearDown();
    }
};
using loadingMin_spinner = LoadingMinTest;

TEST_F(loadingMin_spinner, closesByEventAfterTheMinimumOrAtOnce) {
    struct Case {
        const char* what;
        // Below 0.5 a plain change has to wait for the rest of the minimum; above it, the change
        // closes at once.
        double openFor;  // seconds before the closing event
        std::function<void()> close;
        // Zero means that the spinner must be gone right after the event, with no time passed in
        // between.
        double stillShownFor;  // seconds after the event during which it stays
    };
    // The event's argument chooses the case: true skips the minimum, while false behaves like no
    // argument. LOADINGMIN_CHANGE_NOW skips it without any argument.
    const std::vector<Case> cases = {
        {"change at 0.2 s", 0.2, [] { event::pushEvent("LOADINGMIN_CHANGE"); }, 0.25},
        {"change at 0.7 s", 0.7, [] { event::pushEvent("LOADINGMIN_CHANGE"); }, 0},
        {"change with true", 0.1, [] { event::pushEvent("LOADINGMIN_CHANGE", {true}); }, 0},
        {"change with false", 0.1, [] { event::pushEvent("LOADINGMIN_CHANGE", {false}); }, 0.35},
        {"change now", 0.1, [] { event::pushEvent("LOADINGMIN_CHANGE_NOW"); }, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadingMin::create()) << c.what;
        advance(c.openFor);
        ASSERT_TRUE(loadingMin::shown()) << c.what;
        c.close();
        if (c.stillShownFor > 0) {
            advance(c.stillShownFor);
            EXPECT_TRUE(loadingMin::shown()) << c.what;
            // Steps to 0.52 s after opening, just past the minimum. For the first case that is 0.2
            // + 0.25 = 0.45 s, still shown, and then 0.07 s more.
            advance(0.5 - c.openFor - c.stillShownFor + 0.02);
        }
        EXPECT_FALSE(loadingMin::shown()) << c.what;
        // No listener of the spinner remains; later closing events do nothing.
        EXPECT_EQ(event::listenerCount("LOADINGMIN_CHANGE"), 0u) << c.what;
        EXPECT_EQ(event::listenerCount("LOADINGMIN_CHANGE_NOW"), 0u) << c.what;
        event::pushEvent("LOADINGMIN_CHANGE_NOW");
        advance(1);
    }
}

// With no closing event the spinner gives up by itself: still there at 4.9 s, gone at 5.1 s.
TEST_F(loadingMin_spinner, closesByItselfAfterFiveSeconds) {
    loadingMin::create();
    advance(4.9);
    EXPECT_TRUE(loadingMin::shown());
    advance(0.2);
    EXPECT_FALSE(loadingMin::shown());
}

// The second spinner opens at 3 s and must last until 8 s. The check at 7.5 s would fail if the
// first one's timeout at 5 s were still running, and the one at 8.1 s shows that the new timeout
// works.
TEST_F(loadingMin_spinner, reopeningReplacesItWithAFullBudget) {
    loadingMin::create();
    advance(3);
    loadingMin::create(true);
    ASSERT_TRUE(loadingMin::this_()->childByName("rootWidget")->childByName("reconnect"));
    // A count of 2 would mean that the replaced spinner had left its listener behind.
    EXPECT_EQ(event::listenerCount("LOADINGMIN_CHANGE"), 1u);
    advance(4.5);
    EXPECT_TRUE(loadingMin::shown());
    advance(0.6);
    EXPECT_FALSE(loadingMin::shown());
}

TEST_F(loadingMin_spinner, reopeningKeepsOnePopupEntryOnTheScene) {
    for (int i = 0; i < 3; ++i) loadingMin::create();
    // The scene keeps a list of its popups, each with a weak reference to the attached node.
    // Reopening must replace the entry instead of adding one per create.
    const auto& popups = sceneManager::Scene(sceneManager::SceneType::serverScene)->subScene;
    ASSERT_TRUE(popups);
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_EQ((*popups)[0].attached.lock()->name(), "loadingMin");
    std::size_t spinners = 0;  // the older spinners left; the screen's own layout stays
    for (const auto& child : sceneManager::runningRoot()->children()) {
        spinners += child->name() == "loadingMin";
    }
    EXPECT_EQ(spinners, 1u);
    EXPECT_EQ(sceneManager::runningRoot()->childByName("loadingMin")->localZOrder(), 31);
}

TEST_F(loadingMin_spinner, pendingCloseDoesNotTakeDownANewSpinner) {
    loadingMin::create();
    advance(0.1);
    event::pushEvent("LOADINGMIN_CHANGE");  // would close at 0.5 s
    loadingMin::create();
    // This is 0.7 s after the first spinner opened and 0.6 s after the second. Both minimums are
    // over, so the earlier close was neither left running nor handed on to the new spinner.
    advance(0.6);
    EXPECT_TRUE(loadingMin::shown());
}

// A refused create must return before it registers anything, or its listeners would stay without a
// spinner to close.
TEST_F(loadingMin_spinner, opensOnlyWhileASceneRuns) {
    sceneManager::reset();
    EXPECT_FALSE(loadingMin::create());
    EXPECT_FALSE(loadingMin::shown());
    EXPECT_FALSE(event::hasList("LOADINGMIN_CHANGE"));
}

TEST_F(loadingMin_spinner, simpleUserInfoOpensItAndItsPushClosesIt) {
    // Optional, so that a listener that never ran (empty) differs from one that ran and found the
    // spinner closed (false).
    std::optional<bool> shownToListener;
    auto listener = event::makeListener(
        [&](const std::vector<Json>&) { shownToListener = loadingMin::shown(); });
    // Merely listening for this event opens the spinner, without the reconnect label. The caller
    // does not call create.
    event::listen("simple_user_info", listener);
    EXPECT_TRUE(loadingMin::shown());
    EXPECT_FALSE(loadingMin::this_()->childByName("rootWidget")->childByName("reconnect"));
    advance(0.1);
    event::pushEvent("simple_user_info", {Json{{"charId", 9}}});
    EXPECT_FALSE(loadingMin::shown());  // at once, without the minimum
    EXPECT_EQ(shownToListener, false) << "closed before the listeners run";

    event::listen("simple_user_info", listener);  // already listening: opens again
    EXPECT_TRUE(loadingMin::shown());
}

// Changing the scene does not take the spinner down at once, because the old scene lives on during
// the fade. By then the spinner is past its minimum, so nothing delays the close when the scene
// ends.
TEST_F(loadingMin_spinner, closesWithItsScene) {
    loadingMin::create();
    advance(1);
    sceneManager::change(sceneManager::SceneType::mainScene);
    EXPECT_TRUE(loadingMin::shown());  // the old scene ends with the fade
    advance(0.6);
    EXPECT_FALSE(loadingMin::shown());
    EXPECT_FALSE(loadingMin::this_());
}

// The scene ends 0.2 s after the spinner opened: its exit leaves a close pending for the rest of
// the minimum, which finds the layer gone with the scene and only forgets the spinner.
TEST_F(loadingMin_spinner, aClosePendingWhenTheSceneWentOnlyForgetsIt) {
    // Lets the scene change made in SetUp run out first, so that the change below starts from a
    // settled scene.
    advance(0.6);
    loadingMin::create();
    advance(0.1);
    sceneManager::change(sceneManager::SceneType::mainScene);
    // Together with the 0.1 s before the change this is 0.62 s after opening, past the 0.5 s
    // minimum at which the pending close fires.
    advance(0.52);  // the old scene has exited; the pending close has fired
    EXPECT_FALSE(loadingMin::shown());
    EXPECT_FALSE(loadingMin::this_());
    EXPECT_EQ(event::listenerCount("LOADINGMIN_CHANGE"), 0u);
}

TEST_F(loadingMin_spinner, dimsTheScreenAndPlaysTheSmallAnimationAtItsCentre) {
    scene::tool::loadAnim("loadingmini2", 1);
    const NodePtr layer = loadingMin::create(true);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(layer->localZOrder(), 31);
    const NodePtr root = layer->childByName("rootWidget");
    const auto* dimmer = dynamic_cast<ui::ImageView*>(root->childByName("bg").get());
    ASSERT_TRUE(dimmer);
    EXPECT_EQ(dimmer->texture(), "tvUI/chunbai.png");
    EXPECT_TRUE(dimmer->scale9());
    EXPECT_EQ(dimmer->opacity(), 200);
    EXPECT_EQ(dimmer->color().g, 0);
    // With its anchor at the left edge and this size, the dimmer covers the 640 by 1136 screen,
    // whose centre (320, 568) is where the animation must stand.
    EXPECT_EQ(dimmer->contentSize().width, 640);
    EXPECT_EQ(dimmer->contentSize().height, 1136);
    EXPECT_EQ(dimmer->anchorPoint().x, 0);
    const platform::engine::Armature* armature = nullptr;
    // The armature hangs directly on the layer and not under rootWidget, so it is searched for by
    // type among the layer's children.
    for (const NodePtr& child : layer->children()) {
        if (auto* found = dynamic_cast<platform::engine::Armature*>(child.get())) armature = found;
    }
    ASSERT_TRUE(armature);
    EXPECT_EQ(armature->armatureName(), "loadingmini2");
    EXPECT_EQ(armature->getAnimation().currentMovementID(), "loading");
    EXPECT_EQ(armature->position().x, 320);
    EXPECT_EQ(armature->position().y, 568);
    const auto* label = dynamic_cast<ui::Label*>(root->childByName("reconnect").get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "重连中...");
    EXPECT_EQ(label->fontSize(), 32);
    // The label stands 150 to the right of the animation, at the same height.
    EXPECT_EQ(label->position().x, 470);
    EXPECT_EQ(label->position().y, 568);
}

TEST_F(loadingMin_spinner, swallowsTouchesBelowAndLiesUnderAMessageBox) {
    advance(0.6);
    // Builds a button that counts completed taps into the caller's variable. The listener keeps a
    // reference, so the counter must outlive every tap.
    auto tappable = [](const std::string& name, int& taps) {
        const auto button = ui::Button::create(name);
        button->setContentSize(200, 200);
        button->setPosition(320, 480);
        button->setAnchorPoint(0.5, 0.5);
        button->setTouchEnabled(true);
        button->addTouchEventListener([&taps](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) ++taps;
        });
        return button;
    };
    int below = 0;
    int above = 0;
    const auto under = tappable("under", below);
    // Order 30 puts this button right below the spinner's 31, and the box at 32 goes right above
    // it. Both buttons share one position, so a tap at that point is decided by order alone.
    sceneManager::runningRoot()->addChild(under, 30);
    loadingMin::create();
    ui::testing::tap(*under);
    EXPECT_EQ(below, 0);
    const auto box = ui::TouchGroup::create("box");
    box->addWidget(tappable("ok", above));
    sceneManager::runningRoot()->addChild(box, 32);
    // Aims at the lower button again, but the touch now lands on the box's button first: that one
    // counts 1 and the lower one stays at 0.
    ui::testing::tap(*under);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

}  // namespace
