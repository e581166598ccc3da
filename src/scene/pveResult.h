// The campaign result: what a won campaign point, co-op point or team-dungeon map granted (gold,
// player experience with the level bar, the roles' intimacy, the drops, the first-clear reward, the
// room owner's intimacy), a sub-screen of the hub or of the room's adventure pane. It plays its
// stages one after another; a tap finishes the running stage, and a tap at the end closes it.
//
// Owns the result record `info` (kept for the run; the battle end writes it, create fills in what
// is missing), and while open its root and tree, the record as read, the stage counter and the
// stage's timers and counters. The hub (or the room scene) opens it after the star popup.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/template/countLv.h"
#include "platform/json.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_utils.h"

namespace scene::pveResult {

using platform::engine::NodePtr;

inline constexpr const char* kDropTitle = "获得道具";
inline constexpr double kDropWidth = 560;  // the drop area of the layout
inline constexpr double kCellHeight = 110;
inline constexpr int kCellsPerRow = 5;

// One role whose intimacy rose.
struct Role {
    std::string name;
    std::int64_t charId = 0;
    std::int64_t dear = 0;  // after the gain
    bool operator==(const Role&) const = default;
};

// One drop entry: a template id and a count.
struct Drop {
    std::int64_t id = 0;
    std::int64_t num = 0;
    bool operator==(const Drop&) const = default;
};

// The result record as the screen reads it. Counts that are not whole numbers of 0 or more read
// 0, lists that are not lists read empty, entries that are not objects with a whole id are left
// out; each fault is printed.
struct Record {
    std::optional<std::int64_t> pveId;          // a point result
    std::optional<std::int64_t> multiBattleId;  // a team-dungeon result
    std::int64_t result = 0;
    bool first = false;
    std::int64_t roomId = 0;
    std::int64_t gold = 0;
    std::int64_t activeExp = 0;
    std::int64_t dearAdd = 0;
    std::vector<Role> roles;
    std::vector<std::int64_t> badges;  // itemList, in its order
    std::vector<Drop> fragments;       // by badge template (`tid`)
    std::vector<Drop> gifts;
    std::vector<Drop> stones;
    std::vector<Drop> equips;

    bool isPoint() const { return pveId.has_value(); }
    std::size_t dropCount() const {
        return badges.size() + fragments.size() + gifts.size() + stones.size() + equips.size();
    }
};
Record readRecord(const Json& info);

// The badge templates already obtained (the `tid` of every `BadgeGot` row); a failing read is
// printed and counts none.
std::set<std::int64_t> obtainedBadges();
// Sorts `itemList` in place: badges not yet obtained first, by ascending template id, then the
// obtained ones in their order; entries that do not read as a badge last.
void sortItemList(Json& info, const std::set<std::int64_t>& obtained);

// The height the drop area needs for n cells: 110 per row of 5, plus 10.
double dropAreaHeight(std::size_t n);
// The place of cell i (from 1) in a drop area of the given width, cells w wide: row r at
// y = -110 r, column c at x = c g + (c - 1) w with g = (width - 5 w) / 6.
platform::engine::Vec2 cellPlace(std::size_t i, double width, double w);

// The level bar: one segment per level crossed, in whole percents.
struct Segment {
    std::int64_t level = 0;
    int from = 0;
    int to = 0;
};
int percentOf(const logic::countLv::levelResult& state);
std::vector<Segment> segments(const logic::countLv::levelResult& from,
                              const logic::countLv::levelResult& to);
// The values a segment shows, one per 0.03 s tick: from p1 by ceil((p2 - p1) / 20) (at least 1),
// the last one p2.
std::vector<int> segmentTicks(int from, int to);
// The x of the percentage label in the bar: 8 + 4.26 per percent, at most 394.
double percentLabelX(int percent);

inline constexpr int kStageGold = 0;
inline constexpr int kStageExp = 1;
inline constexpr int kStageRoles = 2;
inline constexpr int kStageDrops = 3;
inline constexpr int kStageReward = 4;
inline constexpr int kStageWait = 5;
inline constexpr int kStageClosing = 6;

struct State {
    Json info;  // the finished battle's result record

    // While open.
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    bool onlyWidget = false;
    Record record;
    int stage = kStageGold;
    bool started = false;  // the stages have begun (0.3 s after create): taps count
    logic::countLv::levelResult oldLevel;
    logic::countLv::levelResult newLevel;
    std::int64_t levelShown = 0;
    bool ownerShowing = false;  // the owner's panel is entering or staying
};
State& state();
bool isOpen();
// The first-clear reward popup's tree while it is open, else null.
const tool::WidgetDesc* rewardAlert();

// The sub-screen module the hub's createSubWidget builds: create(parent, host, {onlyWidget}).
::scene::sceneManager::SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {},
               std::optional<bool> onlyWidget = std::nullopt);
void onEnter(std::function<void()> func = {});
// The screen closes itself: these do nothing.
void exit();
void onExit(std::function<void()> func);
// A touch released on the screen.
void onTap();

// After a win at pointId the campaign moves on to another chapter: the player's highest cleared
// main-line point is above 0 and the point after it is missing or of another chapter.
bool checkGroupPassed(std::int64_t pointId);

void reset();

}  // namespace scene::pveResult
