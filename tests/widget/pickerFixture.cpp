/*
 * Builds a new scene and panel on each SetUp, after the platform's own, so restart() gives every
 * case an empty panel.
 */
#include "pickerFixture.h"

#include "platform/engine/director.h"

namespace support {

namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodeKind;

void PickerFixture::SetUp() {
    FreshPlatform::SetUp();
    const platform::engine::NodePtr scene = Node::create(NodeKind::Scene);
    platform::engine::Director::instance().replaceScene(scene, 0);
    panel = ui::Layout::create("panel");
    panel->setContentSize(640, 480);
    scene->addChild(panel);
}

ui::WidgetPtr PickerFixture::square(double side) {
    const ui::WidgetPtr made = ui::Widget::create(NodeKind::Widget);
    made->setContentSize(side, side);
    // position() is then the square's middle and compares directly with slot coordinates.
    made->setAnchorPoint(0.5, 0.5);
    return made;
}

}  // namespace support
