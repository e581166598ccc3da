// The member strip: the lower panel of the older team editor. A grid of role cards: the equip
// tile and the drop tile, then every recruited role that does not stand in the shown team, each
// with the badge remembered for it in that team. It holds no rules of its own: every touch of a
// card goes to the editor, which decides what it means. It rebuilds itself when the editor changes
// team or layout (reusing its cards, dropping surplus ones from the end), opens the role detail
// page on request, and runs a line of tips along its bottom bar. Sends no server message.
//
// Owns, from create to exit, its root and tree, the entries and their cards, the two tiles'
// controls, its listener record for the cards' pictures and its timers; writes only `photoFile`
// of the role records (cleared on close, so cards filled later ask for the player's photo again).
// The older team editor creates, drives and closes it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/simple/role.h"
#include "scene/tool.h"
#include "scene/tool_effect.h"
#include "widget/scrollList.h"

namespace scene::memberList {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/memberList";
inline constexpr const char* kCountPrefix = "成员数量";
inline constexpr const char* kExploring = "探索中的使者无法上阵！";
inline constexpr int kColumns = 4;
inline constexpr double kRowHeight = 217.5;
inline constexpr double kCardScale = 0.7;
inline constexpr int kZOrder = 101;

// One entry of the strip, in its fixed order: the equip tile, the drop tile, then the roles of
// RoleList in the map's order.
struct Entry {
    bool equip = false;
    bool drop = false;
    std::int64_t charId = 0;  // a role's key in RoleList
    std::int64_t id = 0;      // and its record id
    int indexMember = 0;      // its place in the list, from 1
    int index = 0;            // its place on the strip at the last build, 0 while not shown
    simple::role::ControlPtr obj;
    std::shared_ptr<tool::LongPressInfo> press = std::make_shared<tool::LongPressInfo>();

    bool isRole() const { return !equip && !drop; }
};

struct State {
    NodePtr this_;
    NodePtr parent;
    bool onlyWidget = false;
    std::int64_t TeamId = 1;
    tool::WidgetDesc widget;
    std::vector<Entry> btnList;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<simple::role::ControlPtr> controls;  // in display order
    simple::role::ControlPtr dropObj;
    simple::role::ControlPtr equipObj;
    bool detailOpen = false;  // the role detail page opened from the strip is open
    int builds = 0;           // the card builds since create
    std::size_t tip = 0;
};
State& state();
// The screen's timers and listeners, cleared by exit.
kit::ScreenLife& life();
bool isOpen();

NodePtr create(const NodePtr& parent, std::int64_t teamId, bool onlyWidget = false);
// With noChange and the team shown, nothing; otherwise the strip shows teamId and rebuilds.
void refreshTeamId(std::int64_t teamId, bool noChange = false);
// Releases the picture waits and rebuilds (when open).
void refreshMemberList();
// The role detail page for the entry (nothing for the tiles).
void showCharInfo(const Entry& entry);
// The detail page's record of the strip's card at place index (from 1); null for the two tiles
// and beyond the last card.
Json getRoleInfoByIndex(std::int64_t index);
void onCloseRoleInfo();
void onCloseBadgeInfo();
void onClosePlayerInfo();
// Puts the role into the first empty slot of the shown team through the editor; an exploring
// role is refused.
void addMemberToTeam(const Entry& entry);
// The card of the role redraws its charm stars.
void redrawStars(std::int64_t roleId);
// Whether the role explores (its `id` is in an exploration slot).
bool isExploring(std::int64_t roleId);

void onEnter(double time);
void onExit(double time);
void exit();

void reset();

}  // namespace scene::memberList
