#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/widget.h"
#include "platform/host/host.h"
#include "scene/tool.h"
#include "support/screen.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;
using platform::engine::Vec2;
namespace Effect = scene::tool::Effect;
using tool::effectParam;

namespace {

// A free node on a plain parent, and a widget placed by its margins in a relative layout.
class tool_motion : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        parent = Node::create(NodeKind::Node, "parent");
        node = Node::create(NodeKind::Sprite, "node");
        parent->addChild(node);
        layout = ui::Layout::create("layout");
        layout->setContentSize(640, 960);
        layout->setLayoutType(ui::LayoutType::relative);
        placed = ui::Widget::create(NodeKind::ImageView, "placed");
        placed->setContentSize(100, 100);
        place(ui::Align::parentTopLeft, {10, 20, 0, 0});
        layout->addChild(placed);
        layout->doLayout();
    }
    void place(ui::Align align, ui::Margin margin) {
        ui::LayoutParameter parameter;
        parameter.align = align;
        parameter.margin = margin;
        placed->setLayoutParameter(parameter);
    }
    NodePtr parent;
    NodePtr node;
    std::shared_ptr<ui::Layout> layout;
    ui::WidgetPtr placed;
};

TEST_F(tool_motion, aMarginMoveStepsEveryThirtiethAndCallsBackWithoutArguments) {
    const Vec2 start = placed->position();
    effectParam p;
    p.time = 0.3;
    p.x = start.x + 50;
    p.y = start.y + 50;
    int called = 0;
    const auto action = tool::createEffect(Effect::move, p, placed,
                                           [&](const NodePtr& target, platform::engine::Action* a) {
                                               ++called;
                                               EXPECT_EQ(target, nullptr);
                                               EXPECT_EQ(a, nullptr);
                                           });
    EXPECT_EQ(action, nullptr);
    EXPECT_EQ(*p.x, 50) << "the record holds the offsets";
    EXPECT_EQ(*p.y, 50);
    EXPECT_EQ(placed->position().x, start.x) << "the first step is at once, at the start";
    // Sampled every frame, the place changes only every other frame: a step per 0.03 s.
    std::vector<double> xs;
    const double started = platform::host::C_CLOCK();
    while (platform::host::C_CLOCK() - started < 0.28) {
        frames(1);
        if (xs.empty() || xs.back() != placed->position().x) xs.push_back(placed->position().x);
    }
    EXPECT_GE(xs.size(), 7u);
    EXPECT_LE(xs.size(), 10u);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_EQ(called, 0);
    advance(0.1);
    EXPECT_EQ(called, 1);
    // Left-aligned goes right, top-aligned goes down; both margins of each axis moved.
    EXPECT_EQ(placed->position().x, start.x + 50);
    EXPECT_EQ(placed->position().y, start.y - 50);
    EXPECT_EQ(placed->layoutParameter().margin.left, 60);
    EXPECT_EQ(placed->layoutParameter().margin.right, 50);
    EXPECT_EQ(placed->layoutParameter().margin.top, 70);
    EXPECT_EQ(placed->layoutParameter().margin.bottom, 50);
}

TEST_F(tool_motion, aMarginMoveDiesWithItsWidget) {
    effectParam p;
    p.time = 0.3;
    p.x = 50;
    p.y = 0;
    p.abs = true;
    int called = 0;
    tool::createEffect(Effect::move, p, placed, [&](const NodePtr&, platform::engine::Action*) {
        ++called;
    });
    advance(0.1);
    placed->removeFromParent();
    advance(0.5);
    EXPECT_EQ(called, 0);
}

TEST_F(tool_motion, positionRecordsRestoreMarginsOrPositions) {
    const auto record = tool::getPosition(placed);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type, tool::PositionType::relative);
    EXPECT_EQ(record->left, 10);
    EXPECT_EQ(record->top, 20);
    EXPECT_EQ(record->align, ui::Align::parentTopLeft);
    const Vec2 before = placed->position();
    tool::setPosition(placed, *record, {10, 10});
    EXPECT_EQ(placed->position().x, before.x + 10);
    EXPECT_EQ(placed->position().y, before.y + 10) << "a positive y raises a top-aligned widget";

    tool::setPosition(placed, *record, {0, 30}, true);
    EXPECT_EQ(placed->position().y, before.y + 10) << "noParent leaves the layout pass";
    EXPECT_EQ(placed->layoutParameter().margin.top, -10);

    node->setPosition(5, 6);
    const auto free = tool::getPosition(node);
    EXPECT_EQ(free->type, tool::PositionType::absolute);
    tool::setPosition(node, *free, {1, 2});
    EXPECT_EQ(node->position().x, 6);
    EXPECT_EQ(node->position().y, 8);
    EXPECT_FALSE(tool::getPosition(nullptr));
}

TEST_F(tool_motion, theEntranceJumpsByItsDiffAndSlidesBack) {
    node->setPosition(200, 300);
    int done = 0;
    tool::createEnterEffect(node, {-400, 0}, 0.3, [&] { ++done; });
    EXPECT_EQ(node->position().x, -200);
    advance(0.25);
    EXPECT_LT(node->position().x, 200);
    EXPECT_EQ(done, 0);
    advance(0.05);  // 0.28 s of move from the next frame
    EXPECT_EQ(node->position().x, 200);
    EXPECT_EQ(done, 1);

    tool::createEnterEffect(node, {-400, 0}, 0.3, [&] { ++done; }, false, 3);
    EXPECT_EQ(node->position().x, 200) << "an unknown finishing touch does nothing at all";
    advance(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(tool_motion, aDroppingEntranceHopsRightThenRests) {
    node->setPosition(200, 300);
    int done = 0;
    tool::createEnterEffect(node, {-400, 0}, 0.3, [&] { ++done; }, false,
                            tool::EnterAddEffect::drop);
    advance(0.22);
    EXPECT_NEAR(node->position().x, 200, 1) << "back in 0.2 s";
    EXPECT_EQ(done, 0);
    double farthest = 200;
    for (int i = 0; i < 12; ++i) {
        frames(1);
        farthest = std::max(farthest, node->position().x);
        EXPECT_DOUBLE_EQ(node->position().y, 300);
    }
    EXPECT_GT(farthest, 205);
    EXPECT_LT(farthest, 220);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->position().x, 200);
}

TEST_F(tool_motion, aShakingEntranceNodsAndSettles) {
    node->setPosition(200, 300);
    int done = 0;
    tool::createEnterEffect(node, {0, -100}, 0.2, [&] { ++done; }, false,
                            tool::EnterAddEffect::shake);
    double highest = 300;
    double turned = 0;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        highest = std::max(highest, node->position().y);
        turned = std::max(turned, node->rotation());
    }
    EXPECT_NEAR(highest, 304, 1e-6) << "the nod rises 4 px";
    EXPECT_NEAR(turned, 5, 1e-6);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(node->position().y, 300, 1e-9);
    EXPECT_EQ(node->rotation(), 0);
}

TEST_F(tool_motion, theExitSlidesOutAndIsPutBackWithRecovery) {
    node->setPosition(200, 300);
    int done = 0;
    tool::createExitEffect(node, {-640, 0}, 0.3, true, [&] {
        ++done;
        EXPECT_EQ(node->position().x, 200) << "back before the callback";
    });
    advance(0.2);
    EXPECT_LT(node->position().x, 0);
    advance(0.12);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->position().x, 200);

    tool::createExitEffect(node, {-640, 0}, 0.3, false, [&] { ++done; });
    advance(0.32);
    EXPECT_EQ(node->position().x, -440);
    EXPECT_EQ(done, 2);

    tool::createExitEffect(node, {-640, 0}, 0.3, tool::Recovery{[] {}}, [&] { ++done; });
    advance(0.32);
    EXPECT_EQ(node->position().x, -440) << "a function for recovery: nothing at all";
    EXPECT_EQ(done, 2);
}

TEST_F(tool_motion, bezierWithoutTimeOrControlsArchesFiftyAboveTheHigherEnd) {
    int done = 0;
    tool::bezier(node, {0, 0}, {100, -50}, std::nullopt, [&] { ++done; });
    advance(0.2);
    // Half way along the curve through (0, 50) and (100, 50).
    EXPECT_NEAR(node->position().x, 50, 1e-6);
    EXPECT_NEAR(node->position().y, 31.25, 1e-6);
    advance(0.19);
    EXPECT_EQ(done, 0);
    advance(0.02);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->position().x, 100);
    EXPECT_EQ(node->position().y, -50);

    // One control point is an offset from either end.
    tool::bezier2(node, {0, 0}, {100, 0}, 0.2, Vec2{0, 40}, std::nullopt, nullptr);
    advance(0.1);
    EXPECT_NEAR(node->position().y, 30, 1e-6);
    EXPECT_EQ(tool::distance({0, 0}, {3, 4}), 5);
}

TEST_F(tool_motion, longPressFiresOnceHeldAndNotWhenReleasedEarlyOrMoved) {
    struct Case {
        const char* what;
        double hold;
        Vec2 moveTo;
        int fired;
        bool answer;
    };
    const Case cases[] = {{"held 0.3 s", 0.35, {0, 0}, 1, true},
                          {"released at 0.2 s", 0.2, {0, 0}, 0, false},
                          {"moved 31 px", 0.35, {31, 0}, 0, false},
                          {"moved 30 px", 0.35, {0, 30}, 1, true}};
    for (const Case& c : cases) {
        auto info = std::make_shared<tool::LongPressInfo>();
        int fired = 0;
        const auto func = [&](tool::LongPressInfo&, const std::string& event, const ui::Touch&) {
            EXPECT_EQ(event, "pushDown");
            ++fired;
        };
        ui::Touch touch;
        EXPECT_FALSE(tool::longPress("move", touch, info, func)) << "no record yet: 0";
        EXPECT_EQ(tool::longPress("pushDown", touch, info, func), false);
        touch.location = c.moveTo;
        tool::longPress("move", touch, info, func);
        advance(c.hold);
        EXPECT_EQ(tool::longPress("releaseUp", touch, info, func), c.answer) << c.what;
        advance(0.5);
        EXPECT_EQ(fired, c.fired) << c.what;
    }
}

}  // namespace
