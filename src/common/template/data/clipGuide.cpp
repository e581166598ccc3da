#include "common/template/data/clipGuide.h"

namespace common::template_::data::clipGuide {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"clipGuide",
                              {{"id", integer},
                               {"groupId", integer},
                               {"nextId", integer},
                               {"prompt", text},
                               {"posx", integer},
                               {"posy", integer},
                               {"width", integer},
                               {"height", integer},
                               {"adaptPos", integer},
                               {"adaptSize", integer},
                               {"chat", integer}}};
    return table;
}

}  // namespace common::template_::data::clipGuide
