#include "common/template/data/multiBattlePoint.h"

namespace common::template_::data::multiBattlePoint {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattlePoint",
                              {{"id", integer},
                               {"name", text},
                               {"monster_list", text},
                               {"run_hp_per", text},
                               {"condition", text}}};
    return table;
}

}  // namespace common::template_::data::multiBattlePoint
