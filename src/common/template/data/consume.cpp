#include "common/template/data/consume.h"

namespace common::template_::data::consume {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"consume",
                              {{"id", integer},
                               {"desc", text},
                               {"diamond", integer},
                               {"coupons", integer},
                               {"gold", integer},
                               {"limit", integer}}};
    return table;
}

}  // namespace common::template_::data::consume
