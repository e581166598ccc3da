// What the tests read of the host's video view and the bridges around it: the recorded calls as
// lines ("IOS AppController.videoZorder {...}", "Android C_playVideo [...]"), and the address of
// the last C_playVideo.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/host/bridges.h"

namespace support {

// Every recorded bridge and host call since the last clearBridgeCalls, oldest first.
inline std::vector<std::string> viewCalls() {
    std::vector<std::string> lines;
    for (const platform::host::BridgeCall& call : platform::host::bridgeCalls()) {
        const std::string where =
            call.className.empty() ? call.methodName : call.className + "." + call.methodName;
        lines.push_back(call.platform + " " + where + " " + call.args.dump());
    }
    return lines;
}

// The address the host was last asked to play, if any.
inline std::optional<std::string> lastPlayedAddress() {
    const auto& calls = platform::host::bridgeCalls();
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        if (call->className.empty() && call->methodName == "C_playVideo" &&
            call->args.is_array() && !call->args.empty()) {
            return call->args[0].get<std::string>();
        }
    }
    return std::nullopt;
}

// How often the host function was called since the last clearBridgeCalls.
inline int hostCallCount(const std::string& function) {
    int count = 0;
    for (const platform::host::BridgeCall& call : platform::host::bridgeCalls()) {
        if (call.className.empty() && call.methodName == function) ++count;
    }
    return count;
}

}  // namespace support
