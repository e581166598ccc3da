#include "common/template/data/multiBattleChest.h"

namespace common::template_::data::multiBattleChest {

const Schema& schema() {
    static const Schema table{"multiBattleChest", {"id", "name", "reward_list"}};
    return table;
}

}  // namespace common::template_::data::multiBattleChest
