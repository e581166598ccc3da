#include "common/template/data/tips.h"

namespace common::template_::data::tips {

const Schema& schema() {
    static const Schema table{"tips", {"id", "text"}};
    return table;
}

}  // namespace common::template_::data::tips
