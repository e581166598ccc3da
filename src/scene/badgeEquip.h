// The team badge assignment screen, as a stand-in until it is built: whether it is open (tests
// open it) and the pairing answers handed to it, recorded. Owns that flag and the log of the calls.
#pragma once
#include <cstdint>

#include "scene/stubModule.h"

namespace scene::badgeEquip {

::scene::stubModule::Log& log();

bool isOpen();
void setOpen(bool open);

// The opener's settings (team, first slot, where leaving returns, the role asked for).
void setTeamId(int id);
int teamId();
void setPosId(int id);
int posId();
void setBackRole(bool flag);
bool backRole();
void setFirstRoleId(std::int64_t roleId);
std::int64_t firstRoleId();

// The module its hosts open.
::scene::sceneManager::SubWidgetModule& subWidget();

void onEquipBadge(std::int64_t roleId, std::int64_t badgeId);
void onUnequipBadge(std::int64_t roleId, std::int64_t badgeId);

void reset();

}  // namespace scene::badgeEquip
