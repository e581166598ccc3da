#include "common/template/data/role.h"

namespace common::template_::data::role {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"role",
                              {{"id", integer},
                               {"name", text},
                               {"gender", integer},
                               {"charm_lv", integer},
                               {"img", text},
                               {"atk", integer},
                               {"def", integer},
                               {"hp", integer},
                               {"preferenceId", integer},
                               {"passive", text},
                               {"openLv", text},
                               {"Remarks", text},
                               {"singleBuff", integer},
                               {"doubleBuff", integer}}};
    return table;
}

}  // namespace common::template_::data::role
