#include "common/template/data/roomShop.h"

namespace common::template_::data::roomShop {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"roomShop",
                              {{"id", integer},
                               {"type", integer},
                               {"value", integer},
                               {"openLv", integer},
                               {"cost", integer},
                               {"count", text},
                               {"perference", integer},
                               {"desc", text}}};
    return table;
}

}  // namespace common::template_::data::roomShop
