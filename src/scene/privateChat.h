// The one-to-one chat, as a stand-in until it is built: its opening records the partner it was
// handed and keeps the opener's close hook, which a test runs through close (the built chat runs
// it when it closes, or at once when it refuses the partner). Owns the log and the hook.
#pragma once
#include <functional>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::privateChat {

::scene::stubModule::Log& log();

// Opens the chat on parent with partner {charId, charName, dear}; onClosePrivateChat is the
// opener's hook.
void create(const platform::engine::NodePtr& parent, std::function<void()> onClosePrivateChat,
            const Json& partner);
void close();
// Open from its create to its close.
bool isOpen();

void reset();

}  // namespace scene::privateChat
