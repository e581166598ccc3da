/*
 * Shows one message at a time over a node and takes it away by timers. create clears the previous
 * toast through exit, builds an invisible content layer with label and background, then schedules
 * the fade-in and the close; the close callback starts the fade-out and a last timer that calls
 * exit. The node tree owns the widgets, while one static state keeps weak references and the timer
 * handles.
 */
#include "scene/tips.h"
#include "platform/resets.h"

#include <utility>

#include "common/system/core.h"
#include "client/globals.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::tips {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using platform::engine::NodeWeak;

constexpr double kFadeInAt = 0.2;
constexpr double kFadeOutAt = 4.0;
constexpr double kFadeSeconds = 0.5;

struct TipsState {
    NodeWeak layer;
    NodeWeak content;
    std::optional<core::TimerHandle> fadeIn;
    std::optional<core::TimerHandle> close;
    std::optional<core::TimerHandle> remove;
};

TipsState& state() {
    static TipsState s;
    return s;
}

void cancel(std::optional<core::TimerHandle>& handle) {
    if (handle) core::unSchedule(*handle);
    handle.reset();
}

// Fades the content if it is still there: it may have gone with its node.
void fade(int kind) {
    const NodePtr content = state().content.lock();
    if (!content) return;
    tool::effectParam param;
    param.time = kFadeSeconds;
    tool::createEffect(kind, param, content);
}

}  // namespace

void create(std::optional<std::string> text, const NodePtr& node, int fontSize) {
    // Runs before the target lookup, so a call that finds no node still takes the old toast down.
    // Its timers must go too, or the old close would fade the new toast early.
    exit();
    const NodePtr target = node ? node : sceneManager::runningRoot();
    if (!target) return;
    const globals::Globals& g = globals::state();

    const auto layer = ui::TouchGroup::create("tips");
    layer->setTouchEnabled(false);
    const auto content = ui::Layout::create("content");
    content->setContentSize(g.Screen.width, g.Screen.height);
    layer->addWidget(content);

    const double x = g.Screen.width / 2;
    const double y = g.Screen.height / 7;
    // Only an absent text gets the default; an empty string is shown as it is.
    const auto label = ui::Label::create(text ? *text : std::string("未知错误"), fontSize, "text");
    label->setFontName(g.DEFAULT_FONT);
    label->setFillColor({255, 255, 255});
    label->setAnchorPoint(0.5, 0.5);
    label->setPosition(x, y);
    const auto background = ui::ImageView::create("tvUI/chunbai.png", "bg");
    background->setScale9Enabled(true);
    background->setColor({0, 0, 0});
    background->setOpacity(100);
    background->setAnchorPoint(0.5, 0.5);
    background->setPosition(x, y);
    // Both are centred on one point, so the margin is 20 left and right, 5 above and below: a 200
    // x 30 label gets a 240 x 40 box.
    background->setContentSize(label->contentSize().width + 40, label->contentSize().height + 10);
    content->addChild(background, 1);
    content->addChild(label, 2);

    target->addChild(layer, kZOrder);
    content->setOpacity(0);
    TipsState& s = state();
    s.layer = layer;
    s.content = content;
    s.fadeIn = core::performWithDelay(
        [] {
            // A fired timer forgets its handle first, so exit does not cancel one that has already
            // run.
            state().fadeIn.reset();
            fade(tool::Effect::fadeIn);
        },
        kFadeInAt);
    s.close = core::performWithDelay(
        [] {
            state().close.reset();
            fade(tool::Effect::fadeOut);
            // Counted from the start of the fade-out, so removal falls at 4.0 + 0.5 = 4.5 s.
            state().remove = core::performWithDelay(
                [] {
                    state().remove.reset();
                    exit();
                },
                kFadeSeconds);
        },
        kFadeOutAt);
}

void exit() {
    TipsState& s = state();
    cancel(s.fadeIn);
    cancel(s.close);
    cancel(s.remove);
    if (const NodePtr layer = s.layer.lock()) layer->removeFromParent();
    s.layer.reset();
    s.content.reset();
}

NodePtr this_() { return state().layer.lock(); }
NodePtr content() { return state().content.lock(); }

std::optional<Toast> shown() {
    const NodePtr layer = content();
    const auto* label =
        layer ? dynamic_cast<ui::Label*>(layer->childByName("text").get()) : nullptr;
    if (!label) return std::nullopt;
    return Toast{label->text(), static_cast<int>(label->fontSize())};
}

void reset() {
    // Must precede the overwrite, which loses the handles needed to cancel the timers.
    exit();
    state() = TipsState{};
}

TAVO_RESET(reset);

}  // namespace scene::tips
