#include "common/template/data/item.h"

namespace common::template_::data::item {

const Schema& schema() {
    static const Schema table{
        "item",
        {"id",         "name",          "description", "type",        "stack",     "icon",
         "gold",       "diamonds",      "active",      "dear",        "charm_exp", "use",
         "quality",    "passive_sp",    "rmb_add",     "exploreType", "tired_exp", "multi_shop_exp",
         "sendExpAdd", "receiveExpAdd", "paint_num",   "vipLv",       "group"}};
    return table;
}

}  // namespace common::template_::data::item
