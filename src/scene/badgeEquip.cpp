#include "scene/badgeEquip.h"

#include "platform/resets.h"

namespace scene::badgeEquip {
namespace {
bool& opened() {
    static bool open = false;
    return open;
}
}  // namespace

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
}

TAVO_RESET(reset);

}  // namespace scene::badgeEquip
