/*
 * Stands in for the sockets with plain records: the server's calls are stored, and the test's
 * calls become events in the host's queue. Connects and accepts draw ids from one counter, and
 * openLinks alone decides whether a send succeeds.
 */
#include "platform/host/server_fake_backend.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace platform::host::serverHost {

void FakeServerBackend::answerConnect(int id) {
    // Open before the event is delivered, so L_onConnectedNC can already send.
    openLinks.push_back(id);
    raiseConnected(id);
}

void FakeServerBackend::failConnect(int id) { raiseClosed(id); }

void FakeServerBackend::closeLink(int id) {
    std::erase(openLinks, id);
    raiseClosed(id);
}

int FakeServerBackend::accept() {
    const int id = nextId_++;
    openLinks.push_back(id);
    return id;
}

void FakeServerBackend::receive(int id, Json envelope, int kind) {
    raiseMessage(kind, id, std::move(envelope));
}

void FakeServerBackend::advance(std::int64_t milliseconds) {
    // At a period of 100 and from time 0, the first advance(100) only sets the due time to 200;
    // the second reaches it and ticks. A long advance still gives one tick at most.
    now += milliseconds;
    step(0);
}

std::optional<int> FakeServerBackend::listen(int port) {
    listens.push_back(port);
    // An outer value holding nothing is a failed listen; no outer value echoes the port.
    return listenAnswer ? *listenAnswer : std::optional<int>(port);
}

int FakeServerBackend::connect(const std::string& ip, int port) {
    const int id = nextId_++;
    connects.push_back({ip, port, id});
    return id;
}

bool FakeServerBackend::send(int id, const std::string& text) {
    if (std::find(openLinks.begin(), openLinks.end(), id) == openLinks.end()) return false;
    // Read as the game server reads what the battle server sends: the ids it gave, big ones
    // included, come back as it sent them.
    std::string error;
    std::optional<Json> read =
        platform::readJson(text, error, platform::kMaxJsonDepth, platform::BigIntegers::keep);
    // Text that does not parse is still recorded, with a discarded envelope, and counts as sent.
    Json envelope = read ? std::move(*read) : Json(Json::value_t::discarded);
    sent.push_back({id, text, std::move(envelope)});
    return true;
}

void FakeServerBackend::close(int id) {
    closes.push_back(id);
    std::erase(openLinks, id);
}

void FakeServerBackend::closeAll() {
    ++closeAlls;
    openLinks.clear();
}

void FakeServerBackend::poll(std::int64_t) {}

FakeServerBackend& fakeBackend() {
    // The cast also gives null when nothing is installed.
    auto* fake = dynamic_cast<FakeServerBackend*>(installedBackend());
    if (fake) return *fake;
    auto made = std::make_unique<FakeServerBackend>();
    fake = made.get();
    installBackend(std::move(made));
    // Must follow installBackend, which clears the clock.
    setClock([fake] { return fake->now; });
    return *fake;
}

}  // namespace platform::host::serverHost
