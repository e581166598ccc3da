// The team hub: the main scene's team tab, a column of seven picture buttons leading to the team
// editor, the badge workshop, badge equipping, the role list, the badge overview, the item bag
// and the sale screen, and the host of the screen a button opens (it takes the hub's place; the
// hub comes back when it closes). Sends no server message. Owns its root and tree while open,
// the button entries, the hosted screen and the one-shot `afterEnter`; the main scene's table
// opens it and calls its exit when another tab opens.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/teamHub.h"
#include "scene/tool.h"
#include "scene/tool_effect.h"

namespace scene::team2 {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// The unlock steps the hub's buttons and its check name.
inline constexpr int kBadgeStrengBadgeListBtn = 202;   // BADGE_STRENG_BADGELIST_BTN
inline constexpr int kBadgeEquipBadgeEquipBtn = 1302;  // BADGE_EQUIP_BADGEEQUIP_BTN
inline constexpr int kEquipSynthesisAfterDialog = 1209;
inline constexpr int kExploreLevel = teamHub::kExploreLevel;
inline constexpr const char* kExploreRefused = teamHub::kExploreRefused;

// One menu button: what the list says of it, then what building the menu sets.
struct Btn {
    std::string icon;  // "text/<icon>.png"
    std::string info;  // "text/<info>.png"
    int zorder = 1;
    teamHub::Opens opens;                              // what a press opens
    void (*func)(const std::string& event) = nullptr;  // a press of its own, in place of opens
    std::vector<int> id;  // unlock steps, pushed as clicks on a press
    bool isGuideBtn = false;

    platform::engine::ui::WidgetPtr obj;
    NodePtr img_icon;
    NodePtr Image;
    bool enterFlag = false;
    std::optional<tool::PositionRecord> pos;
};

using State = teamHub::State<Btn>;
State& state();
bool isOpen();

// The seven buttons in menu order, before the menu sets their widgets.
std::vector<Btn> defaultBtnList();

// The screens the hub hosts, by key ("teamgroup", "teamgroup2", "badgeEquip", "badgeStreng",
// "badgeEvolution", "badgeCreate", "badgeList2", "badgeChoose", "roleUpgrade", "roleList",
// "explore", "adjutant", "equipSell", and the stand-ins "stoneComposeList" and "package"); none
// for another key.
SubWidgetModule* widgetID(const std::string& key);

// The sub-screen module the main scene's table builds.
SubWidgetModule& subWidget();

// host: the hub's own host, unused (the hub stands as a tab of the main scene).
NodePtr create(const NodePtr& parent, const std::any& host = {});
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);
void exit();

// Hosts m in the hub's place (with info when given); none takes the hosted one back. Ignored
// while a switch runs.
void createSubWidget(SubWidgetModule* m, std::optional<std::any> info = std::nullopt);
// The unlock check, on opening and on every unlock change.
void checkFunction();

// The presses of their own and the entries callers press; each acts on "releaseUp". The other
// buttons open what their entries say.
void onEquipCompose(const std::string& event);
void onBadgeList(const std::string& event);
void onExplorer(const std::string& event);
void onBadgeSell(const std::string& event);

void reset();

}  // namespace scene::team2
