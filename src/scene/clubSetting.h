// The owner's room settings, as a stand-in until they are built: opening and closing, and the
// sub-page the guest list answer opens (recorded). Owns its record; the room scene hosts it.
#pragma once
#include <string>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::clubSetting {

::scene::stubModule::Panel& panel();
void create();
void exit();
bool isOpen();

// Opens one of its sub-pages by its widget id ("clubManage": the guest management).
void createSubWidget(const std::string& id);

void reset();

}  // namespace scene::clubSetting
