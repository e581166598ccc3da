#include "common/template/data/roleExp.h"

namespace common::template_::data::roleExp {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"roleExp", {{"id", integer}, {"level", integer}, {"exp", integer}}};
    return table;
}

}  // namespace common::template_::data::roleExp
