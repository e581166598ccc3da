// Handlers of the battle messages: the answers to the campaign, co-op and arena requests, the start
// of a duel, the arena boards, the badge lenders of a stage, the special-stage and chapter-ticket
// records and two purchase answers; one function per server message, named after it. Owns no state
// of its own: the handlers write the player state record (the arena points, the battle keys, the
// special stages, the opened ticket chapters) and hand the rest on; the registration of
// handler/all wires the exported functions at start.
//
// The battle modes and the screens these handlers reach sit above or beside the handlers, so the
// client fills the callback fields of Screens at start. An empty field does nothing; an empty
// open-state field reads as closed. The message box, the scene switch and the opening of the busy
// spinner go through the popup seam; the spinner closes on "LOADINGMIN_CHANGE" (true: at once) and
// "LOADINGMIN_CHANGE_NOW".
//
// A value that must be a number and is not (a special stage's key or kind, the special sign and its
// end, a chapter's opening time, an arena count, a battle key's time) is printed and left out; the
// rest of the message still counts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "platform/json.h"

namespace handler::battle {

using Action = std::function<void()>;
using Args = std::vector<Json>;

// What the spending confirmation dialog is opened with: the price is that `consume` row's; confirm
// and cancel each run their action, when given, and close the dialog.
struct BuyDialog {
    std::string title;
    std::string label;
    std::string value;
    std::string effect;
    std::int64_t priceRow = 0;
    Action confirm;
    Action cancel;
};

struct Screens {
    // The battle modes: the campaign start and its end answers, the co-op end, the arena start and
    // the duel start, each with the message's values as received.
    std::function<void(const Json& info, const Json& startAnim, const Json& endAnim,
                       const Json& gold)>
        onStartPveBattle;
    std::function<void(const Json& info, const Json& first, const Json& special,
                       const Json& roomId, const Json& dearAdd, const Json& roleList,
                       const Json& finishStarList, const Json& newStarList)>
        onBattleEnd;
    Action noBattleFromServer;
    std::function<void(const Json& data, const Json& first, const Json& roomId)> onCoupeBattleEnd;
    std::function<void(const Json& info)> onStartPvpBattle;
    std::function<void(const Json& charId, const Json& info)> onStartPk;

    // The arena screens: the opponent confirmation, the two boards (with all the message's
    // parameters) and the result screen's `gift`.
    std::function<void(const Json& self, const Json& opponent, const Json& lv)>
        onGetRandomBattleSucceed;
    std::function<void(const Args& args)> onGetPvpRankList;
    std::function<void(const Args& args)> onGetPvpFriendList;
    std::function<void(const Json& gift)> setArenaResultGift;

    // The stage screen's lender chooser, with the list of lenders.
    std::function<void(const Json& list)> onGetNotFriendUser;

    // The battle quest screen (the chapter list) and its refreshes.
    std::function<bool()> battlequestOpen;
    std::function<void(const Json& data)> battlequestOnGetPveSpecialInfo;
    Action battlequestOnGetBuyPveChapter;
    std::function<void(const Json& chapterId)> battlequestOnBuyPvpCntSucceed;

    // The badge strengthening screen, which opens a chapter whose ticket it sold.
    std::function<bool()> badgeStrengOpen;
    std::function<void(const Json& chapterId)> badgeStrengOnBuyPvpCntSucceed;

    // The spending confirmation dialog.
    std::function<void(BuyDialog dialog)> buy;

    // The main scene: its one-shot first sub-screen, the sub-screen it opens on entry otherwise
    // (4 the arena result) and the chapter list as its sub-screen.
    std::function<void(Action once)> setMainAfterLoadingEnd;
    std::function<void(int subWidget)> setMainNextSubWidget;
    Action openBattleQuest;

    // The loading scene: whether its entry has finished, and its one-shot completion call.
    std::function<bool()> loadingIsLoaded;
    std::function<void(Action call)> setLoadingOkCall;
};
Screens& screens();
// Empties every field (tests).
void resetScreens();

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
