// HTTP GET for the whole client: a request of an address gets an id and at most one callback with
// the reply, delivered when the host reports the request's end (host event onHttpRepose, between
// frames). Also the encoding of query values. Owns the last id handed out and the callbacks still
// waiting; loaded by the start-up script, used by the update sequence, the login service, the
// tutorial-step reports and the screens that query web services.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/host/host.h"

namespace logic::http {

// The reply: header text, body text and true; on failure "", "" and false.
using Callback = std::function<void(const std::string& header, const std::string& body, bool ok)>;

struct State {
    std::int64_t curlId = 1;  // the last id handed out: the first request gets 2
    std::map<std::int64_t, Callback> requireList;
};
State& state();

// Registers the host event onHttpRepose with the message entry.
void load();

// Starts a GET of the full address (query included); an absent callback waits for nothing.
std::int64_t request(const std::string& address, Callback callback = {});
// Forgets the request's callback; its end is then ignored.
void cancelRequest(std::int64_t id);
// A query value: line breaks become CR LF, bytes other than letters, digits, "-._~" and the blank
// become %XX, blanks become "+".
std::string urlencode(std::string_view text);
// The host event: the request has ended; its reply is fetched from the host.
void onHttpRepose(std::int64_t id);

// The address as printed: without its query, which can hold keys and credentials.
using platform::host::printableAddress;

void reset();

}  // namespace logic::http
