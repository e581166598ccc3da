// Runs the battle server's host loop in real time for tests over real sockets: each round polls
// the sockets briefly, delivers the queued events and ticks when due (serverHost::step).
//
//     platform::host::serverHost::installLinuxBackend();
//     ASSERT_TRUE(support::stepServerUntil([&] { return server.hasReceived("registerBattleServer");
//     }));
#pragma once
#include <functional>

namespace support {

// Rounds until done() holds (true) or the seconds have passed (false); done() is checked first.
bool stepServerUntil(const std::function<bool()>& done, double timeoutSeconds = 10);
// Rounds for the milliseconds.
void stepServerFor(int milliseconds);

}  // namespace support
