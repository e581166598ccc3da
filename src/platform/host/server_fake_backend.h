// The scriptable host of the battle server's unit tests: it records what the server asks for
// (listens, connects, sends, closes), lets a test raise any host event, and keeps a clock of its
// own in milliseconds that only the test moves. Nothing is answered by itself: a connect waits
// until the test raises its connected or closed event.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/serverHost.h"

namespace platform::host::serverHost {

class FakeServerBackend : public Backend {
public:
    struct Connect {
        std::string ip;
        int port = 0;
        int id = 0;
    };
    struct Sent {
        int id = 0;
        std::string text;  // as L_encode gave it
        Json envelope;     // parsed back
    };

    // What the server did.
    std::vector<int> listens;
    std::vector<Connect> connects;
    std::vector<Sent> sent;
    std::vector<int> closes;
    int closeAlls = 0;

    // The clock of C_getSysTime.
    std::int64_t now = 0;
    // What listen answers: the port asked for unless set (nothing = cannot listen).
    std::optional<std::optional<int>> listenAnswer;
    // The links the test has opened (connected or accepted) and not yet closed: send only to them.
    std::vector<int> openLinks;

    // Events, queued as the real host queues them; step() or deliverEvents() hands them over.
    void answerConnect(int id);  // the connect of that id is up
    void failConnect(int id);    // it failed: a close
    void closeLink(int id);      // the peer closed the link
    // A peer on the listening port: a new link id, open (no event: the host raises none).
    int accept();
    void receive(int id, Json envelope, int kind = serverHost::connected);

    // Moves the clock and runs one step (delivers the queue, ticks when due).
    void advance(std::int64_t milliseconds);

    std::optional<int> listen(int port) override;
    int connect(const std::string& ip, int port) override;
    bool send(int id, const std::string& text) override;
    void close(int id) override;
    void closeAll() override;
    void poll(std::int64_t maxWaitMilliseconds) override;

private:
    int nextId_ = 1;
};

// The fake of the running host; installs a new one (and its clock) when another backend is in
// place.
FakeServerBackend& fakeBackend();

}  // namespace platform::host::serverHost
