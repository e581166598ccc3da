#include "scene/push.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "logic/event.h"

namespace scene::push {
namespace {

namespace core = common::system::core;

struct PushState {
    std::optional<std::string> shown;
    Json data;
    std::optional<core::TimerHandle> hideTimer;
    std::function<bool()> messageCenterOpen;
};

PushState& state() {
    static PushState s;
    return s;
}

void hide() {
    PushState& s = state();
    if (s.hideTimer) core::unSchedule(*s.hideTimer);
    s.hideTimer.reset();
    s.shown.reset();
    s.data = nullptr;
}

}  // namespace

void create(const std::string& text, const Json& data) {
    core::performWithDelay([] { logic::event::pushEvent("NEW_PUSH_MESSAGE"); }, kEventDelaySeconds);
    PushState& s = state();
    if (s.messageCenterOpen && s.messageCenterOpen()) return;
    hide();
    s.shown = text;
    s.data = data;
    s.hideTimer = core::performWithDelay(
        [] {
            state().hideTimer.reset();
            hide();
        },
        kShowSeconds);
}

void onTouch() { hide(); }

const std::optional<std::string>& shown() { return state().shown; }

const Json& shownData() { return state().data; }

void setMessageCenterOpen(std::function<bool()> isOpen) {
    state().messageCenterOpen = std::move(isOpen);
}


void reset() {
    hide();
    state() = PushState{};
}

TAVO_RESET(reset);

}  // namespace scene::push
