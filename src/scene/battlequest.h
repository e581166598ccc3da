// The chapter list: the entry to the campaign, a sub-screen of the hub or of the room's adventure
// pane. It shows one of two views, chosen by `zhuxian` before it is built: the main-line chapters
// from the first up to the one holding the player's next point (newest first), or the limited
// chapters open now above the panel of the two regenerating key items. A press opens the
// chapter's point list in the screen's one sub-screen slot; a closed key-item chapter offers its
// purchase (`buyPveChapter`). It marks the chapters of the special group, plays the arrival of a
// newly unlocked chapter and runs a set of unlock steps.
//
// Owns its root and tree while open, the entries, the scroll list, the key panel's predicted
// counts and waits, the slot's module, its timers (the 1 s chapter and key timers, the pending
// entry step, the delayed steps of its effects) and its listener; the module fields `zhuxian`,
// `topBarOffSet` and `newQuestStart` live for the run. The hub's table and the room scene open
// and close it; the battle handlers call in only while it is open.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/engine/action.h"
#include "platform/engine/widget.h"
#include "scene/chapterList.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/tool_effect.h"
#include "widget/scrollList.h"

namespace scene::battlequest {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// The unlock steps the list runs.
inline constexpr int kPveNewFinish = 4;                  // PVE_NEW_FINISH
inline constexpr int kBadgeStrengFightAfterDialog = 211;  // BADGE_STRENG_FIGHT_AFTER_DIALOG
inline constexpr int kPveThreeBadgeGift = 302;           // PVE_THREEBADGE_GIFT
inline constexpr int kPveChapterNew = 401;               // PVE_CHAPTER_NEW
inline constexpr int kLotteryBeforeDialog = 501;         // LOTTERY_BEFORE_DIALOG
inline constexpr int kClubPresentAfterPveDialog = 812;   // CLUB_PRESENT_AFTERPVE_DIALOG
inline constexpr int kEquipSynthesisBeforeDialog = 1201;  // EQUIP_SYNTHESIS_BEFORE_DIALOG
inline constexpr int kArenaBeforeDialog = 2404;          // ARENA_BEFORE_DIALOG

// One main-line chapter as drawn.
struct MainEntry {
    NodePtr obj;
    common::template_::templateRow data;  // a copy of the chapter row
    bool specialFlag = false;
    bool newFlag = false;
    bool startAni = false;  // its marks have been started
    std::optional<tool::PositionRecord> pos;  // its resting place
};

// One limited chapter; every limited chapter is held, the ones open now with a widget.
struct LimitedEntry {
    common::template_::templateRow data;  // a copy of the chapter row
    NodePtr obj;                          // while shown
    NodePtr label;                        // the status text
    std::optional<tool::PositionRecord> pos;
};

// The key panel's figures of one key item (rows 1 and 2 of the regeneration table).
struct KeyFigures {
    std::int64_t predicted = 0;
    std::int64_t wait = 0;  // whole seconds to the next item, as last seen while one was due
};

struct State : chapterList::Opening {
    // Module fields, kept from one opening to the next.
    bool zhuxian = true;       // the view of the next create: main line, else limited
    double topBarOffSet = 0;   // the room scene sets -30 before each create
    bool newQuestStart = false;  // the next build holds the newest entry back for its arrival

    bool mainLineShown = true;  // the view this opening built
    ::scene::kit::Slot slot;  // the sub-screen shown in the list's stead

    std::vector<MainEntry> mainList;        // display order
    std::vector<LimitedEntry> limitedList;  // display order, shown or not
    std::shared_ptr<widget::scrollList::ScrollList> scorll;
    KeyFigures keys[2];
    std::optional<platform::engine::TimerHandle> chapterTimer, keyTimer, entryStep;
    bool holding = false;  // the first entry is held back for the arrival
    std::shared_ptr<platform::engine::ui::ImageView> arrival;  // the arrival's image while shown
};
State& state();
bool isOpen();

// The sub-screen module the hub's createSubWidget builds: create(parent, host, {onlyWidget,
// extra height}).
SubWidgetModule& subWidget();
// The scene table's entry: the list built on a root of its own; no flow switches to it.
::scene::sceneManager::SceneModule sceneModule();

bool zhuxian();
void setZhuxian(bool mainLine);

NodePtr create(const NodePtr& parent, const std::any& host = {},
               std::optional<bool> onlyWidget = std::nullopt,
               std::optional<double> extraHeight = std::nullopt);
// The entry, one frame later; dropped when a chapter opens or the screen closes first.
void onEnter(std::function<void()> continuation = {});
void onExit(std::function<void()> continuation);
void exit();
// Fills (module) or empties (nothing) the slot.
void createSubWidget(SubWidgetModule* module, bool noExit = false, bool noEnter = false,
                     std::function<void()> continuation = {});
// Opens the point list of the chapter in the slot.
void onChapter(std::int64_t chapterId);
// Opens the details of the point in the slot.
void onQuest(std::int64_t pointId);

// The battle handlers' calls (while open).
void onBuyPvpCntSucceed(const Json& chapterId);
void onGetBuyPveChapter();
void onGetPveSpecialInfo(const Json& record);

// Whether the limited chapter is open now (key-item chapters always are; their status tells).
bool checkLimitedQuest(std::int64_t chapterId);
// Hours, minutes and seconds joined by ":", two digits each; a negative time is "00:00:00".
std::string timeFormate(double seconds);
// The status text of a drawn limited entry.
void refreshText(LimitedEntry& entry);
// The key panel's counts and countdowns.
void onKeyTimer();
void onOpenFunctionChange();
void onBack(const std::string& event);

void reset();

}  // namespace scene::battlequest
