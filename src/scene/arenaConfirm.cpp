#include "scene/arenaConfirm.h"
#include "platform/resets.h"

namespace scene::arenaConfirm {
namespace {

Pairing& held() {
    static Pairing p;
    return p;
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

const Pairing& pairing() { return held(); }

void initPlayerInfo(const Json& self, const Json& opponent, const Json& lv) {
    held() = {self, opponent, lv};
    ::scene::stubModule::record(log(), "initPlayerInfo", {self, opponent, lv});
}

void initPlayerInfoView() { ::scene::stubModule::record(log(), "initPlayerInfoView"); }

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/arenaConfirm", log());
    return module;
}

void reset() {
    log() = {};
    held() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::arenaConfirm
