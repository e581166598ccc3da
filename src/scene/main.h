// The main hub: the scene the player sees between battles and rooms. It frames the screen with the
// top bar, the tab strip (home, main-line campaign, limited campaign) and the bottom bar, each on a
// touch layer of its own, and shows one sub-screen at a time between them, chosen through the
// navigation table `widgetID` and opened by `createSubWidget`. Owns the root while the scene is
// live, the bars' layers and trees, the open sub-screen, the tab state, the first sub-screen
// choice (`nextSubWidget`; the one-shot `afterLoadingEnd` is the scene module's field) and the
// listeners it registers. The scene manager drives its life; handlers and sub-screens call its
// navigation.
//
// The bars' own contents (player figures, panel slides, the lower tab bar, the client-side timers)
// are the functions below marked as such; they keep only a record of the call until their screens
// are built.
#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/armature.h"
#include "scene/kit.h"
#include "scene/stubModule.h"
#include "scene/tool.h"

namespace scene::main {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// The top bar's top edge and the tab strip's, below the screen's top edge.
inline constexpr double kTopBarGap = 46;
inline constexpr double kTabStripGap = 130;
inline constexpr int kBarDepth = 10;
inline constexpr int kTabStripDepth = 9;
inline constexpr int kRoomIconDepth = 30;

// One entry of the navigation table: the key callers name, the unit behind it, whether opening it
// brings the tab strip in, whether it sets the tab state to 3, and its sub-screen record.
struct WidgetEntry {
    std::string key;
    std::string module;
    bool strip = false;
    bool setsTab3 = true;
    std::function<SubWidgetModule&()> get;
};
// The 20 entries, fixed at load.
const std::vector<WidgetEntry>& widgetID();
// The sub-screen under key, or null (printed) for a key the table does not hold.
SubWidgetModule* widgetModule(std::string_view key);

struct State {
    NodePtr this_;  // the root while the scene is live (create to exit), else none
    NodePtr top, tab, bottom;  // the touch layers of the top bar, the tab strip and the bottom bar
    NodePtr badgeTab;          // the lower tab bar (none until that bar is built)
    tool::WidgetDesc widget, topWidget, tabWidget, bottomWidget;
    SubWidgetModule* subWidget = nullptr;
    // Which sub-screen opens when the entrance ends: 0 home page, 1 campaign list, 3 the city, 4
    // arena result, 5 room directory, 6 arena; any other value opens nothing.
    int nextSubWidget = 0;
    int nowTab = 1;     // 1 home, 2 main-line campaign, 3 limited campaign
    int badgeType = 1;  // the lower tab bar's type, kept from one visit to the next
    platform::engine::Vec2 topRest, tabRest;  // the bars' resting places
    int staminaMode = 0;  // the stamina display's mode (1 in the hub)
    int levelMemory = 0;  // the level last shown, for the level-up alert
    NodePtr roomIcon;
    platform::engine::ArmaturePtr bottomAnim;  // "function_14" on the bottom bar
    std::optional<int> openedFirst;  // the nextSubWidget value the last entrance acted on
    stubModule::Log log;  // the lifecycle hooks and the bar functions called, in order
};
State& state();
bool isLive();

sceneManager::SceneModule sceneModule();

// Lifecycle (the scene manager calls these through sceneModule()).
NodePtr create();
void enter();
void enterTransitionFinish();
void exitTransitionStart();
void exit();
void setTouchEnabled(bool flag);

// Exits the open sub-screen, then opens m: the tab state and the strip follow the table, m is
// built into the root with this scene's module as its parent, callback runs, and m's entrance
// plays unless noEffect was given (false included). Without m the middle empties and the tab state
// and strip stay. Further arguments are ignored. While the scene is not live it prints and does
// nothing.
void createSubWidget(SubWidgetModule* m, std::optional<bool> noEffect = std::nullopt,
                     const std::function<void()>& callback = {},
                     const std::vector<std::any>& more = {});
// The star-judgement popup of the finished campaign battle; its callback opens the battle result.
void enterPveResult();

// Focuses the tab button `btn_<name>` and binds the next-tab area for nowTab; live only.
void changeTabButton(const std::string& name);
// The tab strip's and the city button's handlers; they act on "releaseUp" only.
void onHome(const std::string& event);
void onBattle(const std::string& event);
void onFam(const std::string& event);
void onBigCity(const std::string& event);
// Feature screens name their bottom button; nothing changes.
void changeSelectedBottomBtn(const std::string& name);

// ---- The bars' contents, recorded until their screens are built ----------------------------
void showBottomPanel();
void showTopPanel();
void showTabPanel();
void hideTabPanel();
void setInfo();
void loadHeadIcon();
void updateVip();
void onRefreshFragmentNum();
void onOpenFunctionChange();
void addBadgeTab();
void hideBadgePanel();
void initPvpCntTimer();
void initLuckyTimer();
void initExploreTimer();
void stopTimers();  // stops the three and clears their handles

void reset();

}  // namespace scene::main
