// The room directory: the city's sub-screen on which the player picks a live room to enter. Two
// pages side by side, turned by the room tabs of the hub's lower tab bar (swiping does not turn
// them): page 1 a list of room cards that grows a page of the server's list at a time as the player
// scrolls up or down, with the rooms of the anchors live at this moment first as large cards;
// page 2 the player's own room (its content belongs to the room creation, empty here). A card's
// tap joins that room; the room scene's entry closes the hub and with it the directory. Leaving a
// room opens the city and presses its room building again, so the directory re-opens at the page
// the room was chosen from.
//
// Owns the paging fields (the list kind, the page asked last, the bounds of the pages shown), which
// survive closing, and while open its root and tree, the cards in list order under a spacer, the
// room ids shown, the anchor list and the live rooms of the last reply, the anchor fetch's fallback
// and its waits, its listeners and picture waits, and its back action. The city hosts it and hands
// it the answered pages; the lower tab bar turns its pages; the sort menu restarts it.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::club {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/club_panel2";
// The login server's query of the anchors and their live flags (its type).
inline constexpr int kAnchorQuery = 12;
// How long the first page waits for the live rooms before it shows without them.
inline constexpr double kAnchorWait = 2;
inline constexpr const char* kOnlineSuffix = "人正在空间";
inline constexpr const char* kGuideBackText = "请先选择一个主播完成引导";
inline constexpr int kClubPresentFinish = 8;          // CLUB_PRESENT_FINISH
inline constexpr int kClubPresentAfterClub = 813;     // CLUB_PRESENT_AFTERCLUB_DIALOG
inline constexpr int kEquipSynthesisClubBack = 1210;  // EQUIP_SYNTHESIS_CLUBLIST_BACK
inline constexpr int kBadgeEquipClub = 1310;          // BADGE_EQUIP_CLUB_DIALOG

// One anchor of the login server's list: [character id, (unread), live flag, picture name].
struct liveAnchorEntry {
    std::int64_t charId = 0;
    std::int64_t live = 0;  // 1: live now
    std::optional<std::string> picture;
    bool operator==(const liveAnchorEntry&) const = default;
};
// The entry of one element of the list; none (printed) for one that is not an array of four or
// more whose id and flag are numbers.
std::optional<liveAnchorEntry> anchorOf(const Json& element);

struct State {
    // The paging fields: they survive closing (the city sets the two bounds before it asks).
    int clubType = 1;  // 1 the default order with the live section, 2 "当日人气", 3 "总人气"
    int requestPage = 1;
    int clubPageStart = 0;
    int clubPageEnd = 0;  // -1 once a page came back empty
    bool needGetPlayList = true;

    std::set<std::int64_t> hash;  // rooms shown as a card
    std::vector<liveAnchorEntry> charPlayList;
    std::vector<Json> extraRoomList;  // the live anchors' rooms, most people first
    int currentPage = 1;
    std::optional<platform::engine::TimerHandle> fallback;
    bool inTime = false;  // the anchor list replied: the fallback does nothing
    std::int64_t anchorRequest = 0;  // the pending GET, 0 for none
    int opening = 0;                 // counts openings: a reply for an earlier one is dropped

    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    std::vector<NodePtr> cards;  // the list's items in order; the spacer is the first
    logic::event::ListenerRef extraListener;
};
State& state();
bool isOpen();

// The sub-screen module the city hosts.
sceneManager::SubWidgetModule& subWidget();

// Builds the directory under parent (an open one is closed first) and answers its root.
NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
// Shows it; the top bars come in, the hub's bottom bar goes and its lower tab bar comes in its
// room form with the room-list tab focused; func when the first bar is in place.
void onEnter(std::function<void()> func);
// The top bars leave over 0.3 s, then it hides and func runs; the hub's bars go back.
void onExit(std::function<void()> func);
void exit();

// Page 1 (the rooms) or 2 (the player's own room); the page shown stays.
void changePage(int page);
// The first top bar's tab: as changePage(2) on release.
void onRighTop(const std::string& event);
// Title, sort button and focused tab of the page shown.
void changeTopBar();

// Asks the login server for the anchors, then the server for their live rooms; the first page
// shows when they are in, or without them after kAnchorWait.
void getCharPlayList();
// Adds one answered page of `roomListEntry` records.
void addBtnList(const Json& list);
// Asks for page requestPage (the spinner).
void getPage();
// The list's ends: "SCROLL_TOP" asks for the page above those shown, "SCROLL_BOTTOM" the one below.
void onScrollEvent(const std::string& event);
// Joins the room (the spinner).
void onClub(std::int64_t id);
// Empties the list down to a new spacer; the live section is to be fetched again.
void clearListView();
// The guide hooks: on opening and on every feature unlock.
void checkGuide();
// The back buttons and the back key.
void onBack(const std::string& event);

// The room the player has just created joins the own-room page (the room creation's; nothing here).
void onCreateRoomSuccess(const Json& room);

// The download address of an anchor's picture on the login server: the address up to its first
// "login", then "downloadImg?name=" and the form-encoded name; none (printed) for a name that is
// not fit for the media cache.
std::optional<std::string> anchorPictureAddress(const std::string& loginServer,
                                                const std::string& name);
// The figure a live card shows: the real count, or under roomCrowd (online + 1) × 10 ± 10.
std::int64_t shownOnline(std::int64_t online);

void reset();

}  // namespace scene::club
