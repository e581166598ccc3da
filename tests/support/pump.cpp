/*
 * Drives the client in real time by alternating frames with short sleeps until a condition holds
 * or a deadline on the steady clock passes.
 */
#include "support/pump.h"

#include <asio.hpp>
#include <chrono>
#include <thread>

#include "platform/engine/director.h"
#include "platform/host/host.h"

namespace support {
namespace {

void frame(double dt, bool tickHost) {
    if (tickHost) platform::host::C_doTick(dt);
    platform::engine::Director::instance().step(dt);
}

}  // namespace

bool pumpUntil(const std::function<bool()>& done, double timeoutSeconds, bool tickHost) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    constexpr double dt = 0.002;
    while (!done()) {
        // Looked at only after done() said no, so a condition met by the last frame still counts
        // as success.
        if (Clock::now() >= end) return false;
        frame(dt, tickHost);
        // The sleep lasts at least the 2 ms the frame advanced, so five seconds hold at most about
        // 2500 frames.
        std::this_thread::sleep_for(std::chrono::duration<double>(dt));
    }
    return true;
}

void pumpFor(double seconds, bool tickHost) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    constexpr double dt = 0.002;
    while (Clock::now() < end) {
        frame(dt, tickHost);
        std::this_thread::sleep_for(std::chrono::duration<double>(dt));
    }
}

int unusedPort() {
    asio::io_context io;
    // Port 0 lets the system choose; the acceptor closes on return.
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

}  // namespace support
