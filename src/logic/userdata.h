// The player state record: the one in-memory model of the logged-in player, read by every screen,
// handler and formula and written by their owners directly. Owns the record `userdata` (one for
// the run, never copied) with the server's character record `UserInfo`, the collections keyed by
// id, teams, progress, the room, the message lists, the login and platform fields and four small
// caches loaded from the local database at login. The login reply drives `initUserData`; the room
// handlers drive `insertClubPm`.
//
// Records that the server sends and other subsystems lay out (roles, badges, teams, chat lines,
// directory rows) are held as received (`Json`); the fields the client fills itself, and the room
// the player is in with its feed, guards, members and tables, have their own types.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "logic/giftRecords.h"
#include "platform/engine/scheduler.h"
#include "platform/json.h"

namespace logic::userdata {

// The range of a whole number the server sends into the player record. Every count, amount, id
// and time is bounded here, where it enters, so that the rules that compute with it (gifts,
// exchanges, ranks, prices) never meet a number that overflows their arithmetic: a value out of its
// range is printed and clamped into it.
struct wholeRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
};
inline constexpr wholeRange kIdRange{0, std::int64_t{1} << 53};            // ids and templates
inline constexpr wholeRange kTimeRange{0, 253'402'300'799'999};            // server times (ms)
inline constexpr wholeRange kAmountRange{0, 1'000'000'000'000};            // currencies, experience
inline constexpr wholeRange kCountRange{0, 1'000'000'000};                 // counts, levels, codes
inline constexpr wholeRange kCountChangeRange{-1'000'000'000, 1'000'000'000};  // a count's change

// The fields of the character record that hold whole numbers, each with its range. Each gets a
// reader `name()` (0 when absent or not a number; clamped into its range) and a writer
// `setName(value)`.
#define TAVO_USERINFO_NUMBERS(X)                            \
    X(id, Id, kIdRange)                                     \
    X(sex, Sex, kCountRange)                                \
    X(tid, Tid, kIdRange)                                   \
    X(createTime, CreateTime, kTimeRange)                   \
    X(activeExp, ActiveExp, kAmountRange)                   \
    X(active, Active, kCountRange)                          \
    X(lastActiveRecover, LastActiveRecover, kTimeRange)     \
    X(diamonds, Diamonds, kAmountRange)                     \
    X(gold, Gold, kAmountRange)                             \
    X(coupons, Coupons, kAmountRange)                       \
    X(vipExp, VipExp, kAmountRange)                         \
    X(todayVipExp, TodayVipExp, kAmountRange)               \
    X(charmExp, CharmExp, kAmountRange)                     \
    X(expContainerExp, ExpContainerExp, kAmountRange)       \
    X(expContainerLv, ExpContainerLv, kCountRange)          \
    X(mainTeamId, MainTeamId, kIdRange)                     \
    X(goldExchangeTime, GoldExchangeTime, kTimeRange)       \
    X(goldExchangeCnt, GoldExchangeCnt, kCountRange)        \
    X(cardBuyTime, CardBuyTime, kTimeRange)                 \
    X(cardGetTime, CardGetTime, kTimeRange)                 \
    X(personality, Personality, kCountRange)                \
    X(inviteCharId, InviteCharId, kIdRange)                 \
    X(multiBattleCnt, MultiBattleCnt, kCountRange)          \
    X(multiBattleTime, MultiBattleTime, kTimeRange)         \
    X(multiBattleClear, MultiBattleClear, kCountRange)      \
    X(pvePointClear, PvePointClear, kCountRange)            \
    X(pvePointBattle, PvePointBattle, kCountRange)          \
    X(badgeMaxCnt, BadgeMaxCnt, kCountRange)                \
    X(itemMaxCnt, ItemMaxCnt, kCountRange)                  \
    X(goldRandomCnt, GoldRandomCnt, kCountRange)            \
    X(goldRandomTime, GoldRandomTime, kTimeRange)           \
    X(diamondRandomCnt, DiamondRandomCnt, kCountRange)      \
    X(diamondRandomTime, DiamondRandomTime, kTimeRange)     \
    X(pvpCnt, PvpCnt, kCountRange)                          \
    X(pvpRestoreTime, PvpRestoreTime, kTimeRange)           \
    X(pvpExp, PvpExp, kAmountRange)                         \
    X(pvpWin, PvpWin, kCountRange)                          \
    X(pvpLose, PvpLose, kCountRange)                        \
    X(battleKey1Time, BattleKey1Time, kTimeRange)           \
    X(battleKey2Time, BattleKey2Time, kTimeRange)           \
    X(believer, Believer, kAmountRange)                     \
    X(fansCount, FansCount, kAmountRange)                   \
    X(giftNum, GiftNum, kCountRange)                        \
    X(moreUserCnt, MoreUserCnt, kCountRange)                \
    X(luckyTime, LuckyTime, kTimeRange)                     \
    X(lastCleanLuckyTime, LastCleanLuckyTime, kTimeRange)   \
    X(roomId, RoomId, kIdRange)                             \
    X(clubIndex, ClubIndex, kCountRange)                    \
    X(initRoleId, InitRoleId, kIdRange)                     \
    X(badgeId, BadgeId, kIdRange)                           \
    X(charId, CharId, kIdRange)

// The range of a number field by its name: the table above, and for any other field the whole
// numbers a JSON number holds exactly (±2^53).
wholeRange rangeOf(std::string_view key);
// The value clamped into the range; a value outside it is printed with `what` (the field).
std::int64_t bounded(std::string_view what, std::int64_t value, wholeRange range);
// A count map from the server (held items, their recovery times) with every value clamped into
// the range, printing the entries that were out of it.
std::map<std::int64_t, std::int64_t> boundedMap(std::string_view what,
                                                std::map<std::int64_t, std::int64_t> values,
                                                wholeRange range);

// The most pieces of one equipment or stone the client keeps: the equipment bag, the worn map and
// the stone map hold counts from 0 to this.
inline constexpr std::int64_t kHeldMax = 1'000'000;
// One of those maps as the server sends it (an object of text keys): every key that is a whole
// number is kept as a number, with its count a whole number from 0 to kHeldMax (a larger one is
// the bound, a negative one or a non-number 0). Each entry left out or changed is printed once,
// with `what` (the message). Anything but an object is an empty map (printed unless null).
std::map<std::int64_t, std::int64_t> heldCounts(std::string_view what, const Json& received);

// The fields of the character record that hold texts ("" when absent).
#define TAVO_USERINFO_TEXTS(X) \
    X(name, Name)              \
    X(sign, Sign)              \
    X(photoFile, PhotoFile)    \
    X(imageFile, ImageFile)    \
    X(voiceFile, VoiceFile)    \
    X(background, Background)

// The yes/no fields of the character record (false when absent).
#define TAVO_USERINFO_FLAGS(X)    \
    X(recruitOpen, RecruitOpen)   \
    X(isCreateChar, IsCreateChar) \
    X(changeUserName, ChangeUserName)

// The server's character record, kept as the login reply sends it (fields the client does not
// read travel along), with typed reads and writes of the fields the client computes on.
struct UserInfoRecord {
    Json record = Json::object();

    // Handles of the main scene's periodic timers, kept here so that each runs once.
    std::optional<platform::engine::TimerHandle> exploreTimer;
    std::optional<platform::engine::TimerHandle> luckyTimer;
    std::optional<platform::engine::TimerHandle> pvpCntTimer;

    bool has(std::string_view key) const;
    // A number field (a number, or a text that reads as one): fractions are rounded down, and
    // the value is clamped into the field's range (rangeOf), printed when it was outside.
    std::optional<std::int64_t> numberIf(std::string_view key) const;
    std::int64_t number(std::string_view key, std::int64_t fallback = 0) const;
    void setNumber(std::string_view key, std::int64_t value);
    std::string text(std::string_view key) const;
    void setText(std::string_view key, const std::string& value);
    // true, a non-zero number, "1" or "true".
    bool flag(std::string_view key) const;
    void setFlag(std::string_view key, bool value);
    // A sub-record as received (explore, financing, pushSwitch); null when absent.
    const Json& field(std::string_view key) const;

    // Maps from id to count (equipList, usedEquip, roomScoreMap). JSON keys are text; they are
    // read as numbers here, and keys that are not whole numbers are left out. Counts are clamped
    // into kCountRange.
    std::map<std::int64_t, std::int64_t> idCountMap(std::string_view key) const;
    std::int64_t idCount(std::string_view key, std::int64_t id) const;
    void setIdCount(std::string_view key, std::int64_t id, std::int64_t count);
    // Replaces the whole map (keys written as the texts of the ids).
    void setIdCountMap(std::string_view key, const std::map<std::int64_t, std::int64_t>& counts);

#define TAVO_NUMBER_ACCESSORS(name, Name, range)        \
    std::int64_t name() const { return number(#name); } \
    void set##Name(std::int64_t value) { setNumber(#name, value); }
#define TAVO_TEXT_ACCESSORS(name, Name)              \
    std::string name() const { return text(#name); } \
    void set##Name(const std::string& value) { setText(#name, value); }
#define TAVO_FLAG_ACCESSORS(name, Name)       \
    bool name() const { return flag(#name); } \
    void set##Name(bool value) { setFlag(#name, value); }
    TAVO_USERINFO_NUMBERS(TAVO_NUMBER_ACCESSORS)
    TAVO_USERINFO_TEXTS(TAVO_TEXT_ACCESSORS)
    TAVO_USERINFO_FLAGS(TAVO_FLAG_ACCESSORS)
#undef TAVO_NUMBER_ACCESSORS
#undef TAVO_TEXT_ACCESSORS
#undef TAVO_FLAG_ACCESSORS

    // The gift earnings balance may carry a fraction.
    double rmb() const;
    void setRmb(double value);

    std::map<std::int64_t, std::int64_t> equipList() const { return idCountMap("equipList"); }
    std::map<std::int64_t, std::int64_t> usedEquip() const { return idCountMap("usedEquip"); }
    std::map<std::int64_t, std::int64_t> roomScoreMap() const { return idCountMap("roomScoreMap"); }
    // `invite` table row id, kept as text, to the count reached.
    std::map<std::string, std::int64_t> inviteList() const;
};

// One private message inside a room, as kept in `clubPmList` and in `ClubPmCache`.
struct ClubPrivateMessage {
    std::int64_t roomId = 0;
    std::int64_t charId = 0;  // the sender
    std::string charName;
    std::int64_t targetCharId = 0;  // the receiver
    std::string targetCharName;
    std::string context;
    double time = 0;                // synced clock, seconds
    std::int64_t vipExp = 0;        // the sender's
    std::optional<std::string> id;  // the table row id, only on records read back
};

// The older three-role team.
struct OldTeam {
    std::int64_t leaderId = 0;
    std::vector<Json> list;
};

// One slot of the older local team layout.
struct TeamSlot {
    std::int64_t role = 0;
    std::optional<std::int64_t> badge;  // none while no badge is chosen
};

// The conversation with one player: the private messages exchanged, oldest first.
struct PrivateConversation {
    std::vector<Json> messageList;
};

struct OfflineSender {
    std::int64_t charId = 0;
    std::string charName;
};

struct MediaFile {
    std::string file;
    std::int64_t sex = 0;
};

// A pending account registration. The password is never printed.
struct LoginData {
    std::string user;
    std::string psw;
};

// The channel account. The session is never printed.
struct SdkPlatformInfo {
    std::string uId;
    std::string uName;
    std::string uSession;
};

struct AppInfo {
    std::string pkgName;
    std::string verSdk;
    std::string appType;
    std::string appOperate;
    std::string appModel;
    std::string mac;
    std::string ip;
};

using IdSet = std::set<std::int64_t>;
using IdCountMap = std::map<std::int64_t, std::int64_t>;
using IdRecordMap = std::map<std::int64_t, Json>;

// The special stages of the moment, as the server last sent them; a value that was not a number is
// not held.
struct PveSpecialInfo {
    std::optional<std::int64_t> zodiac;      // the sign of the chapter that is special now
    std::optional<std::int64_t> expireTime;  // the end of the special period (ms)
    IdCountMap point;                        // stage id to its bonus kind (2 halves the stamina)
};

// One guard seat of a room: seat 1-8, its holder and the end of the seat (ms).
struct RoomGuard {
    std::int64_t guardId = 0;
    std::int64_t charId = 0;
    std::string charName;
    std::int64_t endTime = 0;
};

// One member present in the room, as the last member answer listed them.
struct RoomMember {
    std::int64_t charId = 0;
    std::string charName;
    std::int64_t charmExp = 0;
    std::int64_t activeExp = 0;
    std::int64_t sex = 0;
};

// The room the player is in. The music value and the gift list are held as the server sent them;
// the screens that read them lay them out.
struct CurrentRoom {
    std::int64_t id = 0;  // the owner's character id
    std::string name;
    std::int64_t currectOnline = 0;
    std::int64_t onlineMax = 0;
    // The count last turned into the shown figure, and that figure (the room scene's).
    std::optional<std::int64_t> oldOnline;
    std::optional<std::int64_t> oldCur;
    std::int64_t exp = 0;
    std::string background;  // "" for none
    Json bgm;
    Json giftList;
    std::string title;
    std::optional<PveSpecialInfo> pveInfo;  // the room's bonus stages; none without
    std::map<std::int64_t, RoomGuard> guardList;  // holder's charId, live seats only
    std::optional<IdSet> guestList;  // the owner's guests, once the room scene asked for them
    std::vector<RoomMember> onlineList;
};

// One media line of the room's feed, oldest first.
struct TopChatRow {
    std::string charName;
    std::int64_t charId = 0;
    int type = 0;          // 1 picture, 2 voice, 3 video
    std::int64_t time = 0;  // ms
    std::string fileName;  // the local name of the media
    std::optional<double> seconds;     // voice only
    std::string imgFileName;           // video only: the local name of the thumbnail
    std::optional<std::int64_t> nowIndex;  // the feed position the room scene gives it
};

// One open table of the room. The password of a dungeon table is for the dungeon screens alone:
// `describe` prints the row without it.
struct GameTable {
    std::int64_t id = 0;
    std::int64_t gameType = 0;  // 1 dice table, 2 team dungeon
    Json tableId;
    Json itemId;       // dice: the drink item
    std::string psw;   // dungeon: "" for none
    Json userMap = Json::object();  // charId to player
    Json record;       // the row as sent, less the password
};
std::string describe(const GameTable& table);

// One row of the owner's guest management list.
struct RoomGuest {
    std::int64_t charId = 0;
    std::string charName;
    std::int64_t dear = 0;
    std::int64_t activeExp = 0;
    std::int64_t charmExp = 0;
    bool isFriend = false;
};

struct UserData {
    UserInfoRecord UserInfo;
    std::optional<std::int64_t> charId;

    // Collections.
    IdRecordMap RoleList;   // character id to roleInfo
    IdRecordMap BadgeList;  // badge id to badgeInfo
    IdCountMap FragmentList;
    std::optional<IdCountMap> GotBadgeList;
    IdSet badgeLockHash;
    std::int64_t badgeLockOwner = 0;  // the character whose locks the set holds
    std::optional<IdSet> evoEnableHash;
    IdCountMap itemList;
    IdCountMap itemRecover;  // item template id to server time (ms)
    IdCountMap stoneList;

    // Teams.
    OldTeam Team;
    IdRecordMap newTeamList;  // team id to teamBody
    std::int64_t mainTeamId = 1;
    std::int64_t teamPage = 1;
    std::map<std::int64_t, std::map<std::int64_t, TeamSlot>> teamInfo;  // team id, slot
    std::int64_t teamVersion = 0;
    std::int64_t serverTeamVersion = 0;
    std::map<std::int64_t, IdCountMap> teamInfoTmp;  // team id to (role id to badge id)

    // Campaign, co-op and quests.
    IdSet pveClear;
    std::map<std::int64_t, std::string> pveJudge;
    PveSpecialInfo pveSpecialInfo;
    IdCountMap pveChapterInfo;  // chapter id to server time (ms)
    Json coupeData = Json::object();
    IdCountMap QuestData;
    IdSet QuestDataReached;
    IdRecordMap operatingActivities;

    // Rooms.
    std::optional<CurrentRoom> currentRoom;
    IdRecordMap RoomList;    // the directory's rooms by id, emptied at login
    std::vector<Json> clubList;  // the directory's last page
    std::optional<Json> myClubInfo;  // the player's own room: exp, onlineCnt, title (and more)
    std::optional<std::vector<GameTable>> gameList;
    std::vector<RoomGuest> guestList;
    std::vector<TopChatRow> topChatList;
    std::vector<Json> messageList;  // the room's text lines, oldest first, at most kMessageLength
    std::map<std::int64_t, std::vector<ClubPrivateMessage>> clubPmList;  // room id, oldest first
    Json guardClub = Json::object();
    std::optional<Json> giftTop;
    bool isInRoomGame = false;
    bool isInMultiBattleGame = false;
    std::string nowScene;  // "main", "chat", "game" or "battle"

    // Messages.
    std::vector<Json> announceList;
    std::vector<Json> announceListAche;
    std::vector<Json> topMessage;
    std::vector<Json> sysQueue;
    std::vector<Json> oncMessage;
    std::vector<Json> minMessage;
    std::vector<Json> allMessageList;
    std::vector<Json> allMessageListAche;
    std::map<std::int64_t, PrivateConversation> privateMessageList;
    std::map<std::int64_t, PrivateConversation> privateMessageListAche;
    std::optional<OfflineSender> offlineMessage;
    std::vector<Json> pushMessageCache;

    // Friends, albums, media and gifts.
    IdRecordMap attentionList;
    IdRecordMap friendList;
    std::vector<Json> attentionConfirmList;
    IdRecordMap albumList;
    IdSet albumLook;
    std::vector<Json> presentPaint;
    std::map<std::int64_t, MediaFile> CharIdToPhotoFile;
    std::map<std::int64_t, MediaFile> CharIdToImageFile;
    std::vector<giftRecords::giftPack> giftList;  // the reward mailbox, in the order of arrival
    Json selfRecruitInfo = Json::object();
    std::vector<std::int64_t> sortSetting{2, 3, 1};

    // Login and platform.
    std::optional<LoginData> loginData;
    std::string loginType = "normal";
    std::string deviceId = "st001";
    std::string sdkplatform = "tavo";
    SdkPlatformInfo sdkPlatformInfo;
    std::int64_t haimaLoginOrBind = 1;
    std::optional<std::string> haimaLoginToken;
    AppInfo appInfo;
    std::optional<std::string> messageId;
    std::optional<std::string> messageType;
    std::string beforeConnect;
    bool lowMemory = false;
    std::optional<double> lastGetClubInfo;  // local clock, seconds
};

// The record of the run.
UserData& data();

// The room's text lines kept at most; appending beyond drops the oldest.
inline constexpr std::size_t kMessageLength = 50;
void appendMessage(Json line);

// The age after which a room private message is dropped at login, in seconds.
inline constexpr double kClubPmKeepSeconds = 86'400;

// Called by the login reply after every successful login, with the character logging in (0 when
// it is still to be created). Empties the per-login message lists and loads `sortSetting`,
// `badgeLockHash` (the character's rows and those of no owner; added to on a second login of
// the same character, replaced for another one), `clubPmList` (only the character's own lines, at most
// a day old on the synced clock; older rows are deleted) and `albumLook`. A load whose statement
// fails is reported and leaves its field as the step left it; the other loads still run. False when
// any statement failed.
bool initUserData(std::int64_t loginCharId);

// Keeps a lock change of the logged-in character's badge in "BadgeLock" (the set is the caller's).
// False when the statement failed.
bool storeBadgeLock(std::int64_t badgeId, bool locked);

// Keeps one room private message (without `id`) in `clubPmList` and in `ClubPmCache`. False when
// the row could not be written; the message stays in memory for this run.
bool insertClubPm(const ClubPrivateMessage& message);

// Role lookups. `RoleList` is keyed by the role's `charId`, while several requests (passive
// slots, SP, experience, recruit upgrades) name the role by its record `id`; the two differ in
// general, so each answer says which key it carries. Null when the player holds no such role.
Json* roleByCharId(std::int64_t charId);
Json* roleById(std::int64_t id);

// Back to the initial record (tests).
void reset();

}  // namespace logic::userdata
