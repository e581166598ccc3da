#include "scene/battlequest.h"
#include "platform/resets.h"

namespace scene::battlequest {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SceneModule sceneModule() {
    return ::scene::stubModule::make("scene/battlequest", log(), {false, false, false, true});
}

namespace {
bool& opened() {
    static bool open = false;
    return open;
}
bool& mainLine() {
    static bool value = true;
    return value;
}
}  // namespace

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/battlequest", log());
    return module;
}

bool isOpen() { return opened(); }
void setOpen(bool open) { opened() = open; }
bool zhuxian() { return mainLine(); }
void setZhuxian(bool value) { mainLine() = value; }

void onGetPveSpecialInfo(const Json& data) {
    ::scene::stubModule::record(log(), "onGetPveSpecialInfo", {data});
}
void onGetBuyPveChapter() { ::scene::stubModule::record(log(), "onGetBuyPveChapter"); }
void onBuyPvpCntSucceed(const Json& chapterId) {
    ::scene::stubModule::record(log(), "onBuyPvpCntSucceed", {chapterId});
}

void reset() {
    log() = {};
    opened() = false;
    mainLine() = true;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::battlequest
