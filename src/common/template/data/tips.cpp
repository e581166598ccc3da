#include "common/template/data/tips.h"

namespace common::template_::data::tips {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"tips", {{"id", integer}, {"text", text}}};
    return table;
}

}  // namespace common::template_::data::tips
