/*
 * Keeps at most one payment open in a function-local optional, which begin fills and which end,
 * reset or expiry empties. No timer ends an old flight: inFlight drops it when next asked, and
 * begin asks before it starts another.
 */
#include "logic/payFlight.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "platform/host/host.h"

namespace logic::payFlight {
namespace {

namespace core = common::system::core;

struct Flight {
    std::string what;
    double started = 0;
};

std::optional<Flight>& flight() {
    static std::optional<Flight> f;
    return f;
}

}  // namespace

bool inFlight() {
    std::optional<Flight>& f = flight();
    if (!f) return false;
    // A flight begun at clock 1000 still blocks at 1299.9 and is dropped at 1300.
    if (platform::host::C_CLOCK() - f->started < kLimitSeconds) return true;
    core::print("payFlight: no payment result for product", f->what, "in time; the flight ends");
    f.reset();
    return false;
}

bool begin(const std::string& what) {
    if (inFlight()) {
        // inFlight has just returned true, so the optional holds a flight and may be dereferenced
        // here.
        core::print("payFlight: a payment for product", flight()->what,
                    "is in flight; the tap for product", what, "is ignored");
        return false;
    }
    flight() = Flight{what, platform::host::C_CLOCK()};
    return true;
}

void end(const std::string& why) {
    std::optional<Flight>& f = flight();
    if (!f) return;
    core::print("payFlight: the payment for product", f->what, "ends:", why);
    f.reset();
}

void onPayResult(double result) {
    if (result == 0 || result == 1 || result == 2) end("payment result " + core::numberText(result));
}

void reset() { flight().reset(); }

TAVO_RESET(reset);

}  // namespace logic::payFlight
