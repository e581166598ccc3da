// The team badge assignment screen, as a stand-in until it is built: whether it is open (tests
// open it) and the pairing answers handed to it, recorded. Owns that flag and the log of the calls.
#pragma once
#include <cstdint>

#include "scene/stubModule.h"

namespace scene::badgeEquip {

::scene::stubModule::Log& log();

bool isOpen();
void setOpen(bool open);

void onEquipBadge(std::int64_t roleId, std::int64_t badgeId);
void onUnequipBadge(std::int64_t roleId, std::int64_t badgeId);

void reset();

}  // namespace scene::badgeEquip
