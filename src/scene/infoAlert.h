// The player info popup, as a stand-in until it is built: its opening records the record it was
// handed (the profile card's info buttons open it). Owns the log of its calls.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::infoAlert {

::scene::stubModule::Log& log();

// Opens the popup for the record (a roleInfoPage or a summary); nothing for a missing record.
void create(const Json& record);

void reset();

}  // namespace scene::infoAlert
