// The stand-in game server's follow book, beside its account book: whom the player follows and who
// follows the player back, the player's notification switches, and the answers to the social
// requests. It answers `follow` with `onFollowSucceed` (the other player joins the friends when
// they follow the player, else the follows), `getFollowList` and `getFriendList` with their rows,
// `setPushSwitch` with `onPushSwitchChange` carrying the switches the text names, and
// `addMoreFollowCnt` with `onAddFollowCntFailed("购买失败")`: this server sells no friend places;
// and `recruit` of a player it knows with `onRecruitSucceed` (a role of the first figure with the
// player's id), of any other with `onRecruitFailed("玩家不存在")`.
// Owns the rows; the answers run on the server's thread, so every read and change is locked.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/json.h"
#include "support/game_server.h"

namespace support {

class FollowBook {
public:
    FollowBook();
    // A player the server knows: their row, whether they follow the player, and whether the
    // player already follows them.
    void addPlayer(Json row, bool followsPlayer, bool followedByPlayer = false);
    void serve(GameServerStandIn& game, int mode = 0);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace support
