#include "scene/loadingMin.h"

#include <optional>

#include "common/system/core.h"
#include "logic/event.h"
#include "platform/host/host.h"
#include "scene/sceneManager.h"

namespace scene::loadingMin {
namespace {

namespace core = common::system::core;
namespace event = logic::event;

// Over the running scene's popups, under the message boxes.
constexpr int kZOrder = 31;

struct SpinnerState {
    bool shown = false;
    bool startExit = false;
    double startTime = 0;
    std::string text;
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

void cancel(std::optional<core::TimerHandle>& handle) {
    if (handle) core::unSchedule(*handle);
    handle.reset();
}

bool truthy(const std::vector<Json>& args) {
    return !args.empty() && !args[0].is_null() && !(args[0].is_boolean() && !args[0].get<bool>());
}

}  // namespace

bool create(bool reconnect) {
    if (shown()) exit(true);
    // A close still pending from the previous spinner would take this one down early.
    cancel(state().pendingClose);
    if (!sceneManager::currentScene()) return false;
    SpinnerState& s = state();
    s.shown = true;
    s.startExit = false;
    s.text = reconnect ? "重连中..." : "";
    s.onChange = event::listen("LOADINGMIN_CHANGE",
                               [](const std::vector<Json>& args) { exit(truthy(args)); });
    s.onChangeNow =
        event::listen("LOADINGMIN_CHANGE_NOW", [](const std::vector<Json>&) { destroy(); });
    s.timehandler = core::performWithDelay(
        [] {
            state().timehandler.reset();
            exit();
        },
        kAutoCloseSeconds);
    // One entry per scene however often it opens: the spinner comes with almost every request.
    sceneManager::removeSubScene(s.module);
    s.module.this_ = platform::engine::Node::create(platform::engine::NodeKind::Node, "loadingMin");
    sceneManager::addSubScene(s.module, kZOrder);
    s.startTime = clock();
    return true;
}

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
    s.pendingClose = core::performWithDelay(
        [] {
            state().pendingClose.reset();
            destroy();
        },
        kMinimumSeconds - elapsed);
}

void destroy() {
    SpinnerState& s = state();
    cancel(s.timehandler);
    cancel(s.pendingClose);
    if (s.onChange) event::unListen("LOADINGMIN_CHANGE", s.onChange);
    if (s.onChangeNow) event::unListen("LOADINGMIN_CHANGE_NOW", s.onChangeNow);
    s.onChange.reset();
    s.onChangeNow.reset();
    s.shown = false;
    s.text.clear();
    if (const platform::engine::NodePtr root = std::move(s.module.this_)) {
        s.module.this_.reset();
        root->removeFromParent();
    }
}

bool shown() { return state().shown; }
std::string text() { return state().text; }

void install() {
    event::setSpinnerOpener([] { create(); });
}

void reset() {
    destroy();
    state() = SpinnerState{};
}

}  // namespace scene::loadingMin
