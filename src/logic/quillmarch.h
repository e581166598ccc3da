// The client of the maker's login and account server: the one request form every query of that
// server takes (`loginServerQuery`), the account operations of the login screens (key exchange,
// account login, registration), the word filter the chat and naming screens ask before sending
// player text, and the script-error report. Requests are HTTP GETs with JSON replies.
//
// Owns the last key exchange (token, key, time and the end of its validity) and the time of the
// last error report. Driven by the login screens and popups, the server-select screen (which makes
// sendError the error-report hook) and every screen that filters text.
//
// No password or digest is kept past the call or printed; printed addresses carry no query.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json.h"

namespace logic::quillmarch {

// How long a key exchange serves logins and registrations, in seconds of the local clock.
inline constexpr double kExchangeSeconds = 300;
// Error reports closer together than this are dropped.
inline constexpr double kErrorReportSeconds = 30;

inline constexpr const char* kFailedText = "服务器连接失败";
inline constexpr const char* kReportFailedText = "连接服务器失败";

struct State {
    std::string token;  // "" means no valid exchange
    std::string key;
    std::string time;        // the exchange's `time`, echoed in login and registration
    double tokenTime = 0;    // the end of the exchange's validity
    std::optional<double> lastErrorTime;  // none until the first report
};
State& state();

// One field of a query: name and value as given; the builder encodes the value.
using Field = std::pair<std::string, std::string>;
using Fields = std::vector<Field>;

// base + "?type=" + type, then "&name=value" per field in order, every value form-encoded (texts
// of hex digits and decimals come out as they are). base defaults to the login-server address of
// the connected game server.
std::string loginServerQuery(int type, const Fields& fields);
std::string loginServerQuery(const std::string& base, int type, const Fields& fields);
// The client's system key as the first field of most queries (a deployment setting).
Field syskeyField();

// 32 lower-case hex digits of the text's MD5.
std::string md5Hex(const std::string& text);
// The registration digest, hex(MD5(password)), and the login digest,
// hex(MD5(hex(MD5(password)) + key)).
std::string registerDigest(const std::string& password);
std::string loginDigest(const std::string& password, const std::string& key);

// The reply of a query as a JSON object, or nothing (the reason printed) after a transport failure
// or a body that is not a JSON object.
std::optional<Json> replyObject(const char* what, const std::string& body, bool ok);
// The reply's `errCode` is 0; a reply without one is a failure.
bool succeeded(const Json& reply);
// The reply's `errMsg`, or a plain text when it has none.
std::string errorText(const Json& reply);
// A reply field as text: texts as they are, numbers without a fraction, nothing else "".
std::string fieldText(const Json& reply, const char* name);

// Key exchange (type 3) with the spinner; func on success.
void getSessionAndKey(std::function<void()> func);
// Account login (type 1): succeedCallBack with the account token. Runs a key exchange first when
// none is valid.
void login(const std::string& username, const std::string& passwd,
           std::function<void(const std::string& token)> succeedCallBack);
// Registration (type 0): succeed, or failed after a refusal.
void register_(const std::string& username, const std::string& passwd,
               std::function<void()> succeed, std::function<void()> failed = {});
// Word filter (type 99), no spinner: backMsg with the reply's `result` and `paras`, whatever its
// `errCode`.
void msgFilter(const std::string& msg, std::function<void(const Json& result, const Json& paras)>
                                           backMsg);
// The same request for a screen that must know every outcome: backMsg gets the whole reply
// record, or nothing when the server could not be reached or did not answer a record (after the
// connection box has shown).
void msgFilterReply(const std::string& msg,
                    std::function<void(const std::optional<Json>& reply)> backMsg);
// The text a word-filter reply gives back in `paras`: a text, or a list whose first element is
// one; nothing in any other form.
std::optional<std::string> filteredText(const Json& paras);
// Script-error report (type 100) of error followed by msg; at most one per 30 s.
void sendError(const std::string& error, const std::string& msg = "");

void reset();

}  // namespace logic::quillmarch
