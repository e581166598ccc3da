#include "scene/pveJudgeResult.h"
#include "platform/resets.h"

#include "common/system/core.h"

namespace scene::pveJudgeResult {
namespace {

std::function<void()>& pending() {
    static std::function<void()> p;
    return p;
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const Json& info, std::function<void()> callback) {
    ::scene::stubModule::record(log(), "create", {info});
    pending() = std::move(callback);
}

void close() {
    ::scene::stubModule::record(log(), "close");
    std::function<void()> once = std::move(pending());
    pending() = nullptr;
    if (once) common::system::core::xpcall(once);
}

void reset() {
    log() = {};
    pending() = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::pveJudgeResult
