// The team-dungeon map, as a stand-in until it is built: a scene module with its own empty root and
// hooks that record their calls; the one-shot `afterLoadingEnd` of its module runs once the fade
// in has finished. Also the functions the dungeon's handlers call while a run goes on, each
// recording its call with its arguments in the server's form, and the auto-walk target that a
// trap clears. Owns the log and the target; the scene manager and handler/multiBattle drive it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "logic/multiBattle.h"
#include "scene/stubModule.h"

namespace scene::multiBattle::main {

stubModule::Log& log();
sceneManager::SceneModule sceneModule();

// The cell the figure walks to by itself (column, row), none while it stands.
std::optional<std::pair<std::int64_t, std::int64_t>>& autoMovePos();

void onEnterMultiBattleRoomSucceed(const logic::multiBattle::Room& room);
void onUserEnterMultiBattleRoom(const logic::multiBattle::Player& player);
// flag: the server's second argument was there (the space opens at once).
void onExitMultiBattleSucceed(bool flag);
void onUserExitMultiBattle(const logic::multiBattle::Player& player);
void onMultiBattleMoveSucceed(std::int64_t x, std::int64_t y, std::int64_t state);
void onMultiBattleUserMove(std::int64_t charId, std::int64_t x, std::int64_t y,
                           std::int64_t state);
void onChangePlayerState(std::int64_t charId, std::int64_t state);
void onMultiBattleChestOpen(std::int64_t charId, std::int64_t chestId,
                            const std::map<std::int64_t, std::int64_t>& itemMap);
void onMultiBattleMonsterKilledChange(const std::map<std::int64_t, std::int64_t>& monsterMap);
void onMultiBattleBossFound(std::int64_t bossId);
void onMultiBattleBossRun(std::int64_t bossId, std::int64_t posX, std::int64_t posY);
void onMultiBattleBossKilled(std::int64_t bossId);
void onMultiBattlePlayerDead(const logic::multiBattle::Player& player);
void onMultiBattlePlayerReborn(const logic::multiBattle::Player& player);
void onMultiBattleChat(const Json& line);
void onMultiBattleTeamList(const Json& teams);
void onMultiBattleBuySucceed(const logic::multiBattle::Buff& buff);
// The return after a fight; isDead none where the server sent none.
void onEndMultiBattleFight(const logic::multiBattle::Room& room, std::optional<bool> isDead);
void onEndMultiBattle(const Json& result);
// Back to the space: effect plays the end effect first.
void backToRoom(bool isDead, bool effect);

void reset();

}  // namespace scene::multiBattle::main
