// The limited chapter list: a stand-alone sub-screen listing the limited chapters open now (the
// key-item chapters always, a calendar chapter on its days and hours), their status texts kept
// fresh every second, and opening a chosen chapter's point list in a slot of its own. A dimmed
// key-item chapter offers its purchase (`buyPveChapter`); the server decides whether the key item
// is at hand. Its top bar is its back button, which returns to its host.
//
// Owns its root and tree while open, the entries (every limited chapter row, highest id first,
// the ones open now drawn), the scroll list, the 1 s timer and the slot's module. A host with a
// sub-screen slot opens and closes it.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/engine/scheduler.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool_utils.h"
#include "widget/scrollList.h"

namespace scene::limitedQuest {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr double kRowHeight = 135;
// The module its slot holds.
inline constexpr const char* kWidgetId = "battleChapter";

// One limited chapter: a copy of its row, and while drawn its widget and status label.
struct Entry {
    common::template_::templateRow data;
    NodePtr obj;
    NodePtr label;
    std::optional<tool::PositionRecord> pos;  // its resting place
};

struct State {
    NodePtr this_;  // the root while open
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any host;  // the host module as given to create
    std::vector<Entry> btnList;  // every limited chapter row, highest id first
    kit::Slot slot;  // the point list shown in the list's stead
    std::shared_ptr<widget::scrollList::ScrollList> scorll;
    std::optional<platform::engine::TimerHandle> timer;
    std::optional<tool::PositionRecord> barPlace;
};
State& state();
bool isOpen();

// The sub-screen module a host's slot builds: create(parent, host).
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& host = {});
void onEnter(std::function<void()> continuation = {});
void onExit(std::function<void()> continuation);
void exit();
// Fills (module) or empties (nothing) the slot; noEffect skips the list's leaving.
void createSubWidget(SubWidgetModule* module, bool noEffect = false);
// Opens the point list of the chapter in the slot.
void onChapter(std::int64_t chapterId);

// Whether the limited chapter is open now: the chapter list's rule.
bool checkLimitedQuest(std::int64_t chapterId);
// The status text of a drawn entry: a calendar chapter's time left today; a key-item chapter
// bright with its time left once bought, else dimmed and "未开启".
void refreshText(Entry& entry);
// A purchase answered: the chapter's status text.
void onBuyPvpCntSucceed(const Json& chapterId);
// The top bar and the back key.
void onBack(const std::string& event);

void reset();

}  // namespace scene::limitedQuest
