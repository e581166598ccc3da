/*
 * Ties the names of server messages and callbacks to handler functions. load collects the function
 * tables of the modules and passes them, with the dice table from its caller, to registerAll,
 * which builds the list of wanted names, stores it in the state and hands every exported function
 * whose name is wanted to core::regListner. The chat names are served apart, from the dice table
 * alone. The name list is shared through callBackList() and stays as it is until the next
 * successful registerAll or a reset. Building the list comes first, because a clash in it stops
 * the whole registration.
 */
#include "handler/all.h"
#include "platform/resets.h"

#include <map>

#include "handler/activity.h"
#include "handler/album.h"
#include "handler/badge.h"
#include "handler/battle.h"
#include "handler/change.h"
#include "handler/coupePve.h"
#include "handler/equip.h"
#include "handler/file.h"
#include "handler/fllow.h"
#include "handler/gift.h"
#include "handler/login.h"
#include "handler/lucky.h"
#include "handler/multiBattle.h"
#include "handler/nc.h"
#include "handler/others.h"
#include "handler/quest.h"
#include "handler/recruit.h"
#include "handler/role.h"
#include "handler/room.h"

namespace handler::all {
namespace {

// Holds what a registration leaves behind in this module. reset replaces the whole object by a
// fresh one, so a field added here is put back to its initial value without a change to reset, as
// long as its default is the right starting value.
struct AllState {
    // Names that module functions may be registered under: the handler names of the rows plus the
    // file and C callback names. Chat names are not among them. A name stays here even when no
    // module exports a function for it, as with errorArgNum, so presence does not prove that a
    // listener exists.
    std::set<std::string> callBackList;
};

// The object is built at the first call and lives to the end of the run, so a caller needs no
// set-up step. It is returned by reference, and registerAll and reset change it in place.
AllState& state() {
    static AllState s;
    return s;
}

}  // namespace

// Lists the modules in the order in which load reads their tables, and so the order in which their
// functions reach core::regListner. A new module takes part only after it has a row here;
// including its header alone registers nothing. Each row keeps the address of exports and does not
// call it, so no module table is built by reading this list.
const std::vector<HandlerModule>& handlerModules() {
    static const std::vector<HandlerModule> modules = {
        {"badge", "handler/badge", &handler::badge::exports},
        {"battle", "handler/battle", &handler::battle::exports},
        {"change", "handler/change", &handler::change::exports},
        {"file", "handler/file", &handler::file::exports},
        {"fllow", "handler/fllow", &handler::fllow::exports},
        {"gift", "handler/gift", &handler::gift::exports},
        {"login", "handler/login", &handler::login::exports},
        {"lucky", "handler/lucky", &handler::lucky::exports},
        {"nc", "handler/nc", &handler::nc::exports},
        {"recruit", "handler/recruit", &handler::recruit::exports},
        {"role", "handler/role", &handler::role::exports},
        {"room", "handler/room", &handler::room::exports},
        {"others", "handler/others", &handler::others::exports},
        {"album", "handler/album", &handler::album::exports},
        {"quest", "handler/quest", &handler::quest::exports},
        {"activity", "handler/activity", &handler::activity::exports},
        {"multiBattle", "handler/multiBattle", &handler::multiBattle::exports},
        {"coupePve", "handler/coupePve", &handler::coupePve::exports},
        {"equip", "handler/equip", &handler::equip::exports},
    };
    return modules;
}

// Pairs message names with function names. Only the second column decides registration here:
// buildCallBackList collects it, and registerAll looks up exported names in the result. An
// exported function without a row or callback name is passed over with no printed line. For
// example, handler/activity exports onGetAllActivityInfo, the row ON_GET_ALL_ACTIVITY_INFO carries
// the same text, and so the function is registered under onGetAllActivityInfo, not under the
// message name.
const std::vector<HandlerMapRow>& handlerMap() {
    // One row per server message that a handler answers, and the two that no module answers
    // (errorArgNum, onBattleEnd), which therefore stay unregistered.
    static const std::vector<HandlerMapRow> rows = {
        {"BE_FOLLOW", "onBeFollow"},
        {"CANT_ENTER_ROOM", "cantEnterRoom"},
        {"CHANGE_COUPE_READY", "changeCoupeReady"},
        {"ERROR_ARG_NUMBER", "errorArgNum"},
        {"GET_BUY_PVE_CHAPTER", "getBuyPveChapter"},
        {"GET_CLEAR_OFFLINE_MESSAGE_SUCCEED", "getClearOfflineMessageSucceed"},
        {"LUCKY_SUCCEED", "luckySucceed"},
        {"NEED_MORE_DIAMONDS", "needMoreDiamonds"},
        {"NEED_MORE_GOLD", "needMoreGold"},
        {"NEED_MORE_ROOM_SCORE", "needMoreRoomScore"},
        {"NEW_LUCKY_TALK", "onLuckyTalk"},
        {"NO_LOGIN", "noLogin"},
        {"ON_ADD_BADGE_FRAGMENT", "onAddBadgeFragment"},
        {"ON_ADD_BADGE_SUCCEED", "onAddBadgeSucceed"},
        {"ON_ADD_BELIEVER", "onAddBeliever"},
        {"ON_ADD_CHARM_EXP", "onAddCharmExp"},
        {"ON_ADD_EQUIP", "onAddEquip"},
        {"ON_ADD_FOLLOW_CNT_FAINED", "onAddFollowCntFailed"},
        {"ON_ADD_FOLLOW_CNT_SUCCEED", "onAddFollowCntSucceed"},
        {"ON_ADD_FRIEND", "onAddFriend"},
        {"ON_ADD_ITEM", "onAddItem"},
        {"ON_ADD_ROLE", "onAddRole"},
        {"ON_ADD_ROLE_CHARM_EXP", "onAddRoleCharmExp"},
        {"ON_ADD_ROLE_SUCCEED", "onAddRoleSucceed"},
        {"ON_AGREE_PK", "onAgreePk"},
        {"ON_AGREE_PK_FAILED", "onAgreePkFailed"},
        {"ON_AGREE_PK_SUCCEED", "onAgreePKSucceed"},
        {"ON_AGREE_TO_FRIEND", "onAgreeToFriend"},
        {"ON_APPLY_TO_FRIEND", "onApplyToFriend"},
        {"ON_BADGE_EQUIP_FAILED", "onBadgeEquipFailed"},
        {"ON_BADGE_EQUIP_SUCCEED", "onBadgeEquipSucceed"},
        {"ON_BADGE_UN_EQUIP_FAILED", "onBadgeUnEquipFailed"},
        {"ON_BADGE_UN_EQUIP_SUCCEED", "onBadgeUnEquipSucceed"},
        {"ON_BATTLE_END", "onBattleEnd"},
        {"ON_BATTLE_END_FAILED", "onBattleEndFailed"},
        {"ON_BATTLE_END_SUCCEED", "onBattleEndSucceed"},
        {"ON_BE_INVITE_COUPE", "onBeInviteCoupePve"},
        {"ON_BE_LUCKY_MATH", "onBeLuckyMath"},
        {"ON_BE_SEND_GIFT", "onBeSendGift"},
        {"ON_BIND_FAILED", "onBindFailed"},
        {"ON_BIND_SUCCEED", "onBindSucceed"},
        {"ON_BREAK_THROUGH_BADGE_FAILED", "onBreakThroughBadgeFailed"},
        {"ON_BREAK_THROUGH_BADGE_SUCCEED", "onBreakThroughBadgeSucceed"},
        {"ON_BUY_ACTIVE_FAILED", "onBuyActiveFailed"},
        {"ON_BUY_ACTIVE_SUCCEED", "onBuyActiveSucceed"},
        {"ON_BUY_CARD", "onBuyCard"},
        {"ON_BUY_FINANCING", "onBuyFinancing"},
        {"ON_BUY_GUARD_FAILED", "onBuyGuardFailed"},
        {"ON_BUY_GUARD_SUCCEED", "onBuyGuardSucceed"},
        {"ON_BUY_LUCKY_TIME_FAILED", "onBuyLuckyTimeFailed"},
        {"ON_BUY_LUCKY_TIME_SUCCEED", "onBuyLuckyTimeSucceed"},
        {"ON_BUY_MAX_BADGE_CNT_SUCCEED", "onBuyMaxBadgeCntSucceed"},
        {"ON_BUY_MAX_ITEM_CNT_SUCCEED", "onBuyMaxItemCntSucceed"},
        {"ON_BUY_MORE_LUCKY_CNT_FAILED", "onBuyMoreLuckyCntFailed"},
        {"ON_BUY_MORE_LUCKY_CNT_SUCCEED", "onBuyMoreLuckyCntSucceed"},
        {"ON_BUY_MULTI_BATTLE_CNT_FAILED", "onBuyMultiBattleCntFailed"},
        {"ON_BUY_MULTI_BATTLE_CNT_SUCCEED", "onBuyMultiBattleCntSucceed"},
        {"ON_BUY_PVE_CHAPTER_FAILED", "onBuyPveChapterFailed"},
        {"ON_BUY_PVE_CHAPTER_SUCCEED", "onBuyPveChapterSucceed"},
        {"ON_BUY_PVP_CNT_FAILED", "onBuyPvpCntFailed"},
        {"ON_BUY_PVP_CNT_SUCCEED", "onBuyPvpCntSucceed"},
        {"ON_CANCEL_COUPE_BATTLE", "onCancelCoupeBattle"},
        {"ON_CANCEL_PK", "onCancelPk"},
        {"ON_CHANGE_ACTIVE", "onChangeActive"},
        {"ON_CHANGE_ACTIVE_EXP", "onChangeActiveExp"},
        {"ON_CHANGE_COUPONS", "onChangeCoupons"},
        {"ON_CHANGE_DIAMONDS", "onChangeDiamonds"},
        {"ON_CHANGE_EXP_CONTAINER", "onChangeExpContainer"},
        {"ON_CHANGE_GOLD", "onChangeGold"},
        {"ON_CHANGE_MULTI_BATTLE_CLEAR", "onChangeMultiBattleClear"},
        {"ON_CHANGE_MULTI_BATTLE_CNT", "onChangeMultiBattleCnt"},
        {"ON_CHANGE_MULTI_BATTLE_SETTING_FAILED", "onChangeMultiBattleSettingFailed"},
        {"ON_CHANGE_MULTI_BATTLE_SETTING_SUCCEED", "onChangeMultiBattleSettingSucceed"},
        {"ON_CHANGE_PLAYER_STATE", "onChangePlayerState"},
        {"ON_CHANGE_READY_STATE", "onChangeReadyState"},
        {"ON_CHANGE_RECRUIT_STATUS_SUCCEED", "onChangeRecruitStatusSucceed"},
        {"ON_CHANGE_RMB", "onChangeRmb"},
        {"ON_CHANGE_ROLE_EXP_FAILED", "onChangeRoleExpFailed"},
        {"ON_CHANGE_ROLE_EXP_SUCCEED", "onChangeRoleExpSucceed"},
        {"ON_CHANGE_ROLE_PASSIVE_SP_FAILED", "onChangeRolePassiveSpFailed"},
        {"ON_CHANGE_ROLE_PASSIVE_SP_SUCCEED", "onChangeRolePassiveSpSucceed"},
        {"ON_CHANGE_ROOM_SCORE", "onChangeRoomScore"},
        {"ON_CHANGE_STONE_NUM", "onChangeStoneNum"},
        {"ON_CHANGE_VIP_EXP", "onChangeVipExp"},
        {"ON_CHARGE_RETURN", "onChargeReturn"},
        {"ON_CLEAR_BE_FOLLOW_PUSH_SUCCEED", "onClearBeFollowPushSucceed"},
        {"ON_CLOSE_GAME_ROOM", "onCloseGameRoom"},
        {"ON_COMPRESS_EQUIP_FAILED", "onCompressEquipFailed"},
        {"ON_COMPRESS_EQUIP_SUCCEED", "onCompressEquipSucceed"},
        {"ON_COMPRESS_STONE_FAILED", "onCompressStoneFailed"},
        {"ON_COMPRESS_STONE_SUCCEED", "onCompressStoneSucceed"},
        {"ON_CREATE_CHAR_FAILED", "onCreateCharFailed"},
        {"ON_CREATE_CHAR_SUCCEED", "onCreateCharSucceed"},
        {"ON_CREATE_GAME_FAILED", "onCreateGameFailed"},
        {"ON_CREATE_GAME_SUCESS", "onCreateGameSucess"},
        {"ON_CREATE_MULTI_BATTLE_FAILED", "onCreateMultiBattleFailed"},
        {"ON_CREATE_MULTI_BATTLE_SUCCEED", "onCreateMultiBattleSucceed"},
        {"ON_CREATE_ROOM_FAILED", "onCreateRoomFailed"},
        {"ON_CREATE_ROOM_SCUESS", "onCreateRoomScuess"},
        {"ON_DEAR_CHANGE", "onDearChange"},
        {"ON_DELETE_ALBUM_PHOTO_FAILED", "onDeleteAlbumPhotoFailed"},
        {"ON_DELETE_ALBUM_PHOTO_SUCCEED", "onDeleteAlbumPhotoSucceed"},
        {"ON_DEL_BE_LUCKY_FAILED", "onDelBeLuckyFailed"},
        {"ON_DEL_BE_LUCKY_SUCCEED", "onDelBeLuckySucceed"},
        {"ON_DEL_IMAGE_FAILED", "onDelImageFailed"},
        {"ON_DEL_IMAGE_SUCCEED", "onDelImageSucceed"},
        {"ON_DEL_LUCKY", "onDelLucky"},
        {"ON_DEL_LUCKY_FAILED", "onDelLuckyFailed"},
        {"ON_DEL_LUCKY_SUCCEED", "onDelLuckySucceed"},
        {"ON_DEL_ONE_BE_FOLLOW_PUSH_SUCCEED", "onDelOneBeFollowPushSucceed"},
        {"ON_DEL_PHOTO_FAILED", "onDelPhotoFailed"},
        {"ON_DEL_PHOTO_SUCCEED", "onDelPhotoSucceed"},
        {"ON_END_COUPE_PVE_BATTLE_FAILED", "onEndCoupePveBattleFailed"},
        {"ON_END_COUPE_PVE_BATTLE_SUCCEED", "onEndCoupePveBattleSucceed"},
        {"ON_END_MULTI_BATTLE", "onEndMultiBattle"},
        {"ON_END_MULTI_BATTLE_FIGHT", "onEndMultiBattleFight"},
        {"ON_END_MULTI_BATTLE_FIGHT_FAILED", "onEndMultiBattleFightFailed"},
        {"ON_END_PK", "onEndPk"},
        {"ON_ENTER_CHAT_ROOM", "onEnterChatRoom"},
        {"ON_ENTER_GAME_ROOM_FAILED", "onEnterGameRoomFailed"},
        {"ON_ENTER_GAME_ROOM_SUCCEED", "onEnterGameRoomSucceed"},
        {"ON_ENTER_MULTI_BATTLE_ROOM_FAILED", "onEnterMultiBattleRoomFailed"},
        {"ON_ENTER_MULTI_BATTLE_ROOM_SUCCEED", "onEnterMultiBattleRoomSucceed"},
        {"ON_ENTER_READY_COUPE_BATTLE", "onEnterReadyCoupeBattle"},
        {"ON_ENTER_ROOM_FAILED", "onEnterRoomFailed"},
        {"ON_ENTER_ROOM_SUCCEED", "onEnterRoomSucceed"},
        {"ON_EQUIP_BADGE_FAILED", "onEquipBadgeFailed"},
        {"ON_EQUIP_BADGE_SUCCEED", "onEquipBadgeSucceed"},
        {"ON_EQUIP_WISH_SUCCEED", "onEquipWishSucceed"},
        {"ON_EXCHANGE_BADGE_FAILED", "onExchangeBadgeFailed"},
        {"ON_EXCHANGE_BADGE_SUCCEED", "onExchangeBadgeSucceed"},
        {"ON_EXCHANGE_RMB_FAILED", "onExchangeRMBFailed"},
        {"ON_EXCHANGE_RMB_SUCCEED", "onExchangeRMBSucceed"},
        {"ON_EXIT_MULTI_BATTLE_FAILED", "onExitMultiBattleFailed"},
        {"ON_EXIT_MULTI_BATTLE_SUCCEED", "onExitMultiBattleSucceed"},
        {"ON_EXIT_ROOM_FAILED", "onExitRoomFailed"},
        {"ON_EXPLORE_FAILED", "onExploreFailed"},
        {"ON_EXPLORE_RESULT_FAILED", "onExploreResultFailed"},
        {"ON_EXPLORE_RESULT_SUCCEED", "onExploreResultSucceed"},
        {"ON_EXPLORE_SUCCEED", "onExploreSucceed"},
        {"ON_FINISH_QUEST_FAILED", "onFinishQuestFailed"},
        {"ON_FINISH_QUEST_SUCCEED", "onFinishQuestSucceed"},
        {"ON_FOLLOW_FAILED", "onFollowFailed"},
        {"ON_FOLLOW_SUCCEED", "onFollowSucceed"},
        {"ON_FRESH_HELP_CNT", "onFreshHelpCnt"},
        {"ON_GAME_ACTION_ERROR", "onGameActionError"},
        {"ON_GET_ALBUM_PHOTO_LIST", "onGetAlbumPhotoList"},
        {"ON_GET_ALL_ACTIVITY_INFO", "onGetAllActivityInfo"},
        {"ON_GET_BADGE_LIST", "onGetBadgeList"},
        {"ON_GET_BE_FOLLOW_PUSH", "onGetBeFollowPush"},
        {"ON_GET_BE_LUCKY_LIST", "onGetBeLuckyList"},
        {"ON_GET_CARD_FAILED", "onGetCardFailed"},
        {"ON_GET_CARD_SUCCEED", "onGetCardSucceed"},
        {"ON_GET_CONTEXT_LIST", "onGetContextList"},
        {"ON_GET_DAILY_GIFT", "onGetDailyGift"},
        {"ON_GET_EXTRA_ROOM_LIST", "onGetExtraRoomList"},
        {"ON_GET_FINANCING_FAILED", "onGetFinancingFailed"},
        {"ON_GET_FINANCING_SUCCEED", "onGetFinancingSucceed"},
        {"ON_GET_FOLLOW_INFO", "onGetFollowInfo"},
        {"ON_GET_FOLLOW_LIST", "onGetFollowList"},
        {"ON_GET_FRAGMENT_LIST", "onGetFragmentList"},
        {"ON_GET_FRIEND_LIST", "onGetFriendList"},
        {"ON_GET_GAME_LIST", "onGetGameList"},
        {"ON_GET_GIFT_LIST", "onGetGiftList"},
        {"ON_GET_GIFT_TOP", "onGetGiftTop"},
        {"ON_GET_GUARD_LIST", "onGetGuardList"},
        {"ON_GET_GUEST_LIST", "onGetGuestList"},
        {"ON_GET_GUEST_LIST_COMPLEX", "onGetGuestListComplex"},
        {"ON_GET_GUIDE_FINISH_LIST", "onGetGuideFinishList"},
        {"ON_GET_HELP_LIST", "onGetHelpList"},
        {"ON_GET_IMAGE_FILE_LIST", "onGetImageFileList"},
        {"ON_GET_ITEM_LIST", "onGetItemList"},
        {"ON_GET_LUCKY_LIST", "onGetLuckyList"},
        {"ON_GET_OFFLINE_MESSAGE", "onGetOfflineMessage"},
        {"ON_GET_PHOTO_FILE_LIST", "onGetPhotoFileList"},
        {"ON_GET_POINT_CLEAR_LIST", "onGetPointClearList"},
        {"ON_GET_POINT_JUDGE_LIST", "onGetPointJudgeList"},
        {"ON_GET_PVE_SPECIAL_INFO", "onGetPveSpecialInfo"},
        {"ON_GET_PVP_FRIEND_LIST", "onGetPvpFriendList"},
        {"ON_GET_PVP_RANK_LIST", "onGetPvpRankList"},
        {"ON_GET_QUEST_COUNT_LIST", "onGetQuestCountList"},
        {"ON_GET_RANDOM_BATTLE_FAILED", "onGetRandomBattleFailed"},
        {"ON_GET_RANDOM_BATTLE_SUCCEED", "onGetRandomBattleSucceed"},
        {"ON_GET_RANK_LIST_FAILED", "onGetRankListFailed"},
        {"ON_GET_RANK_LIST_SUCCEED", "onGetRankListSucceed"},
        {"ON_GET_RECRUIT_LIST", "onGetRecruitList"},
        {"ON_GET_ROLE_LIST", "onGetRoleList"},
        {"ON_GET_ROOM_EXP", "onGetRoomExp"},
        {"ON_GET_ROOM_LIST", "onGetRoomList"},
        {"ON_GET_ROOM_MEMBER", "onGetRoomMember"},
        {"ON_GET_ROOM_RANK_LIST", "onGetRoomRankList"},
        {"ON_GET_ROOM_SHOP_INFO", "onGetRoomShopInfo"},
        {"ON_GET_ROOM_TASK_LIST_FAILED", "onGetRoomTaskListFailed"},
        {"ON_GET_ROOM_TASK_LIST_SUCCEED", "onGetRoomTaskListSucceed"},
        {"ON_GET_SELF_IMAGE_LIST", "onGetSelfImageList"},
        {"ON_GET_SELF_PHOTO_LIST", "onGetSelfPhotoList"},
        {"ON_GET_SIMPLE_USER_INFO", "onGetSimpleUserInfo"},
        {"ON_GET_STONE_LIST", "onGetStoneList"},
        {"ON_GET_TEAM_INFO", "onGetTeamInfo"},
        {"ON_GET_TEAM_LIST", "onGetTeamList"},
        {"ON_GOLD_EXCHANGE_FAILED", "onGoldExchangeFailed"},
        {"ON_GOLD_EXCHANGE_SUCCEED", "onGoldExchangeSucceed"},
        {"ON_GUIDE_FREE_ITEM", "onGuideFreeItem"},
        {"ON_INVITE_COUPE_PVE_FAILED", "onInviteCoupePveFailed"},
        {"ON_INVITE_COUPE_PVE_SUCCEED", "onInviteCoupePveSucceed"},
        {"ON_INVITE_GUEST", "onInviteGuest"},
        {"ON_INVITE_GUEST_FAILED", "onInviteGuestFailed"},
        {"ON_INVITE_GUEST_SUCCEED", "onInviteGuestSucceed"},
        {"ON_INVITE_PK", "onInvitePk"},
        {"ON_LEAVE_ROOM", "onLeaveRoom"},
        {"ON_LIKE_ALBUM_PHOTO_FAILED", "onLikeAlbumPhotoFailed"},
        {"ON_LIKE_ALBUM_PHOTO_SUCCEED", "onLikeAlbumPhotoSucceed"},
        {"ON_LOGIN_FAILED", "onLoginFailed"},
        {"ON_LOGIN_SUCCEED", "onLoginSucceed"},
        {"ON_LOGIN_TO_REMIND", "onLoginToRemind"},
        {"ON_LOGIN_WITH_TOKEN_FAILED", "onLoginWithTokenFailed"},
        {"ON_LUCKY_GUESS_FAILED", "onLuckyGuessFailed"},
        {"ON_LUCKY_GUESS_SUCCEED", "onLuckyGuessSucceed"},
        {"ON_LUCKY_TIPS_FAILED", "onLuckyTipsFailed"},
        {"ON_LUCKY_TIPS_SUCCEED", "onLuckyTipsSucceed"},
        {"ON_MULTI_BATTLE_BOSS_FOUND", "onMultiBattleBossFound"},
        {"ON_MULTI_BATTLE_BOSS_KILLED", "onMultiBattleBossKilled"},
        {"ON_MULTI_BATTLE_BOSS_RUN", "onMultiBattleBossRun"},
        {"ON_MULTI_BATTLE_BUY_FAILED", "onMultiBattleBuyFailed"},
        {"ON_MULTI_BATTLE_BUY_SUCCEED", "onMultiBattleBuySucceed"},
        {"ON_MULTI_BATTLE_CHAT", "onMultiBattleChat"},
        {"ON_MULTI_BATTLE_CHEST_OPEN", "onMultiBattleChestOpen"},
        {"ON_MULTI_BATTLE_MONSTER_KILLED_CHANGE", "onMultiBattleMonsterKilledChange"},
        {"ON_MULTI_BATTLE_MOVE_FAILED", "onMultiBattleMoveFailed"},
        {"ON_MULTI_BATTLE_MOVE_SUCCEED", "onMultiBattleMoveSucceed"},
        {"ON_MULTI_BATTLE_PLAYER_DEAD", "onMultiBattlePlayerDead"},
        {"ON_MULTI_BATTLE_PLAYER_REBORN", "onMultiBattlePlayerReborn"},
        {"ON_MULTI_BATTLE_TEAM_LIST", "onMultiBattleTeamList"},
        {"ON_MULTI_BATTLE_TRAP", "onMultiBattleTrap"},
        {"ON_MULTI_BATTLE_USER_MOVE", "onMultiBattleUserMove"},
        {"ON_NEW_GIFT_SEND", "onNewGiftSend"},
        {"ON_NEW_MULTI_BATTLE_FIGHT", "onNewMultiBattleFight"},
        {"ON_NEW_PVE_BATTLE_FAILED", "onNewPveBattleFailed"},
        {"ON_NEW_PVE_BATTLE_SUCCEED", "onNewPveBattleSucceed"},
        {"ON_NEW_PVP_BATTLE_FAILED", "onNewPvpBattleFailed"},
        {"ON_NEW_PVP_BATTLE_SUCCEED", "onNewPvpBattleSucceed"},
        {"ON_OPEN_ALL_GIFT_PACK_SUCCEED", "onOpenAllGiftPackSucceed"},
        {"ON_OPEN_GIFT_PACK_FAILED", "onOpenGiftPackFailed"},
        {"ON_OPEN_GIFT_PACK_SUCCEED", "onOpenGiftPackSucceed"},
        {"ON_OPEN_PASSIVE_SLOT_FAILED", "onOpenPassiveSlotFailed"},
        {"ON_OPEN_PASSIVE_SLOT_SUCCEED", "onOpenPassiveSlotSucceed"},
        {"ON_OPEN_ROOM_TASK_FAILED", "onOpenRoomTaskFailed"},
        {"ON_OPEN_ROOM_TASK_SUCCEED", "onOpenRoomTaskSucceed"},
        {"ON_OPEN_WISH_FAILED", "onOpenWishFailed"},
        {"ON_OPEN_WISH_SUCCEED", "onOpenWishSucceed"},
        {"ON_PASSIVE_SP_CHANGE", "onPassiveSpChange"},
        {"ON_PRE_UPLOAD_BACKGROUND", "onPreUploadBackground"},
        {"ON_PRE_UPLOAD_TO_ROOM_FAILED", "onPreUploadToRoomFailed"},
        {"ON_PRE_UPLOAD_TO_ROOM_SUCCEED", "onPreUploadToRoomSucceed"},
        {"ON_PULL_BATTLE_KEY_FAILED", "onPullBattleKeyFailed"},
        {"ON_PULL_BATTLE_KEY_SUCCEED", "onPullBattleKeySucceed"},
        {"ON_PUSH_SWITCH_CHANGE", "onPushSwitchChange"},
        {"ON_PUSH_UPGRADE_RECRUIT", "onPushUpgradeRecruit"},
        {"ON_PVP_BATTLE_END", "onPvpBattleEnd"},
        {"ON_QUICK_EXPLORE_FAILED", "onQuickExploreFailed"},
        {"ON_QUICK_EXPLORE_SUCCEED", "onQuickExploreSucceed"},
        {"ON_RANDOM_BADGE_FAILED", "onRandomBadgeFailed"},
        {"ON_RANDOM_BADGE_SUCCEED", "onRandomBadgeSucceed"},
        {"ON_READY_FOR_COUPE_FAILED", "onReadyForCoupeFailed"},
        {"ON_READY_FOR_COUPE_SUCCEED", "onReadyForCoupeSucceed"},
        {"ON_RECRUIT_FAILED", "onRecruitFailed"},
        {"ON_RECRUIT_SUCCEED", "onRecruitSucceed"},
        {"ON_REGISTER_FAILED", "onRegisterFailed"},
        {"ON_REGISTER_INVITE_FAILED", "onRegisterInviteFailed"},
        {"ON_REGISTER_INVITE_SUCCEED", "onRegisterInviteSucceed"},
        {"ON_REGISTER_SUCCEED", "onRegisterSucceed"},
        {"ON_REMOVE_GUEST", "onRemoveGuest"},
        {"ON_REMOVE_GUEST_FAILED", "onRemoveGuestFailed"},
        {"ON_REMOVE_GUEST_SUCCEED", "onRemoveGuestSucceed"},
        {"ON_REMOVE_SYSTEM_CONTEXT", "onRemoveSystemContext"},
        {"ON_REPOSE_COUPE_BATTLE", "onReposeCoupeBattle"},
        {"ON_REPOSE_COUPE_FAILED", "onReposeCoupeFailed"},
        {"ON_REPOSE_COUPE_SUCCEED", "onReposeCoupeSucceed"},
        {"ON_RESET_PASSIVE_SLOT_FAILED", "onResetPassiveSlotFailed"},
        {"ON_RESET_PASSIVE_SLOT_SUCCEED", "onResetPassiveSlotSucceed"},
        {"ON_RESRUIT", "onResruit"},
        {"ON_ROOM_SHOP_BUY_FAILED", "onRoomShopBuyFailed"},
        {"ON_ROOM_SHOP_BUY_SUCCEED", "onRoomShopBuySucceed"},
        {"ON_ROOM_TASK_BONUS", "onRoomTaskBonus"},
        {"ON_ROOM_TASK_STATE", "onRoomTaskState"},
        {"ON_SELL_BADGE_FAILED", "onSellBadgeFailed"},
        {"ON_SELL_BADGE_SCUEED", "onSellBadgeScueed"},
        {"ON_SELL_EQUIP_FAILED", "onSellEquipFailed"},
        {"ON_SELL_EQUIP_SUCCEED", "onSellEquipSucceed"},
        {"ON_SELL_STONE_FAILED", "onSellStoneFailed"},
        {"ON_SELL_STONE_SUCCEED", "onSellStoneSucceed"},
        {"ON_SEND_CHAT_CONTEXT", "onSendChatContext"},
        {"ON_SEND_CHAT_CONTEXT_FAILED", "onSendChatContextFailed"},
        {"ON_SEND_CHAT_CONTEXT_SUCCEED", "onSendChatContextSucceed"},
        {"ON_SEND_CONTEXT_FAILED", "onSendContextFailed"},
        {"ON_SEND_CONTEXT_SUCCEED", "onSendContextSucceed"},
        {"ON_SEND_CONTEXT_TO_ROOM_MEMBER_FAILED", "onSendContextToRoomMemberFailed"},
        {"ON_SEND_CONTEXT_TO_ROOM_MEMBER_SUCCEED", "onSendContextToRoomMemberSucceed"},
        {"ON_SEND_GIFT_FAILED", "onSendGiftFailed"},
        {"ON_SEND_GIFT_FROM_ITEM_LIST_FAILED", "onSendGiftFromItemListFailed"},
        {"ON_SEND_GIFT_FROM_ITEM_LIST_SUCCEED", "onSendGiftFromItemListSucceed"},
        {"ON_SEND_GIFT_SUCCEED", "onSendGiftSucceed"},
        {"ON_SEND_GIFT_TO_NPC_FAILED", "onSendGiftToNpcFailed"},
        {"ON_SEND_GIFT_TO_NPC_FROM_ITEM_LIST_FAILED", "onSendGiftToNpcFromItemListFailed"},
        {"ON_SEND_GIFT_TO_NPC_FROM_ITEM_LIST_SUCCEED", "onSendGiftToNpcFromItemListSucceed"},
        {"ON_SEND_GIFT_TO_NPC_SUCCEED", "onSendGiftToNpcSucceed"},
        {"ON_SEND_MESSAGE", "onSendMessage"},
        {"ON_SEND_PRIVATE_MESSAGE", "onSendPrivateMessage"},
        {"ON_SEND_PRIVATE_MESSAGE_FAILED", "onSendPrivateMessageFailed"},
        {"ON_SEND_PRIVATE_MESSAGE_SUCCEED", "onSendPrivateMessageSucceed"},
        {"ON_SEND_PRIVATE_USER_CONTEXT", "onSendPrivateUserContext"},
        {"ON_SEND_SYSTEM_CONTEXT", "onSendSystemContext"},
        {"ON_SEND_USER_CONTEXT", "onSendUserContext"},
        {"ON_SERVER_MESSAGE", "onServerMessage"},
        {"ON_SET_BACKGROUND", "onSetBackground"},
        {"ON_SET_DEFAULT_IMAGE_FAILED", "onSetDefaultImageFailed"},
        {"ON_SET_DEFAULT_IMAGE_SUCCEED", "onSetDefaultImageSucceed"},
        {"ON_SET_DEFAULT_PHOTO_FAILED", "onSetDefaultPhotoFailed"},
        {"ON_SET_DEFAULT_PHOTO_SUCCEED", "onSetDefaultPhotoSucceed"},
        {"ON_SET_GUIDE_SUCCEED", "onSetGuideSucceed"},
        {"ON_SET_INIT_NAME_FAILED", "onSetInitNameFailed"},
        {"ON_SET_INIT_NAME_SUCCEED", "onSetInitNameSucceed"},
        {"ON_SET_MAIN_TEAM_ID", "onSetMainTeamId"},
        {"ON_SET_PERSONALITY", "onSetPersonality"},
        {"ON_SET_ROOM_TITLE_SUCCEED", "onSetRoomTitleSucceed"},
        {"ON_SET_SIGN_FAILED", "onSetSignFailed"},
        {"ON_SET_SIGN_SUCCEED", "onSetSignSucceed"},
        {"ON_START_COUPE_BATTLE_FAILED", "onStartCoupeBattleFailed"},
        {"ON_START_COUPE_BATTLE_SUCCEED", "onStartCoupeBattleSucceed"},
        {"ON_START_LUCKY_MATCH_FAILED", "onStartLuckyMatchFailed"},
        {"ON_START_LUCKY_MATCH_SUCCEED", "onStartLuckyMatchSucceed"},
        {"ON_START_MULTI_BATTLE", "onStartMultiBattle"},
        {"ON_START_PK", "onStartPk"},
        {"ON_START_PK_FAILED", "onStartPKFailed"},
        {"ON_START_PK_SUCCEED", "onStartPkSucceed"},
        {"ON_STREAM_MESSAGE", "onStreamMessage"},
        {"ON_STRENGTH_BADGE_FAILED", "onStrengthBadgeFailed"},
        {"ON_STRENGTH_BADGE_SUCCEED", "onStrengthBadgeSucceed"},
        {"ON_SYNC_RECRUIT", "onSyncRecruit"},
        {"ON_UNEQUIP_WISH_SUCCEED", "onUnequipWishSucceed"},
        {"ON_UN_EQUIP_BADGE_FAILED", "onUnEquipBadgeFailed"},
        {"ON_UN_EQUIP_BADGE_SUCCEED", "onUnEquipBadgeSucceed"},
        {"ON_UN_FOLLOW_FAILED", "onUnFollowFailed"},
        {"ON_UN_FOLLOW_SUCCEED", "onUnFollowSucceed"},
        {"ON_UPDATE_ACTIVITY_INFO", "onUpdateActivityInfo"},
        {"ON_UPDATE_ALBUM_PHOTO_FAILED", "onUpdateAlbumPhotoFailed"},
        {"ON_UPDATE_ALBUM_PHOTO_SUCCEED", "onUpdateAlbumPhotoSucceed"},
        {"ON_UPDATE_COUPE_PVE_TEAM_FAILED", "onUpdateCoupePveTeamFailed"},
        {"ON_UPDATE_COUPE_PVE_TEAM_SUCCEED", "onUpdateCoupePveTeamSucceed"},
        {"ON_UPDATE_EQUIP_LIST", "onUpdateEquipList"},
        {"ON_UPDATE_GIFT_LIST", "onUpdateGiftList"},
        {"ON_UPDATE_INVITE_INFO", "onUpdateInviteInfo"},
        {"ON_UPDATE_ITEM_RECOVER", "onUpdateItemRecover"},
        {"ON_UPDATE_QUEST_COUNT", "onUpdateQuestCount"},
        {"ON_UPDATE_ROLE_INFO", "onUpdateRoleInfo"},
        {"ON_UPDATE_ROOM_PVE_INFO", "onUpdateRoomPveInfo"},
        {"ON_UPDATE_TEAM_FAILED", "onUpdateTeamFailed"},
        {"ON_UPDATE_TEAM_SUCCEED", "onUpdateTeamSucceed"},
        {"ON_UPGRADE_RECRUIT_FAILED", "onUpgradeRecruitFailed"},
        {"ON_UPGRADE_RECRUIT_SUCCEED", "onUpgradeRecruitSucceed"},
        {"ON_UPGRADE_WISH_FAILED", "onUpgradeWishFailed"},
        {"ON_UPGRADE_WISH_SUCCEED", "onUpgradeWishSucceed"},
        {"ON_UPLOAD_ALBUM_PHOTO_TO_SERVER_FAILED", "onUploadAlbumPhotoToServerFailed"},
        {"ON_UPLOAD_ALBUM_PHOTO_TO_SERVER_SUCCEED", "onUploadAlbumPhotoToServerSucceed"},
        {"ON_UPLOAD_IMAGE_FAILED", "onUploadImageFailed"},
        {"ON_UPLOAD_IMAGE_SUCCEED", "onUploadImageSucceed"},
        {"ON_UPLOAD_PHOTO_ALBUM_FAILED", "onUploadPhotoAlbumFailed"},
        {"ON_UPLOAD_PHOTO_ALBUM_SUCCEED", "onUploadPhotoAlbumSucceed"},
        {"ON_UPLOAD_PHOTO_FAILED", "onUploadPhotoFailed"},
        {"ON_UPLOAD_PHOTO_SUCCEED", "onUploadPhotoSucceed"},
        {"ON_UPLOAD_VOICE_FAILED", "onUploadVoiceFailed"},
        {"ON_UPLOAD_VOICE_SUCCEED", "onUploadVoiceSucceed"},
        {"ON_USER_CHANGE_MULTI_BATTLE_SETTING", "onUserChangeMultiBattleSetting"},
        {"ON_USER_CREATE_GAME_SUCCEED", "onUserCreateGameSucceed"},
        {"ON_USER_ENTER_MULTI_BATTLE_ROOM", "onUserEnterMultiBattleRoom"},
        {"ON_USER_ENTER_ROOM", "onUserEnterRoom"},
        {"ON_USER_EXIT_MULTI_BATTLE", "onUserExitMultiBattle"},
        {"ON_USER_LEAVE_ROOM", "onUserLeaveRoom"},
        {"ON_USER_RESET_TEAM", "onUserResetTeam"},
        {"ON_USER_SEND_GIFT", "onUserSendGift"},
        {"ON_WASH_WISH_FAILED", "onWashWishFailed"},
        {"ON_WASH_WISH_SUCCEED", "onWashWishSucceed"},
        {"RANDOM_TEAM_INFO", "randomTeamInfo"},
        {"SET_TEAM_FAILED", "setTeamFailed"},
        {"SET_TEAM_SUCCEED", "setTeamSucceed"},
        {"UN_CREATE_CHAR", "unCreateCHAR"},
    };
    // The function names cannot be derived from the message names, so a row must carry the exact
    // exported text, capitals and odd spellings included: ON_AGREE_PK_FAILED goes with
    // onAgreePkFailed but ON_AGREE_PK_SUCCEED with onAgreePKSucceed, and ON_BE_INVITE_COUPE with
    // onBeInviteCoupePve. The lookup in registerAll is an exact text match, so one letter in a
    // different case leaves the function out.
    return rows;
}

// Names that are wanted without a message row. registerAll treats them like handler names, so a
// module must export a function of the same text for one of them to get a listener. They have to
// differ from every handler name in handlerMap() and from each other, since buildCallBackList
// refuses the whole list on a repeat.
const std::vector<std::string>& fileCallBack() {
    static const std::vector<std::string> names = {
        "onUpload",
        "onDownload",
        "onConvertFinish",
        "onChangedNetwork",
        "onProgress",
        "onDownloadError",
        "onUploadError",
        "onPlayNextRecord",
        "onLoadArmatureDataSucceed",
        "onStopAudioRecorder",
    };
    return names;
}

// A second group under the same rules as fileCallBack(), checked after it, so a name present in
// both is reported while this list is read. The spelling of onRemuseFormBackground is part of the
// key: a change here alone would part it from an exported function of the old name, which would
// then be skipped.
const std::vector<std::string>& C_Callback() {
    static const std::vector<std::string> names = {"onConnect", "onClose",
                                                   "onRemuseFormBackground"};
    return names;
}

// These names take their functions from the dice table given to load or registerAll, not from the
// module tables. They are left out of buildCallBackList, so they neither appear in callBackList()
// through this list nor take part in its test for repeats; a new name has to be compared with the
// other lists by hand. Odd spellings such as onUserGameCancaleReady must match the dice table
// letter for letter.
const std::vector<std::string>& chatMapList() {
    static const std::vector<std::string> names = {
        "onUserEnterGameRoom", "onUserExitGameRoom",     "onStartGame",  "onChangeGameOwner",
        "onUserGameReady",     "onUserGameCancaleReady", "onGameEnd",    "onUserCall",
        "onGameTimeOut",       "onStartGameTimeout",     "onResumeGame",
    };
    return names;
}

// Merges the handler names and the two callback lists into one set, or gives nothing when a
// callback name is already taken. The lists come in as parameters and the stored state is not
// touched, so the caller can drop a failed result without undoing anything. Empty lists are
// accepted: with no rows and no callbacks the result is an empty set, which is a success and
// differs from nullopt.
std::optional<std::set<std::string>> buildCallBackList(const std::vector<HandlerMapRow>& rows,
                                                       const std::vector<std::string>& files,
                                                       const std::vector<std::string>& callbacks) {
    std::set<std::string> names;
    for (const HandlerMapRow& row : rows) {
        core::print("newFuncName", row.handlerName);
        // The result of insert is ignored here, so two messages may share one handler: two rows
        // that both name onAddItem would leave a single onAddItem and no error. Repeats are
        // refused just for the callback names below.
        names.insert(std::string(row.handlerName));
    }
    // Pointers are used because a braced list cannot hold references and would copy the vectors if
    // given by value. Files come before callbacks, which decides only which of several clashes is
    // reported first.
    for (const std::vector<std::string>* list : {&files, &callbacks}) {
        for (const std::string& name : *list) {
            core::print("newFuncName", name);
            // insert both adds the name and tells through second whether it was new, so one step
            // does the test and the addition. With the file names onUpload, onDownload, onUpload,
            // the first two go in, the third finds onUpload present, second is false and the
            // function returns nullopt. A row whose handler were called onUpload would stop it in
            // the same way at the first of these names.
            if (!names.insert(name).second) {
                core::print(name);
                core::__G__TRACKBACK__("funcName has exist");
                // Leaving at the first clash discards the names collected so far and looks no
                // further, so once it is resolved the next call may report another.
                return std::nullopt;
            }
        }
    }
    return names;
}

// Does the registration in a fixed order: build the name list, store it, walk the module tables,
// then the chat names. A false return means that a callback name was repeated; nothing has then
// been passed to core::regListner and the stored list is still the earlier one. True says just
// that the lists were consistent, since a name without a function, such as errorArgNum, does not
// change the result. The module pointers are dereferenced without a test, so none may be null.
bool registerAll(const std::vector<const core::HandlerTable*>& modules,
                 const core::HandlerTable& diceTable) {
    std::optional<std::set<std::string>> names =
        buildCallBackList(handlerMap(), fileCallBack(), C_Callback());
    if (!names) return false;
    // The list is moved, so names must not be read afterwards; the loop below asks state() for
    // this reason. The old content is replaced, not extended, which lets registerAll run again
    // without tripping over names from an earlier run.
    state().callBackList = std::move(*names);
    // Tables are walked in the order given, and each in its own order. If two tables export the
    // same wanted name, core::regListner is called for both, the later module last.
    for (const core::HandlerTable* table : modules) {
        for (const core::NamedHandler& entry : *table) {
            // The filter lets a module export more than is wanted: a function whose name is in
            // neither the rows nor the callback lists is passed over without a message. The
            // reverse, a wanted name that no table holds, is not noticed here either, because the
            // loop starts from the exported functions and not from the names.
            if (state().callBackList.contains(entry.name))
                core::regListner(entry.name, entry.function);
        }
    }
    // The dice table is turned into a map so that each chat name can be found directly, whatever
    // the order of the table. The map lives for this call alone and holds copies of the functions.
    std::map<std::string, core::Handler> dice;
    // Assignment through the index lets a later entry replace an earlier one of the same name:
    // with onGameEnd given twice, the second function is the one registered. Entries whose names
    // are not in chatMapList() are put in the map but not asked for.
    for (const core::NamedHandler& entry : diceTable) dice[entry.name] = entry.function;
    // The loop starts from the wanted names, unlike the module loop, so a missing function shows
    // up. With a diceTable that holds only onStartGame, each of the other chat names reaches
    // core::regListner with an empty Handler, and registerAll still returns true.
    for (const std::string& name : chatMapList()) {
        // A missing dice function is refused (and printed) by regListner.
        auto found = dice.find(name);
        // The comparison with end() has to guard the access, as found->second may not be read
        // there. core::Handler() is written out so that both branches of the choice give a
        // handler.
        core::regListner(name, found == dice.end() ? core::Handler() : found->second);
    }
    return true;
}

// Registers the modules of handlerModules() with the caller's dice table; registerAll can be
// called directly with another selection of tables. The result is that of registerAll, so false
// means no registration at all, the dice functions included. The stored function pointers are
// called here, which builds a table made like that of handler/activity on its first use.
bool load(const core::HandlerTable& diceTable) {
    std::vector<const core::HandlerTable*> modules;
    // Only addresses are stored, so each exports function must return a table that outlives this
    // call, as handler/activity does with its static table. A reference to a shorter-lived table
    // would leave registerAll with a dangling pointer.
    for (const HandlerModule& module : handlerModules()) modules.push_back(&module.exports());
    return registerAll(modules, diceTable);
}

// Gives a view of the stored list, not a copy. The same reference stays usable across registerAll
// and reset, but its content changes with them, so iterators into it must not be kept. It is empty
// until registerAll has succeeded once.
const std::set<std::string>& callBackList() { return state().callBackList; }

// Empties the name list by assigning a fresh AllState. It calls nothing in core, so it does not
// itself withdraw the listeners handed over by registerAll; a later load fills the list again and
// hands the functions over anew.
void reset() { state() = AllState{}; }

TAVO_RESET(reset);

}  // namespace handler::all
