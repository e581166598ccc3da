/*
 * Shares one static log between the stub module and create, and keeps the latest success action in
 * a second static that nothing here runs.
 */
#include "login/qmlogin.h"
#include "platform/resets.h"

namespace login::qmlogin {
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
    return ::scene::stubModule::make("login/qmlogin", log(), {});
}

void create(SucceedCallBack succeedCallBack) {
    callBack() = std::move(succeedCallBack);
    ::scene::stubModule::record(log(), "create");
}

// Empty before the first create and after reset, so test it before calling.
const SucceedCallBack& succeedCallBack() { return callBack(); }

void reset() {
    log() = {};
    callBack() = {};
}

TAVO_RESET(reset);

}  // namespace login::qmlogin
