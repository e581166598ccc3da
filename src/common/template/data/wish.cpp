#include "common/template/data/wish.h"

namespace common::template_::data::wish {

const Schema& schema() {
    static const Schema table{"wish",
                              {"id", "passiveList", "spNeed", "name", "desc", "open", "weight",
                               "res", "battleCnt", "roleTid"}};
    return table;
}

}  // namespace common::template_::data::wish
