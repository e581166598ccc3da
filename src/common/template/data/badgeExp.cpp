#include "common/template/data/badgeExp.h"

namespace common::template_::data::badgeExp {

const Schema& schema() {
    static const Schema table{"badgeExp", {"id", "exp"}};
    return table;
}

}  // namespace common::template_::data::badgeExp
