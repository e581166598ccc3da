#include "platform/host/bridges.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/engine/console.h"
#include "platform/host/host.h"

namespace platform::host {
namespace {

struct Bridges {
    std::vector<BridgeCall> calls;
    IosResponder responder;
    std::optional<std::string> appInfo;
    std::optional<std::string> deviceId;
    std::string channel;
};

Bridges& bridges() {
    static Bridges instance;
    return instance;
}

void answerAppInfo(const std::string& methodName) {
    const std::optional<std::string>& text = bridges().appInfo;
    if (methodName == "getAppInfo" && text) postEvent("onAppInfo", Json::array({*text}));
}

bool isHex(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

IosBridgeAnswer iosCallStaticMethod(const std::string& className, const std::string& methodName,
                                    const Json& dictionary, BridgeCallback callback) {
    Bridges& current = bridges();
    current.calls.push_back(
        BridgeCall{"IOS", className, methodName, dictionary, std::move(callback), C_CLOCK()});
    answerAppInfo(methodName);
    if (methodName == "getDeviceId" && current.deviceId && current.calls.back().callback) {
        const BridgeCallback answer = current.calls.back().callback;
        answer(Json{{"udid", *current.deviceId}});
    }
    if (current.responder) return current.responder(current.calls.back());
    return IosBridgeAnswer{};
}

void androidCallStaticMethod(const std::string& classPath, const std::string& methodName,
                             const Json& arguments) {
    if (C_platform() != "Android") return;
    bridges().calls.push_back(
        BridgeCall{"Android", classPath, methodName, arguments, {}, C_CLOCK()});
    answerAppInfo(methodName);
    const Bridges& current = bridges();
    if (methodName == "platformInit" && current.deviceId) {
        postEvent("platformInit", Json::array({*current.deviceId, current.channel}));
    }
}

void recordHostCall(const std::string& function, Json arguments) {
    bridges().calls.push_back(
        BridgeCall{C_platform(), "", function, std::move(arguments), {}, C_CLOCK()});
}

const std::vector<BridgeCall>& bridgeCalls() { return bridges().calls; }
void clearBridgeCalls() { bridges().calls.clear(); }
void setIosResponder(IosResponder responder) { bridges().responder = std::move(responder); }

void setAppInfoAnswer(std::optional<std::string> text) { bridges().appInfo = std::move(text); }

void setDeviceIdAnswer(std::optional<std::string> id, std::string channel) {
    bridges().deviceId = std::move(id);
    bridges().channel = std::move(channel);
}

std::optional<std::string> folderDeviceId(const std::string& writableFolder) {
    std::string path = writableFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += "deviceId";
    {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id)) {
            if (isHex(id)) return id;
            engine::writeLine("the device id file " + path + " is not 32 hex digits; making anew");
        }
    }
    std::random_device random;
    std::ostringstream made;
    static constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) made << hex[random() & 15];
    const std::string id = made.str();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::writeLine("cannot write the device id file " + path);
        return std::nullopt;
    }
    ::fchmod(fd, 0600);
    const std::string line = id + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) {
        engine::writeLine("cannot write the device id file " + path);
        return std::nullopt;
    }
    return id;
}

void resetBridges() { bridges() = Bridges{}; }

}  // namespace platform::host
