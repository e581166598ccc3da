#include "common/template/data/magicStone.h"

namespace common::template_::data::magicStone {

const Schema& schema() {
    static const Schema table{
        "magicStone",
        {"id", "group", "name", "desc", "compose", "isFunc", "skillId", "cost", "mp", "icon",
         "factions", "lv", "type", "effect", "gold", "desc1", "getten", "limit", "stack"}};
    return table;
}

}  // namespace common::template_::data::magicStone
