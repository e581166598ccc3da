#include "common/template/data/multiBattleItem.h"

namespace common::template_::data::multiBattleItem {

const Schema& schema() {
    static const Schema table{
        "multiBattleItem",
        {"id", "name", "shop_lv_limit", "cost", "desc", "cd", "prop", "num", "ico", "buffId"}};
    return table;
}

}  // namespace common::template_::data::multiBattleItem
