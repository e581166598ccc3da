// The main hub: the scene the player sees between battles and rooms. It frames the screen with the
// top bar, the tab strip (home, main-line campaign, limited campaign) and the bottom bar, each on a
// touch layer of its own, and shows one sub-screen at a time between them, chosen through the
// navigation table `widgetID` and opened by `createSubWidget`. Owns the root while the scene is
// live, the bars' layers and trees, the open sub-screen, the tab state, the first sub-screen
// choice (`nextSubWidget`; the one-shot `afterLoadingEnd` is the scene module's field) and the
// listeners it registers. The scene manager drives its life; handlers and sub-screens call its
// navigation.
//
// The bars' contents, the counters and the lower tab bar are in the unit's other files
// (main_bars, main_counters, main_badgeTab).
#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "scene/kit.h"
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
    tool::WidgetDesc widget, topWidget, tabWidget, bottomWidget;
    SubWidgetModule* subWidget = nullptr;
    // Which sub-screen opens when the entrance ends: 0 home page, 1 campaign list, 3 the city, 4
    // arena result, 5 room directory, 6 arena; any other value opens nothing.
    int nextSubWidget = 0;
    int nowTab = 1;     // 1 home, 2 main-line campaign, 3 limited campaign
    int badgeType = 1;  // the lower tab bar's type, kept from one visit to the next
    platform::engine::Vec2 topRest, tabRest, bottomRest;  // the bars' resting places
    // The bars' running slides (a new slide of a bar stops its running one) and the crystal
    // badge's pulse.
    platform::engine::ActionPtr topSlide, tabSlide, bottomSlide, crystalPulse;
    std::int64_t crystalCount = 0;  // badges the held crystals make
    int staminaMode = 0;  // the stamina display's mode (1 in the hub)
    int levelMemory = 0;  // the level last shown, for the level-up alert
    NodePtr roomIcon;
    platform::engine::ArmaturePtr bottomAnim;  // "function_14" on the bottom bar
    std::optional<int> openedFirst;  // the nextSubWidget value the last entrance acted on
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

// ---- The bars ------------------------------------------------------------------------------------
// Panel slides take 0.3 s. While the hub is not live the top and strip operations do nothing and
// the bottom ones reach the room's own bottom bar.
void showTopPanel();  // then the strip, when the home page is open
void hideTopPanel();  // 800 up; then the strip
void showTabPanel();  // the tab buttons take touches again when it has arrived
void hideTabPanel();
void hideBottomPanel();  // controls off at once; 1.5 x height + 200 down
// A screen over the whole hub keeps the top panel only: it shows, the bottom panel and the tab
// buttons leave.
void showTopPanelOnly();
void showBottomPanel();  // controls back when it has arrived
void enterPvp();         // the arena background
void exitPvp();
void enterPve();
void exitPve();
void shadowBottom();
void closeShadowBottom();
// true shows the crystal badge when there is a count, false hides it; nothing does nothing.
void setFragmentVisible(std::optional<bool> flag);
// Whether the city button or the teams button carries a drawn guide hand.
bool isMainGuideExist();
void hideAnnouncePanel();
void showAnnouncePanel();

// The bars' handlers (they act on "releaseUp").
void onTeam(const std::string& event);
void onShop(const std::string& event);
void onFriend(const std::string& event);
void onSocial(const std::string& event);
void onQuest(const std::string& event);
void onBuyDiamonds(const std::string& event);
void onMain(const std::string& event);

// The top bar's figures, the VIP badge, the head picture and the crystal count.
void setInfo();
void onCoupons();
void onChangeGold();
void onChangeDiamonds();
void updateVip();
void loadHeadIcon();
void onRefreshFragmentNum();
// Arms the bars' buttons for their unlock steps.
void onOpenFunctionChange();
// The battle button's unlock steps, checked when the strip comes back over the home page.
void armBattleButton();

// Close hooks of the screens the hub is parent of.
Json getRoleInfoByIndex(int index);  // the player's own profile record, whatever the index
void onCloseRoleInfo();
void onCloseBadgeInfo();
void onClosePlayerInfo();

// Operations nothing calls.
void onGetFragmentList(const Json& list1, const Json& list2);
void startBattle();
void onExit();
void onUploadCallBack();
// Asks for the guide character's room at the player's club position; the answer's first entry
// becomes guardClub.
void getGuardClubInfo();
// The head picture at path clipped by "tvUI/mask.png" over the head image.
void setHeadIcon(const std::string& path);
// Animation trials.
void loadAnim(const std::string& name);
void addAnim(const std::string& name);
void showAni(const std::string& name);
void removeMainTab();
void unableLayout();
void closeUnableLayout();
void test();
void animTest();
// The top bar's explanation handlers, bound to no control.
void onExpTop(const std::string& event);
void ongoldTop(const std::string& event);
void onNameTop(const std::string& event);
void onDiamTop(const std::string& event);
void onBattleTop(const std::string& event);
void onActiveTop(const std::string& event);
void onLvTop(const std::string& event);

// ---- The lower tab bar ------------------------------------------------------------------------
// Builds a new bar on parent (the hub's root without one) at depth 11 on the bottom edge with
// `btn_streng` focused; the references move to it. The operations below act on the bar built last
// and do nothing once its scene has removed it.
void addBadgeTab(const NodePtr& parent);
void addBadgeTab();
using BadgeAction = std::function<void()>;
// Slides the bar in and sets it up for type (1 strengthening with the three tab actions, 2 the
// composition lists, 3 the room directory); badgeType takes type.
void showBadgePanel(int type, const BadgeAction& func1 = {}, const BadgeAction& func2 = {},
                    const BadgeAction& func3 = {});
// Slides the bar away; without flag its end puts the focus back on the first tab of type 1 or 3.
void hideBadgePanel(std::optional<bool> flag = std::nullopt);
void changeBadgeButton(const std::string& name);
// Shows the buttons of type (taking touches) and hides the others; any other type hides all.
void changeBadgeVisible(int type);
// Fills evoEnableHash with the owned badges that can evolve now and shows both counts.
struct BadgeStateCounts {
    int evolutions = 0;
    int limitBreakGroups = 0;
};
BadgeStateCounts refreshBadgeStateNum();
void removeBadgeTab();

// ---- Counters and the figures they feed -----------------------------------------------------
// Each starts its timer unless its handle in UserInfo is set: the exploration tick (1 s, pushes
// "REFRESH_EXPLORE_INFO"), the lucky-match refill and the arena points (5 s each).
void initExploreTimer();
void initLuckyTimer();
void initPvpCntTimer();
void stopTimers();  // stops the three and clears their handles
// The stamina display's mode: 1 shows the stamina; any other (the arena's 2) changes nothing.
void changeProgressType(int type);
// The stamina panel: bar, stamina now and maximum, their font sizes (live, mode 1 only).
void refreshProgress();
// The level in the top bar, the level-up alert, the stamina panel and the stamina-full notice.
void onChangeActiveExp();
void onChangeActive();
// The time left to the next stamina refill step (live only).
void timeStringChange(const std::string& text);
// Nothing calls these three: 600 - t as minutes and seconds, a colour by share, nothing.
void showActiveTime(double t);
platform::engine::Color3 getColor(double percent);
void setActivePercent();

void reset();

}  // namespace scene::main
