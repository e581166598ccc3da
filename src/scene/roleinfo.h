// The role page, as a stand-in until it is built: its opening records the badge page's record it
// was handed. Owns the log of those calls.
#pragma once
#include <functional>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roleinfo {

::scene::stubModule::Log& log();

// Opens the page of the record's `roleTid` on parent; the record is the badge page's. The
// opener's onClose runs when it closes (here: when a test calls close).
void create(const platform::engine::NodePtr& parent, const Json& record,
            std::function<void()> onClose = {});
void close();

void reset();

}  // namespace scene::roleinfo
