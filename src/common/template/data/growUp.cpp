#include "common/template/data/growUp.h"

namespace common::template_::data::growUp {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"growUp",
                              {{"id", integer},
                               {"name", text},
                               {"type", integer},
                               {"preference", integer},
                               {"Remarks", text},
                               {"quality", integer},
                               {"atkbase", integer},
                               {"defbase", integer},
                               {"hpbase", integer},
                               {"evolution", text},
                               {"func", integer},
                               {"funcBase", text}}};
    return table;
}

}  // namespace common::template_::data::growUp
