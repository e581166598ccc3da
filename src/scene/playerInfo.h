// The player card, as a stand-in until it is built: its opening, record and exit only record the
// call (the hub calls exit when it leaves). Owns the log of its calls and the opener's close hook.
#pragma once
#include <functional>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::playerInfo {

::scene::stubModule::Log& log();

void exit();

// The card's record: with nothing, the player's own character; else the other player's answer.
// The stand-in answers {"self": true} or the answer itself.
Json initSimpleUserInfo(const Json& simpleUserInfo = nullptr);
// The same record with the leader role and its badge, for the role and badge pages. The stand-in
// answers the answer itself.
Json initSimpleUserInfoWithLeader(const Json& simpleUserInfo);
// Opens the card on parent with the record; the opener's onClosePlayerInfo runs when it closes
// (here: when a test calls close).
void create(const platform::engine::NodePtr& parent, std::function<void()> onClosePlayerInfo,
            const Json& record);
void close();

void reset();

}  // namespace scene::playerInfo
