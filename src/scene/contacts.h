// The contact popup, as a stand-in until the popup is built: its opening and closing only record
// the call. Owns the log of those calls; the settings menu's contact row opens it.
#pragma once
#include "scene/stubModule.h"

namespace scene::contacts {

::scene::stubModule::Log& log();

void create();
void exit();

void reset();

}  // namespace scene::contacts
