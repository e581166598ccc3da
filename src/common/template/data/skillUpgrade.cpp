#include "common/template/data/skillUpgrade.h"

namespace common::template_::data::skillUpgrade {

const Schema& schema() {
    static const Schema table{"skillUpgrade", {"id", "group", "lv", "percent"}};
    return table;
}

}  // namespace common::template_::data::skillUpgrade
