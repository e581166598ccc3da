/*
 * Builds a description tree for the box, has the kit open it under one static popup record, then
 * writes the text into the bound label. Closing and the accessors work on that same record, so
 * only one box exists at a time.
 */
#include "scene/scroll_alert.h"
#include "platform/resets.h"

#include "scene/color.h"
#include "scene/kit.h"

namespace scene::scroll_alert {
namespace {

using platform::engine::NodePtr;
using tool::WidgetDesc;

kit::Popup& popup() {
    static kit::Popup box;
    // The fields are filled while the back handler is still empty, so later calls hand back the
    // same configured record.
    if (!box.back) {
        box.layout = "tavo/scroll_alert";
        box.name = "scroll_alert";
        box.coverScreen = false;  // the layout decides the dimmer's size and touch
        box.back = kit::closeOnBack(box);
    }
    return box;
}

WidgetDesc treeOf() {
    WidgetDesc button = WidgetDesc::of("Button").func(popup().back).textAnchor(0, 1);
    button.add("img", WidgetDesc::of("ImageView")).add("label", color::alertBtnTextColor());
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("cancel_btn", button)
        .add("list", WidgetDesc::of("ListView").add("label", WidgetDesc::of("Label")));
    return WidgetDesc::root().add("layout", WidgetDesc::of("ImageView")).add("alert_bg", panel);
}

}  // namespace

NodePtr create(const std::optional<std::string>& text) {
    const NodePtr root = kit::open(popup(), treeOf());
    if (!root) return nullptr;
    if (const tool::ui::WidgetPtr label = kit::need(popup().widget, "alert_bg/list/label"))
        label->setText(text.value_or(""));
    return root;
}

void exit() { kit::close(popup()); }
NodePtr this_() { return popup().root; }
WidgetDesc& widget() { return popup().widget; }

void reset() {
    // The box is closed before its tree is replaced, so that the close still works on the tree the
    // box was opened with.
    exit();
    popup().widget = WidgetDesc{};
}

TAVO_RESET(reset);

}  // namespace scene::scroll_alert
