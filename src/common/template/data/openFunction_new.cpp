/*
 * Checks the guide steps at load and answers questions about them from the rows and the caller's
 * facts. The deciding functions change nothing: `completion` and `finishAll` return the entries to
 * record, and the caller must put them in the finish list before later calls can see them. That
 * list links the functions, since conditions, follow-ups and repeats are all tested against it.
 */
#include "common/template/data/openFunction_new.h"

#include <string>

namespace common::template_::data::openFunction_new {
namespace {

bool hasGroup(const Table& table, int64_t group) {
    return !rowsWhere(table, "groupId", group).empty();
}

// Covers only what this table can prove alone; links into the dialogue and clip tables wait for
// `groupFault`, which needs those tables as well.
std::optional<TableFault> stepFault(const Table& steps) {
    for (const auto& [id, row] : steps.data) {
        const int64_t limitType = row.integer("limitType");
        if (limitType < 0 || limitType > 8) {
            return TableFault{id, "limitType", std::to_string(limitType) + " is not 0 to 8"};
        }
        const int64_t finishId = row.integer("finishId");
        // 0 means the step waits for no other, so only a real id is looked up.
        if (finishId != 0) {
            if (auto fault = missingRowFault(steps, row, "finishId", finishId)) return fault;
        }
    }
    return std::nullopt;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"openFunction_new",
                              {{"id", integer},
                               {"name", text},
                               {"desc", text},
                               {"FunctionId", integer},
                               {"limitType", integer},
                               {"limitNum", integer},
                               {"arrow", integer},
                               {"plotId", integer},
                               {"finishId", integer},
                               {"giftId", integer},
                               {"prompt", text},
                               {"clipId", integer}},
                              stepFault};
    return table;
}

// Runs with all three tables at hand and stops at the first broken link, testing a row's `plotId`
// before its `clipId`. A 0 in either field means no link.
std::optional<TableFault> groupFault(const Table& steps, const Table& dialogue,
                                     const Table& clips) {
    for (const auto& [id, row] : steps.data) {
        const int64_t plot = row.integer("plotId");
        // The exception is this exact pair: step 101 with another missing group, or another step
        // with a missing group 1, is still a fault.
        if (plot != 0 && !(id == 101 && plot == 1) && !hasGroup(dialogue, plot)) {
            return TableFault{id, "plotId", "names no dialogue group " + std::to_string(plot)};
        }
        const int64_t clip = row.integer("clipId");
        if (clip != 0 && !hasGroup(clips, clip)) {
            return TableFault{id, "clipId", "names no clip group " + std::to_string(clip)};
        }
    }
    return std::nullopt;
}

stepKind kindOf(const templateRow& step) {
    switch (step.integer("FunctionId")) {
        case 1:
            return stepKind::button;
        case 2:
            return stepKind::dialogue;
        case 3:
            return stepKind::clip;
        default:
            // `giftId` counts only when `FunctionId` is none of 1 to 3, so a button step with
            // `giftId` -4 stays a button.
            return step.integer("giftId") < 0 ? stepKind::gift : stepKind::plain;
    }
}

// The offset keeps step entries apart from the small group ids and negative gift ids in the same
// list: step 12 is held as 10012.
int64_t finishEntry(int64_t stepId) { return 10000 + stepId; }

bool isFinished(const finishList& finished, int64_t stepId) {
    return finished.count(finishEntry(stepId)) > 0;
}

bool conditionHolds(const templateRow& step, const playerFacts& facts, const finishList& finished) {
    const int64_t limit = step.integer("limitNum");
    switch (step.integer("limitType")) {
        case 1:
            return facts.level >= limit;
        case 2:
            return facts.teamBadges >= limit;
        case 3:
            return facts.charmLv >= limit;
        case 4:
            return facts.teamEntries >= limit;
        case 5:
            return facts.pvePointClear >= limit;
        case 6:
            // Here `limitNum` is a step's id, not an amount: 105 holds once 10105 is in the list.
            return isFinished(finished, limit);
        case 7:
            return facts.hasImages;
        case 8:
            return facts.evolutionBadgeLv >= limit;
        default:
            return false;
    }
}

// A step with an `arrow` or a `finishId` is not recorded this way and needs a completion.
bool recordedOnSight(const templateRow& step) {
    const stepKind kind = kindOf(step);
    return (kind == stepKind::button || kind == stepKind::clip) && step.integer("arrow") == 0 &&
           step.integer("finishId") == 0;
}

// An empty result means there is nothing to record, whether the step is unknown, already done or
// still waiting.
std::vector<int64_t> completion(const Table& steps, const finishList& finished, int64_t id,
                                bool testFinishId) {
    const templateRow* step = steps.find(id);
    if (!step || isFinished(finished, id)) return {};
    const int64_t waitsFor = step->integer("finishId");
    if (testFinishId && waitsFor != 0 && !isFinished(finished, waitsFor)) return {};
    std::vector<int64_t> recorded{finishEntry(id)};
    // Followers are tested against the list as it was passed in. Completing step 10 with row 11
    // waiting for 10 and row 12 waiting for 11 gives 10010 and 10011; 12 is left for a later call.
    for (const auto& [otherId, other] : steps.data) {
        if (otherId != id && other.integer("finishId") == id && !isFinished(finished, otherId))
            recorded.push_back(finishEntry(otherId));
    }
    return recorded;
}

std::vector<int64_t> finishAll(const Table& steps, const finishList& finished) {
    std::vector<int64_t> recorded;
    for (const auto& [id, step] : steps.data) {
        if (isFinished(finished, id)) continue;
        const int64_t gift = step.integer("giftId");
        // Only negative ids are gift claims, stored unchanged. An unfinished step 5 with `giftId`
        // -2 yields -2 and then 10005, or 10005 alone when -2 is already held.
        if (gift < 0 && !finished.count(gift)) recorded.push_back(gift);
        recorded.push_back(finishEntry(id));
    }
    return recorded;
}

}  // namespace common::template_::data::openFunction_new
