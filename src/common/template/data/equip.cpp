#include "common/template/data/equip.h"

namespace common::template_::data::equip {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"equip",
                              {{"id", integer},
                               {"group", integer},
                               {"name", text},
                               {"desc", text},
                               {"lv", integer},
                               {"propName", text},
                               {"propNum", integer},
                               {"compose", text},
                               {"icon", text},
                               {"passive", integer},
                               {"gold", integer},
                               {"limit", integer},
                               {"composeGold", integer},
                               {"getten", text},
                               {"stack", integer}}};
    return table;
}

}  // namespace common::template_::data::equip
