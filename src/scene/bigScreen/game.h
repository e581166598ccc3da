// The networked dice table on a room's big screen: its table screen (one instance of the shared
// dice table screen, scene/bigScreen/tableScreen, which the room scene creates when the player sits
// down and exits when it takes the big-screen content away), the table's record and the player's
// own seat, and the 11 server messages of a running table, each a function of the same name taking
// the message's parameters. Each message is checked before use (a message that fails changes
// nothing, printed) and is ignored while no table screen is open. The player's moves go to the
// server as room operations of the current room; the clock at 0 asks the server to judge the turn
// a few times, once a second, until the clock restarts or stops. The room services the screen asks
// for are the room scene's.
#pragma once
#include <string>
#include <vector>

#include "common/system/core.h"
#include "platform/engine/node.h"
#include "scene/bigScreen/tableScreen.h"

namespace scene::bigScreen::game {

void onUserEnterGameRoom(const std::vector<Json>& args);
void onUserExitGameRoom(const std::vector<Json>& args);
void onStartGame(const std::vector<Json>& args);
void onChangeGameOwner(const std::vector<Json>& args);
void onUserGameReady(const std::vector<Json>& args);
void onUserGameCancaleReady(const std::vector<Json>& args);
void onGameEnd(const std::vector<Json>& args);
void onUserCall(const std::vector<Json>& args);
void onGameTimeOut(const std::vector<Json>& args);
void onStartGameTimeout(const std::vector<Json>& args);
void onResumeGame(const std::vector<Json>& args);

// A seated player lost the connection (the head in grey) or is back (in colour); no registration
// reaches them yet. The slot of a character's seat view, 0 when none.
void onUserDisconnectInGame(const std::vector<Json>& args);
void onUserReconnectInGame(const std::vector<Json>& args);
int getCurrectSeatByCharId(std::int64_t charId);

// The table's screen takes a table's record as its data and redraws; the player's own seat record
// comes with a table the player sat down at. An unsound record leaves none (printed), and the
// screen does not open without both.
void setData(const Json& table);
void refresh(bool flag = false);
void setSelfInfo(const Json& selfInfo);

// What the networked table supplies to its screen: the moves to the server, the room's services.
tableScreen::Table networkedTable();
// The screen in the room's big-screen area, on the table given (the networked one unless a test
// looks at its calls); its root, or none (printed).
platform::engine::NodePtr create(const platform::engine::NodePtr& parent,
                                 tableScreen::Table table = networkedTable());
void exit();
tableScreen::Screen& screen();

// The functions by name, for the registration of the dice-table messages.
const common::system::core::HandlerTable& exports();

struct Received {
    std::string name;
    std::vector<Json> args;
};
// The messages that reached the table, oldest first.
const std::vector<Received>& received();

void reset();

}  // namespace scene::bigScreen::game
