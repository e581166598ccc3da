#include <gtest/gtest.h>

#include "platform/engine/widget.h"
#include "scene/tool_guide.h"
#include "support/fresh_platform.h"

namespace tool = scene::tool;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
using engine::NodeKind;
using engine::NodePtr;
using engine::Vec2;

namespace {

// A scene holding a widget layer whose root holds a relative layout of 640 x 960.
struct RelativeStage {
    NodePtr scene = engine::Node::create(NodeKind::Scene);
    std::shared_ptr<ui::TouchGroup> layer = ui::TouchGroup::create();
    std::shared_ptr<ui::Layout> parent = ui::Layout::create("parent");

    explicit RelativeStage(Vec2 anchor = {}, Vec2 position = {}) {
        scene->addChild(layer);
        parent->setLayoutType(ui::LayoutType::relative);
        parent->setContentSize(640, 960);
        parent->setAnchorPoint(anchor.x, anchor.y);
        parent->setPosition(position);
        layer->addWidget(parent);
    }
    ui::WidgetPtr add(const std::string& name, ui::Align align, ui::Margin margin,
                      const std::string& relativeTo = "") {
        const auto widget = ui::Widget::create(NodeKind::Button, name);
        widget->setContentSize(100, 50);
        widget->setAnchorPoint(0.5, 0.5);
        widget->setLayoutParameter({align, margin, relativeTo});
        parent->addChild(widget);
        return widget;
    }
};

// Where the engine draws the node's anchor.
Vec2 drawnAnchor(const engine::Node& node) {
    const engine::Size size = node.contentSize();
    return node.worldTransform().apply(
        {node.anchorPoint().x * size.width, node.anchorPoint().y * size.height});
}

TEST(toolGuide_screenPoint, topRightWidgetInARelativeLayoutAtTheOrigin) {
    RelativeStage stage;
    const auto widget = stage.add("w", ui::Align::parentTopRight, {0, 20, 10, 0});
    const Vec2 point = tool::guideScreenPoint(widget);
    EXPECT_DOUBLE_EQ(point.x, 580);
    EXPECT_DOUBLE_EQ(point.y, 915);
}

// A centred parent covering the screen: each alignment's point is where the widget is drawn.
TEST(toolGuide_screenPoint, parentAlignmentsUnderACentredParentLandOnTheWidget) {
    const ui::Margin margin{7, 11, 13, 17};
    for (ui::Align align :
         {ui::Align::parentTopLeft, ui::Align::parentTopCenter, ui::Align::parentTopRight,
          ui::Align::parentLeftCenter, ui::Align::centerInParent, ui::Align::parentRightCenter,
          ui::Align::parentLeftBottom, ui::Align::parentBottomCenter,
          ui::Align::parentRightBottom}) {
        RelativeStage stage({0.5, 0.5}, {320, 480});
        const auto widget = stage.add("w", align, margin);
        stage.parent->doLayout();
        const Vec2 point = tool::guideScreenPoint(widget);
        const Vec2 drawn = drawnAnchor(*widget);
        EXPECT_NEAR(point.x, drawn.x, 1e-9) << ui::alignName(align);
        EXPECT_NEAR(point.y, drawn.y, 1e-9) << ui::alignName(align);
    }
}

// Sibling alignments: the copy goes where the layout pass put the widget, not at the margins.
TEST(toolGuide_screenPoint, siblingAlignedWidgetsAreCoveredByTheirCopy) {
    for (ui::Align align : {ui::Align::aboveLeft, ui::Align::rightOfCenter, ui::Align::belowRight,
                            ui::Align::leftOfTop}) {
        RelativeStage stage;
        stage.add("base", ui::Align::centerInParent, {});
        const auto widget = stage.add("w", align, {5, 6, 7, 8}, "base");
        stage.parent->doLayout();
        const Vec2 point = tool::guideScreenPoint(widget);
        const Vec2 drawn = drawnAnchor(*widget);
        EXPECT_NEAR(point.x, drawn.x, 1e-9) << ui::alignName(align);
        EXPECT_NEAR(point.y, drawn.y, 1e-9) << ui::alignName(align);
        EXPECT_GT(point.x, 100) << ui::alignName(align);  // not the margins alone
    }
}

// A layer's root widget of 200 x 100, centred at (300, 400) under a plain node.
struct PlainStage {
    NodePtr scene = engine::Node::create(NodeKind::Scene);
    NodePtr holder = engine::Node::create();
    std::shared_ptr<ui::Layout> root = ui::Layout::create("root");
    PlainStage() {
        scene->addChild(holder);
        root->setContentSize(200, 100);
        root->setAnchorPoint(0.5, 0.5);
        root->setPosition(300, 400);
        holder->addChild(root);
    }
};

// The copy lands where the widget is drawn, whatever stands between it and the scene.
TEST(toolGuide_screenPoint, aLayerRootAndAPlainNodeBetween) {
    struct Case {
        const char* name;
        bool throughPlainNode;
        Vec2 expected;
    };
    const Case cases[] = {
        // (10, 20) from the root's lower left corner at (200, 350)
        {"widget in the root", false, {210, 370}},
        // the plain node at (50, 60) from the root's corner, the widget (5, 5) from the node's
        {"widget in a plain node of the root", true, {255, 415}},
    };
    for (const Case& c : cases) {
        PlainStage stage;
        const auto widget = ui::Widget::create(NodeKind::Button, "w");
        if (c.throughPlainNode) {
            const NodePtr plain = engine::Node::create();
            plain->setPosition(50, 60);
            stage.root->addChild(plain);
            widget->setPosition(5, 5);
            plain->addChild(widget);
        } else {
            widget->setPosition(10, 20);
            stage.root->addChild(widget);
        }
        const Vec2 point = tool::guideScreenPoint(widget);
        EXPECT_DOUBLE_EQ(point.x, c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(point.y, c.expected.y) << c.name;
        EXPECT_DOUBLE_EQ(point.x, drawnAnchor(*widget).x) << c.name;
        EXPECT_DOUBLE_EQ(point.y, drawnAnchor(*widget).y) << c.name;
    }
}

}  // namespace
