#include "handler/init.h"
#include "platform/resets.h"

#include "client/bridge.h"
#include "common/system/core.h"
#include "logic/userdata.h"

namespace handler::init {

namespace {

namespace core = common::system::core;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

Json arg(const std::vector<Json>& args, std::size_t index) {
    return index < args.size() ? args[index] : Json();
}

}  // namespace

Hooks& hooks() {
    static Hooks current;
    return current;
}

const std::vector<std::string>& platformEvents() {
    static const std::vector<std::string> names = {
        "onBack",         "platformInit",   "onPushToken", "onPushData", "onLoginResult",
        "onSwitchResult", "onLogoutResult", "onPayResult", "onAppInfo"};
    return names;
}

std::string getPlatform() {
    const std::string& channel = logic::userdata::data().sdkplatform;
    return channel.empty() ? "tavo" : channel;
}

void sdkLogin(const std::optional<std::string>& loginType) { bridge::platformLogin(loginType); }

void platformInit(const Json& deviceId, const Json& channel) {
    auto& data = logic::userdata::data();
    if (!deviceId.is_null()) data.deviceId = textOf(deviceId);
    data.sdkplatform = textOf(channel);
    core::print("platformInit", data.deviceId, getPlatform());
    if (hooks().refreshLoginButtons) hooks().refreshLoginButtons();
}

void onAppInfo(const Json& text) {
    std::vector<std::string> fields;
    const std::string all = textOf(text);
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = all.find('|', start);
        fields.push_back(trimmed(all.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    fields.resize(7);
    logic::userdata::data().appInfo = {fields[0], fields[1], fields[2], fields[3],
                                       fields[4], fields[5], fields[6]};
}

void load() {
    for (const std::string& name : platformEvents()) {
        if (name == "platformInit") {
            core::regListner(name, [](const std::vector<Json>& args) {
                platformInit(arg(args, 0), arg(args, 1));
            });
        } else if (name == "onBack") {
            core::regListner(name, [](const std::vector<Json>&) {
                if (hooks().onBack) {
                    hooks().onBack();
                } else {
                    core::print("onBack arrived before the back-key stack was loaded");
                }
            });
        } else if (name == "onAppInfo") {
            core::regListner(name, [](const std::vector<Json>& args) { onAppInfo(arg(args, 0)); });
        } else {
            core::regListner(name, [name](const std::vector<Json>& args) {
                if (hooks().platformEvent) {
                    hooks().platformEvent(name, args);
                } else {
                    core::print(name, "arrived before the login screens were loaded");
                }
            });
        }
    }
    bridge::platformStart();
    bridge::getAppInfo();
}

void reset() { hooks() = Hooks{}; }

TAVO_RESET(reset);

}  // namespace handler::init
