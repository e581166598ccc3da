#include "common/template/data/magicStone.h"

namespace common::template_::data::magicStone {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"magicStone",
                              {{"id", integer},
                               {"group", integer},
                               {"name", text},
                               {"desc", text},
                               {"compose", text},
                               {"isFunc", integer},
                               {"skillId", integer},
                               {"cost", integer},
                               {"mp", integer},
                               {"icon", text},
                               {"factions", integer},
                               {"lv", integer},
                               {"type", integer},
                               {"effect", integer},
                               {"gold", integer},
                               {"desc1", text},
                               {"getten", text},
                               {"limit", text},
                               {"stack", integer}}};
    return table;
}

}  // namespace common::template_::data::magicStone
