// Runs the client's frames in real time for tests over real sockets: each frame ticks the host
// (which polls the real transports and queues their events) and then steps the director (which
// delivers what was queued). Use with a FreshPlatform fixture and the real backend installed:
//
//     platform::host::installLinuxBackend();
//     ASSERT_TRUE(support::pumpUntil([&] { return seen.size() == 2; }));
//
// Set tickHost false once the runtime core ticks the host from the scheduler itself.
#pragma once
#include <functional>

namespace support {

// Frames until done() holds (true) or the seconds have passed (false). done() is checked before
// every frame, so a condition that already holds runs no frame.
bool pumpUntil(const std::function<bool()>& done, double timeoutSeconds = 5, bool tickHost = true);
// Frames for the given seconds.
void pumpFor(double seconds, bool tickHost = true);

// A loopback port on which nothing listens (bound once, then released): a refused connect.
int unusedPort();

}  // namespace support
