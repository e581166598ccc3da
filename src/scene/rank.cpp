#include "scene/rank.h"

#include "platform/resets.h"

namespace scene::rank {

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

const Json& rankInfo() {
    static const Json boards = {{"vipExp", {{"key", "vipExp"}}},
                                {"questRunning", {{"key", "questRunning"}}},
                                {"activity", {{"key", "activity"}}}};
    return boards;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/rank", log());
    return module;
}

void addBtnList(const Json& rows) {
    ::scene::stubModule::record(log(), "addBtnList", {rows});
    ++state().charm_page;
}

void addNewUserList(const Json& rows) {
    ::scene::stubModule::record(log(), "addNewUserList", {rows});
    ++state().newuser_page;
}

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::rank
