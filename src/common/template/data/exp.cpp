#include "common/template/data/exp.h"

namespace common::template_::data::exp {

const Schema& schema() {
    static const Schema table{"exp",
                              {"id", "lv", "exp", "active", "friendsNum", "open_slot", "cost"}};
    return table;
}

}  // namespace common::template_::data::exp
