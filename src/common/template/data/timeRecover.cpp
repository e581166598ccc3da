#include "common/template/data/timeRecover.h"

namespace common::template_::data::timeRecover {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"timeRecover",
                              {{"id", integer},
                               {"second", integer},
                               {"num", integer},
                               {"desc", text},
                               {"tid", integer},
                               {"limit", integer},
                               {"initCnt", integer}}};
    return table;
}

}  // namespace common::template_::data::timeRecover
