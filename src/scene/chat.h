// The room scene (chatScene): the live room the player sits in, with its header (owner, charm,
// fans, follow button, room level, online count), five pages (chat, games, album and guards,
// members, big screen) of which one is open, the gift button's count, one panel slot over the
// scene, the feature-unlock marks, the entrance hooks and a teardown that releases everything the
// set-up started. The scene manager builds it whenever the player enters or comes back to a room
// and tears it down when another scene takes over; the player may stay in the room meanwhile, so
// every set-up starts from the room state in userdata.
//
// Owns the root and the tab strip layer while the scene stands, the open page, the panel slot,
// the owner record of the header, the one-shot `notInitRoom`, the dice flag and the file events of
// the pictures it waits for. Beside them it keeps the adventure pane and the anchor's stream id,
// which the battle screens reach through it. The scene manager drives the lifecycle; handlers and
// the screens hosted in the room call the rest.
//
// The .cpp is split by subject: chat.cpp (set-up, entrance, teardown), chat_header.cpp (header),
// chat_pages.cpp (pages, gift count, panel slot, unlock marks), chat_lines.cpp and chat_input.cpp
// (the chat page's lists and input), chat_stream.cpp (the live stream), chat_tables.cpp (the table
// games' pages and their counters), chat_controls.cpp (the fixed controls, the floating bars, the
// function menu, the backgrounds and the back navigation), chat_barrage.cpp (the comments over the
// video, the gift fly-out and the shake), chat_pane.cpp (the adventure pane and the operations
// whose full forms come with the other parts of the room).
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "logic/multiBattle.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/stubModule.h"
#include "scene/tool.h"
#include "scene/tool_remote.h"
#include "widget/scrollList.h"

namespace scene::chat {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// The header's owner record.
struct RoomData {
    std::int64_t id = 0;
    std::string name;
    std::int64_t charmExp = 0;
    std::int64_t fansCount = 0;
};

// Where a closed page's area waits, to the right of its place.
inline constexpr double kParkedOffset = 6400;

struct State {
    NodePtr this_;    // the root (create to exit), else none
    NodePtr thisTop;  // the adventure tab strip, a child of the root at z 3
    tool::WidgetDesc widget, widgetTop;
    int selectedPage = 1;                 // 1 to 5
    bool awaitingAlbum = false;           // page 3 asked for the album and waits for its list
    SubWidgetModule* subWidget = nullptr;  // the panel open over the scene
    std::optional<RoomData> roomData;
    // Set by a dice-table entry: the next set-up opens the big screen instead of the table lists.
    bool notInitRoom = false;
    bool gameStatus = false;  // a dice game runs on the big screen
    // The file events the scene's pictures wait for.
    tool::EventHashPtr eventHash = std::make_shared<tool::EventHash>();
    platform::engine::ActionPtr giftPulse;  // the gift badge's pulse while it runs
    platform::engine::ActionPtr canPulse;   // the recruit marker's pulse while it runs
    platform::engine::ActionPtr dicePulse;  // the dice tables' counter's pulse while it runs
    // The current page keeps both floating bars hidden (the page code sets and clears it).
    bool isHideBottom = false;
    // The title roll's timer (the 1.5 s wait, then the roll) and the title label's width.
    std::optional<platform::engine::TimerHandle> textHandler;
    double _width = 0;

    // The anchor's stream id and the adventure pane (made by enterPve), which the battle screens
    // reach through the room.
    std::optional<std::string> videoRealID;
    platform::engine::NodePtr pane;
    // The calls of the operations whose full forms come with later parts of the room ("rebuild",
    // "onGetRoomMember", "onRoomTaskState",
    // "showTable", "hideTable", "enterPve", "enterCoupePve", "exitCoupe", "hideBottom",
    // "showBottom", "enterPveResult", "onExitPve", "afterPveAlbumCheck", "battleTouch"), with
    // their arguments; the chat page adds its own (see ChatPage).
    stubModule::Log log;

    // ---- The live stream (chat_stream.cpp) ----
    // The scene holds the anchor for live; the video and audio-only switches of the state bar
    // (1 on, 2 off) and the comment switch shown beside them (1 shown, 2 hidden); a table-game
    // page has shortened the top bar, by middleLayoutOffset (kept when the scene closes).
    bool videoCanPlay = false;
    int videoState = 2;
    int bgmState = 2;
    int barrageState = 1;
    bool isTopChanged = false;
    double middleLayoutOffset = 0;
    // Run once by the Windows build 2 s after the set-up.
    std::function<void()> guideVideoCallBack;
    // The stream query and the stream check still awaited: forgotten when the scene closes.
    std::optional<std::int64_t> videoInfoRequest, videoCheckRequest;
};
State& state();

// The panels the room opens by key: "present", "charInfoList", "clubSetting", "expression",
// "coupePveConfirm"; null (printed) for another key.
SubWidgetModule* widgetID(const std::string& key);

sceneManager::SceneModule sceneModule();

// The room scene stands: from its create to its exit.
bool isOpen();

// ---- Lifecycle (the scene manager calls these through sceneModule()) ---------------------------
NodePtr create();
void enter();
void enterTransitionFinish();
void exitTransitionStart();
void exit();
// The toolkit's main-screen touch switch: the root takes touches or not.
void setTouchEnabled(bool flag);

// ---- Header ------------------------------------------------------------------------------------
void initRoomInfo();
// The answer of the room status asked by initRoomInfo: the first row, when it is the room's.
void onGetExtraRoomList(const Json& rows);
void initBasicInfo();
// The online count; also after a member change.
void setRoomOnline();
// true: the fans area in place of the follow button; false: the follow button.
void refreshAttentionInfo(bool flag);
void onFollow();
void onGetFollowInfo(bool flag);
void refreshRoomLevel();
// The level button: the level panel and a fresh experience figure, on "releaseUp".
void onLevel(const std::string& event);

// ---- Pages -------------------------------------------------------------------------------------
// Switches to page 1 to 5; the open page does nothing. The page controls call it with every
// touch event, so the page switches on the press.
void onSelected(int page);
void closeLastSelected();
void openSelectedPage();

// The gift button's count from the bag.
void onBagGiftNumChange();

// The panel slot: a module opens over the scene (an open one is not closed first); none closes
// the open panel.
void createSubWidget(SubWidgetModule* module = nullptr);

// The feature-unlock marks of the room's controls.
void onOpenFunctionChange();

// ---- Small operations ----------------------------------------------------------------------------
// The root takes touches (the dice tables lock it around their bid wheel).
void AllTouchEnable(bool flag);
// Stops listening to the scene's file events and empties their record.
void cleanEvent();
// The picture file into the view: at once when on the device, else after its download.
void loadFunc(const tool::ImageViewPtr& obj, const std::string& fileName);
// On a phone the video view is shown again after the app comes back.
void onResumeFromBackground();
// On a phone ("IOS", "Android").
bool checkPlatform();
void initExitBtn();
void initPageView();
// Nothing.
void setVisible(bool flag);
void showInputByPlatform();
void initImageList();
void onFloatChatShow(bool flag);

// ---- The parts of the room that come later ----------------------------------------------------
// Called by the frame where the room's other parts plug in; they do nothing until those parts
// are built.
void changeTalkOrType(bool talk);
void refreshStateLayout();
void initPveView();
void refreshFloatMainLayout(int mode);
// The table list for page 2 or 5: the page's list is rebuilt when its slot holds it, else the
// tables are only recounted.
void askRoomTables(int page);
void setTable(bool mainLine);
void changeTopSize(bool small);
void onPhotoAlbum();
// "ON_GET_ALBUM_PHOTO_LIST" after page 3's request: the guardian panel in the album area while
// page 3 is still open.
void onGetAlbumPhotoList();
void onDetail();
void closeGuardPanel();
void closeRankPanel();
void playMusicByState();
void playVideoWhenSceneStart();
bool checkIsGuideChar(std::int64_t charId);
void openLevelPanel();
void onRecruit();
void startStreamMode();
void getVideoInfo();
void runGuideVideoCallback();
// The listeners of the other parts, with the event's arguments.
void onGetSimpleUserInfoRecruitEnter(const std::optional<Json>& summary);
void onVideoSucc(const std::vector<Json>& args);
void onVideoError(const std::vector<Json>& args);
void onChangeActive(const std::vector<Json>& args);
void timeStringChange(const std::vector<Json>& args);
void onStreamMessage(const std::vector<Json>& args);
void refreshAlbumCanLookNum(const std::vector<Json>& args);
void playNextRecord(const std::vector<Json>& args);
// The teardown's steps of the other parts.
void closeAlbumEffect();
void stopTaskTimer();
void closeTableSlots();

// ---- Adventure pane, pending operations ------------------------------------------------------
// Slides the adventure tab strip in or out.
void showTable();
void hideTable();
// Opens the adventure pane on the main-line chapter list (the list in the pane with the room as
// its host, extra height 90 and a top offset of -30, then its entry); with a list already open it
// only shows the pane.
void enterPve();
// Opens the co-op pane (a partner accepted the invitation) and stops the anchor's live video.
void enterCoupePve();
// Hides the co-op pane and closes the lobby in it.
void exitCoupe();
void hideVideo();
// The room's own bottom bar, which the hub's bottom-bar operations reach while the room runs.
void hideBottom();
void showBottom();
// After a won battle: the star popup, then the campaign result in the adventure pane.
void enterPveResult();
// Closes the adventure pane (and the list in it): the room is back on its game page.
void onExitPve();
// Plays the album unlock effect the room put off on entering, if any.
void afterPveAlbumCheck();
// The pane's float button: once its unlock step is done it opens the pane on the main-line list
// when no list is open, rebuilds the list in the other view when its slot is empty, else empties
// the slot.
void battleTouch();
// The private list and tab, as the guide's whispered lines use them: empties the list and
// forgets its spacer line, selects the tab as if the player had pressed it; the whispered line
// itself comes through addPrivateMessage.
void clearPrivateList();
void selectPrivateTab();

// Another room was entered while the room scene runs: the scene is built anew for it.
void rebuild();
// The member answer: the member page's panel opens with the rows.
void onGetRoomMember(const Json& rows);
// The task button's state and the day's task count.
void onRoomTaskState(const Json& taskState, const Json& todayTaskCnt);

// ---- The live stream (chat_stream.cpp) -------------------------------------------------------
// The replies of the stream query (getVideoInfo) and of the stream check (onTimer); the stream
// message's text comes to onCheckVideo as its body.
void onVideoInfo(const std::string& header, const std::string& body, bool ok);
void onCheckVideo(const std::string& header, const std::string& body);
// The state bar's video and audio-only switches, on "releaseUp".
void onVideoState(const std::string& event);
void onBgmState(const std::string& event);
// Places the video view by the page layout while the video switch is on.
void changeVideoSize();
// Asks the login server whether the scene's stream still runs.
void onTimer();
// The anchor's sound alone in the background, or nothing, by the `audioAllow` setting.
void changeToAudio();
// The room plays no guide video of its own: stream mode, and false.
bool checkCanShowGuideNativeVideo();
void setGuideVideoCallBack(std::function<void()> callback);
// The top bar's media feed shown or hidden.
void showTopChatVisible(bool flag);

// The team dungeon's calls into the room, recorded until their parts of the room are built.
// checkDownload puts a player's head into a slot and makes a tap on it open his profile (recorded
// as "openProfile").
// The table list's scroll list reports its scrolling to the room (scrollHost).
void checkDownload(const platform::engine::NodePtr& slot, std::int64_t charId);
widget::scrollList::Host scrollHost();

// ---- Controls, floating bars, backgrounds and back (chat_controls.cpp) --------------------------
// Every control handler acts on "releaseUp" only.
// The state bar's comment switch: the comment layer shown (1) or hidden (2); comments keep coming.
void onBarrageState(const std::string& event);
// The owner's settings, the expression panel: opened when no panel is open, else the open panel
// closes instead.
void onSetting(const std::string& event);
void onExpression(const std::string& event);
// The own room: a dialog; another room: follows its owner.
void onAttention(const std::string& event);
// The diamond store crediting the room's owner.
void onRecharge(const std::string& event);
// The owner's card (the function menu lowered first).
void onInfo(const std::string& event);
// The chat bar in place of the main bar ("FLOAT_CHAT_SHOW" true); the table pages' chat buttons
// call it too.
void onFloatChat();
// The main bar back in place of the chat bar unless the page keeps the bottom hidden, the menu
// lowered, "FLOAT_CHAT_SHOW" false, the expression panel closed when it is the open one.
void onCloseFloatChat();
// The gift panel for the room's owner once its unlock step lets it; with a panel open, closes it.
void onPresent();
void onBigScreen(const std::string& event);
// The dungeon creation once its unlock step lets it.
void onMultiBattle(const std::string& event);
// The function menu beneath the scene, for the owner and the guests: raised from 0, lowered from
// 120, nothing while it moves.
void onFunction(const std::string& event);
// k -1 shows, 1 hides; a bar counts as shown while its bottom edge is at or above its parent's.
// The main bar moves 200 further than its height and does not show while isHideBottom.
void showOrHideFloatChatLayout(int k);
void showOrHideFloatMainLayout(int k);
// The scene root 120 up (1, from 0 or below) or down (-1, from 120 or above) in 0.3 s; the menu's
// media buttons take no touches during the move.
void showOrHideBtnLayout(int k);
// Back (the back button and key) and back with leaving (the exit button): blocked by an
// unfinished room guide; during a dice game only after the player confirms.
void onBack(const std::string& event);
void onBack2(const std::string& event);
// To the city's room directory, leaving the room when flag; the anchor's sound goes on as audio
// only when the video or audio switch was on.
void exitCurrent(bool flag = false);
// The recruit button, its marker and the room title by the player's role, then the title roll.
void showButton();
// The room scene's pulse on a widget, for ever; the action, to stop it.
platform::engine::ActionPtr showAni(const platform::engine::NodePtr& widget);
// The title roll: 1.5 s later the title moves left by 2 every 0.01 s and comes back in from the
// right once it has left the title area.
void showLight();
void rollText();
void stopTitleRoll();
// The open page's marker, the dungeon tables' count and the dice tables' pulsing count.
void refreshMiddleLayout();
// The room's background from its server file id: at once when cached, else once downloaded.
void changeChatBg(const std::string& fileName);
// The game page's three backgrounds in turn, 0.3 s each, while the scene lives.
void chatBgEffect();

// ---- Comments over the video, gift fly-out, shake (chat_barrage.cpp) --------------------------
// The free lanes of the comment layer: nine heights, living for the run.
std::vector<double>& barrageLanes();
// The colour of index 1 to 7 (1 white: no VIP experience; 2-6 the VIP colour types 1-5; 7 the
// room's guardians).
platform::engine::Color3 cor(int index);
// One comment flying from the right across the video; dropped when no lane is free.
void showBarrage(const std::string& context, const Json& vipExp, const Json& charId);
// The gift record's icons flying out of the top bar in batches of 30 (at most 20 batches).
void giftEffect(const Json& gift);
// Shakes the scene's root three times (0.75 s), then calls callback.
void shakeEffect(std::function<void()> callback = {});
// The top bar's older pair of comment buttons; onBarrageOn turns comments off ("barrage" "0"),
// onBarrageOff on ("1").
void showBarrageVisible(bool flag);
void onBarrageOn(const std::string& event);
void onBarrageOff(const std::string& event);

// ---- Chat page: the lists, entrances, gifts, the line menu (chat_lines.cpp) ------------------

// The player whose card the owner opened, with the intimacy figures the recruit button reads.
// Set by the card's own part; the gifts here raise `dear`.
struct ChatPlayerInfo {
    std::int64_t charId = 0;
    std::optional<std::int64_t> dear;
    std::int64_t needIntimate = 0;
};

// The private line the menu's "/" entry started: the box begins with name and "/".
struct PrivateTarget {
    std::int64_t charId = 0;
    std::string name;
};

// What the chat page holds while the scene stands; everything is dropped at the scene's exit
// (`messageList` and `clubPmList` stay with the room in userdata).
struct ChatPage {
    std::shared_ptr<widget::scrollList::ScrollList> scroll;         // the public list
    std::shared_ptr<widget::scrollList::ScrollList> privateScroll;  // the private list
    // The widgets of `messageList`'s records, index for index (null for a record not drawn).
    std::vector<NodePtr> lineObjs;
    NodePtr bottomRender2, bottomRender3;  // the spacer lines of the public and private list
    platform::engine::Vec2 listPlace;      // where the shown list stands
    platform::engine::Vec2 barPlace;       // and its scroll bar
    int currentChatType = 1;               // 1 public, 2 private
    int privateUncheckCnt = 0;             // 0 to 99
    std::optional<Json> selectedCharData;  // the line whose name opened the menu
    bool addMsgFinish = false;
    std::set<std::string> userEnterEffectHash;  // entry animations loaded by this scene
    std::optional<ChatPlayerInfo> chatPlayerInfo;
    bool canRecruit = false;
    // The player's own arrival has raised the online count since the last entry answer: the
    // scene runs that arrival at every entrance, and it counts once per entry. Kept from one
    // set-up to the next.
    bool ownEntryCounted = false;
    // The input (chat_input.cpp).
    std::shared_ptr<platform::engine::ui::EditBox> textInput;
    std::optional<PrivateTarget> privateTarget;
};
ChatPage& chatPage();

// The server let the player into a room: the next own arrival counts again.
void roomEntered();

// Binds the chat page's widgets and the chat bar's input into the scene's tree.
void addChatPageParts(tool::WidgetDesc& root);

// Both lists from the room's stores; once while the scene is built.
void initChatList();
// A public line: `initial` for the lines of the first build; a live line renews the spacer line,
// goes into `messageList` and scrolls the list down. Local lines (`isSystem`) and type-5 lines
// reach the comments over the video only.
void addMessage(Json data, bool initial = false);
// The same for a private line ({charId, charName, targetCharId, targetCharName, context,
// vipExp}); live lines are counted unread while the private list is not in view.
void addPrivateMessage(const Json& data, bool initial = false);
// Keeps a live line in `messageList` with its widget, dropping the oldest record and widget past
// 50.
void addMessageToCache(const Json& data, const NodePtr& obj);
// 1 the public list, 2 the private list.
void changeSelectedChatScroll(int kind);
void onTabPrivate();
void onTabAll();
void onChangePrivateUncheckCnt();
void onClubPrivateMessage(const std::vector<Json>& args);
void userContext(const std::vector<Json>& args);
// A player came in: the online count, the entry effect and the enter line.
void onUserEnter(const Json& member);
void onUserLeave(const std::vector<Json>& args);
void playUserEnterEffect(const Json& member);
void onPresentMessage(const std::vector<Json>& args);
void onChangeDear(const std::vector<Json>& args);
void onSetTitleSucceed(const std::vector<Json>& args);
// Opens the line menu beside the name label for the line's record, or (flag false) closes it.
void showChatTypeLayout(bool flag, const NodePtr& headIco = nullptr, const Json& data = nullptr);
void closeLineMenu();
void onAite();
void onPm();
void onPk();
void onScrollTouched(const std::string& event);
// The card of a player of the room: the own full card, else the player's summary first.
void showPlayerInfo(std::int64_t charId);
void onGetSimpleUserInfo(const std::optional<Json>& summary);
void initTopChatList();
// Hooks with nothing to do in the room.
void updateCharRankList();
void onCloseRoleInfo();
void onClosePlayerInfo();
// The part of the room still to come: the media feed records its calls in the scene's log
// ("addTopMessage" with the feed row); the album check after a gift does nothing yet.
void addTopMessage(const logic::userdata::TopChatRow& row);
void checkAlbumWithDear(bool showEffect);
// The teardown's steps of the chat page.
void forgetLists();
void clearPartState();
void unloadAnimations();

// ---- Chat input (chat_input.cpp) ---------------------------------------------------------------

void initEditBox();
void removeEditBox();
// The send button's state on Android and Windows: true while the box holds text.
void textInputChanged(bool flag);
void onTextInput(const std::string& event);
void onSend();
void onSendExpression(const std::vector<Json>& args);
// The character id of the room's player of that name: the members, the public lines, then the
// private lines (sender before receiver).
std::optional<std::int64_t> findPlayerInRoom(const std::string& name);
void onType();

// ---- Table games: the game page's and the big screen's content slots (chat_tables.cpp) ---------
// Page 2 shows the dungeon tables' list, their creation wizard or their lobby; page 5 the dice
// tables' list, their creation picker, a networked table or the practice table. Each page holds
// one content at a time; putting one in first closes what the page holds.
enum class TableContent {
    none,
    dungeonList,     // scene/multiBattle/roomList
    dungeonWizard,   // scene/multiBattle/createRoom
    dungeonLobby,    // scene/multiBattle/roomInfo
    diceList,        // scene/bigScreen/roomList
    dicePicker,      // scene/bigScreen/createRoom
    diceTable,       // scene/bigScreen/game
    practiceTable,   // scene/bigScreen/gameSingle
};
struct TableSlot {
    NodePtr this_;  // the content's root, on the page's area
    std::shared_ptr<widget::scrollList::ScrollList> scroll;
    TableContent module = TableContent::none;
};
struct Tables {
    int multiBattleRoomCount = 0;  // rows of gameType 2: the game page's badge
    int bigScreenRoomCount = 0;    // rows of gameType 1: the big-screen button's badge
    // What the next list reply rebuilds; the latest request sets them and no reply clears them.
    bool needRefreshMultiBattleRoomList = false;
    bool needRefreshBigScreenRoomList = false;
    TableSlot scroll1;    // page 2
    TableSlot bigScreen;  // page 5
    bool isChatShow = false;
};
Tables& tables();

// Stores the two flags and asks for the room's tables.
void initRoomList(bool rebuildDungeonList, bool rebuildDiceList);
// The list reply (recount, badges, the flagged lists rebuilt) and a table opened or closed
// (recount, badges, the shown lists refresh their rows); nothing while the scene is down.
void onGetRoomList();
void onPushRoomList();
// The page's area shown and sized: height plus the screen's extra height over 960.
void showGameLayout(double height);
void showBigScreenLayout(double height);
void showRoomList();
void createBigScreemRoomList();
void createMultiBattleRoom();
// The lobby for the table record: the wizard's settings without a status, or the server's table.
void enterMultiBattleRoom(const logic::multiBattle::Room& data);
void createGameRoom();
// The player sat down at a dice table: the networked table on page 5.
void enterGameRoom();
void enterSingleGameRoom();
// Close page 2's and page 5's content.
void exitList();
void exitBigScreenList();
// The big screen's create control: the picker, on the release.
void onNew(const std::string& event);

void reset();

}  // namespace scene::chat
