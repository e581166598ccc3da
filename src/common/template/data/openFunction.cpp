#include "common/template/data/openFunction.h"

namespace common::template_::data::openFunction {

const Schema& schema() {
    static const Schema table{"openFunction",
                              {"id", "name", "FunctionId", "limitType", "limitNum", "arrow",
                               "plotId", "finishId", "giftId", "prompt"}};
    return table;
}

}  // namespace common::template_::data::openFunction
