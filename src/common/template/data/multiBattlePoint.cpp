/*
 * Declares the boss table with a load check that tries each row's `condition` on the goal decoder
 * of `multiBattle`, and builds a tip from a boss's name. The check is handed the rows directly,
 * while the tip looks its row up through the data root, so it finds a boss only once the table is
 * there.
 */
#include "common/template/data/multiBattlePoint.h"

#include "common/system/core.h"
#include "common/template/data/multiBattle.h"
#include "common/template/gamedata.h"

namespace common::template_::data::multiBattlePoint {

namespace {

std::optional<TableFault> checkBosses(const Table& bosses) {
    for (const auto& [id, row] : bosses.data) {
        std::string why;
        // The decoder's own reason becomes the fault's text, and the first row that fails ends the
        // check.
        if (!multiBattle::decodeGoals(row.text("condition"), &why)) {
            return TableFault{id, "condition", why};
        }
    }
    return std::nullopt;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattlePoint",
                              {{"id", integer},
                               {"name", text},
                               {"monster_list", text},
                               {"run_hp_per", text},
                               {"condition", text}},
                              checkBosses};
    return table;
}

std::optional<std::string> foundTip(int64_t bossId) {
    const templateRow* boss = gamedata::row("multiBattlePoint", bossId);
    if (!boss) {
        common::system::core::print("multiBattlePoint has no boss " + std::to_string(bossId) +
                                    "; no tip");
        return std::nullopt;
    }
    return "「" + boss->text("name") + "」已出现，快去寻找吧";
}

}  // namespace common::template_::data::multiBattlePoint
