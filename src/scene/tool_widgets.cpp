// scene/tool: the small operations on bound trees and widgets.
#include <algorithm>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "scene/tool.h"

namespace scene::tool {
namespace {

namespace core = common::system::core;

// Visits a parent before its children. The visit also reaches descriptions with no widget bound,
// so each visitor must cope with a null obj.
template <typename Visit>
void eachNode(WidgetDesc& desc, const Visit& visit) {
    visit(desc);
    for (DescEntry& entry : desc.children) eachNode(entry.desc, visit);
}

}  // namespace

// Only the links to widgets are dropped; the tree's shape stays. Call unregisterWidgetEvent before
// this, since it skips nodes whose obj is already null.
void cleanWidgetRef(WidgetDesc& desc) {
    eachNode(desc, [](WidgetDesc& node) {
        node.obj = nullptr;
        node.shadow.reset();
    });
}

void unregisterWidgetEvent(WidgetDesc& desc) {
    eachNode(desc, [](WidgetDesc& node) {
        if (!node.obj) return;
        node.obj->setTouchEnabled(false);
        node.obj->addTouchEventListener(nullptr);
    });
}

void setSelfAndChildTouchEnabled(WidgetDesc& desc, bool flag) {
    eachNode(desc, [flag](WidgetDesc& node) {
        if (node.obj) node.obj->setTouchEnabled(flag);
    });
}

void setWidgetVal(const NodePtr& parent, const std::string& name, const std::string& text) {
    const ui::WidgetPtr label = findChild(parent, name, "Label");
    if (!label) {
        core::print("setWidgetVal: no label", name);
        return;
    }
    label->setText(text);
    // A child Label carrying the same name as its parent holds a second copy of the text, and both
    // must change together.
    if (auto inner = std::dynamic_pointer_cast<ui::Label>(label->childByName(name)))
        inner->setText(text);
}

void setLabelVal(WidgetDesc& desc, const std::string& text) {
    if (!desc.obj) {
        core::print("setLabelVal: the label is not bound");
        return;
    }
    desc.obj->setText(text);
    // The shadow is held weakly, so one that has gone is skipped.
    if (const ui::WidgetPtr shadow = desc.shadow.lock()) shadow->setText(text);
}

void addTouchHandler(WidgetDesc& desc, const backList::backHandler& func) {
    if (!desc.obj || !func) {
        core::print("addTouchHandler: no widget or no handler");
        return;
    }
    desc.obj->setTouchEnabled(true);
    // The listener keeps its own copy of the handler pointer, so it does not depend on desc
    // staying alive. The event reaches the handler as a name such as "releaseUp".
    desc.obj->addTouchEventListener([func](ui::TouchEvent event, const ui::Touch& touch) {
        (*func)(backList::TouchArgs{ui::touchEventName(event), touch, nullptr, {}});
    });
}

void addHandler(WidgetDesc& desc, const backList::backHandler& func) { addTouchHandler(desc, func); }

void buttonSound(const std::string& event, const std::string& effect) {
    if (event == "pushDown" || event == "releaseUp") AudioEngine::playEffect(effect);
}

std::string getStarStr(int star, std::optional<int> limit) {
    // The longer of the two wins, so a star count above the limit is not cut: 3 of 5 gives
    // "11100", 5 with limit 3 gives "11111", and 3 without a limit gives "111".
    const int length = std::max(star, limit.value_or(star));
    std::string stars;
    for (int i = 1; i <= length; ++i) stars += i <= star ? '1' : '0';
    return stars;
}

void createColorBG(const NodePtr& node, std::optional<Color3> colour) {
    (void)colour;  // the layer is black whatever the caller asks
    if (!node) return;
    const NodePtr layer = platform::engine::Node::create(platform::engine::NodeKind::ColorLayer);
    layer->setContentSize(640, 960);
    // Half of 640 x 960. The order -1 below puts the layer behind the node's children of order 0
    // and above.
    layer->setPosition(320, 480);
    layer->setColor(Color3{0, 0, 0});
    node->addChild(layer, -1);
}

}  // namespace scene::tool
