#include "scene/badgeEquip.h"

#include <utility>

#include "platform/resets.h"

namespace scene::badgeEquip {
namespace {

struct Settings {
    int teamId = 1;
    int posId = 1;
    bool backRole = false;
    std::int64_t firstRoleId = 0;
};
Settings& settings() {
    static Settings s;
    return s;
}
bool& forcedOpen() {
    static bool open = false;
    return open;
}
std::map<std::int64_t, Figures>& shown() {
    static std::map<std::int64_t, Figures> m;
    return m;
}

}  // namespace

void setTeamId(int id) { settings().teamId = id; }
int teamId() { return settings().teamId; }
void setPosId(int id) { settings().posId = id; }
int posId() { return settings().posId; }
void setBackRole(bool flag) { settings().backRole = flag; }
bool backRole() { return settings().backRole; }
void setFirstRoleId(std::int64_t roleId) { settings().firstRoleId = roleId; }
std::int64_t firstRoleId() { return settings().firstRoleId; }

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr || forcedOpen(); }
void setOpen(bool open) { forcedOpen() = open; }

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

const std::map<std::int64_t, Figures>& lastShown() { return shown(); }

NodePtr create(const NodePtr&, const std::any&, bool) { return nullptr; }
void onEnter(std::function<void()> func) {
    if (func) func();
}
void onExit(std::function<void()> func) {
    if (func) func();
}
void exit() { settings().backRole = false; }
void badgetClick(std::int64_t) {}
void onTakeOff() {}
void onBack() {}
void showPage(std::size_t) {}
void showSkills(std::size_t, bool) {}
Figures shownStats(std::size_t) { return {}; }
bool teamComplete() { return true; }

void onEquipBadge(std::int64_t roleId, std::int64_t badgeId) {
    ::scene::stubModule::record(log(), "onEquipBadge", {roleId, badgeId});
}

void onUnequipBadge(std::int64_t roleId, std::int64_t badgeId, std::function<void()> func) {
    ::scene::stubModule::record(log(), "onUnequipBadge", {roleId, badgeId});
    if (func) func();
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>& args) {
            return create(parent, parentModule, kit::argAt<bool>(args, 0).value_or(false));
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

void reset() {
    log() = {};
    forcedOpen() = false;
    settings() = {};
    shown().clear();
    state() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeEquip
