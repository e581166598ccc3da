#include "common/template/data/battleCount.h"

namespace common::template_::data::battleCount {

const Schema& schema() {
    static const Schema table{"battleCount", {"id", "desc", "count", "type"}};
    return table;
}

}  // namespace common::template_::data::battleCount
