// The dungeon's goals panel: the dungeon's name, stars, mission, time limit, description and
// picture, the list of its goal and of the conditions under which its bosses come out with the
// room's progress, and the leave button (disabled where the table's settings forbid leaving).
//
// Owns its root and tree while open. The map scene opens it from its goals button, adds the root
// to its panel area, calls initView, and closes it with exit; the panel reads the map scene's room
// record as it is when opened and is not refreshed while open.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "scene/tool.h"

namespace scene::multiBattle::task {

inline constexpr const char* kLayout = "tavo/multi_battle_task";
inline constexpr double kRowHeight = 36;
inline constexpr int kGoalsPerRow = 3;

// Builds the panel (unattached) and answers its root.
platform::engine::NodePtr create();
// Fills it from the map scene's room record.
void initView();
// One row: the goals of condition ("type,id,num|..."), after a title row bossName + " 出现条件"
// when a boss name is given.
void addRender(const std::string& condition, const std::string& bossName = "");
void onBack();
// The leave button: asks, then leaves the table and closes the panel.
void onExitGame();
void exit();

bool isOpen();
// The bound tree while open, and the list's rows from the top.
const tool::WidgetDesc& widget();
std::vector<platform::engine::NodePtr> rows();

void reset();

}  // namespace scene::multiBattle::task
