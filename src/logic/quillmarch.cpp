/*
 * Builds type-numbered queries to the login server and turns each answer into a JSON object, a
 * message box or a callback. Login and registration go through withExchange, which reuses the
 * stored key exchange or runs getSessionAndKey first, and then through sendAccountRequest, which
 * reads the token, key and time that exchange left in the shared state. The word filter and the
 * error report need no exchange and send their query directly. Replies arrive later in callbacks,
 * so whatever a callback needs is captured by value.
 */
#include "logic/quillmarch.h"
#include "platform/resets.h"

#include <openssl/evp.h>

#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "logic/http.h"

namespace logic::quillmarch {
namespace {

namespace core = common::system::core;

void closeSpinner() { event::pushEvent("LOADINGMIN_CHANGE"); }

void failed(const char* text = kFailedText) {
    closeSpinner();
    popup::messageBox(text);
}

// Sends a login (type 1) or a registration (type 0) once an exchange is valid. The digest is made
// here and lives only in the address handed to the HTTP layer.
void sendAccountRequest(int type, const std::string& username, const std::string& passwd,
                        std::function<void(const Json& reply)> onSuccess,
                        std::function<void()> onRefusal) {
    // The state is read when the request is sent, not when login was called, so a request that
    // waited for an exchange uses the key and token just stored.
    const State& s = state();
    const std::string digest = type == 1 ? loginDigest(passwd, s.key) : registerDigest(passwd);
    const std::string address = loginServerQuery(
        type, {syskeyField(), {"username", username}, {"userpasswd", digest}, {"token", s.token},
               {"time", s.time}});
    // A bare pointer may be captured below because string literals outlive the callback.
    const char* what = type == 1 ? "login" : "register";
    http::request(address, [what, onSuccess = std::move(onSuccess),
                            onRefusal = std::move(onRefusal)](const std::string&,
                                                              const std::string& body, bool ok) {
        const std::optional<Json> reply = replyObject(what, body, ok);
        if (!reply) {
            failed();
            return;
        }
        // The spinner goes before either callback runs, so a spinner that a callback opens for its
        // next step is not closed by this reply.
        closeSpinner();
        if (!succeeded(*reply)) {
            popup::messageBox(errorText(*reply));
            if (onRefusal) onRefusal();
            return;
        }
        if (onSuccess) onSuccess(*reply);
    });
}

// Runs the request within a valid exchange: a stale one is dropped first, and without one the
// exchange runs and the request follows from its success.
void withExchange(std::function<void()> send) {
    State& s = state();
    // An exchange stored at time 1000 has tokenTime 1300: it still serves at 1300 and is dropped
    // after that. Clearing the token alone is enough, as the empty token is what starts a new
    // exchange, which overwrites key and time.
    if (core::localTime() > s.tokenTime) s.token.clear();
    if (s.token.empty()) {
        getSessionAndKey(std::move(send));
        return;
    }
    // getSessionAndKey opens the spinner itself on the other path; here no exchange runs, so it is
    // opened before sending.
    popup::openSpinner();
    send();
}

}  // namespace

State& state() {
    static State s;
    return s;
}

std::string loginServerQuery(int type, const Fields& fields) {
    return loginServerQuery(globals::state().loginServerUrl, type, fields);
}

std::string loginServerQuery(const std::string& base, int type, const Fields& fields) {
    std::string address = base + "?type=" + std::to_string(type);
    // Encoding keeps a value from breaking the query apart: the field paras with the text a&b
    // becomes &paras=a%26b and stays one field. Names are not encoded, so they must be plain
    // words.
    for (const auto& [name, value] : fields) address += "&" + name + "=" + http::urlencode(value);
    return address;
}

Field syskeyField() {
    const std::optional<std::string> key = deploy::setting("syskey");
    // A missing setting is only printed; the query is still built and sent.
    if (!key) core::print("the deployment has no syskey setting");
    return {"syskey", key.value_or("")};
}

std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        core::print("md5: the digest failed");
        return "";
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0x3f gives index 3, then 15, hence "3f". MD5's 16
        // bytes make 32 digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string registerDigest(const std::string& password) { return md5Hex(password); }

std::string loginDigest(const std::string& password, const std::string& key) {
    // The key is appended to the 32 hex digits of the inner digest, not to its raw bytes. The
    // result changes with the key of each exchange, while registerDigest depends on the password
    // alone.
    return md5Hex(md5Hex(password) + key);
}

std::optional<Json> replyObject(const char* what, const std::string& body, bool ok) {
    if (!ok) {
        core::print(std::string(what) + ": the login server could not be reached");
        return std::nullopt;
    }
    Json reply = platform::readJsonOrDiscarded(body);
    // A body that is no JSON and a valid non-object such as [1] both end here, so callers can use
    // find and value, which need an object.
    if (!reply.is_object()) {
        core::print(std::string(what) + ": the login server's reply is not a JSON object");
        return std::nullopt;
    }
    return reply;
}

bool succeeded(const Json& reply) {
    // A reply that does not say it succeeded did not.
    const auto code = reply.find("errCode");
    if (code == reply.end()) return false;
    // The code may come as a number or as text. A number is compared by value, so 0 and 0.0 pass;
    // a text must be exactly "0", so "00" fails, as does a boolean.
    if (code->is_number()) return code->get<double>() == 0;
    if (code->is_string()) return code->get<std::string>() == "0";
    return false;
}

std::string errorText(const Json& reply) {
    const std::string text = fieldText(reply, "errMsg");
    return text.empty() ? std::string(kFailedText) : text;
}

std::string fieldText(const Json& reply, const char* name) {
    const auto found = reply.find(name);
    if (found == reply.end()) return "";
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return core::numberText(found->get<double>());
    return "";
}

// A failed or refused exchange leaves the stored state as it was and never calls func, so the
// login or registration waiting on it ends with the box alone.
void getSessionAndKey(std::function<void()> func) {
    popup::openSpinner();
    http::request(loginServerQuery(3, {syskeyField()}),
                  [func = std::move(func)](const std::string&, const std::string& body, bool ok) {
                      const std::optional<Json> reply = replyObject("key exchange", body, ok);
                      if (!reply) {
                          failed();
                          return;
                      }
                      if (!succeeded(*reply)) {
                          closeSpinner();
                          popup::messageBox(errorText(*reply));
                          return;
                      }
                      State& s = state();
                      s.token = fieldText(*reply, "token");
                      s.key = fieldText(*reply, "key");
                      s.time = fieldText(*reply, "time");
                      // The validity counts from the arrival of the reply, not from the sending of
                      // the request.
                      s.tokenTime = core::localTime() + kExchangeSeconds;
                      // The state must be filled before this call, since func reads it at once.
                      // For login and registration the spinner stays up and is closed by their own
                      // reply.
                      if (func) func();
                  });
}

void login(const std::string& username, const std::string& passwd,
           std::function<void(const std::string& token)> succeedCallBack) {
    withExchange([username, passwd, succeedCallBack = std::move(succeedCallBack)] {
        sendAccountRequest(
            1, username, passwd,
            [succeedCallBack](const Json& reply) {
                if (succeedCallBack) succeedCallBack(fieldText(reply, "token"));
            },
            {});
    });
}

// Neither callback runs when the server cannot be reached or the exchange fails; the box is then
// the only sign.
void register_(const std::string& username, const std::string& passwd,
               std::function<void()> succeed, std::function<void()> failedFunc) {
    withExchange([username, passwd, succeed = std::move(succeed),
                  failedFunc = std::move(failedFunc)] {
        sendAccountRequest(
            0, username, passwd, [succeed](const Json&) { if (succeed) succeed(); }, failedFunc);
    });
}

void msgFilter(const std::string& msg,
               std::function<void(const Json& result, const Json& paras)> backMsg) {
    msgFilterReply(msg, [backMsg = std::move(backMsg)](const std::optional<Json>& reply) {
        // Without a reply msgFilterReply has already shown the box, so backMsg is simply not
        // called. A field absent from the reply reaches it as null.
        if (!reply || !backMsg) return;
        backMsg(reply->value("result", Json()), reply->value("paras", Json()));
    });
}

void msgFilterReply(const std::string& msg,
                    std::function<void(const std::optional<Json>& reply)> backMsg) {
    http::request(loginServerQuery(99, {syskeyField(), {"paras", msg}}),
                  [backMsg = std::move(backMsg)](const std::string&, const std::string& body,
                                                 bool ok) {
                      const std::optional<Json> reply = replyObject("word filter", body, ok);
                      if (!reply) popup::messageBox(kFailedText);
                      if (backMsg) backMsg(reply);
                  });
}

std::optional<std::string> filteredText(const Json& paras) {
    if (paras.is_string()) return paras.get<std::string>();
    // The emptiness test must precede paras[0]. A list such as ["abc", 1] gives "abc"; an empty
    // list gives nothing.
    if (paras.is_array() && !paras.empty() && paras[0].is_string())
        return paras[0].get<std::string>();
    return std::nullopt;
}

void sendError(const std::string& error, const std::string& msg) {
    State& s = state();
    const double now = core::localTime();
    // After a report at 100, one at 129 is dropped and one at 130 goes out. Dropped reports do not
    // move the time, so a steady stream of errors still gets through at intervals.
    if (s.lastErrorTime && now - *s.lastErrorTime < kErrorReportSeconds) return;
    // Noted before the request is sent, so a report that fails counts towards the interval too.
    s.lastErrorTime = now;
    http::request(loginServerQuery(100, {syskeyField(), {"info", error + msg}}),
                  [](const std::string&, const std::string& body, bool ok) {
                      if (!ok) {
                          core::print("error report: the login server could not be reached");
                          popup::messageBox(kReportFailedText);
                          return;
                      }
                      const Json reply = platform::readJsonOrDiscarded(body);
                      core::print("error report answered",
                                  reply.is_object() ? reply.value("errCode", Json()) : Json());
                  });
}

// This also forgets the time of the last error report, so the next one goes out at once.
void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace logic::quillmarch
