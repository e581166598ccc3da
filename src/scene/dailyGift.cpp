/*
 * Keeps the call log and the day in function-local statics, built on first use, and hands the
 * scene module that same log to write to.
 */
#include "scene/dailyGift.h"
#include "platform/resets.h"

namespace scene::dailyGift {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

std::int64_t& day() {
    static std::int64_t shown = 0;
    return shown;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("scene/dailyGift", log(), {false, true, false, false});
}

void reset() {
    log() = {};
    day() = 0;
}

TAVO_RESET(reset);

}  // namespace scene::dailyGift
