// The role list: every recruited role as a grid of role cards (highest character id first, after a
// first row of three blank places), with the number of roles and a ticker of tips at the bottom.
// It serves three uses, chosen by two mode fields that the opener sets before it creates it: a
// pick for the exploration screen (roles that stand in a team or explore ignore taps; a pick
// closes the list and pushes "ROLE_SELECTED" with the role's `id`), the way into the team badge
// assignment through the older team hub (a tap opens it on that role; back ends there too), or a
// browser whose taps open the profile card. Sends no server message.
//
// Owns, from create to exit, its root and tree, the grid, the cards, its back action and its
// timers and listeners; the marks it works out per role (`teamNum`, `inTeamDisabled`,
// `isExplore`) live in a side table keyed by the role's `id`, never in the shared role records
// (`teamNum` stays after exit; the other two are cleared). The exploration screen and the older
// team hub host it.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/simple/role.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::roleList {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/role_list";
inline constexpr const char* kCountPrefix = "成员数量";
inline constexpr int kColumns = 3;
inline constexpr double kRowHeight = 290;
inline constexpr double kCardScale = 0.9;

// What the list works out for a role while it is open.
struct Marks {
    int teamNum = 0;              // its position in the older three-role team, 0 for none
    bool inTeamDisabled = false;  // exploration mode: it stands in a team of the older layout
    bool isExplore = false;       // exploration mode: it is in an exploration slot
};

// One role of the grid, in grid order.
struct Entry {
    std::int64_t charId = 0;  // its key in RoleList
    std::int64_t id = 0;      // its record id
    int index = 0;            // its place in the order, from 1
    simple::role::ControlPtr control;
};

struct State {
    NodePtr this_;
    NodePtr parent;
    std::any parentModule;  // the host: a function that takes the list back
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<Entry> btnList;
    std::vector<simple::role::ControlPtr> blanks;
    std::map<std::int64_t, Marks> marks;  // by role id
    backList::backHandler back;
    bool cardOpen = false;  // the profile card opened from a tap is open
    std::size_t tip = 0;
};
State& state();
// The screen's timers and listeners, cleared by exit.
kit::ScreenLife& life();
bool isOpen();

// The mode fields; exit clears both.
bool& linkToExplore();
bool& linkToEquip();

// The role's marks (all clear for a role the list has not seen).
Marks marksOf(std::int64_t roleId);

NodePtr create(const NodePtr& parent, const std::any& parentModule);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void onBack(const std::string& event);

// The profile card's record of the role at place index of the grid (1 to the number of roles);
// null outside.
Json getRoleInfoByIndex(std::int64_t index);
void onCloseRoleInfo();
void onClosePlayerInfo();

// The module the hosts build (create reads the host's take-back function from parentModule).
sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::roleList
