#include "common/template/data/openFunction_new.h"

namespace common::template_::data::openFunction_new {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"openFunction_new",
                              {{"id", integer},
                               {"name", text},
                               {"desc", text},
                               {"FunctionId", integer},
                               {"limitType", integer},
                               {"limitNum", integer},
                               {"arrow", integer},
                               {"plotId", integer},
                               {"finishId", integer},
                               {"giftId", integer},
                               {"prompt", text},
                               {"clipId", integer}}};
    return table;
}

}  // namespace common::template_::data::openFunction_new
