// The role page, as a stand-in until it is built: its opening records the badge page's record it
// was handed. Owns the log of those calls.
#pragma once
#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roleinfo {

::scene::stubModule::Log& log();

// Opens the page of the record's `roleTid` on parent; the record is the badge page's.
void create(const platform::engine::NodePtr& parent, const Json& record);

void reset();

}  // namespace scene::roleinfo
