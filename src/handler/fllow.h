// Handlers of follows and friends: the answers to the follow requests, the two lists of the player
// state (`attentionList`, the players the player follows who do not follow back, and `friendList`,
// the mutual follows), being followed, the followers list, the purchase of friend places and one
// form of incoming private line. One function per server message, named after it; they update the
// player state, show the confirmations and push the events the social screens, the profile card,
// the role page and the room scene listen for. Owns no state of its own; the registration of
// handler/all wires its exported functions at start.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/system/core.h"
#include "logic/followRows.h"
#include "platform/json.h"

namespace handler::fllow {

// The rows as screens read them and the friend limit (logic/followRows), under their handler names.
using logic::followRows::beFollowEntry;
using logic::followRows::followEntry;
using logic::followRows::friendLimit;
using logic::followRows::readBeFollowEntry;
using logic::followRows::readFollowEntry;

inline constexpr const char* kFollowedText = "关注成功";
inline constexpr const char* kUnfollowedText = "取消关注成功！";
inline constexpr const char* kPlacesBoughtText = "购买成功，好友上限已扩充至";

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

}  // namespace handler::fllow
