#include "common/template/data/anchorInfo.h"

namespace common::template_::data::anchorInfo {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"anchorInfo",
                              {{"id", integer},
                               {"name", text},
                               {"height", integer},
                               {"weight", integer},
                               {"info", text}}};
    return table;
}

}  // namespace common::template_::data::anchorInfo
