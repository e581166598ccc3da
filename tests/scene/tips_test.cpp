/*
 * Checks the toast, a layer with a label over a dark strip that fades in, stays a while and
 * removes itself. The fixture enters a black scene and lets its fade end, so the later advance()
 * calls measure time from tips::create(). One toast stands at a time and is reached through
 * this_(), which turns null when the toast has run out or its node is gone.
 */
#include "scene/tips.h"

#include <gtest/gtest.h>

#include "client/globals.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "support/screen.h"

namespace tips = scene::tips;
namespace sceneManager = scene::sceneManager;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

namespace {

class TipsTest : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        // The label takes its font from this setting, and the first test looks for this very name.
        globals::state().DEFAULT_FONT = "Droid Sans Fallback";
        sceneManager::change(sceneManager::SceneType::black);
        advance(0.6);  // the fade into the scene is over
    }
    static std::shared_ptr<ui::Label> label() {
        return std::dynamic_pointer_cast<ui::Label>(tips::content()->childByName("text"));
    }
    static double shownOpacity() { return tips::content()->displayedOpacity(); }
};
using tips_toast = TipsTest;

TEST_F(tips_toast, withoutTextItShowsTheUnknownErrorNearTheBottom) {
    tips::create();
    const NodePtr layer = tips::this_();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(layer->localZOrder(), 131);
    ASSERT_TRUE(label());
    EXPECT_EQ(label()->text(), "未知错误");
    EXPECT_EQ(label()->fontSize(), 35);
    EXPECT_EQ(label()->fontName(), "Droid Sans Fallback");
    // On a screen of 640 by 1136 this is half the width and a seventh of the height, about 162.3
    // up from the bottom.
    EXPECT_EQ(label()->position().x, 320);
    EXPECT_EQ(label()->position().y, 1136.0 / 7);
    const auto background =
        std::dynamic_pointer_cast<ui::ImageView>(tips::content()->childByName("bg"));
    ASSERT_TRUE(background);
    EXPECT_EQ(background->texture(), "tvUI/chunbai.png");
    EXPECT_TRUE(background->scale9());
    EXPECT_EQ(background->opacity(), 100);
    EXPECT_EQ(background->color().r, 0);
    // The strip reaches 20 past the label on the left and right and 5 above and below: a label of
    // 140 by 35 gives 180 by 45.
    EXPECT_EQ(background->contentSize().width, label()->contentSize().width + 40);
    EXPECT_EQ(background->contentSize().height, label()->contentSize().height + 10);
    EXPECT_LT(background->localZOrder(), label()->localZOrder());
}

TEST_F(tips_toast, fadesInFromPointTwoAndIsGoneAtFourAndAHalf) {
    tips::create("saved");
    EXPECT_EQ(shownOpacity(), 0);
    advance(0.19);
    EXPECT_EQ(shownOpacity(), 0);
    advance(0.3);  // 0.49 s: half way in
    EXPECT_GT(shownOpacity(), 0);
    EXPECT_LT(shownOpacity(), 255);
    advance(0.25);  // 0.74 s
    EXPECT_EQ(shownOpacity(), 255);
    advance(3.3);  // 4.04 s: fading out
    EXPECT_LT(shownOpacity(), 255);
    ASSERT_TRUE(tips::this_());
    advance(0.5);  // 4.54 s
    EXPECT_FALSE(tips::this_());
    EXPECT_TRUE(sceneManager::runningRoot()->children().empty());
}

TEST_F(tips_toast, aSecondToastReplacesTheFirstWithItsOwnTimeline) {
    tips::create("first");
    advance(3);
    tips::create("second", nullptr, 28);
    EXPECT_EQ(sceneManager::runningRoot()->children().size(), 1u);
    EXPECT_EQ(label()->text(), "second");
    EXPECT_EQ(label()->fontSize(), 28);
    EXPECT_EQ(shownOpacity(), 0);
    // The first toast would have ended 1.5 s after the second began. At 4.2 s of its own time the
    // second is still up, and at 4.6 s it is gone.
    advance(4.2);  // the first one's timers are gone
    ASSERT_TRUE(tips::this_());
    EXPECT_EQ(label()->text(), "second");
    advance(0.4);
    EXPECT_FALSE(tips::this_());
}

TEST_F(tips_toast, aButtonUnderTheToastStillGetsTaps) {
    const auto button = ui::Button::create("under");
    button->setContentSize(640, 1136);
    button->setAnchorPoint(0, 0);
    button->setTouchEnabled(true);
    int taps = 0;
    button->addTouchEventListener([&](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) ++taps;
    });
    sceneManager::runningRoot()->addChild(button);
    tips::create("over it");
    advance(1);
    // The label lies above the button that fills the screen, so a count of 1 shows that the toast
    // lets the touch through.
    ui::testing::tap(*label());
    EXPECT_EQ(taps, 1);
}

TEST_F(tips_toast, theGivenNodeTakesTheToastAndAFadePendingAfterItWentDoesNothing) {
    auto holder = platform::engine::Node::create(platform::engine::NodeKind::Node, "holder");
    sceneManager::runningRoot()->addChild(holder);
    tips::create("on a node", holder);
    ASSERT_TRUE(tips::this_());
    EXPECT_EQ(tips::this_()->parent(), holder.get());
    holder->removeFromParent();
    // The scene's reference and this one must both go before the node is destroyed. this_() is
    // then null, so tips keeps no owning reference to the layer; the 5 s that follow outlast the
    // toast's whole timeline.
    holder.reset();  // the layer went with its node
    EXPECT_FALSE(tips::this_());
    advance(5);
    EXPECT_FALSE(tips::this_());
}

TEST_F(tips_toast, nothingWithoutARunningScene) {
    sceneManager::reset();
    tips::create("x");
    EXPECT_FALSE(tips::this_());
}

}  // namespace
