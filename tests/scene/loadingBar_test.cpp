/*
 * Checks the two progress overlays: the round dial of loadingBar and the older horizontal
 * loadingBar2. In loadingBar the overlay is shared module state: create replaces whatever is
 * shown, and handles, old or new, reach it through the module, as do the free functions
 * serPercent, tips, widget and progress. A loadingBar2 handle carries its own layer, count and
 * labels instead. Most tests hang the overlay on a bare holder node from the fixture, while the
 * touch test needs a running scene. The parameterized suite drives serPercent directly, and the
 * other tests reach the number through update and show.
 */
#include "scene/loadingBar.h"

#include <gtest/gtest.h>

#include <ostream>

#include "client/globals.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/loadingBar2.h"
#include "support/screen.h"
#include "support/world.h"

namespace {

namespace loadingBar = scene::loadingBar;
namespace loadingBar2 = scene::loadingBar2;
namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;

// Holds the helpers that measure the current overlay. They look widgets up in loadingBar::widget()
// on each call, so they follow the latest create, but they need a live overlay: after exit or a
// refused create they must not be used.
class loadingBar_overlay : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        globals::state().DEFAULT_FONT = "Droid Sans Fallback";
        node = Node::create(NodeKind::Node, "holder");
    }
    // Returns the digits only. The percent sign is a child node of the atlas with its own picture,
    // so the text reads "42" and not "42%".
    static std::string number() {
        return loadingBar::widget().at("bg/top/percent")->obj->text();
    }
    // Where the number's anchor is drawn, from the frame's centre.
    static double numberX() {
        const auto& frame = loadingBar::widget().at("bg/top")->obj;
        return support::worldAnchor(*loadingBar::widget().at("bg/top/percent")->obj).x -
               support::worldCentre(*frame).x;
    }
    // Parent for the overlay, made anew for each test and attached to no scene. It is enough for
    // checks on structure and layout, but not for touches.
    NodePtr node;
};

// A null node is a refusal and not an error: create gives back an empty optional and leaves no
// overlay behind. The calls after it check that the module's free functions tolerate that empty
// state.
TEST_F(loadingBar_overlay, withoutANodeNothingIsShownOrAnswered) {
    EXPECT_FALSE(loadingBar::create(12, nullptr).has_value());
    EXPECT_FALSE(loadingBar::this_());
    loadingBar::serPercent(50);  // harmless without an overlay
    loadingBar::exit();
}

TEST_F(loadingBar_overlay, theOverlayTreeAtZ30OverItsNode) {
    // The maximum count is optional. Passing nullopt still builds the whole tree, with the number
    // at "0" and the dial at 0.
    ASSERT_TRUE(loadingBar::create(std::nullopt, node).has_value());
    const NodePtr layer = loadingBar::this_();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->parent(), node.get());
    EXPECT_EQ(layer->localZOrder(), 30);
    const auto* backdrop =
        dynamic_cast<ui::Layout*>(layer->childByName("rootWidget")->childByName("backdrop").get());
    ASSERT_TRUE(backdrop);
    EXPECT_TRUE(backdrop->hasBackgroundColour());
    EXPECT_EQ(backdrop->backgroundColour().r, 42);
    EXPECT_EQ(backdrop->backgroundOpacity(), 255);
    // The backdrop covers the scene opaquely and takes part in touch handling, which matters for
    // the buttons below it.
    EXPECT_TRUE(backdrop->isTouchEnabled());

    const ui::WidgetPtr dial = loadingBar::widget().at("bg")->obj;
    ASSERT_TRUE(dial);
    EXPECT_EQ(dial->texture(), "dispel/loading02.png");
    // Only the height is read from the screen: the vertical centre follows it, while the
    // horizontal centre is expected at the fixed 320.
    const double middle = globals::state().Screen.height / 2;
    // Drawn where the overlay always drew them: the dial on the screen's centre, the progress
    // and the frame on the dial's centre, the tip 138 and the glow 46 below their centres.
    EXPECT_EQ(support::worldCentre(*dial).x, 320);
    EXPECT_EQ(support::worldCentre(*dial).y, middle);
    const auto progress = loadingBar::progress();
    ASSERT_TRUE(progress);
    // The progress is a child of the dial, and the frame with the number lies above both through
    // its local order of 100. Moving the dial therefore moves the whole group.
    EXPECT_EQ(progress->parent(), dial.get());
    EXPECT_EQ(progress->sprite()->texture(), "dispel/loading01.png");
    EXPECT_EQ(progress->type(), platform::engine::ProgressType::radial);
    EXPECT_FALSE(progress->isReverseDirection());
    EXPECT_EQ(progress->percentage(), 0);
    EXPECT_EQ(support::worldCentre(*progress).x, 320);
    EXPECT_EQ(support::worldCentre(*progress).y, middle);
    const ui::WidgetPtr frame = loadingBar::widget().at("bg/top")->obj;
    EXPECT_EQ(frame->texture(), "dispel/loading06.png");
    EXPECT_EQ(frame->localZOrder(), 100);
    EXPECT_EQ(support::worldCentre(*frame).x, 320);
    EXPECT_EQ(support::worldCentre(*frame).y, middle);
    const auto tips = loadingBar::tips();
    EXPECT_EQ(tips->fontSize(), 24);
    EXPECT_EQ(tips->text(), "");
    EXPECT_EQ(support::worldCentre(*tips).x, 320);
    EXPECT_EQ(support::worldCentre(*tips).y, middle - 138);

    const ui::WidgetPtr glow = loadingBar::widget().at("bg/top/img")->obj;
    EXPECT_EQ(glow->texture(), "dispel/loading03.png");
    EXPECT_EQ(support::worldCentre(*glow).y, middle - 46);
    EXPECT_EQ(glow->runningActionCount(), 1u);  // blinking for as long as it lives
    const auto atlas = loadingBar::widget().at("bg/top/percent")->objAs<ui::LabelAtlas>();
    EXPECT_EQ(atlas->charMapFile(), "dispel/loading04.png");
    EXPECT_EQ(atlas->itemWidth(), 32);
    EXPECT_EQ(atlas->itemHeight(), 43);
    EXPECT_EQ(atlas->text(), "0");
    // Anchored at its right edge, so the digits grow to the left and the sign can stand at a fixed
    // spot behind them. It is also why the number has to be shifted when its length changes.
    EXPECT_EQ(atlas->anchorPoint().x, 1);
}

// One percentage given to serPercent and what must be drawn for it. The number and the dial are
// expected separately because only the number is rounded: 99.2 shows "100" while the dial stays at
// 99.2.
struct PercentCase {
    double p;
    const char* number;
    // Offset of the number's right edge from the frame's centre. It depends on the count of
    // digits: 0 for one, 18 for two, 29 for three.
    double x;
    // The dial's percentage, capped at 100 but never rounded.
    double dial;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PercentCase. With it a failing case is reported by its percentage instead of as raw bytes.
void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.p; }

class loadingBar_percent : public loadingBar_overlay,
                           public ::testing::WithParamInterface<PercentCase> {};

TEST_P(loadingBar_percent, numberIsRoundedUpCappedAndKeptCentredWithItsSign) {
    loadingBar::create(100, node);
    loadingBar::serPercent(GetParam().p);
    EXPECT_EQ(number(), GetParam().number);
    EXPECT_EQ(numberX(), GetParam().x);
    EXPECT_EQ(loadingBar::progress()->percentage(), GetParam().dial);
    // The sign stands on the number's right-middle anchor, after the digits.
    const auto atlas = loadingBar::widget().at("bg/top/percent")->obj;
    const NodePtr sign = atlas->childByName("sign");
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->texture(), "dispel/loading05.png");
    EXPECT_EQ(support::worldAnchor(*sign).x, support::worldAnchor(*atlas).x);
    EXPECT_EQ(support::worldAnchor(*sign).y, support::worldAnchor(*atlas).y);
    EXPECT_EQ(sign->anchorPoint().x, 0);
}

// 9.01 is the case where rounding adds a digit: it becomes "10", so the offset must be the 18 of
// two digits and not the 0 of one. 150 checks the cap on the number and on the dial alike.
INSTANTIATE_TEST_SUITE_P(, loadingBar_percent,
                         ::testing::Values(PercentCase{7, "7", 0, 7}, PercentCase{42, "42", 18, 42},
                                           PercentCase{100, "100", 29, 100},
                                           PercentCase{99.2, "100", 29, 99.2},
                                           PercentCase{150, "100", 29, 100},
                                           PercentCase{9.01, "10", 18, 9.01}));

// Eleven of twelve steps are 91.67 percent, rounded up to 92. The twelfth makes the count equal to
// the maximum and fires the callback, and the thirteenth goes beyond it.
TEST_F(loadingBar_overlay, updateCallsOnFullOnceOnTheExactMaximum) {
    int full = 0;
    auto handle = loadingBar::create(12, node, [&] { ++full; });
    for (int i = 1; i <= 11; ++i) handle->update(1);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(number(), "92");
    handle->update(1);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(number(), "100");
    handle->update(1);
    EXPECT_EQ(full, 1) << "past the maximum shows 100 and calls nothing";
    EXPECT_EQ(number(), "100");
}

// The callback depends on equality, not on reaching the maximum: 7 and then 14 step over 10 and
// leave it silent. A caller that waits for it must land on the maximum exactly. show sets count
// and maximum together, so 4 of 4 fires it even after the overshoot.
TEST_F(loadingBar_overlay, countThatJumpsOverTheMaximumNeverCallsOnFull) {
    int full = 0;
    auto handle = loadingBar::create(10, node, [&] { ++full; });
    handle->update(7);
    handle->update(7);
    EXPECT_EQ(full, 0);
    handle->show("x", 3, 4);
    EXPECT_EQ(full, 0);
    handle->show("done", 4, 4);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(loadingBar::tips()->text(), "done");
}

TEST_F(loadingBar_overlay, aSecondCreateLeavesOneOverlay) {
    auto first = loadingBar::create(100, node);
    const NodePtr other = Node::create(NodeKind::Node, "other");
    auto second = loadingBar::create(100, other);
    EXPECT_TRUE(node->children().empty()) << "the first would go on swallowing touches there";
    ASSERT_EQ(other->children().size(), 1u);
    first->setTips("检查更新中...");  // an earlier handle drives the current overlay
    EXPECT_EQ(loadingBar::tips()->text(), "检查更新中...");
    // Changes the maximum of the shared overlay through the earlier handle. The second handle's
    // next update then counts 1 of 4, giving 25 rather than 1 of 100.
    first->setMaxCount(4);
    EXPECT_EQ(number(), "0") << "not redrawn before the next update";
    second->update(1);
    EXPECT_EQ(number(), "25");
    first->hide();
    EXPECT_FALSE(loadingBar::this_()->isVisible());
    // An earlier handle can also take down the overlay that a later create made, so exit must not
    // be called on a stale handle while another user still needs the bar.
    first->exit();
    EXPECT_FALSE(loadingBar::this_());
    EXPECT_TRUE(other->children().empty());
    second->update(1);  // nothing shown: nothing to draw
    EXPECT_FALSE(loadingBar::this_());
}

TEST_F(loadingBar_overlay, itSwallowsTheTouchesOfTheSceneBelow) {
    const NodePtr sceneNode = Node::create(NodeKind::Scene, "scene");
    platform::engine::Director::instance().replaceScene(sceneNode, 0);
    frames(1);
    const auto button = ui::Button::create("below");
    button->setContentSize(100, 100);
    button->setPosition(320, 480);
    button->setTouchEnabled(true);
    int taps = 0;
    button->addTouchEventListener([&](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) ++taps;
    });
    sceneNode->addChild(button);
    // Added after the button to the same running scene, at the button's spot. Zero taps shows that
    // the overlay takes the touch before the button does.
    loadingBar::create(100, sceneNode);
    ui::testing::tap(*button);
    EXPECT_EQ(taps, 0);
}

// Unlike the dial, this bar caps its count before comparing: 2 plus 5 becomes 3 of 3, so a jump
// over the maximum still calls the callback. The label is cut to two decimals, while the bar
// itself keeps the full 33.333... percent.
TEST_F(loadingBar_overlay, theOlderBarShowsItsShareWithTwoDecimals) {
    EXPECT_FALSE(loadingBar2::create(3, std::nullopt, nullptr));
    int full = 0;
    const auto bar = loadingBar2::create(3, std::string("tvUI/bg.png"), node, [&] { ++full; });
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->layer->parent(), node.get());
    EXPECT_EQ(bar->layer->localZOrder(), 30);
    EXPECT_EQ(bar->percent->text(), "0%");
    EXPECT_EQ(bar->text->text(), "Loading");
    EXPECT_EQ(bar->bar->position().x, 320);
    EXPECT_EQ(bar->bar->position().y, 80);
    bar->update(1, std::string("地图"));
    EXPECT_EQ(bar->percent->text(), "33.33%");
    EXPECT_NEAR(bar->bar->percent(), 100.0 / 3, 1e-9);
    bar->update(1);
    EXPECT_EQ(bar->text->text(), "地图") << "the last text stays";
    EXPECT_EQ(full, 0);
    bar->update(5);
    EXPECT_EQ(bar->nowCount, 3) << "capped at the maximum";
    EXPECT_EQ(bar->percent->text(), "100%");
    EXPECT_EQ(full, 1);
    // show replaces both count and maximum, so a full bar can go back to 90 percent. Without a
    // text argument it takes nullopt.
    bar->show(std::nullopt, 9, 10);
    EXPECT_EQ(bar->percent->text(), "90%");
    bar->exit();
    EXPECT_TRUE(node->children().empty());
}

}  // namespace
