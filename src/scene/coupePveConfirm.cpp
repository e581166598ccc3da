#include "scene/coupePveConfirm.h"
#include "platform/resets.h"

namespace scene::coupePveConfirm {

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void exit() {
    ::scene::stubModule::record(log(), "exit");
    state().open = false;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) {
        ::scene::stubModule::makeSubWidget(module, "scene/coupePveConfirm", log());
    }
    return module;
}

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::coupePveConfirm
