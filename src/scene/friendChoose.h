// The helper choice: the players offered as helpers for a campaign battle, one entry each with the
// player (head, charm grade, level, intimacy, friend or stranger mark), the player's leader role
// with its first passive skill and the helper's badge. Tapping an entry picks that helper and
// leads on to the team confirmation; an empty list offers the team confirmation without one.
//
// Owns the list it shows (`btnList`, set by the opener before create), and while open its root
// and tree, the entries, the scroll list, the view toggle, its child slot, the head-image
// listeners and the area taps' summary request. The point list (and the point details) open it in
// their slot.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool_utils.h"
#include "widget/scrollList.h"

namespace scene::friendChoose {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr const char* kEmptyText = "今日助战已用完，是否进入队伍确认?";
inline constexpr double kRowHeight = 140;
inline constexpr double kColumnX = 315;

// One helper as the entry shows it. Entries that are not records, or whose badge `tid` is not a
// whole number above 0, show nothing.
struct Helper {
    Json record;  // the entry as given
    std::int64_t charId = 0;
    std::string name;
    std::string dear;
    bool isFriend = false;
    std::int64_t playerLv = 1;
    std::int64_t playerCharm = 1;
    std::int64_t badgeTid = 0;
    std::int64_t badgeLv = 1;
    std::int64_t rowQuality = 0;
    std::int64_t quality = 0;  // the row's quality plus the limit breaks
    std::string stars;         // the star strip: held stars, then the evolutions still open
    std::string factions, img;
    bool badgeRow = false;     // the template has a row
    bool hasLeader = false;
    std::int64_t leaderHead = 0;  // the leader's owner, else the leader role's own character
    std::int64_t leaderCharm = 1;
    std::int64_t leaderLv = 1;
    std::optional<std::string> skill;  // the leader's first passive skill's name, when known
};
std::optional<Helper> readHelper(const Json& entry);
// The evolutions still open from a badge template: the `nextBadge` steps that name a row.
int evolutionsLeft(std::int64_t tid);

// One entry shown.
struct Entry {
    Helper helper;
    NodePtr obj;
    std::optional<tool::PositionRecord> pos;
};

inline constexpr int kBadgeView = 1;
inline constexpr int kPlayerView = 2;

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any host;
    bool onlyWidget = false;
    double sizeAdd2 = 0;
    int tabType = kPlayerView;  // the toggle's state; the list starts in the badge view
    int infoType = 0;           // 1 profile card, 2 leader role, 3 badge
    std::vector<Entry> entries;
    std::shared_ptr<widget::scrollList::ScrollList> scorll;
    kit::Slot slot;  // the child shown in the screen's stead
    std::optional<std::int64_t> askedFor;  // the player whose summary an area tap waits for
    bool guideShown = false;  // this opening put up the guide arrow and the highlight
};
// The unlock step whose end stops the guide arrow and the highlight (PVE_NEW_FINISH).
inline constexpr int kGuideUntilStep = 4;
// The guide arrow stands this much higher in the room.
inline constexpr double kRoomArrowRise = 90;
State& state();
bool isOpen();

// The helpers shown, in display order (helper records as the server sent them).
Json& btnList();
// The sub-screen the point list puts in its slot: create(parent, host, {onlyWidget, sizeAdd2}).
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& host = {},
               std::optional<bool> onlyWidget = std::nullopt,
               std::optional<double> sizeAdd2 = std::nullopt);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func);
void exit();

// Picks the helper and opens the team confirmation.
void onFriend(const Json& entry);
// The views: badge (`btn_1`), player (`btn_2`), and the toggle (`tab_btn`).
void onButton1(const std::string& event);
void onButton2(const std::string& event);
void onTab(const std::string& event);
// The player, leader or badge area of the entry: asks for the helper's summary (infoType 1, 2
// or 3); the answer about that player opens the profile card, the role page or the badge page. A
// refusal or no answer within the spinner's limit ends the wait; a later tap replaces it.
void onArea(const Json& entry, int infoType);
void onGetSimpleUserInfo(const Json& data);
// The pages closing: this screen shows again with the hub's bars.
void onClosePlayerInfo();
void onCloseRoleInfo();
void onCloseBadgeInfo();
// The guide button: the teaching pages of the helper choice, seen or not.
void onGuide(const std::string& event);
// The guide arrow, while the screen shows one (until the campaign's first steps are done).
void hideGuideArrow();
void showGuideArrow();
// Opens the old team editor as the child (nothing calls it).
void onTeamGroup();
// Back to the point list (the back buttons and the back key).
void onBack(const std::string& event);
// Fills (module) or empties (nothing) the child slot.
void createSubWidget(SubWidgetModule* module);
// Nothing: the screen keeps its touches.
void setTouchEnabled(bool flag);

void reset();

}  // namespace scene::friendChoose
