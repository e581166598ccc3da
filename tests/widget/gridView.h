// The view the recycling lists' tests run on: a 580 x 720 scroll view at (0, 100) in a running
// scene, and a 116 x 120 row template anchored at its centre, hidden as a screen hides its own.
#pragma once
#include <memory>

#include "platform/engine/director.h"
#include "platform/engine/widget.h"

namespace widgetTest {

struct GridView {
    platform::engine::NodePtr scene;
    std::shared_ptr<platform::engine::ui::ScrollView> view;
    platform::engine::ui::WidgetPtr cell;
};

inline GridView makeGridView() {
    namespace ui = platform::engine::ui;
    using platform::engine::Node;
    using platform::engine::NodeKind;
    GridView grid;
    grid.scene = Node::create(NodeKind::Scene);
    platform::engine::Director::instance().replaceScene(grid.scene, 0);
    grid.view = ui::ScrollView::create("grid");
    grid.view->setContentSize(580, 720);
    grid.view->setTouchEnabled(true);
    grid.view->setPosition(0, 100);
    grid.scene->addChild(grid.view);
    grid.cell = ui::Widget::create(NodeKind::Widget, "cell");
    grid.cell->setContentSize(116, 120);
    grid.cell->setAnchorPoint(0.5, 0.5);
    grid.cell->setVisible(false);
    return grid;
}

}  // namespace widgetTest
