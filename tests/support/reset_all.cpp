// The reset of every unit with state: the units of the libraries above the platform register their
// resets themselves (platform/resets.h), so a program runs exactly those of the units it links; the
// platform's stand-ins of the engine and the host follow, the director last.
#include "support/reset_all.h"

#include "platform/engine/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/random.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/serverHost.h"
#include "platform/resets.h"

namespace support {

void resetAllUnits() {
    platform::resets::runAll();
    platform::host::serverHost::reset();
    platform::host::reset();
    platform::host::resetBridges();
    platform::engine::audio::reset();
    platform::engine::setErrorHook(nullptr);
    // The director's reset also resets the touches and the cosmetic random source.
    platform::engine::Director::instance().reset();
    platform::engine::ui::resetTouches();
    platform::engine::random::reset();
}

}  // namespace support
