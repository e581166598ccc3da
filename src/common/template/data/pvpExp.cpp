#include "common/template/data/pvpExp.h"

namespace common::template_::data::pvpExp {

const Schema& schema() {
    static const Schema table{"pvpExp", {"id", "exp", "name", "gift"}};
    return table;
}

}  // namespace common::template_::data::pvpExp
