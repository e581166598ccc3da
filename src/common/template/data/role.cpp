#include "common/template/data/role.h"

namespace common::template_::data::role {

const Schema& schema() {
    static const Schema table{
        "role",
        {"id", "name", "gender", "charm_lv", "img", "atk", "def", "hp", "preferenceId", "passive",
         "openLv", "Remarks", "singleBuff", "doubleBuff"}};
    return table;
}

}  // namespace common::template_::data::role
