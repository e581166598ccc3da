/*
 * Declares the chest table and builds the tip for an opened chest. openTip fetches the chest's
 * row, takes its content entry by entry and looks up item names in the item table; a faulty entry
 * is skipped and the others are still listed.
 */
#include "common/template/data/multiBattleChest.h"

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::multiBattleChest {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattleChest",
                              {{"id", integer}, {"name", text}, {"reward_list", text}}};
    return table;
}

std::optional<std::string> openTip(int64_t chestId) {
    namespace core = common::system::core;
    const templateRow* chest = gamedata::row("multiBattleChest", chestId);
    if (!chest) {
        core::print("multiBattleChest has no chest " + std::to_string(chestId) + "; no tip");
        return std::nullopt;
    }
    std::string listed;
    for (const std::string& entry : listtext::split(chest->text("reward_list"), '|')) {
        const auto values = listtext::wholes(entry, ',');
        if (!values || values->size() != 2) {
            fieldFault("multiBattleChest", *chest, "reward_list",
                       listtext::inQuotes(entry) + " is not item,num; left out");
            continue;
        }
        const int64_t item = (*values)[0];
        const int64_t num = (*values)[1];
        std::string text;
        // Room score is tested before the lookup, as it is an amount and takes no name from the
        // item table. An entry "-1,50" becomes "50空间积分".
        if (item == roomScore) {
            text = std::to_string(num) + "空间积分";
        } else if (const templateRow* row = gamedata::row("multiBattleItem", item)) {
            text = row->text("name") + "x" + std::to_string(num);
        } else {
            core::print("multiBattleChest " + std::to_string(chestId) + ": item " +
                        std::to_string(item) + " has no row; left out");
            continue;
        }
        // The comma is added only once an entry has its text, so a skipped one leaves no stray
        // comma. If all are skipped, the tip is the bare prefix.
        if (!listed.empty()) listed += ",";
        listed += text;
    }
    return "获得：" + listed;
}

}  // namespace common::template_::data::multiBattleChest
