// The older team editor: edits the older team layout `teamInfo` (five teams of three slots, each
// slot a role and the badge it carries, slot 1 the leader). One team shows at a time on a page
// view of five pages, with its three slot cards, each slot's attack, defence and stamina, the
// team's fans and the leader's skill; the member strip beneath offers the other roles and the
// equip and drop tiles. Taps select a slot or a strip role and then place, swap or take down;
// every change is saved at once through the team store. It is the way into the team badge
// assignment for a team and slot.
//
// Owns, from create to exit, its root and tree, the five pages with their slot cards, the
// selection, the strip it created, its back action, listeners and the pending page-change timers.
// A host that offers createSubWidget builds it (the older team hub, the team hub); the badge
// assignment returns to it through the same host.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/memberList.h"
#include "scene/sceneManager.h"
#include "scene/simple/role.h"
#include "scene/tool.h"

namespace scene::teamGroup {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr const char* kLayout = "tavo/teamgroup";
inline constexpr int kZOrder = 100;
inline constexpr int kTeams = 5;
inline constexpr double kPageDelay = 0.05;

inline constexpr const char* kLeaderEmpty = "队长位置不能为空";
inline constexpr const char* kSlotEmpty = "位置为空，无法下阵";
inline constexpr const char* kPickDrop = "请选择下阵使者";
inline constexpr const char* kPickSlot = "请选择阵型上的位置";
inline constexpr const char* kPlacedWithoutBadge = "使者上阵成功！请为该使者搭配幻神！";
inline constexpr const char* kPairButton = "搭配";

// What the editor's host offers: host another screen in the editor's place (none: take the
// editor back).
struct Host {
    std::function<void(SubWidgetModule* m)> createSubWidget;
};

struct Slot {
    platform::engine::ui::WidgetPtr pic;  // "char_n" of the page
    simple::role::ControlPtr control;
    std::shared_ptr<tool::LongPressInfo> press = std::make_shared<tool::LongPressInfo>();
};

struct Page {
    platform::engine::ui::WidgetPtr page;
    platform::engine::ui::WidgetPtr dot;
    std::array<Slot, 3> slots;
};

// The selection: a slot (top) with its number, or a strip role by its key in RoleList.
struct Selection {
    bool top = false;
    int pos = 0;              // a slot's number
    std::int64_t charId = 0;  // a strip role's
    simple::role::ControlPtr control;
};

struct State {
    NodePtr this_;
    NodePtr parent;
    Host host;
    bool onlyWidget = false;
    tool::WidgetDesc widget;
    std::int64_t currentTeam = 1;
    std::array<Page, kTeams> pageList;
    std::optional<Selection> selectInfo;
    NodePtr memberListView;
    bool pagesLive = false;  // page changes are handled from 0.1 s after creation
    std::optional<platform::engine::TimerHandle> pageTimer;
    std::optional<platform::engine::TimerHandle> stripTimer;
    backList::backHandler back;
};
State& state();
// The screen's timers and listeners, cleared by exit.
kit::ScreenLife& life();
bool isOpen();

NodePtr create(const NodePtr& parent, Host host, bool onlyWidget = false);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void onBack(const std::string& event);

// Every touch of a strip card, with the card's entry and control.
void onCharInPage(const std::string& event, const std::optional<platform::engine::ui::Touch>& touch,
                  const memberList::Entry& entry, const simple::role::ControlPtr& control);

// Shows the slot of the team as the store holds it.
void updatePosInfo(std::int64_t teamId, int pos);
// Places the role (by its key in RoleList) into the slot of the team shown.
void GoToTeam(std::int64_t charId, int pos);
void DownToGroup(int pos);
void swapTeam(int pos, int newPos);
void updateTeam();
void showAttribute();
void updateLeader();
// Opens the badge assignment for the team and slot.
void onBadge(std::int64_t teamId, int pos);
// The page view reported page index (from 0).
void onPageChanged(int index);

// The figures a slot shows: attack, defence, stamina.
struct Figures {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t hp = 0;
    bool operator==(const Figures&) const = default;
};
Figures slotFigures(std::int64_t teamId, int pos);

// The module the hosts build: create reads a Host (or the team hub's module) from parentModule
// and takes onlyWidget as its first argument.
SubWidgetModule& subWidget();

void reset();

}  // namespace scene::teamGroup
