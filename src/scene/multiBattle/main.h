// The team-dungeon map scene (multiBattleScene): the map of a running dungeon with its tile picture,
// the seated players' figures, the unopened chests, the bosses and the fog around the player, the
// top bar with the four seats and the countdown, the mini-map mode, the start and end banners, the
// side panels and the way back to the space when the run is over for the player.
//
// Owns the run's room record `roomData` (set by the lobby's start and by the handler before the
// scene is entered; it outlives the scene), the end report, the unread quick-chat count, the walk
// target, and while built its root and tree, the figures, the cell occupancy, the fog squares, the
// view, the open panel and the end ticker. Everything timed belongs to one visit: a slide, a pause
// or a banner that ends after exit changes nothing. The scene manager builds it for the dungeon
// scene id; handler/multiBattle calls its event functions, which while a fight runs (the scene not
// built) only keep the record.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "logic/multiBattle.h"
#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::multiBattle::main {

inline constexpr const char* kLayout = "tavo/multi_battle";
inline constexpr double kDesignHeight = 960;
inline constexpr double kSlideSeconds = 0.4;
inline constexpr double kFogFadeSeconds = 0.3;
inline constexpr int kFigureZ = 10;
inline constexpr int kFogZ = 20;

sceneManager::SceneModule sceneModule();

// The scene's root (built from roomData), and its teardown.
platform::engine::NodePtr create();
void exit();
bool isBuilt();

// ---- Module state ------------------------------------------------------------------------------

logic::multiBattle::Room& roomData();
// The end report kept for the return, none before it arrives.
const std::optional<Json>& resultInfo();
std::int64_t& unreadCnt();
// The cell the figure walks to by itself (column, row), none while it stands.
std::optional<std::pair<std::int64_t, std::int64_t>>& autoMovePos();
bool isMoving();
bool miniMapOn();
bool startEffectFlag();

// While built (null otherwise): the tree, the map layers, the figures and the fog squares.
const tool::WidgetDesc& widget();
platform::engine::NodePtr tileMap();
platform::engine::NodePtr touchLayer();
platform::engine::NodePtr playerFigure(std::int64_t charId);
platform::engine::NodePtr chestFigure(std::int64_t chestId);
platform::engine::NodePtr bossFigure(std::int64_t bossId);
platform::engine::NodePtr fogSquare(std::int64_t x, std::int64_t y);

// ---- The map -----------------------------------------------------------------------------------

// A tap on cell (x, y), and the continuation of a walk.
void touchHandler(std::int64_t x, std::int64_t y);
void onMiniMap();
void onBackMainMap();

// ---- Entering and the handler's events ---------------------------------------------------------

// The lobby's start and the entry into a running table: the map scene with this room.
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

// ---- Side panels -------------------------------------------------------------------------------

enum class Panel { none, chat, shop, task, team };
Panel openPanel();
void onChat();
void onShop();
void onTask();
void onTeam();
void setPanelLayoutVisible(bool flag, double opacity1 = 0, double opacity2 = 0);
void exitPanel();
// The chat button's badge: hidden at 0, else the count up to 99.
void refreshUnread();

void reset();

}  // namespace scene::multiBattle::main
