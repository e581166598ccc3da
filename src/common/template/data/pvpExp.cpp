#include "common/template/data/pvpExp.h"

namespace common::template_::data::pvpExp {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"pvpExp",
                              {{"id", integer}, {"exp", integer}, {"name", text}, {"gift", text}}};
    return table;
}

}  // namespace common::template_::data::pvpExp
