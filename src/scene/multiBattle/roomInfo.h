// The team-dungeon lobby: the screen in which a table is set up and in which up to four players
// wait at it until its owner starts the dungeon. Three pages turned by tabs only: the players with
// their ready states and squads (page 1), the stage chosen among the unlocked chapters and stages
// (page 2) and the table's settings (page 3), under the wizard's header and above a bottom bar
// whose buttons create, start, ready or leave the table.
//
// Owns the record it shows (`roomData`: the wizard's settings without a status while creating, the
// server's table with status 0 while waiting; it outlives the screen), the re-choice of the stage
// (`newBattleTmpId`) and the chapter picked, and while open its root and tree, the player rows, the
// page shown, page 3's working copy and password field, the open squad card and the listeners
// (ScreenLife). A sub-screen of the room scene's game page; handler/multiBattle calls its event
// functions, which leave the record alone while no lobby is open. The dungeon map takes over at
// the start.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logic/multiBattle.h"
#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::multiBattle::roomInfo {

inline constexpr const char* kLayout = "tavo/multi_battle_room_info";
inline constexpr double kRowSpacing = 130;
inline constexpr double kSlideIn = 0.28;
inline constexpr double kSlideOut = 0.3;
inline constexpr int kSquads = 5;
inline constexpr double kBadgeSpacing = 105;
inline constexpr double kCreatingListGrowth = 70;
inline constexpr double kOwnerSettingNeed = 100;
inline constexpr double kSettingPageHeight = 480;
// What a member sees of a table's password.
inline constexpr const char* kMemberMask = "******";

// The lobby's root for the record, unattached (the room puts it on its game page).
platform::engine::NodePtr create(const logic::multiBattle::Room& roomData);
void exit();
bool isOpen();

logic::multiBattle::Room& roomData();
bool isCreating();
bool isOwner();
// Absent while the owner does not choose again, 0 while he does, then the stage he picked.
std::optional<std::int64_t>& newBattleTmpId();
std::int64_t chapterTmpId();
int currentPage();
const tool::WidgetDesc& widget();

// Page 1: the rows in the order they were added, by character id, and a row's widget.
std::vector<std::int64_t> rowCharIds();
platform::engine::ui::WidgetPtr rowOf(std::int64_t charId);

// The squad card: none, the own squads or another player's squad.
enum class Card { none, own, other };
Card openCard();
// The card's page view (five pages for the own squads, one for another's) while a card is open.
std::shared_ptr<platform::engine::ui::PageView> cardPages();

// The team editor's way in (a module) and back (none).
void createSubWidget(sceneManager::SubWidgetModule* m = nullptr);

// ---- Pages 2 and 3 ------------------------------------------------------------------------------

enum class StageView { chapters, stages, card };
StageView stageView();
// Builds page 2; flag: built by create (the chapter rows do not slide in).
void initPointView(bool flag);
// Builds page 3 from the record (waiting state only).
void initSettingView();
const logic::multiBattle::Setting& workingCopy();
std::shared_ptr<platform::engine::ui::EditBox> passwordField();
// The page area grows for page 3's need (flag) and shrinks back for the other pages.
void checkNeedChangePageViewSize(bool flag);
// The unlock bound and its stages as the viewing player sees them.
std::int64_t unlockBound();

// ---- The handlers' events -----------------------------------------------------------------------

void onCreateMultiBattleSucceed(const logic::multiBattle::Room& room);
void onEnterMultiBattleRoomSucceed(const logic::multiBattle::Room& room);
void onUserEnterMultiBattleRoom(const logic::multiBattle::Player& player);
void onExitMultiBattleSucceed();
void onUserExitMultiBattle(const logic::multiBattle::Player& player);
// setting: the server's table of changed fields.
void onChangeMultiBattleSettingSucceed(const Json& setting);
void onUserChangeMultiBattleSetting(const Json& setting);
void onChangeReadyState(std::int64_t charId, bool isReady);
void onStartMultiBattle(const logic::multiBattle::Room& room);
void onGetTeamInfo(std::int64_t charId, const Json& slaveCharId1, const Json& slaveCharId2,
                   const Json& teamInfo, const Json& badgeList);
void onUserResetTeam(std::int64_t charId, std::int64_t teamId);

// Copies the six fields a settings answer may change (each only when present and of its kind)
// into the room; nothing else of the answer is taken.
void applySetting(logic::multiBattle::Room& room, const Json& setting);

void reset();

}  // namespace scene::multiBattle::roomInfo
