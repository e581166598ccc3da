#include "scene/multiBattle/roomInfo.h"

#include "platform/resets.h"

namespace scene::multiBattle::roomInfo {

namespace mb = logic::multiBattle;

stubModule::Log& log() {
    static stubModule::Log l;
    return l;
}

void onCreateMultiBattleSucceed(const mb::Room& room) {
    stubModule::record(log(), "onCreateMultiBattleSucceed", {mb::toJson(room)});
}
void onEnterMultiBattleRoomSucceed(const mb::Room& room) {
    stubModule::record(log(), "onEnterMultiBattleRoomSucceed", {mb::toJson(room)});
}
void onUserEnterMultiBattleRoom(const mb::Player& player) {
    stubModule::record(log(), "onUserEnterMultiBattleRoom", {mb::toJson(player)});
}
void onExitMultiBattleSucceed() { stubModule::record(log(), "onExitMultiBattleSucceed"); }
void onUserExitMultiBattle(const mb::Player& player) {
    stubModule::record(log(), "onUserExitMultiBattle", {mb::toJson(player)});
}
void onChangeMultiBattleSettingSucceed(const mb::Setting& setting) {
    stubModule::record(log(), "onChangeMultiBattleSettingSucceed", {mb::toJson(setting)});
}
void onUserChangeMultiBattleSetting(const mb::Setting& setting) {
    stubModule::record(log(), "onUserChangeMultiBattleSetting", {mb::toJson(setting)});
}
void onChangeReadyState(std::int64_t charId, bool isReady) {
    stubModule::record(log(), "onChangeReadyState", {charId, isReady});
}
void onStartMultiBattle(const mb::Room& room) {
    stubModule::record(log(), "onStartMultiBattle", {mb::toJson(room)});
}
void onGetTeamInfo(std::int64_t charId, const Json& slaveCharId1, const Json& slaveCharId2,
                   const Json& teamInfo, const Json& badgeList) {
    stubModule::record(log(), "onGetTeamInfo",
                       {charId, slaveCharId1, slaveCharId2, teamInfo, badgeList});
}
void onUserResetTeam(std::int64_t charId, std::int64_t teamId) {
    stubModule::record(log(), "onUserResetTeam", {charId, teamId});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::multiBattle::roomInfo
