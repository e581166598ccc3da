#include "common/template/data/multiBattleItem.h"

namespace common::template_::data::multiBattleItem {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattleItem",
                              {{"id", integer},
                               {"name", text},
                               {"shop_lv_limit", integer},
                               {"cost", integer},
                               {"desc", text},
                               {"cd", integer},
                               {"prop", text},
                               {"num", integer},
                               {"ico", text},
                               {"buffId", integer}}};
    return table;
}

}  // namespace common::template_::data::multiBattleItem
