// The names of the teaching-page triggers and of the limits that can hold a page group back. A
// screen asks for its topic with one of the triggers; the data table `teachingEvent` maps it to
// a group of pages and may set a limit on the player's level or charm level. Owns no state.
#pragma once

namespace guide::conf {

// Triggers 1 to 16 have rows in `teachingEvent`; 101 to 105 have none, so asking with them only
// runs the caller's continuation. `afterGuide` shares id 1 with `openBattleQuest` on purpose:
// both open the campaign's pages.
namespace EVENT {
inline constexpr int openBattleQuest = 1;
inline constexpr int afterGuide = 1;
inline constexpr int openTeamGroup = 2;
inline constexpr int openBadgeEquip = 3;
inline constexpr int openRoleUpgrade = 4;
inline constexpr int openBadgeStreng = 5;
inline constexpr int openBadgeEvolution = 6;
inline constexpr int openGodBuilding = 7;
inline constexpr int openClub = 8;
inline constexpr int openLamp = 9;
inline constexpr int openChat = 10;
inline constexpr int startPveMachine = 11;
inline constexpr int startPveBattle = 12;
inline constexpr int startPveAdventure = 13;
inline constexpr int openFriendChoose = 14;
inline constexpr int endPveResult = 15;
inline constexpr int superRound = 16;
inline constexpr int openHome = 101;
inline constexpr int openTeamFuncList = 102;
inline constexpr int openQuestList = 103;
inline constexpr int openDaduhuiList = 104;
inline constexpr int openFriendFuncLisr = 105;
}  // namespace EVENT

// `limitType` of a trigger row; 0 means no limit.
namespace LIMIT {
inline constexpr int activeLvLimit = 1;    // the player's level
inline constexpr int charmExpLvLimit = 2;  // the charm level
}  // namespace LIMIT

}  // namespace guide::conf
