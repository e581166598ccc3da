#include "scene/roleinfo.h"

#include <utility>

#include "platform/resets.h"

namespace scene::roleinfo {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

namespace {
std::function<void()>& closeHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void create(const platform::engine::NodePtr&, const Json& record, std::function<void()> onClose) {
    ::scene::stubModule::record(log(), "create", {record});
    closeHook() = std::move(onClose);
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

}  // namespace scene::roleinfo
