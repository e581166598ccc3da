// The dice table on a room's big screen: the 11 server messages of a running table, each a
// function of the same name taking the message's parameters. This is the least form the message
// registration needs: every function exists and records what reached it; the table game itself
// comes with its own screens.
#pragma once
#include <string>
#include <vector>

#include "common/system/core.h"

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

// The table's screen takes a table's record as its data and redraws; the player's own seat record
// comes with a table the player sat down at.
void setData(const Json& table);
void refresh();
void setSelfInfo(const Json& selfInfo);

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
