// The one payment in flight: the diamond store's packs and the growth fund share it, so that a
// second tap cannot start a second channel payment while the first is still open. A flight starts
// at the tap that starts a payment (an order request, or a channel that pays at once) and ends at a
// refused or failed order, an order reply that starts no payment, the host's payment result 0, 1
// or 2 (3, "pending", keeps it), or after five minutes without a result. Closing the store does not
// end it: the channel's payment screen is still up.
//
// Owns the flight (what it is for and when it started, on the host's clock). The store and the fund
// start and end it; the platform callbacks end it on the payment result.
#pragma once
#include <optional>
#include <string>

namespace logic::payFlight {

// How long a payment may stay without a result before a new one may start.
inline constexpr double kLimitSeconds = 300;

// Starts a flight for what (a product id, printed); false, printed, while one is in flight.
bool begin(const std::string& what);
// Ends the flight in progress (why is printed); nothing when none is.
void end(const std::string& why);
// A flight is in progress and younger than the limit.
bool inFlight();
// The host's payment result: 0, 1 and 2 end the flight, anything else keeps it.
void onPayResult(double result);

void reset();

}  // namespace logic::payFlight
