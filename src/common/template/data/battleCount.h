// The twenty counters that a battle keeps for the star judgements of campaign points.
// Rows are read through the data root (common/template/gamedata.h) as "battleCount". Here too:
// the direction test of a judgement, the two ways a battle counts into its counter map, and the
// judgement texts of the battle's tip, the point's star popup and the result screen.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::battleCount {

// The table's fields in position order.
const Schema& schema();

// Directions of the test (`type`).
inline constexpr int64_t atLeast = 1;
inline constexpr int64_t atMost = 2;

// Whether a counter's value meets a judgement's limit in the direction given; other directions
// never do.
bool met(int64_t direction, double value, double limit);

// The battle's counters by counter id (`startCountMap`); a counter never counted is absent.
using starCountMap = std::map<int64_t, int64_t>;
// Adds the value rounded up, from 0 when absent. Always true: the battle runs its update hook.
bool addStarCountMap(starCountMap& counts, int64_t counter, double value);
// Stores the value (rounded up) when the counter is absent or holds less; true when it stored.
bool updateStarCountMapMax(starCountMap& counts, int64_t counter, double value);

// The tip when a judgement is done: "1/2 总伤害达到5000点" (done number, "/", judgements, a blank,
// `desc`, "达到" or "小于" by direction, limit, `count`). Nothing for a counter without a row.
std::optional<std::string> tipText(int64_t done, int64_t total, int64_t counter, int64_t limit);
// A judgement in the star popup and the result: "总伤害5000点". Nothing without a row.
std::optional<std::string> judgementText(int64_t counter, int64_t limit);

}  // namespace common::template_::data::battleCount
