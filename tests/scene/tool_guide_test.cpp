#include "scene/tool_guide.h"

#include <gtest/gtest.h>

#include "client/globals.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/touch.h"
#include "client/popup.h"
#include "scene/sceneManager.h"
#include "toolFixture.h"

namespace tool = scene::tool;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace sceneManager = scene::sceneManager;
using engine::NodePtr;
using engine::Vec2;

namespace {

class GuideTest : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        ASSERT_TRUE(sceneManager::runningRoot());
    }
    // A button of 100 x 50 on the running root, anchored at its centre.
    static std::shared_ptr<ui::Button> button(Vec2 at) {
        const auto b = ui::Button::create("target");
        b->setContentSize(100, 50);
        b->setAnchorPoint(0.5, 0.5);
        b->setPosition(at);
        b->setTouchEnabled(true);
        sceneManager::runningRoot()->addChild(b);
        return b;
    }
    static ui::Widget* copyIn(const NodePtr& layer) {
        const auto root = std::dynamic_pointer_cast<ui::TouchGroup>(layer)->rootWidget();
        const NodePtr background = root->childByName("guideBackground");
        return background ? ui::asWidget(background->childByName("target")) : nullptr;
    }
};
using toolGuide_button = GuideTest;
using toolGuide_hand = GuideTest;
using toolGuide_clip = GuideTest;

TEST_F(toolGuide_button, coversTheWidgetWithACopyAboveTheRunningRoot) {
    const auto target = button({200, 300});
    const NodePtr layer = tool::addGuideButton(target, [] {});
    ASSERT_TRUE(layer);
    EXPECT_EQ(tool::guideTouch(), layer);
    EXPECT_EQ(layer->parent(), sceneManager::runningRoot()->parent());
    EXPECT_EQ(layer->localZOrder(), 30);
    const auto root = std::dynamic_pointer_cast<ui::TouchGroup>(layer)->rootWidget();
    const auto background =
        std::dynamic_pointer_cast<ui::Layout>(root->childByName("guideBackground"));
    ASSERT_TRUE(background);
    EXPECT_EQ(background->localZOrder(), 31);
    EXPECT_EQ(background->backgroundImage(), "tvUI/bantou01.png");
    EXPECT_EQ(background->backgroundOpacity(), 220);
    EXPECT_TRUE(background->backgroundScale9());
    ui::Widget* copy = copyIn(layer);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, target.get());
    EXPECT_EQ(copy->position().x, 200);
    EXPECT_EQ(copy->position().y, 300);
    EXPECT_EQ(copy->children().size(), 4u);  // the hand
}

TEST_F(toolGuide_button, theCopysTapClosesOnceAndOtherTapsAreSwallowed) {
    const auto target = button({200, 300});
    int realPresses = 0, calls = 0;
    target->addTouchEventListener([&](ui::TouchEvent e, const ui::Touch&) {
        if (e == ui::TouchEvent::releaseUp) ++realPresses;
    });
    const NodePtr layer = tool::addGuideButton(target, [&] { ++calls; });
    ASSERT_TRUE(layer);
    ui::testing::press(Vec2{500, 800});
    ui::testing::release();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(layer->parent());
    ui::Widget* copy = copyIn(layer);
    ASSERT_TRUE(copy);
    // the press alone does nothing
    ui::testing::press(*copy);
    EXPECT_EQ(calls, 0);
    ui::testing::release();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(layer->parent());
    EXPECT_FALSE(tool::guideTouch());
    EXPECT_EQ(realPresses, 0);
    ui::testing::tap(*target);  // the real widget is free again; the guide is not called again
    EXPECT_EQ(realPresses, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(toolGuide_button, anOffScreenWidgetIsTriedEveryHalfSecondUntilInView) {
    const auto target = button({-10, 300});
    int calls = 0;
    EXPECT_FALSE(tool::addGuideButton(target, [&] { ++calls; }));
    EXPECT_FALSE(tool::guideTouch());
    EXPECT_TRUE(tool::guideRetryPending());
    advance(0.51);
    EXPECT_FALSE(tool::guideTouch());
    EXPECT_TRUE(tool::guideRetryPending());
    target->setPosition(120, 300);
    advance(0.5);
    const NodePtr layer = tool::guideTouch();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(tool::guideRetryPending());
    ui::Widget* copy = copyIn(layer);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->position().x, 120);
    ui::testing::tap(*copy);
    EXPECT_EQ(calls, 1);
}

TEST_F(toolGuide_button, aCancelledOrOrphanedRetryNeverShowsAnOverlay) {
    struct Case {
        const char* name;
        bool cancel;  // else the widget leaves the tree
    };
    for (const Case c : {Case{"step ended", true}, Case{"widget gone", false}}) {
        restart();
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        const auto target = button({-10, 300});
        tool::addGuideButton(target, [] {});
        if (c.cancel)
            tool::cancelGuideRetry();
        else
            target->removeFromParent();
        target->setPosition(120, 300);
        advance(2);
        EXPECT_FALSE(tool::guideTouch()) << c.name;
        EXPECT_FALSE(tool::guideRetryPending()) << c.name;
    }
}

TEST_F(toolGuide_hand, placementFollowsTheRotation) {
    struct Case {
        double rotate;
        Vec2 raised;
        Vec2 pressing;
        double rotation;
    };
    for (const Case& c : {Case{45, {30, 120}, {30, 80}, 45}, Case{0, {70, -20}, {70, 20}, 0}}) {
        const NodePtr node = engine::Node::create();
        tool::addGuideHand(node, tool::guideHandParam{50, 50, c.rotate, 2});
        ASSERT_EQ(node->children().size(), 4u);
        const auto& kids = node->children();  // ring 1, ring 2, pressing, raised
        EXPECT_EQ(kids[0]->texture(), "Image/quan01.png");
        EXPECT_EQ(kids[1]->texture(), "Image/quan02.png");
        EXPECT_EQ(kids[2]->texture(), "Image/shouzhi02.png");
        EXPECT_EQ(kids[3]->texture(), "Image/shouzhi01.png");
        for (const NodePtr& kid : kids) {
            EXPECT_EQ(kid->localZOrder(), 1999);
            EXPECT_EQ(kid->opacity(), 0);
            EXPECT_EQ(kid->scaleX(), 2);
        }
        EXPECT_EQ(kids[3]->position().x, c.raised.x) << c.rotate;
        EXPECT_EQ(kids[3]->position().y, c.raised.y) << c.rotate;
        EXPECT_EQ(kids[2]->position().x, c.pressing.x) << c.rotate;
        EXPECT_EQ(kids[2]->position().y, c.pressing.y) << c.rotate;
        EXPECT_EQ(kids[3]->rotation(), c.rotation);
    }
    const NodePtr bare = engine::Node::create();
    tool::addGuideHand(bare, std::nullopt);
    EXPECT_TRUE(bare->children().empty());
}

TEST_F(toolGuide_hand, oneCycleLastsOnePointThreeSeconds) {
    const NodePtr node = engine::Node::create();
    sceneManager::runningRoot()->addChild(node);
    tool::addGuideHand(node, tool::guideHandParam{0, 0, 45, 1});
    const NodePtr pressing = node->children()[2];
    const NodePtr raised = node->children()[3];
    advance(0.25);
    const double midMove = raised->position().y;
    EXPECT_GT(midMove, 30);
    EXPECT_LT(midMove, 70);
    EXPECT_EQ(pressing->opacity(), 0);
    advance(0.5);  // pressed: the raised finger is back at its start, hidden
    EXPECT_EQ(raised->position().y, 70);
    EXPECT_EQ(raised->opacity(), 0);
    EXPECT_EQ(pressing->opacity(), 255);
    advance(0.55);  // 1.3 s: the next cycle begins where the first did
    EXPECT_EQ(pressing->opacity(), 0);
    advance(0.25);
    EXPECT_NEAR(raised->position().y, midMove, 1e-9);
}

TEST_F(toolGuide_clip, holePlacementAdaptsToTheScreenHeight) {
    struct Case {
        const char* name;
        double screenHeight;
        tool::ClipGuideRow row;
        double holeBottom;
        double holeHeight;
    };
    // The overlay places its hole by the clip-guide rule: a screen taller than 960 moves and grows
    // it, a screen of 960 or less leaves it where the row has it.
    const Case cases[] = {
        {"fixed", 1136, {100, 146, 200, 255, 0, 0, 1, ""}, 146, 255},
        {"moved by the whole extra", 1136, {100, 146, 200, 255, 1, 0, 1, ""}, 322, 255},
        {"moved by half the extra", 1136, {100, 146, 200, 525, 2, 0, 1, ""}, 234, 525},
        {"grown by the extra", 1136, {100, 146, 200, 255, 0, 1, 1, ""}, 146, 431},
        {"960 high: moved by nothing", 960, {100, 146, 200, 255, 1, 0, 1, ""}, 146, 255},
        {"960 high: grown by nothing", 960, {100, 146, 200, 255, 0, 1, 1, ""}, 146, 255},
        {"shorter than 960: never moved down", 800, {100, 146, 200, 255, 1, 0, 1, ""}, 146, 255},
        {"shorter than 960: never shrunk", 800, {100, 146, 200, 255, 0, 1, 1, ""}, 146, 255},
    };
    for (const Case& c : cases) {
        // The screen is set before the hub opens, so that its bars stand where that screen has
        // them (the fixture's own set-up opens the hub on the real screen).
        TearDown();
        support::ToolFixture::SetUp();
        screen(c.screenHeight);
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        const NodePtr layer = tool::addClipingNode(c.row, [] {});
        ASSERT_TRUE(layer) << c.name;
        EXPECT_EQ(layer->localZOrder(), 1000);
        EXPECT_EQ(layer->parent(), sceneManager::runningRoot()->parent());
        const auto cover = std::dynamic_pointer_cast<ui::TouchGroup>(layer)->rootWidget()
                               ->children()
                               .front();
        const auto& kids = cover->children();  // darkness, frame
        ASSERT_EQ(kids.size(), 2u) << c.name;
        const auto clip = std::dynamic_pointer_cast<engine::ClippingNode>(kids[0]);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->isInverted());
        EXPECT_EQ(clip->localZOrder(), 1001);
        const engine::Rect hole = clip->stencil()->boundingBox();
        EXPECT_DOUBLE_EQ(hole.x, 100) << c.name;
        EXPECT_DOUBLE_EQ(hole.y, c.holeBottom) << c.name;
        EXPECT_DOUBLE_EQ(hole.width, 200) << c.name;
        EXPECT_DOUBLE_EQ(hole.height, c.holeHeight) << c.name;
        ASSERT_EQ(clip->children().size(), 1u);
        EXPECT_EQ(clip->children()[0]->opacity(), 200);
        const engine::Rect frame = kids[1]->boundingBox();
        EXPECT_EQ(kids[1]->texture(), "tvUI/yindaokuang.png");
        EXPECT_DOUBLE_EQ(frame.x, 95) << c.name;
        EXPECT_DOUBLE_EQ(frame.y, c.holeBottom - 5) << c.name;
        EXPECT_DOUBLE_EQ(frame.width, 210) << c.name;
        EXPECT_DOUBLE_EQ(frame.height, c.holeHeight + 10) << c.name;
    }
}

TEST_F(toolGuide_clip, theFrameBlinks) {
    const NodePtr layer = tool::addClipingNode({100, 100, 200, 200, 0, 0, 1, ""}, [] {});
    const NodePtr frame =
        std::dynamic_pointer_cast<ui::TouchGroup>(layer)->rootWidget()->children().front()
            ->children()[1];
    advance(0.6);
    EXPECT_NEAR(frame->opacity(), 128, 1);
    advance(0.3);
    EXPECT_NEAR(frame->opacity(), 255, 1);
    advance(0.6);
    EXPECT_NEAR(frame->opacity(), 128, 1);
}

TEST_F(toolGuide_clip, thePromptSitsBesideTheHole) {
    const std::string seventeen = "一二三四五六七八九十一二三四五六七";
    const std::string short4 = "点这里吧";
    const double th = ui::naturalTextSize(seventeen, 30).height;
    struct Case {
        const char* name;
        tool::ClipGuideRow row;
        Vec2 at;
        engine::Size area;  // 0 x 0: one line
    };
    const Case cases[] = {
        {"wide, low hole: above", {50, 150, 450, 100, 0, 0, 0, seventeen}, {320, 250 + th / 2},
         {500, 100}},
        {"wide, high hole: below", {50, 300, 450, 100, 0, 0, 0, seventeen}, {320, 300 - th / 2},
         {500, 100}},
        {"narrow hole on the right: left of it", {400, 300, 100, 80, 0, 0, 0, short4},
         {400 - 60, 190}, {}},
        {"narrow hole on the left: right of it", {100, 300, 100, 80, 0, 0, 0, short4},
         {200 + 60, 190}, {}},
        {"narrow hole, long prompt wraps in the room left", {100, 300, 300, 80, 0, 0, 0, seventeen},
         {400 + 120, 190}, {240, 150}},
    };
    for (const Case& c : cases) {
        restart();
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        const NodePtr layer = tool::addClipingNode(c.row, [] {});
        const NodePtr cover =
            std::dynamic_pointer_cast<ui::TouchGroup>(layer)->rootWidget()->children().front();
        const auto label = std::dynamic_pointer_cast<ui::Label>(cover->childByName("prompt"));
        ASSERT_TRUE(label) << c.name;
        EXPECT_EQ(label->localZOrder(), 1003);
        EXPECT_EQ(label->fontSize(), 30);
        EXPECT_EQ(label->fontName(), "Droid Sans Fallback");
        EXPECT_DOUBLE_EQ(label->position().x, c.at.x) << c.name;
        EXPECT_DOUBLE_EQ(label->position().y, c.at.y) << c.name;
        EXPECT_DOUBLE_EQ(label->textAreaSize().width, c.area.width) << c.name;
        EXPECT_DOUBLE_EQ(label->textAreaSize().height, c.area.height) << c.name;
    }
}

TEST_F(toolGuide_clip, aTapAnywhereClosesThenCallsBack) {
    for (const Vec2 at : {Vec2{150, 150}, Vec2{600, 900}}) {  // in the hole, outside it
        for (int chat : {0, 1}) {
            restart();
            sceneManager::change(sceneManager::SceneType::mainScene);
            advance(0.6);
            int calls = 0;
            bool layerGoneFirst = false;
            NodePtr layer;
            layer = tool::addClipingNode({100, 100, 200, 200, 0, 0, chat, "提示"}, [&] {
                ++calls;
                layerGoneFirst = !layer->parent();
            });
            const NodePtr cover =
                std::dynamic_pointer_cast<ui::TouchGroup>(layer)->rootWidget()->children().front();
            EXPECT_EQ(cover->childByName("prompt") != nullptr, chat == 0);
            ui::testing::press(at);
            EXPECT_EQ(calls, 0);
            ui::testing::release();
            EXPECT_EQ(calls, 1) << chat;
            EXPECT_TRUE(layerGoneFirst);
        }
    }
}

}  // namespace
