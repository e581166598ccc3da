/*
 * Builds the scroll view and its bar in a running scene, and turns a distance from the content's
 * top into the view's inner position.
 */
#include "scrollListFixture.h"

#include "platform/engine/director.h"

namespace support {

namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodeKind;

void ListFixture::SetUp() {
    FreshPlatform::SetUp();
    const platform::engine::NodePtr scene = Node::create(NodeKind::Scene);
    platform::engine::Director::instance().replaceScene(scene, 0);
    root = Node::create();
    scene->addChild(root);
    view = ui::ScrollView::create("list");
    view->setContentSize(500, 500);
    view->setTouchEnabled(true);
    root->addChild(view);
    barBg = ui::ImageView::create("bar_bg.png", "barBg");
    barBg->setContentSize(10, 400);
    root->addChild(barBg);
    bar = ui::ImageView::create("bar.png", "bar");
    bar->setContentSize(10, 100);
    barBg->addChild(bar);
}

platform::engine::NodePtr ListFixture::item(double width, double height) {
    const auto made = ui::Widget::create(NodeKind::Widget);
    made->setContentSize(width, height);
    return made;
}

// Inner position 0 shows the content's bottom, and the top needs view height minus inner height.
// With 2000 px of content that is 500 - 2000 = -1500, so scrollTo(300) sets -1200.
void ListFixture::scrollTo(double fromTop) {
    const double top = view->contentSize().height - view->innerSize().height;
    view->setInnerPosition({0, top + fromTop});
}

}  // namespace support
