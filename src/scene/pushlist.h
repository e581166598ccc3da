// The message center, as a stand-in until it is built: its opening only records the call, and its
// open layer (`this`) stays empty, so it always answers closed (the banner asks it before showing).
// Opening it closes a shown banner, as the message center does. Owns the log of those calls and
// the open layer; the settings menu's message entry, the home page's mail button and a tap on a
// banner with data open it.
#pragma once
#include "platform/engine/node.h"
#include "scene/stubModule.h"

namespace scene::pushlist {

::scene::stubModule::Log& log();

// Records "create" with noEnter (the parent is not used) and answers the open layer.
platform::engine::NodePtr create(const platform::engine::NodePtr& parent = nullptr,
                                 bool noEnter = false);
// Records "exit" and forgets the open layer (the private chat closes the center while it shows a
// conversation opened from it).
void exit();
// The open layer, or null while the message center is closed.
platform::engine::NodePtr& this_();

void reset();

}  // namespace scene::pushlist
