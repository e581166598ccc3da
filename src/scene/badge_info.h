// The badge detail page, as a stand-in until it is built: its opening records the record it was
// handed and how it was opened. Owns the log of those calls.
#pragma once
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::badge_info {

::scene::stubModule::Log& log();

// Opens the page on parent for the badge record (its fields and the owned badge as `badgeInfo`);
// from names the screen its close returns to ("homepage"). paging: whether it pages between the
// team's badges; equipActive: whether its equipment slots take touches.
void create(const platform::engine::NodePtr& parent, const Json& record, const std::string& from,
            bool paging, bool equipActive);

void reset();

}  // namespace scene::badge_info
