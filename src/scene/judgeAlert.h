// The point judgement popup: what a campaign point rewards and which of its stars the player
// holds. A first row for the first clear with the point's first-clear reward in a horizontal list,
// then one row per star condition (the held ones first) with the condition's text, its star and
// its bonus. The point list opens it from the arrow beside a point's stars; it only shows, and a
// release anywhere or the back key closes it.
//
// Owns the open popup (its root on the running scene at z 32, closed with the scene, its tree,
// its rows) and the lines it printed this opening about data it cannot show.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/template/data/battlePoint.h"
#include "common/template/templateRow.h"
#include "platform/engine/node.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::judgeAlert {

inline constexpr int kZOrder = 32;
inline constexpr const char* kLayout = "tavo/judge_alert";
// The rows' geometry: 100 high, 8 apart, 10 more above the first and below the last.
inline constexpr double kRowHeight = 100;
inline constexpr double kRowGap = 8;
inline constexpr double kMargin = 10;
// The first-clear list: cells 70 wide with 8 between, at most four in view, its right edge here.
inline constexpr double kCellWidth = 70;
inline constexpr double kCellGap = 8;
inline constexpr std::size_t kCellsInView = 4;
inline constexpr double kListRight = 522;

// The background's height for n rows (the first-clear row and one per condition).
double backgroundHeight(std::size_t rows);

// One row as drawn: the first-clear row has no condition.
struct Row {
    platform::engine::NodePtr obj;
    std::optional<std::size_t> condition;  // its place in `starJudge`
    bool lit = false;
};

struct State {
    platform::engine::NodePtr this_;  // the root while open
    tool::WidgetDesc widget;
    sceneManager::SubSceneModule module;
    std::vector<Row> rows;  // top first
    std::set<std::string> printed;  // what this opening said about data it cannot show
};
State& state();
bool isOpen();

// Opens the popup for the point row with its star text (the clear's character, then one per
// condition, "1" held); an open popup closes first. Null while no scene with a root runs.
platform::engine::NodePtr create(const common::template_::templateRow& pointTmp,
                                 const std::string& str);
void exit();

// Fills the rows; run by create.
void showInfo(const common::template_::templateRow& pointTmp, const std::string& str);
// Shows one reward entry in the row's cells: the badge cell or the plain picture, the other
// hidden; both hidden for a kind it does not show.
void refreshBonus(const platform::engine::NodePtr& row,
                  const common::template_::data::battlePoint::rewardEntry& entry);
// The entrance: the panel fades in over 0.5 s while it swells to 1.2 and settles.
void onEnter();

void reset();

}  // namespace scene::judgeAlert
