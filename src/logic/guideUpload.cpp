#include "logic/guideUpload.h"
#include "platform/resets.h"

#include "client/bridge.h"
#include "common/system/core.h"
#include "client/deploy.h"
#include "logic/http.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "client/umeng.h"

namespace logic::guideUpload {

namespace core = common::system::core;

namespace {

// The text of an id as it travels: texts as they are, whole numbers without a fraction.
std::string idText(const Json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number()) return core::numberText(id.get<double>());
    return "";
}

}  // namespace

State& state() {
    static State guide;
    return guide;
}

void load() { setDeviceId(); }

void setServerUrl(const std::optional<std::string>& address) {
    if (address) state().lgServerUrl = *address;
}

std::string getDeviceId() { return state().deviceId; }

void setDeviceId() {
    const std::string platformName = platform::host::C_platform();
    if (platformName == "IOS") {
        bridge::getDeviceId([](const Json& record) {
            if (record.is_object() && record.contains("udid")) {
                const std::string id = idText(record["udid"]);
                if (!id.empty()) state().deviceId = id;
            }
        });
    } else if (platformName == "Android") {
        // One handler per event name: once the platform callbacks are loaded their handler sets
        // this unit's device id too, and asking again must not replace it.
        if (!core::hasListener("platformInit")) {
            core::regListner("platformInit", [](const std::vector<Json>& args) {
                if (!args.empty()) {
                    const std::string id = idText(args[0]);
                    if (!id.empty()) state().deviceId = id;
                }
            });
        }
        platform::host::androidCallStaticMethod(bridge::androidPlatform, "platformInit",
                                                Json::array({""}));
    }
}

void setCharId(const Json& id) {
    const std::string text = idText(id);
    if (!text.empty()) state().charId = text;
}

void uploadGuide(std::int64_t step) {
    State& guide = state();
    core::print("uploadGuide", http::printableAddress(guide.lgServerUrl), guide.charId, step);
    umeng::umengEvent(Json(step));
    if (guide.lgServerUrl.empty()) {
        core::print("lgServerUrl got nil");
        return;
    }
    if (guide.charId.empty()) guide.charId = "0";
    if (guide.deviceId.empty()) {
        setDeviceId();
        return;  // this step is not reported
    }
    const std::optional<std::string> syskey = deploy::setting("syskey");
    if (!syskey) core::print("uploadGuide: the deployment has no syskey setting");
    // Every value is encoded: a device id or key with "&", "=" or blanks must not change the
    // request's other fields.
    const std::string address =
        guide.lgServerUrl + "?type=102&syskey=" + http::urlencode(syskey.value_or("")) +
        "&deviceId=" + http::urlencode(guide.deviceId) +
        "&charid=" + http::urlencode(guide.charId) + "&actionId=" + std::to_string(step);
    http::request(address, [](const std::string&, const std::string& body, bool ok) {
        if (!ok) {
            core::print("连接服务器失败");
            return;
        }
        const Json reply = platform::readJsonOrDiscarded(body);
        const bool succeeded = reply.is_object() && reply.contains("errCode") &&
                               reply["errCode"].is_number() && reply["errCode"].get<double>() == 0;
        core::print(succeeded ? "uploadGuide succeed" : "uploadGuide failed");
    });
}

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace logic::guideUpload
