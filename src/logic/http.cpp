/*
 * Hands numbered GET requests to the host and routes their ends back to the waiting callbacks.
 * request() stores the callback under a fresh id and passes that id to the host; the event
 * onHttpRepose brings the id back, and onHttpRepose() fetches the reply and delivers it. load()
 * must run before an end can be heard, because it registers that listener.
 */
#include "logic/http.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "platform/host/host.h"

namespace logic::http {

namespace core = common::system::core;

State& state() {
    static State http;
    return http;
}

void load() {
    core::regListner("onHttpRepose", [](const std::vector<Json>& args) {
        if (args.empty() || !args[0].is_number_integer()) {
            core::print("onHttpRepose without a request id");
            return;
        }
        onHttpRepose(args[0].get<std::int64_t>());
    });
}

std::int64_t request(const std::string& address, Callback callback) {
    core::print("request", printableAddress(address));
    const std::int64_t id = ++state().curlId;
    // Stored before the host is called, so that an end reported during C_http already finds its
    // callback.
    if (callback) state().requireList[id] = std::move(callback);
    platform::host::C_http(id, address);
    return id;
}

void cancelRequest(std::int64_t id) { state().requireList.erase(id); }

// Works byte by byte, so a UTF-8 character becomes several %XX groups. "a b" followed by a line
// feed gives "a+b%0D%0A"; a carriage return standing alone stays a single %0D.
std::string urlencode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    auto encodeByte = [&](unsigned char byte) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            out += static_cast<char>(byte);
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            // A line feed, with or without its carriage return, goes as CR LF.
            encodeByte('\r');
            encodeByte('\n');
        } else if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;  // the line feed that follows writes the pair
        } else {
            encodeByte(byte);
        }
    }
    return out;
}

void onHttpRepose(std::int64_t id) {
    core::print("onHttpRepose", id);
    platform::host::HttpReply reply = platform::host::C_getHttpRepose(id);
    if (reply.result != 0 && reply.result != -1) return;  // not finished: the callback waits
    Callback callback;
    auto found = state().requireList.find(id);
    if (found != state().requireList.end()) {
        // Moved out and erased before it runs, so the callback may itself start or cancel
        // requests, and a second event for this id finds nothing to call.
        callback = std::move(found->second);
        state().requireList.erase(found);
    }
    if (reply.result == -1) {
        core::print("http repose 获取失败...", id);
        if (callback) callback("", "", false);
        return;
    }
    if (callback) callback(reply.header, reply.body, true);
}

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace logic::http
