// The steps of the guided tutorial and the feature unlocks, read through the data root as
// "openFunction_new", and the rules the guide logic applies to a step, as pure functions over the
// rows, the player's facts and the guide finish list: the step's kind, whether its condition holds,
// the entries a completion, a finish-all or a sight of the step records. The controls, the hands
// and the events are the guide logic's; the older table "openFunction" is loaded and never read.
//
// The finish list holds a finished step as 10000 + its id and a claimed guide gift as its negative
// `giftId` (the teaching pages put their group ids 1-15 in the same list).
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::openFunction_new {

// The table's fields in position order, with the check that `limitType` is 0-8 and `finishId` 0
// or a row.
const Schema& schema();

// The load check across tables: every `plotId` names a group of "newPlot" and every `clipId` one
// of "clipGuide", except dialogue group 1 of step 101, which nothing plays.
std::optional<TableFault> groupFault(const Table& steps, const Table& dialogue, const Table& clips);

inline constexpr int64_t FINISH_ALL = 9999;

enum class stepKind { plain, button, dialogue, clip, gift };
// `FunctionId` 1 button, 2 dialogue, 3 clip; a plain row with a negative `giftId` is a gift step.
stepKind kindOf(const templateRow& step);

using finishList = std::set<int64_t>;
// The entry of a finished step: 10000 + id.
int64_t finishEntry(int64_t stepId);
bool isFinished(const finishList& finished, int64_t stepId);

// What the conditions test, gathered by the guide logic from the player state.
struct playerFacts {
    int64_t level = 0;             // 1: the player level
    int64_t teamBadges = 0;        // 2: owned badges of badge type 1
    int64_t charmLv = 0;           // 3
    int64_t teamEntries = 0;       // 4: filled places of the role team
    int64_t pvePointClear = 0;     // 5: the highest main-line point cleared
    bool hasImages = false;        // 7: a head image and a default photo set
    int64_t evolutionBadgeLv = 0;  // 8: the highest level of an owned badge of template 3
};
// `limitType` 1-8 against `limitNum` (6: step `limitNum` is finished); 0 and others never hold.
bool conditionHolds(const templateRow& step, const playerFacts& facts, const finishList& finished);

// A button or clip step with `arrow` 0 and `finishId` 0 is recorded the first time its control is
// shown while its condition holds, without a touch and without follow-ups.
bool recordedOnSight(const templateRow& step);

// The entries that completing step id records, in order. Nothing for an id without a row, a step
// already finished, or (with testFinishId) a `finishId` not yet finished. Else the step, then every
// unfinished row whose `finishId` is this step, one level deep (their own followers wait). A plain
// step reached without a control passes testFinishId false.
std::vector<int64_t> completion(const Table& steps, const finishList& finished, int64_t id,
                                bool testFinishId = true);

// Finish-all: for every unfinished row in id order, its negative `giftId` first when it has one
// and it is not yet claimed, then the step.
std::vector<int64_t> finishAll(const Table& steps, const finishList& finished);

}  // namespace common::template_::data::openFunction_new
