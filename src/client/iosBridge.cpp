/*
 * Forwards a static call to the host's iOS bridge and prints the method, the outcome and, on
 * failure, the arguments and the code's words. The host receives the arguments unchanged; the
 * printed records go through argumentText, which builds a copy and asks isSecretField about each
 * field name. On another platform the call returns a failed Answer with a null value before
 * anything is printed or called, and the callback is dropped.
 */
#include "client/iosBridge.h"

#include <algorithm>
#include <cctype>

#include "common/system/core.h"
#include "platform/host/host.h"

namespace iosBridge {
namespace {

constexpr const char* hidden = "<hidden>";

// Walks down through objects and arrays, so a nested secret is found too:
// {"a":{"token":"x"},"n":1} becomes {"a":{"token":"<hidden>"},"n":1}. A field with a secret name
// is replaced whole, even when it holds an object.
Json redacted(const Json& value) {
    if (value.is_object()) {
        Json copy = Json::object();
        for (const auto& [name, field] : value.items()) {
            copy[name] = isSecretField(name) ? Json(hidden) : redacted(field);
        }
        return copy;
    }
    if (value.is_array()) {
        Json copy = Json::array();
        for (const Json& item : value) copy.push_back(redacted(item));
        return copy;
    }
    return value;
}

}  // namespace

std::string errorWords(int code) {
    switch (code) {
        case -1:
            return "INVALID PARAMETERS";
        case -2:
            return "CLASS NOT FOUND";
        case -3:
            return "METHOD NOT FOUND";
        case -4:
            return "EXCEPTION OCCURRED";
        case -5:
            return "INVALID METHOD SIGNATURE";
        default:
            return "UNKNOWN";
    }
}

bool isSecretField(const std::string& name) {
    std::string lower = name;
    // The lambda takes an unsigned char because tolower is undefined for the negative values a
    // plain char can have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A marker matches anywhere in the lower-cased name: "loginToken" is hidden, and so is
    // "design", because it contains "sign".
    for (const char* marker :
         {"token", "session", "sign", "password", "passwd", "psw", "pwd", "secret", "key"}) {
        if (lower.find(marker) != std::string::npos) return true;
    }
    return false;
}

std::string argumentText(const Json& args) { return redacted(args).dump(); }

Answer callStaticMethod(const std::string& className, const std::string& methodName,
                        const Json& args, platform::host::BridgeCallback callback) {
    if (platform::host::C_platform() != "IOS") return Answer{};
    common::system::core::print(methodName);
    const platform::host::IosBridgeAnswer answer =
        platform::host::iosCallStaticMethod(className, methodName, args, std::move(callback));
    const std::string valueText = answer.value.is_null()     ? std::string("nil")
                                  : answer.value.is_string() ? answer.value.get<std::string>()
                                                             : argumentText(answer.value);
    common::system::core::print(answer.ok, valueText);
    if (!answer.ok) {
        // A failure whose value is not an integer gets code 0, which errorWords turns into
        // UNKNOWN.
        const int code = answer.value.is_number_integer() ? answer.value.get<int>() : 0;
        common::system::core::print(className + "\t" + methodName + "\t" + argumentText(args) +
                                    "\t[" + std::to_string(code) + "]\t" + errorWords(code));
    }
    return Answer{answer.ok, answer.value};
}

}  // namespace iosBridge
