/*
 * Drives serverHost::step in a loop against a steady clock, until a condition holds or a time has
 * passed.
 */
#include "support/server_pump.h"

#include <chrono>

#include "platform/host/serverHost.h"

namespace support {

bool stepServerUntil(const std::function<bool()>& done, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
        // done() is asked before the clock, so a condition met during the last step still counts.
        if (Clock::now() >= end) return false;
        platform::host::serverHost::step(5);
    }
    return true;
}

void stepServerFor(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) platform::host::serverHost::step(5);
}

}  // namespace support
