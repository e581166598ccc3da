#include "scene/present.h"

#include "platform/resets.h"

namespace scene::present {

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

sceneManager::SubWidgetModule& module() {
    // Filled in place: its hooks refer to the module itself.
    static sceneManager::SubWidgetModule m;
    static const bool filled =
        (::scene::stubModule::makeSubWidget(m, "scene/present", log()), true);
    (void)filled;
    return m;
}

void refreshPresentBtnState() {}

void reset() {
    state() = {};
    log() = {};
    if (module().this_) module().this_->removeFromParent();
    module().this_ = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::present
