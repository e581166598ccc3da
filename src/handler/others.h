// Handlers of items, invitations, guides, chat, system messages, network type and return from
// background: one function per server message or host event, named after it. Owns no state of its
// own: the handlers write the player state record and the network type of the platform globals;
// the registration of handler/all wires its exported functions at start.
//
// The handlers call the screens they notify directly (banner, announcement lists, ticker, chat
// board, leaderboard, tutorial, invitation, home page, the lottery's open state); a screen not
// built yet is its stand-in unit, which records the call. The message box and the room scene's
// open state are reached through the popup seam.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "platform/json.h"

namespace handler::others {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// The handlers, each with the message's parameters in order (a missing one reads as null).
using Args = std::vector<Json>;
void onChangedNetwork(const Args& args);
void onRemuseFormBackground(const Args& args);
void onSetPersonality(const Args& args);
void needMoreDiamonds(const Args& args);
void needMoreGold(const Args& args);
void onServerMessage(const Args& args);
void onLoginToRemind(const Args& args);
void onGetSimpleUserInfo(const Args& args);
void onGetRankListFailed(const Args& args);
void onGetRankListSucceed(const Args& args);
void onSetGuideSucceed(const Args& args);
void onGetGuideFinishList(const Args& args);
void onBindFailed(const Args& args);
void onBindSucceed(const Args& args);
void onGetItemList(const Args& args);
void onUpdateItemRecover(const Args& args);
void onAddItem(const Args& args);
void onRegisterInviteFailed(const Args& args);
void onRegisterInviteSucceed(const Args& args);
void onUpdateInviteInfo(const Args& args);
void onGetContextList(const Args& args);
void onSendSystemContext(const Args& args);
void onRemoveSystemContext(const Args& args);
void onSendChatContext(const Args& args);
void onSendChatContextSucceed(const Args& args);
void onSendChatContextFailed(const Args& args);
void onEnterChatRoom(const Args& args);
void onChargeReturn(const Args& args);
void onPushUpgradeRecruit(const Args& args);
void onGetPointClearList(const Args& args);
void onGetPointJudgeList(const Args& args);
void onQuickExploreFailed(const Args& args);
void onQuickExploreSucceed(const Args& args);
void onStreamMessage(const Args& args);

// The cap of `announceList` while the login's notices are filed in.
inline constexpr std::size_t kAnnounceListCap = 30;
// The pinned lines held at most.
inline constexpr std::size_t kTopMessageCap = 5;

}  // namespace handler::others
