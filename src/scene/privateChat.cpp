#include "scene/privateChat.h"

#include <utility>

#include "platform/resets.h"

namespace scene::privateChat {
namespace {

std::function<void()>& closeHook() {
    static std::function<void()> hook;
    return hook;
}

bool& opened() {
    static bool open = false;
    return open;
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const platform::engine::NodePtr&, std::function<void()> onClosePrivateChat,
            const Json& partner) {
    ::scene::stubModule::record(log(), "create", {partner});
    closeHook() = std::move(onClosePrivateChat);
    opened() = true;
}

bool isOpen() { return opened(); }

void close() {
    ::scene::stubModule::record(log(), "close");
    opened() = false;
    if (auto hook = std::exchange(closeHook(), {})) hook();
}

void reset() {
    log() = {};
    closeHook() = {};
    opened() = false;
}

TAVO_RESET(reset);

}  // namespace scene::privateChat
