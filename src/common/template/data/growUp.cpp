#include "common/template/data/growUp.h"

namespace common::template_::data::growUp {

const Schema& schema() {
    static const Schema table{"growUp",
                              {"id", "name", "type", "preference", "Remarks", "quality", "atkbase",
                               "defbase", "hpbase", "evolution", "func", "funcBase"}};
    return table;
}

}  // namespace common::template_::data::growUp
