#include "common/template/data/newPlot.h"

namespace common::template_::data::newPlot {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"newPlot",
                              {{"id", integer},
                               {"groupId", integer},
                               {"nextId", integer},
                               {"img", integer},
                               {"prompt", text},
                               {"name", text}}};
    return table;
}

}  // namespace common::template_::data::newPlot
