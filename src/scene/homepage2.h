// The home page: the hub's first sub-screen. It shows the main team's badges as pages with page
// dots, a left column of five buttons and a top row of buttons with counts (gifts, messages, ready
// quests and activities, anchors live now), the monthly card button while its reward can be
// collected, and runs the home screen's unlock steps. Owns its root and tree while open, the badge
// pages and dots, the page shown, its listeners, the counts' pulses and the card button's shake;
// the hub's table opens and closes it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/engine/action.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::homepage2 {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr int kLotteryRandomBtn = 503;   // LOTTERY_RANDOM_BTN
inline constexpr int kBadgeEquipClubBtn = 1309;  // BADGE_EQUIP_CLUB_BTN
// The steps without a control that the home page runs, in order, before BADGE_EQUIP_CLUB_BTN.
inline constexpr int kDialogSteps[] = {2404, 302, 812, 1403, 211, 501, 1201};

// One built page: its dot in the dot panel and its badge picture.
struct Page {
    platform::engine::ui::WidgetPtr dot;
    platform::engine::ui::WidgetPtr picture;
};

struct State {
    NodePtr this_;  // the layout while the page is open
    tool::WidgetDesc widget;
    bool isShowTeam = false;  // the badge pages are built (once per opening)
    int currentPage = 1;      // from 1
    std::vector<Page> pages;
    platform::engine::ActionPtr questPulse, activityPulse, cardShake;
    std::int64_t liveRequest = 0;  // the live query of this opening; 0 none waiting
    // Where the entrance's moving parts rest (their layout places, fitted to the screen).
    std::vector<std::pair<std::string, platform::engine::Vec2>> rests;
};
State& state();
bool isOpen();

// The sub-screen module the hub's createSubWidget builds.
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
// The entrance; func when the left column has arrived.
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);  // nothing: the hub closes the page with exit
void exit();
// The badge detail page has closed: the page shows again and the hub's bars come back.
void onCloseBadgeInfo();

// "YYYY-MM-DD HH:MM" as a local time in seconds (hour 24 is the end of that day); nothing, printed,
// when the text does not read.
std::optional<double> GetTimeByDate(std::string_view text);
// Whether an activity quest runs now: not collected, every prerequisite collected, and ready to
// collect or inside its time window. The activity board lists the same quests.
bool activityRuns(const common::template_::templateRow& quest);

// The anchors live now in a reply of the login server's query 12: the entries of its `list` whose
// third element is 1 (a number or a text), entries that are not arrays skipped; 0 for any other
// JSON reply (no `errCode` 0, no list); nothing, printed, for a body that is not JSON.
std::optional<std::int64_t> liveCountOf(const std::string& body);

// The page view's notifications: "onPage" (a turn has settled) and "forbid_scrollview" (a drag
// has begun).
void onPageEvent(const std::string& event);

// The buttons' handlers (they act on "releaseUp").
void onSetting(const std::string& event);
void onProp(const std::string& event);
void onNotice(const std::string& event);
void onAchieve(const std::string& event);
void onActivity(const std::string& event);
void onGift(const std::string& event);
void onMail(const std::string& event);
void onPush(const std::string& event);
void onYueka(const std::string& event);
void onZhibo(const std::string& event);

// The home page's unlock steps, in order.
void checkSteps();

void reset();

}  // namespace scene::homepage2
