// The star popup of a won campaign point: it lights the stars the battle earned for the first time
// one by one, each with its condition's texts and its bonus, and writes the point's new star text
// into the player state. A record without new stars shows nothing and goes straight on.
//
// Owns, while open, its root and tree, the stars, the reveal chain, the title's light and the
// continuation it runs on the closing touch; the hub and the room scene open it after a won battle,
// before the campaign result.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/template/data/battlePoint.h"
#include "common/template/templateRow.h"
#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::pveJudgeResult {

using platform::engine::NodePtr;

inline constexpr int kZOrder = 20;
inline constexpr double kRowWidth = 400;
inline constexpr double kStarWidth = 140;

// The star text kept per point: one character per entry of finishStarList, "1" for an entry equal
// to 1, "0" otherwise.
std::string starTextOf(const Json& finishStarList);
// The 1-based positions of the new stars that the point's conditions hold, in list order: entries
// that are not whole numbers, lie outside the conditions or repeat one are dropped (printed), and
// no more are kept than the fulfilled count.
std::vector<std::size_t> newPositions(const Json& newStarList, std::size_t conditions,
                                      std::size_t fulfilled);
// The x of star i (from 1) of n in the 400-wide row of 140-wide stars.
double starX(std::size_t i, std::size_t n);

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    std::function<void()> callback;
    bool mayClose = false;
    std::vector<platform::engine::ui::WidgetPtr> stars;
    std::int64_t pointId = 0;
    std::size_t oldCount = 0;
    std::vector<std::size_t> positions;  // the new stars' 1-based condition positions
    std::size_t revealed = 0;
    std::vector<common::template_::data::battlePoint::starCondition> conditions;
    std::vector<common::template_::data::battlePoint::rewardEntry> bonuses;
};
State& state();
bool isOpen();

void create(const Json& info, std::function<void()> callback);
void exit();
// The closing touch once the last reveal is over: runs the continuation, then closes.
void close();

// Fills the bonus panel for a bonus of the point.
void refreshBonus(const common::template_::data::battlePoint::rewardEntry& entry);

void reset();

}  // namespace scene::pveJudgeResult
