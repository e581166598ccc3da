// The small player card, as a stand-in until it is built: opening it keeps the shown record and
// puts an empty root on the running scene; closing takes the root off and keeps the record, so
// that the profile button can still open the profile card of the last shown player after the
// card has closed (the recruitment failure relies on it). Owns the open card's root, the kept
// record and scene root, the chat flag and the log of its calls; lists, rooms and the recruitment
// messages drive it.
#pragma once
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roleSimpleInfo {

struct State {
    platform::engine::NodePtr this_;      // the card's root while a card is open
    bool isChat = false;                  // handed to the profile card; every create clears it
    Json data;                            // the last shown record, kept after the card closed
    platform::engine::NodePtr sceneRoot;  // the scene root the card was put on, kept too
};
State& state();
::scene::stubModule::Log& log();

// Opens the card of variant type (1 to 4) for the player record, closing an open one first.
void create(const Json& data, int type);
// Closes the card when one is open.
void exit();
// The profile button, on "releaseUp": opens the profile card for the kept record with the chat
// flag, then closes the card. With no record shown since the start it opens nothing.
void onPlayerInfo(const std::string& event);

void reset();

}  // namespace scene::roleSimpleInfo
