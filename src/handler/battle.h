// Handlers of the battle messages: the answers to the campaign, co-op and arena requests, the start
// of a duel, the arena boards, the badge lenders of a stage, the special-stage and chapter-ticket
// records and two purchase answers; one function per server message, named after it. Owns no state
// of its own: the handlers write the player state record (the arena points, the battle keys, the
// special stages, the opened ticket chapters) and hand the rest on; the registration of
// handler/all wires the exported functions at start.
//
// The handlers start and end the battle modes and call the screens directly; a screen that is not
// built yet is its stand-in unit, which records the call. The message box, the scene switch and
// the opening of the busy spinner go through the popup seam; the spinner closes on
// "LOADINGMIN_CHANGE" (true: at once) and "LOADINGMIN_CHANGE_NOW".
//
// A value that must be a number and is not (a special stage's key or kind, the special sign and its
// end, a chapter's opening time, an arena count, a battle key's time) is printed and left out; the
// rest of the message still counts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "platform/json.h"

namespace handler::battle {

using Args = std::vector<Json>;

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// The handlers, each with the message's parameters in order (a missing one reads as null).
void onNewPveBattleSucceed(const Args& args);
void onNewPveBattleFailed(const Args& args);
void onBattleEndSucceed(const Args& args);
void onBattleEndFailed(const Args& args);
void onEndCoupePveBattleSucceed(const Args& args);
void onEndCoupePveBattleFailed(const Args& args);
void onNewPvpBattleSucceed(const Args& args);
void onNewPvpBattleFailed(const Args& args);
void onPvpBattleEnd(const Args& args);
void onBuyPvpCntSucceed(const Args& args);
void onBuyPvpCntFailed(const Args& args);
void onGetRandomBattleSucceed(const Args& args);
void onGetRandomBattleFailed(const Args& args);
void onGetPvpRankList(const Args& args);
void onGetPvpFriendList(const Args& args);
void onStartPk(const Args& args);
void onGetHelpList(const Args& args);
void onFreshHelpCnt(const Args& args);
void onGetPveSpecialInfo(const Args& args);
void getBuyPveChapter(const Args& args);
void onBuyPveChapterSucceed(const Args& args);
void onBuyPveChapterFailed(const Args& args);
void onPullBattleKeySucceed(const Args& args);
void onPullBattleKeyFailed(const Args& args);

// The delay before the arena starts after its answer, and before the return from it.
inline constexpr double kArenaDelaySeconds = 0.2;
// The arena points a purchase restores; the dialog shows it as the maximum.
inline constexpr std::int64_t kMaxPvpCnt = 5;
// The `consume` rows of the two purchases.
inline constexpr std::int64_t kStaminaPriceRow = 2;
inline constexpr std::int64_t kPvpCntPriceRow = 6;

}  // namespace handler::battle
