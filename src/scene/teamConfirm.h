// The team confirmation before a campaign battle: a sub-screen that shows the player's five teams
// as pages to swipe through (four badge slots each), the two blessing roles of the team on the
// current page with their wishes and blessing buffs, the strip of page buttons and the stamina;
// the player edits the teams here (the badge picker, the blessing-role picker, the profile card,
// the wish-skill screen, the badge page on a long press) and starts the battle with `begin`.
// Edits change the player state's team records at once; the team shown becomes the main team and
// every changed team is sent when the screen closes and when the battle starts.
//
// Owns its root and bound tree while open, the page entries, the list of changed teams, its
// timers and listeners (ScreenLife), the sub-screen shown in its place and its back-key entry.
// `questId`, `currentTeam` and `data` are module fields that live for the run: the openers (the
// point list, the helper choice, the co-op lobby) set them before create; exit keeps `questId`
// and `currentTeam`. The opener drives create, onEnter, onExit and exit.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_effect.h"

namespace scene::teamConfirm {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/teamConfirm2";
inline constexpr int kDepth = 100;
inline constexpr int maxTeamCnt = 5;  // teams with a page; the two-player team 8 never has one
inline constexpr double kStripPitch = 85;
inline constexpr std::int64_t kBadgeUseDown = 145;  // the guide's badge template (BADGE_USE_DOWN)

// Guide steps the screen offers or completes.
// SECOND_PVE_BEFORETEAMCONFIRM_DIALOG
inline constexpr std::int64_t kBeforeTeamConfirmDialog = 608;
inline constexpr std::int64_t kAfterRoleChooseDialog = 609;    // SECOND_PVE_AFTERROLECHOOSE_DIALOG
inline constexpr std::int64_t kBadgeUseAfterDialog = 1504;     // BADGE_USE_AFTER_DIALOG
inline constexpr std::int64_t kDuetBattleBtn = 610;            // SECOND_PVE_DUETBATTLE_BTN
inline constexpr std::int64_t kRoleChangeBtn = 602;            // SECOND_PVE_ROLECHANGE_BTN
inline constexpr std::int64_t kPveFinish = 3;                  // PVE_FINISH
inline constexpr std::int64_t kThirdPveFinish = 10;            // THIRD_PVE_FINISH
inline constexpr std::int64_t kFourthPveFinish = 16;           // FOURTH_PVE_FINISH
inline constexpr std::int64_t kBadgeUsePosChoose = 1502;       // BADGE_USE_POS_CHOOSE
// The gates of the start.
inline constexpr std::int64_t kLotteryFinish = 5;       // LOTTERY_FINISH
inline constexpr std::int64_t kSecondPveFinish = 6;     // SECOND_PVE_FINISH
inline constexpr std::int64_t kBadgeCreateFinish = 14;  // BADGE_CREATE_FINISH
inline constexpr std::int64_t kBadgeUseFinish = 15;     // BADGE_USE_FINISH

// One team's page: its strip button and its page with the four slots. The team record itself is
// always read from the player state's `newTeamList`, so that a record the server replaced is the
// one shown, edited and sent.
struct PageEntry {
    ui::WidgetPtr page;       // the strip button (a clone of team_page_tmp)
    ui::WidgetPtr team_list;  // the page (a clone of team_tmp)
    std::vector<std::shared_ptr<tool::LongPressInfo>> presses;  // per slot
};

// An opener that is not one of the screens with a slot of their own (the point list, the helper
// choice) hands this record as the parent module: how it shows another screen in this one's place
// (none: its own again), what it does when this screen closes, and whether it is the composition's
// material screen, under which the hub's badge bar stays in its composition mode.
struct Opener {
    std::function<void(SubWidgetModule* module)> createSubWidget;
    std::function<void()> onCloseTeamConfirm;
    bool composition = false;
};

struct State {
    // Module fields, kept for the run.
    std::int64_t questId = 0;   // the battlePoint row of the battle
    Json data;                  // the chosen helper record, or null; exit empties it
    std::int64_t currentTeam = 0;  // the team on the current page (1 to 5); 0 before the first
    bool open = false;          // `this` is set

    // The open state.
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any host;  // the opener's module as handed to create
    bool onlyWidget = false;
    double sizeAdd2 = 0;
    std::string pointName;  // the row's `name` of questId ("" without a row)
    std::map<std::int64_t, PageEntry> pageList;
    std::vector<std::int64_t> needUpdateTeam;  // changed teams, in the order of their first change
    std::optional<int> selectedTeamIndex;      // the slot whose badge is being chosen
    int currentRole = 0;                       // the blessing slot last changed
    kit::Slot slot;  // the sub-screen shown over the screen
    std::set<std::string> printed;  // what this opening has said about data it cannot draw
};
State& state();
bool isOpen();

// The sub-screen a host puts in its slot: create(parent, host, {onlyWidget, extra height}).
SubWidgetModule& subWidget();
// The wish-skill screen as this screen hosts it (created with the role record).
SubWidgetModule& wishScreen();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {},
               std::optional<bool> onlyWidget = std::nullopt,
               std::optional<double> sizeAdd2 = std::nullopt);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
// Closes the screen and sends what is pending: `setMainTeamId`, then `updateTeam` for each
// changed team. Sends the same also when called while closed (the fields stay).
void exit();
// Opens module in the screen's place (info: its creation argument), or with none closes the one
// that is open.
void createSubWidget(SubWidgetModule* module, std::optional<std::any> info = std::nullopt);
void setTouchEnabled(bool flag);

// The pages and the blessing area, built anew from the player state on the current page.
void initTeam();
// Slot (1 to 4) of team n drawn for badgeId.
void showOne(std::int64_t team, int slot, std::int64_t badgeId);
void showTitleInfo();
void showLeaderInfos(std::int64_t team);
// Appends team n to the changed teams unless it is there.
void insertUpdateTeam(std::int64_t team);

// The badge picker's choice (a record with `id`, 0 for the take-down entry) into the selected slot.
void onBadgeChooseClick(const Json& badge);
// The blessing-role picker's choice (a role record, or null) into blessing slot `currentRole`.
void updateLeaderOfCurrentPage(const Json& role);
// The server stored team n: its page shows the new record.
void resetCurrentTeam(std::int64_t team);
void onChangeActive();
void timeStringChange(const std::string& text);
void onOpenFunctionChange();

// Controls.
void onChange1();
void onChange2();
void onStyle();
void onBack();
// `begin`: the gates, the capacities, then the start request.
void onConfirm(const std::string& event);
// The start's answer came (the battle starts; late, after the limit's box, too).
void onStartAnswered();
// The start was refused (the handler shows why): a press sends again.
void onStartRefused();
// A start request waits for its answer (the screen's request record).
bool startWaits();

// The returns of the cards and pages opened over the screen.
void onCloseRoleInfo();
void onCloseBadgeInfo();

// The old names of the controls' actions: the back button, a press of `begin`, the co-op button.
void onStart();
void shuangren();

void reset();

}  // namespace scene::teamConfirm
