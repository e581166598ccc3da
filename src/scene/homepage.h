// The old home page: an earlier home sub-screen of the hub, with the team on a floating stone
// between two turning magic circles, a message button and a gift button with counts, and a bottom
// bar with the campaign, the rooms (counting the anchors live now) and the wealth board. Nothing
// in the game opens it (the hub's home entry is scene/homepage2); a host that opened it through
// createSubWidget would show it in the home page's place. It also holds routines that neither
// its opening nor a control starts: a team view with the selected role's card, a charm cover
// flow and slideshow, a drag panel, a light chaser, banner paging, further entries and two board
// answer handlers.
//
// Owns its root and bound tree while open, the event record of its remote pictures and cards,
// the banner pages, the charm rows and photo slots, the selected slot, the drag panel's state and
// button list, the delayed offline-message check, the live query, the direct-open pair and its
// own sub-screen; its opener drives create, onEnter and exit.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_remote.h"
#include "widget/coverFlow.h"

namespace scene::homepage {

using platform::engine::NodePtr;
using platform::engine::Vec2;
using sceneManager::SubWidgetModule;
namespace ui = platform::engine::ui;

// The campaign entry's unlock step (PVE_BATTLE_BTN), which gates pve_btn.
inline constexpr int kPveBattleBtn = 301;
inline constexpr int kMaxCharmRows = 5;
inline constexpr double kOfflineCheckDelay = 0.3;
inline constexpr double kSlideSeconds = 5;  // a slideshow photo stays this long
inline constexpr double kQuickRelease = 0.3;
inline constexpr double kSnapTravel = 50;
inline constexpr double kCancelTravel = 30;
inline constexpr double kLightStep = 0.15;

struct CharmRow {
    std::int64_t charId = 0;
    std::string charName;
    std::int64_t charmExp = 0;
};

// One button of the drag panel: its control, its handler and whether a press marked it.
struct DragButton {
    ui::WidgetPtr control;
    std::function<void(const std::string& event, const ui::Touch& touch)> handler;
    bool pressed = false;
};

struct State {
    NodePtr parent;
    std::any parentModule;
    NodePtr this_;
    tool::WidgetDesc widget;
    // The names its remote pictures and cover-flow cards listen to; exit removes them all.
    tool::EventHashPtr eventHash = std::make_shared<tool::EventHash>();
    Json mainTips = Json::array();  // the banner's pages
    int currentPage = 1;            // the banner's, from 1

    // Cover flow and slideshow.
    std::vector<CharmRow> charmRows;
    int count = 0;            // rows kept, at most kMaxCharmRows
    int currentPos = 0;       // the slideshow's row, from 1; 0 before the first
    ui::WidgetPtr photos[2];  // the two photo slots (clones of pic_layout in photo_booth)
    std::shared_ptr<widget::coverFlow::CoverFlow> coverFlow;

    int selectIndex = 1;  // the team view's selected slot, 1-3

    // Drag panel.
    Vec2 pressPoint;
    double pressTime = 0;
    double pressOffset = 0;
    double offset = 0;            // how far cut_layout is slid up from its rest
    std::optional<double> restY;  // cut_layout's layout place, its rest
    bool DrugCanTouch = true;
    std::vector<DragButton> btnList;

    // Resize routine.
    double viewHeight = 0;
    double startHeight = 0;
    double endHeight = 0;
    bool canSlideUp = true;

    std::optional<platform::engine::TimerHandle> chatHandler;  // the offline-message check
    std::function<void()> afterEnter;                          // one shot, after a direct open
    bool createSubWidgetNow = false;
    SubWidgetModule* subWidget = nullptr;  // the page's own sub-screen, closed by exit
    std::int64_t liveRequest = 0;          // the anchors query waiting; 0 none
};
State& state();
bool isOpen();

// The sub-screen module a host's createSubWidget builds.
SubWidgetModule& subWidget();
// The page's own navigation table: "Club", "badgeCreate", "arena", "rank", "battleQuest" (the
// hub's entries of those names); null, printed, for another key.
SubWidgetModule* widgetID(std::string_view key);

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);  // nothing
void exit();
// Opens m as the hub's sub-screen with its entrance; without m the hub's home entry.
void createSubWidget(SubWidgetModule* m = nullptr);

void homepageEffect();
void stopAllEffect();

// Close hooks of the screens opened over the page.
void onClosePlayerInfo();
void onCloseRoleInfo();
void onCloseBadgeInfo();
void onClosePrivateChat();

void refreshGiftNum();
void refreshSettingNum();
void onPushMessage();
void refreshZhiboInfo(std::optional<std::int64_t> num);
void onOpenFunctionChange();

void getPlayList();
void onGetCharPlayList(const std::string& header, const std::string& body, bool flag);
void dealOfflineMessage();

// Controls (on "releaseUp").
void onBattleQuest(const std::string& event);
void onClub(const std::string& event);
void onRank(const std::string& event);
void onAnnounce(const std::string& event);
void onGift(const std::string& event);
void onAdLeft(const std::string& event);
void onAdRight(const std::string& event);

// ---- Routines that neither the opening nor a control starts ----

// a. Team view.
void createTeam();
void createTeamRole(const Json& role, int index);
void refreshSelectRole(const Json& role);
std::string refreshQuality(std::int64_t charmLv, std::int64_t limitCharmLv);
Json getRoleInfo(const Json& role);
Json getBadgeInfo(const Json& badge);
// b. Charm cover flow (rows of charId, charName, charmExp).
void onGetRankList(const Json& data);
void createCoverFlow();
void addRender(widget::coverFlow::Entry& entry);
// c. Charm slideshow.
void nextPage();
void onGetSimpleUserInfo(const Json& data);
// d. Drag panel: touches on drag_layout.
void onTouched(const std::string& event, const ui::Touch& touch);
void countCurrentPos(Vec2 pos);
void dealChildTouch(const std::string& event, const ui::Touch& touch, bool cancelUp);
double maxOffset();
// e. Resize routine.
void dealDiff(double diffy);
void setViewHeight(double height);
// f. Light chaser.
void lightEffect();
// g. Banner paging.
void onPage(const std::string& event);
void setLeftRightBtn(bool flag1, bool flag2);
// h. Further entries.
void onArena(const std::string& event);
void onExplore(const std::string& event);
void onSetting(const std::string& event);
void onRandom(const std::string& event);
// i. Board answer handlers.
void onGetRankListCharmSucceed(const Json& data);
void onGetRankListNewUserSucceed(const Json& data);

void reset();

}  // namespace scene::homepage
