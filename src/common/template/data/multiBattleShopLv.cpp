#include "common/template/data/multiBattleShopLv.h"

namespace common::template_::data::multiBattleShopLv {

const Schema& schema() {
    static const Schema table{"multiBattleShopLv", {"id", "exp"}};
    return table;
}

}  // namespace common::template_::data::multiBattleShopLv
