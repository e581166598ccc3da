// The city: a sub-screen of the hub with five buildings over drifting clouds, each opening a
// feature, and the host of the room directory and the recruit hall, which it opens as its own
// sub-screens when their lists arrive. Owns its root and tree while open, the sub-screen it hosts,
// its listeners and the market count's pulse; the hub's table opens it, the room and recruit
// handlers hand it their lists.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/json.h"
#include "scene/kit.h"

namespace scene::bigCity {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// The city's steps of the feature unlocks, by the building they guide.
inline constexpr int kLotteryRandomBtn = 503;       // LOTTERY_RANDOM_BTN
inline constexpr int kClubCityDialog = 802;         // CLUB_CITY_DIALOG
inline constexpr int kClubClubBtn = 803;            // CLUB_CLUB_BTN
inline constexpr int kEquipSynthesisHcjBtn = 1203;  // EQUIP_SYNTHESIS_HCJ_BTN
inline constexpr int kBadgeCreateSchoolBtn = 1401;  // BADGE_CREATE_SCHOOL_BTN
inline constexpr int kArenaArenaBtn = 2402;         // ARENA_ARENA_BTN

struct State {
    NodePtr this_;                         // the layout while the city is open
    kit::Slot slot;                        // the sub-screen it hosts (its own open page)
    tool::WidgetDesc widget;
    std::shared_ptr<platform::engine::Node> parent;  // the hub's root it is built on
    std::any parentModule;
    platform::engine::ActionPtr marketPulse;
    // Where the room list's back leads: "homepage" after the player card's room visit; empty for
    // the city itself. Kept while the city is closed.
    std::string back;
    std::optional<platform::engine::TimerHandle> dayNightTimer;
    bool day = true;
};
State& state();
bool isOpen();

// The city's table of sub-screens: "Club" the room directory, "godBuilding" the recruit hall,
// "lamp" the fate lamp (which no control opens).
SubWidgetModule* widgetID(const std::string& key);

// The sub-screen module the hub's createSubWidget builds.
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
// The title bar's entrance; func when it is in place.
void onEnter(std::function<void()> func);
// The title bar slides 200 down; func at once; then the hub's top bar comes back.
void onExit(std::function<void()> func);
void exit();

// Hosts m (with nothing: takes the hosted one back; the buildings take touches again once the
// city's title bar has come back).
void createSubWidget(SubWidgetModule* m, const std::string& btnStr = "");
// A page of the room list (the room handler stored it and closed the spinner first).
void onGetRoomList(const Json& list);
// A page of the recruit list.
void onGetRecruitList(const Json& list);

// The buildings' handlers (they act on "releaseUp").
void onClub(const std::string& event);
void onLamp(const std::string& event);
void onTheater(const std::string& event);
void onBadgeCreate(const std::string& event);
void onArena(const std::string& event);

// The market's count of badges the held crystals make, with its pulse (only while open).
void onRefreshFragmentNum();
// The city's unlock steps, in order.
void checkSteps();

// Operations nothing calls.
void onGodBuilding(const std::string& event);
void onPve(const std::string& event);
void onDayNightChange(bool day);
std::vector<Json> indexRoomList();
void setVisible(bool flag);

void reset();

}  // namespace scene::bigCity
