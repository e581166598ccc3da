#include "common/template/data/roleExp.h"

namespace common::template_::data::roleExp {

const Schema& schema() {
    static const Schema table{"roleExp", {"id", "level", "exp"}};
    return table;
}

}  // namespace common::template_::data::roleExp
