// The team-dungeon lobby, as a stand-in until it is built: the functions the dungeon's handlers
// call while a table waits for its start, each recording its call with its arguments in the
// server's form (a table's password as "set" or ""). Owns the log; handler/multiBattle drives it.
#pragma once
#include <cstdint>

#include "logic/multiBattle.h"
#include "scene/stubModule.h"

namespace scene::multiBattle::roomInfo {

stubModule::Log& log();

void onCreateMultiBattleSucceed(const logic::multiBattle::Room& room);
void onEnterMultiBattleRoomSucceed(const logic::multiBattle::Room& room);
void onUserEnterMultiBattleRoom(const logic::multiBattle::Player& player);
void onExitMultiBattleSucceed();
void onUserExitMultiBattle(const logic::multiBattle::Player& player);
void onChangeMultiBattleSettingSucceed(const logic::multiBattle::Setting& setting);
void onUserChangeMultiBattleSetting(const logic::multiBattle::Setting& setting);
void onChangeReadyState(std::int64_t charId, bool isReady);
void onStartMultiBattle(const logic::multiBattle::Room& room);
void onGetTeamInfo(std::int64_t charId, const Json& slaveCharId1, const Json& slaveCharId2,
                   const Json& teamInfo, const Json& badgeList);
void onUserResetTeam(std::int64_t charId, std::int64_t teamId);

void reset();

}  // namespace scene::multiBattle::roomInfo
