/*
 * Moves one request record between idle, waiting and overdue. send starts the wait; then either
 * the timer reaches onLimit, or the answer reaches open through answered, refused or unreadable,
 * while exit drops the request without running a hook. The phase is changed before a box is shown
 * or a hook runs, so a hook already sees the new state and may send again.
 */
#include "scene/kit_request.h"

#include <utility>

#include "client/popup.h"
#include "common/system/core.h"
#include "scene/loadingMin.h"

namespace scene::kit {
namespace {

namespace core = common::system::core;

void closeSpinnerOf(const Request& request) {
    if (request.spinner) loadingMin::exit(true);
}

// The box of a request that ended without a usable answer; its button runs afterBox.
void showBox(const Request& request, const std::string& text) {
    popup::MessageBox box;
    if (request.afterBox) box.cancelFunc = request.afterBox;
    popup::messageBox(text, std::move(box));
}

// Copies first: the hooks may send again or clear the record's owner.
void reopen(const Request& request) {
    if (const std::function<void()> reopen = request.reopen) reopen();
}

void onLimit(Request& request) {
    // Only a request still waiting can run out of time; in the other phases this does nothing.
    if (request.phase != Request::Phase::waiting) return;
    request.phase = Request::Phase::overdue;
    core::print("request " + request.name + ": no answer in time; the screen takes input again");
    closeSpinnerOf(request);
    if (!request.noAnswerText.empty()) showBox(request, request.noAnswerText);
    reopen(request);
}

// The gate opens: the limit stops and a spinner still up for the request closes.
Arrival open(Request& request) {
    // The arrival depends on the phase before the reset: a second answer to the same request finds
    // idle and is unasked.
    const Request::Phase was = request.phase;
    request.phase = Request::Phase::idle;
    request.timers.cancelAll();
    switch (was) {
        case Request::Phase::waiting:
            closeSpinnerOf(request);
            return Arrival::inTime;
        case Request::Phase::overdue:
            // No spinner to close here, as onLimit closed it when the phase became overdue.
            core::print("request " + request.name + ": answered late; applied in full");
            return Arrival::late;
        case Request::Phase::idle:
            break;
    }
    return Arrival::unasked;
}

}  // namespace

bool send(Request& request, const std::string& name, const std::function<void()>& transmit) {
    if (request.phase == Request::Phase::waiting) {
        core::print("request " + name + ": refused, " + request.name + " waits for its answer");
        return false;
    }
    request.timers.cancelAll();
    // Phase, name, spinner and timer are set before transmit, so an answer arriving inside
    // transmit finds the request waiting and stops its limit.
    request.phase = Request::Phase::waiting;
    request.name = name;
    if (request.spinner) loadingMin::create();
    // The timer keeps a reference, so the record must stay in place until the timer fires or is
    // cancelled.
    request.timers.once([&request] { onLimit(request); }, request.limit);
    if (transmit) transmit();
    return true;
}

bool waiting(const Request& request) { return request.phase == Request::Phase::waiting; }

bool expecting(const Request& request) { return request.phase != Request::Phase::idle; }

Arrival answered(Request& request) { return open(request); }

Arrival refused(Request& request) {
    const Arrival arrival = open(request);
    if (arrival != Arrival::unasked) reopen(request);
    return arrival;
}

Arrival unreadable(Request& request, const std::string& text) {
    const Arrival arrival = open(request);
    if (arrival == Arrival::unasked) return arrival;
    core::print("request " + request.name + ": the answer cannot be read");
    showBox(request, text);
    reopen(request);
    return arrival;
}

void exit(Request& request) {
    // Tested before the phase is reset; a second call finds idle and leaves the spinner alone.
    if (request.phase == Request::Phase::waiting) closeSpinnerOf(request);
    request.phase = Request::Phase::idle;
    request.timers.cancelAll();
}

}  // namespace scene::kit
