// The floating room icon over the hub, as a stand-in until it is built: create answers an empty
// node named after the unit and records the room id, exit records and takes the node off the tree.
// Owns that node and the log of its calls; the hub drives it.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::mainIcon {

::scene::stubModule::Log& log();

::scene::sceneManager::NodePtr create(const Json& roomId);
void exit();

void reset();

}  // namespace scene::mainIcon
