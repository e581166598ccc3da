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
#include "platform/json.h"

namespace handler::fllow {

// One row of `friendList` or `attentionList` as the server sends it. The lists keep the rows as
// received (only `charId` is made a number); this is how a screen reads one.
struct followEntry {
    std::int64_t charId = 0;
    std::string charName;
    std::int64_t activeExp = 0;
    std::int64_t charmExp = 0;
    std::int64_t dear = 0;
    std::int64_t pvpExp = 0;
    std::int64_t lastLoginTime = 0;  // milliseconds
    bool isLogin = false;   // absent or false: offline; any other value (0 too): online
    bool isFriend = false;  // true only when the row says true
};
// One row of the followers list.
struct beFollowEntry {
    std::int64_t charId = 0;
    std::string charName;
    std::int64_t activeExp = 0;
    std::int64_t charmExp = 0;
    std::int64_t dear = 0;
};
// A row read; nothing when it is not a record or its `charId` is not a whole number. Missing
// numbers read 0 and a missing name "".
std::optional<followEntry> readFollowEntry(const Json& row);
std::optional<beFollowEntry> readBeFollowEntry(const Json& row);

// The friend limit: `friendsNum` of the player's level (from `activeExp` of the character record)
// plus the bought places (`moreUserCnt`, absent 0); nothing without the level table. The friend
// list and the shop's purchase entry show their counts against it.
std::optional<std::int64_t> friendLimit();

inline constexpr const char* kFollowedText = "关注成功";
inline constexpr const char* kUnfollowedText = "取消关注成功！";
inline constexpr const char* kPlacesBoughtText = "购买成功，好友上限已扩充至";

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

}  // namespace handler::fllow
