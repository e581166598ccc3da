// The names that the client may send to the game server (`interface`: every member's value is its
// key) and the names that are sent by literal name without being members. Senders pass these to
// call or encryptCall instead of writing the text. Fixed tables, built once; no state.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logic::interface {

// The members by key, each value equal to its key.
const std::map<std::string, std::string, std::less<>>& table();
// The value of a key, or nothing for a name that is not a key.
std::optional<std::string> get(std::string_view key);
// The names sent at their call sites that are not keys of the table.
const std::vector<std::string>& literalNames();

// Each constant is a view of a string literal, so it needs no allocation, can't dangle and is
// ready before dynamic initialisation runs. Being inline, it is one object however many files
// include the header. The constants from here to washWishSkill are the keys of table(), in
// alphabetical order; a new one needs its entry in the table too, or get() will not find it.
inline constexpr std::string_view addMoreFollowCnt = "addMoreFollowCnt";
inline constexpr std::string_view addRoleExp = "addRoleExp";
inline constexpr std::string_view addRolePassiveSp = "addRolePassiveSp";
inline constexpr std::string_view afterUploadAlbumPhoto = "afterUploadAlbumPhoto";
inline constexpr std::string_view agreePK = "agreePK";
// badgeEquip and badgeUnEquip are separate names from equipBadge and unEquipBadge further down.
// The text itself is the request's name, so the wrong word order compiles and asks for something
// else.
inline constexpr std::string_view badgeEquip = "badgeEquip";
inline constexpr std::string_view badgeUnEquip = "badgeUnEquip";
inline constexpr std::string_view breakThroughBadge = "breakThroughBadge";
// Max follows Item here but precedes Badge in buyMaxBadgeCnt. Take names from this list and don't
// build them by pattern.
inline constexpr std::string_view buyItemMaxCnt = "buyItemMaxCnt";
inline constexpr std::string_view buyLuckyTime = "buyLuckyTime";
inline constexpr std::string_view buyMaxBadgeCnt = "buyMaxBadgeCnt";
inline constexpr std::string_view buyMoreLuckyTalkCnt = "buyMoreLuckyTalkCnt";
inline constexpr std::string_view buyMultiBattleCnt = "buyMultiBattleCnt";
inline constexpr std::string_view buyPveChapter = "buyPveChapter";
inline constexpr std::string_view buyPvpCnt = "buyPvpCnt";
inline constexpr std::string_view cancelCoupePve = "cancelCoupePve";
// PK is in capitals here and in agreePK, pushPKAction and startPK, but endPkBattle has a small k.
// Comparison is by exact bytes, so the case matters.
inline constexpr std::string_view cancelPK = "cancelPK";
inline constexpr std::string_view changeRecruitStatus = "changeRecruitStatus";
inline constexpr std::string_view clearBeFollowPush = "clearBeFollowPush";
inline constexpr std::string_view clearOfflineMessage = "clearOfflineMessage";
inline constexpr std::string_view compressEquip = "compressEquip";
inline constexpr std::string_view compressStone = "compressStone";
// This key is also the beginning of createCharacterV2. A map lookup compares whole keys, so
// neither name can stand for the other.
inline constexpr std::string_view createCharacter = "createCharacter";
inline constexpr std::string_view createCharacterV2 = "createCharacterV2";
inline constexpr std::string_view createRoom = "createRoom";
// delAlbumPhoto, delFromPhotoAlbum, delImage and delPhoto are four distinct names; check which one
// the call needs, since swapping them still compiles.
inline constexpr std::string_view delAlbumPhoto = "delAlbumPhoto";
inline constexpr std::string_view delBeLucky = "delBeLucky";
inline constexpr std::string_view delFromPhotoAlbum = "delFromPhotoAlbum";
inline constexpr std::string_view delImage = "delImage";
inline constexpr std::string_view delLucky = "delLucky";
inline constexpr std::string_view delOneBeFollowPush = "delOneBeFollowPush";
inline constexpr std::string_view delPhoto = "delPhoto";
// Written with a capital C in the middle; "disconnected" would not be found in the table.
inline constexpr std::string_view disConnected = "disConnected";
inline constexpr std::string_view endPkBattle = "endPkBattle";
// Differs from endPvpBattle in a single letter, as getPveHelper and getPvpRankList differ in their
// prefix. Both constants exist, so the compiler can't catch a slip between them.
inline constexpr std::string_view endPveBattle = "endPveBattle";
inline constexpr std::string_view endPvpBattle = "endPvpBattle";
inline constexpr std::string_view enterChatRoom = "enterChatRoom";
inline constexpr std::string_view equipBadge = "equipBadge";
inline constexpr std::string_view equipWishSkill = "equipWishSkill";
inline constexpr std::string_view exchangeBadge = "exchangeBadge";
inline constexpr std::string_view exchangeRMB = "exchangeRMB";
inline constexpr std::string_view exitChatRoom = "exitChatRoom";
// Like follow, login and recruit, this is a plain word. Write it with its namespace: a local
// variable or function of the same name would hide the constant.
inline constexpr std::string_view explore = "explore";
inline constexpr std::string_view follow = "follow";
inline constexpr std::string_view getAlbumCoverList = "getAlbumCoverList";
inline constexpr std::string_view getAlbumPhotoList = "getAlbumPhotoList";
inline constexpr std::string_view getAllActivityInfo = "getAllActivityInfo";
inline constexpr std::string_view getBadgeList = "getBadgeList";
inline constexpr std::string_view getBeFollowPush = "getBeFollowPush";
inline constexpr std::string_view getBeLuckyList = "getBeLuckyList";
// The spelling is part of the name that is sent. Changing it to "Bought" here alone would send a
// different name.
inline constexpr std::string_view getBuyedPveChapter = "getBuyedPveChapter";
inline constexpr std::string_view getCardGift = "getCardGift";
inline constexpr std::string_view getContextList = "getContextList";
inline constexpr std::string_view getDailyGift = "getDailyGift";
inline constexpr std::string_view getExploreResult = "getExploreResult";
inline constexpr std::string_view getExtraRoomListStatus = "getExtraRoomListStatus";
inline constexpr std::string_view getFinancingReward = "getFinancingReward";
// The words are the other way round in setGuideFinish, so one name can't be derived from the other
// by changing get to set.
inline constexpr std::string_view getFinishGuide = "getFinishGuide";
inline constexpr std::string_view getFollowInfo = "getFollowInfo";
inline constexpr std::string_view getFollowList = "getFollowList";
inline constexpr std::string_view getFragmentList = "getFragmentList";
inline constexpr std::string_view getFriendList = "getFriendList";
inline constexpr std::string_view getFriendPvpRankList = "getFriendPvpRankList";
inline constexpr std::string_view getGiftList = "getGiftList";
// getImageFileList and getSelfImageList are both keys, and getPhotoFileList and getSelfPhotoList
// form the same pair for photos. Image and photo names are not interchangeable.
inline constexpr std::string_view getImageFileList = "getImageFileList";
inline constexpr std::string_view getItemList = "getItemList";
inline constexpr std::string_view getLuckyList = "getLuckyList";
inline constexpr std::string_view getOfflineMessage = "getOfflineMessage";
inline constexpr std::string_view getPhotoFileList = "getPhotoFileList";
inline constexpr std::string_view getPveHelper = "getPveHelper";
inline constexpr std::string_view getPvePointClearList = "getPvePointClearList";
inline constexpr std::string_view getPveSpecialInfo = "getPveSpecialInfo";
inline constexpr std::string_view getPvpRankList = "getPvpRankList";
inline constexpr std::string_view getQuestCountList = "getQuestCountList";
inline constexpr std::string_view getQuestReward = "getQuestReward";
inline constexpr std::string_view getRandomPvpBattle = "getRandomPvpBattle";
inline constexpr std::string_view getRandomPvpWithLv = "getRandomPvpWithLv";
inline constexpr std::string_view getRankList = "getRankList";
inline constexpr std::string_view getRecruitList = "getRecruitList";
inline constexpr std::string_view getRoleList = "getRoleList";
inline constexpr std::string_view getRoomList = "getRoomList";
inline constexpr std::string_view getRoomTaskList = "getRoomTaskList";
inline constexpr std::string_view getRoomTaskState = "getRoomTaskState";
inline constexpr std::string_view getSelfImageList = "getSelfImageList";
inline constexpr std::string_view getSelfPhotoList = "getSelfPhotoList";
inline constexpr std::string_view getSelfRankList = "getSelfRankList";
inline constexpr std::string_view getSelfRecruitStatus = "getSelfRecruitStatus";
inline constexpr std::string_view getSimpleUserInfo = "getSimpleUserInfo";
inline constexpr std::string_view getStoneList = "getStoneList";
inline constexpr std::string_view getTeamInfo = "getTeamInfo";
inline constexpr std::string_view getTeamList = "getTeamList";
inline constexpr std::string_view goldExchange = "goldExchange";
// In this table the order is CoupePve, as in startCoupePve and updateCoupePveTeam, but the literal
// name endPveCoupeBattle turns it round.
inline constexpr std::string_view inviteCoupePve = "inviteCoupePve";
inline constexpr std::string_view inviteCoupePveForGuide = "inviteCoupePveForGuide";
inline constexpr std::string_view likePhoto = "likePhoto";
// Logging in with a saved token has a name of its own, loginWithToken, which is found in the
// namespace literal and not among these keys.
inline constexpr std::string_view login = "login";
inline constexpr std::string_view luckyGuess = "luckyGuess";
inline constexpr std::string_view luckyTips = "luckyTips";
// The variant newPveBattleForRoom is not a key; it is declared in the namespace literal below.
inline constexpr std::string_view newPveBattle = "newPveBattle";
inline constexpr std::string_view openAllGiftPack = "openAllGiftPack";
inline constexpr std::string_view openGiftPack = "openGiftPack";
inline constexpr std::string_view openPassiveSlot = "openPassiveSlot";
inline constexpr std::string_view openRoomTask = "openRoomTask";
inline constexpr std::string_view openWish = "openWish";
inline constexpr std::string_view pullBattleKey = "pullBattleKey";
inline constexpr std::string_view pushPKAction = "pushPKAction";
inline constexpr std::string_view quickExplore = "quickExplore";
inline constexpr std::string_view randomBadge = "randomBadge";
inline constexpr std::string_view readyForCoupePve = "readyForCoupePve";
inline constexpr std::string_view recruit = "recruit";
// register is a C++ keyword and can't name a constant, hence the underscore. The value has none,
// so the key to look up is "register" and not "register_".
inline constexpr std::string_view register_ = "register";
// onPushToken in the platform callbacks sends this name as a written text with the type and the
// token, so a change here has to be made there too.
inline constexpr std::string_view registerPushToken = "registerPushToken";
inline constexpr std::string_view reposeCoupePve = "reposeCoupePve";
inline constexpr std::string_view resetPassive = "resetPassive";
inline constexpr std::string_view roomAction = "roomAction";
inline constexpr std::string_view sellBadge = "sellBadge";
inline constexpr std::string_view sellEquip = "sellEquip";
inline constexpr std::string_view sellStone = "sellStone";
inline constexpr std::string_view sendChatContext = "sendChatContext";
// The sendGift names don't form a full grid: there is sendGiftToNpcFromItemList but no matching
// name for a user, and Special exists for the item list and for the user but not for the NPC.
inline constexpr std::string_view sendGiftFromItemList = "sendGiftFromItemList";
inline constexpr std::string_view sendGiftFromItemListSpecial = "sendGiftFromItemListSpecial";
inline constexpr std::string_view sendGiftToNpc = "sendGiftToNpc";
inline constexpr std::string_view sendGiftToNpcFromItemList = "sendGiftToNpcFromItemList";
inline constexpr std::string_view sendGiftToUser = "sendGiftToUser";
inline constexpr std::string_view sendGiftToUserSpecial = "sendGiftToUserSpecial";
inline constexpr std::string_view sendMessage = "sendMessage";
inline constexpr std::string_view setAlbumCover = "setAlbumCover";
inline constexpr std::string_view setDefaultImage = "setDefaultImage";
inline constexpr std::string_view setDefaultPhoto = "setDefaultPhoto";
inline constexpr std::string_view setGuideFinish = "setGuideFinish";
// The beginning of setInitUserNameAndSex, which is a separate request name; the longer one does
// not replace this one in the table.
inline constexpr std::string_view setInitUserName = "setInitUserName";
inline constexpr std::string_view setInitUserNameAndSex = "setInitUserNameAndSex";
inline constexpr std::string_view setMainTeamId = "setMainTeamId";
inline constexpr std::string_view setPushSwitch = "setPushSwitch";
inline constexpr std::string_view setSign = "setSign";
// setTeam is a key, while updateTeam and updateTeamInfo are literal names, so get() finds the
// first and returns nothing for the other two.
inline constexpr std::string_view setTeam = "setTeam";
inline constexpr std::string_view startCoupePve = "startCoupePve";
inline constexpr std::string_view startLuckyMatch = "startLuckyMatch";
inline constexpr std::string_view startPK = "startPK";
inline constexpr std::string_view startPvpBattle = "startPvpBattle";
inline constexpr std::string_view strengthBadge = "strengthBadge";
inline constexpr std::string_view syncRecruit = "syncRecruit";
inline constexpr std::string_view syncTime = "syncTime";
inline constexpr std::string_view unEquipBadge = "unEquipBadge";
inline constexpr std::string_view unEquipWishSkill = "unEquipWishSkill";
inline constexpr std::string_view unFollow = "unFollow";
inline constexpr std::string_view updateAlbum = "updateAlbum";
inline constexpr std::string_view updateCoupePveTeam = "updateCoupePveTeam";
inline constexpr std::string_view upgradeRecruit = "upgradeRecruit";
inline constexpr std::string_view upgradeWishSkill = "upgradeWishSkill";
// Easily confused with uploadToPhotoAlbum, and afterUploadAlbumPhoto at the top of the list is a
// third name of its own.
inline constexpr std::string_view uploadAlbumPhoto = "uploadAlbumPhoto";
inline constexpr std::string_view uploadImage = "uploadImage";
inline constexpr std::string_view uploadPhoto = "uploadPhoto";
inline constexpr std::string_view uploadSelfVoice = "uploadSelfVoice";
inline constexpr std::string_view uploadToPhotoAlbum = "uploadToPhotoAlbum";
inline constexpr std::string_view washWishSkill = "washWishSkill";

namespace literal {
// The names in this namespace are not keys: get("loginWithToken") returns nothing, and
// literalNames() is where they are listed. They are not in alphabetical order, so search the whole
// block before adding one.
inline constexpr std::string_view loginWithToken = "loginWithToken";
// The one name in this header that starts with a capital letter; keep it, since the text is
// compared as it stands.
inline constexpr std::string_view PKLoadingFinish = "PKLoadingFinish";
inline constexpr std::string_view endPveCoupeBattle = "endPveCoupeBattle";
inline constexpr std::string_view sendCoupePveAction = "sendCoupePveAction";
// onChannelReply sends this as a written text with 1 and the new token when haimaLoginOrBind is 2,
// so both places must keep the same spelling.
inline constexpr std::string_view bindAccount = "bindAccount";
// Its near twin getPvePointClearList is a key of the table; only Judge and Clear tell them apart.
inline constexpr std::string_view getPvePointJudgeList = "getPvePointJudgeList";
inline constexpr std::string_view registerPackageName = "registerPackageName";
inline constexpr std::string_view buyActive = "buyActive";
inline constexpr std::string_view newPveBattleForRoom = "newPveBattleForRoom";
inline constexpr std::string_view updateTeam = "updateTeam";
inline constexpr std::string_view updateLeaderInfo = "updateLeaderInfo";
inline constexpr std::string_view updateTeamInfo = "updateTeamInfo";
inline constexpr std::string_view setPersonality = "setPersonality";
inline constexpr std::string_view uploadBackground = "uploadBackground";
// A name belongs either to the table or to this block. If one becomes a key, move its constant up
// and take it out of literalNames(), or it would be listed as both.
inline constexpr std::string_view registerInvite = "registerInvite";
}  // namespace literal

}  // namespace logic::interface
