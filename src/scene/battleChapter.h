// The point list: the points of one chapter with their stars, stamina cost and room bonuses, a
// sub-screen of the chapter list (or of the room's adventure pane through it). A press on a point
// checks the stamina and puts team confirmation in the list's one sub-screen slot (or offers the
// level-up or the stamina purchase); the arrow beside a point's stars opens its judgement popup;
// a helper list from the server opens the helper choice in the slot. After a first clear the
// newest point arrives with its effect.
//
// Owns its root and tree while open, the entries, the scroll list, the slot's module, the time the
// list was built (which decides the room's half cost), its timers (the entry, the arrival, the
// one-frame purchase step, the return) and the marks' pulses; the module fields `groupId`,
// `chapterId` and `newQuestStart` live for the run. The chapter list opens and closes it; the
// battle handlers call in only while it is open.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/engine/widget.h"
#include "scene/chapterList.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "platform/json.h"
#include "scene/tool.h"
#include "scene/tool_effect.h"
#include "widget/scrollList.h"

namespace scene::battleChapter {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr int kPveQuestNew = 402;  // PVE_QUEST_NEW
inline constexpr const char* kLevelUpText = "亲！您的活力值不足，请提升等级后再试~";
inline constexpr const char* kPurchaseText = "亲！您太操劳~活力不足了也！是否需要补充一点呢？";

// The module fields, set by the hosts before create.
struct Fields {
    std::int64_t groupId = 0;    // the chapter listed
    std::int64_t chapterId = 0;  // set to the same by the hosts; read by nobody
    bool newQuestStart = false;  // the next build holds the newest entry back for its arrival
};
Fields& fields();

// One point as drawn.
struct Entry {
    NodePtr obj;
    common::template_::templateRow data;  // a copy of the point row
    bool newFlag = false;
    bool startAni = false;  // its marks have been started
    std::optional<tool::PositionRecord> pos;  // its resting place
    std::string starText;          // what its arrow hands to the judgement popup
    std::size_t stars = 0;         // drawn in its star row
    std::size_t lit = 0;
    std::optional<std::int64_t> bonus;  // the room bonus kind shown (1 to 4)
    double cost = 0;                    // the cost shown
};

struct State : chapterList::Opening {
    // The sub-screen in the list's stead; it empties once the top bar is in, and until then a
    // press opens nothing.
    ::scene::kit::Slot slot;
    bool mainLine = true;    // the chapter is of the main line
    double builtAt = 0;      // the synced clock (s) when the list was built

    std::optional<tool::PositionRecord> barPlace;  // the top bar's resting place
    std::vector<Entry> btnList;  // display order
    std::shared_ptr<widget::scrollList::ScrollList> scorll;
    bool holding = false;  // the first entry is held back for its arrival
    std::shared_ptr<platform::engine::ui::ImageView> arrival;
};
State& state();
bool isOpen();

// The sub-screen the chapter list puts in its slot: create(parent, host, {onlyWidget, extra}).
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& host = {},
               std::optional<bool> onlyWidget = std::nullopt,
               std::optional<double> extraHeight = std::nullopt);
void onEnter(std::function<void()> continuation = {});
void onExit(std::function<void()> continuation);
void exit();
// Fills (module) or empties (nothing) the slot.
void createSubWidget(SubWidgetModule* module);
// Team confirmation for the point, in the slot.
void onQuest(std::int64_t pointId);
// The stamina purchase dialog.
void buy();
void onBack(const std::string& event);

// The room's bonus kind for the point, from the room's special record, when its expiry is not
// before `at` (synced seconds); nothing outside a room or without one.
std::optional<std::int64_t> roomBonus(std::int64_t pointId, double at);

// The helper list as the helper choice shows it: a missing list counts empty; an entry without a
// leader (absent or null) or without a team badge (`badgeType` 1) is dropped, a badge template
// without a row printed; the friends (`isFriend` true) first, each group in the order received.
Json orderHelpers(const Json& list);

// An entry's stamina cost as its label shows it: a whole cost as a whole number ("15"), a halved
// odd cost with its half ("2.5").
std::string costText(double cost);

// The helper list from the server (the handler closed the spinner): the helper choice with the
// ordered list, while the point list is open.
void onGetNotFriendUser(const Json& list);

void reset();

}  // namespace scene::battleChapter
