#include "common/template/data/multiBattlePoint.h"

namespace common::template_::data::multiBattlePoint {

const Schema& schema() {
    static const Schema table{"multiBattlePoint",
                              {"id", "name", "monster_list", "run_hp_per", "condition"}};
    return table;
}

}  // namespace common::template_::data::multiBattlePoint
