// The role page and profile card, as a stand-in until the page is built: its opening records the
// call with the record shown and the paged flag. Owns the log of those calls; the settings menu's
// profile row opens it.
#pragma once
#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roleinfo2 {

::scene::stubModule::Log& log();

// Opens the page on parent with the role record; the opener's onCloseRoleInfo runs when it
// closes.
void create(const platform::engine::NodePtr& parent, const Json& record, bool paged);

void reset();

}  // namespace scene::roleinfo2
