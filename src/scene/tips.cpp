#include "scene/tips.h"

#include "common/system/core.h"
#include "scene/sceneManager.h"

namespace scene::tips {
namespace {

namespace core = common::system::core;

struct TipsState {
    std::optional<Toast> toast;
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

}  // namespace

void create(std::optional<std::string> text, int fontSize) {
    exit();
    if (!sceneManager::runningSceneHasRoot()) return;
    state().toast = Toast{text ? *text : std::string("未知错误"), fontSize, false};
    state().fadeIn = core::performWithDelay(
        [] {
            state().fadeIn.reset();
            if (state().toast) state().toast->visible = true;
        },
        0.2);
    state().close = core::performWithDelay(
        [] {
            state().close.reset();
            if (state().toast) state().toast->visible = false;  // fading out
            state().remove = core::performWithDelay(
                [] {
                    state().remove.reset();
                    exit();
                },
                0.5);
        },
        4.0);
}

void exit() {
    cancel(state().fadeIn);
    cancel(state().close);
    cancel(state().remove);
    state().toast.reset();
}

std::optional<Toast> shown() { return state().toast; }

void reset() {
    exit();
    state() = TipsState{};
}

}  // namespace scene::tips
