// The equipment choice of a badge, as a stand-in until it is built: its opening records the badge
// it was opened for and keeps the host's close word, which `close` gives. Owns the log of those
// calls and the open choice's close word.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/node.h"
#include "scene/stubModule.h"

namespace scene::equipChoose {

::scene::stubModule::Log& log();

// Opens the choice on parent for the owned badge; onClose is the host's word when it closes.
void create(const platform::engine::NodePtr& parent, std::int64_t badgeId,
            std::function<void()> onClose);
// Closes the open choice (what its own back control will do): the host is told once.
void close();
bool isOpen();

void reset();

}  // namespace scene::equipChoose
