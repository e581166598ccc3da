#include "platform/host/bridges.h"

#include "platform/host/host.h"

namespace platform::host {
namespace {

struct Bridges {
    std::vector<BridgeCall> calls;
    IosResponder responder;
    std::optional<std::string> appInfo;
};

Bridges& bridges() {
    static Bridges instance;
    return instance;
}

void answerAppInfo(const std::string& methodName) {
    const std::optional<std::string>& text = bridges().appInfo;
    if (methodName == "getAppInfo" && text) postEvent("onAppInfo", Json::array({*text}));
}

}  // namespace

IosBridgeAnswer iosCallStaticMethod(const std::string& className, const std::string& methodName,
                                    const Json& dictionary, BridgeCallback callback) {
    Bridges& current = bridges();
    current.calls.push_back(
        BridgeCall{"IOS", className, methodName, dictionary, std::move(callback), C_CLOCK()});
    answerAppInfo(methodName);
    if (current.responder) return current.responder(current.calls.back());
    return IosBridgeAnswer{};
}

void androidCallStaticMethod(const std::string& classPath, const std::string& methodName,
                             const Json& arguments) {
    if (C_platform() != "Android") return;
    bridges().calls.push_back(
        BridgeCall{"Android", classPath, methodName, arguments, {}, C_CLOCK()});
    answerAppInfo(methodName);
}

const std::vector<BridgeCall>& bridgeCalls() { return bridges().calls; }
void clearBridgeCalls() { bridges().calls.clear(); }
void setIosResponder(IosResponder responder) { bridges().responder = std::move(responder); }

void setAppInfoAnswer(std::optional<std::string> text) { bridges().appInfo = std::move(text); }

void resetBridges() { bridges() = Bridges{}; }

}  // namespace platform::host
