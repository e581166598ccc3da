// The exploration screen, a sub-screen of the team hub: the player sends one recruited role with
// one owned badge out on a timed exploration of one of four time types in one of four slots (open
// at player levels 10, 30, 60 and 100), watches the time run, pays to finish at once, and collects
// the result. The slots live in the player state (`explore.roleList` of UserInfo) and change only
// through the server's answers; the screen only asks, one request at a time. Owns its root and
// tree, the selected slot and the three choices for a free slot, the shown remaining time, its
// listeners and timers, the time or result panel it put on the running scene, the picker shown
// in its child slot and its back entry. The team hub (or a test standing in for it) drives it
// through create, onEnter and exit.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::explore {

namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/explore";
inline constexpr const char* kAlertLayout = "tavo/explore_alert";
inline constexpr int kSlotCount = 4;
inline constexpr int kPanelZ = 20;
inline constexpr double kQuickDelay = 0.2;
inline constexpr double kSlideSeconds = 0.3;
// The result grid: four columns in an area 540 wide, rows 8 apart, in a panel 600 wide and 215 +
// the area's height tall.
inline constexpr std::size_t kColumns = 4;
inline constexpr double kAreaWidth = 540;
inline constexpr double kRowGap = 8;
inline constexpr double kPanelWidth = 600;
inline constexpr double kPanelBaseHeight = 215;

// The player level at which slot 1 to 4 opens.
inline constexpr std::array<std::int64_t, kSlotCount> lvArr{10, 30, 60, 100};
// The amount word by time type 1 to 4.
inline constexpr std::array<const char*, 4> descArr1{"少量", "少量", "中量", "大量"};
// The quality word by the role's charm level (1 to 8) halved and rounded up.
inline constexpr std::array<const char*, 4> descArr2{"普通", "优质", "卓越", "完美"};

inline constexpr const char* kFullBadges = "幻神队列已满！请先进行整理或扩充队列！";

// One exploration slot as the server sent it, read soundly: a role id of 0 or less is a free
// slot; a time type outside 1 to 4 is none (0); a finish time that is not a number is none.
struct Slot {
    std::int64_t roleId = 0;
    std::int64_t badgeId = 0;
    std::int64_t timeType = 0;
    std::optional<double> finishTime;  // server milliseconds

    // A role is out on this slot (and the finish time is known).
    bool exploring() const { return roleId > 0 && finishTime.has_value(); }
    // The finish time has passed on the synced clock (seconds).
    bool finished(double nowSeconds) const {
        return exploring() && *finishTime / 1000 <= nowSeconds;
    }
};

// The four slots from a slot list: fewer entries leave the rest free, entries past four are
// ignored, an entry that is not a record is free. Bad values are printed once per kind and value
// into printed (when given).
std::array<Slot, kSlotCount> readSlots(const Json& list, std::set<std::string>* printed = nullptr);
// The player's slot list now (UserInfo's `explore.roleList`).
std::array<Slot, kSlotCount> slots();

// "00:00:00" for 0 or less, else hours:minutes:seconds, each at least two digits.
std::string getTimeString(double seconds);
// "即将完成" up to 10 s, "一分钟内" up to 60, started minutes + "分钟后" up to an hour, else
// started hours + "小时".
std::string getTimeString2(double seconds);
// The exploration's description: the amount word of the time type, the quality word of the charm
// level and "探索"; empty for a time type outside 1 to 4.
std::string describe(std::int64_t timeType, std::int64_t charmLv);

// What the screen asks of its opener: take it back (its createSubWidget with nothing).
struct Host {
    std::function<void()> createSubWidgetNone;
};

// The result panel's entries: one per "type,value" entry whose value is not -1.
struct ResultEntry {
    std::int64_t type = 0;
    std::int64_t value = 0;
};
// The result text split ("|" between entries, "," inside one): malformed entries are skipped and
// printed, value -1 dropped.
std::vector<ResultEntry> parseResult(const std::string& text);

struct State {
    NodePtr this_;
    NodePtr parent;
    tool::WidgetDesc widget;
    Host host;
    bool hasHost = false;

    int selectIndex = 1;
    std::int64_t selectRoleId = 0;
    std::int64_t selectBadgeId = 0;
    std::int64_t selectTimeType = 0;
    std::string endTimeStr;
    double endTimeSeconds = 0;

    // The request out (explore or getExploreResult): the button takes no tap until its answer, a
    // refusal or the record's limit (with its box).
    kit::Request request;

    NodePtr head;         // the masked head laid on `role`
    NodePtr badgePicture; // the badge picture laid on `badge`
    tool::EventHashPtr headListeners = std::make_shared<tool::EventHash>();

    // The time or result panel on the running scene, and its tree.
    NodePtr panel;
    tool::WidgetDesc panelWidget;
    std::vector<NodePtr> resultItems;

    // The parts that slide in and out, with how far to the side they start and their places.
    struct Slide {
        std::string path;
        double dx = 0;
        platform::engine::Vec2 rest;
    };
    std::vector<Slide> slides;

    kit::SubHost sub;
    backList::backHandler back;
    std::set<std::string> printed;  // bad server values already printed
};
State& state();

NodePtr create(const NodePtr& parent, std::optional<Host> host = std::nullopt);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();

void refreshExingCnt();
void clearInfoPanel();
void refreshInfoPanel();
void refreshExploreTime();
// The quality row's stars: star i shows when i is at most n.
void refreshQuality(const ui::WidgetPtr& qualityLayout, std::int64_t n);

void onSelectTeam(int slot);
void onRoleList();
void onBadgeList();
void onRoleSelected(std::int64_t roleId);
void onBadgeSelected(std::int64_t badgeId);
// The child slot for the pickers: with a module it opens it in place of this screen; with null
// the open child goes and this screen comes back.
void createSubWidget(sceneManager::SubWidgetModule* m);
void onTimeType();
void onSelectTime(std::int64_t timeType);
void onExplore();
void onQuickEnd();
void onExploreSucceed();
void onExploreResultSucceed(const Json& oldList, const Json& newList, const std::string& text);
// A refusal of explore or getExploreResult (the handler's dialog): the button takes taps again.
void onRequestRefused();
void onBack();
// The result panel of a result text: the entries in a grid of four columns, popping one after
// another; its OK takes touches after the last.
void createResultPanel(const std::string& text);
// The result panel's OK: closes it.
void onResultOk();
// Drops the head picture's listeners (its answer and its download).
void cleanEvent();
// Closes the time or result panel when open.
void exitAlertPanel();
bool panelOpen();

// The module the team hub hosts (its create reads a Host from parentModule).
sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::explore
