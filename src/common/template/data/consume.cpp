#include "common/template/data/consume.h"

namespace common::template_::data::consume {

const Schema& schema() {
    static const Schema table{"consume", {"id", "desc", "diamond", "coupons", "gold", "limit"}};
    return table;
}

}  // namespace common::template_::data::consume
