// The battle server's real host: TCP on Asio with the connection framing in plain mode, one
// listening socket and the links, all handled on the thread that calls poll (the server's one
// thread). Only the links the server opens (C_connect: the game server) are read as frames: a
// frame that is oversize, of an unknown or enciphered mode, or not JSON closes its link (logged
// with why, never with what arrived). A connect that does not complete within the connect timeout
// fails, so that a retry is possible.
// The listening port serves nothing: a peer there is a foreign link, logged once when accepted,
// and what it sends is discarded unread, with no buffer of its own and no event for the server.
// Polling is fair: a foreign link is read at most once (64 KiB) per pass of poll, a pass runs a
// bounded number of handlers, and a foreign link that has sent more than maxForeignBytes is
// closed (logged), so that strangers streaming never delay the game server's link.
// At most maxForeignLinks are held at once; past that, new ones are closed at once (logged once
// per burst). When accept finds no descriptor or buffer (EMFILE, ENFILE, ENOBUFS, ENOMEM), the
// listener pauses, 100 ms doubling up to 2 s, logged once per run of pauses, while the game
// server's link goes on being served.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/host/serverHost.h"

namespace platform::host::serverHost {

struct LinuxBackendOptions {
    std::int64_t connectTimeout = 10'000;  // milliseconds
    int maxForeignLinks = 16;
    std::uint64_t maxForeignBytes = 4u << 20;
};

// Installs the real backend.
void installLinuxBackend(const LinuxBackendOptions& options);
void installLinuxBackend(std::int64_t connectTimeoutMilliseconds = 10'000);

std::unique_ptr<Backend> makeLinuxBackend(const LinuxBackendOptions& options);
std::unique_ptr<Backend> makeLinuxBackend(std::int64_t connectTimeoutMilliseconds);

}  // namespace platform::host::serverHost
