#include "scene/equipChoose.h"

#include "platform/resets.h"

namespace scene::equipChoose {
namespace {

std::function<void()>& onCloseOfOpen() {
    static std::function<void()> fn;
    return fn;
}

bool& openFlag() {
    static bool open = false;
    return open;
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const platform::engine::NodePtr&, std::int64_t badgeId, std::function<void()> onClose) {
    ::scene::stubModule::record(log(), "create", {badgeId});
    onCloseOfOpen() = std::move(onClose);
    openFlag() = true;
}

void close() {
    if (!openFlag()) return;
    ::scene::stubModule::record(log(), "close");
    openFlag() = false;
    const std::function<void()> fn = std::move(onCloseOfOpen());
    onCloseOfOpen() = {};
    if (fn) fn();
}

bool isOpen() { return openFlag(); }

void reset() {
    log() = {};
    onCloseOfOpen() = {};
    openFlag() = false;
}

TAVO_RESET(reset);

}  // namespace scene::equipChoose
