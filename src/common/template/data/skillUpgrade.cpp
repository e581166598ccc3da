/*
 * Searches the skillUpgrade rows for a pair of group and level, ending at the first match.
 */
#include "common/template/data/skillUpgrade.h"

#include "common/template/gamedata.h"

namespace common::template_::data::skillUpgrade {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "skillUpgrade",
        {{"id", integer}, {"group", integer}, {"lv", integer}, {"percent", integer}}};
    return table;
}

std::optional<int64_t> upgradeChance(int64_t group, int64_t lv) {
    // Answered before the table is read, so even a row with group 0 would not be found.
    if (group == 0) return std::nullopt;
    const Table* table = gamedata::table("skillUpgrade");
    if (!table) return std::nullopt;
    for (const auto& [id, row] : table->data) {
        if (row.integer("group") == group && row.integer("lv") == lv) {
            return row.integer("percent");
        }
    }
    return std::nullopt;
}

}  // namespace common::template_::data::skillUpgrade
