// The rows of the follow lists as a screen reads them: one row of `friendList` or `attentionList`
// (the players the player follows, mutual or not) and one row of the followers list, read from
// the records the server sent, and the friend limit they are counted against. Owns nothing: plain
// values and readers. The follow handler keeps the lists; the social screens read their rows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json.h"

namespace logic::followRows {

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

}  // namespace logic::followRows
