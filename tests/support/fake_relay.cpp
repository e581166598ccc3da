/*
 * Relays moves by watching one shared send record instead of hooking each client. Collecting
 * credits every entry since the last look to the player it is called for, and queues each move
 * found there once per joined player with a timer. A timer that fires hands over the front of that
 * player's queue and then collects again, so a move sent in reply is relayed in turn. Credit rests
 * on timing alone, so a collection has to come between the code of two clients.
 */
#include "support/fake_relay.h"

#include <algorithm>

#include "common/system/core.h"
#include "platform/engine/director.h"
#include "platform/host/fake_backend.h"
#include "support/scene_stand_in.h"

namespace support {

namespace {
double clockNow() { return platform::engine::Director::instance().elapsed(); }
}  // namespace

// Starts at the record's present end, so messages sent before the relay existed are credited to
// nobody.
FakeRelay::FakeRelay(Names names)
    : names_(std::move(names)), seen_(platform::host::fakeBackend().sent.size()) {}

void FakeRelay::join(int64_t charId, Deliver deliver) {
    // Joining again swaps the way of delivery but keeps the player's first place in the order.
    if (!players_.contains(charId)) order_.push_back(charId);
    players_[charId] = std::move(deliver);
}

void FakeRelay::joinByServer(int64_t charId) {
    join(charId, [push = names_.push](const std::vector<Json>& args) {
        Json envelope{{"functionName", push}, {"parameters", Json(args)}};
        common::system::core::L_onRPC(envelope.dump());
    });
}

void FakeRelay::attach(SceneStandIn& scene, int64_t charId) {
    // The stand-in keeps the hooks it was made with; only the collection is added.
    scene.setAfterEntry([this, charId] { collect(charId); });
}

void FakeRelay::mute(int64_t charId, bool muted) { muted_[charId] = muted; }

std::vector<Json> FakeRelay::sentBy(int64_t charId, const std::string& functionName) {
    std::vector<Json> found;
    for (const Sent& sent : sentBy_[charId])
        if (sent.envelope.value("functionName", "") == functionName) found.push_back(sent.envelope);
    return found;
}

void FakeRelay::collect(int64_t charId) {
    auto& host = platform::host::fakeBackend().sent;
    if (seen_ > host.size()) seen_ = 0;  // the test emptied the host's record
    for (; seen_ < host.size(); ++seen_) {
        std::string error;
        std::optional<Json> envelope = platform::readJson(host[seen_].text, error);
        if (!envelope || !envelope->is_object()) continue;
        sentBy_[charId].push_back({*envelope, host[seen_].mode});
        if (envelope->value("functionName", "") != names_.send) continue;
        const Json parameters = envelope->value("parameters", Json::array());
        const Json move = parameters.is_array() && !parameters.empty() ? parameters[0] : Json();
        // A muted player's message is already in sentBy_ by now; it gets no serial and is counted
        // only as swallowed.
        if (muted_[charId]) {
            ++swallowed_;
            continue;
        }
        const size_t serial = moves_.size();
        moves_.push_back(move);
        for (const int64_t to : order_) {
            Delivery delivery{serial, charId, to, move};
            // The server keeps each player's messages in order, whatever the delays.
            const double due = std::max(clockNow() + std::max(delay(delivery), 0.0), lastDue_[to]);
            lastDue_[to] = due;
            queues_[to].push_back(std::move(delivery));
            timers_.once([this, to] { deliverNext(to); }, due - clockNow());
        }
    }
}

void FakeRelay::deliverNext(int64_t to) {
    auto& queue = queues_[to];
    if (queue.empty()) return;
    // Taken out before the client is called, since its code may send and so push onto this same
    // queue.
    Delivery delivery = queue.front();
    queue.erase(queue.begin());
    delivered_.push_back(delivery);
    players_[to]({Json(delivery.from), delivery.move});
    collect(to);
}

}  // namespace support
