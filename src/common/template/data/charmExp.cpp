#include "common/template/data/charmExp.h"

namespace common::template_::data::charmExp {

const Schema& schema() {
    static const Schema table{"charmExp", {"id", "exp", "dear", "photoCnt", "godExp", "maxDear"}};
    return table;
}

}  // namespace common::template_::data::charmExp
