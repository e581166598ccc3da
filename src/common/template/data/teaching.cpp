#include "common/template/data/teaching.h"

namespace common::template_::data::teaching {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"teaching",
                              {{"id", integer},
                               {"name", text},
                               {"groupId", integer},
                               {"pageId", integer},
                               {"courseRes", text},
                               {"pngNum", integer},
                               {"img", text},
                               {"content", text},
                               {"sound", text}}};
    return table;
}

}  // namespace common::template_::data::teaching
