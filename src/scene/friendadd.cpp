#include "scene/friendadd.h"

#include <utility>

#include "logic/userdata.h"
#include "platform/resets.h"

namespace scene::friendadd {
namespace {

struct State {
    std::int64_t friendId = 0;
    bool isFriend = false;
    bool hold = false;
    std::function<void()> held;
};

State& state() {
    static State s;
    return s;
}

// The offer shows for a player the player neither has as a friend nor follows.
bool offerShows(std::int64_t id) {
    const logic::userdata::UserData& data = logic::userdata::data();
    return id > 0 && !data.friendList.contains(id) && !data.attentionList.contains(id);
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

std::int64_t& friendId() { return state().friendId; }
bool& isFriend() { return state().isFriend; }
bool& hold() { return state().hold; }
bool holding() { return static_cast<bool>(state().held); }

void create(std::function<void()> done) {
    const bool shows = offerShows(state().friendId);
    ::scene::stubModule::record(log(), "create", {state().friendId, shows ? "offer" : "skip"});
    if (shows && state().hold) {
        state().held = std::move(done);
        return;
    }
    if (done) done();
}

void finish() {
    if (auto done = std::exchange(state().held, {})) done();
}

void reset() {
    state() = State{};
    log() = {};
}

TAVO_RESET(reset);

}  // namespace scene::friendadd
