// The older team hub: a main-scene sub-screen with a scrolling column of seven picture buttons and
// two side buttons that lead to the team editor, the badge workshop, the blessing role picker, the
// sale screen (in two views), the compose lists and the badge overview. It hosts the screen a
// button opens in its own place, one at a time, and shows itself again when that screen returns.
// Nothing opens it in the game (the team tab opens the newer hub); the role list and the badge
// assignment reach each other through it, the role level-up returns to it, and the older team
// editor is hosted by it. Sends no server message.
//
// Owns, while open, its root and tree, the button entries, the hosted screen and the one-shot
// `afterEnter`; its timers and listeners live with the root.
#pragma once
#include <any>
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

namespace scene::team {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr const char* kLayout = "tavo/team";
inline constexpr int kExploreLevel = teamHub::kExploreLevel;
inline constexpr const char* kExploreRefused = teamHub::kExploreRefused;

// One column button: what the list says of it, then what building the column sets.
struct Btn {
    std::string name;     // written on its hidden label
    std::string picture;  // "text/<picture>.png"
    int zorder = 1;
    teamHub::Opens opens;                              // what a press opens
    void (*func)(const std::string& event) = nullptr;  // a press of its own, in place of opens
    // The unlock steps it names; none of these names has a step id, so the button carries no
    // step (`id` stays empty) and always acts.
    std::vector<std::string> stepNames;
    std::vector<int> id;

    platform::engine::ui::WidgetPtr obj;
    NodePtr image;
    NodePtr label;
    std::optional<tool::PositionRecord> pos;
};

using State = teamHub::State<Btn>;
State& state();
bool isOpen();

// The seven buttons in column order, before the column sets their widgets.
std::vector<Btn> defaultBtnList();

// The screens the hub hosts, by key: "teamgroup", "teamgroup2", "badgeEquip", "badgeStreng",
// "roleUpgrade", "badgeEvolution", "badgeSell", "equipSell", "badgeCreate", "roleList",
// "badgeList2", "explore", "adjutant", "equipComposeList", and the stand-ins "stoneComposeList"
// and "package"; none for another key (which takes a hosted screen back).
SubWidgetModule* widgetID(const std::string& key);

// The sub-screen module the main scene builds.
SubWidgetModule& subWidget();

// host: the hub's own host, unused (the hub stands as a tab of the main scene).
NodePtr create(const NodePtr& parent, const std::any& host = {});
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();

// Hosts m in the hub's place (with info when given); none takes the hosted one back, and does
// nothing while none is hosted. Ignored while a switch runs.
void createSubWidget(SubWidgetModule* m, std::optional<std::any> info = std::nullopt);
// The unlock pass, on opening and on every unlock change.
void onOpenFunctionChange();

// The side buttons' actions and the entries callers press; each acts on "releaseUp". The column's
// buttons open what their entries say.
void onBadgeSell(const std::string& event);   // "btn1"
void onBadgeList2(const std::string& event);  // "btn2"
void onBadgeEquip(const std::string& event);
void onExplorer(const std::string& event);

void reset();

}  // namespace scene::team
