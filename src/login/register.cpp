/*
 * Shares one static log between the stub module, create and exit, and keeps the latest success
 * action without running it.
 */
#include "login/register.h"
#include "platform/resets.h"

namespace login::register_ {
namespace {

SucceedCallBack& callBack() {
    static SucceedCallBack c;
    return c;
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("login/register", log(), {});
}

void create(SucceedCallBack succeedCallBack) {
    callBack() = std::move(succeedCallBack);
    ::scene::stubModule::record(log(), "create");
}

// The success action outlives the closing; the next create or a reset replaces it.
void exit() { ::scene::stubModule::record(log(), "exit"); }

const SucceedCallBack& succeedCallBack() { return callBack(); }

void reset() {
    log() = {};
    callBack() = {};
}

TAVO_RESET(reset);

}  // namespace login::register_
