// The team badge assignment screen, a sub-screen of the older team hub: for one team of the older
// three-slot layout (`teamInfo`) it pages through the team's roles (their own figures, the badge
// each wears, the combined stats) above the shared badge grid, from which a tap puts a badge on
// the role of the page shown. Each put on is written to the team store, which passes it on to
// the server; the older pairing answers are handed in by the badge handlers.
//
// Owns the opener's settings (team, first slot, where leaving returns, the role asked for: kept
// between openings, `backRole` cleared by exit), the figures last shown per role (for the run),
// and, from create to exit, the root and its tree, the pages, the back action and its timers;
// also the log of the pairing answers handed in (the handlers' tests read it). The older team
// editor and the role list open it through its sub-screen module after setting the fields.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::badgeEquip {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/huizhang";
inline constexpr int kZOrder = 101;
inline constexpr double kGridOffset = -145;
inline constexpr const char* kLeaderText = "队长幻神无法卸下";
inline constexpr const char* kLeaveText = "有未搭配幻神的使者，如果离开此界面，将自动下阵";

// ---- What the opener sets before create -------------------------------------------------------

void setTeamId(int teamId);  // 1..5; kept between openings (1 at start)
int teamId();
void setPosId(int posId);  // the slot 1..3 whose page shows first; kept between openings
int posId();
void setBackRole(bool backRole);  // leaving returns to the older team editor; cleared by exit
bool backRole();
void setFirstRoleId(std::int64_t roleId);  // the role the opener came from (0: none)
std::int64_t firstRoleId();

// ---- State ------------------------------------------------------------------------------------

// What the host offers: host another screen in this one's place (none: the host's own view).
// `editor` is the older team editor that leaving returns to when `backRole` is set.
struct Host {
    std::function<void(::scene::sceneManager::SubWidgetModule* m)> createSubWidget;
    ::scene::sceneManager::SubWidgetModule* editor = nullptr;
};

// The marks kept for a role of the team while the screen is open, by its key in `RoleList`.
struct RoleMark {
    int pos = 0;                // its slot 1..3 in the team
    std::int64_t badgeId = 0;   // the badge it wears in the team, 0 when none
};

// The role side of the stats panel, and the figures a page showed last.
struct Figures {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t hp = 0;
    bool operator==(const Figures&) const = default;
};

// One role page: the slot, the role's key in `RoleList`, its widgets and the worn badge.
struct Page {
    int slot = 0;
    std::int64_t roleKey = 0;
    std::int64_t roleId = 0;
    ui::WidgetPtr panel;
    ui::WidgetPtr badgeIcon;    // the worn badge's icon, null when none shows
    std::int64_t badgeId = 0;   // the owned badge shown as worn, 0 when none
    bool skillTab = false;      // the lower panel shows the skills
};

struct State {
    NodePtr this_;
    Host host;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    bool onlyWidget = false;
    std::vector<Page> pages;  // slot order
    std::size_t current = 0;  // the page shown
    bool backPushed = false;  // the back action is on the back stack
};
State& state();

// Whether the screen is open; setOpen lets the handlers' tests pretend it is.
bool isOpen();
void setOpen(bool open);

// A role's marks (none when it has none).
std::optional<RoleMark> roleMark(std::int64_t roleKey);

// The figures each role showed last (by role id), kept for the run.
const std::map<std::int64_t, Figures>& lastShown();

// ---- The screen -------------------------------------------------------------------------------

NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget = false);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();

// A tap on an enabled badge of the grid: puts it on the role of the page shown.
void badgetClick(std::int64_t badgeId);
// A tap on the worn badge's icon of the page shown: takes it off (never the leader's).
void onTakeOff();
// The back button, sort button and back key: the leaving check, then back to the host.
void onBack();
// The page shown, as turning the page view gives it (0-based).
void showPage(std::size_t index);
// A page's tabs: the stats (false) or the role's skills (true).
void showSkills(std::size_t index, bool skills);
// The stats panel's figures of a page as they show now.
Figures shownStats(std::size_t index);
// Whether every slot of the team is missing or holds a role and a badge (`sort_btn` bright).
bool teamComplete();

// The older pairing's answers (acted on while the screen is open; recorded always).
void onEquipBadge(std::int64_t roleId, std::int64_t badgeId);
void onUnequipBadge(std::int64_t roleId, std::int64_t badgeId, std::function<void()> func = {});

::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::badgeEquip
