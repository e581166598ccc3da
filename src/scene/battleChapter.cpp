#include "scene/battleChapter.h"
#include "platform/resets.h"

namespace scene::battleChapter {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

Fields& fields() {
    static Fields f;
    return f;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/battleChapter", log());
    return module;
}

void onGetNotFriendUser(const Json& list) { ::scene::stubModule::record(log(), "onGetNotFriendUser", {list}); }

void reset() {
    log() = {};
    fields() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::battleChapter
