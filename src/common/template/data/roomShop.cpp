#include "common/template/data/roomShop.h"

namespace common::template_::data::roomShop {

const Schema& schema() {
    static const Schema table{
        "roomShop", {"id", "type", "value", "openLv", "cost", "count", "perference", "desc"}};
    return table;
}

}  // namespace common::template_::data::roomShop
