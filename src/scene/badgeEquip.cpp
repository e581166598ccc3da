#include "scene/badgeEquip.h"

#include "platform/resets.h"

namespace scene::badgeEquip {
namespace {
bool& opened() {
    static bool open = false;
    return open;
}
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
}  // namespace

void setTeamId(int id) { settings().teamId = id; }
int teamId() { return settings().teamId; }
void setPosId(int id) { settings().posId = id; }
int posId() { return settings().posId; }
void setBackRole(bool flag) { settings().backRole = flag; }
bool backRole() { return settings().backRole; }
void setFirstRoleId(std::int64_t roleId) { settings().firstRoleId = roleId; }
std::int64_t firstRoleId() { return settings().firstRoleId; }

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/badgeEquip", log());
    return module;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

bool isOpen() { return opened(); }
void setOpen(bool open) { opened() = open; }

void onEquipBadge(std::int64_t roleId, std::int64_t badgeId) {
    ::scene::stubModule::record(log(), "onEquipBadge", {roleId, badgeId});
}

void onUnequipBadge(std::int64_t roleId, std::int64_t badgeId) {
    ::scene::stubModule::record(log(), "onUnequipBadge", {roleId, badgeId});
}

void reset() {
    log() = {};
    opened() = false;
    settings() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeEquip
