/*
 * Finds the row of a container level and works out how much one pour gives a role.
 */
#include "common/template/data/expContainer.h"

#include <algorithm>

#include "common/system/core.h"

namespace common::template_::data::expContainer {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "expContainer",
        {{"id", integer}, {"lv", integer}, {"expLimit", integer}, {"gold", integer}}};
    return table;
}

const templateRow* rowOfLevel(const Table& levels, int64_t expContainerLv) {
    const templateRow* row = levels.find(expContainerLv);
    if (!row) {
        common::system::core::print("expContainer has no level " + std::to_string(expContainerLv));
    }
    return row;
}

// Takes the highest level whose threshold is reached, starting from 1. With thresholds 0, 100 and
// 250, a role at 120 is level 2 and lacks 130, so a content of 500 gives 130 and a content of 40
// gives 40.
int64_t pourAmount(const Table& roleLevels, int64_t content, int64_t roleExp) {
    int64_t level = 1;
    for (const auto& [id, row] : roleLevels.data) {
        if (row.integer("exp") <= roleExp && id >= level) level = id;
    }
    const templateRow* next = roleLevels.find(level + 1);
    const int64_t lack = next ? next->integer("exp") - roleExp : 0;
    return std::max<int64_t>(0, std::min(content, lack));
}

}  // namespace common::template_::data::expContainer
