/*
 * Keeps at most one spinner, with everything about it in a single static record: the layer, two
 * timers and two bus listeners. create fills that record and hands the layer to the scene manager.
 * exit decides when to close, and destroy does the closing, undoing timers, listeners and layer
 * together. An exit that comes too early only schedules destroy, so shown() stays true until that
 * timer fires.
 */
#include "scene/loadingMin.h"
#include "platform/resets.h"

#include <optional>

#include "common/system/core.h"
#include "client/globals.h"
#include "logic/event.h"
#include "platform/engine/armature.h"
#include "platform/engine/widget.h"
#include "platform/host/host.h"
#include "scene/loading.h"
#include "scene/sceneManager.h"

namespace scene::loadingMin {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using platform::engine::NodeWeak;

struct SpinnerState {
    bool shown = false;
    // Set by the first unforced exit, so that later ones do not schedule a second close.
    bool startExit = false;
    double startTime = 0;
    NodeWeak layer;
    std::optional<core::TimerHandle> timehandler;   // the 5 s auto-close
    std::optional<core::TimerHandle> pendingClose;  // the rest of the 0.5 s minimum
    event::ListenerRef onChange;
    event::ListenerRef onChangeNow;
    sceneManager::SubSceneModule module{nullptr, [] { exit(); }};
};

SpinnerState& state() {
    static SpinnerState s;
    return s;
}

double clock() { return platform::host::C_CLOCK(); }

// Emptying the handle makes a second cancel do nothing, so exit and destroy can both call it
// freely.
void cancel(std::optional<core::TimerHandle>& handle) {
    if (handle) core::unSchedule(*handle);
    handle.reset();
}

// Only a missing argument, null and false count as false; 0 and an empty string count as true and
// close the spinner at once.
bool truthy(const std::vector<Json>& args) {
    return !args.empty() && !args[0].is_null() && !(args[0].is_boolean() && !args[0].get<bool>());
}

NodePtr buildLayer(bool reconnect) {
    const globals::Globals& g = globals::state();
    const auto layer = ui::TouchGroup::create("loadingMin");
    const auto dimmer = ui::ImageView::create("tvUI/chunbai.png", "bg");
    dimmer->setScale9Enabled(true);
    dimmer->setAnchorPoint(0, 0);
    dimmer->setPosition(0, 0);
    dimmer->setContentSize(g.Screen.width, g.Screen.height);
    dimmer->setColor({0, 0, 0});
    dimmer->setOpacity(200);
    dimmer->setTouchEnabled(true);  // everything below is dimmed and gets no touch
    layer->addWidget(dimmer);
    if (const auto armature = platform::engine::Armature::create(loading::kArmature)) {
        armature->getAnimation().playWithIndex(0);
        armature->setPosition(g.Screen.width / 2, g.Screen.height / 2);
        layer->addChild(armature);
    }
    if (reconnect) {
        // text() finds the label by this name, so the two must change together.
        const auto label = ui::Label::create("重连中...", 32, "reconnect");
        label->setFontName(g.DEFAULT_FONT);
        label->setAnchorPoint(0.5, 0.5);
        label->setPosition(g.Screen.width / 2 + 150, g.Screen.height / 2);
        layer->addWidget(label);
    }
    return layer;
}

}  // namespace

NodePtr create(bool reconnect) {
    if (shown()) exit(true);
    // A close still pending from the previous spinner would take this one down early.
    cancel(state().pendingClose);
    // Checked before the record is touched: without a scene no listener or timer is left behind.
    if (!sceneManager::currentScene()) return nullptr;
    SpinnerState& s = state();
    s.shown = true;
    s.startExit = false;
    s.onChange = event::listen("LOADINGMIN_CHANGE",
                               [](const std::vector<Json>& args) { exit(truthy(args)); });
    s.onChangeNow =
        event::listen("LOADINGMIN_CHANGE_NOW", [](const std::vector<Json>&) { destroy(); });
    s.timehandler = core::performWithDelay(
        [] {
            // This timer has already fired; dropping its handle first keeps exit from unscheduling
            // it.
            state().timehandler.reset();
            exit();
        },
        kAutoCloseSeconds);
    // One entry per scene however often it opens: the spinner comes with almost every request.
    sceneManager::removeSubScene(s.module);
    const NodePtr layer = buildLayer(reconnect);
    s.module.this_ = layer;
    sceneManager::addSubScene(s.module, kZOrder);
    s.layer = layer;
    // Taken once the layer is on the scene, so the minimum counts time on screen and not the
    // building.
    s.startTime = clock();
    return layer;
}

// The auto-close timer goes even when nothing is shown. A forced exit also overrides a close that
// is already waiting, because destroy cancels pendingClose.
void exit(bool nowExit) {
    SpinnerState& s = state();
    cancel(s.timehandler);
    if (!s.shown) return;
    if (nowExit) {
        destroy();
        return;
    }
    if (s.startExit) return;
    s.startExit = true;
    const double elapsed = clock() - s.startTime;
    if (elapsed > kMinimumSeconds) {
        destroy();
        return;
    }
    // Waits only for the rest: an exit 0.2 s after opening closes 0.3 s later.
    s.pendingClose = core::performWithDelay(
        [] {
            state().pendingClose.reset();
            destroy();
        },
        kMinimumSeconds - elapsed);
}

// May be called with nothing shown, since each step checks what it releases; reset relies on this.
void destroy() {
    SpinnerState& s = state();
    cancel(s.timehandler);
    cancel(s.pendingClose);
    if (s.onChange) event::unListen("LOADINGMIN_CHANGE", s.onChange);
    if (s.onChangeNow) event::unListen("LOADINGMIN_CHANGE_NOW", s.onChangeNow);
    s.onChange.reset();
    s.onChangeNow.reset();
    s.shown = false;
    // A layer that went with its scene has no parent left to leave.
    if (const NodePtr layer = s.layer.lock()) layer->removeFromParent();
    s.layer.reset();
    s.module.this_.reset();
}

bool shown() { return state().shown; }
NodePtr this_() { return state().layer.lock(); }

std::string text() {
    const NodePtr layer = this_();
    const NodePtr label =
        layer ? layer->childByName("rootWidget")->childByName("reconnect") : nullptr;
    return label ? label->text() : std::string();
}

void install() {
    event::setSpinnerOpener([] { create(); });
}

void reset() {
    // Must come first: overwriting the record would lose the handles needed to stop the timers and
    // remove the listeners.
    destroy();
    state() = SpinnerState{};
}

TAVO_RESET(reset);

}  // namespace scene::loadingMin
