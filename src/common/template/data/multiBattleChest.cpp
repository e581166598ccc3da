#include "common/template/data/multiBattleChest.h"

namespace common::template_::data::multiBattleChest {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattleChest",
                              {{"id", integer}, {"name", text}, {"reward_list", text}}};
    return table;
}

}  // namespace common::template_::data::multiBattleChest
