/*
 * Finds the page groups a guide trigger opens. gatherTriggers indexes the event rows, and
 * groupsOpened looks up a trigger in that index and keeps the rows that pass conditionHolds for
 * the player's facts. The index holds pointers into the events table, so the table must outlive it
 * and keep its rows in place.
 */
#include "common/template/data/teachingEvent.h"

namespace common::template_::data::teachingEvent {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"teachingEvent",
                              {{"id", integer},
                               {"name", text},
                               {"trigger", integer},
                               {"limitType", integer},
                               {"limitNum", integer},
                               {"group", integer},
                               {"endEvent", integer}}};
    return table;
}

triggerRows gatherTriggers(const Table& events) {
    triggerRows triggers;
    for (const auto& [id, row] : events.data) triggers[row.integer("trigger")].push_back(&row);
    return triggers;
}

bool conditionHolds(const templateRow& event, const teachingFacts& facts) {
    const int64_t limit = event.integer("limitNum");
    switch (event.integer("limitType")) {
        case 0:
            return true;
        case 1:
            return facts.level >= limit;
        case 2:
            return facts.charmLv >= limit;
        default:
            return false;
    }
}

std::vector<int64_t> groupsOpened(const triggerRows& triggers, int64_t trigger,
                                  const teachingFacts& facts) {
    std::vector<int64_t> groups;
    // find leaves the const index untouched, and an unknown trigger gives an empty list.
    const auto found = triggers.find(trigger);
    if (found == triggers.end()) return groups;
    for (const templateRow* event : found->second) {
        // A group named by two passing rows appears twice.
        if (conditionHolds(*event, facts)) groups.push_back(event->integer("group"));
    }
    return groups;
}

}  // namespace common::template_::data::teachingEvent
