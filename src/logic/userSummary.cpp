#include "logic/userSummary.h"

#include <deque>
#include <utility>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "platform/resets.h"

namespace logic::userSummary {
namespace {

namespace core = common::system::core;

const char* const kEvent = "simple_user_info";

struct Request {
    std::uint64_t serial = 0;
    std::int64_t charId = 0;
    std::weak_ptr<const bool> scope;
    Done done;
    std::optional<core::TimerHandle> timeout;
};

struct State {
    std::deque<Request> open;  // oldest first, as the answers come
    std::uint64_t nextSerial = 1;
    event::ListenerRef listener;
};

State& state() {
    static State s;
    return s;
}

void onSummary(const std::vector<Json>& args);

const event::ListenerRef& listener() {
    State& s = state();
    if (!s.listener) s.listener = event::makeListener(onSummary);
    return s.listener;
}

// Takes the request out, stops its time-out and lets the bus go when none is left; then tells
// its waiter, when its screen still holds the scope. The waiter may ask again.
void finish(std::deque<Request>::iterator at, const std::optional<Json>& summary) {
    Request request = std::move(*at);
    state().open.erase(at);
    if (request.timeout) core::unSchedule(*request.timeout);
    if (state().open.empty() && state().listener) event::unListen(kEvent, state().listener);
    if (request.scope.expired() || !request.done) return;
    core::xpcall([&] { request.done(summary); });
}

void onSummary(const std::vector<Json>& args) {
    if (args.empty() || !args[0].is_object()) return;
    const std::optional<std::int64_t> charId =
        common::template_::wholeNumber(args[0].value("charId", Json()));
    if (!charId) return;
    auto& open = state().open;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->charId == *charId) {
            finish(it, args[0]);
            return;
        }
    }
}

void onTimeout(std::uint64_t serial) {
    auto& open = state().open;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->serial == serial) {
            it->timeout.reset();  // it has fired
            finish(it, std::nullopt);
            return;
        }
    }
}

}  // namespace

Scope newScope() { return std::make_shared<const bool>(true); }

void requestSummary(std::int64_t charId, const Scope& scope, Done done) {
    State& s = state();
    Request request;
    request.serial = s.nextSerial++;
    request.charId = charId;
    request.scope = scope;
    request.done = std::move(done);
    request.timeout = core::performWithDelay(
        [serial = request.serial] { onTimeout(serial); }, kTimeoutSeconds);
    s.open.push_back(std::move(request));
    // Every listen opens the spinner, a repeated one too: this request waits as well.
    event::listen(kEvent, listener());
    core::call(interface::getSimpleUserInfo, charId);
}

void onRefused() {
    if (state().open.empty()) return;
    finish(state().open.begin(), std::nullopt);
}

std::size_t openRequests() { return state().open.size(); }

// The scheduler is reset with the rest: a time-out left in it finds no request and does nothing.
void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace logic::userSummary
