// The room directory, as a stand-in until it is built: a sub-screen module that records its calls,
// the paging fields the city reads and writes, and the page operations the city and the lower tab
// bar ask of it (recorded). Owns those; the city hosts it.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::club {

struct State {
    int clubType = 0;     // which list the directory shows; 1: the anchors
    int requestPage = 1;  // the page asked for last
    int clubPageStart = 0;
    int clubPageEnd = 0;
    bool needGetPlayList = false;  // the anchors' live list is still to be asked for
};
State& state();
::scene::stubModule::Log& log();

// The sub-screen module its hosts build.
::scene::sceneManager::SubWidgetModule& subWidget();
// Whether the directory is open (its root set).
bool isOpen();

// Turns the directory to its page: 1 all rooms, 2 the player's own room.
void changePage(int page);
// Asks for the anchors live now; the answer fills the directory from the stored list.
void getCharPlayList();
// Adds a page of rooms.
void addBtnList(const Json& list);
// Empties the list (recorded); the anchors' live list is to be asked for again.
void clearListView();

// The room the player has just created joins the directory's own-room page.
void onCreateRoomSuccess(const Json& room);

void reset();

}  // namespace scene::club
