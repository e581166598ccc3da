#include "scene/scroll_alert.h"
#include "platform/resets.h"

#include "client/AudioEngine.h"
#include "scene/color.h"
#include "common/system/core.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"

namespace scene::scroll_alert {
namespace {

namespace core = common::system::core;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr int kZOrder = 32;

void close() {
    AudioEngine::playEffect("system_08");
    exit();
}

struct ScrollAlertState {
    NodePtr root;
    WidgetDesc widget;
    std::optional<core::TimerHandle> alertHandler;
    backList::backHandler closeHandler = backList::makeHandler([](const backList::TouchArgs& args) {
        if (args.event == "releaseUp") close();
    });
    sceneManager::SubSceneModule module{nullptr, [] { exit(); }};
};

ScrollAlertState& state() {
    static ScrollAlertState s;
    return s;
}

WidgetDesc treeOf(const ScrollAlertState& s) {
    WidgetDesc button = WidgetDesc::of("Button").func(s.closeHandler);
    button._textAnchorY = 1;
    button.add("img", WidgetDesc::of("ImageView")).add("label", color::alertBtnTextColor());
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("cancel_btn", button)
        .add("list", WidgetDesc::of("ListView").add("label", WidgetDesc::of("Label")));
    return WidgetDesc::root().add("layout", WidgetDesc::of("ImageView")).add("alert_bg", panel);
}

}  // namespace

NodePtr create(const std::optional<std::string>& text) {
    exit();
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    ScrollAlertState& s = state();
    s.widget = treeOf(s);
    const NodePtr root = alert::putUp("tavo/scroll_alert", "scroll_alert", s.widget, s.module, kZOrder);
    s.root = root;
    if (const auto& label = s.widget.at("alert_bg/list/label")->obj) label->setText(text.value_or(""));
    // The layout decides the dimmer's size and touch.
    s.alertHandler = alert::onEnter(s.widget.at("layout")->obj, s.widget.at("alert_bg")->obj);
    backList::setBackScene(s.closeHandler);
    return root;
}

void exit() {
    ScrollAlertState& s = state();
    alert::takeDown(s.root, s.widget, s.alertHandler, s.module);
    backList::removeList(s.closeHandler);
}

NodePtr this_() { return state().root; }
WidgetDesc& widget() { return state().widget; }

void reset() {
    exit();
    state() = ScrollAlertState{};
}

TAVO_RESET(reset);

}  // namespace scene::scroll_alert
