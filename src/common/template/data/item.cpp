#include "common/template/data/item.h"

namespace common::template_::data::item {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"item", {{"id", integer},         {"name", text},
                                       {"description", text},   {"type", integer},
                                       {"stack", integer},      {"icon", text},
                                       {"gold", integer},       {"diamonds", integer},
                                       {"active", integer},     {"dear", integer},
                                       {"charm_exp", integer},  {"use", integer},
                                       {"quality", integer},    {"passive_sp", integer},
                                       {"rmb_add", integer},    {"exploreType", integer},
                                       {"tired_exp", integer},  {"multi_shop_exp", integer},
                                       {"sendExpAdd", integer}, {"receiveExpAdd", integer},
                                       {"paint_num", integer},  {"vipLv", integer},
                                       {"group", integer}}};
    return table;
}

}  // namespace common::template_::data::item
