#include "scene/club.h"

#include "platform/resets.h"

namespace scene::club {

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/club", log());
    return module;
}

bool isOpen() { return subWidget().this_ != nullptr; }

void changePage(int page) { ::scene::stubModule::record(log(), "changePage", {page}); }

void getCharPlayList() { ::scene::stubModule::record(log(), "getCharPlayList"); }

void addBtnList(const Json& list) { ::scene::stubModule::record(log(), "addBtnList", {list}); }

void clearListView() {
    ::scene::stubModule::record(log(), "clearListView");
    state().needGetPlayList = true;
}

void onCreateRoomSuccess(const Json& room) {
    ::scene::stubModule::record(log(), "onCreateRoomSuccess", {room});
}

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::club
