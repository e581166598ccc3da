#include "common/template/data/charmExp.h"

namespace common::template_::data::charmExp {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"charmExp",
                              {{"id", integer},
                               {"exp", integer},
                               {"dear", integer},
                               {"photoCnt", integer},
                               {"godExp", integer},
                               {"maxDear", integer}}};
    return table;
}

}  // namespace common::template_::data::charmExp
