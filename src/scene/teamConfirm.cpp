#include "scene/teamConfirm.h"

#include <utility>

#include "common/system/core.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/battleChapter.h"
#include "scene/coupePveConfirm.h"
#include "scene/friendChoose.h"
#include "scene/sceneManager.h"

namespace scene::teamConfirm {
namespace {

namespace core = common::system::core;
using sceneManager::SubWidgetModule;
using logic::userdata::data;

// The host's slot: the point list's (the helper choice has a slot of its own).
bool hostIsPointList() {
    const auto* host = std::any_cast<SubWidgetModule*>(&state().host);
    return host && *host == &battleChapter::subWidget();
}

void toHost(SubWidgetModule* module) {
    if (!state().open) return;
    const auto* host = std::any_cast<SubWidgetModule*>(&state().host);
    if (host && *host == &friendChoose::subWidget()) {
        friendChoose::createSubWidget(module);
        return;
    }
    if (!hostIsPointList()) {
        core::print("teamConfirm: the host has no slot; nothing done");
        return;
    }
    battleChapter::createSubWidget(module);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    if (!module.create) {
        ::scene::stubModule::makeSubWidget(module, "scene/teamConfirm", log());
        auto made = std::move(module.create);
        module.create = [made = std::move(made)](const sceneManager::NodePtr& parent,
                                                 const std::any& host,
                                                 const std::vector<std::any>& args) {
            state().host = host;
            state().open = true;
            return made(parent, host, args);
        };
        auto closed = std::move(module.exit);
        module.exit = [closed = std::move(closed)] {
            State& s = state();
            s.open = false;
            s.host.reset();
            s.data = nullptr;
            closed();
        };
    }
    return module;
}

void exit() {
    if (subWidget().exit) subWidget().exit();
}

void onBack() {
    ::scene::stubModule::record(log(), "onBack");
    toHost(nullptr);
}

void onStart() {
    ::scene::stubModule::record(log(), "onStart");
    if (!state().open) return;
    const std::int64_t team = data().mainTeamId;
    const auto& room = data().currentRoom;
    if (sceneManager::currentScene() == sceneManager::SceneType::chatScene && room &&
        room->is_object() && room->contains("id")) {
        core::call(logic::interface::literal::newPveBattleForRoom, state().questId, team,
                   (*room)["id"]);
        return;
    }
    core::call(logic::interface::newPveBattle, state().questId, team);
}

void shuangren() {
    ::scene::stubModule::record(log(), "shuangren");
    if (!state().open) return;
    // The lobby opened from here is the host's: a guest's lobby still open in the room's pane
    // closes first (cancelling its pairing) so that its side does not carry over.
    if (coupePveConfirm::isOpen()) coupePveConfirm::exit();
    coupePveConfirm::state().questId = state().questId;
    coupePveConfirm::state().mine = true;
    toHost(&coupePveConfirm::subWidget());
}

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::teamConfirm
