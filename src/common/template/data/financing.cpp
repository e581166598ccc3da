#include "common/template/data/financing.h"

namespace common::template_::data::financing {

const Schema& schema() {
    static const Schema table{"financing", {"id", "lvNeed", "diamond", "coupe"}};
    return table;
}

}  // namespace common::template_::data::financing
