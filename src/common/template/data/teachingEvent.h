// Which guide event opens which group of tutorial pages, read through the data root as
// "teachingEvent". The guide logic gathers the rows by `trigger` once, when it is loaded, and asks
// which groups a trigger opens for the player now.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::teachingEvent {

// The table's fields in position order.
const Schema& schema();

// The rows by `trigger`, each trigger's in id order.
using triggerRows = std::map<int64_t, std::vector<const templateRow*>>;
triggerRows gatherTriggers(const Table& events);

// What the conditions test.
struct teachingFacts {
    int64_t level = 0;
    int64_t charmLv = 0;
};
// `limitType` 0: always; 1: level at least `limitNum`; 2: charm level at least `limitNum`; any
// other: never.
bool conditionHolds(const templateRow& event, const teachingFacts& facts);
// The `group` of every row of the trigger whose condition holds, in id order; none for a trigger
// without rows.
std::vector<int64_t> groupsOpened(const triggerRows& triggers, int64_t trigger,
                                  const teachingFacts& facts);

}  // namespace common::template_::data::teachingEvent
