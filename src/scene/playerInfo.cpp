#include "scene/playerInfo.h"
#include "platform/resets.h"

#include <utility>

namespace scene::playerInfo {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void exit() { ::scene::stubModule::record(log(), "exit"); }

namespace {
std::function<void()>& closeHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

Json initSimpleUserInfo(const Json& simpleUserInfo) {
    ::scene::stubModule::record(log(), "initSimpleUserInfo", {simpleUserInfo});
    return simpleUserInfo.is_null() ? Json{{"self", true}} : simpleUserInfo;
}

Json initSimpleUserInfoWithLeader(const Json& simpleUserInfo) {
    ::scene::stubModule::record(log(), "initSimpleUserInfoWithLeader", {simpleUserInfo});
    return simpleUserInfo;
}

void create(const platform::engine::NodePtr&, std::function<void()> onClosePlayerInfo,
            const Json& record) {
    ::scene::stubModule::record(log(), "create", {record});
    closeHook() = std::move(onClosePlayerInfo);
}

void close() {
    ::scene::stubModule::record(log(), "close");
    if (auto hook = std::exchange(closeHook(), {})) hook();
}

void reset() {
    log() = {};
    closeHook() = {};
}

TAVO_RESET(reset);

}  // namespace scene::playerInfo
