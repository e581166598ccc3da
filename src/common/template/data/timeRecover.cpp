#include "common/template/data/timeRecover.h"

namespace common::template_::data::timeRecover {

const Schema& schema() {
    static const Schema table{"timeRecover",
                              {"id", "second", "num", "desc", "tid", "limit", "initCnt"}};
    return table;
}

}  // namespace common::template_::data::timeRecover
