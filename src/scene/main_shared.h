// What the files of the hub share beside its public operations: the unlock steps whose click events
// its controls push, the click pushes and its own parts' record. Only the hub's own files include
// this.
#pragma once
#include <initializer_list>
#include <vector>

#include "platform/json.h"
#include "scene/kit_screen.h"

namespace scene::main::detail {

inline constexpr int kBadgeStrengTeamBtn = 201;      // BADGE_STRENG_TEAM_BTN
inline constexpr int kPveBattleBtn = 301;            // PVE_BATTLE_BTN
inline constexpr int kLotteryCityBtn = 502;          // LOTTERY_CITY_BTN
inline constexpr int kClubCityBtn = 801;             // CLUB_CITY_BTN
inline constexpr int kThirdPveHomeBtn = 1001;        // THIRD_PVE_HOME_BTN
inline constexpr int kThirdPveBattleBtn = 1003;      // THIRD_PVE_BATTLE_BTN
inline constexpr int kEquipSynthesisCityBtn = 1202;  // EQUIP_SYNTHESIS_CITY_BTN
inline constexpr int kBadgeEquipTeamBtn = 1301;      // BADGE_EQUIP_TEAM_BTN
inline constexpr int kBadgeEquipCityBtn = 1308;      // BADGE_EQUIP_CITY_BTN
inline constexpr int kFourthPveHomeBtn = 1601;       // FOURTH_PVE_HOME_BTN
inline constexpr int kFourthPveBattleBtn = 1602;     // FOURTH_PVE_BATTLE_BTN
inline constexpr int kArenaCityBtn = 2401;           // ARENA_CITY_BTN

// Pushes "CLICK_OPEN_FUNCTION_" + step for each step, in order.
void pushClicks(std::initializer_list<int> steps);
// The hub's own parts: the listeners and timers registered while live, and its root's end.
kit::Screen& screen();
// Every control of the bottom bar that its description binds, images included, takes touches or
// stops taking them.
void setBottomTouches(bool on);

}  // namespace scene::main::detail
