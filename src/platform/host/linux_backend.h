// The real host of the Linux builds: the game-server connection (socket_transport), HTTP GET
// requests (http_transport) and file transfers (file_transfers), the last two over one shared curl
// multi handle (curl_multi). Nothing runs on a thread of its own: C_doTick polls them once a frame,
// and every outcome is queued as a host event, so the client sees it between frames and never
// inside the call that caused it.
// Owns one record of each transfer kind and the curl handle they share.
#pragma once
#include <memory>

#include "platform/host/host.h"

namespace platform::host {

class LinuxBackend : public Backend {
public:
    LinuxBackend();
    ~LinuxBackend() override;
    LinuxBackend(const LinuxBackend&) = delete;
    LinuxBackend& operator=(const LinuxBackend&) = delete;

    void senddata(const std::string& text, int mode) override;
    void doTick(double dt) override;
    void connectAsync(const std::string& ip, int port) override;
    void close() override;
    void http(std::int64_t id, const std::string& url) override;
    HttpReply getHttpRepose(std::int64_t id) override;
    void download(const std::string& base, const std::string& path, int type, int index,
                  const std::string& localName) override;
    void exit() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Installs the real backend as the host's (the programs call it at start).
void installLinuxBackend();

}  // namespace platform::host
