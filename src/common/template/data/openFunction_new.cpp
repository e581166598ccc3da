#include "common/template/data/openFunction_new.h"

namespace common::template_::data::openFunction_new {

const Schema& schema() {
    static const Schema table{"openFunction_new",
                              {"id", "name", "desc", "FunctionId", "limitType", "limitNum", "arrow",
                               "plotId", "finishId", "giftId", "prompt", "clipId"}};
    return table;
}

}  // namespace common::template_::data::openFunction_new
