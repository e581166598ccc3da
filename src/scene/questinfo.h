// The point details: one campaign point before its battle, in the chapter list's slot: its name,
// background picture and stamina cost, its boss monsters and the badges its monsters can drop,
// with a start button that asks the server for helpers and a back to the point list.
//
// Owns the point it shows (`questId`, set by the chapter list before it opens the details), and
// while open its root and tree, the boss and drop icons, the drop list, its child slot and the
// backdrop's fade. The chapter list opens and closes it.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "widget/scrollList.h"

namespace scene::questinfo {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr double kBossGap = 120;
inline constexpr double kDropRowHeight = 130;
inline constexpr int kDropsPerRow = 5;

// The monsters of a point, each id once: every monster of `monsterList`, and the bosses of
// `bossList` (which join the monster set too). A list that does not decode gives none (printed).
struct Monsters {
    std::set<std::int64_t> monsters;
    std::set<std::int64_t> bosses;
};
Monsters monstersOf(std::int64_t pointId);

// The backdrop's opacity at each 0.01 s step of the entrance (0 up to 180) and of the leaving.
std::vector<double> fadeInSteps();
std::vector<double> fadeOutSteps();

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any host;
    std::vector<platform::engine::ui::WidgetPtr> targetList;  // the boss icons
    std::vector<platform::engine::ui::WidgetPtr> dropList;    // the drop icons
    std::shared_ptr<widget::scrollList::ScrollList> scorll;
    kit::Slot slot;  // a child shown in the screen's stead
};
State& state();
bool isOpen();

// The point shown (set by the chapter list before it opens the details).
std::int64_t& questId();
// The sub-screen the chapter list puts in its slot.
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& host = {});
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func);
void exit();
// `top`: back to the point list.
void onBack(const std::string& event);
// `start_btn`: asks for helpers.
void onStart(const std::string& event);
// A helper list for the helper choice, passed on as it came; nothing is an empty list.
void onGetNotFriendUser(const Json& list);
// Fills (module) or empties (nothing) the screen's own slot.
void createSubWidget(SubWidgetModule* module);
// Whether the back, start and sweep buttons take touches.
void setTouchEnabled(bool flag);

void reset();

}  // namespace scene::questinfo
