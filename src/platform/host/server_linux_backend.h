// The battle server's real host: TCP on Asio with the connection framing in plain mode, one
// listening socket and any number of links, all handled on the thread that calls poll (the
// server's one thread). A frame that is oversize, of an unknown or enciphered mode, or not JSON
// closes its link (logged with why, never with what arrived). A connect that does not complete
// within the connect timeout fails, so that a retry is possible.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/host/serverHost.h"

namespace platform::host::serverHost {

// Installs the real backend.
void installLinuxBackend(std::int64_t connectTimeoutMilliseconds = 10'000);

std::unique_ptr<Backend> makeLinuxBackend(std::int64_t connectTimeoutMilliseconds);

}  // namespace platform::host::serverHost
