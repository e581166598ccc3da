// A plain blocking TCP socket to 127.0.0.1, for tests that talk to a listening port from outside
// the client units (a stranger on the battle server's port, a second player on the game server's).
// The caller owns the descriptor and closes it.
#pragma once

namespace support {

// The connected descriptor, or -1 when the connection was refused.
int connectLoopback(int port);

}  // namespace support
