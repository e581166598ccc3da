#include "common/template/data/expContainer.h"

namespace common::template_::data::expContainer {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "expContainer",
        {{"id", integer}, {"lv", integer}, {"expLimit", integer}, {"gold", integer}}};
    return table;
}

}  // namespace common::template_::data::expContainer
