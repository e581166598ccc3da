// The live room, as a stand-in until the room is built: a scene module with its own empty root and
// hooks that record their calls (the one-shot `afterLoadingEnd` of its module runs once the fade in
// has finished; the ticker opens on the root on entering and closes as the room starts to leave),
// the adventure strip and pane openers the battle's leave uses (the pane holds the chapter list),
// the private-message pieces the guide's whispered lines use, and the stream id of the anchor's
// video. Owns those fields; the scene manager drives it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "logic/multiBattle.h"
#include "platform/engine/node.h"
#include "scene/stubModule.h"
#include "widget/scrollList.h"

namespace scene::chat {

struct State {
    std::optional<std::string> videoRealID;
    platform::engine::NodeWeak root;  // the stand-in's root while the room scene stands
    platform::engine::NodePtr pane;   // the adventure pane, made by enterPve
    // The one-shot hook that opens the next entrance on the big-screen page.
    bool notInitRoom = false;
    // also "rebuild", "onGetRoomMember", "onGetRoomList", "onPushRoomList", "enterGameRoom",
    // "onRoomTaskState", "showTable", "hideTable", "enterPve", "enterCoupePve", "exitCoupe", "hideVideo",
    // "hideBottom" and "showBottom", "enterPveResult", "onExitPve", "afterPveAlbumCheck",
    // "battleTouch", "clearPrivateList", "selectPrivateTab", "addPrivateMessage"
    stubModule::Log log;
};
State& state();

sceneManager::SceneModule sceneModule();

// The room scene (chatScene) has its root.
bool isOpen();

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
// The private-message list and tab, as the guide's whispered lines use them: empties the list
// (with its trailing placeholder entry), selects the tab as if the player had pressed it, adds a
// whispered line ({charId, charName, targetCharId, targetCharName, context}).
void clearPrivateList();
void selectPrivateTab();
void addPrivateMessage(const Json& message);

// Another room was entered while the room scene runs: the scene is built anew for it.
void rebuild();
// The member answer: the member page's panel opens with the rows.
void onGetRoomMember(const Json& rows);
// The table list changed: the scene recounts its tables and rebuilds the lists it was asked to
// rebuild (a whole new list), or refreshes the shown ones (a table opened or closed).
void onGetRoomList();
void onPushRoomList();
// The player sat down at a dice table: the big-screen page shows it.
void enterGameRoom();
// The task button's state and the day's task count.
void onRoomTaskState(const Json& taskState, const Json& todayTaskCnt);

// The team dungeon's calls into the room, recorded until the room is built. checkDownload puts a
// player's head into a slot and makes a tap on it open his profile (recorded as "openProfile");
// initRoomList asks the space for its game list (the table list follows when it arrives);
// createMultiBattleRoom opens the creation wizard, enterMultiBattleRoom the lobby in its creating
// state with the wizard's settings; onFloatChat opens the floating chat. The table list's scroll
// list reports its scrolling to the room (scrollHost).
void checkDownload(const platform::engine::NodePtr& slot, std::int64_t charId);
void initRoomList(bool ask, bool refresh);
void createMultiBattleRoom();
void enterMultiBattleRoom(const logic::multiBattle::Setting& setting);
void onFloatChat();
widget::scrollList::Host scrollHost();
// The room's gift list changed (`currentRoom.giftList`): the givers' ranking is shown anew.
void updateCharRankList();

void reset();

}  // namespace scene::chat
