#include "scene/push.h"
#include "platform/resets.h"

#include <memory>

#include "client/globals.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "scene/kit.h"
#include "scene/pushlist.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::push {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using tool::WidgetDesc;

// One shown banner. A new request makes a new record, so that nothing of a replaced banner (its
// timers above all) can reach the one that replaced it.
struct Banner {
    WidgetDesc widget;
    NodePtr root;
    std::string text;
    std::optional<Json> data;
    kit::ScreenLife life;
};

struct PushState {
    std::unique_ptr<Banner> banner;
    // The scene's record of the banner outlives every banner: a scene that ends after its banner
    // has closed still finds it there.
    sceneManager::SubSceneModule module{nullptr, [] { exit(); }};
    std::optional<std::string> text;  // what shown() answers
    std::optional<Json> data;
};

PushState& state() {
    static PushState s;
    return s;
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("panel", WidgetDesc::of("Layout")
                          .func(kit::onRelease(onTouch))
                          .add("label", WidgetDesc::of("Label").stroke()));
    return root;
}

// Scrolls a text wider than the screen: from the right edge leftwards until all of it has gone
// past the left edge, then again from the right edge.
void scrollStep(const ui::WidgetPtr& label) {
    const double width = label->contentSize().width;
    const double x = label->position().x;
    if (x >= -width && x <= width) {
        label->setPosition(x - kScrollStep, label->position().y);
    } else {
        label->setPosition(globals::state().Screen.width, label->position().y);
    }
}

}  // namespace

NodePtr create(const std::string& text, std::optional<Json> data, std::optional<double> seconds) {
    // Every request refreshes the unread counts, whatever becomes of its banner.
    core::performWithDelay([] { logic::event::pushEvent(kEvent); }, kEventDelaySeconds);
    if (pushlist::this_()) return nullptr;
    exit();
    if (!sceneManager::runningSceneHasRoot()) return nullptr;

    PushState& s = state();
    s.banner = std::make_unique<Banner>();
    Banner& banner = *s.banner;
    banner.widget = treeOf();
    banner.root = tool::loadWidget(kLayout, banner.widget);
    banner.text = text;
    banner.data = std::move(data);
    s.module.this_ = banner.root;
    sceneManager::addSubScene(s.module, kZOrder);
    banner.life.attach(banner.root);
    s.text = banner.text;
    s.data = banner.data;

    const ui::WidgetPtr panel = kit::need(banner.widget, "panel");
    if (panel) panel->setTouchEnabled(true);
    const ui::WidgetPtr label = kit::need(banner.widget, "panel/label");
    if (label) label->setText(text);

    // Its place is just below the hub's top bar; it comes in from one frame's width to the right
    // of there.
    if (const ui::WidgetPtr layout = banner.widget.obj) {
        const globals::Globals& g = globals::state();
        const platform::engine::Vec2 place{
            0, g.Screen.height - g.Main_Screen.top - layout->contentSize().height / 2};
        layout->setPosition(place.x + globals::state().Screen.width, place.y);
        tool::createEffect(tool::Effect::move, kit::effect().time(kSlideSeconds).to(place.x, place.y),
                           layout);
    }
    if (label && label->contentSize().width > globals::state().Screen.width) {
        banner.life.once(
            [&banner, label] {
                banner.life.every([label](double) { scrollStep(label); }, kScrollStepSeconds);
            },
            kScrollDelaySeconds);
    }
    banner.life.once([] { exit(); }, seconds.value_or(kShowSeconds));
    return banner.root;
}

void exit() {
    PushState& s = state();
    s.text.reset();
    s.data.reset();
    const std::unique_ptr<Banner> banner = std::move(s.banner);
    if (!banner) return;
    banner->life.exit();
    sceneManager::removeSubScene(s.module);
    s.module.this_ = nullptr;
    tool::cleanWidgetRef(banner->widget);
    if (banner->root) banner->root->removeFromParent();
}

void onTouch() {
    const bool opensCenter = state().data.has_value();
    exit();
    if (opensCenter) pushlist::create(sceneManager::runningRoot(), false);
}

const std::optional<std::string>& shown() { return state().text; }

const std::optional<Json>& shownData() { return state().data; }

NodePtr this_() { return state().banner ? state().banner->root : nullptr; }

void reset() {
    exit();
    state() = PushState{};
}

TAVO_RESET(reset);

}  // namespace scene::push
