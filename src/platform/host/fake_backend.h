// The scriptable host of the unit tests: it records what the client sends and asks for, and lets a
// test answer with any host event. By default a connect succeeds and a close is followed by
// onClose, both as queued events, the way the real host behaves.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace platform::host {

class FakeBackend : public Backend {
public:
    struct Sent {
        std::string text;
        int mode = 0;
    };
    struct Connect {
        std::string ip;
        int port = 0;
    };
    struct HttpRequest {
        std::int64_t id = 0;
        std::string url;
    };
    struct Download {
        std::string base;
        std::string path;
        int type = 0;
        int index = 0;
        std::string localName;
    };
    struct Upload {
        std::string url;
        std::string path;
        int type = 0;
        double seconds = 0;
        std::string fileId;
    };

    // What the client did.
    std::vector<Sent> sent;
    std::vector<Connect> connects;
    std::vector<HttpRequest> httpRequests;
    std::vector<Download> downloads;
    std::vector<Upload> uploads;
    int closes = 0;
    int exits = 0;
    double tickedSeconds = 0;
    int ticks = 0;

    // How it answers: the onConnect result of the next connects (-1 fails; unset: no answer).
    std::optional<int> connectResult = 0;
    bool closeSendsOnClose = true;
    // Armature loads: the paths asked for, in order. Unless held, a load completes at the next
    // frame; held ones wait for completeAsyncLoads.
    std::vector<std::string> animLoads;
    bool holdAsyncLoads = false;
    // Completes the oldest n held loads now, in order; how many there were.
    std::size_t completeAsyncLoads(std::size_t n);
    std::size_t heldAsyncLoads() const { return held_.size(); }

    // Stores a reply for C_getHttpRepose and queues onHttpRepose(id).
    void respondHttp(std::int64_t id, HttpReply reply);

    void senddata(const std::string& text, int mode) override;
    void doTick(double dt) override;
    void connectAsync(const std::string& ip, int port) override;
    void close() override;
    void http(std::int64_t id, const std::string& url) override;
    HttpReply getHttpRepose(std::int64_t id) override;
    void download(const std::string& base, const std::string& path, int type, int index,
                  const std::string& localName) override;
    void upload(const std::string& url, const std::string& path, int type, double seconds,
                const std::string& fileId) override;
    void exit() override;
    void loadAnimAsync(const std::string& path, std::function<void()> done) override;

private:
    struct HeldLoad {
        std::string path;
        std::function<void()> done;
    };
    std::map<std::int64_t, HttpReply> replies_;
    std::vector<HeldLoad> held_;
};

// The fake of the running host; installs one when another backend is in place.
FakeBackend& fakeBackend();

}  // namespace platform::host
