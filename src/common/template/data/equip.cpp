#include "common/template/data/equip.h"

namespace common::template_::data::equip {

const Schema& schema() {
    static const Schema table{
        "equip",
        {"id", "group", "name", "desc", "lv", "propName", "propNum", "compose", "icon", "passive",
         "gold", "limit", "composeGold", "getten", "stack"}};
    return table;
}

}  // namespace common::template_::data::equip
